#include "common/ui/qt_message_box.h"

#include "common/ui/widget_events.h"

#include <QAbstractButton>
#include <QMessageBox>

#include <utility>

MsgResult QtMessageBoxHandler::show(const MsgRequest& r) {
    CheckNoWidgetEventHandler(QStringLiteral("메시지 상자 \"%1\"").arg(r.text));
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
    switch (box.exec()) {
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Cancel: return MsgResult::Cancel;
    default: return MsgResult::Ok;
    }
}
