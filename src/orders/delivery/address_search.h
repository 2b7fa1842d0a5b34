#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>

// A delivery address as the server takes it: six parts named after the form pairs that carry
// them, sent both as six pairs and as one tagged text (the address list).
struct DeliveryAddressParts {
    QString address;      // the parcel-number address
    QString addressnew;   // the road-name address
    QString addressplus;  // the extra address staff type (floor, unit)
    QString addressdong;
    QString addressX;
    QString addressY;
};

// "addresslist[ address[A]addressaddressnew[N]addressnewaddressplus[P]addressplus xcode[X]xcode
// ycode[Y]ycodedong[D]dong ]addresslist": the blanks stand exactly there, the dong comes last,
// and the parts go in as they stand (no escaping, no trimming).
QString BuildAddressList(const DeliveryAddressParts& parts);

// Adds "address", "addressnew", "addressplus", "addressdong", "addressX", "addressY" and
// "addressText" (the address list of the same parts), in that order.
void AddAddressPairs(RequestBody& body, const DeliveryAddressParts& parts);

// One match of the address search: the five parts it supplies (the extra address is typed).
struct FoundAddress {
    QString address;      // "address1"
    QString addressnew;   // "address2"
    QString addressdong;  // "dong"
    QString addressX;     // "xcode"
    QString addressY;     // "ycode"

    DeliveryAddressParts withExtra(const QString& addressplus) const {
        return {address, addressnew, addressplus, addressdong, addressX, addressY};
    }
};

struct AddressSearchResult {
    // The reply holds the success word: the list is replaced by `rows` (possibly none).
    // Otherwise the list shown stays as it was.
    bool succeeded = false;
    QList<FoundAddress> rows;
};

// One row per "address1[" of the reply; row i takes the i-th occurrence of each field in the
// whole reply, unchanged. A field with fewer occurrences leaves its part of that row empty.
AddressSearchResult ReadAddressSearch(const QString& reply, bool replyOk = true);

// Posts the search ("/vbPHP/searchAddressp.php", kind "지번") for the text as typed.
AddressSearchResult SearchAddresses(const QString& text);
