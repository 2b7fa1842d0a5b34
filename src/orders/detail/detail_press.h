#pragma once
#include "orders/board/board_kind.h"
#include "orders/board/own_order.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>

// A detail window's state command is checked at its press, as a board row's is: the order is
// loaded by itself again, and the command goes only when that reply still shows the order where
// the window showed it. Another device may have moved it on, sent it back, refused or cancelled
// it, or edited its phone meanwhile; nothing goes then, the window shows the order as it stands
// and staff are told what changed. A field edit is checked against what it writes back and
// against what a window opened on the order now would let staff edit. No window here.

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

// A field of the order that a request writes back: the word staff read for it, and the fields of
// the order's reply that show it.
struct SentField {
    QString word;
    QStringList names;
};

// `shown`: the reply the window shows; `shownLook`: that reply was shaped by a customer's text,
// so the window showed no state and staff choose the command by hand (it goes while the server
// answers with the order, as a board's needs-look row does); `now`: the load at the press. The
// boards' one decider (JudgeOwnPress) judges it: where the order stands is what the press asks,
// and a reply cut after its state tells it; an empty reply, or one a customer's text shaped, lets
// nothing go. The same order whose phone or time differs from what the window showed (another
// device edited it) is no order that failed to load: staff are told what changed and see it
// before they press again.
//
// A command that sends a field of the order back as well (a reservation's seat goes with its state
// change) names it in `sends`: where the order's own reply now holds another value for it than the
// window showed, nothing goes either, and staff are told what changed.
DetailPressVerdict JudgeDetailPress(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                    const OwnOrderLoad& now, const QList<SentField>& sends = {});

// Whether a window opened on the order's reply would let staff make the edit; empty: every state does.
using FreshEditRule = std::function<bool(const QString& reply)>;

// An edit as its press is checked.
struct DetailEdit {
    FreshEditRule allows = {};
    bool wholeMenu = false;  // it sends the order's menu back ("메뉴" to staff)
    QString notDone = {};    // what staff are told was not done; "": "수정 내용을 저장하지 않았습니다."
    // A message or request to the customer rather than a field of the order: it writes nothing
    // back, so a reply cut after its state tells enough.
    bool send = false;
    // The fields it writes back besides the menu.
    QList<SentField> sends = {};
};

// What of the fields a request writes back (the menu where `wholeMenu`, then `sends` in order)
// another device changed since the window loaded the order: the words staff read, each once. Both
// replies are the server's own for the number, whole for what is compared.
QStringList ChangedSentFields(const QString& shown, const QString& now, bool wholeMenu, const QList<SentField>& sends);

// A field edit (a box, the menu) or a send to the customer at its press. It writes back only what
// staff saw: where the order's own reply now holds another value than the window showed for a
// field the request sends (the menu above all), nothing goes, and staff are told what changed.
// Where only other facts moved (the order went on along its road, or was sent back a step, or
// another device edited a field the request does not send), the edit goes where a window opened on
// the order now would take it; an order refused, cancelled, not come or finished elsewhere takes
// none, nor one a window opened now would not offer the edit on. Such an order is loaded again
// first, and staff are told what changed. `now`: the order loaded at the press. A load that failed
// or was cut sends nothing (staff may try again), as does one without its menu for an edit that
// sends the menu back; a reply a customer's text shaped sends nothing either, but from a window
// that showed it so (`shownLook`), where staff act by hand.
DetailPressVerdict JudgeDetailEdit(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                   const OwnOrderLoad& now, const DetailEdit& edit);

// What a detail window's own command set on its order (the server took it): where a state command
// leaves the order (`step`), and the fields of the order's reply it wrote back. A press held behind
// it is judged from there: the command is known by what it should leave.
struct OwnCommandSet {
    HandStep step = {};          // Kind::None: no state command
    QStringList fields = {};     // the reply's fields it wrote back
    bool menu = false;           // it wrote the menu back
    // What a later command set as well: where it moved the order stands.
    void add(const OwnCommandSet& later);
};

// A press held while the window's own commands ran (`set`, all of them since the press) is judged
// by what they should have left: the window's reload after them (`reloaded`) against what the
// window showed when the press was made (`pressed`), on what the press rests on: the order's state
// (where `state`: the state the commands should leave, or the one shown where none moved it), its
// phone and time, and the fields it sends back (`edit`: its sends, and the menu where it sends that
// back), other than what the commands wrote. Anything else that moved was moved elsewhere before
// the reload: nothing goes, and staff are told where the order stands or what changed, as a press
// on an order changed elsewhere is. Both replies are the server's own for the number, read
// plainly (no customer's text shaped either).
DetailPressVerdict JudgeBehindOwnCommands(const BoardKind& kind, qint32 orderNo, const QString& pressed,
                                          const QString& reloaded, const OwnCommandSet& set, bool state,
                                          const DetailEdit& edit);
