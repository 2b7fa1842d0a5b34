/*
 * Shows one record handed in through the dialog's members, lets the user approve or refuse it and
 * edit its memo, and sends the result. The constructor lays out the widgets and the skin, and
 * firstActivation copies the members into them, so the opener has to set the members before that.
 * The apply button goes through CMD_Click to Save_승인, which asks, sends and settles the reply; the
 * m_saved flag alone then decides whether the dialog closes. RunApprovalDialog shows a dialog with
 * exec() or with an installed runner.
 */
#include "settings/ui/frm_manager_app_approval.h"

#include "common/button_pictures.h"
#include "common/files.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/reset.h"
#include "common/ui/click_label.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/write_road.h"
#include "settings/manager_app.h"
#include "state/program_state.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kApprovalObject = QStringLiteral("frm관리자용앱_승인");

// The runner sits in a function-local static, so it exists from the first call on, whatever order
// the file-level objects are initialised in.
ApprovalDialogRunner& approvalDialogRunner() {
    static ApprovalDialogRunner runner;
    return runner;
}
// Emptying the runner sends RunApprovalDialog back to exec().
const GlobalReset resetApprovalDialogRunner("approval dialog runner", [] { approvalDialogRunner() = nullptr; });

QLabel* approvalCaption(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: rgb(225,230,238); border: 1px solid rgb(200,206,216);"));
    return l;
}

}  // namespace

void SetApprovalDialogRunner(ApprovalDialogRunner runner) { approvalDialogRunner() = std::move(runner); }

// Either branch has to block until the dialog has closed, because the opener reloads its list as
// soon as this returns.
void RunApprovalDialog(QDialog* dialog) {
    if (approvalDialogRunner())
        approvalDialogRunner()(dialog);
    else
        dialog->exec();
}

frm관리자용앱_승인::frm관리자용앱_승인(QWidget* parent)
    : ModalForm(kApprovalObject, QStringLiteral("관리자용 앱 승인"), parent) {
    traceActivations();
    WriteLog(QStringLiteral("  [") + kApprovalObject + QStringLiteral("→Form_Load] Enter"));
    // The frame's own caption is replaced by the dialog's title label.
    if (auto* caption = findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption->hide();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(400, 340);
    // Centres the dialog over the window that holds the child-form area: with that window at left
    // 100 and 1000 wide, the 400 wide dialog starts at 100 + 300 = 400. Without an area the
    // position is left alone.
    if (QWidget* area = ChildFormArea()) {
        const QRect main = area->window()->geometry();
        move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
    }
    setAttribute(Qt::WA_StyledBackground);
    // The selector names the dialog's own object name, so the colour does not spread to the labels
    // and boxes inside it.
    setStyleSheet(QLatin1Char('#') + kApprovalObject + QStringLiteral(" { background: rgb(238,240,244); }"));
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSizeF(11);
    setFont(font);

    lblTitle = new QLabel(QStringLiteral("관리자용 앱 승인"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(16, 12, 330, 34);
    QFont title = font;
    title.setPointSizeF(16);
    title.setBold(true);
    lblTitle->setFont(title);
    lblTerminate = new ClickLabel(this);
    lblTerminate->setObjectName(QStringLiteral("lblTerminate"));
    lblTerminate->setGeometry(360, 8, 32, 32);
    lblTerminate->setCursor(Qt::PointingHandCursor);
    lblTerminate->setText(QStringLiteral("✕"));
    lblTerminate->setAlignment(Qt::AlignCenter);
    QObject::connect(lblTerminate, &ClickLabel::clicked, this, [this] { lblTerminate_Click(); });

    approvalCaption(this, QStringLiteral("휴대번호"), QRect(20, 64, 90, 34));
    approvalCaption(this, QStringLiteral("이  름"), QRect(20, 106, 90, 72));
    approvalCaption(this, QStringLiteral("승  인"), QRect(20, 186, 90, 34));
    lbl휴대번호 = new QLabel(this);
    lbl휴대번호->setObjectName(QStringLiteral("lbl휴대번호"));
    lbl휴대번호->setGeometry(116, 64, 264, 34);
    lbl휴대번호->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(200,206,216); padding-left: 6px;"));
    txt이름 = new QPlainTextEdit(this);
    txt이름->setObjectName(QStringLiteral("txt이름"));
    txt이름->setGeometry(116, 106, 264, 72);
    // Tab moves on to the next field instead of typing a tab character into the memo.
    txt이름->setTabChangesFocus(true);
    opt승인 = new QRadioButton(QStringLiteral("승인"), this);
    opt승인->setObjectName(QStringLiteral("opt승인"));
    opt승인->setGeometry(126, 186, 100, 34);
    opt거부 = new QRadioButton(QStringLiteral("거부"), this);
    opt거부->setObjectName(QStringLiteral("opt거부"));
    opt거부->setGeometry(236, 186, 100, 34);

    CMD0 = new QPushButton(QStringLiteral("적  용"), this);
    CMD0->setObjectName(QStringLiteral("CMD_0"));
    CMD0->setGeometry(20, 250, 360, 56);
    // Keeps Enter from pressing this button the way a QDialog does with an auto-default button.
    CMD0->setAutoDefault(false);
    CMD0->setFont(title);
    QObject::connect(CMD0, &QPushButton::clicked, this, HandedOn(this, [this] { CMD_Click(0); }));

    picWait = new QLabel(QStringLiteral("잠시만 기다려 주세요..."), this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setStyleSheet(QStringLiteral("background:white; border:1px solid rgb(0,141,238);"));
    picWait->setGeometry((400 - 200) / 2, (340 - 60) / 2, 200, 60);
    // Runs after the widgets exist, because it sets pictures on CMD0 and picWait.
    Func_ReadSkin();
    picWait->hide();
}

// Both pictures are optional: with a file that is missing or cannot be decoded, the plain
// background and the wait text stay.
void frm관리자용앱_승인::Func_ReadSkin() {
    const QString background = JoinPath(g_Shell.g_SkinFolder, QStringLiteral("0409.gif"));
    if (FileExists(background)) {
        int w = width(), h = height();
        const QImage picture = LoadPictureGdipSized(background, w, h, Qt::white);
        if (!picture.isNull()) {
            auto* back = new QLabel(this);
            back->setGeometry(rect());
            back->setPixmap(QPixmap::fromImage(picture));
            // A new child is stacked on top, so without this the background would cover the
            // widgets made before it.
            back->lower();
        }
    }
    const QString wait = JoinPath(g_Shell.g_SkinFolder, QStringLiteral("0106.gif"));
    if (FileExists(wait)) {
        const QImage picture(wait);
        if (!picture.isNull()) picWait->setPixmap(QPixmap::fromImage(picture).scaled(picWait->size(), Qt::KeepAspectRatio));
    }
    // The apply button's face: the second strip of the main window's button pictures; the
    // pressed look takes it away.
    CMD0->setFlat(true);
    // A flat button draws no panel of its own, so the tile strip in the palette shows through as
    // its filled background. Switching the fill off is therefore enough to take the face away.
    CMD0->setAutoFillBackground(true);
    QPalette pal = CMD0->palette();
    pal.setBrush(QPalette::Button, QBrush(StretchedTileStrip(2, CMD0->width(), CMD0->height())));
    CMD0->setPalette(pal);
    CMD0->setBackgroundRole(QPalette::Button);
    // While the button is held down its face is taken away.
    QObject::connect(CMD0, &QPushButton::pressed, this, HandedOn(this, [this] {
        if (CMD0->isEnabled()) CMD0->setAutoFillBackground(false);
    }));
    QObject::connect(CMD0, &QPushButton::released, this, HandedOn(this, [this] { CMD0->setAutoFillBackground(true); }));
}

// Copies the members into the widgets. Text other than exactly "승인", an empty one included,
// selects the refuse button.
void frm관리자용앱_승인::firstActivation() {
    lbl휴대번호->setText(m_휴대번호);
    txt이름->setPlainText(m_이름);
    if (m_승인 == QStringLiteral("승인"))
        opt승인->setChecked(true);
    else
        opt거부->setChecked(true);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    txt이름->setFocus();
}

// Clears m_saved first, so an earlier attempt cannot close the dialog. The dialog may be destroyed
// while the save waits, hence the guarded pointer before m_saved is read. After a "no" or a
// refusal the dialog stays open.
void frm관리자용앱_승인::CMD_Click(int index) {
    if (index != 0 || !CMD0->isEnabled()) return;
    m_saved = false;
    QPointer<QDialog> alive(this);
    Save_승인();
    if (!alive) return;
    if (m_saved) {
        accept();
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Answering "no" also counts as having run to the end: the result is true and m_saved stays false.
bool frm관리자용앱_승인::Save_승인() {
    if (MsgBox(QStringLiteral("해당내용을 저장하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return true;
    const bool approve = opt승인->isChecked();
    UserRequestScope request(this, m_saving);
    if (!request.acquired()) return false;
    picWait->raise();
    picWait->show();
    // Gets the wait picture painted before the request starts, while clicks and keys are held
    // back.
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const ServerReply reply = SaveApproval(txt이름->toPlainText(), approve, m_AN);
    // If the dialog went away during the request, picWait is gone too and must not be touched.
    if (!request.alive()) return false;
    picWait->hide();
    // After an unknown outcome the dialog closes as after a save: the page then loads the
    // phones again, before anything can be sent for them.
    const WriteOutcome outcome =
        SettleWrite(this, WriteOutcomeOf(reply),
                    {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("목록을")), [this] { m_saved = true; },
                     QStringLiteral("실패!")});
    // Only a confirmed save is announced. An unknown outcome has set m_saved through the callback
    // above, and a refusal leaves it false.
    if (outcome == WriteOutcome::Done) {
        MsgBox(QStringLiteral("적용완료!"));
        m_saved = true;
    }
    return true;
}

// Closes without sending anything. The opener reloads its list all the same, as it does not look
// at the result.
void frm관리자용앱_승인::lblTerminate_Click() { reject(); }
