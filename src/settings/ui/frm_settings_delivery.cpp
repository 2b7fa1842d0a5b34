/*
 * Builds the delivery settings page, fills it from the server and sends it back in two separate
 * saves: the options with the fee rules, and the delivery hours. Button numbers arrive in
 * command(), which calls the matching load, save, row or panel step. The grids are themselves the
 * store of the fee and time rows: edits change cells, and a save reads the rows back out of them.
 * Each load records whether its reply was usable, and the matching save refuses to run without
 * that. All requests share m_request, so one has to end before the next begins.
 */
#include "settings/ui/frm_settings_delivery.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "pickers/ui/comment_picker.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Shown when a save is refused because its load was not usable, and also handed to settleSave for
// saves the server turns down.
const QString kDeliveryPageSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");

// The new label belongs to parent, so Qt deletes it with the page or frame. Callers that need
// another look or an object name change the returned label afterwards.
QLabel* deliveryPageCaption(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: rgb(225,230,238); border: 1px solid rgb(200,206,216);"));
    return l;
}

// A multi-line box with its deliveryPageCaption cell on the left.
QPlainTextEdit* deliveryPageTextBlock(QWidget* parent, const char* name, const QString& label, const QRect& place, int labelWidth = 70) {
    // The 2 pixels taken off the height leave a gap to the block below, and 2 more separate
    // caption and box. For place (10, 90, 377, 57) the caption is 70 wide and 55 high, and the box
    // starts at x 82 with a width of 305. It ends at y 145, just before the next block at 146.
    deliveryPageCaption(parent, label, QRect(place.x(), place.y(), labelWidth, place.height() - 2));
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(QString::fromUtf8(name));
    t->setGeometry(place.x() + labelWidth + 2, place.y(), place.width() - labelWidth - 2, place.height() - 2);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves to the next control instead of putting a tab character into the text that is
    // saved.
    t->setTabChangesFocus(true);
    return t;
}

QLineEdit* deliveryPageLineBox(QWidget* parent, const QString& name, const QRect& place) {
    auto* t = new QLineEdit(parent);
    t->setObjectName(name);
    t->setGeometry(place);
    return t;
}

// Returns the widget with its own type, so one expression can create it, name it, place it and
// assign it to a typed member.
template <class W>
W* deliveryPagePlaced(W* w, const QString& name, const QRect& place) {
    w->setObjectName(name);
    w->setGeometry(place);
    return w;
}

QRadioButton* deliveryPageRadio(QWidget* parent, QButtonGroup* group, const QString& name, const QString& text, const QRect& place) {
    auto* r = deliveryPagePlaced(new QRadioButton(text, parent), name, place);
    // The group, not the parent, decides which radio buttons exclude each other. This matters
    // where one frame holds two independent choices, as in buildHours.
    group->addButton(r);
    return r;
}

// Makes an empty grid of four columns for either fee rows or time rows. timeWidth is used for time
// grids and ignored for fee grids, which is why buildFees passes 0. The headings differ, but the
// column positions are the same for both kinds, so filling, reading and deleting rows need no
// separate versions.
Grid* deliveryPageMakeGrid(QWidget* parent, const QString& name, const QRect& place, bool timeGrid, int timeWidth) {
    auto* g = deliveryPagePlaced(new Grid(parent), name, place);
    g->setCornerHeading(QStringLiteral("NO"));
    g->setMaxCols(4);
    g->setMaxRows(0);
    g->setHeaderPaint(GridHeaderPaint::SettingsGradient);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QFont f = g->font();
    f.setPointSize(10);
    g->setFont(f);
    const QStringList heads = timeGrid ? QStringList{QStringLiteral("AN"), QStringLiteral("시간"), QString(), QStringLiteral("삭제")}
                                       : QStringList{QStringLiteral("AN"), QStringLiteral("읍/면/동"), QStringLiteral("배송료"),
                                                     QStringLiteral("삭제")};
    // A time grid gives its second column timeWidth and its third none; a fee grid uses 120 and
    // 70. With timeWidth 140 the widths are 35, 140, 0 and 50.
    const int widths[4] = {35, timeGrid ? timeWidth : 120, timeGrid ? 0 : 70, 50};
    // Headings count columns from 1, while widths and hiding count from 0. That is why c - 1
    // appears for the width here, and why hiding column 2 below hides the cells that setText and
    // text call column 3.
    for (int c = 1; c <= 4; ++c) {
        g->setColumnHeading(c, heads[c - 1]);
        SpreadSetColumn(g, c, 4);
        g->setColumnWidth(c - 1, widths[c - 1]);
    }
    스프레드_색상초기화41_F(g);
    g->setColumnHidden(0, true);
    // The third cell of a time row is hidden but still holds the row's second value, which
    // deliveryPageRows reads back for sorting and saving. Dropping the column would lose that
    // value.
    if (timeGrid) g->setColumnHidden(2, true);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->verticalHeader()->setFixedWidth(30);
    g->horizontalHeader()->setFixedHeight(20);
    return g;
}

// Fee and time rows alike: two texts in columns 2 and 3, and "X" in column 4 ("삭제").
template <class Row>
void deliveryPageFill(Grid* g, const QList<Row>& rows) {
    // Going down to zero rows first discards the old ones, so the grid ends up with exactly the
    // rows given. An empty list leaves an empty grid.
    g->setMaxRows(0);
    g->setMaxRows(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        // The binding takes the row's two members in the order they are declared, and
        // deliveryPageRows builds a Row in that same order. A third member or a swapped order in
        // FeeRow or TimeRow would break the match with the columns.
        const auto& [first, second] = rows[r];
        g->setText(2, r + 1, first);
        g->setText(3, r + 1, second);
        g->setText(4, r + 1, QStringLiteral("X"));
    }
}

// Reverses deliveryPageFill: columns 2 and 3 become the two members of each row, in grid order.
// The "X" column is not read, and a grid without rows gives an empty list.
template <class Row>
QList<Row> deliveryPageRows(const Grid* g) {
    QList<Row> rows;
    for (int r = 1; r <= g->maxRows(); ++r) rows.append(Row{g->text(2, r), g->text(3, r)});
    return rows;
}

// A value the reply lacks leaves the box as it stands, whereas a value that is present but empty
// clears it. The overloads and helpers below treat a missing value the same way.
void deliveryPageSetText(QPlainTextEdit* box, const std::optional<QString>& v) {
    if (v) box->setPlainText(*v);
}
void deliveryPageSetText(QLineEdit* box, const std::optional<QString>& v) {
    if (v) box->setText(*v);
}
void deliveryPageSetTicked(QCheckBox* box, const std::optional<bool>& v) {
    if (v) box->setChecked(*v);
}
// One choice of an option pair.
void deliveryPageChoose(QRadioButton* yes, QRadioButton* no, const std::optional<bool>& v) {
    // Checking one button is enough, because its button group releases the other. Without a value
    // neither button is touched, so the earlier choice stays.
    if (v) (*v ? yes : no)->setChecked(true);
}
// A multi-line box's text with CR LF line breaks, as the page's texts travel.
QString deliveryPageBoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }

}  // namespace

// Builds all controls with their defaults but sends no request; firstActivation does the loading.
// The frames have to be built before the two date check boxes, which are placed inside them, and
// the wait and shadow pictures are raised after everything else.
frm설정_배달::frm설정_배달(QWidget* parent) : SettingsPage(QStringLiteral("frm설정_배달"), 4, parent) {
    WriteLog(QStringLiteral("  [frm설정_배달→Form_Load] Enter"));
    auto* title = deliveryPageCaption(this, QStringLiteral("배달설정"), QRect(10, 54, 122, 30));
    title->setObjectName(QStringLiteral("lblInfo_3"));
    addButton(8, QStringLiteral("상용구 설정"), QRect(140, 54, 120, 32), ButtonLook::Secondary);
    addButton(6, QStringLiteral("배달설정 저장"), QRect(267, 54, 120, 32), ButtonLook::Action);

    txt매장소개 = deliveryPageTextBlock(this, "txt매장소개", QStringLiteral("매장소개"), QRect(10, 90, 377, 57));
    txt혜택안내 = deliveryPageTextBlock(this, "txt혜택안내", QStringLiteral("혜택안내"), QRect(10, 146, 377, 57));
    txt원산지 = deliveryPageTextBlock(this, "txt원산지", QStringLiteral("원 산 지"), QRect(10, 202, 377, 92));
    txt주문안내 = deliveryPageTextBlock(this, "txt주문안내", QStringLiteral("주문안내"), QRect(10, 293, 377, 92));
    txt퀵머리말 = deliveryPageTextBlock(this, "txt퀵머리말", QStringLiteral("머리말\r\n(퀵/기본)"), QRect(390, 50, 307, 77));
    txt택배머리말 = deliveryPageTextBlock(this, "txt택배머리말", QStringLiteral("머리말\r\n( 택배 )"), QRect(700, 50, 307, 77));
    txt퀵요청사항 = deliveryPageTextBlock(this, "txt퀵요청사항", QStringLiteral("요청사항\r\n안      내\r\n(퀵/기본)"), QRect(390, 130, 307, 77));
    txt택배요청사항 = deliveryPageTextBlock(this, "txt택배요청사항", QStringLiteral("요청사항\r\n안      내\r\n( 택배 )"), QRect(700, 130, 307, 77));
    txt계좌안내 = deliveryPageTextBlock(this, "txt계좌안내", QStringLiteral("계좌안내"), QRect(390, 210, 307, 82));
    // The caption stands above its use switch, not behind it.
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l->text() == QStringLiteral("계좌안내") && l->x() == 390) l->setGeometry(390, 210, 70, 38);
    chk계좌안내사용 = deliveryPagePlaced(new QCheckBox(QStringLiteral("안내\n사용"), this), QStringLiteral("chk계좌안내사용"), QRect(394, 250, 62, 36));
    txt송금시팝업내용 = deliveryPageTextBlock(this, "txt송금시팝업내용", QStringLiteral("송 금 시\r\n팝업내용"), QRect(700, 210, 307, 82));

    deliveryPageCaption(this, QStringLiteral("최소 주문금액"), QRect(390, 295, 90, 30));
    txt최소주문금액 = deliveryPageLineBox(this, QStringLiteral("txt최소주문금액"), QRect(484, 297, 80, 26));
    MakeNumberBox(txt최소주문금액, QStringLiteral("최소 주문금액"));
    new QLabel(QStringLiteral("원 이상"), this);
    // Picks up the label made on the line before, which is the newest child of the page. Another
    // label created between the two lines would be placed here instead.
    findChildren<QLabel*>().last()->setGeometry(568, 297, 50, 26);
    chk퀵택배 = deliveryPagePlaced(new QCheckBox(QStringLiteral("퀵 / 택배 체크 기능 사용"), this), QStringLiteral("chk퀵택배"), QRect(622, 297, 190, 26));
    chk결제방법사용안함 = deliveryPagePlaced(new QCheckBox(QStringLiteral("결제방법 사용 안함"), this), QStringLiteral("chk결제방법사용안함"), QRect(818, 297, 186, 26));
    deliveryPageCaption(this, QStringLiteral("배달단계"), QRect(390, 330, 90, 30));
    chk접수완료 = deliveryPagePlaced(new QCheckBox(QStringLiteral("접수완료"), this), QStringLiteral("chk접수완료"), QRect(490, 332, 100, 26));
    chk배달출발 = deliveryPagePlaced(new QCheckBox(QStringLiteral("배달출발"), this), QStringLiteral("chk배달출발"), QRect(600, 332, 100, 26));
    chk배달완료 = deliveryPagePlaced(new QCheckBox(QStringLiteral("배달완료"), this), QStringLiteral("chk배달완료"), QRect(710, 332, 100, 26));
    // These two stages are fixed: ticked, disabled, and neither loaded nor saved. The stage
    // between them, chk배달출발, is the one staff can switch.
    for (QCheckBox* c : {chk접수완료, chk배달완료}) {
        c->setChecked(true);
        c->setEnabled(false);
    }
    // Starting values that remain when the reply has no value for a switch, since a missing value
    // leaves its box alone.
    for (QCheckBox* c : {chk계좌안내사용, chk퀵택배, chk결제방법사용안함}) c->setChecked(true);

    addButton(12, QStringLiteral("퀵"), QRect(10, 390, 28, 92), ButtonLook::Secondary);
    addButton(13, QStringLiteral("택\r\n배"), QRect(10, 490, 28, 92), ButtonLook::Secondary);
    addButton(15, QStringLiteral("퀵"), QRect(390, 365, 28, 92), ButtonLook::Secondary);
    addButton(16, QStringLiteral("택\r\n배"), QRect(390, 465, 28, 92), ButtonLook::Secondary);
    for (int i = 0; i < 2; ++i) {
        buildFees(i);
        buildHours(i);
    }
    // The parent is fr시간[0] or fr시간[1], so these boxes show and hide with their set's frame. They
    // can be made only after buildHours has run for both sets.
    chk퀵날짜선택없음 = deliveryPagePlaced(new QCheckBox(QStringLiteral("날짜선택 없음"), fr시간[0]), QStringLiteral("chk퀵날짜선택없음"), QRect(300, 34, 140, 24));
    chk택배날짜선택없음 = deliveryPagePlaced(new QCheckBox(QStringLiteral("날짜선택 없음"), fr시간[1]), QStringLiteral("chk택배날짜선택없음"), QRect(300, 34, 140, 24));
    chk퀵날짜선택없음->setChecked(true);
    chk택배날짜선택없음->setChecked(true);
    // The two frames of a kind lie on the same spot, so one of them has to be hidden. The page
    // opens with set 0 in view, and buttons 12, 13, 15 and 16 swap them.
    fr요금[1]->hide();
    fr시간[1]->hide();
    // Controls made later are stacked above earlier siblings. Raising the pictures last lets them
    // cover the finished page.
    picWait->raise();
    picShadow->raise();
    watchKeys();
}

// Builds the fee frame of set i: the district fee rows on top, the fee by order amount below, and
// one group of three radio buttons that decides which rule applies. The members at index i stay
// null until this has run.
void frm설정_배달::buildFees(int i) {
    auto* fr = deliveryPagePlaced(new QFrame(this), i == 0 ? QStringLiteral("fr퀵") : QStringLiteral("fr택배"), QRect(35, 390, 352, 255));
    fr->setFrameShape(QFrame::Box);
    fr요금[i] = fr;
    const QString set = i == 0 ? QStringLiteral("퀵") : QStringLiteral("택\n배");
    deliveryPageCaption(fr, set + QStringLiteral("\n\n배\n송\n료\n\n설\n정"), QRect(2, 2, 26, 251));
    auto* mode = new QButtonGroup(fr);
    opt구역별[i] = deliveryPageRadio(fr, mode, QStringLiteral("opt구역별_%1").arg(i), QStringLiteral("구역별 요금제 적용"), QRect(34, 4, 200, 22));
    deliveryPageCaption(fr, QStringLiteral("동이름"), QRect(34, 30, 50, 24));
    txt동[i] = deliveryPageLineBox(fr, QStringLiteral("txt동_%1").arg(i), QRect(86, 30, 90, 24));
    deliveryPageCaption(fr, QStringLiteral("배송료"), QRect(180, 30, 50, 24));
    txt배달료[i] = deliveryPageLineBox(fr, QStringLiteral("txt배달료_%1").arg(i), QRect(232, 30, 60, 24));
    MakeNumberBox(txt배달료[i], QStringLiteral("배송료"));
    // The numbers tie the buttons to the cases in command(). The distance between the two sets is
    // not constant: 7 pairs with 14, but 9, 10 and 11 pair with 17, 18 and 19. They are therefore
    // written out rather than calculated from i.
    addButton(i == 0 ? 7 : 14, QStringLiteral("추가"), QRect(296, 29, 50, 26), ButtonLook::Action, fr);
    SPR[i] = deliveryPageMakeGrid(fr, QStringLiteral("SPR_%1").arg(i), QRect(34, 60, 293, 106), false, 0);
    opt가격별[i] = deliveryPageRadio(fr, mode, QStringLiteral("opt가격별_%1").arg(i), QStringLiteral("주문금액별 요금제 적용"), QRect(34, 172, 190, 22));
    opt착불[i] = deliveryPageRadio(fr, mode, QStringLiteral("opt착불_%1").arg(i), QStringLiteral("착불"), QRect(230, 172, 80, 22));
    txt가격별_배달료무료금액[i] = deliveryPageLineBox(fr, QStringLiteral("txt가격별_배달료무료금액_%1").arg(i), QRect(34, 198, 90, 22));
    (new QLabel(QStringLiteral("원 이상시 무료,"), fr))->setGeometry(128, 198, 120, 22);
    (new QLabel(QStringLiteral("이하시"), fr))->setGeometry(34, 224, 50, 22);
    txt가격별_배달료[i] = deliveryPageLineBox(fr, QStringLiteral("txt가격별_배달료_%1").arg(i), QRect(86, 224, 90, 22));
    MakeNumberBox(txt가격별_배달료무료금액[i], QStringLiteral("무료 주문금액"));
    MakeNumberBox(txt가격별_배달료[i], QStringLiteral("이하시 배송료"));
    (new QLabel(QStringLiteral("원"), fr))->setGeometry(180, 224, 30, 22);
    // i is captured by value because the connection outlives this call. SPR_Click uses it to find
    // the grid that was clicked.
    connect(SPR[i], &Grid::cellClicked, this, [this, i](int col, int row) { SPR_Click(i, col, row); });
}

// Builds the hours frame of set i with a same-day panel on the left and a given-day panel on the
// right. Both panels stay usable whichever of opt당일 and opt지정일 is checked, and hoursOnPage
// collects the rows of both.
void frm설정_배달::buildHours(int i) {
    auto* fr = deliveryPagePlaced(new QFrame(this), i == 0 ? QStringLiteral("fr퀵시간") : QStringLiteral("fr택배시간"), QRect(420, 365, 587, 285));
    fr->setFrameShape(QFrame::Box);
    fr시간[i] = fr;
    auto* head = deliveryPageCaption(fr, i == 0 ? QStringLiteral("퀵 배달시간 설정") : QStringLiteral("택배 배달시간 설정"), QRect(2, 2, 466, 28));
    head->setStyleSheet(QStringLiteral("background: rgb(64,64,64); color: white;"));
    addButton(i == 0 ? 11 : 19, QStringLiteral("배달시간 저장"), QRect(470, 2, 110, 28), ButtonLook::Action, fr);
    auto* day = new QButtonGroup(fr);
    opt당일[i] = deliveryPageRadio(fr, day, QStringLiteral("opt당일_%1").arg(i), QStringLiteral("당일 배송"), QRect(10, 34, 120, 24));
    opt지정일[i] = deliveryPageRadio(fr, day, QStringLiteral("opt지정일_%1").arg(i), QStringLiteral("지정일 배송"), QRect(140, 34, 120, 24));

    auto* left = deliveryPagePlaced(new QFrame(fr), QStringLiteral("fr당일_%1").arg(i), QRect(4, 62, 270, 220));
    left->setFrameShape(QFrame::StyledPanel);
    auto* now = new QButtonGroup(left);
    opt당일_즉시[i] = deliveryPageRadio(left, now, QStringLiteral("opt당일_즉시_%1").arg(i), QStringLiteral("주문 즉시"), QRect(6, 4, 100, 22));
    opt당일_일괄배송[i] = deliveryPageRadio(left, now, QStringLiteral("opt당일_일괄배송_%1").arg(i), QStringLiteral("시간 지정 일괄배송"), QRect(110, 4, 150, 22));
    cob당일_시[i] = deliveryPagePlaced(new QComboBox(left), QStringLiteral("cob당일_시_%1").arg(i), QRect(6, 30, 90, 24));
    cob당일_분[i] = deliveryPagePlaced(new QComboBox(left), QStringLiteral("cob당일_분_%1").arg(i), QRect(100, 30, 70, 24));
    addButton(i == 0 ? 9 : 17, QStringLiteral("추가"), QRect(176, 29, 50, 26), ButtonLook::Action, left);
    // Time grids sit at 2 + 2 * i and 3 + 2 * i: set 0 uses 2 and 3, set 1 uses 4 and 5.
    // command(), hoursOnPage and Load_배달시간 rely on the same numbering.
    SPR[2 + 2 * i] = deliveryPageMakeGrid(left, QStringLiteral("SPR_%1").arg(2 + 2 * i), QRect(6, 60, 256, 154), true, 140);

    auto* right = deliveryPagePlaced(new QFrame(fr), QStringLiteral("fr지정일_%1").arg(i), QRect(278, 62, 305, 220));
    right->setFrameShape(QFrame::StyledPanel);
    auto* first = new QButtonGroup(right);
    opt지정일_당일[i] = deliveryPageRadio(right, first, QStringLiteral("opt지정일_당일_%1").arg(i), QStringLiteral("당일 배송"), QRect(6, 4, 90, 22));
    opt지정일_지정일[i] = deliveryPageRadio(right, first, QStringLiteral("opt지정일_지정일_%1").arg(i), QStringLiteral("당일"), QRect(100, 4, 60, 22));
    txt지정일[i] = deliveryPageLineBox(right, QStringLiteral("txt지정일_%1").arg(i), QRect(162, 4, 30, 22));
    MakeNumberBox(txt지정일[i], QStringLiteral("지정일"));
    (new QLabel(QStringLiteral("일 이후부터 배송"), right))->setGeometry(196, 4, 105, 22);
    // A second group is needed because all four radio buttons have the same parent. Without the
    // groups Qt would treat them as one choice, and picking a dispatch time would clear the choice
    // of day.
    auto* dispatch = new QButtonGroup(right);
    opt지정일_영업시간내[i] = deliveryPageRadio(right, dispatch, QStringLiteral("opt지정일_영업시간내_%1").arg(i), QStringLiteral("영업 시간내 즉시배송"), QRect(6, 28, 150, 22));
    opt지정일_일괄배송[i] = deliveryPageRadio(right, dispatch, QStringLiteral("opt지정일_일괄배송_%1").arg(i), QStringLiteral("시간 지정 일괄배송"), QRect(160, 28, 140, 22));
    cob지정일_시[i] = deliveryPagePlaced(new QComboBox(right), QStringLiteral("cob지정일_시_%1").arg(i), QRect(6, 54, 90, 24));
    cob지정일_분[i] = deliveryPagePlaced(new QComboBox(right), QStringLiteral("cob지정일_분_%1").arg(i), QRect(100, 54, 70, 24));
    addButton(i == 0 ? 10 : 18, QStringLiteral("추가"), QRect(176, 53, 50, 26), ButtonLook::Action, right);
    SPR[3 + 2 * i] = deliveryPageMakeGrid(right, QStringLiteral("SPR_%1").arg(3 + 2 * i), QRect(6, 84, 290, 130), true, 170);

    // addItems selects the first entry of an empty combo box, so addTimeRow gets a valid index
    // even if staff never open the list.
    for (QComboBox* c : {cob당일_시[i], cob지정일_시[i]}) c->addItems(HourItems());
    for (QComboBox* c : {cob당일_분[i], cob지정일_분[i]}) c->addItems(MinuteItems());
    cob당일_시[i]->setMaxVisibleItems(12);
    cob지정일_시[i]->setMaxVisibleItems(10);
    // Choosing same-day dispatch resets the day count to 0, in step with the load, which reads 0
    // as this choice. The connection comes before the setChecked calls below, so the box already
    // holds "0" when the page is built.
    connect(opt지정일_당일[i], &QRadioButton::toggled, this, [this, i](bool on) {
        if (on) txt지정일[i]->setText(QStringLiteral("0"));
    });
    opt당일[i]->setChecked(true);
    opt당일_즉시[i]->setChecked(true);
    opt지정일_당일[i]->setChecked(true);
    opt지정일_영업시간내[i]->setChecked(true);
    for (int g : {2 + 2 * i, 3 + 2 * i})
        connect(SPR[g], &Grid::cellClicked, this, [this, g](int col, int row) { SPR_Click(g, col, row); });
}

// The loads run one after the other, because each opens its own scope on m_request and the first
// scope closes when Load_설정 returns.
void frm설정_배달::firstActivation() {
    Load_설정();
    Load_배달시간();
}

void frm설정_배달::command(int index) {
    switch (index) {
        case 6: Save_설정(); break;
        case 7: addFeeRow(0); break;
        case 14: addFeeRow(1); break;
        case 8:
            showShadow();
            // The page stays shaded while the picker call runs and is cleared when it returns.
            PickPhrase(this, QStringLiteral("배달"), QStringLiteral("상용구 (수락/거절)"), PhraseOpener::SettingsWindow);
            hideShadow();
            break;
        case 9: addTimeRow(2, cob당일_시[0], cob당일_분[0]); break;
        case 10: addTimeRow(3, cob지정일_시[0], cob지정일_분[0]); break;
        case 17: addTimeRow(4, cob당일_시[1], cob당일_분[1]); break;
        case 18: addTimeRow(5, cob지정일_시[1], cob지정일_분[1]); break;
        case 11:
        // Either hours button saves both sets, including the one that is hidden at the moment.
        case 19: Save_배달시간(); break;
        case 12:
        case 13:
            // The index arithmetic shows one frame and hides the other: 12 shows frame 0 and hides
            // 1, while 13 shows frame 1 and hides 0. The hours frames below do the same with 15
            // and 16.
            fr요금[index - 12]->show();
            fr요금[13 - index]->hide();
            break;
        case 15:
        case 16:
            fr시간[index - 15]->show();
            fr시간[16 - index]->hide();
            break;
        default: break;
    }
}

// Enter in a set's fee box works like that set's add button, 7 or 14, both of which lead to
// addFeeRow. Returning true reports the key as used; any other focus returns false.
bool frm설정_배달::enterAction(QWidget* focus) {
    for (int i = 0; i < 2; ++i)
        if (focus == txt배달료[i]) {
            HandOn(this, [this, i] { CMD_Click(i == 0 ? 7 : 14); });
            return true;
        }
    return false;
}

void frm설정_배달::addFeeRow(int i) {
    // Stops before anything changes when the fee box does not hold an acceptable number, so the
    // typed texts stay for correction.
    if (!TypedNumberOf(txt배달료[i])) return;
    const FeeRowInput in = MakeFeeRow(txt동[i]->text(), txt배달료[i]->text());
    // The boxes take the values as MakeFeeRow returned them, so after a missing name staff see the
    // very fee that would be added.
    txt동[i]->setText(in.row.dong);
    txt배달료[i]->setText(in.row.fee);
    if (in.missingName) {
        MsgBox(QStringLiteral("동이름을 입력하세요!"));
        txt동[i]->setFocus();
        return;
    }
    Grid* g = SPR[i];
    // Grid rows count from 1 and model rows from 0. With three rows present the new row is 4, and
    // its model index is row 3. Column 2 of the model is the fee cell, called column 3 by setText.
    const int row = g->maxRows() + 1;
    g->setMaxRows(row);
    g->setText(3, row, in.row.fee);
    g->setText(2, row, in.row.dong);
    g->setText(4, row, QStringLiteral("X"));
    g->setCurrentIndex(g->model()->index(row - 1, 2));
    txt동[i]->clear();
    txt배달료[i]->clear();
    txt동[i]->setFocus();
}

// Reads the rows out of the grid, adds the new one, sorts and redraws the whole grid, so the times
// stay in order however they were entered. The combo positions are passed on, not their texts, so
// the order of HourItems and MinuteItems matters to MakeTimeRow. Nothing reaches the server until
// the hours are saved.
void frm설정_배달::addTimeRow(int grid, QComboBox* hour, QComboBox* minute) {
    Grid* g = SPR[grid];
    QList<TimeRow> rows = deliveryPageRows<TimeRow>(g);
    rows.append(MakeTimeRow(hour->currentIndex(), minute->currentIndex()));
    SortTimeRows(rows);
    deliveryPageFill(g, rows);
}

void frm설정_배달::SPR_Click(int grid, int col, int row) {
    Grid* g = SPR[grid];
    // Rows and columns count from 1 here, so clicks outside the filled cells are dropped before
    // any cell is read.
    if (row < 1 || col < 1 || row > g->maxRows() || col > g->maxCols()) return;
    g->setRow(row);
    if (col != 4) return;
    // The grid has no row deletion of its own: the rows below move up one.
    for (int r = row; r < g->maxRows(); ++r)
        for (int c = 1; c <= g->maxCols(); ++c) g->setText(c, r, g->text(c, r + 1));
    g->setMaxRows(g->maxRows() - 1);
}

// Returns false if the request could not be started or was no longer alive afterwards, and true
// once the reply has been applied, even a reply that is not usable. Whether saving is allowed is
// told by m_optionsLoaded, not by this result.
bool frm설정_배달::Load_설정() {
    UserRequestScope request(this, m_request);
    if (!request.acquired()) return false;
    SPR[0]->setMaxRows(0);
    showWait();
    const DeliveryOptionsLoad load = LoadDeliveryOptions();
    // Asked before anything on the page is touched again, hideWait included. Keep every widget
    // access after this check.
    if (!request.alive()) return false;
    hideWait();
    const DeliveryOptionsRead& r = load.read;
    deliveryPageSetTicked(chk계좌안내사용, r.bankUse);
    deliveryPageSetText(txt계좌안내, r.bankText);
    deliveryPageSetText(txt매장소개, r.info);
    deliveryPageSetText(txt혜택안내, r.plus);
    deliveryPageSetText(txt원산지, r.where);
    deliveryPageSetText(txt주문안내, r.order);
    deliveryPageSetText(txt퀵머리말, r.header1);
    deliveryPageSetText(txt퀵요청사항, r.etc1);
    deliveryPageSetText(txt택배머리말, r.header2);
    deliveryPageSetText(txt택배요청사항, r.etc2);
    deliveryPageSetText(txt송금시팝업내용, r.transferPopup);
    deliveryPageSetText(txt최소주문금액, r.minOrder);
    deliveryPageSetTicked(chk퀵택배, r.quickParcelCheck);
    deliveryPageSetTicked(chk결제방법사용안함, r.payTypeNo);
    deliveryPageSetTicked(chk배달출발, r.departStage);
    for (int i = 0; i < 2; ++i) {
        const DeliveryOptionsRead::Tariff& t = r.tariffs[i];
        deliveryPageSetText(txt가격별_배달료무료금액[i], t.freeFrom);
        deliveryPageSetText(txt가격별_배달료[i], t.feeBelow);
        // Mode 0 selects the fee by district, 1 the fee by order amount, and any other value
        // opt착불. Save_설정 writes the same numbers back.
        if (t.mode) (*t.mode == 0 ? opt구역별[i] : *t.mode == 1 ? opt가격별[i] : opt착불[i])->setChecked(true);
        deliveryPageFill(SPR[i], t.fees);
    }
    m_optionsLoaded = load.usable;
    return true;
}

bool frm설정_배달::Save_설정() {
    // Answering no is not a failure, so it returns true without sending anything.
    if (MsgBox(QStringLiteral("배달설정을 저장하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return true;
    // A page that the server did not fill would overwrite the store's settings with defaults.
    if (!m_optionsLoaded) {
        MsgBox(kDeliveryPageSaveFailed);
        return false;
    }
    // All numbers are checked before the options are collected, so one refused amount stops the
    // whole save and nothing is sent.
    if (!TypedNumberOf(txt최소주문금액)) return false;
    for (int i = 0; i < 2; ++i)
        if (!TypedNumbersOf({txt가격별_배달료무료금액[i], txt가격별_배달료[i]})) {
            // The refused amount may stand in the set that is not shown.
            command(12 + i);
            return false;
        }
    DeliveryOptions o;
    o.bankUse = chk계좌안내사용->isChecked();
    o.bankText = deliveryPageBoxText(txt계좌안내);
    o.payTypeNo = chk결제방법사용안함->isChecked();
    o.info = deliveryPageBoxText(txt매장소개);
    o.plus = deliveryPageBoxText(txt혜택안내);
    o.where = deliveryPageBoxText(txt원산지);
    o.order = deliveryPageBoxText(txt주문안내);
    o.departStage = chk배달출발->isChecked();
    o.quickParcelCheck = chk퀵택배->isChecked();
    o.minOrder = NumberBoxText(txt최소주문금액);
    o.header1 = deliveryPageBoxText(txt퀵머리말);
    o.etc1 = deliveryPageBoxText(txt퀵요청사항);
    o.header2 = deliveryPageBoxText(txt택배머리말);
    o.etc2 = deliveryPageBoxText(txt택배요청사항);
    o.transferPopup = deliveryPageBoxText(txt송금시팝업내용);
    for (int i = 0; i < 2; ++i) {
        DeliveryTariff& t = o.tariffs[i];
        // The reverse of the choice in Load_설정. If neither of the first two buttons is checked,
        // the mode is 2.
        t.mode = opt구역별[i]->isChecked() ? 0 : opt가격별[i]->isChecked() ? 1 : 2;
        t.freeFrom = NumberBoxText(txt가격별_배달료무료금액[i]);
        t.feeBelow = NumberBoxText(txt가격별_배달료[i]);
        t.fees = deliveryPageRows<FeeRow>(SPR[i]);
    }
    // Capturing o by reference is fine here because sendSave calls the function before it returns.
    return sendSave([&] { return SaveDeliveryOptions(o); }, [this] { Load_설정(); });
}

bool frm설정_배달::sendSave(const std::function<ServerReply()>& send, const std::function<void()>& reload) {
    ServerReply reply;
    {
        UserRequestScope request(this, m_request);
        if (!request.acquired()) return false;
        showWait();
        reply = send();
        if (!request.alive()) return false;
        hideWait();
    }
    // A refused save keeps what staff typed; otherwise the reload shows what the server holds.
    // The saves name no success word.
    const WriteOutcome outcome = settleSave(reply, WriteWords{QString()}, kDeliveryPageSaveFailed, reload);
    if (outcome != WriteOutcome::Done) return false;
    reload();
    return true;
}

// Collects both sets for one save. It also changes the page: each day box is rewritten with the
// result of DaysBoxValue first, so the box shows the same value that is sent. Call it after the
// number check in Save_배달시간.
std::array<DeliveryHoursSet, 2> frm설정_배달::hoursOnPage() {
    std::array<DeliveryHoursSet, 2> sets;
    for (int i = 0; i < 2; ++i) {
        txt지정일[i]->setText(DaysBoxValue(txt지정일[i]->text()));
        DeliveryHoursSet& s = sets[i];
        // Stored from the same-day button, so the set counts as given-day whenever opt당일 is not
        // checked.
        s.designatedDay = !opt당일[i]->isChecked();
        s.noDateChoice = (i == 0 ? chk퀵날짜선택없음 : chk택배날짜선택없음)->isChecked();
        s.sameDayAtOnce = opt당일_즉시[i]->isChecked();
        s.sameDayRows = deliveryPageRows<TimeRow>(SPR[2 + 2 * i]);
        s.designatedAtOnce = opt지정일_영업시간내[i]->isChecked();
        s.days = txt지정일[i]->text();
        s.designatedRows = deliveryPageRows<TimeRow>(SPR[3 + 2 * i]);
    }
    return sets;
}

bool frm설정_배달::Load_배달시간() {
    UserRequestScope request(this, m_request);
    if (!request.acquired()) return false;
    SPR[2]->setMaxRows(0);
    SPR[3]->setMaxRows(0);
    showWait();
    const DeliveryHoursLoad load = LoadDeliveryHours();
    if (!request.alive()) return false;
    hideWait();
    for (int i = 0; i < 2; ++i) {
        const DeliveryHoursRead::Set& s = load.read.sets[i];
        deliveryPageChoose(opt지정일[i], opt당일[i], s.designatedDay);
        deliveryPageSetTicked(i == 0 ? chk퀵날짜선택없음 : chk택배날짜선택없음, s.noDateChoice);
        deliveryPageFill(SPR[2 + 2 * i], s.sameDayRows);
        deliveryPageFill(SPR[3 + 2 * i], s.designatedRows);
        deliveryPageChoose(opt당일_즉시[i], opt당일_일괄배송[i], s.sameDayAtOnce);
        // The day box is filled before its radio button is chosen, since that choice depends on
        // the box: 0 selects opt지정일_당일 and 3 selects opt지정일_지정일. If the reply has no day count,
        // the number already in the box decides.
        deliveryPageSetText(txt지정일[i], s.days);
        (ToNumber(txt지정일[i]->text()) == 0 ? opt지정일_당일[i] : opt지정일_지정일[i])->setChecked(true);
        deliveryPageChoose(opt지정일_영업시간내[i], opt지정일_일괄배송[i], s.designatedAtOnce);
    }
    m_hoursLoaded = load.usable;
    return true;
}

bool frm설정_배달::Save_배달시간() {
    if (!m_hoursLoaded) {
        MsgBox(kDeliveryPageSaveFailed);
        return false;
    }
    // The day boxes of both sets must pass, the hidden one too, because both sets travel in one
    // request.
    if (!TypedNumbersOf({txt지정일[0], txt지정일[1]})) return false;
    const std::array<DeliveryHoursSet, 2> sets = hoursOnPage();
    return sendSave([&] { return SaveDeliveryHours(sets); }, [this] { Load_배달시간(); });
}

namespace {
// Nothing refers to this constant by name. Constructing it during static initialisation is what
// enters the page in the window table.
const WindowRegistration kDeliveryPageWindow(WindowEntryFor<frm설정_배달>(-1, QStringLiteral("frm설정_배달"),
                                                              QStringLiteral("[ 주문설정 - 배달설정 ]"), TopButtonColour::Setting));
}  // namespace
