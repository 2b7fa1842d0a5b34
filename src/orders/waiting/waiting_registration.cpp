/*
 * Turns a waiting entry held in memory into the fields posted to the server, and reads the
 * server's answer to a registration back as a single result. WaitingPersonsOf and
 * WaitingEditPersons both start from the person boxes and hand them to PersonCount::fromBoxes, one
 * for a new entry and one for an edit. The body builders only lay out values that are already
 * finished, so the persons have to be worked out before them. Nothing is sent from here.
 */
#include "orders/waiting/waiting_registration.h"

#include "common/clock.h"
#include "common/text_utils.h"
#include "orders/entry/member_requests.h"
#include "orders/entry/order_lines.h"

namespace {

// Shared by the facts, the registration and the edit, so all of them state the seating choice with
// the same letter.
QString waitingTableWord(bool together) { return together ? QStringLiteral("Y") : QStringLiteral("N"); }

}  // namespace

WaitingPersons WaitingPersonsOf(qint32 personType, const PersonBoxes& boxes) {
    WaitingPersons out;
    if (personType < 0 || personType > 2) return out;
    out.value = PersonCount::fromBoxes(QString::number(personType), boxes);
    // For types 1 and 2 one operand is cast to double before the addition, so two large counts
    // cannot overflow an int; men "2" and women "3" give 5.
    if (personType == 0)
        out.total = ReadTypedNumber(boxes.total).value_or(0);
    else if (personType == 1)
        out.total = static_cast<double>(ToNumber(boxes.men)) + ToNumber(boxes.women);
    else
        out.total = static_cast<double>(ToNumber(boxes.adults)) + ToNumber(boxes.children);
    return out;
}

RegistrationFacts WaitingRegistrationFacts(const WaitingRegistration& e) {
    RegistrationFacts f;
    f.selection = e.selection;
    f.entered = {{QStringLiteral("인원"), e.persons.text()}, {QStringLiteral("합석여부"), waitingTableWord(e.together)}};
    // A walk-in waits now: a party queueing on another day is another entry.
    f.orderedOn = WallNow().date();
    return f;
}

RequestBody WaitingRegistrationBody(const WaitingRegistration& e) {
    RequestBody body;
    body.add(QStringLiteral("personcount"), e.persons.text()).add(QStringLiteral("phone"), PhoneDigits(e.phone));
    AddOrderMenu(body, QStringLiteral("menu"), e.selection);
    return body.add(QStringLiteral("table"), waitingTableWord(e.together));
}

WaitingRegistrationResult ReadWaitingRegistrationReply(const ServerReply& reply) {
    switch (WriteOutcomeOf(reply, WriteWords{QStringLiteral("성공"), {QStringLiteral("이미"), QStringLiteral("실패")}})) {
    case WriteOutcome::Done: return WaitingRegistrationResult::Accepted;
    case WriteOutcome::Unknown: return WaitingRegistrationResult::Unknown;
    case WriteOutcome::Refused: break;
    }
    // Both refusal words end up as Refused, so the text is searched again to tell a number already
    // waiting from a plain failure. The ok() test comes first so that the text of a failed request
    // is not taken for an answer.
    if (reply.ok() && reply.text.contains(QStringLiteral("이미"))) return WaitingRegistrationResult::AlreadyWaiting;
    return WaitingRegistrationResult::Failed;
}

QString WaitingEditPersons(const QString& entryPersonType, const PersonBoxes& boxes) {
    // A box that cannot be read becomes 0 here, so the edit still gets a full set of counts.
    const auto n = [](const QString& box) { return TypedNumberText(ReadTypedNumber(box).value_or(0)); };
    const PersonBoxes counts{n(boxes.total), n(boxes.men), n(boxes.women), n(boxes.adults), n(boxes.children)};
    return PersonCount::fromBoxes(entryPersonType, counts).text();
}

RequestBody WaitingEditBody(const WaitingEdit& e) {
    RequestBody body;
    body.add(QStringLiteral("waitnum"), e.entry).add(QStringLiteral("personcount"), e.persons);
    AddOrderMenu(body, QStringLiteral("menu"), e.selection);
    return body.add(QStringLiteral("table"), waitingTableWord(e.together));
}
