/*
 * Shows the reservations on the shared order board and adds a one-day picker, the seat highlight,
 * the service switch and the reservation commands. OrderBoardForm supplies the loading and calls
 * the overrides here for row format, colours, settings and commands. The settings reply fills
 * m_PersonType and m_TeamPersonNotView, which decide the hidden columns and are handed to the
 * entry dialog. A reservation is opened through openDetail, which pauses the refresh timer, runs
 * the dialog, reloads the list and, in link mode, passes the result to the POS program.
 */
#include "orders/reservation/ui/frm_reservation.h"

#include "analysis/ui/frm_stats.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "orders/board/pos_handoff.h"
#include "orders/board/service_switch.h"
#include "orders/board/ui/switch_picture.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "settings/ui/settings_page.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Compared with the text of the State column in openDetail, so it has to match the word shown
// there, not the state code.
const QString kReservationCompleted = QStringLiteral("완료");
}  // namespace

frm예약::frm예약(QWidget* parent)
    : OrderBoardForm(ReservationBoardKind(), QStringLiteral("예약"),
                     {QStringLiteral("전체"), QStringLiteral("대기"), QStringLiteral("확정"), QStringLiteral("거절"),
                      QStringLiteral("취소"), QStringLiteral("NOSHOW"), QStringLiteral("완료"), QStringLiteral("수정")},
                     {QStringLiteral("전 체"), QStringLiteral("대 기"), QStringLiteral("확 정"), QStringLiteral("거 절"),
                      QStringLiteral("수 정"), QStringLiteral("취 소"), QStringLiteral("완 료")},
                     {QStringLiteral("적 용"), QStringLiteral("수 정"), QStringLiteral("수기등록"),
                      QStringLiteral("전표출력"), QStringLiteral("출고증출력"), QStringLiteral("통계보기")},
                     parent) {
    WriteLog(QStringLiteral("  [frm예약→Form_Load] Enter"));
    // The base has already built the rows, and they are found by position: item 1 the filters,
    // item 2 the count tiles, the last item the commands. A change to that order in the base has
    // to be followed here.
    auto* outer = static_cast<QVBoxLayout*>(layout());
    chk오늘이전_제외->setText(QStringLiteral("오늘 이전 예약 제외"));
    chk약속일시사용->hide();

    예약일 = new QDateEdit(QDate::currentDate(), this);
    예약일->setObjectName(QStringLiteral("예약일"));
    예약일->setDisplayFormat(QStringLiteral("yy.MM.dd"));
    예약일->setCalendarPopup(true);
    예약일->setDateRange(QDate(2001, 1, 1), QDate(2050, 12, 31));
    // The calendar is made when staff first open it, not with the board: making it costs
    // a third of the board's making, while the board's first showing waits.
    예약일->installEventFilter(this);
    // The period fields get the same range as 예약일, so any day picked there also fits both ends of
    // the period.
    for (QDateEdit* d : 기간) {
        d->setDisplayFormat(QStringLiteral("yy.MM.dd"));
        d->setDateRange(QDate(2001, 1, 1), QDate(2050, 12, 31));
    }
    if (auto* filters = qobject_cast<QHBoxLayout*>(outer->itemAt(1)->layout())) {
        // count() - 1 inserts before the row's last item. It is read again for the second insert,
        // so the picker lands directly behind its label.
        filters->insertWidget(filters->count() - 1, new QLabel(QStringLiteral("예약일 선택"), this));
        filters->insertWidget(filters->count() - 1, 예약일);
    }

    // The tiles stand 대 기 … 완 료 from the left, 전 체 last.
    const ServiceControls controls = makeServiceControls();
    cmdOnOff = controls.onOff;
    cmd설정 = controls.settings;
    cmd통계 = controls.stats;
    showServiceSwitch();
    // Statistics stay reachable through command 5, which runs the same cmd통계_Click.
    cmd통계->hide();
    if (auto* boxes = qobject_cast<QHBoxLayout*>(outer->itemAt(2)->layout())) {
        boxes->removeWidget(fr건수[0]);
        // With tile 0 taken out, size() - 1 is the number of tiles left, so it lands behind them:
        // position 6 for seven tiles.
        boxes->insertWidget(static_cast<int>(fr건수.size()) - 1, fr건수[0]);
    }
    chk좌석미지정_강조 = new QCheckBox(QStringLiteral("좌석 미지정 강조"), this);
    chk좌석미지정_강조->setObjectName(QStringLiteral("chk좌석미지정_강조"));
    if (auto* commands = qobject_cast<QHBoxLayout*>(outer->itemAt(outer->count() - 1)->layout())) {
        commands->insertWidget(0, cmd설정);
        commands->insertWidget(1, cmdOnOff);
        commands->insertWidget(commands->count() - 1, chk좌석미지정_강조);
    }
    connect(cmdOnOff, &ClickLabel::clicked, this, [this] { cmdOnOff_Click(); });
    connect(cmd설정, &QPushButton::clicked, this, HandedOn(this, [this] { cmd설정_Click(); }));
    connect(cmd통계, &QPushButton::clicked, this, HandedOn(this, [this] { cmd통계_Click(); }));
    connect(chk좌석미지정_강조, &QCheckBox::clicked, this, HandedOn(this, [this] { chk좌석미지정_강조_Click(); }));

    // Slips and release sheets go through the POS program: only in link mode.
    CMD[3]->setVisible(g_Shell.g_LinkTavok);
    CMD[4]->setVisible(g_Shell.g_LinkTavok);
    // setChecked does not emit clicked, so the highlight starts on without a recolouring pass;
    // rows written later ask rowFore.
    chk좌석미지정_강조->setChecked(true);

    Func_ReadSkin();
    connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    connect(SPR, &Grid::cellDoubleClicked, this, [this](int col, int row) { SPR_DblClick(col, row); });
}

bool frm예약::Func_ReadSkin() {
    const auto& columns = ReservationColumns();
    // The reservation number is hidden but still needed: openDetail reads it back from this
    // column.
    layOutGrid(columns.data(), ReservationCol::Count, {ReservationCol::Num, ReservationCol::SortKey}, 10);
    showMenuTips(ReservationCol::Menu);
    return true;
}

BoardFormatterMaker frm예약::rowFormatter() const {
    // Neither lambda captures the window, so a formatter can be kept and run without touching it.
    return [](const QString&) -> BoardRowFormat {
        return [](const QString& record, const QStringList&) { return FormatReservationRow(record); };
    };
}

// A field the reply lacks leaves its member at the value of the previous load. For the second
// field "Y" hides the group and the persons, and any other value shows them.
void frm예약::readSettingsReply(const QString& reply) {
    QString value;
    if (ReadNamedField(reply, QStringLiteral("persontype"), value)) m_PersonType = ToNumber(value);
    if (ReadNamedField(reply, QStringLiteral("ZZimPersonSetting"), value))
        m_TeamPersonNotView = value == QStringLiteral("Y");
}

void frm예약::applyColumnSwitches() {
    // Hiding counts columns from 0 while ReservationCol counts from 1, so Group (8) is passed as
    // 7.
    SPR->setColumnHidden(ReservationCol::Group - 1, m_TeamPersonNotView);
    SPR->setColumnHidden(ReservationCol::Persons - 1, m_TeamPersonNotView);
}

QColor frm예약::rowFore(const BoardRow& row) const {
    // The cells count from 0, so Seat (10) is read at 9. The grid's own text() takes the column
    // unshifted, as chk좌석미지정_강조_Click does.
    return ReservationRowColour(chk좌석미지정_강조->isChecked(), row.cells.value(ReservationCol::Seat - 1));
}

// Uses the same colour rule as rowFore, so rows already shown and rows loaded later agree.
// Redrawing is held back until every row is done, and has to be switched on again at the end.
void frm예약::chk좌석미지정_강조_Click() {
    SPR->setReDraw(false);
    const bool highlight = chk좌석미지정_강조->isChecked();
    for (int r = 1; r <= SPR->maxRows(); ++r)
        SPR->writeRow(r, {}, ReservationRowColour(highlight, SPR->text(ReservationCol::Seat, r)));
    SPR->setReDraw(true);
}

// Works in two stages: the date field is watched until its popup is created, then the popup is
// watched for its closing. Once m_calendarPopup is set the first stage is over, so the filter goes
// onto a single popup.
bool frm예약::eventFilter(QObject* watched, QEvent* event) {
    if (watched == 예약일 && event->type() == QEvent::ChildAdded && !m_calendarPopup) {
        // The calendar's popup, a window of its own, is being made: its closing is watched.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        // Inner parts of the date field, such as its line edit, are children too; being a window
        // sets the popup apart.
        if (child->isWidgetType() && static_cast<QWidget*>(child)->isWindow()) {
            m_calendarPopup = static_cast<QWidget*>(child);
            m_calendarPopup->installEventFilter(this);
        }
    }
    // The popup closes under the click that chose a date: the load waits for that click's end.
    if (event->type() == QEvent::Hide && watched == m_calendarPopup && isVisible())
        HandOn(this, [this] {
            // The board may have been hidden between the popup's closing and this deferred call,
            // so visibility is tested again.
            if (isVisible()) 예약일_CloseUp();
        });
    // Neither stage consumes its event; the base still sees it.
    return OrderBoardForm::eventFilter(watched, event);
}

// Runs on any closing of the calendar, also when the date stayed the same. The load comes last,
// once the checkbox and both ends of the period are set.
void frm예약::예약일_CloseUp() {
    chk전체->setChecked(false);
    기간[0]->setDate(예약일->date());
    기간[1]->setDate(예약일->date());
    CMD_Click(0);
}

void frm예약::firstActivation() {
    readServiceStateInBackground();
    OrderBoardForm::firstActivation();
}

// The index is the position in the command captions given to the constructor: 1 "수 정", 2 "수기등록", 3
// "전표출력", 4 "출고증출력", 5 "통계보기". Index 0, "적 용", does nothing here.
void frm예약::runCommand(int index) {
    switch (index) {
    case 1:
        // Grid rows count from 1, so 0 means that no row is selected.
        if (const int row = selectedOrderRow()) openDetail(row);
        break;
    case 2: openEntry(); break;
    case 3: case 4: printCommand(index); break;
    case 5: cmd통계_Click(); break;
    default: break;
    }
}

void frm예약::SPR_Click(int col, int row) {
    // The phone column opens the reservation as a double click does.
    clickCell(col, row, ReservationCol::Phone, [this](int c, int r) { SPR_DblClick(c, r); });
}

void frm예약::SPR_DblClick(int col, int row) {
    doubleClickCell(col, row, [this](int r) { openDetail(r); });
}

// Each step that may wait can end with this window gone or the row no longer valid, so self, the
// row and the permission are tested again before members are used. The timer is stopped after
// these tests, so an early return leaves it running.
void frm예약::openDetail(int row) {
    if (!mayOpenDialog()) return;
    QPointer<frm예약> self(this);
    const WindowWait wait(this);
    // The row comes back from the check and may differ from the one clicked; the number and state
    // below are read from the new value.
    row = checkedOpening(row);
    if (!self || !row || !mayOpenDialog()) return;
    m_ZzimNo = static_cast<qint32>(ToNumber(SPR->text(ReservationCol::Num, row)));
    // Taken before the dialog and the reload, either of which can change the state shown.
    const QString stateBefore = SPR->text(ReservationCol::State, row);
    Timer_Refresh->stop();
    // Cleared before the dialog opens, so that an action left from an earlier reservation is not
    // carried out at the end.
    if (g_Shell.g_LinkTavok) ClearPosAction();
    ShowCurrentWork(QStringLiteral("[ 예약 - 수정 ]"));
    frm예약_수정* detail = Form<frm예약_수정>();
    detail->m_FirstActivated = true;
    detail->g_MemberID = m_ZzimNo;
    // The window names the reservation from its own reply only: a list row's cells may be a
    // customer's typing.
    // A closed dialog is unloaded: nothing of this reservation reaches the next opening.
    if (execDialog(detail)) UnloadForm<frm예약_수정>();
    // self is tested first: WindowUnloaded(this) may not be given a destroyed window.
    if (!self || WindowUnloaded(this)) return;
    ShowCurrentWork(QStringLiteral("[ 예약 ]"));
    forceLoad(m_ZzimNo);
    if (!self || WindowUnloaded(this)) return;
    // The text the dialog loaded last goes to the POS program; a visit already completed
    // when the dialog opened does not bring its window forward.
    if (g_Shell.g_LinkTavok) ActOnPosAction(PosBoard::Reservation, m_ZzimNo, stateBefore != kReservationCompleted);
    // Reached when the board has outlived both the dialog and the reload.
    Timer_Refresh->start();
}

void frm예약::openEntry() {
    // Each opening starts afresh: a new window, discarded when it closes.
    QPointer<frm예약_수기등록> entry = new frm예약_수기등록(window());
    entry->m_FirstActivated = true;
    // Both settings come from the latest load and are set before the dialog is shown.
    entry->m_PersonType = m_PersonType;
    entry->m_TeamPersonNotView = m_TeamPersonNotView;
    showBoardDialog(entry, QStringLiteral("[ 예약 - 수기등록 ]"), QStringLiteral("[ 예약 ]"), 0, true);
    // The entry is a child of window() and may be destroyed with it while the dialog runs; the
    // QPointer is then null and there is nothing left to delete.
    if (entry) entry->deleteLater();
}

void frm예약::printCommand(int index) {
    const int row = selectedOrderRow();
    if (!row) return;
    const OwnOrderPointer pointer = rowPointer(row);
    m_ZzimNo = pointer.orderNo;
    // The flag tells the two print commands apart: true for 3, the slip, and false for 4, the
    // release sheet.
    printThroughPos(PosBoard::Reservation, pointer, index == 3, QStringLiteral("_WinHttp"));
}

void frm예약::showServiceSwitch() { ShowServiceSwitch(cmdOnOff, m_ServiceOn); }

bool frm예약::Load_기능상태() { return readServiceState(); }

void frm예약::showServiceState(const ServiceState& state) {
    m_ServiceOn = state.isOn(QStringLiteral("zzimYN"));
    showServiceSwitch();
    // The switch takes clicks again once a state has been shown.
    cmdOnOff->setEnabled(true);
}

void frm예약::cmdOnOff_Click() {
    // The change is sent under "zzim" but read back as "zzimYN"; the callback's re-read brings in
    // the state the server holds.
    toggleServiceSwitch(m_ServiceOn, QStringLiteral("zzim"), [this] { Load_기능상태(); });
}

void frm예약::cmd통계_Click() { OpenOrderStatistics(QStringLiteral("예약")); }

void frm예약::cmd설정_Click() { OpenSettingsPage(QStringLiteral("frm설정_예약")); }

namespace {
// Constructing this object during static initialisation is what registers the window, with its
// name, title and button colour, so no function here has to call it.
const WindowRegistration kReservationWindow(WindowEntryFor<frm예약>(0, QStringLiteral("frm예약"), QStringLiteral("[ 예 약 ]"),
                                                       TopButtonColour::Board));
}  // namespace
