/*
 * Carries the parts that service pages share: guarding and sending a save, attaching the panel of
 * unavailable periods, making the common controls and moving on with Enter from chosen multi-line
 * boxes. A page calls refuseUnloaded() first and sendSave() after it. sendSave() runs the request
 * behind the wait picture and then passes the reply to settleSave() of the frame.
 */
#include "settings/ui/service_settings_page.h"

#include "common/message_box.h"
#include "common/ui/number_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
// Shown both for a page that was never filled and for a refused request, so staff read the same
// words in either case.
const QString kServicePageSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");
}  // namespace

ServiceSettingsPage::ServiceSettingsPage(const QString& objectName, int ownTab, QWidget* parent)
    : SettingsPage(objectName, ownTab, parent) {}

// True means stop: the message has been shown and the caller must leave without sending.
bool ServiceSettingsPage::refuseUnloaded() {
    // A page that the server did not fill would overwrite the store's settings with what
    // the controls happen to show (a cleared switch turns a service off).
    if (m_loaded) return false;
    MsgBox(kServicePageSaveFailed);
    return true;
}

bool ServiceSettingsPage::sendSave(const std::function<ServerReply()>& send, const std::function<void()>& reload) {
    const std::optional<ServerReply> reply = behindWait(send);
    // Without a reply the page is busy with another request or already destroyed, so settleSave()
    // must not be reached.
    if (!reply) return false;
    // The pages' saves name no success word: the reload after them shows what the server kept.
    return settleSave(*reply, WriteWords{QString()}, kServicePageSaveFailed, reload) == WriteOutcome::Done;
}

UnavailablePeriodsPanel* ServiceSettingsPage::addPeriods(const UnavailablePeriodKind& kind, const QString& heading,
                                                         const QRect& place) {
    UnavailablePeriodsPanel::Host host;
    host.window = this;
    host.showWait = [this] { showWait(); };
    host.hideWait = [this] { hideWait(); };
    // The panel gets a pointer and not a copy, so it sees the change when the page clears the flag
    // after its first load.
    host.eventPrevent = &m_EventPrevent;
    auto* panel = new UnavailablePeriodsPanel(kind, heading, host, this);
    panel->setGeometry(place);
    // The button sits inside the panel but is entered in the page's CMD list, so its click reaches
    // the page's command() with 7. A page with this panel cannot use 7 for another button.
    panel->addButton =
        addButton(7, QStringLiteral("추가"), UnavailablePeriodsPanel::AddButtonPlace(), ButtonLook::Action, panel);
    panel->resetInputs();
    return panel;
}

QLabel* ServiceSettingsPage::caption(const QString& text, const QRect& place, QWidget* parent) {
    auto* l = new QLabel(text, parent ? parent : this);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: rgb(225,230,238); border: 1px solid rgb(200,206,216);"));
    return l;
}

// Splits the place into a caption and a box with a gap of 2 pixels. With (10, 92, 490, 200) and a
// label width of 70, the box starts at x 82 and is 418 wide and 198 high, ending at 500 like the
// place itself.
QPlainTextEdit* ServiceSettingsPage::textBlock(const char* name, const QString& label, const QRect& place,
                                               int labelWidth) {
    caption(label, QRect(place.x(), place.y(), labelWidth, place.height() - 2));
    auto* t = new QPlainTextEdit(this);
    t->setObjectName(QString::fromUtf8(name));
    t->setGeometry(place.x() + labelWidth + 2, place.y(), place.width() - labelWidth - 2, place.height() - 2);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab leaves the box instead of typing a tab character, which matters where Enter makes a new
    // line.
    t->setTabChangesFocus(true);
    return t;
}

QLineEdit* ServiceSettingsPage::lineBox(const char* name, const QRect& place, QWidget* parent) {
    auto* t = placed(new QLineEdit(parent ? parent : this), name, place);
    t->setAlignment(Qt::AlignCenter);
    return t;
}

QLineEdit* ServiceSettingsPage::numberBox(const char* name, const QString& label, const QRect& place) {
    QLineEdit* box = lineBox(name, place);
    MakeNumberBox(box, label);
    return box;
}

QLabel* ServiceSettingsPage::plainLabel(const QString& text, const QRect& place, QWidget* parent) {
    auto* l = new QLabel(text, parent ? parent : this);
    l->setGeometry(place);
    return l;
}

bool ServiceSettingsPage::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(e);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            for (QWidget* box : m_enterMovesOn) {
                // Climbs from the widget that got the key towards the page, so a key that arrives
                // at an inner part of a listed box counts too. Returning true swallows the key,
                // and no new line is typed.
                for (auto* w = static_cast<QWidget*>(watched); w && w != this; w = w->parentWidget()) {
                    if (w != box) continue;
                    focusNextChild();
                    return true;
                }
            }
        }
    }
    return SettingsPage::eventFilter(watched, e);
}

// The replacement works on the returned text, so the box itself is unchanged. Two lines "a" and
// "b" become "a\r\nb".
QString BoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

// A missing value leaves the box as it is, while a present but empty one clears it.
void SetIfPresent(QPlainTextEdit* box, const std::optional<QString>& v) {
    if (v) box->setPlainText(*v);
}

void SetIfPresent(QLineEdit* box, const std::optional<QString>& v) {
    if (v) box->setText(*v);
}
