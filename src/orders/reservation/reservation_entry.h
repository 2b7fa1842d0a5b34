#pragma once
#include "common/server_request.h"
#include "orders/entry/person_count.h"
#include "orders/entry/registration_check.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the reservation telephone entry offers and sends: its hour list, the hour words the
// server keeps, the person check and the registration request.

// "00 시" … "23 시".
QStringList ReservationHourItems();
constexpr int kReservationFirstHour = 7;
// The twelve-hour words of the hour list's item `position`: "오전 0시" … "오전 11시",
// "오후 0시" … "오후 11시" (noon is "오후 0시"); "" outside the list.
QString ReservationHourWord(int position);

// The persons of a reservation from the boxes (empty boxes already "0"). A store that
// collects no persons (`teamNotView`) is never refused; otherwise at least one person is
// required, so a person type without boxes always refuses.
struct ReservationPersons {
    PersonCount value;
    bool passes = true;
};
ReservationPersons ReservationPersonsOf(qint32 personType, bool teamNotView, const PersonBoxes& boxes);

struct ReservationEntry {
    QDate day;
    int hour = kReservationFirstHour;  // position in the hour list
    QString minute;                    // the minute item
    PersonCount persons;
    QString phone;      // as typed
    QString name;
    QString group;
    QString selection;  // SelectionString of the picked lines
    QString table;
    QString location;   // multi-line
    QString deposit;
    QString depositor;
    QString takenBy;
    QString request;    // multi-line
};

// The registration's pairs, in the server's order. The day is "yyyy-MM-dd" whatever the
// locale, the phone without dashes, the menus escaped for the server, the line breaks of the
// location and the request as "!줄바꿈!"; every other value as typed.
RequestBody ReservationOrderBody(const ReservationEntry& entry);
// What it sends that its list record states: the day and time and the menu; and what staff typed
// that a reply would read as fields (RegistrationFacts::typed).
RegistrationFacts ReservationOrderFacts(const ReservationEntry& entry);
