#pragma once
#include "common/server_request.h"
#include "orders/entry/person_count.h"
#include "orders/entry/registration_check.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the takeout telephone-order entry offers and sends: its lists, the order kinds and
// payment codes, the store's person settings and the registration request.

// "포장하기", "먹고가기", "드라이브쓰루"; sent as "포장", "매장식사", "드라이브쓰루".
QStringList TakeoutKindItems();
QString TakeoutKindWord(int index);
constexpr int kTakeoutKindEatIn = 1;
constexpr int kTakeoutKindDriveThrough = 2;

// The store's person settings from the takeout settings reply; a field missing from the
// reply leaves its value as it was.
struct TakeoutPersonSettings {
    QString personYN;
    QString personType;
    void read(const QString& reply);
};

struct TakeoutEntry {
    QDate day;
    QString hour;    // the hour item
    QString minute;  // the minute item
    QString phone;   // as typed
    QString selection;  // SelectionString of the picked lines
    int pay = 0;
    QString depositor;
    int kind = 0;
    PersonCount persons;
    QString carNumber;
    QString carKind;
    QString carColour;
    QString request;  // multi-line
};

// The registration's pairs, in the server's order. The day is "yyyy-MM-dd" whatever the
// locale, the phone without dashes, the menu escaped for the server, the request's line
// breaks as "!줄바꿈!"; every other value as typed.
RequestBody TakeoutOrderBody(const TakeoutEntry& entry);
// What it sends that its list record states: the pickup day and time and the menu; what else staff
// typed (RegistrationFacts::entered), and what of it a reply would read as fields
// (RegistrationFacts::typed).
RegistrationFacts TakeoutOrderFacts(const TakeoutEntry& entry);
