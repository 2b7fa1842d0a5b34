/*
 * Measures a message to one number while it is typed and sends it on a button press. A change in
 * Text1 passes as CR LF text to m_sizeRule, whose verdict fills the kind and byte labels or puts
 * back another text. A press runs CMD_Click, which has Send_문자 post the text with the captions of
 * the hidden numt and phonet, and accepts the dialog only when the outcome is Done. Nothing here
 * fills those two captions or m_CalleeNO, so they must be set from outside.
 */
#include "messaging/ui/frm_message_composer.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/ui/command_button.h"
#include "common/ui/picture_button.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "customer/ui/window_controls.h"
#include "messaging/message_history.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QTextCursor>

namespace {
const QString kComposerObject = QStringLiteral("frmNuv문자전송");

// The box holds line breaks as "\n"; the message is measured and sent with CR LF.
QString composerBoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

QLabel* composerLabel(QWidget* parent, const QString& name, const QRect& place, qreal points, Qt::Alignment align) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setFont(NanumFont(points, true));
    l->setAlignment(align | Qt::AlignVCenter);
    return l;
}
}  // namespace

frmNuv문자전송::frmNuv문자전송(QWidget* parent) : ModalForm(kComposerObject, QStringLiteral("문자전송"), parent) {
    traceActivations();
    // Runs before this constructor makes its own labels, so the label it hides can only be one the
    // base class made.
    if (auto* caption = findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption->hide();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(650, 550);
    // Centred on the main window, then 20 pixels lower: over a 1920 x 1080 window at 0,0 it lands
    // at x (1920 - 650) / 2 = 635 and y (1080 - 550) / 2 + 20 = 285.
    if (QWidget* area = ChildFormArea()) {
        const QRect main = area->window()->geometry();
        move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2 + 20);
    }
    setAttribute(Qt::WA_StyledBackground);

    lbl받는번호 = composerLabel(this, QStringLiteral("lbl받는번호"), QRect(135, 63, 226, 31), 18, Qt::AlignLeft);
    lblSMS_Kind = composerLabel(this, QStringLiteral("lblSMS_Kind"), QRect(480, 63, 131, 31), 18, Qt::AlignHCenter);
    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(35, 140, 580, 285);
    Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text1->setFont(NanumFont(11.25));
    lblByteSize = composerLabel(this, QStringLiteral("lblByteSize"), QRect(479, 428, 129, 22), 11.25, Qt::AlignRight);
    lblByteSize->setText(QStringLiteral("0 Byte"));
    CMD.append(new PictureButton(QStringLiteral("보 내 기"), 1, this));
    CMD[0]->setObjectName(QStringLiteral("CMD_0"));
    CMD[0]->setGeometry(130, 467, 405, 58);
    CMD[0]->setFont(NanumFont(20.25, true));
    QObject::connect(CMD[0], &QPushButton::clicked, this, HandedOn(this, [this] { CMD_Click(0); }));
    lblTerminate = MakeCloseMark(this, 590);
    for (QLabel** hidden : {&phonet, &numt, &Label4}) {
        *hidden = new QLabel(this);
        (*hidden)->hide();
    }
    phonet->setObjectName(QStringLiteral("phonet"));
    numt->setObjectName(QStringLiteral("numt"));
    Label4->setObjectName(QStringLiteral("Label4"));
    picWait = MakeWaitBox(this);
    // Must follow the making of lblTerminate and picWait: it uses both, and the header gives these
    // pointers no initial value.
    Func_ReadSkin();
    // Typing past the limit raises a box: never inside the key's handler.
    QObject::connect(Text1, &QPlainTextEdit::textChanged, this, HandedOn(this, [this] { Text1_Change(); }));
}

bool frmNuv문자전송::Func_ReadSkin() {
    FormRound(this, 11);
    const QString back = SkinPicture(QStringLiteral("F0011.gif"));
    if (!back.isEmpty())
        setStyleSheet(QLatin1Char('#') + kComposerObject + QStringLiteral(" { border-image: url(%1); }").arg(back));
    else {
        setStyleSheet(QLatin1Char('#') + kComposerObject + QStringLiteral(" { background: rgb(238, 240, 244); }"));
        lblTerminate->setText(QStringLiteral("✕"));
    }
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();
    return true;
}

int frmNuv문자전송::LenMbcs(const QString& text) const { return SettingsStore::TextByteLength(text); }

// The label is filled before the base class handles the event. A later change of m_CalleeNO does
// not appear until the window is shown again.
void frmNuv문자전송::showEvent(QShowEvent* e) {
    lbl받는번호->setText(m_CalleeNO);
    ModalForm::showEvent(e);
}

void frmNuv문자전송::firstActivation() {
    picWait->hide();
}

void frmNuv문자전송::Text1_Change() {
    const ComposerSizeRule::Verdict verdict = m_sizeRule.apply(composerBoxText(Text1));
    if (!verdict.accepted) {
        lblSMS_Kind->setText(QStringLiteral("LMS"));
        // The window may be destroyed while the box is open; without this check the lines after it
        // would touch deleted controls.
        QPointer<frmNuv문자전송> self(this);
        MsgBox(QStringLiteral("5000 Byte 이상은 작성하실 수 없습니다."));
        if (!self) return;
        // The whole change goes back, without passing through this handler again.
        const QSignalBlocker quiet(Text1);
        // The verdict is const and replace() edits in place, hence the copy. setPlainText leaves
        // the cursor at the start, so it is moved to the end for typing to go on there.
        Text1->setPlainText(QString(verdict.text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        Text1->moveCursor(QTextCursor::End);
    }
    // Reached by accepted and refused changes alike. The blocked signal starts no second pass
    // after a refusal, so the labels have to be set here, which also replaces the "LMS" shown
    // during the box.
    lblSMS_Kind->setText(verdict.kindText);
    lblByteSize->setText(verdict.counterText);
    Label4->setText(m_sizeRule.lastAccepted());
}

// The result is carried out of the lambda so that accept() runs after RunCommandButton has
// returned, and only if the window still exists.
void frmNuv문자전송::CMD_Click(int index) {
    bool sent = false;
    QPointer<frmNuv문자전송> self(this);
    RunCommandButton(CMD.value(index), index, [&] {
        if (index == 0) sent = Send_문자();
    });
    if (sent && self) accept();
}

bool frmNuv문자전송::Send_문자() {
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    picWait->raise();
    picWait->show();
    // Lets the wait picture paint before the post. Other events run here too and may close the
    // window, which is why alive() is asked before the labels are read.
    QApplication::processEvents();
    if (!request.alive()) return false;
    // Kept as a copy, so that the history lookup below asks about the very number the message was
    // posted to.
    const QString phone = phonet->text();
    const ServerReply reply = PostComposerMessage(numt->text(), phone, composerBoxText(Text1));
    if (!request.alive()) return false;
    picWait->hide();
    const WriteOutcome outcome = WriteOutcomeOf(reply);
    if (outcome == WriteOutcome::Done) {
        MsgBox(QStringLiteral("성공!"));
        return true;
    }
    // A message that may have gone out is not offered as failed: the history says what went
    // to the number before staff send again.
    SettleWrite(this, outcome,
                {UnknownWriteText(QStringLiteral("전송"), QStringLiteral("문자 내역을")),
                 [&] {
                     picWait->raise();
                     picWait->show();
                     const QString seen = LookForSentMessage(phone);
                     if (!request.alive()) return;
                     picWait->hide();
                     MsgBox(seen);
                 },
                 QStringLiteral("실패! 잠시후 다시 시도해주세요.")});
    // Any outcome but Done ends here, even after the lookup: false keeps the window and its text
    // open.
    return false;
}
