#pragma once
#include "orders/board/pos_handoff.h"
#include "orders/board/own_order.h"

#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

// Moving one takeout order to another state on the server, for the board's commands and for
// the background poller alike. It needs no window: a board lends its wait picture and its
// reload through the view; the poller passes none.

// Who started the change. A person sees the failure in a box; the poller's failures become a
// log line and a notice that blocks nothing.
enum class ChangeStarter { Staff, Poller };

// The key of the notice that the poller's failing change of one order leaves on the main
// window: it goes when a change of that order goes through, or when the poll finds the
// order past waiting.
QString PollerChangeNoticeKey(qint32 orderNo);

// One row of the state table: the word of the failure message, the server's code, the fixed
// reason and whether the payment gateway's cancel password goes with it.
struct TakeoutStateRow {
    QString word;
    QString code;
    QString reason;
    bool cancelPassword = false;
};
// States 0 refuse, 1 accept, 2 ready, 3 paid, 4 picked up, 5 cancel, 6 no-show, 9 back to
// waiting. Picking up an order paid in advance ("선결제") is paying in link mode.
std::optional<TakeoutStateRow> TakeoutStateRowFor(int state, const QString& payment, bool linkMode);
// What a state (as above) does to where the order stands, chosen by hand (HandStep).
HandStep TakeoutHandStep(int state);

// The payment gateway's message in a success reply: the text between `resultMsg":"` and
// `","pgResultCode` inside the first "<rzz>" block; nullopt when the block has none.
std::optional<QString> GatewayMessage(const QString& reply);

// What a board lends to a change; each part may be left empty.
struct TakeoutStateChangeView {
    std::function<void(bool on)> wait;
    // The board's state filter back to its first entry and a load of that one order.
    std::function<void(qint32 orderNo)> reload;
    // The order's load its caller made just before (the board's check of its row): a hand-off
    // that follows no change (paying in link mode) hands it over instead of loading again.
    const PosHandoffLoad* checked = nullptr;
    // Where staff's press found the order (its own reply's state, "" where none was checked): a
    // change that moves it on keeps that step for the polls (HandMoveNote).
    QString from;
};

// What an open takeout board lends to a change started elsewhere (the poller's automatic
// acceptance): the board registers it when it is made and takes it back when it goes.
void SetTakeoutBoardView(TakeoutStateChangeView view);
// A view for the poller, which may run on a worker thread: each call reaches the board
// registered at that moment on the interface thread, and a poll gathers the reloads of its
// acceptances into one (PolledReloads).
TakeoutStateChangeView TakeoutBoardViewForPoller();

struct TakeoutStateChangeOutcome {
    bool ran = false;         // it ran to its end, whatever the server answered
    bool changed = false;     // the server took the change, or paying was left to the POS program
    bool handedOver = false;  // the order went to the POS program's order screen
    bool gateway = false;     // the reply carried the payment gateway's message, which was shown
    // The change may have been applied, but no reply said so: staff's caller tells them (the
    // change's word, "거절" say) and loads the order again before anything can be sent again;
    // the poller's next poll is its reload. Nothing else was shown and nothing follows.
    bool unknown = false;
    QString word;
};

// A change that a detail dialog sends: staff's own reason and the dialog's trace label. The
// request always goes out (paying in link mode too), a gateway message is always shown, and
// no reload or hand-off follows: the dialog leaves those to its board.
struct TakeoutDialogChange {
    QString reason;
    QString traceLabel;
};

// "상태_변경": posts the change, judges the reply (status 200, "성공", and no gateway message
// or one that holds "성공"), reloads the changed order and, in link mode, hands a paid or
// picked-up order to the POS program. Nothing follows a refused change, nor one whose
// outcome is unknown (see `unknown`).
TakeoutStateChangeOutcome 상태_변경(int state, qint32 orderNo, const QString& payment, ChangeStarter starter,
                                const TakeoutStateChangeView& view = {});
TakeoutStateChangeOutcome 상태_변경(int state, qint32 orderNo, ChangeStarter starter, const TakeoutStateChangeView& view,
                                const TakeoutDialogChange& dialog);
