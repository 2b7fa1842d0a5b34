/*
 * Builds a modal window without a system frame, so it draws its own title, and shows the edit
 * history as selectable text that scrolls.
 */
#include "orders/reservation/ui/frm_reservation_history.h"

#include "common/ui/widget_events.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

frm예약_수정내역::frm예약_수정내역(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frm예약_수정내역"));
    setWindowTitle(QStringLiteral("수정내역"));
    setModal(true);
    setFixedSize(480, 360);
    setStyleSheet(QStringLiteral("QDialog#frm예약_수정내역 { background: white; border: 2px solid #98B0C8; }"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("수정내역"), this);
    title->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 16));
    layout->addWidget(title);
    auto* scroll = new QScrollArea(this);
    // Lets the label take the width of the scroll area, so long lines wrap and only the height
    // scrolls.
    scroll->setWidgetResizable(true);
    EditCaption = new QLabel(scroll);
    EditCaption->setObjectName(QStringLiteral("EditCaption"));
    EditCaption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    EditCaption->setWordWrap(true);
    // Plain text keeps characters such as "<" in the history visible instead of reading them as
    // markup.
    EditCaption->setTextFormat(Qt::PlainText);
    EditCaption->setTextInteractionFlags(Qt::TextSelectableByMouse);
    scroll->setWidget(EditCaption);
    layout->addWidget(scroll, 1);
    cmd닫기 = new QPushButton(QStringLiteral("닫기"), this);
    cmd닫기->setObjectName(QStringLiteral("cmd닫기"));
    // Otherwise a push button in a QDialog can become the default one and react to Enter.
    cmd닫기->setAutoDefault(false);
    layout->addWidget(cmd닫기, 0, Qt::AlignRight);
    connect(cmd닫기, &QPushButton::clicked, this, HandedOn(this, [this] { accept(); }));
}
