#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <any>
#include <deque>
#include <functional>
#include <memory>

class QAbstractButton;
class QEvent;
class QWidget;

// What staff press or click on a window while it waits for a request of its own is held back
// (UserRequestScope) and carried out once the wait ends: in the order it came, one piece after
// the other, each once. A piece that waits itself (a press that sends) holds what follows until it
// ended, and input that comes meanwhile queues behind it: nothing goes before what was held.
// Each piece is carried out from the event loop, never inside the request's end nor inside a
// widget's handler. A press that cannot be carried out any more (its window went) is named to
// staff in a box.
class HeldInput : public QObject {
public:
    // One piece of held input.
    struct Piece {
        std::function<void()> run;  // carries it out at its turn
        QString press;              // names it for staff when it is a press ("": input that is none)
        std::any note;              // what the window keeps of it (the order a click chose)
    };
    // How a window holds its input.
    struct Window {
        // Takes an input event held for `target` (a widget inside the window) as pieces of its own:
        // true when it took it (made a piece, or swallowed it as part of one), false to have the
        // event itself sent again at its turn (a key typed into a box, a click on a tick box).
        std::function<bool(QWidget* target, const QEvent* e)> take;
        // Whether the window can still carry out what was held (it is loaded and shown).
        std::function<bool()> open;
        // What staff are told of the presses (Piece::press) the window did not carry out because it
        // went first.
        std::function<QString(const QStringList& presses)> closedText;
    };
    HeldInput(QWidget* window, Window how);
    ~HeldInput() override;

    // A piece that comes to run while the window holds its input (work handed on before the
    // request and run inside its wait): it waits for its turn behind what was held before it.
    void add(Piece piece);
    // Whether input to the window waits now: a request of its own runs, or what was held waits for
    // its turn or is being carried out.
    bool inputWaits() const;
    // Whether a piece is being carried out now: what it leads to is its own doing, not new input.
    bool carryingOut() const { return m_running; }
    // Whether input held for any window still waits for its turn or is being carried out.
    static bool anyHolding();
    // The pieces still waiting for their turn, first first.
    const std::deque<Piece>& waiting() const { return m_pieces; }
    // Takes the presses held for the window out of their turn, and names them: a write whose
    // outcome is unknown is settled by a reload, and a press made before it had shown the server's
    // truth goes nowhere (staff press again on what it shows). Other input held stays.
    static QStringList setAsidePresses(QWidget* window);
    // The same for every window at once: the program ends, and nothing pressed while a window waited
    // is sent after the quit began. The presses taken, named, every window's in turn.
    static QStringList setAsideAllPresses();

private:
    void held(QWidget* target, const QEvent* e);
    bool holding() const { return !m_pieces.empty() || m_asked || m_running; }
    void askTurn();
    void carryOut();
    QStringList takePresses();
    QStringList setAside();

    QPointer<QWidget> m_window;
    Window m_how;
    std::deque<Piece> m_pieces;
    bool m_asked = false;
    bool m_running = false;
};

// Marks a widget that is no push button as a command staff press (a switch drawn as a picture):
// its click held while the window waits is a press named `name` (Piece::press), told when it
// cannot be carried out and set aside after an unknown outcome as a button's is.
void MarkHeldPress(QWidget* widget, const QString& name);

// A left click held for a push button (its press, double click and release): the button it was
// released on, once the release comes inside it; null for the press and double click before it and
// for any other input. `part` says whether the event was one of such a click's.
QAbstractButton* HeldButtonClick(QWidget* target, const QEvent* e, bool& part);

// The presses set aside after an unknown outcome, as staff are told of them.
QString SetAsidePressesText(const QStringList& presses);

// While a held press is carried out, every box it shows names it first ("[포장픽업] …"): staff pressed
// it a while before, and know which of their presses a refusal or a question belongs to. A box that
// names the command already is shown as it stands.
class HeldPressBoxes {
public:
    explicit HeldPressBoxes(const QString& caption);
    ~HeldPressBoxes();
    HeldPressBoxes(const HeldPressBoxes&) = delete;
    HeldPressBoxes& operator=(const HeldPressBoxes&) = delete;

private:
    class Naming;
    std::unique_ptr<Naming> m_naming;
};

// A caption as staff read it on its button, on one line: "픽업시간\n요     청" reads "픽업시간요청",
// "포장 픽업" "포장픽업"; a space beside a letter that is no Hangul stays ("NO SHOW 처리").
QString PressCaption(const QString& buttonText);
