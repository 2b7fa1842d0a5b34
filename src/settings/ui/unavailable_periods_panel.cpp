/*
 * Shows a service's unavailable periods in a grid, adds the one described by the input row and
 * deletes the one whose X is clicked. Load() fills both m_rows and the grid, and the two must stay
 * in step because Save() later compares lists. Save() and Delete() send one change and pass its
 * outcome to settled(), which brings the grid up to date. Each request goes through behindWait(),
 * which borrows the window and wait picture of the host page. When that returns false, the panel
 * no longer exists.
 */
#include "settings/ui/unavailable_periods_panel.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "settings/delivery_settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>

namespace {
const QString kPeriodSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");

template <class W>
W* periodPlaced(W* w, const char* name, const QRect& place) {
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(place);
    return w;
}

QComboBox* periodCombo(QWidget* parent, const char* name, const QRect& place, const QStringList& items) {
    auto* c = periodPlaced(new QComboBox(parent), name, place);
    c->addItems(items);
    return c;
}
}  // namespace

// Leaves the grid empty and the inputs unset: the owner calls resetInputs() once the panel is in
// place, and Load() when the list is wanted.
UnavailablePeriodsPanel::UnavailablePeriodsPanel(const UnavailablePeriodKind& kind, const QString& heading, Host host,
                                                 QWidget* parent)
    : QFrame(parent), m_periods(kind), m_host(std::move(host)) {
    setObjectName(QStringLiteral("fr불가시간"));
    setFrameShape(QFrame::Box);
    auto* head = new QLabel(heading, this);
    head->setGeometry(1, 1, 498, 28);
    head->setAlignment(Qt::AlignCenter);
    head->setStyleSheet(QStringLiteral("background: rgb(64,64,64); color: white;"));

    cob불가_날짜선택 = periodCombo(this, "cob불가_날짜선택", QRect(6, 34, 70, 26), PeriodDayKindItems());
    dtp불가_날짜 = periodPlaced(new QDateEdit(this), "dtp불가_날짜", QRect(80, 34, 120, 26));
    dtp불가_날짜->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtp불가_날짜->setCalendarPopup(true);
    cob불가_종류 = periodCombo(this, "cob불가_종류", QRect(204, 34, 100, 26), PeriodReasonItems());
    chk불가_하루종일 = periodPlaced(new QCheckBox(QStringLiteral("하루종일"), this), "chk불가_하루종일", QRect(312, 34, 100, 26));

    (new QLabel(QStringLiteral("시작"), this))->setGeometry(6, 66, 30, 26);
    cob불가_시작_시 = periodCombo(this, "cob불가_시작_시", QRect(36, 66, 86, 26), HourItems());
    cob불가_시작_분 = periodCombo(this, "cob불가_시작_분", QRect(124, 66, 64, 26), MinuteItems());
    (new QLabel(QStringLiteral("종료"), this))->setGeometry(196, 66, 30, 26);
    cob불가_종료_시 = periodCombo(this, "cob불가_종료_시", QRect(226, 66, 86, 26), HourItems());
    cob불가_종료_분 = periodCombo(this, "cob불가_종료_분", QRect(314, 66, 64, 26), MinuteItems());

    SPR = periodPlaced(new Grid(this), "SPR", QRect(6, 100, 488, 238));
    SPR->setCornerHeading(QStringLiteral("NO"));
    SPR->setMaxCols(4);
    SPR->setMaxRows(0);
    SPR->setHeaderPaint(GridHeaderPaint::SettingsGradient);
    SPR->setSelectionBehavior(QAbstractItemView::SelectRows);
    SPR->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = SPR->font();
    f.setPointSize(10);
    SPR->setFont(f);
    const QStringList heads{QStringLiteral("AN"), QStringLiteral("사유"), QStringLiteral("기간"), QStringLiteral("삭제")};
    // The visible columns and the row header take 150 + 237 + 50 + 25 = 462 of the grid's 488
    // pixels. The horizontal scroll bar is off, so wider columns could push the delete column out
    // of reach.
    const int widths[4] = {35, 150, 237, 50};
    // The grid's own calls count columns from 1, while the Qt calls count from 0, hence the c - 1.
    for (int c = 1; c <= 4; ++c) {
        SPR->setColumnHeading(c, heads[c - 1]);
        SpreadSetColumn(SPR, c, 4);
        SPR->setColumnWidth(c - 1, widths[c - 1]);
    }
    스프레드_색상초기화41_F(SPR);
    // Qt's column 0 is the grid's column 1, the period's number. It is hidden from staff, but
    // SPR_Click reads it to know what to delete.
    SPR->setColumnHidden(0, true);
    SPR->verticalHeader()->setDefaultSectionSize(25);
    SPR->verticalHeader()->setFixedWidth(25);
    SPR->horizontalHeader()->setFixedHeight(20);

    connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    // Qt sends activated and clicked only for actions of the user, so the values set in
    // resetInputs() do not run these handlers.
    connect(cob불가_날짜선택, &QComboBox::activated, this, HandedOn(this, [this] { dayKindClicked(); }));
    connect(chk불가_하루종일, &QCheckBox::clicked, this, HandedOn(this, [this] { wholeDayClicked(); }));
}

// Measured inside the panel, because the page makes the button with the panel as its parent.
QRect UnavailablePeriodsPanel::AddButtonPlace() { return QRect(386, 64, 70, 30); }

void UnavailablePeriodsPanel::resetInputs() {
    cob불가_날짜선택->setCurrentIndex(0);
    cob불가_종류->setCurrentIndex(0);
    dtp불가_날짜->setDate(WallNow().date());
    // The date stays locked until dayKindClicked() finds 선택 chosen.
    dtp불가_날짜->setEnabled(false);
    chk불가_하루종일->setChecked(false);
    for (QComboBox* c : {cob불가_시작_시, cob불가_시작_분, cob불가_종료_시, cob불가_종료_분}) c->setCurrentIndex(0);
    for (QComboBox* c : {cob불가_종류, cob불가_시작_시, cob불가_종료_시}) ComboDisplayNo2(window(), c, 13);
}

bool UnavailablePeriodsPanel::behindWait(const std::function<void()>& request) {
    UserRequestScope scope(m_host.window);
    if (m_host.showWait) m_host.showWait();
    request();
    // The page may have been unloaded meanwhile, and this panel with it.
    if (!scope.alive()) return false;
    if (m_host.hideWait) m_host.hideWait();
    return true;
}

// Day kind and reason travel as text, but hours and minutes as list positions, so the order of
// HourItems() and MinuteItems() is part of the meaning.
PeriodInput UnavailablePeriodsPanel::input() const {
    PeriodInput in;
    in.dayKind = cob불가_날짜선택->currentText();
    in.reason = cob불가_종류->currentText();
    in.day = dtp불가_날짜->date();
    in.wholeDay = chk불가_하루종일->isChecked();
    in.startHour = cob불가_시작_시->currentIndex();
    in.startMinute = cob불가_시작_분->currentIndex();
    in.endHour = cob불가_종료_시->currentIndex();
    in.endMinute = cob불가_종료_분->currentIndex();
    return in;
}

bool UnavailablePeriodsPanel::Load() {
    // Painting is held back while the rows are replaced. The early return below need not turn it
    // on again, as the panel is gone by then.
    SPR->setUpdatesEnabled(false);
    SPR->setMaxRows(0);
    UnavailablePeriods::Load load;
    if (!behindWait([&] { load = m_periods.load(); })) return false;
    // Kept as the list on display, which Save() copies before its request to see later what was
    // added.
    m_rows = load.rows;
    SPR->setMaxRows(int(load.rows.size()));
    // List entry 0 goes to grid row 1, since the grid counts its rows from 1.
    for (int r = 0; r < load.rows.size(); ++r) {
        const UnavailablePeriod& p = load.rows[r];
        SPR->setText(1, r + 1, p.num);
        SPR->setText(2, r + 1, p.reason);
        SPR->setText(3, r + 1, PeriodText(p));
        SPR->setText(4, r + 1, QStringLiteral("X"));
    }
    SPR->setUpdatesEnabled(true);
    return true;
}

bool UnavailablePeriodsPanel::Save() {
    WriteOutcome outcome = WriteOutcome::Refused;
    // The input and the present list are copied before the request, because a reload replaces
    // m_rows.
    const PeriodInput sent = input();
    const QList<UnavailablePeriod> before = m_rows;
    if (!behindWait([&] { outcome = m_periods.add(sent); })) return false;
    // Meant to be asked after a reload: it reads m_rows at that moment and looks for a gained row
    // that matches what was sent.
    const auto shown = [&] {
        return ListGainedRow(before, m_rows, [&](const UnavailablePeriod& p) { return PeriodIsInput(p, sent); });
    };
    // Both conditions hold when the reply was unclear but the reloaded list shows the new period.
    // The add button is then held until an input changes, so the same period is not sent twice.
    if (settled(outcome, shown) == WriteOutcome::Done && outcome == WriteOutcome::Unknown && addButton)
        HoldUntilChanged(addButton, {cob불가_날짜선택, dtp불가_날짜, cob불가_종류, chk불가_하루종일, cob불가_시작_시,
                                     cob불가_시작_분, cob불가_종료_시, cob불가_종료_분});
    return true;
}

WriteOutcome UnavailablePeriodsPanel::settled(WriteOutcome outcome, const std::function<bool()>& tookEffect) {
    // The list shows the server's periods before another add or delete can be sent.
    const auto reload = [this] { Load(); };
    const WriteOutcome settled = SettleWrite(
        m_host.window, outcome,
        {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("목록을")), reload, kPeriodSaveFailed, {}, tookEffect});
    // Tests the original outcome and not the settled one. An unknown outcome has its reload passed
    // to SettleWrite above, so it is not loaded again here, and a refusal leaves the list as it
    // was.
    if (outcome == WriteOutcome::Done) reload();
    return settled;
}

// Answering No returns true, as does a refused delete. False is left for a panel that vanished
// during the request.
bool UnavailablePeriodsPanel::Delete(const QString& num) {
    if (MsgBox(QStringLiteral("해당 건을 삭제하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return true;
    WriteOutcome outcome = WriteOutcome::Refused;
    if (!behindWait([&] { outcome = m_periods.remove(num); })) return false;
    settled(outcome);
    return true;
}

void UnavailablePeriodsPanel::SPR_Click(int col, int row) {
    // Clicks outside the data cells are dropped, so the text read for a delete belongs to an
    // existing row.
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return;
    SPR->setActiveRow(row);
    // Nothing may follow this call, because the panel can be gone when Delete() returns.
    if (col == 4) Delete(SPR->text(1, row));
}

void UnavailablePeriodsPanel::dayKindClicked() {
    if (m_host.eventPrevent && *m_host.eventPrevent) return;
    // Any choice other than 선택 locks the date box, though the date in it stays.
    dtp불가_날짜->setEnabled(cob불가_날짜선택->currentText() == QStringLiteral("선택"));
}

void UnavailablePeriodsPanel::wholeDayClicked() {
    if (m_host.eventPrevent && *m_host.eventPrevent) return;
    const bool whole = chk불가_하루종일->isChecked();
    for (QComboBox* c : {cob불가_시작_시, cob불가_시작_분, cob불가_종료_시, cob불가_종료_분}) {
        // Ticking the whole day sets all four times to their first entry and locks them. Unticking
        // unlocks them, but the earlier times do not come back.
        if (whole) c->setCurrentIndex(0);
        c->setEnabled(!whole);
    }
}
