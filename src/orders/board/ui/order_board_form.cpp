#include "orders/board/ui/order_board_form.h"

#include "analysis/ui/frm_stats.h"
#include "common/background.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/held_input.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "orders/board/board_replies.h"
#include "orders/board/held_press.h"
#include "orders/board/known_numbers.h"
#include "orders/board/polled_reloads.h"
#include "orders/board/ui/switch_picture.h"
#include "printing/print_spool.h"
#include "state/program_state.h"
#include "state/main_surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QHash>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QLabel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

CountBox::CountBox(const QString& captionText, QWidget* parent) : QFrame(parent) {
    setFrameShape(QFrame::Box);
    setLineWidth(2);
    setFixedSize(92, 58);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    inner = new QFrame(this);
    inner->setFrameShape(QFrame::Box);
    auto* innerLayout = new QVBoxLayout(inner);
    innerLayout->setContentsMargins(0, 0, 0, 0);
    caption = new QLabel(captionText, inner);
    caption->setAlignment(Qt::AlignCenter);
    innerLayout->addWidget(caption);
    count = new QLabel(this);
    count->setAlignment(Qt::AlignCenter);
    QFont f = count->font();
    f.setBold(true);
    f.setPointSizeF(13);
    count->setFont(f);
    layout->addWidget(inner);
    layout->addWidget(count, 1);
    setMarked(false);
}

void CountBox::setMarked(bool marked) {
    // A style sheet is costly to apply: only a change of the mark is painted.
    if (m_painted && marked == m_marked) return;
    m_painted = true;
    m_marked = marked;
    const QColor c = marked ? kBoxMarked : kBoxPlain;
    setStyleSheet(QStringLiteral("CountBox { border: 2px solid %1; background: white; } "
                                 "CountBox > QFrame { border: 1px solid %1; background: %2; }")
                      .arg(c.name(), marked ? QStringLiteral("#ffecec") : QStringLiteral("#eef0fb")));
}

void CountBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
        HandOn(this, [this] { Q_EMIT clicked(); });
    QFrame::mouseReleaseEvent(e);
}

OrderBoardForm::OrderBoardForm(const BoardKind& kind, const QString& title, const QStringList& stateEntries,
                               const QStringList& boxCaptions, const QStringList& commandCaptions, QWidget* parent)
    : BoardForm(kind.formName, title, parent, kind.minIntervalMs, kind.refreshMs),
      m_kind(kind),
      m_gate(kind.formName, kind.minIntervalMs) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    m_title->hide();

    auto* filters = new QHBoxLayout;
    for (int i = 0; i < 2; ++i) {
        기간[i] = new QDateEdit(QDate::currentDate(), this);
        기간[i]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        기간[i]->setCalendarPopup(true);
    }
    chk전체 = new QCheckBox(QStringLiteral("전체"), this);
    cob상태 = new QComboBox(this);
    cob상태->addItems(stateEntries);
    cob상태->setMaxVisibleItems(20);
    chk오늘이전_제외 = new QCheckBox(QStringLiteral("오늘 이전 포장건 제외"), this);
    chk약속일시사용 = new QCheckBox(QStringLiteral("약속일시 사용"), this);
    filters->addWidget(기간[0]);
    filters->addWidget(new QLabel(QStringLiteral("~"), this));
    filters->addWidget(기간[1]);
    filters->addWidget(chk전체);
    filters->addWidget(cob상태);
    filters->addWidget(chk오늘이전_제외);
    filters->addWidget(chk약속일시사용);
    filters->addStretch(1);
    layout->addLayout(filters);
    connect(chk전체, &QCheckBox::toggled, this, [this](bool all) {
        기간[0]->setEnabled(!all);
        기간[1]->setEnabled(기간[0]->isEnabled());
    });
    connect(chk약속일시사용, &QCheckBox::toggled, this, [this] { applyColumnSwitches(); });

    auto* boxes = new QHBoxLayout;
    for (int i = 0; i < boxCaptions.size(); ++i) {
        auto* box = new CountBox(boxCaptions.at(i), this);
        fr건수.append(box);
        lbl건수.append(box->count);
        boxes->addWidget(box);
        connect(box, &CountBox::clicked, this, [this, i] { countBoxClicked(i); });
    }
    boxes->addStretch(1);
    layout->addLayout(boxes);

    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR"));
    // A click is taken on the order staff clicked, wherever a refresh moved its row meanwhile.
    SPR->setRowKeyColumn(1);
    SPR->setSelectionBehavior(QAbstractItemView::SelectRows);
    SPR->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR->setGradientHeader(true);
    layout->addWidget(SPR, 1);
    // Input while the board waits for a request of its own is held back and carried out once
    // the wait ended, in the order it came. The board's one watch sees the grid's input too
    // (input goes to the nearest watcher).
    QPointer<OrderBoardForm> board(this);
    m_held = new HeldInput(this, {[board](QWidget* target, const QEvent* e) { return board && board->takeHeldInput(target, e); },
                                  [board] { return board && !WindowUnloaded(board); },
                                  [&kind](const QStringList& presses) { return HeldBoardClosedText(kind, presses); }});

    auto* bottom = new QHBoxLayout;
    for (int i = 0; i < commandCaptions.size(); ++i) {
        auto* b = new QPushButton(commandCaptions.at(i), this);
        b->setObjectName(QStringLiteral("CMD_%1").arg(i));
        CMD.append(b);
        bottom->addWidget(b);
        // What the press acts on is read as it is pressed: a click after it, handled before the
        // press runs (the grid selects a row as the mouse goes down), never changes it.
        connect(b, &QPushButton::clicked, this,
                HandedOn(this, [this, i](auto...) { return pressedNow(i); },
                         [this, i](const Pressed& pressed) { runPress(i, pressed); }));
    }
    bottom->addStretch(1);
    // The total stands under the grid's right end, above the command row.
    auto* totals = new QHBoxLayout;
    totals->addStretch(1);
    auto* totalCaption = new QLabel(QStringLiteral("합계"), this);
    totals->addWidget(totalCaption);
    합계 = new QLabel(QStringLiteral("9,999"), this);
    QFont f = 합계->font();
    f.setBold(true);
    f.setPointSizeF(13);
    합계->setFont(f);
    totals->addWidget(합계);
    // A board that sums nothing shows no total.
    totalCaption->setVisible(kind.amountColumn > 0);
    합계->setVisible(kind.amountColumn > 0);
    layout->addLayout(totals);
    layout->addLayout(bottom);

    picWait = new QLabel(QStringLiteral("잠시만 기다려 주세요..."), this);
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setStyleSheet(QStringLiteral("background: white; border: 2px solid #98b0c8; padding: 12px;"));
    picWait->adjustSize();
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    // It stands over the grid's rows: a click on it is the row's under it, taken at once or held
    // with the wait's input and applied when the wait ends, never swallowed so that a command
    // after it acts on the row selected before.
    picWait->setAttribute(Qt::WA_TransparentForMouseEvents);
    picWait->hide();

    // The window's load: all dates, orders before today left out, state "전체"; the first
    // load after the window opens is forced.
    chk전체->setChecked(true);
    기간[0]->setEnabled(false);
    기간[1]->setEnabled(false);
    chk오늘이전_제외->setChecked(true);
    chk약속일시사용->setChecked(false);
    cob상태->setCurrentIndex(0);
    m_gate.force(0);
    m_shown = std::make_shared<const BoardSnapshot>();
    QPointer<OrderBoardForm> self(this);
    m_gate.onIdle([self] {
        if (!self) return;
        for (QEventLoop* loop : self->m_waits) loop->quit();
    });
    SetPolledDoubtListener(m_kind.index, this, [self](const QString& number) {
        if (self && !WindowUnloaded(self)) self->takePolledDoubt(number);
    });
}

OrderBoardForm::~OrderBoardForm() {
    RemovePolledDoubtListener(m_kind.index, this);
    // What it showed stays known by its numbers alone.
    KeepKnownBoardNumbers(m_kind.index);
    // Of a board no longer shown nothing is said.
    ClearNotice(BoardListFailedNoticeKey(m_kind));
    endWaits();
}

void OrderBoardForm::endWaits() {
    for (QEventLoop* loop : m_waits) loop->quit();
    // Its dialog goes with the board, before a logout clears the login: no order stays open
    // to be changed without it.
    if (QDialog* dialog = m_dialog) {
        dialog->hide();
        DeleteAfterItsWaits(dialog);
    }
}

bool OrderBoardForm::mayOpenDialog() const { return !m_dialog && !WindowUnloaded(this); }

bool OrderBoardForm::execDialog(QDialog* dialog) {
    if (!dialog || !mayOpenDialog() || dialog->isVisible()) return false;
    QPointer<OrderBoardForm> self(this);
    const WindowWait wait(this);
    m_dialog = dialog;
    dialog->exec();
    if (self) m_dialog = nullptr;
    return true;
}

BoardFilter OrderBoardForm::filter() const {
    BoardFilter f;
    f.allDates = chk전체->isChecked();
    f.from = 기간[0]->date();
    f.to = 기간[1]->date();
    f.skipBeforeToday = chk오늘이전_제외->isChecked();
    f.state = cob상태->currentIndex();
    return f;
}

bool OrderBoardForm::Load_검색(int& n) {
    QPointer<OrderBoardForm> self(this);
    const LoadStart how = m_nextStart;
    m_nextStart = LoadStart::Waited;
    // A board without a least interval loads every time it is asked; a load asked for while
    // one runs (a refresh tick inside the wait for the server) is kept and runs once after it.
    if (m_kind.minIntervalMs == 0) m_gate.force(n);
    BoardLoadGate::Steps steps;
    // A load queued meanwhile starts from the end of the one before, whoever waits for it.
    auto first = std::make_shared<bool>(true);
    steps.load = [self, how, first](int k, BoardLoadGate::Done done) {
        if (!self) return;
        LoadStart start = how;
        if (!*first) start = std::exchange(self->m_queuedStart, LoadStart::Quiet);
        // Staff who still wait for the loads wait under the wait picture.
        if (start == LoadStart::Quiet && !self->m_waits.empty()) start = LoadStart::Shown;
        *first = false;
        self->startLoad(k, start, std::move(done));
    };
    steps.closing = [self](int k) {
        if (self) self->closing(k);
    };
    const BoardLoadGate::Outcome outcome = m_gate.start(n, steps);
    if (outcome == BoardLoadGate::Outcome::Busy && m_gate.queued() && how != LoadStart::Quiet)
        m_queuedStart = LoadStart::Shown;
    if (outcome != BoardLoadGate::Outcome::Started || how != LoadStart::Waited) return true;
    waitForLoads();
    // The wait also ends with the program's end or the board's unload, its load still out: no
    // load to rely on.
    return self && !WindowUnloaded(this) && !m_gate.busy() && m_gate.lastLoadOk();
}

void OrderBoardForm::Timer_Refresh_Timer() {
    QPointer<OrderBoardForm> self(this);
    m_nextStart = LoadStart::Quiet;
    BoardForm::Timer_Refresh_Timer();
    if (self) m_nextStart = LoadStart::Waited;
}

void OrderBoardForm::waitForLoads() {
    if (!m_gate.busy()) return;
    QPointer<OrderBoardForm> self(this);
    const WindowWait wait(this);
    QEventLoop loop;
    m_waits.push_back(&loop);
    loop.exec();
    if (self) m_waits.erase(std::find(m_waits.begin(), m_waits.end(), &loop));
}

bool OrderBoardForm::forceLoad(int n) {
    m_gate.force(n);
    return Load_검색(n);
}

void OrderBoardForm::showPolledOrder(qint32 orderNo) {
    cob상태->setCurrentIndex(0);
    const bool shown = orderNo > 0 && SPR->findRow(1, QString::number(orderNo)) > 0;
    int n = shown && !loading() ? orderNo : 0;
    m_gate.force(n);
    m_nextStart = LoadStart::Quiet;
    Load_검색(n);
}

void OrderBoardForm::layOutGrid(const BoardColumn* columns, int count, const QList<int>& hidden, qreal cellPoints) {
    SPR->clearRows();
    SPR->setMaxCols(count);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = SPR->font();
    font.setPointSizeF(cellPoints);
    SPR->setFont(font);
    QFont headings = font;
    headings.setPointSizeF(9);
    SPR->horizontalHeader()->setFont(headings);
    SPR->verticalHeader()->setFont(headings);
    SPR->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SPR->verticalHeader()->setDefaultSectionSize(35);
    SPR->horizontalHeader()->setFixedHeight(20);
    SPR->verticalHeader()->setFixedWidth(columns[0].width);
    for (int c = 1; c <= count; ++c) {
        if (!columns[c].heading.isEmpty()) SPR->setColumnHeading(c, columns[c].heading);
        SPR->setColumnWidth(c - 1, columns[c].width);
        SpreadSetColumn(SPR, c, columns[c].kind);
        SPR->setColumnLocked(c, true);
        SPR->setColumnHidden(c - 1, hidden.contains(c));
    }
    스프레드_색상초기화41_F(SPR);
    // Staff and drivers dial the number as the row shows it: the phone column is as wide as the
    // longest number its cells may show needs, as the cells draw it (with the style the colour
    // scheme just gave the grid), and a digit wider, so a display whose font draws a shade wider
    // still shows every digit, none behind an ellipsis or on a second line.
    const int phone = m_kind.own.phoneColumn;
    const QFontMetricsF metrics(font);
    const int spare = int(std::ceil(metrics.horizontalAdvance(u'0')));
    // Measured once a run for each board and font: every opening of a board lays its grid out anew.
    static QHash<QString, int> measured;
    const QString key = QString::number(m_kind.index) + u'/' + font.toString() + u'/' + SPR->style()->name();
    auto width = measured.constFind(key);
    if (width == measured.constEnd()) {
        // Numbers of the font's widest digit are the widest numbers (of digits alike wide, any).
        QChar widest = u'0';
        for (char d = '1'; d <= '9'; ++d)
            if (metrics.horizontalAdvance(QLatin1Char(d)) > metrics.horizontalAdvance(widest)) widest = QLatin1Char(d);
        width = measured.insert(key, SPR->wholeTextWidth(phone, LongestPhoneCells(m_kind, QString(widest))));
    }
    SPR->setColumnWidth(phone - 1, std::max(columns[phone].width, *width + spare));
}

void OrderBoardForm::showMenuTips(int menuColumn) {
    SPR->setCellTips([this, menuColumn](int col, int row) {
        return col == menuColumn ? MenuTip(SPR->text(col, row)) : QString();
    });
    SPR->setStyleSheet(SPR->styleSheet() +
                       QStringLiteral(" QToolTip { color: rgb(0, 0, 128); background: rgb(255, 255, 0); "
                                      "font-size: 13pt; font-weight: normal; font-style: normal; }"));
}

int OrderBoardForm::commandRow() const {
    if (SPR->maxRows() < 1) return 0;
    const int row = SPR->activeRow();
    // A row without its order's number (one whose record could not be read) is no order.
    return row >= 1 && row <= SPR->maxRows() && !SPR->text(1, row).isEmpty() ? row : 0;
}

int OrderBoardForm::selectedOrderRow() {
    const int row = !m_press ? commandRow() : m_press->order.isEmpty() ? 0 : SPR->findRow(1, m_press->order);
    if (row > 0) return row;
    if (m_press && !m_press->order.isEmpty()) {
        // The order pressed for left the list before the press ran: staff learn which command did
        // not go for which order, and nothing goes for another row.
        const QPushButton* b = CMD.value(m_pressIndex);
        MsgBox(HeldPressGoneText(m_kind, m_press->order, OwnOrderShownName(m_kind, m_press->shown.value(m_press->order)),
                                 b ? PressCaption(b->text()) : QString()),
               MsgIcon::Exclamation);
        return 0;
    }
    MsgBox(QStringLiteral("선택된 주문이 없습니다."));
    return 0;
}

QStringList OrderBoardForm::shownCells(int row) const {
    if (m_press && row >= 1 && row <= SPR->maxRows())
        if (const auto it = m_press->shown.constFind(SPR->text(1, row)); it != m_press->shown.cend()) return *it;
    return rowCells(row);
}

QString OrderBoardForm::shownText(int col, int row) const { return shownCells(row).value(col - 1); }

QStringList OrderBoardForm::pressedTicks() const { return m_press ? m_press->ticked : tickedNow(); }

OrderBoardForm::Pressed OrderBoardForm::pressedNow(int index) const {
    Pressed pressed;
    const QPushButton* b = CMD.value(index);
    pressed.taken = b && b->isEnabled();
    if (const int row = commandRow()) {
        pressed.order = SPR->text(1, row);
        pressed.shown.insert(pressed.order, rowCells(row));
    }
    pressed.ticked = tickedNow();
    for (const QString& entry : pressed.ticked)
        if (const int row = SPR->findRow(1, entry)) pressed.shown.insert(entry, rowCells(row));
    pressed.ownMovesSeen = m_ownMoves;
    return pressed;
}

void OpenOrderStatistics(const QString& kind) {
    if (!g_Timers.g_StatsReady) {
        MsgBox(QStringLiteral("아직 준비되지 않았습니다!"), MsgIcon::Exclamation);
        return;
    }
    frm통계* stats = Form<frm통계>();
    stats->m_FirstActivated = true;
    stats->m_Kind = kind;
    stats->exec();
}

OrderBoardForm::ServiceControls OrderBoardForm::makeServiceControls() {
    ServiceControls c;
    c.onOff = new ClickLabel(this);
    c.onOff->setObjectName(QStringLiteral("cmdOnOff"));
    c.onOff->setFixedSize(64, 28);
    c.onOff->setEnabled(false);
    MarkHeldPress(c.onOff, m_kind.listWord + QStringLiteral(" 켜기/끄기"));
    ShowServiceSwitch(c.onOff, false);
    c.settings = new QPushButton(QStringLiteral("설정"), this);
    c.settings->setObjectName(QStringLiteral("cmd설정"));
    c.stats = new QPushButton(QStringLiteral("통계"), this);
    c.stats->setObjectName(QStringLiteral("cmd통계"));
    return c;
}

bool OrderBoardForm::takesClick(int col, int row) const {
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols() || SPR->text(1, row).isEmpty()) return false;
    return mayOpenDialog() && !UserRequestScope::isBlocked(this) && !MessageBoxOpen();
}

bool OrderBoardForm::inputWaits() const { return m_held->inputWaits(); }

bool OrderBoardForm::clickCell(int col, int row, int opensColumn, const std::function<void(int, int)>& doubleClick) {
    if (inputWaits()) {
        holdClick(col, row, false);
        return false;
    }
    if (!takesClick(col, row)) return false;
    SPR->setActiveRow(row);
    if (col == opensColumn && doubleClick) doubleClick(col, row);
    return true;
}

void OrderBoardForm::doubleClickCell(int col, int row, const std::function<void(int)>& open) {
    if (inputWaits()) {
        holdClick(col, row, true);
        return;
    }
    if (!takesClick(col, row)) return;
    {
        UserRequestScope request(this);
        if (!request.acquired()) return;
        SPR->setActiveRow(row);
        m_openingNow = SPR->text(1, row);
        if (open) open(row);
        m_openingNow.clear();
        if (!request.alive()) return;
    }
    버튼_활성화();
}

namespace {
// A click held for a grid row: the order it chose (by its number) and its cell.
struct HeldClick {
    QString order;
    int col = 0;
    bool doubleClick = false;
};
}  // namespace

void OrderBoardForm::holdClick(int col, int row, bool doubleClick) {
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols() || SPR->text(1, row).isEmpty()) return;
    const QString order = SPR->text(1, row);
    // What a click chooses shows at once on the row staff clicked, as with no wait: the row is
    // selected, its tick set or cleared, and a press after it acts on that. The board keeps both by
    // the order's number across the load that runs.
    WriteLog(m_kind.formName + QStringLiteral(" ... 요청 중 행 클릭은 바로 선택: ") + order);
    SPR->setActiveRow(row);
    SPR->setCurrentIndex(SPR->model()->index(row - 1, col - 1));
    if (!doubleClick && m_kind.staffColumns.contains(col)) toggleTick(col, row);
    if (!doubleClick && col != openingColumn()) return;
    if (doubleClick && col == openingColumn()) {
        // The second half of a double click on a cell whose one click opens its order already: the
        // same opening, never a second one.
        const auto& waiting = m_held->waiting();
        const auto* last = waiting.empty() ? nullptr : std::any_cast<HeldClick>(&waiting.back().note);
        if (m_openingNow == order || (last && last->order == order && last->col == col)) return;
    }
    // An opening is an action: it waits for its turn.
    WriteLog(m_kind.formName + QStringLiteral(" ... 요청 중 연 주문은 요청이 끝난 뒤 열기: ") + order);
    QPointer<OrderBoardForm> self(this);
    m_held->add({[self, col, order, doubleClick] {
                     if (self) self->carryOutClick(col, order, doubleClick);
                 },
                 HeldPressName(m_kind, order, QStringLiteral("열기")), HeldClick{order, col, doubleClick}});
}

void OrderBoardForm::toggleTick(int col, int row) {
    noteStaffChange(row);
    SPR->setCol(col);
    SPR->setChecked(col, row, ToNumber(SPR->text(col, row)) == 0);
}

void OrderBoardForm::carryOutClick(int col, const QString& order, bool doubleClick) {
    const int row = SPR->findRow(1, order);
    if (row <= 0) {
        MsgBox(HeldPressGoneText(m_kind, order, {}, {}), MsgIcon::Exclamation);
        return;
    }
    // What staff chose after the opening stays chosen once it is done.
    const int chosenRow = commandRow();
    const QString chosen = chosenRow ? SPR->text(1, chosenRow) : QString();
    QPointer<OrderBoardForm> self(this);
    // The click as the grid gives one, on the order's row as it stands now.
    if (doubleClick)
        Q_EMIT SPR->cellDoubleClicked(col, row);
    else
        Q_EMIT SPR->cellClicked(col, row);
    if (!self || WindowUnloaded(this) || chosen == order) return;
    if (const int now = commandRow(); now && SPR->text(1, now) == order) {
        reselect(chosen);
        버튼_활성화();
    }
}

OrderBoardForm::Pressed OrderBoardForm::pressedHeld(int index) const {
    // What staff chose by then shows on the grid already; the press is checked at its turn,
    // whatever its button showed during the wait.
    Pressed pressed = pressedNow(index);
    pressed.taken = CMD.value(index) != nullptr;
    return pressed;
}

void OrderBoardForm::holdPress(int index, const Pressed& pressed) {
    const QPushButton* b = CMD.value(index);
    if (!b) return;
    const QString caption = PressCaption(b->text());
    const bool ticks = takesTicks(index);
    WriteLog(m_kind.formName + QStringLiteral(" ... 요청 중 누른 명령은 요청이 끝난 뒤 실행: ") + caption +
             (pressed.order.isEmpty() ? QString() : QStringLiteral(" (") + pressed.order + u')') +
             (ticks && !pressed.ticked.isEmpty() ? QStringLiteral(" [") + pressed.ticked.join(u',') + u']' : QString()));
    // The press takes its ticks with it, as its run does with no wait: no later press acts on an
    // entry this one will act on, and a tick set after it is staff's new choice, which its run
    // leaves as it stands.
    untickTaken(index, pressed);
    Pressed taken = pressed;
    taken.ticksTaken = true;
    QPointer<OrderBoardForm> self(this);
    m_held->add({[self, index, pressed = std::move(taken)] {
                     if (self) self->carryOutPress(index, pressed);
                 },
                 HeldPressName(m_kind, pressed.order, caption), {}});
}

void OrderBoardForm::untickTaken(int index, const Pressed& pressed) {
    if (!takesTicks(index) || pressed.ticksTaken) return;
    for (const QString& entry : pressed.ticked)
        if (const int r = SPR->findRow(1, entry)) {
            noteStaffChange(r);
            for (const int c : m_kind.staffColumns) SPR->setChecked(c, r, false);
        }
}

void OrderBoardForm::carryOutPress(int index, const Pressed& pressed) {
    QPushButton* b = CMD.value(index);
    if (!b || !pressed.taken) return;
    // The order pressed for where it stands now; gone from the list, the command says so
    // (selectedOrderRow). The selection stays as staff left it: the press acts on what it read.
    const int row = pressed.order.isEmpty() ? 0 : SPR->findRow(1, pressed.order);
    // A command the order's state no longer takes (its row as it stands now) is said.
    if (row > 0 && !commandFits(index, row)) {
        const QString state = m_kind.wordColumn > 0 ? SPR->text(m_kind.wordColumn, row) : QString();
        MsgBox(HeldPressUnfitText(m_kind, pressed.order, OwnOrderShownName(m_kind, pressed.shown.value(pressed.order)), state,
                                  PressCaption(b->text())),
               MsgIcon::Exclamation);
        return;
    }
    // An order the board itself moved since the press (an earlier press's command, held or not)
    // stands where that command left it: the press goes on the row as it shows now, and is checked
    // against its own reply like any press, so only a move made elsewhere refuses it. The command
    // is known by what it should leave: a row that shows the order elsewhere than the command's
    // step shows another device's move, and the press is judged from the step, so it is told. The
    // same command pressed again meanwhile is a second press of one intent (a double press): it is
    // judged against what it showed, and said, not sent twice.
    Pressed asMoved = pressed;
    for (auto shown = asMoved.shown.begin(); shown != asMoved.shown.end(); ++shown) {
        const OwnMove move = m_ownMovedAt.value(shown.key());
        if (move.at <= pressed.ownMovesSeen || move.command == index) continue;
        const int now = SPR->findRow(1, shown.key());
        if (now <= 0) continue;
        QStringList cells = rowCells(now);
        if (const qsizetype word = m_kind.wordColumn - 1; word >= 0 && word < cells.size() && !move.step.to.isEmpty() &&
                                                          !HandStepLeaves(m_kind, move.step, cells.at(word)))
            cells[word] = move.step.to;
        shown.value() = std::move(cells);
    }
    const HeldPressBoxes named(PressCaption(b->text()));
    runPress(index, asMoved);
}

bool OrderBoardForm::takeHeldInput(QWidget* target, const QEvent* e) {
    const QEvent::Type type = e->type();
    const bool mouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick || type == QEvent::MouseButtonRelease;
    const bool onGrid = target == SPR || SPR->isAncestorOf(target);
    if (!mouse) {
        // The keys and the wheel on the grid move what it shows selected at once, as with no wait
        // (its cells take no typing): a press after them acts on the row they chose.
        if (!onGrid || (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::Wheel)) return false;
        const std::unique_ptr<QEvent> copy(e->clone());
        UserRequestScope::replayHeldInput(target, copy.get());
        return true;
    }
    const auto* click = static_cast<const QMouseEvent*>(e);
    // A command's press, on what staff chose by then.
    for (int i = 0; i < CMD.size(); ++i) {
        if (target != CMD[i] && !CMD[i]->isAncestorOf(target)) continue;
        bool part = false;
        if (HeldButtonClick(target, e, part)) holdPress(i, pressedHeld(i));
        return part;
    }
    if (!onGrid) return false;
    if (click->button() != Qt::LeftButton) return true;
    // The cell under the point, whichever part of the grid (its cells, a frozen column, a
    // heading) the click fell on; the grid makes a click of a press and a release on one cell, and
    // a double click of a second press on the cell the click before it was made on: the window
    // system gives the double click in that press's place, never the press itself.
    const QPoint inGridAt = target == SPR ? click->position().toPoint() : target->mapTo(SPR, click->position().toPoint());
    const QPoint inViewport = SPR->viewport()->mapFrom(SPR, inGridAt);
    const QModelIndex at = SPR->indexAt(inViewport);
    const bool cell = at.isValid() && SPR->viewport()->rect().contains(inViewport);
    const int col = cell ? at.column() + 1 : 0;
    const QString order = cell ? SPR->text(1, at.row() + 1) : QString();
    if (type == QEvent::MouseButtonPress) {
        m_heldDownCol = col;
        m_heldDownOrder = order;
        return true;
    }
    const bool sameCell = cell && col == m_heldDownCol && order == m_heldDownOrder;
    const bool doubleClick = type == QEvent::MouseButtonDblClick;
    // A click's cell stays for the double click that may follow it; the release after a double
    // click makes no click of its own.
    if (!sameCell || doubleClick) {
        m_heldDownCol = 0;
        m_heldDownOrder.clear();
    }
    if (sameCell) holdClick(col, at.row() + 1, doubleClick);
    return true;
}

int OrderBoardForm::checkedOpening(int row) {
    if (row < 1 || row > SPR->maxRows()) return 0;
    QPointer<OrderBoardForm> self(this);
    const OwnOrderPointer pointer = rowPointer(row);
    if (pointer.orderNo <= 0) return 0;
    if (!ownOrderAgrees(pointer) || !self || WindowUnloaded(this)) return 0;
    return SPR->findRow(1, pointer.cells.value(0));
}

BoardRefreshPause::BoardRefreshPause(QTimer* timer) : m_timer(timer) { m_timer->stop(); }

BoardRefreshPause::~BoardRefreshPause() {
    if (m_timer && !WindowUnloaded(qobject_cast<QWidget*>(m_timer->parent()))) m_timer->start();
}

qint32 OrderBoardForm::runDetailSequence(int row, const DetailOpening& how) {
    QPointer<OrderBoardForm> self(this);
    const WindowWait wait(this);
    const qint32 orderNo = static_cast<qint32>(ToNumber(SPR->text(1, row)));
    const QString stateBefore = SPR->text(how.stateColumn, row);
    const BoardRefreshPause pause(Timer_Refresh);
    if (g_Shell.g_LinkTavok) ClearPosAction();
    ShowCurrentWork(how.workTitle);
    if (how.open) how.open(orderNo);
    if (!self || WindowUnloaded(this)) return 0;
    ShowCurrentWork(how.boardTitle);
    cob상태->setCurrentIndex(0);
    forceLoad(orderNo);
    if (!self || WindowUnloaded(this)) return 0;
    const int now = SPR->findRow(1, QString::number(orderNo));
    const QString payment = now > 0 ? SPR->text(how.paymentColumn, now) : QString();
    if (g_Shell.g_LinkTavok) ActOnPosAction(how.board, orderNo, !how.mayRaise || how.mayRaise(stateBefore, payment));
    return orderNo;
}

void OrderBoardForm::printOrder(PosBoard board, const OwnOrderPointer& row, bool slip, const QString& extra,
                                const QString& channel) {
    // An order the board shows by its number only prints nothing: no slip comes from a reply a
    // customer's text shaped, nor for a record that points at no order.
    if (m_needsLook.contains(row.cells.value(0))) {
        // Its load did not fail, and pressing again would not print it: staff are told why.
        tellNeedsLookHeld(row, QStringLiteral("출력하지 않았습니다. 주문을 열어 확인해주세요."));
        return;
    }
    if (!g_Shell.g_LinkTavok) {
        // The spool loads the order again when it prints; the job is queued only for an order
        // whose own reply showed the row.
        if (ownOrderAgrees(row))
            PRN_출력표시(slip ? 0 : 1, board == PosBoard::Delivery ? 1 : 0, QString::number(row.orderNo), extra);
        return;
    }
    printThroughPos(board, row, slip, channel);
}

void OrderBoardForm::printThroughPos(PosBoard board, const OwnOrderPointer& row, bool slip, const QString& channel) {
    QPointer<OrderBoardForm> self(this);
    showWait(true);
    // The hand-off's load is the order's own: it serves as the check as well.
    const PosHandoffLoad load = LoadPosHandoff(board, row.orderNo,
                                               slip ? QStringLiteral("eCmd전표출력()") : QStringLiteral("eCmd출고증출력()"), channel);
    if (!self || WindowUnloaded(this)) return;
    showWait(false);
    // Nothing of an order that did not come whole, or not as its row showed it, reaches the POS
    // program.
    if (!ownReplyAgrees(row, load.reply, load.answered, load.whole())) return;
    WritePosHandoff(board, slip ? PosTarget::Slip : PosTarget::Release, row.orderNo, load.text, false);
}

OwnOrderPointer OrderBoardForm::rowPointer(int row) const { return OwnOrderPointerOf(m_kind, shownCells(row)); }

std::optional<OwnOrderLoad> OrderBoardForm::loadOwnOrderWaiting(const OwnOrderPointer& row) {
    QPointer<OrderBoardForm> self(this);
    showWait(true);
    // The wait picture's pass of events may have run a logout or the board's unload: nothing is
    // asked then (a logout's request would go without the store's login).
    if (!self || WindowUnloaded(this)) return std::nullopt;
    const OwnOrderLoad load = LoadOwnOrder(m_kind, row);
    if (!self || WindowUnloaded(this)) return std::nullopt;
    showWait(false);
    return load;
}

bool OrderBoardForm::ownOrderAgrees(const OwnOrderPointer& row, const HandStep& step) {
    const std::optional<OwnOrderLoad> loaded = loadOwnOrderWaiting(row);
    if (!loaded) return false;
    const OwnOrderLoad& load = *loaded;
    if (const auto look = m_needsLook.constFind(row.cells.value(0)); look != m_needsLook.cend()) {
        // Shown by its number only, by the board's own verdict: staff chose the command by hand,
        // and the server, which holds the order, is there to answer it, where the order stood
        // when the board found it so.
        OwnOrderPointer byHand = row;
        byHand.lookStates = *look;
        const OwnPressVerdict verdict = JudgeOwnPress(m_kind, byHand, load, {.byHand = true});
        if (verdict.press == OwnPress::Go) return HandStepConfirmed(m_kind, row.orderNo, load.reply, step, m_kind.formName);
        if (verdict.press == OwnPress::MovedOn)
            tellMovedOn(row, verdict.state);
        else
            MsgBox(kPosLoadFailed, MsgIcon::Exclamation);
        return false;
    }
    return ownReplyAgrees(row, load.reply, load.answered, load.whole);
}

bool OrderBoardForm::ownReplyAgrees(const OwnOrderPointer& row, const QString& reply, bool answered, bool whole) {
    // Nothing is printed or handed over for an order the board shows by its number only.
    if (m_needsLook.contains(row.cells.value(0))) {
        tellNeedsLookHeld(row, QStringLiteral("명령을 보내지 않았습니다. 주문을 열어 확인해주세요."));
        return false;
    }
    OwnOrderLoad load;
    load.reply = reply;
    load.answered = answered;
    load.whole = whole;
    const OwnPressVerdict verdict = JudgeOwnPress(m_kind, row, load);
    switch (verdict.press) {
    case OwnPress::Go: return true;
    case OwnPress::Shaped: lookAtOwnOrder(row, reply); break;
    case OwnPress::Changed:
    case OwnPress::NoOrder:
        // Only an answer that shows another order than the row's makes the row distrusted; one
        // that holds no order (nothing at all, or broken off before the order's state) may be the
        // server's failure once, and the row stays as the list gives it.
        if (verdict.differs)
            refuseOwnOrder(row);
        else
            MsgBox(OwnOrderRefusedText(m_kind, row.orderNo, OwnOrderShownName(m_kind, row.cells)), MsgIcon::Exclamation);
        break;
    case OwnPress::LoadFailed: MsgBox(kPosLoadFailed, MsgIcon::Exclamation); break;
    case OwnPress::MovedOn: tellMovedOn(row, verdict.state); break;
    }
    return false;
}

bool OrderBoardForm::showOwnCommand(const OwnOrderPointer& pressed, const HandStep& step) {
    const QString key = pressed.cells.value(0);
    if (!key.isEmpty()) m_ownMovedAt.insert(key, OwnMove{++m_ownMoves, m_pressIndex, step});
    const int r = key.isEmpty() ? 0 : SPR->findRow(1, key);
    if (r <= 0) return true;
    const bool look = m_needsLook.contains(key);
    // A row the reload wrote anew shows what the server holds already.
    if (!look && SPR->text(m_kind.wordColumn, r) != pressed.state) return true;
    const std::optional<OwnOrderLoad> loaded = loadOwnOrderWaiting(pressed);
    if (!loaded) return false;
    const OwnOrderLoad& load = *loaded;
    const int now = SPR->findRow(1, key);
    if (now <= 0 || !load.answered) return true;
    if (look) {
        // Only an answer that holds the order (shaped still, or whole) says where it stands.
        if (!m_needsLook.contains(key) || (!load.whole && !OwnReplyNeedsLook(true, load.reply))) return true;
        const QString states = OwnReplyStates(load.reply);
        m_needsLook.insert(key, states);
        if (findings().lookedAt.contains(key)) findings().lookedAt.insert(key, states);
        return true;
    }
    // The row's own order, whole, at the state the command moved it to: the row shows that state.
    const std::optional<QString> state = load.whole ? OwnReplyOtherState(m_kind, pressed, load.reply) : std::nullopt;
    if (!state || SPR->text(m_kind.wordColumn, now) != pressed.state) return true;
    BoardRow row;
    row.cells = rowCells(now);
    row.cells[m_kind.wordColumn - 1] = *state;
    row.fore = SPR->cellFore(1, now);
    writeRow(now, row, false);
    if (gridMatchesShown()) {
        auto next = std::make_shared<BoardSnapshot>(*m_shown);
        next->rows[static_cast<size_t>(now - 1)] = ShownBoardRow{UnknownRecordDigest(), row};
        m_shown = std::move(next);
    }
    WriteLog(m_kind.formName + QStringLiteral(" ... 주문 ") + key + QStringLiteral(": 보낸 명령으로 ") + *state +
             QStringLiteral(" 상태, 목록이 다시 읽히기 전까지 행에 표시"));
    return true;
}

void OrderBoardForm::lookAtOwnOrder(const OwnOrderPointer& row, const QString& reply) {
    const QString key = row.cells.value(0);
    WriteLog(m_kind.formName + QStringLiteral(" ... 주문 ") + QString::number(row.orderNo) +
             QStringLiteral(": 고객이 입력한 내용 때문에 주문을 읽지 못해 확인 필요로 표시"));
    if (!key.isEmpty() && row.orderNo > 0) {
        const QString states = OwnReplyStates(reply);
        findings().lookedAt.insert(key, states);
        if (const int r = SPR->findRow(1, key); r > 0 && SameDistrustedRow(m_kind, rowCells(r), row.cells)) {
            const BoardRow look = NeedsLookRow(m_kind, key, int(row.cells.size()), states);
            writeRow(r, look, false);
            noteRowVerdict(key, look);
            showGridTotal();
            tellUnreadRecords();
            버튼_활성화();
        }
    }
    tellNeedsLookHeld(row, QStringLiteral("명령을 보내지 않았습니다. 주문을 열어 확인해주세요."));
}

void OrderBoardForm::tellNeedsLookHeld(const OwnOrderPointer& row, const QString& heldBack) {
    MsgBox(NeedsLookSentence(m_kind.listWord, m_kind.entryWord, QString::number(row.orderNo), heldBack), MsgIcon::Exclamation);
}

void OrderBoardForm::tellMovedOn(const OwnOrderPointer& row, const QString& shownState) {
    // Another device moved the order on, sent it back or cancelled it: the row is only out of
    // date. Nothing is sent, and the list shows where the order stands now.
    WriteLog(m_kind.formName + QStringLiteral(" ... 주문 ") + QString::number(row.orderNo) +
             QStringLiteral(": 이미 ") + shownState + QStringLiteral(" 상태라 명령을 보내지 않음"));
    QPointer<OrderBoardForm> self(this);
    const int loads = loadCount();
    // A board may hold the load back (one in the middle of its own command's walk loads after it).
    const bool loaded = forceLoad(0) && loadCount() > loads;
    if (!self || WindowUnloaded(this)) return;
    // A list read now that still gives the row as it was, against its order's own reply: the
    // record disagrees with the order, and is no move made elsewhere.
    const QString key = row.cells.value(0);
    if (const int r = SPR->findRow(1, key);
        loaded && r > 0 && !m_needsLook.contains(key) && SPR->text(m_kind.wordColumn, r) == row.state) {
        refuseOwnOrder(row);
        return;
    }
    MsgBox(OwnOrderMovedOnText(m_kind, row.orderNo, shownState, OwnOrderShownName(m_kind, row.cells)), MsgIcon::Information);
}

void OrderBoardForm::refuseOwnOrder(const OwnOrderPointer& row) {
    const QString key = row.cells.value(0);
    WriteLog(m_kind.formName + QStringLiteral(" ... 주문 ") + QString::number(row.orderNo) +
             QStringLiteral(": 주문을 불러온 내용이 목록과 달라 명령을 보내지 않음"));
    if (!key.isEmpty()) {
        findings().distrusted.insert(key, row.cells);
        // The row shows it at once, wherever a load moved it meanwhile; the next whole load keeps it.
        if (const int r = SPR->findRow(1, key); r > 0 && SameDistrustedRow(m_kind, rowCells(r), row.cells)) {
            BoardRow unread;
            unread.cells = row.cells;
            MarkUnreadRow(unread, m_kind.wordColumn);
            // What an own reply said of its record before no longer stands: the next load asks again.
            if (gridMatchesShown())
                if (const quint64 key = m_shown->rows[static_cast<size_t>(r - 1)].restKey) OwnReplyMemory::Forget(m_kind.index, key);
            writeRow(r, unread, false);
            noteRowVerdict(key, unread);
            if (r == SPR->activeRow()) {
                SPR->setActiveRow(0);
                SPR->clearSelection();
            }
            // Nothing of it counts in the total any more.
            showGridTotal();
            tellUnreadRecords();
        }
    }
    MsgBox(OwnOrderDiffersText(m_kind, row.orderNo, OwnOrderShownName(m_kind, row.cells)), MsgIcon::Exclamation);
}

void OrderBoardForm::tellUnreadRecords() {
    QStringList looks, keys;
    std::vector<const BoardRow*> shown;
    const bool shownRows = gridMatchesShown();
    for (int r = 1; r <= SPR->maxRows(); ++r) {
        keys << SPR->text(1, r);
        shown.push_back(shownRows ? &m_shown->rows[static_cast<size_t>(r - 1)].row : nullptr);
        if (!keys.back().isEmpty() && needsLookRow(r)) looks << keys.back();
    }
    const UnreadOrders unread = UnreadBoardRows(keys, shown);
    QStringList lines;
    if (unread.count() > 0) lines << UnreadRecordsText(m_kind, unread);
    if (!looks.isEmpty()) lines << NeedsLookText(m_kind, looks);
    const QString text = lines.join(u' ');
    if (text == m_toldUnread) return;
    m_toldUnread = text;
    const QString key = UnreadRecordsNoticeKey(m_kind);
    if (text.isEmpty())
        ClearNotice(key);
    else
        ShowNotice(text, key, NoticeEnd::WhenDismissed);
}

void OrderBoardForm::tellNotLoaded(int n, const BoardLoadResult& result) {
    // A load of one order's row says nothing of the rest of the list.
    if (n > 0 && result.notLoaded.isEmpty()) return;
    // A first step names nothing yet: its second one loads them.
    if (!result.waiting.isEmpty()) return;
    // The next reads of the kind's list (the board's and the poll's) weigh these beyond the cap first.
    const QSet<QString> left(result.notLoaded.cbegin(), result.notLoaded.cend());
    if (n > 0)
        OwnReplyMemory::AddLeftOut(m_kind.index, left);
    else
        OwnReplyMemory::SetLeftOut(m_kind.index, left);
    // Told once while the same numbers stand, like the numbers not loaded.
    const QString typed = result.typedNumbers.isEmpty() ? QString() : TypedNumbersText(m_kind.listWord, result.typedNumbers);
    // A board opened again may find the notice an earlier opening left: none now clears it.
    if (n <= 0 && (typed != m_toldTyped || typed.isEmpty())) {
        m_toldTyped = typed;
        if (typed.isEmpty()) {
            ClearNotice(TypedNumbersNoticeKey(m_kind));
        } else {
            WriteLog(m_kind.formName + QStringLiteral(" ... ") + typed);
            ShowNotice(typed, TypedNumbersNoticeKey(m_kind), NoticeEnd::WhenDismissed);
        }
    }
    const QString text = result.notLoaded.isEmpty() ? QString() : NotLoadedText(m_kind, result.notLoaded);
    if (text == m_toldNotLoaded) return;
    m_toldNotLoaded = text;
    const QString key = NotLoadedNoticeKey(m_kind);
    if (text.isEmpty()) {
        ClearNotice(key);
        return;
    }
    WriteLog(m_kind.formName + QStringLiteral(" ... ") + text);
    ShowNotice(text, key, NoticeEnd::WhenDismissed);
}

void OrderBoardForm::showWait(bool on) {
    ShowWaitSign(picWait, on);
}

bool OrderBoardForm::readServiceState() {
    QPointer<OrderBoardForm> self(this);
    showWait(true);
    const ServiceState state = ::Load_기능상태();
    if (!self) return false;
    showWait(false);
    if (state.valid) showServiceState(state);
    return true;
}

void OrderBoardForm::readServiceStateInBackground() {
    QPointer<OrderBoardForm> self(this);
    RunInBackground(BoardLane(m_kind.index), m_stateBusy, this, [] { return ::Load_기능상태(); },
                    [self](const ServiceState& state) {
                        if (self && state.valid) self->showServiceState(state);
                    });
}

void OrderBoardForm::toggleServiceSwitch(bool& on, const QString& checkT1, const std::function<void()>& reread) {
    UserRequestScope request(this, m_switchBusy);
    if (!request.acquired()) return;
    on = !on;
    showWait(true);
    const WriteOutcome outcome = Save_OnOff(checkT1, on);
    if (!request.alive()) return;
    showWait(false);
    if (outcome == WriteOutcome::Unknown)
        SettleWrite(this, outcome, {UnknownSwitchText(), reread});
    else if (reread)
        reread();
}

bool OrderBoardForm::showBoardDialog(QDialog* dialog, const QString& work, const QString& back, int reload, bool shadow) {
    if (!mayOpenDialog()) return false;
    QPointer<OrderBoardForm> self(this);
    const WindowWait wait(this);
    Timer_Refresh->stop();
    std::optional<ShadowBackdrop> backdrop;
    if (shadow) backdrop.emplace(this);
    ShowCurrentWork(work);
    execDialog(dialog);
    if (!self || WindowUnloaded(this)) return false;
    backdrop.reset();
    ShowCurrentWork(back);
    forceLoad(reload);
    if (!self || WindowUnloaded(this)) return false;
    Timer_Refresh->start();
    return true;
}

void OrderBoardForm::startLoad(int n, LoadStart how, BoardLoadGate::Done done) {
    // The refresh timer's load leaves the total and the wait picture as they are: only what
    // the reply changes is painted again.
    if (how != LoadStart::Quiet) {
        합계->clear();
        picWait->raise();
        picWait->show();
    }
    const int marked = BoardMarkedBox(m_kind, cob상태->currentIndex());
    for (int i = 0; i < fr건수.size(); ++i) fr건수[i]->setMarked(i == marked);
    if (CountBox* box = fr건수.value(marked); box && !box->marked()) box->raise();
    const auto index = static_cast<size_t>(m_kind.index);
    BoardLoadJob job;
    job.n = n;
    job.listBody = BoardListBody(m_kind, filter());
    job.formatter = rowFormatter();
    // Only a whole load formats every row again: a load of some rows leaves the flag for it.
    if (n == 0) {
        job.reformat = m_reformat;
        m_reformat = false;
    }
    job.shown = m_shown;
    if (n < 0)
        for (int r = SPR->maxRows(); r >= 1; --r) job.gridCells.insert(SPR->text(1, r), rowCells(r));
    else if (const int r = n > 0 ? SPR->findRow(1, QString::number(n)) : 0)
        job.gridCells.insert(SPR->text(1, r), rowCells(r));
    job.amountColumn = amountColumn();
    job.lookedAt = findings().lookedAt;
    const BoardFilter f = filter();
    job.resolution.days = ListDaysOf(f.allDates, f.from, f.to, f.skipBeforeToday, WallNow().date());
    job.resolution.inDoubt = findings().polledDoubt;
    // A row refused a command for showing another order than its own reply: its number is settled
    // by its own reply again, and one that agrees shows it.
    for (auto it = findings().distrusted.cbegin(); it != findings().distrusted.cend(); ++it) job.resolution.inDoubt.insert(it.key());
    job.resolution.select = BoardSelectWord(m_kind, f.state);
    job.selectEntry = f.state;
    // A whole load settles them; its verdicts then stand while the records do.
    QSet<QString> doubts;
    if (n == 0) doubts = std::exchange(findings().polledDoubt, {});
    job.lastSettings = g_BoardReplies.g_LastStateReply[index];
    job.lastList = g_BoardReplies.g_LastListReply[index];
    const BoardKind* kind = &m_kind;
    auto pending = std::make_shared<PendingBoardLoad>();
    QPointer<OrderBoardForm> self(this);
    // The load reads the ticks as they stand now; what changes from here on is noted.
    m_staffChanged.clear();
    const bool handed = RunInBackground(
        BoardLane(m_kind.index), m_laneBusy, this, [kind, job, pending] { return LoadBoardList(*kind, job); },
        [self, n, done, pending, doubts, job](BoardLoadResult result) {
            if (!self) return;
            if (result.failed) {
                self->keepShownList(result, doubts, job.reformat);
            } else {
                self->applyLoad(n, result);
                // The rows of every order that stands outside values are shown: now the numbers
                // only typed text gives.
                if (self && !result.waiting.isEmpty()) {
                    self->loadTypedNumbers(job, result, done, pending);
                    return;
                }
            }
            if (self) done(!result.failed);
        });
    // The guard lets one load through at a time, so the lane is free; should it not be, the
    // load ends as failed.
    if (!handed) done(false);
}

void OrderBoardForm::loadTypedNumbers(BoardLoadJob job, const BoardLoadResult& first, BoardLoadGate::Done done,
                                      std::shared_ptr<PendingBoardLoad> pending) {
    const auto index = static_cast<size_t>(m_kind.index);
    job.listRead = first.listRead;
    job.read = first.read;
    job.settingsRead = first.settingsReply;
    job.reformat = false;
    job.shown = m_shown;
    job.lastSettings = g_BoardReplies.g_LastStateReply[index];
    job.lastList = g_BoardReplies.g_LastListReply[index];
    m_staffChanged.clear();
    const BoardKind* kind = &m_kind;
    QPointer<OrderBoardForm> self(this);
    const bool handed = RunInBackground(
        BoardLane(m_kind.index), m_laneBusy, this, [kind, job, pending] { return LoadBoardList(*kind, job); },
        [self, done, pending](BoardLoadResult result) {
            if (!self) return;
            // The list was read whole already: this step fails nothing of it.
            if (!result.failed) self->applyLoad(0, result);
            if (self) done(true);
        });
    if (!handed) done(true);
}

QStringList OrderBoardForm::staffCellsOf(int row) const {
    QStringList values;
    for (const int c : m_kind.staffColumns) values << SPR->text(c, row);
    return values;
}

void OrderBoardForm::noteStaffChange(int row) {
    const QString order = SPR->text(1, row);
    if (!order.isEmpty() && !m_staffChanged.contains(order)) m_staffChanged.insert(order, staffCellsOf(row));
}

void OrderBoardForm::keepShownList(const BoardLoadResult& result, const QSet<QString>& doubts, bool reformat) {
    // Only what the log compares against moves on: the rows, counts, selection and ticks stay as
    // staff see them, and what this load would have settled waits for the next one.
    const auto index = static_cast<size_t>(m_kind.index);
    g_BoardReplies.g_LastStateReply[index] = result.lastSettings;
    g_BoardReplies.g_LastListReply[index] = result.lastList;
    findings().polledDoubt.unite(doubts);
    m_reformat = m_reformat || reformat;
    m_staffChanged.clear();
    // The total the load cleared as it began is the total of the rows still shown.
    showGridTotal();
    ShowNotice(BoardListFailedText(m_kind, m_listApplied), BoardListFailedNoticeKey(m_kind));
}

void OrderBoardForm::applyLoad(int n, const BoardLoadResult& result) {
    const auto index = static_cast<size_t>(m_kind.index);
    g_BoardReplies.g_LastStateReply[index] = result.lastSettings;
    g_BoardReplies.g_LastListReply[index] = result.lastList;
    ClearNotice(BoardListFailedNoticeKey(m_kind));
    m_listApplied = true;
    if (!m_kind.settingsPath.isEmpty()) readSettingsReply(result.settingsReply);
    // From here on a step that fails is passed over.
    readListHead(result.listHead);
    const QList<qint32>& counts = result.counts;
    for (int i = 0; i < lbl건수.size() && i < counts.size(); ++i) {
        const QString label = BoardCountLabel(counts[i]);
        if (lbl건수[i]->text() != label) lbl건수[i]->setText(label);
    }
    ShowBoardCount(m_kind.index, counts.value(m_kind.newCountBox), counts.value(m_kind.allCountBox));
    // The selection belongs to the order, not to its row: rows are written over in place and
    // move, so the order staff chose is found again by its number afterwards.
    const int selectedRow = commandRow();
    const QString selectedOrder = selectedRow ? SPR->text(1, selectedRow) : QString();
    // The load read the ticks as they stood at its start: what staff (or a press that took its
    // ticks) changed while it was out stays as they left it.
    QHash<QString, QStringList> staffKept;
    for (auto it = m_staffChanged.cbegin(); it != m_staffChanged.cend(); ++it)
        if (const int r = SPR->findRow(1, it.key()); r > 0)
            if (QStringList now = staffCellsOf(r); now != it.value()) staffKept.insert(it.key(), std::move(now));
    m_staffChanged.clear();
    if (n == 0)
        writeWholeList(result);
    else
        writeSomeRows(n, result);
    tellNotLoaded(n, result);
    if (selectedRow) reselect(selectedOrder);
    for (auto it = staffKept.cbegin(); it != staffKept.cend(); ++it) {
        if (const int r = SPR->findRow(1, it.key()); r > 0)
            for (qsizetype i = 0; i < m_kind.staffColumns.size(); ++i)
                if (const int c = m_kind.staffColumns.at(i); SPR->text(c, r) != it.value().value(i)) SPR->setText(c, r, it.value().value(i));
    }
    // A number a row shows again after a load of its records was settled by an own reply that
    // agreed: its mark goes.
    for (auto it = findings().distrusted.begin(); it != findings().distrusted.end();)
        it = (n <= 0 || it.key() == QString::number(n)) && SPR->findRow(1, it.key()) > 0 ? findings().distrusted.erase(it)
                                                                                         : std::next(it);
    applyColumnSwitches();
}

bool OrderBoardForm::gridMatchesShown() const {
    const auto& rows = m_shown->rows;
    if (SPR->maxRows() != static_cast<int>(rows.size())) return false;
    for (int r = 1; r <= SPR->maxRows(); ++r)
        if (SPR->text(1, r) != rows[static_cast<size_t>(r - 1)].row.key()) return false;
    return true;
}

void OrderBoardForm::writeWholeList(const BoardLoadResult& result) {
    // The list as the reply has it, written over the rows in place: only the rows whose
    // order or texts changed are written, so selection, scroll and the rest of the paint stay.
    const auto& rows = result.next->rows;
    if (gridMatchesShown()) {
        for (const auto& [from, to] : result.moves) SPR->moveRow(from, to);
        SPR->setMaxRows(static_cast<int>(rows.size()));
        for (const int r : result.changed) writeRow(r, rows[static_cast<size_t>(r - 1)].row, true);
        // Staff change the cells of the columns they may edit (ticks): a whole load writes
        // them back too.
        const QList<int>& editable = m_kind.staffColumns;
        for (int r = 1; !editable.isEmpty() && r <= SPR->maxRows(); ++r) {
            const QStringList& cells = rows[static_cast<size_t>(r - 1)].row.cells;
            for (const int c : editable)
                if (c <= cells.size() && SPR->text(c, r) != cells.at(c - 1)) {
                    writeRow(r, rows[static_cast<size_t>(r - 1)].row, true);
                    break;
                }
        }
    } else {
        SPR->setMaxRows(static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) writeRow(static_cast<int>(i) + 1, rows[i].row, true);
    }
    m_needsLook.clear();
    for (const ShownBoardRow& r : rows)
        if (r.row.needsLook) m_needsLook.insert(r.row.key(), r.row.lookStates());
    m_shown = result.next;
    showTotal(result.total);
    // A verdict found by a command goes with its number.
    if (!findings().lookedAt.isEmpty()) {
        QSet<QString> listed;
        for (const ShownBoardRow& r : rows) listed.insert(r.row.key());
        for (auto it = findings().lookedAt.begin(); it != findings().lookedAt.end();) it = listed.contains(it.key()) ? std::next(it) : findings().lookedAt.erase(it);
    }
}

void OrderBoardForm::writeSomeRows(int n, const BoardLoadResult& result) {
    // Each row is written into the row of its order (a whole list over the rows shown adds
    // the orders it does not show); what the grid shows is kept beside it, without the
    // digests of these rows, which the next whole load formats again.
    // Should the grid have gone its own way, nothing of it is kept beside it: the next whole
    // load writes every row.
    std::shared_ptr<BoardSnapshot> next =
        gridMatchesShown() ? std::make_shared<BoardSnapshot>(*m_shown) : std::shared_ptr<BoardSnapshot>();
    const RecordDigest unknown = UnknownRecordDigest();
    QHash<QString, int> rowOf;
    if (n < 0)
        for (int r = SPR->maxRows(); r >= 1; --r) rowOf.insert(SPR->text(1, r), r);
    for (size_t i = 0; i < result.rows.size(); ++i) {
        const BoardRow& row = result.rows[i];
        const QString key = result.rowsOf.size() > i && !result.rowsOf[i].isEmpty() ? result.rowsOf[i] : row.key();
        int r = n < 0 ? rowOf.value(key, 0) : SPR->findRow(1, key);
        if (r == 0) {
            if (n > 0) continue;
            r = SPR->maxRows() + 1;
            SPR->setMaxRows(r);
            rowOf.insert(key, r);
            if (next) next->rows.push_back(ShownBoardRow{unknown, row});
        } else if (next) {
            next->rows[static_cast<size_t>(r - 1)] = ShownBoardRow{unknown, row};
        }
        writeRow(r, row, false);
        noteRowVerdict(key, row);
        if (n > 0) {
            const int to = keepSorted(r);
            if (next && to != r) {
                ShownBoardRow moving = std::move(next->rows[static_cast<size_t>(r - 1)]);
                next->rows.erase(next->rows.begin() + (r - 1));
                next->rows.insert(next->rows.begin() + (to - 1), std::move(moving));
            }
        }
    }
    m_shown = next ? std::shared_ptr<const BoardSnapshot>(std::move(next)) : std::make_shared<const BoardSnapshot>();
    showGridTotal();
}

void OrderBoardForm::noteRowVerdict(const QString& key, const BoardRow& row) {
    if (key.isEmpty()) return;
    if (row.needsLook && row.key() == key)
        m_needsLook.insert(key, row.lookStates());
    else
        m_needsLook.remove(key);
}

bool OrderBoardForm::needsLookRow(int row) const {
    return row >= 1 && row <= SPR->maxRows() && m_needsLook.contains(SPR->text(1, row));
}

void OrderBoardForm::takePolledDoubt(const QString& number) {
    // Not shown (yet): the next whole load settles it all the same.
    if (SPR->findRow(1, number) <= 0) return;
    int n = 0;
    m_gate.force(0);
    m_nextStart = LoadStart::Quiet;
    Load_검색(n);
}

int OrderBoardForm::amountColumn() const { return SPR->maxCols() >= m_kind.amountColumn ? m_kind.amountColumn : 0; }

void OrderBoardForm::showGridTotal() {
    showTotal(BoardRowsTotal(amountColumn(), SPR->maxRows(), [this](int c, int r) { return SPR->text(c, r); }));
}

void OrderBoardForm::showTotal(qint64 total) {
    const QString text = FormatThousands(total);
    if (합계->text() != text) 합계->setText(text);
}

void OrderBoardForm::writeRow(int row, const BoardRow& r, bool stateBlue) {
    QHash<int, QColor> cellFore;
    if (stateBlue && m_kind.stateColumn > 0)
        cellFore.insert(m_kind.stateColumn, kStateColumnColour);
    else if (m_kind.keepStateColour && m_kind.stateColumn > 0 && row <= SPR->maxRows())
        cellFore.insert(m_kind.stateColumn, SPR->cellFore(m_kind.stateColumn, row));
    for (const int col : m_kind.alertColumns) cellFore.insert(col, kAlertColumnColour);
    SPR->writeRow(row, r.cells, rowFore(r), cellFore);
}

int OrderBoardForm::keepSorted(int row) {
    const int col = m_kind.sortColumn;
    if (col <= 0 || row < 1 || row > SPR->maxRows()) return row;
    const QString key = SPR->text(col, row);
    int to = row;
    while (to > 1 && key < SPR->text(col, to - 1)) --to;
    if (to == row)
        while (to < SPR->maxRows() && SPR->text(col, to + 1) < key) ++to;
    SPR->moveRow(row, to);
    return to;
}

QStringList OrderBoardForm::rowCells(int row) const {
    QStringList cells;
    for (int c = 1; c <= SPR->maxCols(); ++c) cells << SPR->text(c, row);
    return cells;
}

void OrderBoardForm::reselect(const QString& order) {
    const int row = order.isEmpty() ? 0 : SPR->findRow(1, order);
    if (row > 0) {
        if (SPR->activeRow() != row) SPR->setActiveRow(row);
        return;
    }
    // The order left the list: nothing stays selected, so no command acts on another order.
    SPR->setActiveRow(0);
    SPR->clearSelection();
}

void OrderBoardForm::closing(int n) {
    if (n == 0 && m_kind.stateColumn > 0)
        for (int r = 1; r <= SPR->maxRows(); ++r) SPR->setCellColours(m_kind.stateColumn, r, QColor(), kStateColumnColour);
    if (!picWait->isHidden()) picWait->hide();
    tellUnreadRecords();
    버튼_활성화();
}

void OrderBoardForm::CMD_Click(int index) { runPress(index, pressedNow(index)); }

void OrderBoardForm::runPress(int index, const Pressed& pressed) {
    QPushButton* b = CMD.value(index);
    if (!b) return;
    WriteLog(QStringLiteral("CMD_Click Start CMD(%1).Enabled := %2")
                 .arg(index)
                 .arg(pressed.taken ? QStringLiteral("True") : QStringLiteral("False")));
    if (!pressed.taken) return;
    // A press handed on before a request of the board and run inside its wait, or behind input
    // held meanwhile, waits for its turn with what it read.
    if (inputWaits()) {
        holdPress(index, pressed);
        return;
    }
    UserRequestScope request(this);
    if (!request.acquired()) return;
    b->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    m_press = pressed;
    m_pressIndex = index;
    // A command on the ticked entries takes them with it as it starts: a tick shown while it runs
    // is one staff set for what comes after it.
    untickTaken(index, pressed);
    if (index == 0)
        forceLoad(0);
    else
        runCommand(index);
    if (!request.alive()) return;
    m_press.reset();
    b->setEnabled(true);
    버튼_활성화();
}

void OrderBoardForm::countBoxClicked(int box) {
    cob상태->setCurrentIndex(m_kind.boxFilter.value(box, 0));
    CMD_Click(0);
}

void OrderBoardForm::firstActivation() {
    // The first load is not waited for: the main window opens the four boards one after the
    // other, and their first requests go out together. The wait picture shows until it ends.
    QPointer<OrderBoardForm> self(this);
    m_nextStart = LoadStart::Shown;
    CMD_Click(0);
    if (!self) return;
    m_nextStart = LoadStart::Waited;
    Timer_Refresh->start();
}
