#include "orders/detail/ui/detail_held_presses.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/held_input.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "orders/board/held_press.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPair>
#include <QPlainTextEdit>
#include <QWidget>

#include <memory>
#include <optional>

namespace {
const BoardKind& kindOrPlain(const BoardKind* kind) {
    static const BoardKind plain = [] {
        BoardKind k;
        k.entryWord = QStringLiteral("주문");
        return k;
    }();
    return kind ? *kind : plain;
}
}  // namespace

DetailHeldPresses::DetailHeldPresses(QWidget* window, const BoardKind* board, std::function<qint32()> orderNo, Shown shown)
    : m_window(window), m_kind(kindOrPlain(board)), m_orderNo(std::move(orderNo)), m_shown(shown) {
    const BoardKind& kind = m_kind;
    QPointer<QWidget> open(window);
    m_held = new HeldInput(window, {[this](QWidget* target, const QEvent* e) {
                                        bool part = false;
                                        if (QAbstractButton* b = HeldButtonClick(target, e, part)) hold(b);
                                        return part;
                                    },
                                    [open] { return open && open->isVisible() && !WindowUnloaded(open); },
                                    [&kind](const QStringList& presses) { return HeldDetailClosedText(kind, presses); }});
}

void DetailHeldPresses::wire(QAbstractButton* button, std::function<void()> press) {
    QObject::connect(button, &QAbstractButton::clicked, m_window,
                     HandedOn(m_window, [this, b = QPointer<QAbstractButton>(button), press = std::move(press)] {
                         if (inputWaits()) {
                             hold(b);
                             return;
                         }
                         const QPointer<QAbstractButton> before = m_pressing;
                         const quint64 movesBefore = m_ownMovesAtPress;
                         m_pressing = b;
                         m_ownMovesAtPress = m_ownMoves;
                         const QPointer<QWidget> window(m_window);
                         press();
                         if (!window) return;
                         m_pressing = before;
                         m_ownMovesAtPress = movesBefore;
                     }));
}

bool DetailHeldPresses::inputWaits() const { return m_held->inputWaits(); }

void DetailHeldPresses::noteOwnMove(const OwnCommandSet& set) {
    m_ownMovesMade.push_back(OwnMove{++m_ownMoves, m_pressing, set});
}

// The boxes, lists, dates and ticks of a window with what they hold.
struct DetailHeldPresses::Fields {
    QList<QPair<QPointer<QLineEdit>, QString>> lines;
    QList<QPair<QPointer<QPlainTextEdit>, QString>> texts;
    QList<QPair<QPointer<QComboBox>, QString>> lists;
    QList<QPair<QPointer<QDateTimeEdit>, QDateTime>> dates;
    QList<QPair<QPointer<QAbstractButton>, bool>> ticks;

    static Fields of(const QWidget* window) {
        Fields f;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            // The boxes inside a list or a date editor are theirs.
            if (qobject_cast<QComboBox*>(w->parentWidget()) || qobject_cast<QAbstractSpinBox*>(w->parentWidget())) continue;
            if (auto* e = qobject_cast<QLineEdit*>(w))
                f.lines.append({e, e->text()});
            else if (auto* t = qobject_cast<QPlainTextEdit*>(w); t && !t->isReadOnly())
                f.texts.append({t, t->toPlainText()});
            else if (auto* c = qobject_cast<QComboBox*>(w))
                f.lists.append({c, c->currentText()});
            else if (auto* d = qobject_cast<QDateTimeEdit*>(w))
                f.dates.append({d, d->dateTime()});
            else if (auto* b = qobject_cast<QAbstractButton*>(w); b && b->isCheckable())
                f.ticks.append({b, b->isChecked()});
        }
        return f;
    }
    // Puts the values back where they differ (a list's entry that is gone stays as it is).
    void apply() const {
        for (const auto& [e, v] : lines)
            if (e && e->text() != v) e->setText(v);
        for (const auto& [t, v] : texts)
            if (t && t->toPlainText() != v) t->setPlainText(v);
        for (const auto& [c, v] : lists)
            if (c && c->currentText() != v)
                if (const int i = c->findText(v); i >= 0) c->setCurrentIndex(i);
        for (const auto& [d, v] : dates)
            if (d && d->dateTime() != v) d->setDateTime(v);
        for (const auto& [b, v] : ticks)
            if (b && b->isChecked() != v) b->setChecked(v);
    }
};

// A press held, with what the window showed when it was pressed.
struct DetailHeldPresses::Pressed {
    QPointer<QAbstractButton> button;
    QString reply;
    bool look = false;
    std::shared_ptr<const Fields> fields;
    quint64 ownMovesSeen = 0;  // the window's own commands gone through before the press
};

void DetailHeldPresses::hold(QAbstractButton* button) {
    if (!button) return;
    const QString caption = PressCaption(button->text());
    WriteLog(m_window->objectName() + QStringLiteral(" ... 요청 중 누른 명령은 요청이 끝난 뒤 실행: ") + caption);
    // A press held while one of the window's own presses runs is held behind that command, in
    // any of its waits: the reload after its write as much as the write. It counts from where
    // that press began, so the command is counted before the held press is judged however late
    // the command itself notes it went.
    const quint64 seen = m_pressing ? m_ownMovesAtPress : m_ownMoves;
    Pressed pressed{button, *m_shown.reply, *m_shown.look, std::make_shared<const Fields>(Fields::of(m_window)), seen};
    m_held->add({[this, pressed] { carryOut(pressed); }, HeldPressName(m_kind, QString::number(m_orderNo()), caption), {}});
}

void DetailHeldPresses::carryOut(const Pressed& pressed) {
    QAbstractButton* button = pressed.button;
    if (!button || !button->isEnabled() || !button->isVisible()) {
        MsgBox(HeldDetailUnfitText(m_kind, m_orderNo(), button ? PressCaption(button->text()) : QString()), MsgIcon::Exclamation);
        return;
    }
    // The press runs on what the window showed when it was pressed; what a load of its own shows
    // afterwards stays, and without one the window shows what it showed before the press. Where
    // the window's own command (another button's) moved the order since, the press goes from
    // there: its check compares with the reply the window shows now, not the one before it.
    const bool asPressed = !pressed.reply.isEmpty() && pressed.reply != *m_shown.reply;
    const OwnMove* last = m_ownMovesMade.empty() ? nullptr : &m_ownMovesMade.back();
    const bool ownMoved = last && last->at > pressed.ownMovesSeen && last->button != pressed.button;
    // What those commands set, which the press's check takes as theirs: anything else the reload
    // shows moved was moved elsewhere.
    std::optional<Behind> behind;
    if (ownMoved && !pressed.reply.isEmpty() && !pressed.look) {
        behind.emplace(Behind{pressed.reply, {}});
        for (const OwnMove& move : m_ownMovesMade)
            if (move.at > pressed.ownMovesSeen) behind->set.add(move.set);
    }
    const QString nowReply = *m_shown.reply;
    const bool nowLook = *m_shown.look;
    const quint64 loads = *m_shown.loads;
    std::optional<Fields> nowFields;
    const QPointer<QWidget> window(m_window);
    if (asPressed) {
        nowFields = Fields::of(m_window);
        if (!ownMoved) {
            *m_shown.reply = pressed.reply;
            *m_shown.look = pressed.look;
        }
        pressed.fields->apply();
    }
    {
        const HeldPressBoxes named(PressCaption(button->text()));
        m_behind = std::move(behind);
        button->click();
    }
    if (window) m_behind.reset();
    if (window && asPressed && *m_shown.loads == loads) {
        *m_shown.reply = nowReply;
        *m_shown.look = nowLook;
        nowFields->apply();
    }
}
