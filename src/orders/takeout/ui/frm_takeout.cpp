/*
 * Shows the takeout orders as a board on top of OrderBoardForm and turns staff's presses into
 * state changes, dialogs, prints and settings writes. A press arrives in runCommand by its
 * position in the caption list; a state command checks that the pressed row still agrees with the
 * order, sends the change, then reloads the list. The form also lends its wait picture and reload
 * to the poller through SetTakeoutBoardView, from construction until destruction. The form can go
 * away during a request or a box, so code that runs after them tests a QPointer before touching
 * members.
 */
#include "orders/takeout/ui/frm_takeout.h"

#include "analysis/ui/frm_stats.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "orders/board/pos_handoff.h"
#include "orders/board/service_switch.h"
#include "orders/board/ui/switch_picture.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "settings/ui/settings_page.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace {
// A caption's position is the command's number: runCommand switches on it, CMD is indexed by it,
// and 3 to 9 less 3 give states 0 to 6, so "포장수락" at 4 sends state 1. An entry added in the middle
// would shift those after it. Only the caption at 12 depends on link mode, read once when the form
// is built.
QStringList takeoutCommandCaptions() {
    return {QStringLiteral("적 용"),    QStringLiteral("수 정"),    QStringLiteral("수기등록"),
            QStringLiteral("포장거절"), QStringLiteral("포장수락"), QStringLiteral("준비완료"),
            QStringLiteral("계산완료"), QStringLiteral("포장픽업"), QStringLiteral("포장취소"),
            QStringLiteral("취소(노쇼)"), QStringLiteral("적용"),   QStringLiteral("전표출력"),
            g_Shell.g_LinkTavok ? QStringLiteral("출고증") : QStringLiteral("계산서"), QStringLiteral("통계보기")};
}

const QString kPrepaidPayment = QStringLiteral("선결제");
}  // namespace

frm포장::frm포장(QWidget* parent)
    : OrderBoardForm(TakeoutBoardKind(), QStringLiteral("포장 주문"),
                     {QStringLiteral("전체"), QStringLiteral("주문"), QStringLiteral("접수"), QStringLiteral("준비"),
                      QStringLiteral("픽업"), QStringLiteral("취소"), QStringLiteral("거절"), QStringLiteral("NOSHOW"),
                      QStringLiteral("완료")},
                     {QStringLiteral("전 체"), QStringLiteral("대 기"), QStringLiteral("거 절"), QStringLiteral("접 수"),
                      QStringLiteral("준 비"), QStringLiteral("픽 업"), QStringLiteral("취 소"), QStringLiteral("완 료")},
                     takeoutCommandCaptions(), parent) {
    WriteLog(QStringLiteral("  [frm포장→Form_Load] Enter"));
    chk대기2접수 = new QCheckBox(QStringLiteral("포장 대기시 수락으로 처리"), this);
    // The base form's rows are found by position: item 1 holds the filters, item 2 the count boxes
    // and the last one the commands. A row that is no QHBoxLayout gives null, and nothing is added
    // to it.
    if (auto* filters = qobject_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout()))
        filters->insertWidget(filters->count() - 1, chk대기2접수);
    // clicked comes from a person's press and not from setChecked(), so filling the box in
    // firstActivation does not write the setting back.
    connect(chk대기2접수, &QCheckBox::clicked, this,
            HandedOn(this, [](bool on) { kTOTakeToAccept.write(on ? 1 : 0); }));

    txt준비시간 = new QPlainTextEdit(this);
    txt준비시간->setObjectName(QStringLiteral("txt준비시간"));
    txt준비시간->setFixedSize(96, 46);
    const ServiceControls controls = makeServiceControls();
    cmdOnOff = controls.onOff;
    cmd설정 = controls.settings;
    cmd통계 = controls.stats;
    showServiceSwitch();
    // The eight count boxes leave room for the preparation time and its "적용" only: the
    // service switch and its settings stand at the right end of the filters.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    if (auto* filters = qobject_cast<QHBoxLayout*>(outer->itemAt(1)->layout())) {
        filters->addWidget(cmdOnOff);
        for (QPushButton* b : {cmd설정, cmd통계}) {
            b->setFixedWidth(60);
            filters->addWidget(b);
        }
    }
    if (auto* boxes = qobject_cast<QHBoxLayout*>(outer->itemAt(2)->layout())) {
        boxes->addWidget(new QLabel(QStringLiteral("준비시간"), this));
        boxes->addWidget(txt준비시간);
        if (auto* commands = qobject_cast<QHBoxLayout*>(outer->itemAt(outer->count() - 1)->layout()))
            commands->removeWidget(CMD[10]);
        CMD[10]->setFixedSize(56, 46);
        boxes->addWidget(CMD[10]);
    }
    connect(cmdOnOff, &ClickLabel::clicked, this, [this] { cmdOnOff_Click(); });
    connect(cmd설정, &QPushButton::clicked, this, HandedOn(this, [this] { cmd설정_Click(); }));
    connect(cmd통계, &QPushButton::clicked, this, HandedOn(this, [this] { cmd통계_Click(); }));

    Func_ReadSkin();
    connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    connect(SPR, &Grid::cellDoubleClicked, this, [this](int col, int row) { SPR_DblClick(col, row); });

    // The poller's automatic acceptance shows the board's wait picture and the accepted order.
    SetTakeoutBoardView(lentView<TakeoutStateChangeView>());
}

frm포장::~frm포장() { SetTakeoutBoardView({}); }

bool frm포장::Func_ReadSkin() {
    const auto& columns = TakeoutColumns();
    layOutGrid(columns.data(), TakeoutCol::Count, {TakeoutCol::Num}, 9);
    showMenuTips(TakeoutCol::Menu);
    return true;
}

BoardFormatterMaker frm포장::rowFormatter() const {
    // TOPersonYN is copied when the maker is asked for, and neither lambda captures `this`, so a
    // formatter in use does not depend on the form staying alive. The settings reply is evaluated
    // once per maker call, not for each record.
    return [before = TOPersonYN](const QString& settings) -> BoardRowFormat {
        return [yn = TakeoutPersonSwitch(settings, before)](const QString& record, const QStringList& previous) {
            // Column constants count from 1 and the string list from 0, hence the -1; with no
            // previous row value() gives an empty string.
            return FormatTakeoutRow(record, yn, previous.value(TakeoutCol::Persons - 1));
        };
    };
}

void frm포장::readSettingsReply(const QString& reply) { TOPersonYN = TakeoutPersonSwitch(reply, TOPersonYN); }

void frm포장::applyColumnSwitches() {
    const bool show = chk약속일시사용->isChecked();
    SPR->setColumnHidden(TakeoutCol::Ordered - 1, !show);
    SPR->setColumnHidden(TakeoutCol::Promised - 1, !show);
}

bool frm포장::버튼_활성화() {
    if (g_Shell.g_OptDevA) return true;
    const int row = SPR->activeRow();
    // A row below 1 means nothing is selected: the && then disables all seven state buttons
    // without asking commandFits about a row that is not there.
    for (int i = 3; i <= 9; ++i) CMD[i]->setEnabled(row >= 1 && commandFits(i, row));
    return true;
}

bool frm포장::commandFits(int index, int row) const {
    // Commands outside 3 to 9 follow their button alone, and CMD.value() gives null for a number
    // with no button. Within the range, command 5 reads slot 2 of what TakeoutCommandsFor returns.
    if (g_Shell.g_OptDevA || index < 3 || index > 9) return CMD.value(index) && CMD[index]->isEnabled();
    // An order the board shows by its number only: its state is the server's, and staff choose by
    // hand. A list's word, whatever it reads, only enables what fits it.
    return needsLookRow(row) || TakeoutCommandsFor(SPR->text(TakeoutCol::State, row))[static_cast<size_t>(index - 3)];
}

void frm포장::SPR_Click(int col, int row) {
    // The phone column opens the order as a double click does.
    if (clickCell(col, row, TakeoutCol::Phone, [this](int c, int r) { SPR_DblClick(c, r); }) && col != TakeoutCol::Phone)
        버튼_활성화();
}

void frm포장::firstActivation() {
    chk대기2접수->setChecked(kTOTakeToAccept.read() == 1);
    readServiceStateInBackground();
    OrderBoardForm::firstActivation();
}

void frm포장::runCommand(int index) {
    switch (index) {
    case 2: OpenTakeoutManualEntry(this); break;
    case 1:
        if (const int row = selectedOrderRow()) openDetail(row);
        break;
    case 3: case 4: case 5: case 6: case 7: case 8: case 9: stateCommand(index); break;
    case 10: 준비시간_적용(); break;
    case 11: case 12: printCommand(index); break;
    case 13: cmd통계_Click(); break;
    default: break;
    }
}

void frm포장::SPR_DblClick(int col, int row) {
    doubleClickCell(col, row, [this](int r) { openDetail(r); });
}

void frm포장::openDetail(int row) {
    if (!mayOpenDialog()) return;
    // checkedOpening names the row to go on with, 0 to stop, and m_OrderNo is then read from that
    // row and not from the one pressed.
    row = checkedOpening(row);
    if (!row || !mayOpenDialog()) return;
    m_OrderNo = static_cast<qint32>(ToNumber(SPR->text(TakeoutCol::Num, row)));
    // The window names the order from its own reply only: a list row's cells may be a
    // customer's typing.
    DetailOpening how{PosBoard::Takeout, TakeoutCol::State, TakeoutCol::Payment, QStringLiteral("[ 포장 - 수정 ]"),
                      QStringLiteral("[ 포장 ]"),
                      [this](qint32 orderNo) {
                          frm포장_수정* detail = Form<frm포장_수정>();
                          detail->m_FirstActivated = true;
                          detail->g_MemberID = orderNo;
                          // A closed dialog is unloaded: nothing of this order reaches the next opening.
                          if (execDialog(detail)) UnloadForm<frm포장_수정>();
                      },
                      [](const QString& stateBefore, const QString& payment) {
                          // With g_OdbcCustomer off, an order in "접수" that was not paid in advance
                          // gives true; the same order in "완료" or with "선결제" gives false.
                          return !g_Link.g_OdbcCustomer && stateBefore != QStringLiteral("완료") &&
                                 payment != kPrepaidPayment;
                      }};
    runDetailSequence(row, how);
}

bool frm포장::상태_변경(int state, qint32 orderNo, const QString& payment) {
    // The :: is needed, as the member of the same name hides the free function. The answer is
    // `ran`, so a refused change also returns true.
    return ::상태_변경(state, orderNo, payment, ChangeStarter::Staff, stateChangeView()).ran;
}

TakeoutStateChangeView frm포장::stateChangeView() {
    QPointer<frm포장> self(this);
    TakeoutStateChangeView view;
    view.wait = [self](bool on) {
        if (self) self->showWait(on);
    };
    view.reload = [self](qint32 changed) {
        // The poller may call this after the form has gone; a board with no rows is left alone as
        // well.
        if (!self || self->SPR->maxRows() < 1) return;
        self->m_OrderNo = changed;
        self->cob상태->setCurrentIndex(0);
        int n = changed;
        self->Load_검색(n);
    };
    return view;
}

void frm포장::stateCommand(int index) {
    const int row = selectedOrderRow();
    if (!row) return;
    QPointer<frm포장> self(this);
    // Order, payment and row kind are copied before anything waits, so a list redrawn meanwhile
    // cannot turn the command on another order.
    const OwnOrderPointer pointer = rowPointer(row);
    const QString payment = shownText(TakeoutCol::Payment, row);
    // A row shown by its number only states no step its press could keep.
    const bool byNumberOnly = needsLookRow(row);
    const BoardRefreshPause pause(Timer_Refresh);
    TakeoutStateChangeView view = stateChangeView();
    std::optional<PosHandoffLoad> checked;
    // The same test as in changeTakeoutState for paying without a request; the two must stay
    // alike, or the load made here is not the one handed over.
    if (index - 3 == 3 && g_Shell.g_LinkTavok && !g_Link.g_OdbcCustomer) {
        // Paying goes straight to the POS program: the order's load that checks the row is the
        // one handed over.
        showWait(true);
        checked = LoadPosHandoff(PosBoard::Takeout, pointer.orderNo, QStringLiteral("상태_변경(Load_포장데이터)"),
                                 QStringLiteral("_WinHttp"));
        if (!self || WindowUnloaded(this)) return;
        // On agreement the wait picture stays up, and the change takes it down before the hand-off
        // is written; a mismatch has to remove it here.
        if (!ownReplyAgrees(pointer, checked->reply, checked->answered, checked->whole())) {
            showWait(false);
            return;
        }
        view.checked = &*checked;
    } else if (!ownOrderAgrees(pointer, TakeoutHandStep(index - 3))) {
        return;
    }
    m_OrderNo = pointer.orderNo;
    if (!byNumberOnly) view.from = pointer.state;
    const TakeoutStateChangeOutcome out = ::상태_변경(index - 3, m_OrderNo, payment, ChangeStarter::Staff, view);
    if (!self) return;
    Timer_Refresh->start();
    // Copied by value because SettleWrite is given the reload to run, and m_OrderNo may name
    // another order by then.
    const qint32 changed = m_OrderNo;
    const auto reload = [this, changed] {
        cob상태->setCurrentIndex(0);
        forceLoad(changed);
    };
    if (out.unknown) {
        SettleWrite(this, WriteOutcome::Unknown, {UnknownWriteText(out.word, QStringLiteral("주문 목록을")), reload});
        return;
    }
    // Runs after a refusal as well, so the list shows what the server holds.
    reload();
    // A change the server took (paying left to the POS program changes nothing there): the row
    // shows what the board did even where the reload could not.
    if (self && out.changed && !checked) showOwnCommand(pointer, TakeoutHandStep(index - 3));
}

void frm포장::printCommand(int index) {
    const int row = selectedOrderRow();
    if (!row) return;
    const OwnOrderPointer pointer = rowPointer(row);
    m_OrderNo = pointer.orderNo;
    m_OrderToName = shownText(TakeoutCol::Form, row);
    printOrder(PosBoard::Takeout, pointer, index == 11, m_OrderToName, QStringLiteral("_WinHttp_2"));
}

void frm포장::showServiceSwitch() { ShowServiceSwitch(cmdOnOff, m_ServiceOn); }

bool frm포장::Load_기능상태() { return readServiceState(); }

void frm포장::showServiceState(const ServiceState& state) {
    // Set first, because the picture is drawn from it and a press of the switch starts from it;
    // the switch is enabled here once a state has arrived.
    m_ServiceOn = state.isOn(QStringLiteral("takeoutYN"));
    showServiceSwitch();
    cmdOnOff->setEnabled(true);
    txt준비시간->setPlainText(state.preparationTime());
}

// False means only that the form went away during the request; a refused write still returns true.
bool frm포장::준비시간_적용() {
    QPointer<frm포장> self(this);
    // What the box holds, with its line breaks as CR LF again.
    QString typed = txt준비시간->toPlainText();
    typed.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    showWait(true);
    const WriteOutcome outcome = ::준비시간_적용(typed);
    if (!self) return false;
    showWait(false);
    // A write that was taken is read back at once; for an unknown outcome the same reading is
    // handed to SettleWrite with the text to show.
    if (outcome == WriteOutcome::Done) Load_기능상태();
    SettleWrite(this, outcome, {UnknownSwitchText(), [this] { Load_기능상태(); }});
    return true;
}

void frm포장::cmdOnOff_Click() {
    // The picture then shows what the server holds, whether the save went through or not.
    toggleServiceSwitch(m_ServiceOn, QStringLiteral("TO"), [this] { Load_기능상태(); });
}

void frm포장::cmd통계_Click() { OpenOrderStatistics(QStringLiteral("포장")); }

void frm포장::cmd설정_Click() { OpenSettingsPage(QStringLiteral("frm설정_포장")); }

namespace {
const WindowRegistration kTakeoutWindow(WindowEntryFor<frm포장>(1, QStringLiteral("frm포장"), QStringLiteral("[ 포 장 ]"),
                                                       TopButtonColour::Board));
}  // namespace
