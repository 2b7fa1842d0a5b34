#pragma once
#include "orders/board/own_order.h"
#include "catalogue/order_text.h"
#include "common/server_request.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

// What the reservation detail dialog reads from one reservation's detail reply and sends
// back: the state code and what it opens, the seat kind, the request text's line breaks, and
// the bodies of the field edits, the seat, the date and time and the state changes. No
// window here.

// What a reservation's detail reply must hold for its readers (the amount and the menu edit of
// the detail, the POS hand-off): the day, time and customer of the reservation, and the menu,
// in its field menu[...]menu or as bare blocks. The store's group-and-persons setting
// "ZZimPersonSetting" may be missing and decides nothing.
const OrderReplyShape& ReservationDetailReply();

// The reservation's state code: the field "YN" itself, never the tail of a longer name.
QString ReservationDetailState(const QString& reply);

// The state panels, in the order the dialog holds them.
enum ReservationPanel { kPanelAcceptRefuse = 0, kPanelCancelVisit = 1, kPanelBackToWaiting = 2 };

// What a state code shows and leaves live. Every known code sets all of it afresh, so a
// reload into another state never keeps what the previous state opened.
struct ReservationStateView {
    bool known = false;        // an unknown code changes nothing
    int panel = -1;
    bool seatAndDate = false;  // the seat and its save, the date-time edit
    bool fields = false;       // seat kind, name, phone, request and their saves
    bool groupAndPersons = false;  // the group name and the persons edit, unless the store uses neither
    bool cancel = false;       // the no-show box, the cancel command and its answer
    bool visited = false;      // "방문완료"
};
// linkMode: a completed visit is then still handed to the POS program by "방문완료", which
// sends nothing; otherwise that command has nothing left to do.
ReservationStateView ReservationStateViewOf(const QString& code, bool linkMode = false);

// What a field edit of the window is opened by: the seat and the date-time, the fields (seat
// kind, name, phone, request), or the group name and the persons.
enum class ReservationEdit { SeatAndDate, Fields, GroupAndPersons };
// The edit a saved field belongs to ("table", "requestname", "personcount", …); none for the
// location ("xytext"), which every state takes.
std::optional<ReservationEdit> ReservationFieldEdit(const QString& field);
// The word staff read for a saved field ("requestname": "고객명", "table": "좌석"); the field's
// own name for one the window does not save.
QString ReservationFieldWord(const QString& field);
// Whether a window opened on a reservation in state `code` takes the edit, as its load opens the
// controls; `teamPersonNotView`: the store shows neither the group name nor the persons. An
// unknown code opens no seat, date or field.
bool ReservationEditOpen(ReservationEdit edit, const QString& code, bool teamPersonNotView);

// The seat-kind list "미선택", "좌식", "입식", the position a stored value selects (missing or
// empty 0, "Y" 2, anything else 1) and the value a position saves ("", "N", "Y").
QStringList ReservationSeatKindItems();
int ReservationSeatKindIndex(const std::optional<QString>& stored);
QString ReservationSeatKindValue(int index);

// The request text: the server keeps its line breaks as "!줄바꿈!".
QString ReservationMemoShown(const QString& stored);
QString ReservationMemoStored(const QString& typed);

// The pairs after the login pairs, in the server's order.
RequestBody ReservationFieldBody(qint32 reservation, const QString& field, const QString& value);
RequestBody ReservationSeatBody(qint32 reservation, const QString& seat);
RequestBody ReservationTimeBody(qint32 reservation, const QDate& day, const QString& hour, const QString& minute);
RequestBody ReservationStateBody(qint32 reservation, const QString& code, const QString& reason, const QString& seat);
// What a state change (its code: "Y", "N", "X", "noshow", "finish", "S") does to where the
// reservation stands, chosen by hand (HandStep).
HandStep ReservationHandStep(const QString& code);

// The earliest day the date picker offers: today, or the reservation's own earlier day.
QDate ReservationEarliestDay(const QDate& reserved, const QDate& today);

// The question before a completed visit goes to the POS program again.
QString ReservationVisitQuestion(const QString& reservedDay, const QDate& today);
