#include "common/ui/qt_message_box.h"

#include "common/log.h"
#include "common/ui/widget_events.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QMessageBox>
#include <QTimer>

#include <utility>

namespace {

// Whether the application is leaving its event loops (it ends): a loop entered now returns at
// once, so nothing is shown any more.
bool applicationLeaving() {
    QEventLoop probe;
    QTimer::singleShot(0, &probe, [&probe] { probe.exit(0); });
    return probe.exec() == -1;
}

// How often a box that something else closed is shown again before it is given up: a cause that
// closed it every time would otherwise keep it flickering for good.
constexpr int kShownAgainAtMost = 10;

}  // namespace

MsgResult QtMessageBoxHandler::show(const MsgRequest& r) {
    CheckNoWidgetEventHandler(QStringLiteral("메시지 상자 \"%1\"").arg(r.text));
    for (int shown = 0;; ++shown) {
        QMessageBox box;
        box.setWindowTitle(r.title);
        box.setText(r.text);
        switch (r.icon) {
        case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
        case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
        case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
        case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
        case MsgIcon::None: break;
        }
        switch (r.buttons) {
        case MsgButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
        case MsgButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
        case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
        case MsgButtons::YesNoCancel: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel); break;
        }
        // The buttons carry their Korean names whether Qt's translations are there or not.
        const std::pair<QMessageBox::StandardButton, const char16_t*> names[] = {
            {QMessageBox::Yes, u"예"}, {QMessageBox::No, u"아니오"}, {QMessageBox::Ok, u"확인"}, {QMessageBox::Cancel, u"취소"}};
        for (const auto& [which, name] : names)
            if (QAbstractButton* b = box.button(which)) b->setText(QString::fromUtf16(name));
        box.exec();
        // Staff answer a box with one of its buttons (a click, Enter, Escape, the window's close):
        // one that something else closed or hid (a reload, a loop ended under it) was not read,
        // and is shown again until staff answer it.
        if (QAbstractButton* answer = box.clickedButton()) {
            switch (box.standardButton(answer)) {
            case QMessageBox::Yes: return MsgResult::Yes;
            case QMessageBox::No: return MsgResult::No;
            case QMessageBox::Cancel: return MsgResult::Cancel;
            default: return MsgResult::Ok;
            }
        }
        if (shown >= kShownAgainAtMost || applicationLeaving()) break;
        WriteLog(QStringLiteral("메시지 상자가 답 없이 닫혀 다시 엽니다: ") + r.text);
    }
    // Unanswered: the refusing button, as a box that cannot be shown answers.
    switch (r.buttons) {
    case MsgButtons::Ok: return MsgResult::Ok;
    case MsgButtons::OkCancel: return MsgResult::Cancel;
    default: return MsgResult::No;
    }
}
