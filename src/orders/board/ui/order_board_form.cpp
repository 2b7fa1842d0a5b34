#include "orders/board/ui/order_board_form.h"

#include "analysis/ui/frm_stats.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "orders/board/board_replies.h"
#include "orders/board/ui/switch_picture.h"
#include "printing/print_spool.h"
#include "state/program_state.h"
#include "state/main_surface.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QDialog>
#include <QHBoxLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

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
    m_marked = marked;
    const QColor c = marked ? kBoxMarked : kBoxPlain;
    setStyleSheet(QStringLiteral("CountBox { border: 2px solid %1; background: white; } "
                                 "CountBox > QFrame { border: 1px solid %1; background: %2; }")
                      .arg(c.name(), marked ? QStringLiteral("#ffecec") : QStringLiteral("#eef0fb")));
}

void CountBox::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT clicked();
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
    SPR->setSelectionBehavior(QAbstractItemView::SelectRows);
    SPR->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR->setGradientHeader(true);
    layout->addWidget(SPR, 1);

    auto* bottom = new QHBoxLayout;
    for (int i = 0; i < commandCaptions.size(); ++i) {
        auto* b = new QPushButton(commandCaptions.at(i), this);
        b->setObjectName(QStringLiteral("CMD_%1").arg(i));
        CMD.append(b);
        bottom->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, i] { CMD_Click(i); });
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
    // A board without a least interval loads every time it is asked; a load asked for while
    // one runs (a refresh tick inside the wait for the server) is kept and runs once after it.
    if (m_kind.minIntervalMs == 0) m_gate.force(n);
    BoardLoadGate::Steps steps;
    steps.load = [self](int k) { return self && self->loadList(k); };
    steps.closing = [self](int k) {
        if (self) self->closing(k);
    };
    return m_gate.run(n, steps) != BoardLoadGate::Outcome::Failed;
}

bool OrderBoardForm::forceLoad(int n) {
    m_gate.force(n);
    return Load_검색(n);
}

void OrderBoardForm::showPolledOrder(qint32 orderNo) {
    cob상태->setCurrentIndex(0);
    const bool shown = SPR->findRow(1, QString::number(orderNo)) > 0;
    forceLoad(shown && !loading() ? orderNo : 0);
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
    return row >= 1 && row <= SPR->maxRows() ? row : 0;
}

int OrderBoardForm::selectedOrderRow() {
    const int row = commandRow();
    if (row == 0) MsgBox(QStringLiteral("선택된 주문이 없습니다."));
    return row;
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
    ShowServiceSwitch(c.onOff, false);
    c.settings = new QPushButton(QStringLiteral("설정"), this);
    c.settings->setObjectName(QStringLiteral("cmd설정"));
    c.stats = new QPushButton(QStringLiteral("통계"), this);
    c.stats->setObjectName(QStringLiteral("cmd통계"));
    return c;
}

bool OrderBoardForm::clickCell(int col, int row, int opensColumn, const std::function<void(int, int)>& doubleClick) {
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return false;
    SPR->setActiveRow(row);
    if (col == opensColumn && doubleClick) doubleClick(col, row);
    return true;
}

void OrderBoardForm::doubleClickCell(int col, int row, const std::function<void(int)>& open) {
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return;
    UserRequestScope request(this);
    if (!request.acquired()) return;
    SPR->setActiveRow(row);
    if (open) open(row);
}

BoardRefreshPause::BoardRefreshPause(QTimer* timer) : m_timer(timer) { m_timer->stop(); }

BoardRefreshPause::~BoardRefreshPause() {
    if (m_timer) m_timer->start();
}

qint32 OrderBoardForm::runDetailSequence(int row, const DetailOpening& how) {
    QPointer<OrderBoardForm> self(this);
    const qint32 orderNo = static_cast<qint32>(ToNumber(SPR->text(1, row)));
    const QString stateBefore = SPR->text(how.stateColumn, row);
    const BoardRefreshPause pause(Timer_Refresh);
    if (g_Shell.g_LinkTavok) g_PosHandoff.g_PosAction = 0;
    ShowCurrentWork(how.workTitle);
    if (how.open) how.open(orderNo);
    if (!self) return 0;
    ShowCurrentWork(how.boardTitle);
    cob상태->setCurrentIndex(0);
    forceLoad(orderNo);
    if (!self) return 0;
    const int now = SPR->findRow(1, QString::number(orderNo));
    const QString payment = now > 0 ? SPR->text(how.paymentColumn, now) : QString();
    if (g_Shell.g_LinkTavok) ActOnPosAction(how.board, !how.mayRaise || how.mayRaise(stateBefore, payment));
    return orderNo;
}

void OrderBoardForm::printOrder(PosBoard board, qint32 orderNo, bool slip, const QString& extra, const QString& channel) {
    if (!g_Shell.g_LinkTavok) {
        PRN_출력표시(slip ? 0 : 1, board == PosBoard::Delivery ? 1 : 0, QString::number(orderNo), extra);
        return;
    }
    QPointer<OrderBoardForm> self(this);
    showWait(true);
    const QString text = LoadPosHandoffText(
        board, orderNo, slip ? QStringLiteral("eCmd전표출력()") : QStringLiteral("eCmd출고증출력()"), channel);
    if (self) showWait(false);
    WritePosHandoff(board, slip ? PosTarget::Slip : PosTarget::Release, text, false);
}

void OrderBoardForm::showWait(bool on) {
    ShowWaitSign(picWait, on);
}

std::optional<ServiceState> OrderBoardForm::readServiceState() {
    QPointer<OrderBoardForm> self(this);
    showWait(true);
    const ServiceState state = ::Load_기능상태();
    if (!self) return std::nullopt;
    showWait(false);
    return state;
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
    QPointer<OrderBoardForm> self(this);
    Timer_Refresh->stop();
    std::optional<ShadowBackdrop> backdrop;
    if (shadow) backdrop.emplace(this);
    ShowCurrentWork(work);
    dialog->exec();
    if (!self) return false;
    backdrop.reset();
    ShowCurrentWork(back);
    forceLoad(reload);
    if (!self) return false;
    Timer_Refresh->start();
    return true;
}

bool OrderBoardForm::loadList(int n) {
    QPointer<OrderBoardForm> self(this);
    합계->clear();
    const int index = m_kind.index;
    if (!m_kind.settingsPath.isEmpty()) {
        showWait(true);
        if (!self) return false;
        const ServerReply settings = BoardPost(m_kind.formName, QStringLiteral("Load_설정(1)"), m_kind.settingsPath,
                                               RequestBody(), g_BoardReplies.g_LastStateReply[index]);
        if (!self) return false;
        showWait(false);
        readSettingsReply(settings.text);
        if (const RecordDigest under(settings.text); !(under == m_formattedUnder)) {
            m_formattedRows.clear();
            m_formattedUnder = under;
        }
    }
    SPR->setReDraw(false);
    const int marked = BoardMarkedBox(m_kind, cob상태->currentIndex());
    for (int i = 0; i < fr건수.size(); ++i) fr건수[i]->setMarked(i == marked);
    fr건수.value(marked)->raise();
    showWait(true);
    if (!self) return false;
    const ServerReply list = BoardPost(m_kind.formName, QStringLiteral("Load_검색(1)"), m_kind.listPath,
                                       BoardListBody(m_kind, filter()), g_BoardReplies.g_LastListReply[index]);
    if (!self) return false;
    showWait(false);

    // From here on a step that fails is passed over.
    readListHead(list.text);
    const QList<qint32> counts = ReadBoardCounts(m_kind, list.text);
    for (int i = 0; i < lbl건수.size() && i < counts.size(); ++i) lbl건수[i]->setText(BoardCountLabel(counts[i]));
    ShowBoardCount(index, counts.value(m_kind.newCountBox), counts.value(m_kind.allCountBox));
    writeRows(n, list.text);
    applyColumnSwitches();
    // The reply's read positions would keep its text alive until other replies are read.
    ForgetTaggedReadPositions();
    return true;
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

void OrderBoardForm::keepSorted(int row) {
    const int col = m_kind.sortColumn;
    if (col <= 0 || row < 1 || row > SPR->maxRows()) return;
    const QString key = SPR->text(col, row);
    int to = row;
    while (to > 1 && key < SPR->text(col, to - 1)) --to;
    if (to == row)
        while (to < SPR->maxRows() && SPR->text(col, to + 1) < key) ++to;
    SPR->moveRow(row, to);
}

void OrderBoardForm::moveRowsInto(const std::vector<BoardRow>& rows) {
    // Only when the grid holds the same orders as the reply: then the rows whose place
    // changed are moved (the longest run already in order stays), and the writes that
    // follow touch only the rows whose texts changed. Otherwise the rows are written over
    // in place.
    const int n = static_cast<int>(rows.size());
    if (n == 0 || SPR->maxRows() != n) return;
    QHash<QString, int> wanted;
    wanted.reserve(n);
    for (int i = 0; i < n; ++i) wanted.insert(rows[static_cast<size_t>(i)].key(), i);
    std::vector<int> place(static_cast<size_t>(n));
    for (int r = 1; r <= n; ++r) {
        const auto it = wanted.constFind(SPR->text(1, r));
        if (it == wanted.constEnd()) return;
        place[static_cast<size_t>(r - 1)] = *it;
    }
    // The longest increasing run of wanted places, in grid order.
    std::vector<int> tails, tailAt, before(static_cast<size_t>(n), -1);
    for (int r = 0; r < n; ++r) {
        const int v = place[static_cast<size_t>(r)];
        const auto pos = std::lower_bound(tails.begin(), tails.end(), v) - tails.begin();
        if (pos > 0) before[static_cast<size_t>(r)] = tailAt[static_cast<size_t>(pos - 1)];
        if (pos == static_cast<long>(tails.size())) {
            tails.push_back(v);
            tailAt.push_back(r);
        } else {
            tails[static_cast<size_t>(pos)] = v;
            tailAt[static_cast<size_t>(pos)] = r;
        }
    }
    const int moves = n - static_cast<int>(tails.size());
    if (moves == 0 || moves > 64) return;
    std::vector<bool> stays(static_cast<size_t>(n), false);
    for (int r = tailAt.empty() ? -1 : tailAt.back(); r >= 0; r = before[static_cast<size_t>(r)])
        stays[static_cast<size_t>(place[static_cast<size_t>(r)])] = true;
    // The grid's order by wanted place, kept up to date as rows move.
    std::vector<int> order(place);
    for (int d = 0; d < n; ++d) {
        if (stays[static_cast<size_t>(d)]) continue;
        const int from = static_cast<int>(std::find(order.begin(), order.end(), d) - order.begin());
        int to = 0;
        if (d > 0) {
            const int after = static_cast<int>(std::find(order.begin(), order.end(), d - 1) - order.begin());
            to = after < from ? after + 1 : after;
        }
        SPR->moveRow(from + 1, to + 1);
        order.erase(order.begin() + from);
        order.insert(order.begin() + to, d);
    }
}

QStringList OrderBoardForm::rowCells(int row) const {
    QStringList cells;
    for (int c = 1; c <= SPR->maxCols(); ++c) cells << SPR->text(c, row);
    return cells;
}

void OrderBoardForm::writeRows(int n, const QString& reply) {
    // The selection belongs to the order, not to its row: rows are written over in place and
    // move, so the order staff chose is found again by its number afterwards.
    const int selectedRow = commandRow();
    const QString selectedOrder = selectedRow ? SPR->text(1, selectedRow) : QString();
    static constexpr QStringView numOpen = u"num[";
    static constexpr QStringView numClose = u"]num";
    if (n == 0) {
        // The list as the reply has it, written over the rows in place: a row whose order
        // and texts did not change is not touched, so selection and scroll stay. A record
        // is formatted again only when its text changed since the last whole load.
        std::vector<BoardRow> rows;
        QHash<QString, int> at;
        QHash<QString, FormattedRow> formatted;
        formatted.reserve(m_formattedRows.size());
        ForEachListRecord(reply, [&](QStringView record) {
            const QString num = ReadRecordField(record, numOpen, numClose);
            const RecordDigest digest(record);
            const auto known = m_formattedRows.constFind(num);
            BoardRow row = known != m_formattedRows.constEnd() && known->digest == digest
                               ? known->row
                               : formatRow(record.toString(), {});
            const auto found = at.constFind(row.key());
            if (found != at.constEnd()) {
                // The same order twice: the later record overwrites the row of the first.
                rows[*found] = formatRow(record.toString(), rows[*found].cells);
                return true;
            }
            // Of an order listed twice, the first record is the one kept.
            if (!formatted.contains(num)) formatted.insert(num, FormattedRow{digest, row});
            at.insert(row.key(), static_cast<int>(rows.size()));
            rows.push_back(std::move(row));
            return true;
        });
        m_formattedRows = std::move(formatted);
        if (const int col = m_kind.sortColumn; col > 0) {
            std::stable_sort(rows.begin(), rows.end(), [col](const BoardRow& a, const BoardRow& b) {
                return a.cells.value(col - 1) < b.cells.value(col - 1);
            });
            moveRowsInto(rows);
        }
        SPR->setMaxRows(static_cast<int>(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) writeRow(static_cast<int>(i) + 1, rows[i], true);
    } else if (n < 0) {
        QHash<QString, int> rowOf;
        for (int r = SPR->maxRows(); r >= 1; --r) rowOf.insert(SPR->text(1, r), r);
        ForEachListRecord(reply, [&](QStringView record) {
            const QString key = ReadRecordField(record, numOpen, numClose);
            int r = rowOf.value(key, 0);
            if (r == 0) {
                r = SPR->maxRows() + 1;
                SPR->setMaxRows(r);
                rowOf.insert(key, r);
                writeRow(r, formatRow(record.toString(), {}), false);
            } else {
                writeRow(r, formatRow(record.toString(), rowCells(r)), false);
            }
            return true;
        });
    } else {
        const QString wanted = QString::number(n);
        ForEachListRecord(reply, [&](QStringView record) {
            const QString key = ReadRecordField(record, numOpen, numClose);
            if (key == wanted) {
                if (const int r = SPR->findRow(1, key)) {
                    writeRow(r, formatRow(record.toString(), rowCells(r)), false);
                    keepSorted(r);
                }
            }
            return ToNumber(key) != n;
        });
    }
    if (selectedRow) reselect(selectedOrder);
    // The total of the rows shown.
    qint64 total = 0;
    const int amountCol = SPR->maxCols() >= m_kind.amountColumn ? m_kind.amountColumn : 0;
    for (int r = 1; amountCol && r <= SPR->maxRows(); ++r) total += ToNumber(SPR->text(amountCol, r));
    합계->setText(FormatThousands(total));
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
    SPR->setReDraw(true);
    picWait->hide();
    버튼_활성화();
}

void OrderBoardForm::CMD_Click(int index) {
    QPushButton* b = CMD.value(index);
    if (!b) return;
    WriteLog(QStringLiteral("CMD_Click Start CMD(%1).Enabled := %2")
                 .arg(index)
                 .arg(b->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!b->isEnabled()) return;
    UserRequestScope request(this);
    if (!request.acquired()) return;
    b->setEnabled(false);
    WriteLog(QStringLiteral("CMD_Click NextStep"));
    if (index == 0)
        forceLoad(0);
    else
        runCommand(index);
    if (!request.alive()) return;
    b->setEnabled(true);
    버튼_활성화();
}

void OrderBoardForm::countBoxClicked(int box) {
    cob상태->setCurrentIndex(m_kind.boxFilter.value(box, 0));
    CMD_Click(0);
}

void OrderBoardForm::firstActivation() {
    // A board switch during the load's wait deletes this board.
    QPointer<OrderBoardForm> self(this);
    CMD_Click(0);
    if (self) Timer_Refresh->start();
}
