#pragma once
#include "catalogue/order_text.h"
#include "common/server_request.h"

#include <QString>
#include <QtGlobal>

// Link mode hands orders and print requests to the POS program beside us: a file that the
// partner reads, then a command on the shared channel that announces it. One table serves
// the takeout, delivery and reservation boards.

enum class PosBoard { Takeout, Delivery, Reservation };
// Where a hand-off goes: the POS program's order screen ("Z3.ZZ"), a slip or a release
// sheet / delivery note (files named by the time in the print folder).
enum class PosTarget { OrderScreen, Slip, Release };

struct PosHandoffKind {
    QString detailPath;     // the order's detail request
    QString numberKey;      // its order-number key
    bool orderNumberPart;   // the file carries " PGNUM[n]PGNUM " after the reply
    QString screenFile;     // in the link folder, command on channel 0
    qint32 screenCommand;
    QString slipExtension;  // in the print folder, command on channel 1
    qint32 slipCommand;
    QString releaseExtension;
    qint32 releaseCommand;
};
const PosHandoffKind& PosHandoffKindOf(PosBoard board);

// What a detail dialog leaves for its board when it closes (link mode only), and the text
// of the last hand-off.
struct PosHandoffGlobals {
    // 0 nothing, 1 hand the order to the order screen, 2 send the automatic sheets.
    qint32 g_PosAction = 0;
    // A state change of the order went through before the dialog left g_PosAction (always so
    // for 2, which follows an acceptance): the order does not offer that change again.
    bool g_PosAfterChange = false;
    QString g_PosText;
    // The verdict on the reply that g_PosText holds, by its kind's one check: only a whole order
    // is handed over. A lost reply and another status than 200 are cut ones.
    OrderReplyVerdict g_PosVerdict = OrderReplyVerdict::Cut;
};
extern PosHandoffGlobals g_PosHandoff;

// g_PosText and the verdict on the reply it holds, together.
void NotePosText(const QString& text, OrderReplyVerdict verdict);

// A detail dialog's request to its board, left just before it closes: the action and whether a
// state change of the order went through first. The board clears it before it opens a dialog.
void LeavePosAction(qint32 action, bool afterChange);
void ClearPosAction();

// What staff are told when a hand-off did not go because its order was not loaded whole.
inline const QString& kPosLoadFailed = kLoadFailedText;
// What staff are told when an order whose state change went through (an acceptance, a pick-up,
// a payment, a visit) could not be loaded whole for its hand-off, by the board's own load
// either: the order does not offer that change again, and pressing it again would send it a
// second time, so the board's print commands are what is left.
inline const QString kPosChangedNotHanded =
    QStringLiteral("주문을 불러오지 못해 POS로 보내지 못했습니다. 전표출력 / 출고증으로 다시 보내주세요.");

// The kind's one check of its detail reply (the detail dialogs and the slips read the same).
const OrderReplyShape& PosOrderShape(PosBoard board);

// The file's text: the detail reply, and for takeout and delivery " PGNUM[" + number + "]PGNUM ".
QString PosHandoffFile(PosBoard board, const QString& reply, qint32 orderNo);

// An order loaded for a hand-off: the file's text and the verdict on the reply.
struct PosHandoffLoad {
    QString text;
    OrderReplyVerdict verdict = OrderReplyVerdict::Cut;
    QString reply;          // the order's reply as it came ("" for a failed request)
    bool answered = false;  // the server answered (status 200), whatever it said
    bool whole() const { return verdict == OrderReplyVerdict::Whole; }
};
// Loads the order again for a hand-off and keeps it in g_PosText with its verdict; the lines
// are head + " ... " + address + "?" + body before and head + " ... ResponseStr:" CR LF + reply
// after, on the channel. Only a whole load may go: a reply without the menu field (one cut off
// just before it reads so) is no order without lines, however often it comes.
PosHandoffLoad LoadPosHandoff(PosBoard board, qint32 orderNo, const QString& head, const QString& channel);
// The load to hand over after a state change that went through: `first` (the dialog's load, or
// the board's own after the change) when it is whole, else the order loaded once more by the
// board (LoadPosHandoff, kept in g_PosText). When that is not whole either nothing may go, and
// the caller sends staff to the print commands (kPosChangedNotHanded), never back to the change.
PosHandoffLoad LoadPosHandoffAfterChange(PosBoard board, qint32 orderNo, const PosHandoffLoad& first,
                                         const QString& channel);

// The file a hand-off writes. A timed name ("yyyyMMdd-hhnnss" + extension) that this run
// already used, or that is still lying in the folder, is not taken again: the hand-off waits
// for the next second, so two prints in one second leave two files.
QString PosHandoffPath(PosBoard board, PosTarget target);

// One hand-off in its fixed order: g_PosText takes the text; for the order screen, when
// raise is set, the POS window comes to the front; the file is written (cp949); then the
// command goes to its channel. After the channel's last command the file and the command wait,
// queued (SendLinkCommand), until the partner has had time to read that one, so the partner
// never reads a later hand-off's file for this command. A file that could not be written sends
// no command, so the partner never reads a stale file as this order: written at once, its box
// was shown; from the queue, staff get a notice. True when the file was written and the
// command went out, or when both wait for their turn.
// A hand-off the program's end could not send is kept and goes at the next start (or is named
// to staff then, as PosHandoffWhat names it).
bool WritePosHandoff(PosBoard board, PosTarget target, qint32 orderNo, const QString& text, bool raise);
// "포장 1104번 주문", "배달 2001번 전표", "예약 7번 출고증".
QString PosHandoffWhat(PosBoard board, PosTarget target, qint32 orderNo);
// "포장 1104번 주문은 아직 POS로 보내는 중입니다.": the order's hand-off to the order screen is
// refused while its last one has not reached the partner (LinkHandoffInFlight).
QString PosHandoffInFlightText(PosBoard board, qint32 orderNo);

// After a detail dialog has closed (link mode): g_PosAction 1 hands the order (g_PosText as
// the dialog left it) to the order screen, raising the POS window when mayRaise; 2 sends the
// automatic kitchen sheet and then the release sheet, each when its switch is on. The value is
// left as it is: the board sets it to 0 before it opens the dialog. Only a whole order goes.
// After a state change that went through (2 always, 1 when g_PosAfterChange says so) the order
// offers that change no more: after a dialog's load that was not whole the board loads the order
// itself and hands that load over (LoadPosHandoffAfterChange); only when that load is not whole
// either is nothing sent, and staff are told to use the print commands. For 1 without a change,
// after a load that was not whole (cut, lost, failed, or without its menu) nothing is written or
// sent and staff are told (kPosLoadFailed): pressing again sends nothing twice.
void ActOnPosAction(PosBoard board, qint32 orderNo, bool mayRaise);

// Brings the POS program's order window "누브 주문" to the front, when there is one.
void BringPosWindowToFront();
