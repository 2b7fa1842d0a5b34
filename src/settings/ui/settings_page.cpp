/*
 * Builds the frame around each settings page and handles its button clicks, the Enter key, the
 * wait and shadow pictures and the replies to saves. A click goes to CMD_Click, which opens
 * another page for a tab or calls the page's command(), with the button disabled meanwhile. Both
 * pictures let pending events run without user input, so no second click gets in at that point. A
 * derived page adds its controls first and calls watchKeys() afterwards.
 */
#include "settings/ui/settings_page.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace {
// Must keep the order of PageNames(): the caption of a tab comes from here and the page it opens
// from there. Index 3 gives 웨이팅설정 here and frm설정_웨이팅 there.
const QStringList kSettingsPageTabCaptions{QStringLiteral("기본설정"),   QStringLiteral("예약설정"), QStringLiteral("포장설정"),
                               QStringLiteral("웨이팅설정"), QStringLiteral("배달설정"), QStringLiteral("문자/카톡설정")};

// The own flag matters only for the Tab look: the page's own tab falls through to the last branch
// and gets the blue of an action button.
QString settingsPageLookSheet(SettingsPage::ButtonLook look, bool own) {
    const QString blue = QStringLiteral("rgb(0,141,238)");
    const QString grey = QStringLiteral("rgb(64,64,64)");
    QString normal, pressed;
    if (look == SettingsPage::ButtonLook::Tab && !own) {
        normal = QStringLiteral("color:black; background:white; border:3px solid white;");
        pressed = QStringLiteral("color:%1; background:white; border:3px solid %1;").arg(blue);
    } else if (look == SettingsPage::ButtonLook::Secondary) {
        normal = QStringLiteral("color:white; background:%1; border:3px solid %1;").arg(grey);
        // No border is named for the pressed state, so the one from the normal rule stays and
        // outlines the button in its colour.
        pressed = QStringLiteral("color:%1; background:white;").arg(grey);
    } else {
        normal = QStringLiteral("color:white; background:%1; border:3px solid %1;").arg(blue);
        pressed = QStringLiteral("color:%1; background:white;").arg(blue);
    }
    return QStringLiteral("QPushButton { %1 border-radius:3px; } QPushButton:pressed { %2 }").arg(normal, pressed);
}
}  // namespace

const QStringList& SettingsPage::PageNames() {
    static const QStringList names{QStringLiteral("frm설정_기본"),   QStringLiteral("frm설정_예약"),
                                   QStringLiteral("frm설정_포장"),   QStringLiteral("frm설정_웨이팅"),
                                   QStringLiteral("frm설정_배달"),   QStringLiteral("frm설정_문자카톡")};
    return names;
}

QString SettingsPage::PageTitle(int tab) {
    // value() gives an empty text for a tab outside the list, where operator[] would be out of
    // range.
    return QStringLiteral("[ 주문설정 - ") + kSettingsPageTabCaptions.value(tab) + QStringLiteral(" ]");
}

SettingsPage::SettingsPage(const QString& objectName, int ownTab, QWidget* parent)
    : ChildForm(objectName, PageTitle(ownTab), parent), m_ownTab(ownTab) {
    // The pages have no meta-object of their own: the style sheet names the frame's class.
    setStyleSheet(QStringLiteral("ChildForm { background: rgb(238,240,244); }"));
    m_title->hide();
    const int lefts[6] = {10, 177, 344, 511, 678, 844};
    for (int k = 0; k < 6; ++k) {
        QPushButton* b = addButton(k, kSettingsPageTabCaptions[k], QRect(lefts[k], 5, 160, 34), ButtonLook::Tab);
        // addButton() styles each tab as a foreign one, so the page's own tab is styled again
        // afterwards.
        if (k == ownTab) b->setStyleSheet(settingsPageLookSheet(ButtonLook::Tab, true));
    }
    picWait = new QLabel(QStringLiteral("잠시만 기다려 주세요..."), this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setStyleSheet(QStringLiteral("background:white; border:1px solid rgb(0,141,238);"));
    // Centres the picture in the page of 1022 by 654, which puts it at left 411 and top 297.
    picWait->setGeometry((1022 - 200) / 2, (654 - 60) / 2, 200, 60);
    picWait->hide();
    picShadow = new QLabel(this);
    picShadow->setObjectName(QStringLiteral("picShadow"));
    picShadow->setGeometry(0, 0, 1022, 654);
    picShadow->hide();
}

QPushButton* SettingsPage::addButton(int index, const QString& caption, const QRect& place, ButtonLook look,
                                     QWidget* parent) {
    auto* b = new QPushButton(caption, parent ? parent : this);
    b->setObjectName(QStringLiteral("CMD_%1").arg(index));
    b->setGeometry(place);
    // Without focus on a click, the control being edited keeps it, and focusNextChild() passes
    // over the buttons.
    b->setFocusPolicy(Qt::NoFocus);
    b->setStyleSheet(settingsPageLookSheet(look, false));
    while (CMD.size() <= index) CMD.append(nullptr);
    // The list has just been filled with nullptr up to this index, so buttons can be made in any
    // order. A page that adds 7 before 6 has a null CMD[6] until the second call.
    CMD[index] = b;
    connect(b, &QPushButton::clicked, this, HandedOn(this, [this, index] { CMD_Click(index); }));
    return b;
}

void SettingsPage::CMD_Click(int index) {
    // An index outside the list gives nullptr, the same as a gap in it, and both are ignored.
    QPushButton* b = CMD.value(index);
    if (!b) return;
    WriteLog(QStringLiteral("CMD_Click Start CMD(%1).Enabled := %2")
                 .arg(index)
                 .arg(b->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!b->isEnabled()) return;
    // The command may destroy the page and this button with it. The guarded pointer then turns
    // null, which the last line tests first.
    QPointer<QPushButton> guard(b);
    // Disabled before the command starts, so a click that arrives while it runs stops at the check
    // above.
    b->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    try {
        if (index < 6) {
            if (index != m_ownTab) OpenSettingsPage(PageNames()[index]);
        } else {
            command(index);
        }
    } catch (const std::exception& e) {
        // The exception ends here in the log, so the line that enables the button again is still
        // reached.
        WriteLog(QStringLiteral("e)") + objectName() + QStringLiteral("->CMD_Click[Erl:=0, Eno:=0]\r\n   ") +
                 QString::fromLocal8Bit(e.what()));
    }
    if (guard && enabledAfterCommand(index) && !CommandHeld(guard)) guard->setEnabled(true);
}

void SettingsPage::showWait() {
    picWait->raise();
    picWait->show();
    // Requests run on this same call path right after, so the picture has to be painted now. User
    // input is left out, or a click could start another command in between.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SettingsPage::hideWait() { picWait->hide(); }

void SettingsPage::showShadow() {
    // An earlier copy is hidden and the page repainted first, or the grab would contain the old
    // dark picture.
    picShadow->hide();
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A grab of the page itself, darkened by an AND with grey.
    QImage shot = grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter p(&shot);
    p.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    // ANDing with 128 keeps only the top bit of each colour channel: 200 becomes 128 and 100
    // becomes 0.
    p.fillRect(shot.rect(), QColor(128, 128, 128));
    p.end();
    picShadow->setPixmap(QPixmap::fromImage(shot));
    picShadow->raise();
    picShadow->show();
}

void SettingsPage::hideShadow() { picShadow->hide(); }

WriteOutcome SettingsPage::settleSave(const ServerReply& reply, const WriteWords& words, const QString& refused,
                                      const std::function<void()>& reload, const std::function<bool()>& tookEffect) {
    return SettleWrite(this, WriteOutcomeOf(reply, words),
                       {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("설정을")), reload, refused, MsgIcon::None,
                        tookEffect});
}

void SettingsPage::watchKeys() {
    // The search goes through all levels, so inner widgets of boxes and panels are watched as
    // well. Calling it again does no harm, as Qt does not install the same filter twice.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// Returning false lets the key go on to the control, and true consumes it. Only the last path,
// which moves the focus as Tab would, consumes Enter.
bool SettingsPage::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress || !watched->isWidgetType()) return ChildForm::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
    auto* w = static_cast<QWidget*>(watched);
    if (enterAction(w)) return false;
    // Multi-line boxes keep Enter for a new line, and grids for their own use.
    for (QWidget* p = w; p && p != this; p = p->parentWidget())
        if (qobject_cast<QAbstractScrollArea*>(p)) return false;
    // While the drop-down list is open, Enter has to choose the entry in it.
    if (qobject_cast<QComboBox*>(w) && static_cast<QComboBox*>(w)->view()->isVisible()) return false;
    focusNextChild();
    return true;
}

// A name missing from the window table, or an entry that opens something other than a ChildForm,
// ends the call without a message.
void OpenSettingsPage(const QString& name) {
    const WindowEntry* entry = WindowNamed(name);
    if (!entry) return;
    ShowCurrentWork(entry->title);
    auto* page = qobject_cast<ChildForm*>(entry->open());
    if (!page) return;
    // Set ahead of show() and Form_Activate(), so it is in place by the time the page is
    // activated.
    page->m_FirstActivated = true;
    page->show();
    page->raise();
    page->Form_Activate();
}

