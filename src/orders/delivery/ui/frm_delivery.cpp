/*
 * Fits the shared OrderBoardForm to delivery orders: its columns, counters, commands, service
 * switch and dialogs. On a load, Load_검색 fixes the day, rowFormatter formats the rows with that
 * day, and readListHead takes the switch and the quick-delivery setting from the reply. Double
 * clicks, clicks on the phone column and command 1 all end in openDetail. m_DeliveryYN is shared
 * by readListHead and cmdOnOff_Click, and the list's load has the last word on it.
 */
#include "orders/delivery/ui/frm_delivery.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "orders/board/pos_handoff.h"
#include "orders/board/service_switch.h"
#include "orders/board/ui/switch_picture.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "settings/ui/settings_page.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

struct DeliveryDialogOpeners {
    std::function<void(qint32)> detail;
    std::function<void()> entry;
};
// A static inside the function is built at its first use, so other static objects, such as the
// reset below, can reach it whatever order they are set up in.
DeliveryDialogOpeners& deliveryDialogOpeners() {
    static DeliveryDialogOpeners openers;
    return openers;
}
const GlobalReset resetDeliveryDialogOpeners("deliveryDialogOpeners",
                                             [] { deliveryDialogOpeners() = DeliveryDialogOpeners{}; });

const QString kDeliveryPrepaid = QStringLiteral("선결제");
const QString kHidePromiseKey = QStringLiteral("HidePromiseTimeDe");

// A caption's place is the index runCommand receives: 1 opens the detail, 2 the manual entry, 3
// and 4 print, 5 shows the statistics. The fifth caption follows g_LinkTavok as it stands when the
// board is built.
QStringList deliveryCommandCaptions() {
    return {QStringLiteral("적 용"),    QStringLiteral("수 정"),    QStringLiteral("수기등록"),
            QStringLiteral("전표출력"), g_Shell.g_LinkTavok ? QStringLiteral("출고증") : QStringLiteral("계산서"),
            QStringLiteral("통계보기")};
}

}  // namespace

namespace {
// The detail dialog as the board opens it, unless a test stands in for it. Its title comes from
// the order's own reply only: a list row's cells may be a customer's typing.
std::function<void(qint32)> deliveryDetailOpener(OrderBoardForm* board) {
    if (const auto& standIn = deliveryDialogOpeners().detail) return standIn;
    // The order number has to be in the dialog before execDialog, which shows it.
    return [board](qint32 orderNo) {
        frm배달_수정* detail = Form<frm배달_수정>();
        detail->m_FirstActivated = true;
        detail->g_MemberID = orderNo;
        // A closed dialog is unloaded: nothing of this order reaches the next opening.
        if (board->execDialog(detail)) UnloadForm<frm배달_수정>();
    };
}
}  // namespace

// Both openers are replaced together: an empty function brings back the real dialog for its part.
void frm배달::SetDialogOpeners(std::function<void(qint32)> detail, std::function<void()> entry) {
    deliveryDialogOpeners() = DeliveryDialogOpeners{std::move(detail), std::move(entry)};
}

frm배달::frm배달(QWidget* parent)
    : OrderBoardForm(DeliveryBoardKind(), QStringLiteral("배달 주문"),
                     {QStringLiteral("전체"), QStringLiteral("대기"), QStringLiteral("수락"), QStringLiteral("취소"),
                      QStringLiteral("출발"), QStringLiteral("완료")},
                     {QStringLiteral("전 체"), QStringLiteral("대 기"), QStringLiteral("수 락"), QStringLiteral("거부/취소"),
                      QStringLiteral("출 발"), QStringLiteral("완 료")},
                     deliveryCommandCaptions(), parent) {
    WriteLog(QStringLiteral("  [frm배달→Form_Load] Enter"));
    chk오늘이전_제외->setText(QStringLiteral("오늘 이전 제외"));
    chk약속일시사용->setText(QStringLiteral("남은시간 대신 요청시간 사용"));
    // Anything but "Y" leaves the box unticked, and the remaining time shows. Restoring the state
    // does not write it back, because setChecked does not emit clicked.
    chk약속일시사용->setChecked(ReadIni(QStringLiteral("Set"), kHidePromiseKey, g_Settings.GetFileName()) ==
                                   QStringLiteral("Y"));
    connect(chk약속일시사용, &QCheckBox::clicked, this, HandedOn(this, [this] { chk약속일시사용_Click(); }));

    chk대기2접수 = new QCheckBox(QStringLiteral("배달 대기시 수락으로 처리"), this);
    connect(chk대기2접수, &QCheckBox::clicked, this, HandedOn(this, [](bool on) { kDeliveryTakeToAccept.write(on ? 1 : 0); }));
    const ServiceControls controls = makeServiceControls();
    cmdOnOff = controls.onOff;
    cmd설정 = controls.settings;
    cmd통계 = controls.stats;
    connect(cmdOnOff, &ClickLabel::clicked, this, [this] { cmdOnOff_Click(); });
    connect(cmd설정, &QPushButton::clicked, this, HandedOn(this, [this] { cmd설정_Click(); }));
    connect(cmd통계, &QPushButton::clicked, this, HandedOn(this, [this] { cmd통계_Click(); }));
    // Has to follow the creation of the switch, the two buttons and the acceptance box, since it
    // places all of them in the bottom row.
    arrangeControls();

    // The layout reads chk약속일시사용 to choose its columns, so the stored state must be in the box by
    // now.
    Func_ReadSkin();
    connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    connect(SPR, &Grid::cellDoubleClicked, this, [this](int col, int row) { SPR_DblClick(col, row); });

    // An acceptance started elsewhere shows the board's wait picture and reloads the order.
    SetDeliveryBoardView(lentView<DeliveryBoardView>());
}

// Takes the view back, so that an acceptance started elsewhere no longer reaches a board that is
// gone.
frm배달::~frm배달() { SetDeliveryBoardView({}); }

// Depends on the order of the base's layout: item 1 holds the filters, item 2 the counters and the
// last item the commands. A row that is not a QHBoxLayout is left as it is, so a change of that
// order in the base would show up here as controls in the wrong place.
void frm배달::arrangeControls() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    // Counters: 대기, 수락, 거부/취소, 출발, 완료, then 전체.
    if (auto* boxes = qobject_cast<QHBoxLayout*>(column->itemAt(2)->layout())) {
        // With the total taken out, the five state counters stand at 0 to 4, so 5 is the place
        // right behind them.
        boxes->removeWidget(fr건수[0]);
        boxes->insertWidget(5, fr건수[0]);
    }
    // The reload command at the end of the filters.
    if (auto* filters = qobject_cast<QHBoxLayout*>(column->itemAt(1)->layout())) filters->addWidget(CMD[0]);
    // Along the bottom: the switch and the settings, commands 5, 3, 4, 1, 2, the automatic acceptance.
    if (auto* bottom = qobject_cast<QHBoxLayout*>(column->itemAt(column->count() - 1)->layout())) {
        // The buttons are taken out first so that the positions counted from 0 hold while the nine
        // widgets go in. CMD[0] already belongs to the filters by then, and removing it here
        // changes nothing.
        for (QPushButton* b : CMD) bottom->removeWidget(b);
        int at = 0;
        for (QWidget* w : {static_cast<QWidget*>(cmdOnOff), static_cast<QWidget*>(cmd설정), static_cast<QWidget*>(cmd통계),
                           static_cast<QWidget*>(CMD[5]), static_cast<QWidget*>(CMD[3]), static_cast<QWidget*>(CMD[4]),
                           static_cast<QWidget*>(CMD[1]), static_cast<QWidget*>(CMD[2]),
                           static_cast<QWidget*>(chk대기2접수)})
            bottom->insertWidget(at++, w);
    }
}

bool frm배달::Func_ReadSkin() {
    const auto& columns = DeliveryColumns();
    layOutGrid(columns.data(), DeliveryCol::Count, {DeliveryCol::Num, DeliveryCol::Type}, 9);
    showMenuTips(DeliveryCol::Menu);
    // Comes last because hiding columns and fitting the address need the columns laid out above.
    applyColumnSwitches();
    return true;
}

bool frm배달::Load_검색(int& n) {
    const QDate today = WallNow().date();
    // A board left open past midnight would otherwise keep rows formatted for the day before.
    // m_formatDay starts as a null date, so the first load passes here as well. It must be set
    // before the base loads, since rowFormatter copies it.
    if (today != m_formatDay) {
        m_formatDay = today;
        forgetFormattedRows();
    }
    return OrderBoardForm::Load_검색(n);
}

BoardFormatterMaker frm배달::rowFormatter() const {
    // The day is copied into both functions, so a formatter once made does not refer to the window
    // and keeps to one day even if m_formatDay moves on.
    return [day = m_formatDay](const QString&) -> BoardRowFormat {
        return [day](const QString& record, const QStringList&) { return FormatDeliveryRow(record, day); };
    };
}

void frm배달::readListHead(const QString& listHead) {
    const DeliveryListHead head = ReadDeliveryListHead(listHead);
    // A reply without the quick setting keeps the last known value, while the service switch is
    // taken from each reply.
    if (head.quickSetting) m_DeliveryQuickSetting = *head.quickSetting;
    m_DeliveryYN = head.deliveryOn;
    showServiceSwitch();
    cmdOnOff->setEnabled(true);
}

void frm배달::applyColumnSwitches() {
    // Exactly one of the requested and the remaining time shows. DeliveryCol counts from 1 and the
    // view's columns from 0, hence the "- 1". The address is fitted last because hiding or showing
    // a column changes the room left for it.
    const bool requested = chk약속일시사용->isChecked();
    SPR->setColumnHidden(DeliveryCol::Requested - 1, !requested);
    SPR->setColumnHidden(DeliveryCol::Remaining - 1, requested);
    SPR->setColumnHidden(DeliveryCol::Type - 1, !m_DeliveryQuickSetting);
    fitAddressColumn();
}

// The columns together are wider than the window: the address gives up what the others need
// (it wraps onto the row's second line), so the menu at the right end is shown whole.
void frm배달::fitAddressColumn() {
    constexpr int kWidest = 255;
    constexpr int kNarrowest = 150;
    const int address = DeliveryCol::Address - 1;
    // The address's own width is taken off, so the result does not depend on how wide it was
    // before. With a viewport of 900, others of 700 leave 200, which is used as it is; others of
    // 800 leave 100, which is raised to 150; others of 500 leave 400, which is cut to 255.
    const int others = SPR->horizontalHeader()->length() - SPR->columnWidth(address);
    const int room = SPR->viewport()->width() - others;
    SPR->setColumnWidth(address, std::clamp(room, kNarrowest, kWidest));
}

void frm배달::resizeEvent(QResizeEvent* e) {
    OrderBoardForm::resizeEvent(e);
    fitAddressColumn();
}

void frm배달::chk약속일시사용_Click() {
    WriteIni(QStringLiteral("Set"), kHidePromiseKey,
             chk약속일시사용->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"), g_Settings.GetFileName());
    applyColumnSwitches();
}

void frm배달::firstActivation() {
    // Uses the same 1 that the box's click writes. It is set before the base's first activation,
    // so whatever runs there finds the box as stored.
    chk대기2접수->setChecked(kDeliveryTakeToAccept.read() == 1);
    OrderBoardForm::firstActivation();
}

void frm배달::runCommand(int index) {
    switch (index) {
    case 1:
        // Rows count from 1, and 0 means that no order row is selected.
        if (const int row = selectedOrderRow()) openDetail(row);
        break;
    case 2: openEntry(); break;
    case 3: case 4: printCommand(index); break;
    case 5: cmd통계_Click(); break;
    default: break;
    }
}

void frm배달::SPR_Click(int col, int row) {
    // A click on the phone number opens the order as a double click does.
    clickCell(col, row, DeliveryCol::Phone, [this](int c, int r) { SPR_DblClick(c, r); });
}

void frm배달::SPR_DblClick(int col, int row) {
    doubleClickCell(col, row, [this](int r) { openDetail(r); });
}

void frm배달::openDetail(int row) {
    if (!mayOpenDialog()) return;
    // The row may come back as 0, which ends the opening. mayOpenDialog is asked again because its
    // first answer dates from before this call.
    row = checkedOpening(row);
    if (!row || !mayOpenDialog()) return;
    // Read from the row checkedOpening gave back, so the number belongs to the order that is
    // really opened.
    m_SelectedNum = static_cast<qint32>(ToNumber(SPR->text(DeliveryCol::Num, row)));
    DetailOpening how{PosBoard::Delivery, DeliveryCol::State, DeliveryCol::Payment, QStringLiteral("[ 배달 - 수정 ]"),
                      QStringLiteral("[ 배달 ]"), deliveryDetailOpener(this),
                      [](const QString& stateBefore, const QString& payment) {
                          // A finished order or one paid in advance goes over without the POS window.
                          return stateBefore != QStringLiteral("완료") && payment != kDeliveryPrepaid;
                      }};
    runDetailSequence(row, how);
}

void frm배달::openEntry() {
    if (!mayOpenDialog()) return;
    // The dialog runs its own event loop, in which the board can be destroyed. After it returns,
    // no member may be touched before this pointer is tested.
    QPointer<frm배달> self(this);
    // Held until the function returns, so it also covers the reload at the end.
    const BoardRefreshPause pause(Timer_Refresh);
    // Optional so that the backdrop can be removed before the list is reloaded, not at the end of
    // the function.
    std::optional<ShadowBackdrop> backdrop(std::in_place, this);
    ShowCurrentWork(QStringLiteral("[ 배달 - 수기등록 ]"));
    if (const auto& open = deliveryDialogOpeners().entry)
        open();
    else
        OpenDeliveryManualEntry(this);
    if (!self) return;
    backdrop.reset();
    ShowCurrentWork(QStringLiteral("[ 배달 ]"));
    // Back to the first filter entry, so that a state chosen earlier does not hide the order just
    // entered.
    cob상태->setCurrentIndex(0);
    forceLoad(0);
}

void frm배달::printCommand(int index) {
    const int row = selectedOrderRow();
    if (!row) return;
    const OwnOrderPointer pointer = rowPointer(row);
    m_SelectedNum = pointer.orderNo;
    // Command 3 passes true for the order slip, command 4 false for the other document.
    printOrder(PosBoard::Delivery, pointer, index == 3, QString(), QStringLiteral("_WinHttp"));
}

void frm배달::showServiceSwitch() { ShowServiceSwitch(cmdOnOff, m_DeliveryYN); }

void frm배달::cmdOnOff_Click() {
    // A second click while the save is still running gets no scope and ends here, so the value is
    // not turned twice.
    UserRequestScope request(this, m_switchBusy);
    if (!request.acquired()) return;
    // Turned before the save because the new value is what gets sent. With the service on, a click
    // sends false: Done keeps false, and any other outcome turns the member back to true.
    m_DeliveryYN = !m_DeliveryYN;
    showWait(true);
    const WriteOutcome outcome = Save_OnOff(QStringLiteral("delivery"), m_DeliveryYN);
    // The window may have gone during the save; from here on its members are used only if it is
    // still there.
    if (!request.alive()) return;
    showWait(false);
    // The picture shows what the server took; a refused save leaves the switch as it was, and
    // after an unknown outcome the list's load shows the switch as the server holds it.
    if (outcome == WriteOutcome::Done)
        showServiceSwitch();
    else
        m_DeliveryYN = !m_DeliveryYN;
    // The count is not needed here. The load matters for its list head, through which readListHead
    // sets the switch again.
    const auto reload = [this] {
        int all = 0;
        Load_검색(all);
    };
    // For an unknown outcome the reload is handed to SettleWrite together with the text for staff;
    // the other outcomes reload at once.
    if (outcome == WriteOutcome::Unknown)
        SettleWrite(this, outcome, {UnknownSwitchText(), reload});
    else
        reload();
}

void frm배달::cmd통계_Click() { OpenOrderStatistics(QStringLiteral("배달")); }

void frm배달::cmd설정_Click() { OpenSettingsPage(QStringLiteral("frm설정_배달")); }

namespace {
// A static object: the board enters the window table while the program's statics are set up,
// without a call from elsewhere.
const WindowRegistration kDeliveryWindow(WindowEntryFor<frm배달>(3, QStringLiteral("frm배달"), QStringLiteral("[ 배 달 ]"),
                                                       TopButtonColour::Board));
}  // namespace
