/*
 * Builds and runs a settings page for store details, logo, links, opening hours, days off,
 * manager-app devices, service switches and customer-app buttons. The constructor creates the
 * widgets and their skin; firstActivation then runs the loads in a fixed order and clears
 * m_EventPrevent, which keeps check-box handlers quiet until then. Requests hold a
 * UserRequestScope on m_request, mostly by way of behindWait, which shows the wait picture.
 * Several saves refuse to send until a load has received their data whole, as flags such as
 * m_hoursLoaded record. Replies to saves go to settleSave together with a reload for an unknown
 * outcome. A request can end with the page destroyed, so members may be touched afterwards only
 * once the scope or a guarded pointer has been checked.
 */
#include "settings/ui/frm_settings_basic.h"

#include "common/button_pictures.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/pictures.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "common/ui/file_dialog.h"
#include "printing/menu_pictures.h"
#include "settings/delivery_settings.h"
#include "settings/manager_app.h"
#include "settings/store_days_off.h"
#include "settings/store_logo.h"
#include "settings/ui/frm_manager_app_approval.h"
#include "state/board_buttons.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegion>
#include <QSignalBlocker>

namespace {

const QString kBasicPageName = QStringLiteral("frm설정_기본");
const QString kBasicPageSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");
const QString kBasicPageLinkFailed = QStringLiteral("저장 실패, 잠시 후 다시 이용해주세요!");
const QString kBasicPageApplyFailed = QStringLiteral("적용 실패, 잠시후 다시 이용해주세요.");
// Debian has no "Mapo당인리발전소": the pages use 나눔고딕 in its place.
const QString kBasicPageFont = QStringLiteral("나눔고딕");

// Hands the same pointer back, so that a widget can be created, named and placed in one
// expression. An empty name leaves the object name unset.
template <class W>
W* basicPagePlaced(W* w, const QString& name, const QRect& place) {
    if (!name.isEmpty()) w->setObjectName(name);
    w->setGeometry(place);
    return w;
}

QLabel* basicPageLabel(QWidget* parent, const QString& text, const QRect& place, bool boxed = false) {
    auto* l = basicPagePlaced(new QLabel(text, parent), QString(), place);
    l->setAlignment(Qt::AlignCenter);
    if (boxed) l->setStyleSheet(QStringLiteral("background: rgb(225,230,238); border: 1px solid rgb(200,206,216);"));
    return l;
}

QLabel* basicPageTitle(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = basicPagePlaced(new QLabel(text, parent), QString(), place);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

QFrame* basicPageBox(QWidget* parent, const QRect& place) {
    auto* f = basicPagePlaced(new QFrame(parent), QString(), place);
    f->setFrameShape(QFrame::Box);
    f->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(200,206,216); background: white; }"));
    return f;
}

// Qt selects the first entry as soon as items are added to an empty list, so a list that must
// start without a choice needs its index set to -1 afterwards.
QComboBox* basicPageList(QWidget* parent, const QString& name, const QRect& place, const QStringList& items) {
    auto* c = basicPagePlaced(new QComboBox(parent), name, place);
    c->addItems(items);
    return c;
}

QFont basicPageFont(double points) {
    QFont f(kBasicPageFont);
    f.setPointSizeF(points);
    return f;
}

// A switch picture that shows its picture as it is also while it takes no clicks (a label
// would grey a disabled picture out, and "고객의 소리" must keep showing ON).
class BasicPageSwitch : public ClickLabel {
public:
    using ClickLabel::ClickLabel;

protected:
    // Draws the pixmap from the top left corner in its own size. The label's alignment, style
    // sheet and disabled look play no part, and nothing is scaled to the widget.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.drawPixmap(0, 0, pixmap());
    }
};

// The grids' tables: columns besides column 0, row heights, font size, captions and widths.
struct BasicPageGrid {
    // Column 0 is the row header and is not counted here, so heads and widths must each hold cols
    // + 1 entries: 5 columns need 6.
    int cols;
    int rowHeight;
    int headerHeight;
    int fontSize;
    QStringList heads;  // columns 0 to the last
    QList<int> widths;
};

// The index is the grid's place in SPR: 0 the devices, 1 the weekly days off, 2 the temporary
// closures. Callers must stay within 0 to 2. The visible widths of grid 0 add up to 35 + 150 + 144
// + 70 + 70 = 469 of its 492 pixels, which leaves room for the scroll bar.
const BasicPageGrid& basicPageGrid(int k) {
    static const BasicPageGrid grids[3] = {
        {5, 28, 25, 11, {QStringLiteral("NO"), QStringLiteral("AN"), QStringLiteral("이름"), QStringLiteral("휴대번호"),
                         QStringLiteral("사용"), QStringLiteral("수정")}, {35, 35, 150, 144, 70, 70}},
        {4, 25, 20, 9, {QStringLiteral("NO"), QStringLiteral("AN"), QStringLiteral("사유"), QStringLiteral("시간"),
                        QStringLiteral("삭제")}, {25, 35, 52, 103, 30}},
        {4, 34, 20, 9, {QStringLiteral("NO"), QStringLiteral("AN"), QStringLiteral("사유"), QStringLiteral("시간"),
                        QStringLiteral("삭제")}, {25, 35, 60, 95, 30}},
    };
    return grids[k];
}

// The position in the list is the tile's index. Entry 17 is empty and the list ends at 19, so tile
// 17 and tiles 20 to 24 show no caption.
const QStringList& basicPageTileCaptions() {
    static const QStringList captions{
        QStringLiteral("한식"),   QStringLiteral("양식"),     QStringLiteral("분식"),   QStringLiteral("중식"),
        QStringLiteral("아시안푸드"), QStringLiteral("피자"), QStringLiteral("치킨"),   QStringLiteral("찜/탕"),
        QStringLiteral("족발/보쌈"), QStringLiteral("해물/회"), QStringLiteral("고깃집"), QStringLiteral("도시락"),
        QStringLiteral("죽"),     QStringLiteral("카페/디저트"), QStringLiteral("반찬"), QStringLiteral("돈까스"),
        QStringLiteral("참치/일식"), QString(),               QStringLiteral("프랜챠이즈"), QStringLiteral("패스트푸드")};
    return captions;
}

}  // namespace

frm설정_기본::frm설정_기본(QWidget* parent) : SettingsPage(kBasicPageName, 0, parent) {
    // Stays on until firstActivation has finished its loads, so that box changes made before then
    // do not run the handlers that check it.
    m_EventPrevent = true;
    WriteLog(QStringLiteral("  [") + kBasicPageName + QStringLiteral("→Form_Load] Enter"));
    setFont(basicPageFont(11.25));
    // This page's tabs are 29 pixels high; the other pages' 34.
    for (int k = 0; k < 6; ++k) {
        CMD[k]->resize(k == 4 ? 159 : 160, 29);
        CMD[k]->setFont(basicPageFont(14.25));
    }
    buildStoreInformation();
    buildLinksAndHours();
    buildDaysOff();
    buildServices();
    buildPicker();

    // Comes after the build methods because it paints the switches and tiles and sets up the grids
    // they created.
    Func_ReadSkin();
    // Rows 0, 6 and 7 show no switch. Row 5 keeps its picture but is not enabled by the loads, so
    // it goes on showing ON.
    for (int i : {0, 6, 7}) p기능상태[i]->hide();

    // All 25 category tiles are blanked first, because the caption list covers only the first 20.
    for (int i = 0; i < 25; ++i) ssp업종[i]->setText(QString());
    const QStringList& captions = basicPageTileCaptions();
    for (int i = 0; i < captions.size(); ++i) ssp업종[i]->setText(captions[i]);

    cob매장_시작_시->setMaxVisibleItems(15);
    cob매장_종료_시->setMaxVisibleItems(15);
    // The hours lists show no entry until the first load fills them.
    for (QComboBox* c : hourLists()) c->setCurrentIndex(-1);
    for (QComboBox* c : {cob휴무_주기, cob휴무_요일, cob임시휴무종류, cob임시휴무_시작_시, cob임시휴무_시작_분,
                         cob임시휴무_종료_시, cob임시휴무_종료_분})
        c->setCurrentIndex(0);
    dpk임시휴무일->setDate(QDate::currentDate());
    chk임시휴무_하루종일->setChecked(false);
    // The frame lies behind the device grid and reaches one pixel beyond it on each side, which
    // makes it the grid's outline: 511, 74 with 492 by 154 becomes 510, 73 with 494 by 156.
    BD0->setGeometry(SPR[0]->geometry().adjusted(-1, -1, 1, 1));
    BD0->lower();

    for (int k = 0; k < 3; ++k)
        connect(SPR[k], &Grid::cellClicked, this, [this, k](int col, int row) { SPR_Click(k, col, row); });
    connect(chk임시휴무_하루종일, &QCheckBox::toggled, this, [this] { chk임시휴무_하루종일_Click(); });

    // These two exist before the page's own widgets are built, so they have to be raised to lie
    // above them. The shadow ends up on top.
    picWait->raise();
    picShadow->raise();
    watchKeys();
}

void frm설정_기본::buildStoreInformation() {
    basicPageTitle(this, QStringLiteral("매장정보 (*는 필수입력사항)"), QRect(20, 46, 217, 30));
    addButton(7, QStringLiteral("저 장"), QRect(242, 46, 95, 30), ButtonLook::Secondary)->setFont(basicPageFont(14.25));
    const QStringList labels{QStringLiteral("*   상 호   "), QStringLiteral("사업자번호"), QStringLiteral("   업 종  "),
                             QStringLiteral("   전화번호"), QStringLiteral("* 휴대번호"), QStringLiteral("*   주 소   ")};
    const char* names[6] = {"txt상호", "txt사업자번호", "txt업종", "txt전화번호", "txt휴대번호", "txt주소"};
    const int tops[6] = {78, 106, 134, 162, 190, 218};
    QLineEdit* boxes[6];
    for (int r = 0; r < 6; ++r) {
        // The address row is taller than the others. The box inside is five pixels lower than its
        // row: 36 for the address, 24 elsewhere.
        const int h = r == 5 ? 41 : 29;
        basicPageLabel(this, labels[r], QRect(20, tops[r], 90, h - 1), true)->setFont(basicPageFont(9.75));
        // Rows 1, 3 and 4 take numbers without hyphens and leave room for the hint: 112 + 120 =
        // 232, and the hint starts at 235. Row 2 ends at 240, just before the picker button at
        // 243.
        const bool hint = r == 1 || r == 3 || r == 4;
        const int width = r == 2 ? 128 : hint ? 120 : 225;
        boxes[r] = basicPagePlaced(new QLineEdit(this), QString::fromUtf8(names[r]), QRect(112, tops[r] + 2, width, h - 5));
        boxes[r]->setFont(basicPageFont(9.75));
        if (hint) {
            auto* l = basicPageLabel(this, QStringLiteral("( - 없이 입력 )"), QRect(235, tops[r], 102, h - 1));
            l->setFont(basicPageFont(9));
        }
    }
    txt상호 = boxes[0];
    txt사업자번호 = boxes[1];
    txt업종 = boxes[2];
    txt전화번호 = boxes[3];
    txt휴대번호 = boxes[4];
    txt주소 = boxes[5];
    addButton(8, QStringLiteral("조견표"), QRect(243, 136, 94, 25), ButtonLook::Secondary)->setFont(basicPageFont(12));

    basicPageBox(this, QRect(340, 44, 156, 216));
    txt로고 = basicPagePlaced(new QLineEdit(this), QStringLiteral("txt로고"), QRect(345, 49, 146, 24));
    // Not for typing: Load_설정 puts the store number here.
    txt로고->setReadOnly(true);
    txt로고->setAlignment(Qt::AlignCenter);
    img로고 = basicPagePlaced(new QLabel(this), QStringLiteral("img로고"), QRect(345, 76, 146, 146));
    img로고->setAlignment(Qt::AlignCenter);
    img로고->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(220,220,220);"));
    addButton(12, QStringLiteral("불러오기"), QRect(345, 226, 72, 28), ButtonLook::Secondary)->setFont(basicPageFont(12));
    addButton(13, QStringLiteral("로고 삭제"), QRect(420, 226, 72, 28), ButtonLook::Secondary)->setFont(basicPageFont(12));
}

void frm설정_기본::buildLinksAndHours() {
    basicPageBox(this, QRect(15, 265, 481, 55));
    chk매장링크버튼 = basicPagePlaced(new QCheckBox(QStringLiteral("매장 링크\n버튼 사용"), this),
                                    QStringLiteral("chk매장링크버튼"), QRect(20, 268, 92, 48));
    basicPageLabel(this, QStringLiteral("버튼 이름"), QRect(114, 268, 70, 24), true);
    txt매장링크_이름 = basicPagePlaced(new QLineEdit(this), QStringLiteral("txt매장링크_이름"), QRect(186, 268, 205, 24));
    basicPageLabel(this, QStringLiteral("버튼 링크"), QRect(114, 293, 70, 24), true);
    txt매장링크_링크 = basicPagePlaced(new QLineEdit(this), QStringLiteral("txt매장링크_링크"), QRect(186, 293, 305, 24));
    addButton(14, QStringLiteral("저 장"), QRect(396, 268, 95, 24), ButtonLook::Action)->setFont(basicPageFont(12));

    basicPageBox(this, QRect(15, 322, 481, 67));
    basicPageTitle(this, QStringLiteral("매장 운영시간"), QRect(22, 325, 200, 26));
    chk24시간 = basicPagePlaced(new QCheckBox(QStringLiteral("24시간"), this), QStringLiteral("chk24시간"), QRect(300, 325, 80, 26));
    addButton(9, QStringLiteral("적 용"), QRect(396, 325, 95, 26), ButtonLook::Action)->setFont(basicPageFont(12));
    basicPageLabel(this, QStringLiteral("시작"), QRect(20, 357, 36, 26));
    cob매장_시작_시 = basicPageList(this, QStringLiteral("cob매장_시작_시"), QRect(56, 357, 92, 26), HourItems());
    cob매장_시작_분 = basicPageList(this, QStringLiteral("cob매장_시작_분"), QRect(150, 357, 70, 26), MinuteItems());
    basicPageLabel(this, QStringLiteral("종료"), QRect(236, 357, 36, 26));
    cob매장_종료_시 = basicPageList(this, QStringLiteral("cob매장_종료_시"), QRect(272, 357, 92, 26), HourItems());
    cob매장_종료_분 = basicPageList(this, QStringLiteral("cob매장_종료_분"), QRect(366, 357, 70, 26), MinuteItems());
    // toggled also fires when code changes the box, which is why Load_매장적용시간 blocks the box's
    // signals while it sets it.
    connect(chk24시간, &QCheckBox::toggled, this, [this] { chk24시간_Click(); });

    basicPageLabel(this, QStringLiteral("매장지도 링크"), QRect(510, 238, 100, 33), true);
    txt매장지도_링크 = basicPagePlaced(new QLineEdit(this), QStringLiteral("txt매장지도_링크"), QRect(612, 242, 292, 26));
    addButton(15, QStringLiteral("저 장"), QRect(908, 240, 94, 29), ButtonLook::Action)->setFont(basicPageFont(12));
    basicPageLabel(this, QStringLiteral("페이게이트 암호"), QRect(510, 274, 100, 33), true);
    // Shown in clear: staff check what they typed against the payment gateway's papers.
    txt페이게이트암호 = basicPagePlaced(new QLineEdit(this), QStringLiteral("txt페이게이트암호"), QRect(612, 278, 292, 26));
    addButton(16, QStringLiteral("저 장"), QRect(908, 276, 94, 29), ButtonLook::Action)->setFont(basicPageFont(12));
}

void frm설정_기본::buildDaysOff() {
    basicPageBox(this, QRect(15, 393, 240, 258));
    basicPageTitle(this, QStringLiteral("휴무일 설정"), QRect(22, 397, 200, 26));
    cob휴무_주기 = basicPageList(this, QStringLiteral("cob휴무_주기"), QRect(19, 428, 92, 26),
                             DayOffCycleItems());
    cob휴무_요일 = basicPageList(this, QStringLiteral("cob휴무_요일"), QRect(113, 428, 68, 26),
                             DayOffWeekdayItems());
    addButton(10, QStringLiteral("추가"), QRect(185, 428, 66, 26), ButtonLook::Action)->setFont(basicPageFont(12));
    SPR[1] = basicPagePlaced(new Grid(this), QStringLiteral("SPR_1"), QRect(19, 458, 232, 189));
    // The heading of column 0 is set here, because setUpGrid starts its captions at column 1.
    SPR[1]->setCornerHeading(QStringLiteral("NO"));

    basicPageBox(this, QRect(256, 393, 240, 258));
    basicPageTitle(this, QStringLiteral("임시 휴무 설정"), QRect(262, 397, 130, 26));
    chk임시휴무_하루종일 = basicPagePlaced(new QCheckBox(QStringLiteral("하루종일"), this), QStringLiteral("chk임시휴무_하루종일"),
                                      QRect(400, 397, 90, 26));
    basicPageLabel(this, QStringLiteral("일자"), QRect(260, 428, 36, 24));
    dpk임시휴무일 = basicPagePlaced(new QDateEdit(this), QStringLiteral("dpk임시휴무일"), QRect(298, 428, 100, 24));
    dpk임시휴무일->setCalendarPopup(true);
    dpk임시휴무일->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    cob임시휴무종류 = basicPageList(this, QStringLiteral("cob임시휴무종류"), QRect(400, 428, 92, 24),
                               ClosureKindItems());
    basicPageLabel(this, QStringLiteral("시작"), QRect(260, 455, 30, 24));
    cob임시휴무_시작_시 = basicPageList(this, QStringLiteral("cob임시휴무_시작_시"), QRect(290, 455, 90, 24), HourItems());
    cob임시휴무_시작_분 = basicPageList(this, QStringLiteral("cob임시휴무_시작_분"), QRect(382, 455, 66, 24), MinuteItems());
    basicPageLabel(this, QStringLiteral("종료"), QRect(260, 480, 30, 24));
    cob임시휴무_종료_시 = basicPageList(this, QStringLiteral("cob임시휴무_종료_시"), QRect(290, 480, 90, 24), HourItems());
    cob임시휴무_종료_분 = basicPageList(this, QStringLiteral("cob임시휴무_종료_분"), QRect(382, 480, 66, 24), MinuteItems());
    addButton(11, QStringLiteral("추가"), QRect(452, 453, 40, 51), ButtonLook::Action)->setFont(basicPageFont(12));
    SPR[2] = basicPagePlaced(new Grid(this), QStringLiteral("SPR_2"), QRect(260, 508, 232, 139));
    SPR[2]->setCornerHeading(QStringLiteral("NO"));

    basicPageTitle(this, QStringLiteral("관리자용 앱 승인관리"), QRect(510, 48, 494, 26));
    BD0 = new QFrame(this);
    BD0->setObjectName(QStringLiteral("BD_0"));
    BD0->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(160,170,190); }"));
    SPR[0] = basicPagePlaced(new Grid(this), QStringLiteral("SPR_0"), QRect(511, 74, 492, 154));
    SPR[0]->setCornerHeading(QStringLiteral("NO"));
}

void frm설정_기본::buildServices() {
    basicPageTitle(this, QStringLiteral("사용 중인 서비스"), QRect(512, 311, 140, 32));
    chk미사용기능숨기기 = basicPagePlaced(new QCheckBox(QStringLiteral("미사용 기능 버튼 숨기기"), this),
                                       QStringLiteral("chk미사용기능숨기기"), QRect(650, 311, 175, 32));
    // Only the user's click saves the option: a reload that changes the box must not send it back.
    connect(chk미사용기능숨기기, &QCheckBox::clicked, this, HandedOn(this, [this] { chk미사용기능숨기기_Click(); }));
    addButton(6, QStringLiteral("앱표시 && 순서 저장"), QRect(827, 311, 175, 32), ButtonLook::Action)
        ->setFont(basicPageFont(14.25));

    auto* heads = basicPagePlaced(new QLabel(this), QString(), QRect(510, 346, 492, 22));
    heads->setStyleSheet(QStringLiteral("background: rgb(64,64,64);"));
    const QStringList headCaptions{QStringLiteral("서비스"), QStringLiteral("사 용"), QStringLiteral("앱 표 시"),
                                   QStringLiteral("순서"), QStringLiteral("버튼 표시")};
    const int headLefts[5] = {0, 100, 190, 345, 400};
    const int headWidths[5] = {100, 90, 155, 55, 92};
    for (int c = 0; c < 5; ++c) {
        auto* l = basicPageLabel(heads, headCaptions[c], QRect(headLefts[c], 0, headWidths[c], 22));
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        l->setFont(basicPageFont(10));
    }
    const QStringList rowCaptions{QStringLiteral("포 인 트"), QStringLiteral("포     장"), QStringLiteral("예     약"),
                                  QStringLiteral("웨 이 팅"), QStringLiteral("배     달"), QStringLiteral("고객의 소리"),
                                  QStringLiteral("매장추천"), QStringLiteral("이벤트/공지"), QStringLiteral("셀러코드")};
    // The board index of the four order-kind rows' top-button box.
    const int buttonBox[9] = {-1, 1, 0, 2, 3, -1, -1, -1, -1};
    // Rows are 33 pixels high but only 31 apart, so neighbouring borders overlap: row 0 starts at
    // 370 and ends at 403, row 1 starts at 401.
    for (int i = 0; i < 9; ++i) {
        auto* row = basicPageBox(this, QRect(510, 370 + 31 * i, 492, 33));
        row->setObjectName(QStringLiteral("fr기능_%1").arg(i));
        auto* cap = basicPageLabel(row, rowCaptions[i], QRect(1, 1, 98, 31));
        // QLabel derives from QFrame, so the row's style sheet would draw its border around the
        // caption as well; the same holds for the switch below.
        cap->setStyleSheet(QStringLiteral("border: none; background: rgb(240,243,248);"));
        p기능상태[i] = basicPagePlaced(new BasicPageSwitch(row), QStringLiteral("p기능상태_%1").arg(i), QRect(107, 1, 75, 30));
        p기능상태[i]->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
        // Each row is connected, and p기능상태_Click sorts out which rows may respond.
        connect(p기능상태[i], &ClickLabel::clicked, this, [this, i] { p기능상태_Click(i); });
        txt앱표시[i] = basicPagePlaced(new QLineEdit(row), QStringLiteral("txt앱표시_%1").arg(i), QRect(192, 4, 150, 25));
        txt순서[i] = basicPagePlaced(new QLineEdit(row), QStringLiteral("txt순서_%1").arg(i), QRect(347, 4, 50, 25));
        txt순서[i]->setAlignment(Qt::AlignCenter);
        MakeNumberBox(txt순서[i], QStringLiteral("순서"));
        // The boxes are numbered by board button, not by row: the box in row 1 is number 1, but
        // the one in row 2 is number 0. Load_앱표시 and Save_앱표시 go by the board number.
        if (buttonBox[i] >= 0)
            txt버튼표시[buttonBox[i]] = basicPagePlaced(new QLineEdit(row), QStringLiteral("txt버튼표시_%1").arg(buttonBox[i]),
                                                      QRect(402, 4, 86, 25));
    }
}

void frm설정_기본::buildPicker() {
    pic조견표 = basicPagePlaced(new QLabel(this), QStringLiteral("pic조견표"), QRect(500, 90, 475, 472));
    pic조견표->setScaledContents(true);
    // Selecting by object name keeps the border off the labels inside the panel.
    pic조견표->setStyleSheet(QStringLiteral("QLabel#pic조견표 { background: rgb(246,248,252); border: 2px solid rgb(0,141,238); }"));
    // Clips the panel to rounded corners. The path is one pixel wider and higher than the 475 by
    // 472 label, so that the straight right and bottom edges stay whole.
    QPainterPath round;
    round.addRoundedRect(QRectF(0, 0, 476, 473), 9, 9);
    pic조견표->setMask(QRegion(round.toFillPolygon().toPolygon()));
    basicPageTitle(pic조견표, QStringLiteral("업종 조견표"), QRect(55, 40, 366, 30));
    업종선택 = basicPagePlaced(new QLineEdit(pic조견표), QStringLiteral("업종선택"), QRect(55, 80, 366, 29));
    업종선택->setReadOnly(true);
    업종선택->setFont(basicPageFont(14.25));
    const int lefts[5] = {28, 113, 198, 283, 368};
    const int tops[5] = {135, 185, 235, 285, 335};
    for (int i = 0; i < 27; ++i) {
        // Tiles 0 to 24 fill a five by five square: tile 7 stands in column 2 of row 1, at 198,
        // 185. Tiles 25 and 26 are the close and confirm buttons beneath it.
        const QRect place = i < 25 ? QRect(lefts[i % 5], tops[i / 5], 80, 45) : QRect(i == 25 ? 283 : 368, 390, 80, 45);
        auto* tile = basicPagePlaced(new QPushButton(pic조견표), QStringLiteral("ssp업종_%1").arg(i), place);
        tile->setFocusPolicy(Qt::NoFocus);
        tile->setFlat(true);
        tile->setAutoFillBackground(true);
        tile->setFont(basicPageFont(i < 25 ? 12 : 14.25));
        tile->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid rgb(190,200,215); }"));
        connect(tile, &QPushButton::clicked, this, HandedOn(this, [this, i] { ssp업종_Click(i); }));
        ssp업종[i] = tile;
    }
    ssp업종[25]->setText(QStringLiteral("닫 기"));
    ssp업종[26]->setText(QStringLiteral("확 인"));
    pic조견표->hide();
}

// The order is a contract: Load_매장적용시간 pairs these lists by position with start hour, start
// minute, end hour and end minute.
QList<QComboBox*> frm설정_기본::hourLists() const {
    return {cob매장_시작_시, cob매장_시작_분, cob매장_종료_시, cob매장_종료_분};
}

// Holds just the lists that the all-day box locks. The date and the kind of closure apply to an
// all-day closure too, so they are left out.
QList<QComboBox*> frm설정_기본::closureTimeLists() const {
    return {cob임시휴무_시작_시, cob임시휴무_시작_분, cob임시휴무_종료_시, cob임시휴무_종료_분};
}

// ---- Layout ----

bool frm설정_기본::Func_ReadSkin() {
    // A missing file counts as success and leaves the image null, so the plain look stays. Only a
    // file that exists but cannot be read is logged and gives false; erl tells in the log which
    // picture it was.
    const auto loadSkin = [](const QString& file, int erl, QImage& into) {
        const QString path = JoinPath(g_Shell.g_SkinFolder, file);
        if (!FileExists(path)) return true;
        int w = -1, h = -1;
        PictureError error;
        into = LoadPictureGdipSized(path, w, h, Qt::white, &error);
        if (!error.failed() && !into.isNull()) return true;
        LogError(kBasicPageName, QStringLiteral("Func_ReadSkin"), erl, error.failed() ? error.number : PictureErrors::LoadFailed,
                 error.failed() ? error.description : QStringLiteral("Error loading picture ") + path);
        return false;
    };
    QImage picker, wait;
    if (!loadSkin(QStringLiteral("0413.gif"), 1, picker)) return false;
    if (!picker.isNull()) pic조견표->setPixmap(QPixmap::fromImage(picker));
    if (!loadSkin(QStringLiteral("0106.gif"), 2, wait)) return false;
    if (!wait.isNull()) picWait->setPixmap(QPixmap::fromImage(wait).scaled(picWait->size(), Qt::KeepAspectRatio));
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();
    picShadow->setGeometry(0, 0, width(), height());
    picShadow->hide();

    // Until the server has answered, the switches show ON and take no clicks. The loads enable 1
    // to 4 and 8 once their state is known.
    for (int i = 0; i <= 8; ++i) m_기능상태[i] = true;
    paintSwitches();
    for (ClickLabel* sw : p기능상태) sw->setEnabled(false);

    for (int i = 0; i < 27; ++i) {
        QPushButton* tile = ssp업종[i];
        QPalette pal = tile->palette();
        // The 25 categories take strip 1, the close and confirm buttons strip 2, each stretched to
        // the tile's size.
        pal.setBrush(QPalette::Button, QBrush(StretchedTileStrip(i < 25 ? 1 : 2, tile->width(), tile->height())));
        tile->setPalette(pal);
        // A style sheet takes precedence over the palette, so the border set in buildPicker is
        // dropped here to let the strip show.
        tile->setStyleSheet(QString());
        tile->setBackgroundRole(QPalette::Button);
    }
    for (int k = 0; k < 3; ++k) setUpGrid(k);
    return true;
}

void frm설정_기본::setUpGrid(int k) {
    const BasicPageGrid& t = basicPageGrid(k);
    Grid* g = SPR[k];
    g->setMaxRows(0);
    g->setMaxCols(t.cols);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    g->setHeaderPaint(GridHeaderPaint::SettingsGradient);
    g->verticalHeader()->setDefaultSectionSize(t.rowHeight);
    g->horizontalHeader()->setFixedHeight(t.headerHeight);
    const QFont f = basicPageFont(t.fontSize);
    g->setFont(f);
    g->verticalHeader()->setFont(f);
    g->horizontalHeader()->setFont(f);
    for (int c = 1; c <= t.cols; ++c) g->setColumnHeading(c, t.heads[c]);
    g->verticalHeader()->setFixedWidth(t.widths[0]);
    // Qt counts columns from 0 while the grid's own calls count from 1, hence c - 1 here and c in
    // the calls around it.
    for (int c = 1; c <= t.cols; ++c) g->setColumnWidth(c - 1, t.widths[c]);
    for (int c = 1; c <= t.cols; ++c) SpreadSetColumn(g, c, ColKind::StaticCentre);
    스프레드_색상초기화41_F(g);
    // Hides the record number, which is column 1 for the grid's own calls. It must stay in the
    // row, as SPR_Click and openApproval read it back to know which record is meant.
    g->setColumnHidden(0, true);
}

// Only shows what m_기능상태 holds, so a state has to be changed before this is called.
void frm설정_기본::paintSwitches(int from, int to) {
    const QPixmap on = QPixmap::fromImage(ButtonListPicture(10));
    const QPixmap off = QPixmap::fromImage(ButtonListPicture(11));
    for (int i = from; i <= to; ++i) p기능상태[i]->setPixmap(m_기능상태[i] ? on : off);
}

// ---- Activation and commands ----

void frm설정_기본::firstActivation() {
    QPointer<QWidget> alive(this);
    // The order matters for the switches: Load_설정 and then Load_배달설정 set the states, and only
    // afterwards does paintSwitches show them. Load_설정 also reads the seller-code switch, so that
    // one is covered by the same painting.
    const std::function<bool()> loads[] = {
        [this] { return Load_매장적용시간(); }, [this] { return Load_휴무일(); },
        [this] { return Load_설정(); },        [this] { return Load_배달설정(); },
        [this] {
            paintSwitches();
            return true;
        },
        [this] { return Load_관리자용앱_현황(); }, [this] { return Load_앱표시(); }};
    for (const auto& load : loads) {
        // The result is not looked at: a load that fails does not keep the remaining ones from
        // running.
        load();
        // The page may have been unloaded inside a wait (a logout).
        if (!alive) return;
    }
    // From here on the check-box handlers react to the user.
    m_EventPrevent = false;
}

// Runs a button by the index it was given in addButton, 6 to 16. Other indexes do nothing here.
void frm설정_기본::command(int index) {
    switch (index) {
        case 7: MsgBox(QStringLiteral("준비 중 ...")); break;
        case 8:
            // The picker opens with an empty choice, not with the text that txt업종 holds.
            업종선택->clear();
            pic조견표->raise();
            pic조견표->show();
            break;
        case 6: {
            // The reload follows whether the save went through or was stopped by one of its
            // checks, so the boxes are filled from the server again. It is skipped only if the
            // page went away.
            QPointer<QWidget> alive(this);
            Save_앱표시();
            if (alive) Load_앱표시();
            break;
        }
        case 9:
            Save_매장적용시간();
            Load_매장적용시간();
            break;
        case 10: Save_휴무일(); break;
        case 11: Save_임시휴무(); break;
        case 12: 로고_불러오기(); break;
        case 13: 로고_삭제(); break;
        case 14: Save_매장링크(); break;
        case 15: Save_매장지도_링크(); break;
        case 16: savePassword(); break;
        default: break;
    }
}

// Buttons 12 and 13 follow whether a logo exists, and the logo routines set them. Enabling them
// again after the command would undo that.
bool frm설정_기본::enabledAfterCommand(int index) const { return index != 12 && index != 13; }

// Sends nothing to the server: the trimmed text goes into the shared state and the stored setting,
// and Load_설정 fills the box from the shared state.
bool frm설정_기본::savePassword() {
    g_Shell.g_PgCancelPW = txt페이게이트암호->text().trimmed();
    kPgCancelPWSetting.write(g_Shell.g_PgCancelPW);
    return true;
}

// A category tile changes only the picker's own line. Confirm, 26, copies that line to txt업종;
// close, 25, leaves txt업종 alone, and the next opening clears the line.
void frm설정_기본::ssp업종_Click(int index) {
    if (index < 0 || index > 26) return;
    if (index == 25) {
        pic조견표->hide();
    } else if (index == 26) {
        txt업종->setText(업종선택->text());
        pic조견표->hide();
    } else {
        업종선택->setText(ToggleCategory(업종선택->text(), ssp업종[index]->text()));
    }
}

// The common way for a request. An empty result means that nothing was sent because the scope was
// not acquired, or that the page is gone, and the caller has to stop. A reply that does come back
// may still be a refusal. The function runs before this returns, so it may capture the caller's
// locals by reference.
std::optional<ServerReply> frm설정_기본::behindWait(const std::function<ServerReply()>& send) {
    UserRequestScope request(this, m_request);
    if (!request.acquired()) return std::nullopt;
    showWait();
    const ServerReply reply = send();
    // The page may have been unloaded inside the wait (a logout): nothing of it is touched.
    if (!request.alive()) return std::nullopt;
    hideWait();
    return reply;
}

// ---- Opening hours ----

bool frm설정_기본::Load_매장적용시간() {
    UserRequestScope request(this, m_request);
    if (!request.acquired()) return false;
    showWait();
    const OpeningHoursLoad load = LoadOpeningHours();
    if (!request.alive()) return false;
    hideWait();
    const OpeningHoursRead& r = load.read;
    // Set anew by each load, so a reload that fails or comes back incomplete also withdraws the
    // permission to save.
    m_hoursLoaded = load.reply.ok() && r.complete;
    {
        // The loop below sets the lists itself, so chk24시간_Click, which would first put them all
        // on entry 0, is kept out.
        const QSignalBlocker quiet(chk24시간);
        chk24시간->setChecked(r.allDay);
    }
    // The lists follow the box as a click on it would set them, on the first load too.
    const QList<QComboBox*> lists = hourLists();
    const std::optional<int> entries[4] = {r.startHour, r.startMinute, r.endHour, r.endMinute};
    for (int k = 0; k < 4; ++k) {
        // A part that the reply lacks leaves its list as it is, which on the first load means
        // without an entry.
        if (entries[k]) lists[k]->setCurrentIndex(*entries[k]);
        lists[k]->setEnabled(!r.allDay);
    }
    return true;
}

bool frm설정_기본::Save_매장적용시간() {
    // Mind the argument order: both hours come first and then both minutes, unlike in hourLists.
    const std::optional<RequestBody> body =
        OpeningHoursBody(chk24시간->isChecked(), cob매장_시작_시->currentIndex(), cob매장_종료_시->currentIndex(),
                         cob매장_시작_분->currentIndex(), cob매장_종료_분->currentIndex());
    // A list without an entry, or hours the page could not load whole, have nothing to send.
    if (!body || !m_hoursLoaded) {
        MsgBox(kBasicPageSaveFailed);
        return false;
    }
    const std::optional<ServerReply> reply = behindWait([&] { return SaveOpeningHours(*body); });
    if (!reply) return false;
    // A refusal shows the given text; an unknown outcome reads the hours again, so that the page
    // shows what the server holds.
    settleSave(*reply, {}, kBasicPageSaveFailed, [this] { Load_매장적용시간(); });
    return true;
}

// Ticking the box puts the four lists on their first entry and locks them. Clearing it only
// unlocks them: the earlier hours do not come back without a reload.
void frm설정_기본::chk24시간_Click() {
    if (m_EventPrevent) return;
    const bool allDay = chk24시간->isChecked();
    for (QComboBox* c : hourLists()) {
        if (allDay) c->setCurrentIndex(0);
        c->setEnabled(!allDay);
    }
}

// ---- Service switches and links ----

void frm설정_기본::showLogo() {
    // Only the local copy is looked at here. Whether the server still holds a logo is asked in
    // reloadLogo alone.
    const QString logo = JoinPath(g_Shell.g_MenuImageFolder, QStringLiteral("logo.png"));
    const bool hasLogo = FileExists(logo);
    if (hasLogo) {
        int w = img로고->width(), h = img로고->height();
        const QImage picture = LoadPictureGdipSized(logo, w, h, Qt::white);
        if (!picture.isNull()) img로고->setPixmap(QPixmap::fromImage(picture));
    }
    // Loading is open only without a logo and deleting only with one, so a logo has to be deleted
    // before another can be loaded. A file that exists but cannot be shown still counts as a logo
    // and can be deleted.
    CMD[12]->setEnabled(!hasLogo);
    CMD[13]->setEnabled(hasLogo);
}

bool frm설정_기본::Load_설정() {
    txt페이게이트암호->setText(g_Shell.g_PgCancelPW);
    txt로고->setText(g_Shell.g_StoreNo);
    showLogo();

    StoreSwitchesRead read;
    // behindWait passes on only the reply, so the parsed switches are carried out through the
    // captured variable.
    const std::optional<ServerReply> sent = behindWait([&read] {
        const StoreSwitchesLoad load = LoadStoreSwitches();
        read = load.read;
        return load.reply;
    });
    if (!sent) return false;
    applyStoreSwitches(read);
    return Load_셀러코드설정();
}

void frm설정_기본::applyStoreSwitches(const StoreSwitchesRead& r) {
    // Both flags are set before the early return below, so an unusable reply also blocks saving
    // the links until a later load succeeds.
    m_linksLoaded = r.usable && r.buttonLoaded;
    m_mapLinkLoaded = r.usable && r.mapLinkLoaded;
    if (!r.usable) return;
    // Only the states change here; the pictures show them after the next paintSwitches.
    m_기능상태[1] = r.takeout;
    m_기능상태[2] = r.reservation;
    m_기능상태[3] = r.waiting;
    m_기능상태[4] = r.delivery;
    for (int i = 1; i <= 4; ++i) p기능상태[i]->setEnabled(true);
    chk미사용기능숨기기->setChecked(r.hideUnused);
    if (r.mapLink) txt매장지도_링크->setText(*r.mapLink);
    if (r.buttonName) txt매장링크_이름->setText(*r.buttonName);
    if (r.buttonLink) txt매장링크_링크->setText(*r.buttonLink);
    chk매장링크버튼->setChecked(r.buttonUsed);
}

// Sets the delivery state a second time, over the one from the store switches, so it has to run
// after Load_설정. It takes its own scope because the answer is a plain bool, which behindWait
// cannot return.
bool frm설정_기본::Load_배달설정() {
    UserRequestScope request(this, m_request);
    if (!request.acquired()) return false;
    showWait();
    const bool on = LoadDeliverySwitch();
    if (!request.alive()) return false;
    hideWait();
    m_기능상태[4] = on;
    p기능상태[4]->setEnabled(true);
    return true;
}

// Rows 1 to 4 and 8 respond, and only while enabled. The state is flipped before the save, and the
// read that follows replaces it with the server's when it gets a usable answer.
void frm설정_기본::p기능상태_Click(int index) {
    if (index == 8 && p기능상태[8]->isEnabled()) {
        // A different flag from m_request, because this one spans the whole click while the save
        // and the reload inside it each acquire m_request themselves.
        UserRequestScope click(this, m_switching);
        if (!click.acquired()) return;
        m_기능상태[8] = !m_기능상태[8];
        // Read again after the save, whatever it answered (an unknown outcome is read again there).
        const bool reread = !Save_셀러코드설정(m_기능상태[8] ? QStringLiteral("Y") : QStringLiteral("N"));
        if (!click.alive()) return;
        if (!reread) Load_셀러코드설정();
        if (!click.alive()) return;
        paintSwitches(8, 8);
        return;
    }
    if (index < 1 || index > 4 || !p기능상태[index]->isEnabled()) return;
    // The window takes no input from the save to the end of the reload: a double click
    // would otherwise post the switch twice, inverted each time.
    UserRequestScope click(this, m_switching);
    if (!click.acquired()) return;
    // Save_OnOff sends the state found here, so the flip comes first: a click on waiting, row 3,
    // while it is on sends row 3 with false.
    m_기능상태[index] = !m_기능상태[index];
    // After an unknown outcome the save has read the switches again already.
    const bool reread = Save_OnOff(index) == WriteOutcome::Unknown;
    if (!click.alive()) return;
    if (!reread) reloadSwitches();
    if (!click.alive()) return;
    paintSwitches();
    // Comes after the reload, so that the board's buttons follow the reloaded states and not just
    // the click.
    미사용버튼_적용하기();
}

WriteOutcome frm설정_기본::Save_OnOff(int index) {
    const bool on = m_기능상태[index];
    const std::optional<ServerReply> reply = behindWait([&] { return SaveServiceSwitch(index, on); });
    // Counting a missing reply as refused makes the caller, if the page still stands, reload the
    // switches instead of keeping the flipped state.
    if (!reply) return WriteOutcome::Refused;
    return settleSave(*reply, {}, kBasicPageSaveFailed, [this] { reloadSwitches(); });
}

// Load_설정 has to come first, because both loads set the delivery state and the second one is meant
// to stand.
void frm설정_기본::reloadSwitches() {
    QPointer<QWidget> alive(this);
    Load_설정();
    if (alive) Load_배달설정();
}

// True says that a reply was received and dealt with, not that the server accepted the value. The
// same goes for Save_매장지도_링크 and Save_미사용기능_버튼숨기기.
bool frm설정_기본::Save_매장링크() {
    // The three parts go as one value: what the page could not load would be wiped.
    if (!m_linksLoaded) {
        MsgBox(kBasicPageLinkFailed);
        return false;
    }
    const QString value = LinkButtonValue(txt매장링크_이름->text(), txt매장링크_링크->text(), chk매장링크버튼->isChecked());
    const std::optional<ServerReply> reply = behindWait([&] { return SaveLinkButton(value); });
    if (!reply) return false;
    settleSave(*reply, {}, kBasicPageLinkFailed, [this] { Load_설정(); });
    return true;
}

bool frm설정_기본::Save_매장지도_링크() {
    // Without the link as the server has it, the box's text would wipe it.
    if (!m_mapLinkLoaded) {
        MsgBox(kBasicPageSaveFailed);
        return false;
    }
    const QString link = txt매장지도_링크->text();
    const std::optional<ServerReply> reply = behindWait([&] { return SaveMapLink(link); });
    if (!reply) return false;
    settleSave(*reply, {}, kBasicPageLinkFailed, [this] { Load_설정(); });
    return true;
}

// ---- Hidden buttons of services not in use ----

void frm설정_기본::chk미사용기능숨기기_Click() {
    if (m_EventPrevent) return;
    QPointer<QWidget> alive(this);
    Save_미사용기능_버튼숨기기();
    if (!alive) return;
    미사용버튼_적용하기();
}

bool frm설정_기본::Save_미사용기능_버튼숨기기() {
    const bool hide = chk미사용기능숨기기->isChecked();
    const std::optional<ServerReply> reply = behindWait([&] { return SaveHideUnused(hide); });
    if (!reply) return false;
    // After an unknown outcome Load_설정 sets the box to what the server holds, and the caller then
    // applies that to the board.
    settleSave(*reply, {}, kBasicPageApplyFailed, [this] { Load_설정(); });
    return true;
}

// Works from the box and the switch states as they stand and sends no request, so it belongs after
// the loads that change them.
bool frm설정_기본::미사용버튼_적용하기() {
    ApplyBoardButtons(UnusedButtonStates(chk미사용기능숨기기->isChecked(), m_기능상태));
    return true;
}

// ---- Weekly days off and temporary closures ----

bool frm설정_기본::Load_휴무일() {
    // Painting stays off until the new rows are in, so the lists do not flash empty during the
    // request.
    for (int k : {1, 2}) {
        SPR[k]->setUpdatesEnabled(false);
        SPR[k]->setMaxRows(0);
    }
    QPointer<QWidget> alive(this);
    const std::optional<ServerReply> reply = behindWait([] { return LoadDaysOff(); });
    if (!alive) return false;
    // A missing or refused reply counts as an empty list rather than a reason to return, because
    // painting has to be switched on again further down.
    const QList<DayOffRecord> records = reply && reply->ok() ? ReadDaysOff(reply->text) : QList<DayOffRecord>();
    m_daysOff = records;
    // Indexed by grid number to match SPR, so entry 0 stays empty.
    QList<QStringList> rows[3];
    for (const DayOffRecord& r : records) {
        // A record without its number cannot be deleted: its row offers no "X".
        const QString x = r.num.isEmpty() ? QString() : QStringLiteral("X");
        if (r.regular())
            rows[1].append({r.num, r.reason, RegularDayOffText(r, cob휴무_주기->currentText()), x});
        else
            rows[2].append({r.num, r.reason, ClosureText(r), x});
    }
    for (int k : {1, 2}) {
        Grid* g = SPR[k];
        // A short list is filled up with blank rows to the minimum. These carry no record number,
        // so SPR_Click ignores clicks on them.
        g->setMaxRows(std::max(int(rows[k].size()), kDayOffMinimumRows));
        // The entries count from 0 and the grid from 1, so the record number lands in the hidden
        // column 1 and the "X" in column 4.
        for (int row = 0; row < rows[k].size(); ++row)
            for (int col = 0; col < 4; ++col) g->setText(col + 1, row + 1, rows[k][row][col]);
        g->setUpdatesEnabled(true);
    }
    return reply.has_value();
}

// The choice is read once, before the question, and serves both for the body and for recognising
// the new row after a reload. The two can therefore not differ.
bool frm설정_기본::Save_휴무일() {
    const int cycle = cob휴무_주기->currentIndex();
    const QString weekday = cob휴무_요일->currentText();
    const RequestBody body = RegularDayOffBody(cycle, weekday);
    return changeDaysOff(
        QStringLiteral("휴무일을 추가하시겠습니까?"), [&] { return AddDayOff(QStringLiteral("Save_휴무일"), body); },
        [&](const DayOffRecord& r) { return RegularDayOffIs(r, cycle, weekday); }, 10);
}

bool frm설정_기본::Save_임시휴무() {
    const ClosureTimes times =
        ClosureTimesOf(chk임시휴무_하루종일->isChecked(), cob임시휴무_시작_시->currentIndex(), cob임시휴무_시작_분->currentIndex(),
                       cob임시휴무_종료_시->currentIndex(), cob임시휴무_종료_분->currentIndex());
    // Hours out of order end the command before the question and the request. The result is true
    // because the page still stands.
    if (!ClosureHoursInOrder(times)) return true;
    const QString reason = cob임시휴무종류->currentText();
    const QDate day = dpk임시휴무일->date();
    // The body also carries the cycle and weekday of the weekly day off, which is why
    // daysOffInputs counts those two lists among the inputs of a closure.
    const RequestBody body = ClosureBody(cob휴무_주기->currentIndex(), cob휴무_요일->currentText(), reason, day, times);
    return changeDaysOff(
        QStringLiteral("임시휴무를 추가하시겠습니까?"), [&] { return AddDayOff(QStringLiteral("Save_임시휴무"), body); },
        [&](const DayOffRecord& r) { return ClosureIs(r, reason, day, times); }, 11);
}

// Passes no test for a sent row, since a deletion adds none that could be looked for in the
// reloaded list.
bool frm설정_기본::deleteDayOff(const QString& routine, const QString& num) {
    return changeDaysOff(QStringLiteral("해당 건을 삭제하시겠습니까?"), [&] { return DeleteDayOff(routine, num); });
}

// Asks, sends behind the wait picture, then reloads the lists or says the change failed.
// False only when the page closed during the request.
bool frm설정_기본::changeDaysOff(const QString& question, const std::function<ServerReply()>& send,
                                 const std::function<bool(const DayOffRecord&)>& isSent, int command) {
    if (MsgBox(question, MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) return true;
    // A copy from before the request: the reload replaces m_daysOff, and ListGainedRow compares
    // the two to see whether the sent row has arrived.
    const QList<DayOffRecord> before = m_daysOff;
    const std::optional<ServerReply> reply = behindWait(send);
    if (!reply) return false;
    const WriteOutcome outcome = WriteOutcomeOf(*reply);
    std::function<bool()> shown;
    if (isSent) shown = [&] { return ListGainedRow(before, m_daysOff, isSent); };
    // A change whose outcome is unknown is not offered again before the lists show the server's.
    const WriteOutcome settled = settleSave(*reply, {}, kBasicPageSaveFailed, [this] { Load_휴무일(); }, shown);
    // Looks at the reply's own outcome, not the settled one: an unknown outcome has had its reload
    // inside settleSave, so only a confirmed change still needs one.
    if (outcome == WriteOutcome::Done) Load_휴무일();
    // The reply left the outcome open and the reloaded list then showed the row. The button is
    // held until one of the inputs changes, so that the same entry is not sent again by a repeated
    // click.
    if (settled == WriteOutcome::Done && outcome == WriteOutcome::Unknown)
        HoldUntilChanged(CMD[command], daysOffInputs(command));
    return true;
}

// The widgets whose change lets a held button go. The weekly command 10 has two; a closure has
// these two, the kind, date and all-day box, and the four time lists, 9 in all.
QList<QWidget*> frm설정_기본::daysOffInputs(int command) const {
    const QList<QWidget*> regular{cob휴무_주기, cob휴무_요일};
    if (command == 10) return regular;
    QList<QWidget*> closure = regular;
    closure << cob임시휴무종류 << dpk임시휴무일 << chk임시휴무_하루종일;
    for (QComboBox* c : closureTimeLists()) closure << c;
    return closure;
}

// Both deletions take the same path and differ only in the routine name handed to DeleteDayOff.
bool frm설정_기본::Delete_휴무일(const QString& num) { return deleteDayOff(QStringLiteral("Delete_휴무일"), num); }
bool frm설정_기본::Delete_임시휴무(const QString& num) { return deleteDayOff(QStringLiteral("Delete_임시휴무"), num); }

// Works as chk24시간_Click does for the opening hours: ticking resets and locks the four time lists,
// clearing only unlocks them.
void frm설정_기본::chk임시휴무_하루종일_Click() {
    if (m_EventPrevent) return;
    const bool allDay = chk임시휴무_하루종일->isChecked();
    for (QComboBox* c : closureTimeLists()) {
        if (allDay) c->setCurrentIndex(0);
        c->setEnabled(!allDay);
    }
}

void frm설정_기본::SPR_Click(int grid, int col, int row) {
    if (grid < 0 || grid > 2) return;
    Grid* g = SPR[grid];
    // Cells count from 1 here, so a click reported with 0 or beyond the last row or column is
    // dropped.
    if (row < 1 || row > g->maxRows() || col < 1 || col > g->maxCols()) return;
    g->setActiveRow(row);
    if (grid == 0 && col == 5) {
        openApproval(row);
        return;
    }
    // Column 4 holds the "X" in grids 1 and 2. In grid 0 it holds the device's state, and such a
    // click falls through both branches below without effect.
    if (col != 4) return;
    // Checks the record number instead of the "X", which covers blank filler rows and records
    // without a number alike.
    const QString num = g->text(1, row);
    if (num.isEmpty()) return;
    if (grid == 1)
        Delete_휴무일(num);
    else if (grid == 2)
        Delete_임시휴무(num);
}

// ---- Manager-app approval ----

bool frm설정_기본::Load_관리자용앱_현황() {
    Grid* g = SPR[0];
    g->setUpdatesEnabled(false);
    g->setMaxRows(0);
    QPointer<QWidget> alive(this);
    const std::optional<ServerReply> reply = behindWait([] { return LoadManagerDevices(); });
    if (!alive) return false;
    const QList<ManagerDevice> devices = reply && reply->ok() ? ReadManagerDevices(reply->text) : QList<ManagerDevice>();
    // No filler rows here, unlike the days-off lists: without a usable reply the grid simply stays
    // empty.
    g->setMaxRows(int(devices.size()));
    for (int i = 0; i < devices.size(); ++i) {
        const ManagerDevice& d = devices[i];
        // openApproval reads columns 1 to 4 back by number, so a change of the column order has to
        // be made in both places.
        g->setText(1, i + 1, d.num);
        g->setText(2, i + 1, d.memo);
        g->setText(3, i + 1, d.ph);
        g->setText(4, i + 1, ManagerStateText(d));
        g->setText(5, i + 1, QStringLiteral("→"));
    }
    g->setUpdatesEnabled(true);
    return reply.has_value();
}

void frm설정_기본::openApproval(int row) {
    Grid* g = SPR[0];
    // The dialog is a child of the page and dies with it, so a plain pointer could dangle once the
    // modal run returns.
    QPointer<frm관리자용앱_승인> dialog = new frm관리자용앱_승인(this);
    dialog->m_AN = g->text(1, row);
    dialog->m_이름 = g->text(2, row);
    dialog->m_휴대번호 = g->text(3, row);
    // The state goes in as the grid shows it, and the dialog preselects approval only for exactly
    // "승인".
    dialog->m_승인 = g->text(4, row);
    dialog->m_FirstActivated = true;
    showShadow();
    QPointer<QWidget> alive(this);
    RunApprovalDialog(dialog);
    // If the page was destroyed meanwhile, the dialog went with it and the pointer is null, so it
    // is not deleted twice.
    if (dialog) dialog->deleteLater();
    if (!alive) return;
    hideShadow();
    // Reloads however the dialog ended, without asking saved(), so an unknown outcome is resolved
    // by what the server now lists.
    Load_관리자용앱_현황();
}

// ---- Customer-app buttons ----

bool frm설정_기본::Load_앱표시() {
    // The board captions come from the program's own state, so they are shown even when the
    // request below fails.
    for (int k = 0; k < 4; ++k) txt버튼표시[k]->setText(g_Shell.g_TopButton[size_t(k)]);
    const std::optional<ServerReply> reply = behindWait([] { return LoadAppButtons(); });
    if (!reply) return false;
    const QList<AppButtonRead> buttons = reply->ok() ? ReadAppButtons(reply->text) : QList<AppButtonRead>();
    for (const AppButtonRead& b : buttons) {
        // Function and colours have no box on the page but are kept, because a save sends the
        // whole list back. The row is used directly as an index, so it must lie within the nine
        // rows.
        m_AppButtons[size_t(b.row)] = {b.function, b.name, b.color1, b.color2, QString::number(b.order)};
        txt앱표시[b.row]->setText(b.name);
        txt순서[b.row]->setText(QString::number(b.order));
    }
    // A load that received no button leaves nothing a save could send back whole.
    m_appButtonsLoaded = AppButtonsWhole(buttons);
    return true;
}

bool frm설정_기본::Save_앱표시() {
    // The board captions are stored locally before any check, so they stay saved even when the
    // server part below is stopped or refused.
    for (int k = 0; k < 4; ++k) {
        const QString caption = TopButtonCaption(k, txt버튼표시[k]->text());
        g_Shell.g_TopButton[size_t(k)] = caption;
        kTopButtonSettings[k].write(caption);
        ShowBoardCaption(k, caption);
    }
    // Without every row as the server has it there is no whole list to send back.
    if (!m_appButtonsLoaded) {
        MsgBox(kBasicPageSaveFailed);
        return true;
    }
    // Stops before m_AppButtons is changed if an order box fails the number check.
    if (!TypedNumbersOf({txt순서.begin(), txt순서.end()})) return true;
    QStringList boxes;
    for (int r = 0; r < kAppButtonRows; ++r) {
        // Overwrites just the name and the order in each kept row; the other parts go back as they
        // were loaded. The typed values stay in m_AppButtons even if the order is turned down
        // below, until the reload that follows the command.
        m_AppButtons[size_t(r)][AppName] = txt앱표시[r]->text();
        m_AppButtons[size_t(r)][AppOrder] = QString::number(ToNumber(txt순서[r]->text()));
        boxes << txt순서[r]->text();
    }
    const std::optional<std::array<int, kAppButtonRows>> order = AppButtonOrder(boxes);
    // The numbers 0 to 8 must all be there: 0, 1, 2, 3, 3, 5, 6, 7, 8 lacks the 4 and ends here
    // without a request.
    if (!order) {
        MsgBox(QStringLiteral("순서는 0~8번까지 모두 있어야합니다."));
        return true;
    }
    m_AppButtonOrder = *order;
    const QString list = AppButtonList(m_AppButtons, m_AppButtonOrder);
    const std::optional<ServerReply> reply = behindWait([&] { return SaveAppButtons(list); });
    if (!reply) return false;
    if (settleSave(*reply, {}, kBasicPageSaveFailed, [this] { Load_앱표시(); }) == WriteOutcome::Done)
        MsgBox(QStringLiteral("저장완료!"));
    return true;
}

// ---- Seller-code switch ----

bool frm설정_기본::Load_셀러코드설정() {
    // Dropped before the request, so that a read that fails leaves no older settings for a save to
    // send.
    m_셀러코드설정.reset();
    const std::optional<ServerReply> reply = behindWait([] { return LoadSellerCodeSwitch(); });
    if (!reply) return false;
    const SellerCodeSwitchRead read = ReadSellerCodeSwitch(reply->ok() ? reply->text : QString());
    // Without the settings the switch keeps its state and takes no clicks: a save would
    // replace the store's seller-code settings with empty ones.
    if (!read.loaded) {
        p기능상태[8]->setEnabled(false);
        return true;
    }
    m_기능상태[8] = read.inUse;
    // Kept because Save_셀러코드설정 has to send these settings along with the switch.
    m_셀러코드설정 = read.kept;
    p기능상태[8]->setEnabled(true);
    return true;
}

// The result tells the caller whether to read the switch again. It is true after a confirmed or
// refused save and when there were no settings to send, and false when no reply came back or when
// settleSave has already read the switch after an unknown outcome.
bool frm설정_기본::Save_셀러코드설정(const QString& value) {
    if (!m_셀러코드설정) return true;
    const SellerCodeKept kept = *m_셀러코드설정;
    const bool inUse = value == QStringLiteral("Y");
    const std::optional<ServerReply> reply = behindWait([&] { return SaveSellerCodeSwitch(kept, inUse); });
    if (!reply) return false;
    // The switch shows no refusal of its own: the read that follows shows the server's state.
    return settleSave(*reply, {}, QString(), [this] { Load_셀러코드설정(); }) != WriteOutcome::Unknown;
}

// ---- Store logo ----

void frm설정_기본::reloadLogo(const QByteArray& png, const QImage& logo) {
    // Brings the local logo in line with the server after an upload or deletion whose outcome is
    // unknown. After a deletion the picture bytes are empty, so a logo that the server still holds
    // leaves the local one as it is.
    LogoOnServer onServer = LogoOnServer::Unanswered;
    {
        UserRequestScope request(this, m_request);
        if (!request.acquired()) return;
        showWait();
        onServer = CheckStoreLogo(static_cast<int>(ToNumber(g_Shell.g_StoreNo)));
        if (!request.alive()) return;
        hideWait();
    }
    // Without an answer the local logo and the picture stay: the server may still hold it.
    if (onServer == LogoOnServer::Yes && !png.isEmpty() && StoreLocalLogo(g_Shell.g_MenuImageFolder, png)) {
        int w = img로고->width(), h = img로고->height();
        img로고->setPixmap(QPixmap::fromImage(logo.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    } else if (onServer == LogoOnServer::No) {
        img로고->clear();
        RemoveLocalLogo(g_Shell.g_MenuImageFolder);
    }
    restoreLogoButtons();
}

// Sets the two logo buttons from the local file alone. The logo commands need it on their early
// exits, because the buttons are not enabled again by themselves after these commands.
void frm설정_기본::restoreLogoButtons() {
    const bool hasLogo = FileExists(LocalLogoPath(g_Shell.g_MenuImageFolder));
    CMD[12]->setEnabled(!hasLogo);
    CMD[13]->setEnabled(hasLogo);
}

bool frm설정_기본::로고_불러오기() {
    m_EventPrevent = true;
    QPointer<QWidget> alive(this);
    // The exits with the page still standing go through here; otherwise m_EventPrevent would stay
    // on and the check-box handlers would stop reacting. On a destroyed page the flag must not be
    // touched.
    const auto finish = [&](bool result) {
        if (alive) m_EventPrevent = false;
        return result;
    };
    const QString path = AskOpenFileName(this, {QString(), QStringLiteral("로고파일|*.png;*.jpg; ")});
    if (!alive) return false;
    if (path.isEmpty()) {
        // No file was chosen, so nothing has changed and the buttons go back to what the local
        // file says.
        restoreLogoButtons();
        return finish(true);
    }
    m_logoPath = path;
    const QString store = g_Shell.g_StoreNo;
    const QImage logo = DrawLogo(path);
    const QByteArray png = logo.isNull() ? QByteArray() : LogoPngBytes(logo);
    // A file that is no picture never replaces the store's logo with an empty square.
    if (png.isEmpty()) {
        // Logged without a message box; the logo on the page and on the server stays as it was.
        LogError(kBasicPageName, QStringLiteral("로고_불러오기"), 4, PictureErrors::LoadFailed,
                 QStringLiteral("Error loading picture ") + path);
        restoreLogoButtons();
        return finish(true);
    }
    // The store number names the file on the server: digits only.
    if (!IsLogoStoreNumber(store)) {
        MsgBox(kBasicPageSaveFailed);
        restoreLogoButtons();
        return finish(true);
    }
    const std::optional<ServerReply> reply = behindWait([&] { return UploadLogo(png, store); });
    if (!reply) return finish(false);
    // The upload's reply names no success word.
    const WriteOutcome outcome =
        settleSave(*reply, WriteWords{QString()}, kBasicPageSaveFailed, [&] { reloadLogo(png, logo); });
    if (!alive) return false;
    if (outcome != WriteOutcome::Done) {
        // Only a refusal needs this: after an unknown outcome reloadLogo takes care of the
        // buttons.
        if (outcome == WriteOutcome::Refused) restoreLogoButtons();
        return finish(true);
    }
    // The upload already stands, so a local file that cannot be written is only logged, and the
    // picture is shown from memory. showLogo relies on the file, though, and will not find the
    // logo on a later load.
    if (!StoreLocalLogo(g_Shell.g_MenuImageFolder, png))
        LogError(kBasicPageName, QStringLiteral("로고_불러오기"), 8, 75,
                 QStringLiteral("로고 파일을 쓸 수 없음: ") + LocalLogoPath(g_Shell.g_MenuImageFolder));
    int w = img로고->width(), h = img로고->height();
    img로고->setPixmap(QPixmap::fromImage(logo.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    CMD[12]->setEnabled(false);
    CMD[13]->setEnabled(true);
    DelayMs(200);
    return finish(true);
}

bool frm설정_기본::로고_삭제() {
    if (MsgBox(QStringLiteral("로고를 삭제하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes) {
        // After a "no" the button has to be enabled here, because enabledAfterCommand leaves it
        // out.
        CMD[13]->setEnabled(true);
        return true;
    }
    const QString store = g_Shell.g_StoreNo;
    const std::optional<ServerReply> reply = behindWait([&] { return DeleteServerLogo(store); });
    if (!reply) return false;
    QPointer<QWidget> alive(this);
    // The deletion's reply names no success word.
    const WriteOutcome outcome =
        settleSave(*reply, WriteWords{QString()}, kBasicPageSaveFailed, [this] { reloadLogo(QByteArray(), QImage()); });
    if (!alive) return false;
    // The server still has the logo after a refusal, so deleting is offered again. For an unknown
    // outcome reloadLogo deals with the buttons.
    if (outcome == WriteOutcome::Refused) CMD[13]->setEnabled(true);
    if (outcome != WriteOutcome::Done) return true;
    // The local copy goes only once the server has confirmed the deletion, so a refused one leaves
    // the logo in both places.
    m_logoPath.clear();
    img로고->clear();
    RemoveLocalLogo(g_Shell.g_MenuImageFolder);
    CMD[12]->setEnabled(true);
    CMD[13]->setEnabled(false);
    return true;
}

namespace {
// Being a file-level object, it registers the page when the program starts, without a call from
// elsewhere in this code.
const WindowRegistration kSettingsBasicWindow(WindowEntryFor<frm설정_기본>(6, kBasicPageName, QStringLiteral("[ 주문설정 - 기본설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
