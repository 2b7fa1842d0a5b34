/*
 * Lists the customers' messages that pass two filters and opens the answer dialog for one of them.
 * The constructor builds the widgets, and the first request goes out at the first activation. The
 * search button, that activation and the return from the answer dialog share one load routine,
 * which rebuilds the grid from a new reply. Grid's own calls count rows and columns from 1, the Qt
 * model and selection calls from 0. Column 1 holds the message number that the answer dialog loads
 * by.
 */
#include "customer/ui/frm_customer_voice.h"

#include "common/log.h"
#include "common/ui/grid.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "customer/customer_voice.h"
#include "customer/ui/frm_customer_voice_answer.h"
#include "customer/ui/window_controls.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kVoiceListObject = QStringLiteral("frm고객의소리");
}  // namespace

frm고객의소리::frm고객의소리(QWidget* parent) : ModalForm(kVoiceListObject, QStringLiteral("고객의 소리"), parent) {
    traceActivations();
    PrepareSkinnedDialog(this);
    m_enter = new EnterMovesFocus(this);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(13, 11, 410, 36);
    lblTitle->setFont(NanumFont(24, true));
    lblTerminate = MakeCloseMark(this, 855);

    auto* frLayer = new QFrame(this);
    frLayer->setGeometry(15, 60, 345, 39);
    cob분류1 = new QComboBox(frLayer);
    cob분류1->setObjectName(QStringLiteral("cob분류1"));
    cob분류1->setGeometry(5, 5, 127, 30);
    cob분류1->addItems({QStringLiteral("전체"), QStringLiteral("답변"), QStringLiteral("미답변")});
    cob분류2 = new QComboBox(frLayer);
    cob분류2->setObjectName(QStringLiteral("cob분류2"));
    // Both boxes are placed relative to frLayer, so this one starts at x 145 in the window.
    cob분류2->setGeometry(130, 5, 212, 30);
    cob분류2->addItems({QStringLiteral("전체"), QStringLiteral("문의합니다"), QStringLiteral("건의합니다"),
                       QStringLiteral("칭찬합니다"), QStringLiteral("업무제휴해요"), QStringLiteral("기타")});
    for (QComboBox* c : {cob분류1, cob분류2}) {
        c->setFont(NanumFont(12));
        m_enter->watch(c);
    }

    // One index serves the caption, the place, the object name and CMD_Click: 0 searches, 1 opens
    // the answer dialog.
    const QString captions[2] = {QStringLiteral("검 색"), QStringLiteral("답 변")};
    const QRect places[2] = {QRect(365, 60, 80, 39), QRect(825, 60, 80, 39)};
    for (int i = 0; i < 2; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("CMD%1").arg(i));
        b->setGeometry(places[i]);
        b->setFont(NanumFont(14.25));
        b->setAutoDefault(false);
        m_enter->watch(b);
        QObject::connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
        CMD.append(b);
    }
    lblCount = new QLabel(this);
    lblCount->setObjectName(QStringLiteral("lblCount"));
    lblCount->setGeometry(495, 80, 257, 17);
    lblCount->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));

    // Created before the grid so that the grid lies on top. The frame starts one pixel further
    // left and up and is three pixels larger each way, which leaves its line visible round the
    // grid.
    auto* border = new QFrame(this);
    border->setGeometry(15 - 1, 105 - 1, 890 + 3, 500 + 3);
    border->setStyleSheet(QStringLiteral("border: 1px solid rgb(160, 160, 160);"));
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR0"));
    SPR->setGeometry(15, 105, 890, 500);
    SPR->setCornerHeading(QStringLiteral("NO"));
    m_enter->watch(SPR);
    QObject::connect(SPR, &Grid::cellDoubleClicked, this, [this](int col, int row) { SPR_DblClick(col, row); });

    picWait = MakeWaitBox(this);
    // Hands over lblTerminate and SPR, so both must exist by now.
    Func_ReadSkin();
    lblTitle->setText(QStringLiteral("고객의 소리"));
    cob분류1->setCurrentIndex(0);
    cob분류2->setCurrentIndex(0);
}

void frm고객의소리::Func_ReadSkin() {
    ApplyDialogSkin(this, lblTerminate);
    // Headings and widths pair by position: the fourth column, 제목, is 502 wide. The load writes
    // its fields in this same order.
    LayOutMessageList(SPR,
                      {QStringLiteral("AN"), QStringLiteral("상태"), QStringLiteral("카테고리"), QStringLiteral("제목"),
                       QStringLiteral("날짜")},
                      {50, 70, 110, 502, 160}, 4);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
}

void frm고객의소리::firstActivation() {
    Load_고객의소리();
}

void frm고객의소리::CMD_Click(int index) {
    RunCommandButton(CMD[index], index, [this, index] {
        // The answer button takes the path of a double click. Model row 2 becomes grid row 3, and
        // no current cell gives row 0, which SPR_DblClick turns away. Column 2 merely has to pass
        // the range check.
        if (index == 0)
            Load_고객의소리();
        else
            SPR_DblClick(2, SPR->currentIndex().isValid() ? SPR->currentIndex().row() + 1 : 0);
    });
}

void frm고객의소리::Load_고객의소리() {
    picWait->raise();
    picWait->show();
    // Lets the wait box paint before the request is sent.
    QApplication::processEvents();
    UserRequestScope request(this);
    if (!request.acquired()) return;
    const ServerReply reply = PostVoiceList(cob분류1->currentText(), cob분류2->currentText());
    // The window may have gone during the request, so no member is touched before this check.
    if (!request.alive()) return;
    picWait->hide();
    // A failed request (another status than 200, no answer) lists nothing.
    const VoiceList list = ParseVoiceList(reply.ok() ? reply.text : QString());
    // A reply without a total leaves the former text standing.
    if (list.countText) lblCount->setText(*list.countText);
    SPR->setReDraw(false);
    SPR->clearRows();
    SPR->setMaxRows(static_cast<int>(list.rows.size()));
    for (int r = 1; r <= list.rows.size(); ++r) {
        const VoiceRow& row = list.rows[r - 1];
        SPR->setText(1, r, row.num);
        SPR->setText(2, r, row.state);
        SPR->setText(3, r, row.type);
        SPR->setText(4, r, row.title);
        SPR->setText(5, r, row.regdate);
    }
    SPR->setReDraw(true);
    // Selecting the first row lets the answer button work without a click in the list.
    if (SPR->maxRows() > 0) {
        SPR->setCurrentIndex(SPR->model()->index(0, 1));
        SPR->selectRow(0);
    }
}

void frm고객의소리::SPR_DblClick(int col, int row) {
    QPointer<frm고객의소리> self(this);
    QApplication::processEvents();
    if (!self) return;
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return;
    // A row whose record could not be read names no message: nothing opens.
    if (SPR->text(1, row).isEmpty()) return;
    SPR->setCurrentIndex(SPR->model()->index(row - 1, col - 1));
    SPR->selectRow(row - 1);
    auto* dialog = new frm고객의소리_답변(this);
    dialog->m_FirstActivated = true;
    // The dialog reads these members at its first activation, so they are set before it is shown.
    dialog->m_MemberID = SPR->text(1, row);
    dialog->m_Title = SPR->text(4, row);
    // The dialog is a child of this window and dies with it, hence a guarded pointer for each.
    QPointer<frm고객의소리_답변> answer(dialog);
    RunCustomerDialog(dialog);
    if (answer) answer->deleteLater();
    if (self) Load_고객의소리();
}

namespace {
// Constructed before main runs, so the window is registered without an explicit call.
const WindowRegistration kCustomerVoiceWindow(WindowEntryFor<frm고객의소리>(10, QStringLiteral("frm고객의소리"), QStringLiteral(""),
                                                       TopButtonColour::Setting));
}  // namespace
