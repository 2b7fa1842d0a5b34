/*
 * Shows one customer message and takes the store's answer to it. The caller sets m_MemberID and
 * m_Title before showing the dialog, since the first activation puts up the title and loads the
 * message by that number. The answer button checks the text, asks for confirmation, posts it and
 * leaves the outcome to SettleWrite. The dialog accepts itself on the outcome Done and otherwise
 * stays open. The load routine is also the reload used after a write whose result has to be looked
 * up.
 */
#include "customer/ui/frm_customer_voice_answer.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "customer/customer_voice.h"
#include "customer/ui/window_controls.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kVoiceAnswerObject = QStringLiteral("frm고객의소리_답변");

QLabel* voiceFieldLabel(QWidget* parent, const QString& name, const QRect& place) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(200, 204, 212); padding-left: 6px;"));
    return l;
}
}  // namespace

frm고객의소리_답변::frm고객의소리_답변(QWidget* parent) : ModalForm(kVoiceAnswerObject, QStringLiteral("고객의 소리"), parent) {
    traceActivations();
    PrepareSkinnedDialog(this);
    m_enter = new EnterMovesFocus(this);
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSizeF(11);
    setFont(font);

    // Stands until the first activation replaces it with m_Title.
    lblTitle = new QLabel(QStringLiteral("???"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(13, 11, 830, 36);
    QFont title = font;
    title.setPointSizeF(18);
    title.setBold(true);
    lblTitle->setFont(title);
    lblTerminate = MakeCloseMark(this, 855);

    const QString captions[6] = {QStringLiteral("접수일시"), QStringLiteral("익명여부"), QStringLiteral("고객정보"),
                                 QStringLiteral("전화번호"), QStringLiteral("내     용"), QStringLiteral("답     변")};
    const QRect captionPlaces[6] = {QRect(20, 65, 100, 34),  QRect(465, 65, 100, 34), QRect(20, 105, 100, 34),
                                    QRect(465, 105, 100, 34), QRect(20, 145, 100, 34), QRect(20, 360, 100, 34)};
    // The index joins caption, place and object name. The last two captions start at y 145 and
    // 360, level with the two text boxes.
    for (int i = 0; i < 6; ++i) {
        auto* l = new QLabel(captions[i], this);
        l->setObjectName(QStringLiteral("lblLabel%1").arg(i));
        l->setGeometry(captionPlaces[i]);
        l->setAlignment(Qt::AlignCenter);
        l->setStyleSheet(QStringLiteral("background: rgb(214, 222, 235); border: 1px solid rgb(200, 204, 212);"));
    }
    lbl접수일시 = voiceFieldLabel(this, QStringLiteral("lbl접수일시"), QRect(125, 65, 330, 34));
    lbl익명여부 = voiceFieldLabel(this, QStringLiteral("lbl익명여부"), QRect(570, 65, 330, 34));
    lbl고객정보 = voiceFieldLabel(this, QStringLiteral("lbl고객정보"), QRect(125, 105, 330, 34));
    lbl전화번호 = voiceFieldLabel(this, QStringLiteral("lbl전화번호"), QRect(570, 105, 330, 34));

    txt내용 = new QPlainTextEdit(this);
    txt내용->setObjectName(QStringLiteral("txt내용"));
    txt내용->setGeometry(125, 145, 775, 205);
    txt내용->setReadOnly(true);
    txt내용->setTabChangesFocus(true);
    m_enter->watch(txt내용);
    // Enter starts a new line here: the answer box is not watched.
    txt답변 = new QPlainTextEdit(this);
    txt답변->setObjectName(QStringLiteral("txt답변"));
    txt답변->setGeometry(125, 360, 775, 190);
    // Enter is text in this box, so Tab is the key that moves on from it.
    txt답변->setTabChangesFocus(true);

    CMD = new QPushButton(QStringLiteral("답변 작성"), this);
    CMD->setObjectName(QStringLiteral("CMD0"));
    CMD->setGeometry(780, 563, 120, 42);
    CMD->setAutoDefault(false);
    m_enter->watch(CMD);
    QObject::connect(CMD, &QPushButton::clicked, this, HandedOn(this, [this] { CMD_Click(0); }));

    picWait = MakeWaitBox(this);
    ApplyDialogSkin(this, lblTerminate);
}

void frm고객의소리_답변::firstActivation() {
    lblTitle->setText(m_Title);
    Load_고객의소리();
}

// True means that a reply was handled, even a failed one; false means that no request was made or
// the dialog has gone. Both callers ignore the result.
bool frm고객의소리_답변::Load_고객의소리() {
    picWait->raise();
    picWait->show();
    QApplication::processEvents();
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    const ServerReply reply = PostVoiceMessage(m_MemberID);
    if (!request.alive()) return false;
    picWait->hide();
    // A failed request shows every field empty; an answer can still be written.
    const VoiceMessage m = ParseVoiceMessage(reply.ok() ? reply.text : QString());
    lbl접수일시->setText(m.regdate);
    lbl고객정보->setText(m.customer);
    lbl전화번호->setText(m.phone);
    lbl익명여부->setText(m.anonymous);
    txt내용->setPlainText(ToBoxLines(m.content));
    // Overwrites whatever is in the answer box, which is why the reload after a save keeps its own
    // copy of the text.
    txt답변->setPlainText(ToBoxLines(m.comment));
    return true;
}

void frm고객의소리_답변::CMD_Click(int index) {
    QPointer<frm고객의소리_답변> self(this);
    bool saved = false;
    // The lambda may capture locals by reference because it runs before RunCommandButton returns;
    // saved is read right after.
    RunCommandButton(CMD, index, [&] {
        if (index == 0) saved = Update_답변();
    });
    // The message boxes and the request inside the action can outlast the dialog, so it is checked
    // before accept().
    if (self && saved) accept();
}

bool frm고객의소리_답변::Update_답변() {
    const QString answer = FromBoxLines(txt답변->toPlainText());
    // This and the refused confirmation return before the wait box is shown, so there is nothing
    // to hide again.
    if (answer.isEmpty()) {
        MsgBox(QStringLiteral("빈 칸 없이 작성해주세요!"));
        return false;
    }
    if (MsgBox(QStringLiteral("답변을 저장하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    picWait->raise();
    picWait->show();
    QApplication::processEvents();
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    const ServerReply reply = PostVoiceAnswer(m_MemberID, answer);
    if (!request.alive()) return false;
    picWait->hide();
    // The question loaded again shows whether the answer was stored; one the server does not
    // hold yet keeps what staff wrote.
    const auto reload = [this, answer] {
        QPointer<frm고객의소리_답변> self(this);
        Load_고객의소리();
        // The load has just put the stored answer in the box. Empty therefore means none stored,
        // or a failed load, and the captured text goes back in; a stored answer is left as loaded.
        if (self && txt답변->toPlainText().isEmpty()) txt답변->setPlainText(ToBoxLines(answer));
    };
    // The braces hold the text for an unknown result, the reload and the text for a failure.
    const WriteOutcome outcome =
        SettleWrite(this, WriteOutcomeOf(reply),
                    {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("내용을")), reload,
                     QStringLiteral("저장 실패!\r\n잠시 후 다시 이용해주세요.")});
    // False keeps the dialog open for another try.
    return outcome == WriteOutcome::Done;
}
