#include "common/ui/held_input.h"

#include "common/message_box.h"
#include "common/ui/user_request.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QWidget>

#include <memory>
#include <utility>

namespace {

// What a held event is sent again as at its turn: what staff do with the mouse and the keys.
bool sentAgain(QEvent::Type t) {
    switch (t) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return true;
        default:
            return false;
    }
}

void tellLater(const QString& text) {
    if (text.isEmpty() || !qApp) return;
    // Said from the event loop: never inside the deletion of a window.
    QMetaObject::invokeMethod(qApp, [text] { MsgBox(text, MsgIcon::Exclamation); }, Qt::QueuedConnection);
}

const char* const kHeldPressProperty = "heldPress";

// The press a widget inside its window is marked as ("" for none).
QString markedPress(const QWidget* target) {
    for (const QWidget* w = target; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (const QVariant name = w->property(kHeldPressProperty); name.isValid()) return name.toString();
    return {};
}

bool hangul(QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; }

QSet<HeldInput*>& liveHeldInputs() {
    static QSet<HeldInput*> held;
    return held;
}

}  // namespace

HeldInput::HeldInput(QWidget* window, Window how) : QObject(window), m_window(window), m_how(std::move(how)) {
    liveHeldInputs().insert(this);
    QPointer<HeldInput> self(this);
    UserRequestScope::watchHeldInput(
        window,
        [self](QWidget* target, const QEvent* e) {
            if (self) self->held(target, e);
        },
        [self] { return self && self->holding(); });
}

HeldInput::~HeldInput() {
    liveHeldInputs().remove(this);
    // The window went with presses still waiting: staff learn which did not go.
    const QStringList presses = takePresses();
    if (!presses.isEmpty() && m_how.closedText) tellLater(m_how.closedText(presses));
}

bool HeldInput::anyHolding() {
    for (const HeldInput* held : liveHeldInputs())
        if (held->holding()) return true;
    return false;
}

bool HeldInput::inputWaits() const {
    return (m_window && UserRequestScope::isBlocked(m_window)) || (holding() && !m_running);
}

void HeldInput::held(QWidget* target, const QEvent* e) {
    if (m_how.take && m_how.take(target, e)) return;
    if (!sentAgain(e->type())) return;
    // The event itself, sent to its widget again at its turn; the release of a click on a command
    // marked so is its press.
    std::shared_ptr<QEvent> copy(e->clone());
    add(Piece{[to = QPointer<QWidget>(target), copy] {
                  if (to) UserRequestScope::replayHeldInput(to, copy.get());
              },
              e->type() == QEvent::MouseButtonRelease ? markedPress(target) : QString(),
              {}});
}

void HeldInput::add(Piece piece) {
    m_pieces.push_back(std::move(piece));
    // While pieces are being carried out, the one running takes the new one in its turn.
    if (!m_running) askTurn();
}

void HeldInput::askTurn() {
    if (m_asked || !m_window) return;
    m_asked = true;
    QPointer<HeldInput> self(this);
    // After the window's last request, from the event loop: the code after the request goes on
    // first, and nothing held runs inside its end.
    UserRequestScope::afterRequests(m_window, [self] {
        if (self)
            QMetaObject::invokeMethod(
                self.data(),
                [self] {
                    if (self) self->carryOut();
                },
                Qt::QueuedConnection);
    });
}

void HeldInput::carryOut() {
    m_asked = false;
    if (m_running || !m_window) return;
    // Run inside a wait of a request the window began since: the turn comes after it.
    if (UserRequestScope::isBlocked(m_window)) {
        askTurn();
        return;
    }
    QPointer<HeldInput> self(this);
    m_running = true;
    while (!m_pieces.empty()) {
        if (m_how.open && !m_how.open()) {
            const QStringList presses = takePresses();
            m_pieces.clear();
            if (!presses.isEmpty() && m_how.closedText) MsgBox(m_how.closedText(presses), MsgIcon::Exclamation);
            if (!self) return;
            break;
        }
        // Taken out before it runs: a piece is never carried out twice, whatever runs inside it.
        Piece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        if (piece.run) piece.run();
        if (!self) return;
    }
    m_running = false;
}

QStringList HeldInput::setAsidePresses(QWidget* window) {
    HeldInput* held = nullptr;
    for (HeldInput* live : liveHeldInputs())
        if (window && live->m_window == window) held = live;
    return held ? held->setAside() : QStringList();
}

QStringList HeldInput::setAsideAllPresses() {
    QStringList presses;
    for (HeldInput* live : liveHeldInputs()) presses << live->setAside();
    return presses;
}

QStringList HeldInput::setAside() {
    QStringList presses;
    std::deque<Piece> kept;
    for (Piece& piece : m_pieces) {
        if (piece.press.isEmpty())
            kept.push_back(std::move(piece));
        else
            presses << piece.press;
    }
    m_pieces = std::move(kept);
    return presses;
}

QString SetAsidePressesText(const QStringList& presses) {
    return QStringLiteral("결과를 확인하지 못해 다시 불러오는 동안 누른 다음 명령은 보내지 않았습니다: ") +
           presses.join(QStringLiteral(", ")) + QStringLiteral(". 다시 불러온 내용을 확인한 뒤 다시 눌러주세요.");
}

QStringList HeldInput::takePresses() {
    QStringList presses;
    for (const Piece& piece : m_pieces)
        if (!piece.press.isEmpty()) presses << piece.press;
    m_pieces.clear();
    return presses;
}

void MarkHeldPress(QWidget* widget, const QString& name) {
    if (widget) widget->setProperty(kHeldPressProperty, name);
}

QAbstractButton* HeldButtonClick(QWidget* target, const QEvent* e, bool& part) {
    part = false;
    QPushButton* button = nullptr;
    for (QWidget* w = target; w && !button; w = w->isWindow() ? nullptr : w->parentWidget())
        button = qobject_cast<QPushButton*>(w);
    if (!button) return nullptr;
    const QEvent::Type t = e->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonDblClick && t != QEvent::MouseButtonRelease) return nullptr;
    const auto* mouse = static_cast<const QMouseEvent*>(e);
    if (mouse->button() != Qt::LeftButton) return nullptr;
    part = true;
    if (t != QEvent::MouseButtonRelease) return nullptr;
    const QPoint at = target == button ? mouse->position().toPoint() : target->mapTo(button, mouse->position().toPoint());
    return button->rect().contains(at) ? button : nullptr;
}

class HeldPressBoxes::Naming : public MessageBoxHandler {
public:
    explicit Naming(const QString& caption) : m_caption(caption) { m_before = SetMessageBoxHandler(this); }
    ~Naming() override {
        // Only where no other handler came over it meanwhile.
        if (MessageBoxHandler* now = SetMessageBoxHandler(m_before); now != this) SetMessageBoxHandler(now);
    }
    MsgResult show(const MsgRequest& request) override {
        MsgRequest named = request;
        if (!m_caption.isEmpty() && !request.text.contains(m_caption))
            named.text = u'[' + m_caption + QStringLiteral("] ") + request.text;
        // Through the handler before it, as any box goes.
        MessageBoxHandler* mine = SetMessageBoxHandler(m_before);
        const MsgResult result = MsgBox(named.text, named.icon, named.buttons, named.title);
        SetMessageBoxHandler(mine);
        return result;
    }

private:
    QString m_caption;
    MessageBoxHandler* m_before = nullptr;
};

HeldPressBoxes::HeldPressBoxes(const QString& caption) : m_naming(std::make_unique<Naming>(caption)) {}

HeldPressBoxes::~HeldPressBoxes() = default;

QString PressCaption(const QString& buttonText) {
    const QString line = buttonText.simplified();
    QString caption;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u' ' && i > 0 && i + 1 < line.size() && hangul(line.at(i - 1)) && hangul(line.at(i + 1))) continue;
        caption += line.at(i);
    }
    return caption;
}
