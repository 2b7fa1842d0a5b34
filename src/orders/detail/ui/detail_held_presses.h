#pragma once
#include "orders/board/board_kind.h"
#include "orders/detail/detail_press.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class HeldInput;
class QAbstractButton;
class QWidget;

// A detail window's input while it waits (its order's load, a command's check, write and reload)
// is held and carried out once the wait ended, in the order it came (common/ui/held_input.h). A
// press of one of its buttons is carried out as a click of that button, on the order as the window
// showed it when pressed: where the window loaded the order again since, what it showed then (the
// reply, and what its boxes, lists and ticks held) stands in for the press's run, so the press's
// check compares the order's own reply with that and the press sends what staff saw (unless the
// window showed nothing yet). A button that takes no press at its turn (hidden with its panel,
// disabled by the state the order now stands in) is named to staff with the order, as are the
// presses left when the window closed. The window's own command is no move made elsewhere: a press
// held behind one (of another button), in any wait of its run, the reload after it included, goes
// from where that command left the order, as the window shows it now, with what staff had chosen
// in its boxes; the same button pressed again meanwhile is a second press of one intent, judged
// against what it showed. The command is known by what it should leave: what else the reload
// after it shows moved was moved elsewhere, which the press's check judges from what the window
// showed when it was pressed (behindOwnCommands).
class DetailHeldPresses {
public:
    // What the window shows of its order, which a press's check compares with: the reply of its
    // last load, whether a customer's text shaped it, and how many loads set them.
    struct Shown {
        QString* reply;
        bool* look;
        const quint64* loads;
    };
    DetailHeldPresses(QWidget* window, const BoardKind* kind, std::function<qint32()> orderNo, Shown shown);
    DetailHeldPresses(const DetailHeldPresses&) = delete;
    DetailHeldPresses& operator=(const DetailHeldPresses&) = delete;

    // Connects a button's click to `press`, handed on: a click that comes to run while the window
    // waits (made in the pass that began the wait) waits for its turn like one held.
    void wire(QAbstractButton* button, std::function<void()> press);
    // Whether input to the window waits now.
    bool inputWaits() const;
    // The window's own command (the press running now) went through on its order, and set `set`.
    void noteOwnMove(const OwnCommandSet& set);
    // While a press held behind the window's own commands is carried out: what the window showed
    // when it was pressed, and what those commands set since. Null otherwise, and for a press made
    // on a reply a customer's text shaped (staff act on it by hand).
    struct Behind {
        QString pressed;
        OwnCommandSet set;
    };
    const Behind* behindOwnCommands() const { return m_behind ? &*m_behind : nullptr; }

private:
    // What staff may change in the window, as it stood at a moment; a press held with it.
    struct Fields;
    struct Pressed;
    void hold(QAbstractButton* button);
    void carryOut(const Pressed& pressed);

    QPointer<QWidget> m_window;
    const BoardKind& m_kind;  // how the window's notices name its order
    std::function<qint32()> m_orderNo;
    Shown m_shown;
    HeldInput* m_held;
    // The button whose press runs now, and the count of the window's own commands when it began;
    // the window's own commands that went through, counted, each with its count, button and what
    // it set.
    QPointer<QAbstractButton> m_pressing;
    quint64 m_ownMovesAtPress = 0;
    quint64 m_ownMoves = 0;
    struct OwnMove {
        quint64 at = 0;
        QPointer<QAbstractButton> button;
        OwnCommandSet set;
    };
    std::vector<OwnMove> m_ownMovesMade;
    std::optional<Behind> m_behind;
};
