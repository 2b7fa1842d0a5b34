/*
 * Shows the visit statistics of one order kind for a chosen period and sends a coupon message to
 * the customers ticked in the list. The constructor builds the controls, Form_Load fills in the
 * coupons and the starting period at the first show, and CMD_Click leads to the search, the link
 * copy or the send. Load_검색결과 fills the grid and, row for row, m_keyIsOrder; Send_문자 reads both
 * back, so the two must stay in step. m_Kind selects the table and the visible columns and must be
 * set before the first show, when the title is written.
 */
#include "analysis/ui/frm_stats.h"

#include "analysis/analysis_db.h"
#include "analysis/coupon_message.h"
#include "analysis/stats_export.h"
#include "analysis/stats_queries.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/thousands.h"
#include "common/ui/command_button.h"
#include "common/ui/grid.h"
#include "common/ui/picture_button.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/write_road.h"
#include "customer/ui/window_controls.h"
#include "messaging/message_size.h"
#include "common/text_utils.h"
#include "orders/message_credit.h"
#include "points/coupons.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

namespace {

const QString kStatsWindow = QStringLiteral("frm통계");

// Columns of the customer grid.
constexpr int kStatsCols = 16;
// Columns count from 1, as SPR->text takes them; a row's string list holds column c at index c -
// 1.
constexpr int kTickCol = 2;

struct StatsColumn {
    const char* heading;
    int width;
    int kind;
};
// Entry 0 describes the strip of row numbers, hence 17 entries for 16 columns; its kind is not
// read, as the loops over the kinds start at 1. The kind also decides in SPR_DblClick whether a
// column is exported as numbers.
const StatsColumn kStatsColumns[kStatsCols + 1] = {
    {"NO", 30, -1},
    {"AN", 35, ColKind::StaticCentre},
    {" ", 30, ColKind::Check},
    {"고객명", 60, ColKind::StaticCentre},
    {"등급", 55, ColKind::StaticCentre},
    {"휴대번호", 110, ColKind::StaticCentre},
    {"성별", 30, ColKind::StaticCentre},
    {"나이", 30, ColKind::NumberCentre},
    {"생일", 45, ColKind::StaticCentre},
    {"매출", 65, ColKind::AmountRight},
    {"재방문", 40, ColKind::StaticCentre},
    {"방문수", 45, ColKind::NumberCentre},
    {"총방문수", 50, ColKind::NumberCentre},
    {"지역1", 70, ColKind::StaticCentre},
    {"지역2", 100, ColKind::StaticCentre},
    {"지역3", 100, ColKind::StaticCentre},
    {"메모", 300, ColKind::StaticLeft},
};

const QColor kVisitedOutside(0xC0, 0x00, 0xC0);

QLabel* statsLabel(QWidget* parent, const QString& name, const QString& text, const QRect& place, double points,
                   bool bold = false) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(place);
    l->setFont(NanumFont(points, bold));
    return l;
}

// The text box holds lines by LF; the message is measured and sent with CR LF.
QString messageText(const QPlainTextEdit* box) {
    QString text = box->toPlainText();
    return text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

}  // namespace

frm통계::frm통계(QWidget* parent) : ModalForm(kStatsWindow, QStringLiteral("통계"), parent) {
    traceActivations();
    // This must come before the form makes labels of its own: the first direct child label found
    // is then one of the base form's, and not lblTitle.
    if (auto* caption = findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption->hide();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(1024, 768);
    // Needed for the style sheet to paint the form's background; the "#" selector keeps that rule
    // off the child controls.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1Char('#') + kStatsWindow + QStringLiteral(" { background: rgb(238, 240, 244); }"));

    lblTitle = statsLabel(this, QStringLiteral("lblTitle"), QString(), QRect(20, 11, 400, 40), 22, true);
    lblTerminate = MakeCloseMark(this, 960);
    statsLabel(this, QStringLiteral("lblCaption_기간"), QStringLiteral("기 간"), QRect(20, 68, 50, 32), 11, true);
    // 기간[0] is the first day of the period and 기간[1] the last.
    for (int i = 0; i < 2; ++i) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QStringLiteral("기간_%1").arg(i));
        d->setGeometry(75 + i * 150, 68, 135, 32);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setFont(NanumFont(11));
        기간.append(d);
    }
    statsLabel(this, QStringLiteral("lblTilde"), QStringLiteral("~"), QRect(212, 68, 12, 32), 11);
    // Captions, places and the cases of CMD_Click share one numbering, so a button that moves in
    // one of them has to move in all three.
    const QString captions[6] = {QStringLiteral("1주"),       QStringLiteral("2주"),
                                 QStringLiteral("1달"),       QStringLiteral("검색 하기"),
                                 QStringLiteral("매장링크\n복     사"), QStringLiteral("문자 전송")};
    const QRect places[6] = {QRect(380, 66, 60, 36),  QRect(445, 66, 60, 36),  QRect(510, 66, 60, 36),
                             QRect(580, 62, 120, 44), QRect(20, 690, 110, 56), QRect(880, 690, 120, 56)};
    for (int i = 0; i < 6; ++i) {
        auto* b = new PictureButton(captions[i], i < 3 ? 1 : 2, this);
        b->setObjectName(QStringLiteral("CMD_%1").arg(i));
        b->setGeometry(places[i]);
        b->setFont(NanumFont(i < 3 ? 11 : 12, true));
        QObject::connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
        CMD.append(b);
    }

    // The order is that of StatsFigures: Load_검색결과 writes figure i into lblNO[i], under caption i.
    const QString figureCaptions[6] = {QStringLiteral("정회원"),   QStringLiteral("준회원"),   QStringLiteral("방문회원"),
                                       QStringLiteral("방문비율"), QStringLiteral("신규회원"), QStringLiteral("재방문회원")};
    // Each figure stands under its caption: a figure such as "13,826회 (182.5%)" needs the
    // column's whole width.
    for (int i = 0; i < 6; ++i) {
        // Columns start 165 apart and are 160 wide, so the sixth runs from 845 to 1005 and still
        // fits the form's 1024.
        statsLabel(this, QStringLiteral("lblCaption_%1").arg(i), figureCaptions[i], QRect(20 + i * 165, 108, 160, 20),
                   10, true);
        QLabel* l = statsLabel(this, QStringLiteral("lblNO_%1").arg(i), QString(), QRect(20 + i * 165, 127, 160, 20), 10);
        lblNO.append(l);
    }

    BD = new QFrame(this);
    BD->setObjectName(QStringLiteral("BD_0"));
    BD->setStyleSheet(QStringLiteral("border: 1px solid rgb(160, 160, 160);"));
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR_0"));
    SPR->setGeometry(20, 150, 984, 420);
    QObject::connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    QObject::connect(SPR, &Grid::cellDoubleClicked, this, [this](int col, int row) { SPR_DblClick(col, row); });

    Chk전체선택 = new QCheckBox(QStringLiteral("전체 선택"), this);
    Chk전체선택->setObjectName(QStringLiteral("Chk전체선택"));
    Chk전체선택->setGeometry(20, 578, 100, 26);
    Chk전체선택->setFont(NanumFont(10));
    // Connected to clicked and not to toggled: SPR_Click takes this mark away with setChecked,
    // which must not run the handler and untick every row.
    QObject::connect(Chk전체선택, &QCheckBox::clicked, this, HandedOn(this, [this] { Chk전체선택_Click(); }));
    lbl전송대상 = statsLabel(this, QStringLiteral("lbl전송대상"), QString(), QRect(130, 578, 200, 26), 10, true);
    lblInfo = statsLabel(this, QStringLiteral("lblInfo"), QString(), QRect(340, 578, 664, 26), 10);
    lblInfo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    statsLabel(this, QStringLiteral("lblCaption_쿠폰선택"), QStringLiteral("쿠폰 선택"), QRect(150, 612, 70, 28), 10, true);
    cob쿠폰 = new QComboBox(this);
    cob쿠폰->setObjectName(QStringLiteral("cob쿠폰"));
    cob쿠폰->setGeometry(150, 642, 200, 30);
    cob쿠폰->setFont(NanumFont(10));
    QObject::connect(cob쿠폰, &QComboBox::currentIndexChanged, this, [this](int index) { cob쿠폰_Click(index); });
    statsLabel(this, QStringLiteral("lblCaption_쿠폰내용"), QStringLiteral("쿠폰 내용"), QRect(150, 676, 70, 24), 10, true);
    lbl쿠폰내용 = statsLabel(this, QStringLiteral("lbl쿠폰내용"), QString(), QRect(150, 700, 200, 58), 9);
    lbl쿠폰내용->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbl쿠폰내용->setWordWrap(true);
    txtSMS = new QPlainTextEdit(this);
    txtSMS->setObjectName(QStringLiteral("txtSMS"));
    txtSMS->setGeometry(370, 612, 400, 146);
    txtSMS->setFont(NanumFont(10));
    QObject::connect(txtSMS, &QPlainTextEdit::textChanged, this, [this] { txtSMS_Change(); });
    lblSMS_LMS = statsLabel(this, QStringLiteral("lblSMS_LMS"), QString(), QRect(780, 612, 80, 26), 11, true);
    lblSMS_Len = statsLabel(this, QStringLiteral("lblSMS_Len"), QString(), QRect(780, 640, 90, 26), 10);

    picWait = MakeWaitBox(this);
    // Comes last because it works on the grid, the close mark and the wait panel made above.
    Func_ReadSkin();
}

void frm통계::Func_ReadSkin() {
    FormRound(this, 11);
    const QString back = SkinPicture(QStringLiteral("0404.gif"));
    // Without the skin picture the form keeps its plain background, and the close mark gets a
    // character of its own.
    if (!back.isEmpty())
        setStyleSheet(QLatin1Char('#') + kStatsWindow + QStringLiteral(" { border-image: url(%1); }").arg(back));
    else
        lblTerminate->setText(QStringLiteral("✕"));
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();

    // The heading look first: a new heading view forgets widths and hidden columns.
    SPR->setHeaderPaint(GridHeaderPaint::BoardGradient);
    SPR->clearRows();
    SPR->setMaxCols(kStatsCols);
    SPR->setRowSelectMode(true);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SPR->verticalHeader()->setDefaultSectionSize(25);
    SPR->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SPR->horizontalHeader()->setFixedHeight(25);
    SPR->setFont(NanumFont(10));
    SPR->verticalHeader()->setFont(NanumFont(8));
    SPR->horizontalHeader()->setFont(NanumFont(10));
    SPR->verticalHeader()->setFixedWidth(kStatsColumns[0].width);
    SPR->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    SPR->setCornerHeading(QString::fromUtf8(kStatsColumns[0].heading));
    for (int col = 1; col <= kStatsCols; ++col) {
        SPR->setColumnHeading(col, QString::fromUtf8(kStatsColumns[col].heading));
        // The width call counts columns from 0, unlike the heading and kind calls around it.
        SPR->setColumnWidth(col - 1, kStatsColumns[col].width);
        SpreadSetColumn(SPR, col, kStatsColumns[col].kind);
    }
    // The tick changes only through the window's click rule.
    SPR->setColumnLocked(kTickCol, true);
    스프레드_색상초기화41_F(SPR);
    // Hidden, not dropped: Send_문자 reads the member number from this column for the recipient
    // list.
    SPR->setColVisible(1, false);
    // With column 1 hidden, the tick and the customer's name stay in place while the rest scrolls
    // sideways.
    SPR->setFrozenCols(3);
}

void frm통계::showEvent(QShowEvent* e) {
    // A window can get more than one show event; a second Form_Load would throw away the chosen
    // period and coupon.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    ModalForm::showEvent(e);
}

void frm통계::done(int result) {
    // The base class ends the dialog first. Unloading stays the last step, as nothing may use the
    // form after it.
    ModalForm::done(result);
    // Closing unloads: the next opening starts from an empty list, message and coupon.
    if (FormSlot<frm통계>() == this) UnloadForm<frm통계>();
}

void frm통계::Form_Load() {
    // Filling the combo box changes its current index, already when the first entry goes in, and
    // each change calls cob쿠폰_Click. The flag makes that handler return at once until the form is
    // filled.
    m_loading = true;
    WriteLog(QStringLiteral("  [") + kStatsWindow + QStringLiteral("→Form_Load] Enter"));
    if (QWidget* area = ChildFormArea()) move(area->window()->geometry().topLeft());
    lblTitle->setText(m_Kind + QStringLiteral(" 통계"));
    cob쿠폰->clear();
    cob쿠폰->addItem(QStringLiteral("선택안함"));
    // A coupon without a description is not in use; it is not offered.
    m_offered.clear();
    const QList<CouponRow>& coupons = g_Points.g_CouponList;
    for (int i = 0; i < coupons.size(); ++i) {
        if (coupons[i][3].trimmed().isEmpty()) continue;
        // Combo entry n, from 1 on, stands for coupon m_offered[n - 1]. If the second of three
        // coupons has no description, the list is {0, 2} and entry 2 leads to coupon 2.
        m_offered.append(i);
        cob쿠폰->addItem(coupons[i][0]);
    }
    cob쿠폰->setCurrentIndex(0);
    ComboDisplayNo2(this, cob쿠폰, 20);
    // One pixel wider than the grid on each side: a grid at (20, 150) sized 984 by 420 gets a
    // frame at (19, 149) sized 986 by 422. Lowered, the frame shows only as a border and does not
    // cover the grid.
    BD->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 2, SPR->height() + 2);
    BD->lower();
    for (QLabel* l : lblNO) {
        l->clear();
        l->setProperty("tag", QString());
    }
    for (QLabel* l : {lblInfo, lbl전송대상, lbl쿠폰내용, lblSMS_LMS, lblSMS_Len}) l->clear();
    const QDate today = WallNow().date();
    기간[1]->setDate(today);
    // Both ends belong to the period, so going back six days gives a full week: the 4th to the
    // 10th is seven days.
    기간[0]->setDate(today.addDays(-6));
    m_loading = false;
}

void frm통계::CMD_Click(int index) {
    RunCommandButton(CMD[index], index, [this, index] {
        // Taken at each click, so the periods are right in a window left open past midnight.
        const QDate today = WallNow().date();
        switch (index) {
        // The period buttons only set the two dates; the list keeps its old content until the
        // search button is pressed.
        case 0:
        case 1:
            기간[1]->setDate(today);
            기간[0]->setDate(today.addDays(index == 0 ? -6 : -13));
            break;
        case 2:
            기간[1]->setDate(today);
            // On 15 May the period starts on 16 April. On 31 March of a common year the month back
            // is 28 February, so it starts on 1 March.
            기간[0]->setDate(OneMonthPeriodStart(today));
            break;
        case 3: Load_검색결과(); break;
        case 4:
            QGuiApplication::clipboard()->clear();
            QGuiApplication::clipboard()->setText(g_Shell.g_OrderLinkURL);
            break;
        case 5: Send_문자(); break;
        default: break;
        }
    });
}

bool frm통계::Load_검색결과() {
    const StatsKind* kind = FindStatsKind(m_Kind);
    // An unknown word returns before anything is cleared, so the list and figures stay as they
    // were.
    if (!kind) return false;
    for (QLabel* l : lblNO) {
        l->clear();
        l->setProperty("tag", QString());
    }
    // Drawing is off while the rows are replaced. Every way out below this line has to turn it on
    // again, the early return included.
    SPR->setReDraw(false);
    SPR->clearRows();
    // Emptied together with the rows; flags left from an earlier search would be matched to the
    // wrong customers.
    m_keyIsOrder.clear();
    SPR->setColVisible(9, kind->amount);
    for (int col = 13; col <= 15; ++col) SPR->setColVisible(col, kind->regions);
    // The ticks went with the old rows, so the count starts again at none.
    lbl전송대상->setText(SelectedCountText(0));
    // A kind whose copy failed at start-up has no statistics: not an empty period.
    if (StatsKindUnavailable(*kind)) {
        SPR->setReDraw(true);
        lblInfo->setText(StatsUnavailableLine(*kind));
        return false;
    }

    // The result is not tested before the grid is filled: whatever rows came back are shown, and
    // only the return value tells that the search did not finish.
    const VisitSearch search =
        RunVisitSearch(*kind, 기간[0]->date(), 기간[1]->date(), AnalysisDatabasePath(), CurrentStatsCounts(*kind));
    SPR->setMaxRows(int(search.rows.size()));
    for (int r = 1; r <= search.rows.size(); ++r) {
        const VisitRow& row = search.rows[r - 1];
        // cells[1] belongs to the tick column and is left empty, so a new list starts without
        // ticks.
        QStringList cells(kStatsCols);
        cells[0] = row.memberNum;
        cells[2] = row.name;
        cells[3] = row.level;
        cells[4] = row.phoneShown;
        cells[5] = row.sex;
        cells[6] = row.age;
        cells[7] = row.birthday;
        if (kind->amount) cells[8] = row.amount;
        if (row.returning) cells[9] = QStringLiteral("O");
        cells[10] = row.visits;
        cells[11] = row.totalVisits;
        if (kind->regions)
            for (int i = 0; i < 3; ++i) cells[12 + i] = row.regions[size_t(i)];
        cells[15] = row.memo;
        const QColor visitColour = row.visitedOutside() ? kVisitedOutside : QColor(Qt::black);
        // The colour pairs name columns from 1, unlike the cell indexes: 11 and 12 are cells[10]
        // and cells[11]. A customer with "2" visits in the period and "5" in all gets both in the
        // marked colour.
        SPR->writeRow(r, cells, QColor(), {{11, visitColour}, {12, visitColour}});
        // One flag for each row written, so grid row r finds its own at index r - 1.
        m_keyIsOrder.append(row.keyIsOrderNumber);
    }

    const std::array<StatsFigure, 6> figures = StatsFigures(search);
    for (int i = 0; i < 6; ++i) {
        // The tag keeps the plain number beside the formatted caption.
        lblNO[i]->setProperty("tag", figures[size_t(i)].tag);
        lblNO[i]->setText(figures[size_t(i)].caption);
    }
    SPR->setReDraw(true);
    // An empty list has no first row to make active.
    if (SPR->maxRows() > 0) SPR->setActiveRow(1);
    lblInfo->setText(StatsInfoLine(*kind, SPR->maxRows()));
    return search.ok;
}

int frm통계::selectedRows() const {
    // Counted anew from the grid each time. Ticked rows without a usable phone number are included
    // here, while SendCouponMessage leaves them out: of three ticked rows with one lacking a
    // number, the label shows 3 and changes to 2 on sending.
    int count = 0;
    for (int r = 1; r <= SPR->maxRows(); ++r)
        if (ToNumber(SPR->text(kTickCol, r)) == 1) ++count;
    return count;
}

void frm통계::SPR_Click(int col, int row) {
    QPointer<frm통계> self(this);
    // Events that run here may close the window or refill the list. That is why self is tested
    // next, and why the row and column are checked only afterwards.
    QApplication::processEvents();
    if (!self) return;
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return;
    SPR->setActiveRow(row);
    if (col != kTickCol) return;
    // The column is locked against direct input, so the tick is turned over here: a cell reading 0
    // becomes ticked, any other value unticked.
    SPR->setChecked(kTickCol, row, ToNumber(SPR->text(kTickCol, row)) == 0);
    // After a single tick changes, the select-all mark no longer describes the list.
    Chk전체선택->setChecked(false);
    lbl전송대상->setText(SelectedCountText(selectedRows()));
    SPR->setActiveRow(row);
}

void frm통계::Chk전체선택_Click() {
    const bool on = Chk전체선택->isChecked();
    for (int r = 1; r <= SPR->maxRows(); ++r) SPR->setChecked(kTickCol, r, on);
    lbl전송대상->setText(SelectedCountText(selectedRows()));
}

void frm통계::SPR_DblClick(int col, int row) {
    // Column 0 and row 0 meet in the corner heading; a double click there starts the export, and
    // one anywhere else does nothing.
    if (col != 0 || row != 0) return;
    StatsSheet sheet;
    // The visible columns in order, used again for the cells so that they line up with the headers
    // and the numeric flags. For 예약, with columns 1, 9 and 13 to 15 hidden, column 16 ends up as
    // the eleventh one exported.
    QList<int> shown;
    for (int c = 1; c <= kStatsCols; ++c) {
        if (!SPR->isColVisible(c)) continue;
        shown.append(c);
        sheet.headers.append(SPR->columnHeading(c));
        const int kind = kStatsColumns[c].kind;
        sheet.numeric.append(kind == ColKind::NumberCentre || kind == ColKind::AmountRight);
    }
    for (int r = 1; r <= SPR->maxRows(); ++r) {
        if (!SPR->isRowVisible(r)) continue;
        QStringList cells;
        for (int c : shown) cells.append(SPR->text(c, r));
        sheet.rows.append(cells);
    }
    // A failed export shows nothing; its log line says what happened.
    ExportStatsWorkbook(StatsExportPath(), StatsExportLogPath(), sheet);
}

// The leading "::" picks the shared function; without it the method would call itself.
int frm통계::LenMbcs(const QString& text) { return ::LenMbcs(text); }

void frm통계::measureMessage(int limit) {
    const QString text = messageText(txtSMS);
    const MessageSize size = MeasureMessage(text);
    // A short text is SMS only while entry 0, no coupon, is chosen; with a coupon it is LMS. The
    // label is more than display: Send_문자 passes it on, and the credit check reckons 20 units for
    // SMS and 45 otherwise.
    if (!size.isLong) {
        lblSMS_Len->setText(size.counterText());
        // The last text found within the limit, kept with CR LF; it is what the box goes back to
        // when a later edit is too long.
        m_accepted = text;
        lblSMS_LMS->setText(cob쿠폰->currentIndex() == 0 ? QStringLiteral("SMS") : QStringLiteral("LMS"));
        return;
    }
    lblSMS_LMS->setText(QStringLiteral("LMS"));
    if (size.overLimit(limit)) {
        MsgBox(QString::number(limit) + QStringLiteral(" Byte 이상은 작성하실 수 없습니다."));
        // setPlainText raises textChanged again; the flag makes txtSMS_Change ignore that, so the
        // restored text is not measured in the middle of the restoring.
        m_restoring = true;
        // A copy, because replace changes the string in place and m_accepted must keep its CR LF
        // form.
        QString back = m_accepted;
        txtSMS->setPlainText(back.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        txtSMS->moveCursor(QTextCursor::End);
        m_restoring = false;
        return;
    }
    lblSMS_Len->setText(size.counterText());
    m_accepted = text;
}

void frm통계::txtSMS_Change() {
    if (m_restoring) return;
    measureMessage(3000);
}

void frm통계::cob쿠폰_Click(int index) {
    if (m_loading) return;
    lbl쿠폰내용->clear();
    if (index >= 1) {
        // Two look-ups that may miss: an entry outside m_offered gives -1, and the coupon list may
        // have become shorter since Form_Load. Either way the description stays empty.
        const int coupon = m_offered.value(index - 1, -1);
        if (coupon < 0 || coupon >= g_Points.g_CouponList.size()) return;
        lbl쿠폰내용->setText(g_Points.g_CouponList[coupon][3]);
        // A chosen coupon makes the message LMS whatever the length of the typed text.
        lblSMS_LMS->setText(QStringLiteral("LMS"));
        return;
    }
    // Without a coupon the type depends on the text alone again, so it is measured anew.
    measureMessage(2000);
}

bool frm통계::Send_문자() {
    // Everything the send needs is copied out of the controls first; from here on
    // SendCouponMessage works on these values and not on the grid.
    CouponSendInput input;
    for (int r = 1; r <= SPR->maxRows(); ++r)
        input.rows.append(CouponGridRow{SPR->text(kTickCol, r), SPR->text(1, r), SPR->text(5, r), m_keyIsOrder.value(r - 1)});
    input.text = messageText(txtSMS);
    input.kindText = lblSMS_LMS->text();
    const int index = cob쿠폰->currentIndex();
    // -1 stands for no coupon. It and an index beyond the current list both end in the "x" branch
    // below.
    const int coupon = index >= 1 ? m_offered.value(index - 1, -1) : -1;
    if (coupon >= 0 && coupon < g_Points.g_CouponList.size()) {
        input.couponNumber = g_Points.g_CouponList[coupon][2];
        // The text that cob쿠폰_Click put into the label when the coupon was chosen.
        input.couponDescription = lbl쿠폰내용->text();
    } else {
        input.couponNumber = QStringLiteral("x");
    }
    input.info = lblInfo->text();
    // The window takes no input while the request waits; the send button stays disabled
    // through its command routine.
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    QPointer<frm통계> self(this);
    // self is tested after mayGo returns, as the window may be gone by then.
    if (!m_couponSend.mayGo() || !self) return false;
    CouponSendWindow window;
    // The callbacks hold the guarded pointer and not this, so each does nothing once the window is
    // destroyed. SendCouponMessage may therefore call them even after a question during which the
    // window closed.
    window.showSelected = [self](const QString& text) {
        if (self) self->lbl전송대상->setText(text);
    };
    window.showWait = [self](bool on) {
        if (self) ShowWaitSign(self->picWait, on);
    };
    window.alive = [self] { return !self.isNull(); };
    window.unknown = [self](int creditBefore) {
        if (!self) return;
        // Recorded before the staff are told, so the state of the send is already right while the
        // notice is open.
        self->m_couponSend.settled(WriteOutcome::Unknown);
        // The credit says whether the messages were charged before staff send them again.
        SettleWrite(self, WriteOutcome::Unknown,
                    {UnknownWriteText(QStringLiteral("전송"), QStringLiteral("남은 문자를")), [self, creditBefore] {
                         if (self) ShowWaitSign(self->picWait, true);
                         // With ten SMS at 20 units, a fall from 900 to 700 says that the messages
                         // were charged. The look-up may outlast the window, so self is tested
                         // again before the panel is touched.
                         const int now = NUV_남은문자();
                         if (!self) return;
                         ShowWaitSign(self->picWait, false);
                         MsgBox(QStringLiteral("남은 문자: ") + FormatThousands(now) + QStringLiteral(" (전송 전 ") +
                                FormatThousands(creditBefore) + QStringLiteral(")"));
                     }});
    };
    const bool sent = SendCouponMessage(input, window);
    // Only a success is recorded here. An unknown outcome was recorded in the callback, and a send
    // stopped by a check or refused leaves m_couponSend as it was. The member belongs to the
    // window, hence the test of self.
    if (sent && self) m_couponSend.settled(WriteOutcome::Done);
    return sent;
}
