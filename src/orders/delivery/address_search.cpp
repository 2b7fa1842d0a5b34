/*
 * Carries delivery addresses to and from the server. A search posts the typed text and cuts the
 * tagged reply into rows, and an address chosen for an order goes back out as separate pairs plus
 * one combined text. Both directions work on plain strings, and no state is kept between calls.
 */
#include "orders/delivery/address_search.h"

#include "common/tagged_reply.h"

QString BuildAddressList(const DeliveryAddressParts& p) {
    return QStringLiteral("addresslist[ address[") + p.address + QStringLiteral("]addressaddressnew[") + p.addressnew +
           QStringLiteral("]addressnewaddressplus[") + p.addressplus + QStringLiteral("]addressplus xcode[") + p.addressX +
           QStringLiteral("]xcode ycode[") + p.addressY + QStringLiteral("]ycodedong[") + p.addressdong +
           QStringLiteral("]dong ]addresslist");
}

void AddAddressPairs(RequestBody& body, const DeliveryAddressParts& parts) {
    body.add(QStringLiteral("address"), parts.address)
        .add(QStringLiteral("addressnew"), parts.addressnew)
        .add(QStringLiteral("addressplus"), parts.addressplus)
        .add(QStringLiteral("addressdong"), parts.addressdong)
        .add(QStringLiteral("addressX"), parts.addressX)
        .add(QStringLiteral("addressY"), parts.addressY)
        .add(QStringLiteral("addressText"), BuildAddressList(parts));
}

// A failed request and a reply without the success word both return the default result, so a
// caller tells them from a search with no matches by `succeeded`, not by an empty `rows`.
AddressSearchResult ReadAddressSearch(const QString& reply, bool replyOk) {
    AddressSearchResult out;
    if (!replyOk || !ReplyHasWord(reply, QStringLiteral("성공"))) return out;
    out.succeeded = true;
    const int n = NamedFieldCount(reply, QStringLiteral("address1"));
    // The rows must exist before the columns are read, because `column` writes straight into
    // `out.rows[i]` and never appends.
    out.rows.resize(n);
    // Fills one member of the rows from top to bottom, with a new reader for each field name. With
    // three "address1" and two "dong", rows 0 and 1 get their dong; the third read fails, the loop
    // ends and row 2 keeps an empty one.
    const auto column = [&](const QString& name, QString FoundAddress::*part) {
        TaggedReader reader = TaggedReader::field(reply, name);
        for (int i = 0; i < n; ++i)
            if (!reader.next(out.rows[i].*part)) break;
    };
    column(QStringLiteral("address1"), &FoundAddress::address);
    column(QStringLiteral("address2"), &FoundAddress::addressnew);
    column(QStringLiteral("dong"), &FoundAddress::addressdong);
    column(QStringLiteral("xcode"), &FoundAddress::addressX);
    column(QStringLiteral("ycode"), &FoundAddress::addressY);
    return out;
}

AddressSearchResult SearchAddresses(const QString& text) {
    // The request's own status is handed on with the text, so a success word in a reply that is
    // not ok does not count.
    const ServerReply reply = ServerPost(QStringLiteral("Load_주소"), QStringLiteral("/vbPHP/searchAddressp.php"),
                                         RequestBody()
                                             .add(QStringLiteral("optiontype"), QStringLiteral("지번"))
                                             .add(QStringLiteral("searchText"), text),
                                         QStringLiteral("_WinHttp"));
    return ReadAddressSearch(reply.text, reply.ok());
}
