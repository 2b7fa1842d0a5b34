#pragma once
#include "common/order_identity.h"
#include "orders/board/board_kind.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <vector>

// A number read from a board's list is only a pointer: a customer's text can make a record in
// another order's number. Before a command goes from a row, the board loads that order by itself
// (its detail reply, the one reply no other customer's text reaches) and the command goes only
// when that reply is whole and shows what the row showed: the same number, state, phone and time.
// No window here.

// The road of a board's states: 0 reservation, 1 takeout, 2 waiting, 3 delivery.
OrderRoad BoardRoad(const BoardKind& kind);

// What a row showed of its order, taken when staff gave the command.
struct OwnOrderPointer {
    qint32 orderNo = 0;
    QString state;
    QString phone;
    QString time;
    QStringList cells;  // the whole row, to know it again in a later list
    // A view that shows the order by its number only, its own reply having been shaped (a board's
    // needs-look row, a detail window showing the reply as text): where that reply stood when the
    // view was made, every state it gave (OwnReplyStates). "" where the view kept none.
    QString lookStates;
};
OwnOrderPointer OwnOrderPointerOf(const BoardKind& kind, const QStringList& cells);
// What a window showed of the order from its own reply, as a row would point at it: the number it
// asked for, the state as the board shows it, the phone and the time; of a reply a customer's text
// shaped, the states it gave (lookStates).
OwnOrderPointer OwnOrderPointerOfReply(const BoardKind& kind, qint32 orderNo, const QString& reply);
// Every state an order's own reply gives, in order, as one text: a customer's text may have typed
// some of them, but the server's own is among them, so another text means the order moved (or the
// customer's text changed). "" for a reply that gives none.
QString OwnReplyStates(const QString& reply);

// Whether two texts may show the same moment: they differ only where both state a day (month and
// day) or a time of day (hour and minute) and those differ, however each writes them
// ("12-13(일) 10:15", "2026/12/13 오전 10:15:00"). A text that states neither is no witness.
bool SameShownMoment(const QString& a, const QString& b);

// Whether the reply is the order the row pointed at, at the row's state: its own number (where the
// reply names one; it was asked for by the number), the state as the board's row would show it,
// and the phone and time where both state them (the one rule of common/order_identity).
// Wholeness apart.
bool OwnReplyShowsRow(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply);
// The order the row pointed at, which another device moved on to a later state of the road since
// the row was read: that state as the board shows it ("준비", a reservation's "확정"). None for
// any other reply.
std::optional<QString> OwnReplyMovedOnState(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply);
// The order the row pointed at, standing elsewhere than the row showed: moved on, sent back,
// refused or cancelled since (the state as the board shows it). None when the reply is not that
// order or stands where the row did. A board's press takes it for a move made elsewhere; whether
// the list's record disagreed with its own reply instead, the list loaded again tells.
std::optional<QString> OwnReplyOtherState(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply);
// Whether the reply is the order a record pointed at by its number, phone and time alone, in
// whatever state it stands (a record a value's text shaped, which shows no state to hold it to).
bool OwnReplyNamesRecordsOrder(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply);
// Whether a row states the phone or the time readably: one that states neither points at no order.
bool RowStatesPhoneOrTime(const OwnOrderPointer& row);
// Whether a board row's press on this reply would go (JudgeOwnPress).
bool OwnReplyAgrees(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply);

// The order loaded by itself (one request, traced on the road's channel), and whether it came whole.
struct OwnOrderLoad {
    QString reply;          // "" when the request failed
    bool answered = false;  // the server answered (status 200), whatever it said
    bool whole = false;     // by the kind's one check
    // What staff typed into the order where this program registered it (printing/print_guard.h):
    // the reply holds those texts plain (WithOwnValuesPlain), and a row shown from it gives them
    // back as typed (OwnValuesRestored).
    QStringList ownValues;
};
// `listRead`: the mark (SharedReadMark) of the list read that asks, which the poll of the same list
// may be asking too: the two go to the server once (SharedServerRead). None: a press's check, which
// always asks afresh.
OwnOrderLoad LoadOwnOrder(const BoardKind& kind, const OwnOrderPointer& row, std::optional<quint64> listRead = std::nullopt);

// The one verdict on a press, from a board row or a detail window, by the order's own reply
// loaded at the press (the same for every board and window: what each does with it differs).
enum class OwnPress {
    Go,          // the order stands as the row or the window showed it
    MovedOn,     // the same order, standing elsewhere now (`state`, "" where its reply gives it not
                 // once): another device moved it
    Changed,     // a window's order at its state, with the phone or the time another device edited (`changed`)
    NoOrder,     // the answer holds no order (an empty answer, or one without a state of its own), or another one
    Shaped,      // a customer's text shaped the reply: nothing of it tells where the order stands
    LoadFailed,  // no answer, or one broken off before it told enough: staff may try again
};
struct OwnPressVerdict {
    OwnPress press = OwnPress::LoadFailed;
    QString state;        // MovedOn: where the order stands, as the board shows it
    QStringList changed;  // Changed: "연락처", "접수일시"
    // NoOrder: the server answered with an order, but not the one the row showed (staff are told
    // so, not that it could not be loaded).
    bool differs = false;
};
// What the press rests on, and so what of the reply must have come closed.
enum class OwnPressRead {
    Whole,   // the whole order (a board row's command, a hand-off, an edit that sends the menu back)
    Fields,  // every field the kind needs, the menu field allowed missing (a field edit)
    State,   // where the order stands: a reply broken off after its state tells it (a window's state
             // command, a send to the customer)
};
struct OwnPressAsk {
    // The pointer is what a window showed of the order's own reply, not a list's row: a phone or
    // time differing is another device's edit (Changed), any other state a move (MovedOn), and a
    // window that showed no state asks only for the order. A row is a list record, which a
    // customer can type: the same order (its number, phone and time) at another state is a move
    // (MovedOn), anything else no order of the row's.
    bool window = false;
    // The row or window shows the order by its number only, its own reply having been shaped:
    // staff chose the command by hand, and it goes while the server answers with the order
    // (shaped still, or whole again) where the view's reply stood (`lookStates`): one that moved
    // since is MovedOn, as any press's.
    bool byHand = false;
    OwnPressRead read = OwnPressRead::Whole;
};
// An empty answer never lets a press go, nor one holding no order; one a customer's text shaped
// lets only a press chosen by hand go.
OwnPressVerdict JudgeOwnPress(const BoardKind& kind, const OwnOrderPointer& shown, const OwnOrderLoad& now,
                              const OwnPressAsk& ask = {});

// What a state command does to where the order stands on its road: asked of one chosen by hand (on
// an order a view shows by its number only, its own reply shaped by a customer's text), and of the
// program's own command, by what it should leave.
struct HandStep {
    enum class Kind {
        None,    // no state command
        To,      // moves the order to the state `to` of its road (the server's word or the board's)
        Leave,   // takes it off the road (refuses, cancels, not come)
        Return,  // returns an order that left the road to the road's first step
    };
    Kind kind = Kind::None;
    QString to;
    QString word;  // the command as staff know it in a question: "수락", "준비완료"
};
// Whether a state (the server's word or the board's) is where the step leaves an order: the step's
// state of the road (To, Return), or off the road (Leave); any state for no step.
bool HandStepLeaves(const BoardKind& kind, const HandStep& step, const QString& state);
// The states an order's own reply gives (each once, as the board shows them: the one it states, or
// where a customer's text shaped it every state written in it, the typing among them) from which a
// step chosen by hand cannot follow, where a view that showed the order plainly would offer no such
// step: an order refused, cancelled, not come or finished moved on along its road (a cancelled
// order accepted), or one sent back a step (an order ready accepted again); a finished order taken
// off the road; an order standing on the road past its first step returned to it. Empty where the
// step follows every state the reply gives.
QStringList HandStepBlockedBy(const BoardKind& kind, const QString& reply, const HandStep& step);
// The question staff answer before such a step goes, naming the state: "포장 1104번 주문은 지금 취소
// 상태입니다.\r\n\r\n그래도 수락 처리하시겠습니까?" (several states: "… 지금 취소, 완료 상태로 보입니다. …";
// none: "… 주문은 고객이 입력한 내용 때문에 지금 상태를 읽을 수 없습니다. …").
QString HandStepQuestion(const BoardKind& kind, qint32 orderNo, const QStringList& states, const QString& word);
// Whether such a step may go: at once where it follows every state the reply gives; otherwise
// staff are asked (HandStepQuestion, through the one message box) and it goes on 예 only. The
// question names the state only as a reply no customer's text shaped states it: of a shaped one it
// says the state cannot be read. The log (`who`: the window's name) says what was asked and answered.
bool HandStepConfirmed(const BoardKind& kind, qint32 orderNo, const QString& reply, const HandStep& step,
                       const QString& who);

// How the row names its order to staff, as the board shows it: "주문번호 T101"; "" where the
// board shows none, or the row's cell is empty.
QString OwnOrderShownName(const BoardKind& kind, const QStringList& cells);
// "포장 1999번 주문을 불러오지 못해 명령을 보내지 않았습니다. 주문 목록을 확인해주세요.", with the name
// the board shows beside the number where it shows one ("포장 1999번(주문번호 T101) 주문을 …").
QString OwnOrderRefusedText(const BoardKind& kind, qint32 orderNo, const QString& shownName = QString());
QString OwnOrderDiffersText(const BoardKind& kind, qint32 orderNo, const QString& shownName = QString());
// "포장 1003번 주문은 이미 준비 상태입니다." (with the shown name as above); without a state (a reply
// that gives none once): "포장 1003번 주문은 다른 곳에서 상태가 바뀌었습니다."
QString OwnOrderMovedOnText(const BoardKind& kind, qint32 orderNo, const QString& shownState,
                            const QString& shownName = QString());
// Whether an order's own reply is one staff handle by hand: the server answered with it, and a
// customer's text shaped it, so nothing of it is the order's. The poll, the boards and the detail
// windows ask it alike.
bool OwnReplyNeedsLook(bool answered, const QString& reply);
// The one sentence of such an order, wherever staff meet it (NeedsLookText on the boards, the
// poll's notice, the detail windows): "포장 1007번 주문은 고객이 입력한 내용 때문에 확인이
// 필요합니다.", or with what was held back for it ("… 확인이 필요해 명령을 보내지 않았습니다.").
// listWord and entryWord: the board's (BoardKind).
QString NeedsLookSentence(const QString& listWord, const QString& entryWord, const QString& number,
                          const QString& heldBack = QString());

// Whether an order's own reply, whole, settles its number for the notices of unread orders, on
// the poll and the boards alike: the order stands past its first step (accepted, confirmed,
// called, ready, picked up, finished) or left the road (refused, cancelled, not come), so
// something was done with it or nothing is left to do. Only an order at its first step (or at a
// state of no road) is left for the notice, and then only when it is of the list's days and
// nothing was done with it there (OrderLeftUnread).
bool OwnStateSettlesUnread(OrderRoad road, const QString& ownState);

// The one rule of what a notice of unread orders names, given what a number's own reply said.
struct UnreadNumberFacts {
    bool found = false;      // a record of the number was its order's, or a row shows it by its number
    bool whole = false;      // its own reply is a whole order
    QString state;           // the state that reply gives
    bool ofListDays = true;  // the order is of the days the list lists (by the day it came or is due)
    bool actedOn = false;    // the program acted on it already (accepted, printed)
    // The list lists the order (of its days and its selection): its own record is among the list's,
    // so where no record was found to be it, a customer's text hid it, whatever its state.
    bool listed = false;
};
// Named only when nothing was done with the order and its own reply does not settle it: not found,
// not acted on, and either no whole reply (no answer, a cut one, or none such order: staff look), a
// whole one the list lists (its own record is there, and was not found: a typer's own), or a whole
// one of the list's days whose state does not settle it.
bool OrderLeftUnread(OrderRoad road, const UnreadNumberFacts& facts);

// The records of a list that no order could be read from, as one notice tells them: each number
// they gave once, and each record that gave none, so the count is what the notice names. A number
// found to be an order's (its own reply agreed with one of its records, which was handled), or
// settled by its own reply (OrderLeftUnread), is no unread order, whatever other records in it
// say: a record typed in another order's number never names that order as left alone.
class UnreadOrders {
public:
    void add(int records, const QString& number = QString());
    void found(const QString& number);
    void settled(const QString& number) { found(number); }
    int count() const;
    // The numbers named, in ascending order.
    QStringList numbers() const;
    // " (1001번, 1002번)", " (1001번 외 2건)": the numbers named beside the count, NumbersNamed.
    QString named() const;

private:
    QSet<QString> m_numbers;
    QSet<QString> m_found;
    int m_nameless = 0;
};

// "예약 목록에서 읽지 못한 예약이 2건 있습니다 (1001번, 1002번). 목록을 확인해주세요.", the numbers
// that could be read named beside the count.
QString UnreadRecordsText(const BoardKind& kind, const UnreadOrders& unread);
// The key of a board's notice of its unread records.
QString UnreadRecordsNoticeKey(const BoardKind& kind);

// The loads one read of a list makes for numbers that only records inside other records' values
// give (ListedNumbers::enclosed), after every other number and what the typers' own replies
// settled: the server writes no record inside a value, so such records are a customer's typing.
inline constexpr int kOwnLoadAllowance = 4;

// The one notice of the numbers a list read did not load (kOwnLoadAllowance), the boards' and the
// poll's alike, counting what staff can check on the list, the numbers by name: "포장 목록에서 고객이
// 입력했을 수 있는 번호 200개의 주문을 불러오지 않아 목록에 보이지 않습니다 (1102번, 500000번 외
// 190건). 목록을 확인해주세요." `left`: what staff miss for it ("목록에 보이지 않습니다"), `close`:
// what they do ("목록을 확인해주세요.").
QString OwnLoadsCappedText(const QString& listWord, const QString& entryWord, QStringList numbers, const QString& left,
                          const QString& close);

// What staff are told of the numbers of a list that only a customer's typing may give: their own
// loads found no order, and no row shows them.
QString TypedNumbersText(const QString& listWord, QStringList numbers);

// Whether a list row is the one staff were refused a command on: the same cells, the columns
// staff change themselves (ticks) aside.
bool SameDistrustedRow(const BoardKind& kind, const QStringList& shown, const QStringList& refused);
