#pragma once
#include "common/server_request.h"
#include "orders/entry/person_count.h"
#include "orders/entry/registration_check.h"

#include <QString>

// What the waiting entry windows send: the walk-in registration made by hand and the edit of
// a registered entry (the associate-member rule of the memo is the entry template's).

// The persons of a walk-in from the boxes (empty boxes already "0"): the value of the store's
// person type (none for a type without boxes) and the persons it counts, type 0 by the
// number its box begins with, types 1 and 2 as the sum of two whole numbers.
struct WaitingPersons {
    PersonCount value;
    double total = 0;
};
WaitingPersons WaitingPersonsOf(qint32 personType, const PersonBoxes& boxes);

struct WaitingRegistration {
    PersonCount persons;
    QString phone;      // as typed
    QString selection;  // SelectionString of the picked lines
    bool together = true;
};
// The registration's pairs: the persons, the phone without dashes, the menu escaped for the
// server (empty without lines) and "table" Y (sit together) or N.
RequestBody WaitingRegistrationBody(const WaitingRegistration& entry);
// What it sends that its list record states: the menu (a walk-in is registered now, by the
// server's clock), and the program's day it waits on.
RegistrationFacts WaitingRegistrationFacts(const WaitingRegistration& entry);

enum class WaitingRegistrationResult { Accepted, AlreadyWaiting, Failed, Unknown };
// "성공" accepts (also beside "이미"); "이미" is a number already waiting; the server's refusal
// "실패", and a request that never reached the server, are a failure; anything else once the
// request may have reached the server (the reply lost, another status, a page without either
// word) leaves the outcome unknown.
WaitingRegistrationResult ReadWaitingRegistrationReply(const ServerReply& reply);

// The persons an edited entry sends, in the form it was registered with ("0", "1", "2"): each
// count its box read by the rule for typed numbers (the window refuses a box that breaks it),
// written as the shortest decimal text (TypedNumberText). Any other form sends no persons.
QString WaitingEditPersons(const QString& entryPersonType, const PersonBoxes& boxes);

struct WaitingEdit {
    qint32 entry = 0;
    QString persons;    // WaitingEditPersons
    QString selection;  // SelectionString of the entry's lines
    bool together = true;
};
// The edit's pairs: "waitnum", "personcount", the menu escaped for the server (empty without
// lines) and "table" Y or N.
RequestBody WaitingEditBody(const WaitingEdit& edit);
