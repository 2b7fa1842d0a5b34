/*
 * Maps a reservation's state code to what the detail dialog opens, and turns the dialog's edits
 * into request bodies. ReservationStateViewOf holds the rules per code; ReservationEditOpen
 * consults it for one of the three edits, which ReservationFieldEdit derives from a saved field's
 * name. Nothing here keeps state between calls, so an answer depends on the arguments alone. Codes
 * and field names are compared exactly, case included.
 */
#include "orders/reservation/reservation_detail.h"

#include "orders/detail/detail_fields.h"
#include "orders/takeout/takeout_detail.h"

#include <QHash>

#include <algorithm>

namespace {
// Both directions of the request text use this one marker, so a text that holds it literally is
// shown with a line break in its place.
const QString kReservationLineBreak = QStringLiteral("!줄바꿈!");
}  // namespace

// Built on the first call and shared afterwards, so the returned reference stays valid for callers
// that keep it.
const OrderReplyShape& ReservationDetailReply() {
    static const OrderReplyShape shape{.neededFields = {QStringLiteral("day"), QStringLiteral("time"),
                                                        QStringLiteral("phone"), QStringLiteral("requestname"),
                                                        QStringLiteral("memo")},
                                       .bareBlocks = true};
    return shape;
}

// Reads the code by the takeout detail's rule; a change to TakeoutDetailState reaches reservations
// too.
QString ReservationDetailState(const QString& reply) { return TakeoutDetailState(reply); }

// Starts with everything closed, and a branch switches on just what its code opens. "N" therefore
// gives panel 2 with the group and persons live, while "X" gives the same panel with nothing live.
ReservationStateView ReservationStateViewOf(const QString& code, bool linkMode) {
    ReservationStateView v;
    v.known = true;
    if (code == QStringLiteral("S")) {
        v.panel = kPanelAcceptRefuse;
        v.seatAndDate = v.groupAndPersons = true;
    } else if (code == QStringLiteral("Y")) {
        v.panel = kPanelCancelVisit;
        // An accepted reservation is the one state that opens all five parts.
        v.seatAndDate = v.fields = v.groupAndPersons = v.cancel = v.visited = true;
    } else if (code == QStringLiteral("N")) {
        v.panel = kPanelBackToWaiting;
        v.groupAndPersons = true;
    } else if (code == QStringLiteral("X") || code == QStringLiteral("noshow")) {
        // Cancelled reservations are treated as refused ones, with nothing to edit.
        v.panel = kPanelBackToWaiting;
    } else if (code == QStringLiteral("finish")) {
        // A completed visit can only go to the POS program again.
        v.panel = kPanelCancelVisit;
        // ReservationEditOpen leaves linkMode at its default; that changes no edit, since the flag
        // touches nothing but this command.
        v.visited = linkMode;
    } else {
        // The panel stays -1 here, so a caller has to test known before using it as an index.
        v.known = false;
    }
    return v;
}

// Fields is the catch-all: a name not listed here, even a misspelt one, counts as Fields. A new
// field that follows other state rules needs its own line above the last return.
std::optional<ReservationEdit> ReservationFieldEdit(const QString& field) {
    if (field == QStringLiteral("table")) return ReservationEdit::SeatAndDate;
    if (field == QStringLiteral("requestoz") || field == QStringLiteral("personcount"))
        return ReservationEdit::GroupAndPersons;
    // An empty result means that no state rule applies, not that the edit is refused.
    if (field == QStringLiteral("xytext")) return std::nullopt;
    return ReservationEdit::Fields;
}

QString ReservationFieldWord(const QString& field) {
    static const QHash<QString, QString> words{
        {QStringLiteral("standshit"), QStringLiteral("좌석종류")}, {QStringLiteral("requestname"), QStringLiteral("고객명")},
        {QStringLiteral("phone"), QStringLiteral("연락처")},      {QStringLiteral("requestoz"), QStringLiteral("모임명")},
        {QStringLiteral("memo"), QStringLiteral("요청사항")},      {QStringLiteral("xytext"), QStringLiteral("위치설명")},
        {QStringLiteral("personcount"), QStringLiteral("인원")},   {QStringLiteral("table"), QStringLiteral("좌석")}};
    return words.value(field, field);
}

// An unknown code leaves the dialog's controls as they were, which is why it closes two edits but
// not the third. With an unlisted code and teamPersonNotView false, SeatAndDate and Fields give
// false and GroupAndPersons gives true.
bool ReservationEditOpen(ReservationEdit edit, const QString& code, bool teamPersonNotView) {
    const ReservationStateView view = ReservationStateViewOf(code);
    switch (edit) {
    case ReservationEdit::SeatAndDate: return view.known && view.seatAndDate;
    case ReservationEdit::Fields: return view.known && view.fields;
    case ReservationEdit::GroupAndPersons: return (!view.known || view.groupAndPersons) && !teamPersonNotView;
    }
    return false;
}

QStringList ReservationSeatKindItems() {
    return {QStringLiteral("미선택"), QStringLiteral("좌식"), QStringLiteral("입식")};
}

// Pairs with ReservationSeatKindValue: "N" selects 1 and saves "N", "Y" selects 2 and saves "Y".
// Another non-empty value also selects 1, so saving that position replaces it with "N".
int ReservationSeatKindIndex(const std::optional<QString>& stored) {
    if (!stored || stored->isEmpty()) return 0;
    return *stored == QStringLiteral("Y") ? 2 : 1;
}

QString ReservationSeatKindValue(int index) {
    switch (index) {
    case 1: return QStringLiteral("N");
    case 2: return QStringLiteral("Y");
    // Position 0 and a list without a selection (-1) both save an empty value.
    default: return QString();
    }
}

// QString::replace changes the text in place, so it works on a copy of the argument.
QString ReservationMemoShown(const QString& stored) { return QString(stored).replace(kReservationLineBreak, QStringLiteral("\n")); }

QString ReservationMemoStored(const QString& typed) {
    QString text = typed;
    // The pair has to go first: "a\r\nb" becomes one marker, whereas replacing '\n' and '\r'
    // singly would leave two.
    text.replace(QStringLiteral("\r\n"), kReservationLineBreak);
    text.replace(QLatin1Char('\n'), kReservationLineBreak);
    return text.replace(QLatin1Char('\r'), kReservationLineBreak);
}

// The value goes in as given; a request text with line breaks has to pass through
// ReservationMemoStored first.
RequestBody ReservationFieldBody(qint32 reservation, const QString& field, const QString& value) {
    RequestBody b;
    b.add(QStringLiteral("zzimnum"), reservation).add(QStringLiteral("checks1"), field).add(QStringLiteral("checks2"), value);
    return b;
}

RequestBody ReservationSeatBody(qint32 reservation, const QString& seat) {
    RequestBody b;
    b.add(QStringLiteral("zzimnum"), reservation).add(QStringLiteral("table"), seat);
    return b;
}

RequestBody ReservationTimeBody(qint32 reservation, const QDate& day, const QString& hour, const QString& minute) {
    return DetailTimeEditBody(QStringLiteral("zzimnum"), reservation, day, hour, minute);
}

// "Y" and "finish" carry their code to a new standing, "S" returns with its code, and the three
// endings leave with an empty one. An unlisted code gives a default HandStep.
HandStep ReservationHandStep(const QString& code) {
    if (code == QStringLiteral("Y")) return {HandStep::Kind::To, code, QStringLiteral("수락")};
    if (code == QStringLiteral("finish")) return {HandStep::Kind::To, code, QStringLiteral("방문완료")};
    if (code == QStringLiteral("S")) return {HandStep::Kind::Return, code, QStringLiteral("대기")};
    if (code == QStringLiteral("N")) return {HandStep::Kind::Leave, {}, QStringLiteral("거절")};
    if (code == QStringLiteral("X")) return {HandStep::Kind::Leave, {}, QStringLiteral("취소")};
    if (code == QStringLiteral("noshow")) return {HandStep::Kind::Leave, {}, QStringLiteral("노쇼")};
    return {};
}

// All four pairs are added for every state; a reason or seat that does not apply goes out as the
// empty text passed in.
RequestBody ReservationStateBody(qint32 reservation, const QString& code, const QString& reason, const QString& seat) {
    RequestBody b;
    b.add(QStringLiteral("zzimnum"), reservation)
        .add(QStringLiteral("YNt"), code)
        .add(QStringLiteral("reason"), reason)
        .add(QStringLiteral("table"), seat);
    return b;
}

QDate ReservationEarliestDay(const QDate& reserved, const QDate& today) {
    // An invalid QDate compares below every valid one, so std::min without this test would return
    // it. Reserved on the 3rd with today the 10th gives the 3rd; reserved on the 20th gives the
    // 10th.
    return reserved.isValid() ? std::min(reserved, today) : today;
}

QString ReservationVisitQuestion(const QString& reservedDay, const QDate& today) {
    // The days are compared as text, so reservedDay has to be written yyyy-MM-dd with leading
    // zeros. Any other day, earlier or later, gets the second wording, which names the day and the
    // other POS screen.
    if (reservedDay == today.toString(QStringLiteral("yyyy-MM-dd")))
        return QStringLiteral("방문완료된 건입니다.\r\n\r\n포스의 주문화면으로 넘기시겠습니까?");
    return reservedDay + QStringLiteral("에 방문완료된 건입니다.\r\n\r\n포스의 계산확인화면으로 넘기시겠습니까?");
}
