#pragma once
#include "orders/board/board_kind.h"
#include "orders/board/own_order.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// A detail window's state command is checked at its press, as a board row's is: the order is
// loaded by itself again, and the command goes only when that reply still shows the order where
// the window showed it. Another device may have moved it on, sent it back, refused or cancelled
// it, or edited its phone meanwhile; nothing goes then, the window shows the order as it stands
// and staff are told what changed. A field edit is checked the same way, and against what a
// window opened on the order now would let staff edit. No window here.

enum class DetailPress {
    Go,          // the order stands as the window showed it
    Moved,       // the same order, standing elsewhere now: `text` says where
    Refused,     // the answer holds no such order, another one, or one changed since: `text` says which
    LoadFailed,  // no answer that tells where the order stands: staff may try again
};

struct DetailPressVerdict {
    DetailPress press = DetailPress::LoadFailed;
    QString text;  // what staff are told ("" for Go)
};

// `shown`: the reply the window shows; `shownLook`: that reply was shaped by a customer's text,
// so the window showed no state and staff choose the command by hand (it goes while the server
// answers with the order, as a board's needs-look row does); `now`: the load at the press. The
// boards' one decider (JudgeOwnPress) judges it: where the order stands is what the press asks,
// and a reply cut after its state tells it; an empty reply, or one a customer's text shaped, lets
// nothing go. The same order whose phone or time differs from what the window showed (another
// device edited it) is no order that failed to load: staff are told what changed and see it
// before they press again.
DetailPressVerdict JudgeDetailPress(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                    const OwnOrderLoad& now);

// Whether a window opened on the order's reply would let staff make the edit; empty: every state does.
using FreshEditRule = std::function<bool(const QString& reply)>;

// An edit as its press is checked.
struct DetailEdit {
    FreshEditRule allows = {};
    bool wholeMenu = false;  // it sends the order's menu back
    QString notDone = {};    // what staff are told was not done; "": "수정 내용을 저장하지 않았습니다."
    // A message or request to the customer rather than a field of the order: it writes nothing
    // back, so a reply cut after its state tells enough.
    bool send = false;
};

// A field edit (a box, the menu) or a send to the customer at its press, checked as a state
// command is: it goes only while the order stands where the window showed it (its state, its
// phone and time), and only where a window opened on the order now would allow it, so a window
// left open never writes onto an order finished, cancelled, refused or sent back elsewhere. Such
// an order is loaded again first, and staff are told what changed; a press after that, on the
// window showing the order as it stands, goes where that window takes it. `now`: the order loaded
// at the press. A load that failed or was cut sends nothing (staff may try again), as does one
// without its menu for an edit that sends the menu back; a reply a customer's text shaped sends
// nothing either, but from a window that showed it so (`shownLook`), where staff act by hand.
DetailPressVerdict JudgeDetailEdit(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                   const OwnOrderLoad& now, const DetailEdit& edit);
