/*
 * Builds the window in which the store's menu items are entered and changed, and carries values
 * between its widgets and m_logic. A category tab fills the tiles, a tile's tag names the item to
 * load, and the loaded item appears in the fields on the right. The field clicks, ClearTEXT and
 * LoadTEXT share one round trip: readFields copies the widgets into m_logic.f, m_logic changes it,
 * and showFields writes it back. The constructor builds and fills the controls through Form_Load.
 * The menu itself is read in firstActivation, which then opens the first tab.
 */
#include "menu_settings/ui/frm_menu_settings.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/picture_controls.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/url_opener.h"
#include "menu_settings/menu_browser.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QMovie>
#include <QPlainTextEdit>
#include <QRadioButton>

namespace {

const QColor kTabFace(232, 246, 255);
const QColor kTabChosen(0, 142, 237);
// The same 225 grey that showFields gives frLabel4 when the minimum count cannot be entered, so
// unavailable parts of the form look alike.
const QColor kOptionGrey(225, 225, 225);

QFont UiFont(double points, bool bold = false) {
    QFont f(QStringLiteral("나눔고딕"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

template <class W>
W* Place(W* w, int x, int y, int width, int height) {
    // Coordinates are relative to the widget's parent, so a radio button placed at (4, 0) lies
    // inside its frame. The pointer comes back with its own type, which lets a control be created,
    // placed and stored in one statement.
    w->setGeometry(x, y, width, height);
    return w;
}

// replace() changes the string it is called on, so it works on a copy and the table's caption
// keeps its "\r\n".
QString CaptionText(const QString& caption) { return QString(caption).replace(QStringLiteral("\r\n"), QStringLiteral("\n")); }

// Captions of the command buttons; a "/" starts the second line.
const char* const kCommandCaptions[17] = {
    "▶", "▲", "▼", "대 분 류/등      록", "옵션메뉴", "순서변경", "등 록", "수 정", "삭 제",
    "이 미 지/불러오기", "서버로 업로드", "서버 이미지/모두 불러오기", "이 미 지/삭     제", "설 정",
    "추천메뉴/등       록", "이미지 불러오기", "전     체/리 스 트"};

}  // namespace

// Both members are set up from m_logic, so m_logic has to be declared before them in the class:
// C++ initialises members in declaration order, not in the order of this list.
frm메뉴설정::frm메뉴설정(QWidget* parent)
    : ChildForm(QStringLiteral("frm메뉴설정"), QStringLiteral("상품설정"), parent),
      m_EventPrevent(m_logic.m_EventPrevent),
      m_OptionMenu(m_logic.f.m_OptionMenu) {
    Form_Load();
}

// ---- Load ----

void frm메뉴설정::buildControls() {
    m_title->hide();
    // By object name: a window without Q_OBJECT has no class name of its own for the style sheet.
    setStyleSheet(QStringLiteral("QWidget#frm메뉴설정 { background: rgb(238, 240, 244); } QLabel#lblLabel { color: rgb(64, 64, 64); }"));
    // Child widgets inherit this font unless they set their own, so it has to suit the plain
    // labels, boxes and lists below.
    setFont(UiFont(9));
    // The shared object name is what the window's style sheet matches to colour these labels; a
    // label made without this helper does not get that colour unless it is given the name too.
    auto label = [this](const QString& text, int x, int y, int w, int h = 24) {
        auto* l = Place(new QLabel(text, this), x, y, w, h);
        l->setObjectName(QStringLiteral("lblLabel"));
        return l;
    };
    auto check = [this](const QString& name, const QString& text, int x, int y, int w) {
        auto* c = Place(new QCheckBox(text, this), x, y, w, 24);
        c->setObjectName(name);
        return c;
    };
    auto line = [this](const QString& name, int x, int y, int w) {
        auto* e = Place(new QLineEdit(this), x, y, w, 24);
        e->setObjectName(name);
        return e;
    };
    auto combo = [this](const QString& name, int x, int y, int w, bool editable = false) {
        auto* c = Place(new QComboBox(this), x, y, w, 24);
        c->setObjectName(name);
        c->setEditable(editable);
        return c;
    };

    // Left half: tabs, the chosen category, tiles and the list commands.
    for (int i = 0; i < 10; ++i) {
        // Two rows of five tabs. Tab 7 has column 2 and row 1, so it lands at x = 14 + 2 * 102 =
        // 218 and y = 10 + 36 = 46.
        auto* t = Place(new PanelButton(i, this), 14 + (i % 5) * 102, 10 + (i / 5) * 36, 100, 32);
        t->setObjectName(QStringLiteral("ssrMenuTitle"));
        t->setFont(UiFont(9, true));
        QObject::connect(t, &PanelButton::clicked, t, [this](int k) { ssrMenuTitle_Click(k); });
        ssrMenuTitle[i] = t;
    }
    // The heading is also state: its text is the category on show, which MenuDISP and ClearTEXT
    // are given, and its tag is copied from the chosen tab.
    sspMenuTitle = Place(new PanelButton(0, this), 14, 84, 424, 30);
    sspMenuTitle->setObjectName(QStringLiteral("sspMenuTitle"));
    sspMenuTitle->setFont(UiFont(11, true));
    sspMenuTitle->setColours(QColor(255, 255, 255), QColor(23, 67, 155));
    sspMenuTitle->setBorder(QColor(23, 67, 155), 1);
    // The tiles get no position here; MenuInit lays them out. The index given to each one comes
    // back in the clicked signal and selects the tile in sspMenu_Click.
    for (int i = 0; i < 30; ++i) {
        auto* t = new PanelButton(i, this);
        t->setObjectName(QStringLiteral("sspMenu"));
        t->setFont(UiFont(9));
        t->setBorder(QColor(200, 204, 212), 1);
        QObject::connect(t, &PanelButton::clicked, t, [this](int k) { sspMenu_Click(k); });
        sspMenu[i] = t;
    }
    for (int i = 0; i < 17; ++i) {
        auto* b = new PanelButton(i, this);
        b->setObjectName(QStringLiteral("CMD"));
        b->setText(QString::fromUtf8(kCommandCaptions[i]).replace(QLatin1Char('/'), QLatin1Char('\n')));
        b->setFont(UiFont(9, true));
        b->setPressRelease(MenuEditorButtonColours(i));
        QObject::connect(b, &PanelButton::clicked, b, [this](int k) { CMD_Click(k); });
        CMD[i] = b;
    }
    // As tall as both tab rows together: 32 + 4 + 32 = 68 pixels. It starts at 526, four pixels
    // after the last tab ends at 14 + 4 * 102 + 100 = 522.
    Place(CMD[0], 526, 10, 32, 68);
    Place(CMD[1], 444, 84, 54, 30);
    Place(CMD[2], 504, 84, 54, 30);
    // The list commands and the category printers stand close under the tiles, so that the
    // option summary below them shows all five option groups.
    Place(CMD[3], 14, 494, 100, 34);
    Place(CMD[4], 120, 494, 100, 34);
    Place(CMD[5], 226, 494, 100, 34);
    Place(CMD[14], 332, 494, 100, 34);
    Place(CMD[16], 438, 494, 100, 34);
    auto* lbl대분류프린터 = label(QStringLiteral("대분류 프린터"), 14, 530, 90, 22);
    lbl대분류프린터->setObjectName(QStringLiteral("lbl대분류프린터"));
    for (int k = 0; k < 3; ++k) {
        // Editable, like the item's printer lists below, so that a name which is not among the
        // current printers can still be typed and shown.
        대분류프린터[k] = combo(QStringLiteral("대분류프린터"), 108 + k * 120, 530, 114, true);
        대분류프린터[k]->setFixedHeight(22);
    }
    Place(CMD[13], 470, 530, 68, 22);

    // Right half: the item's fields.
    const int x = 580;
    // The right half is laid out from x, and its widest rows end at x + 420 = 1000, inside the
    // 1022 pixels that Form_Load gives the window.
    label(QStringLiteral("번    호"), x, 10, 70);
    AN = Place(new QLabel(this), x + 74, 10, 120, 24);
    AN->setObjectName(QStringLiteral("AN"));
    label(QStringLiteral("대 분 류"), x + 210, 10, 60);
    대분류 = combo(QStringLiteral("대분류"), x + 270, 10, 150);
    label(QStringLiteral("상 품 명"), x, 40, 70);
    상품명 = line(QStringLiteral("상품명"), x + 74, 40, 346);
    label(QStringLiteral("누브명"), x, 70, 70);
    상품명2 = line(QStringLiteral("상품명2"), x + 74, 70, 346);
    label(QStringLiteral("가    격"), x, 100, 70);
    가격 = line(QStringLiteral("가격"), x + 74, 100, 110);
    for (int k = 0; k < 2; ++k) {
        // Each radio button has a frame of its own, so that showFields can grey the whole box, and
        // automatic exclusion is off. Qt therefore does not pair the two: showFields keeps at most
        // one checked, by comparing f.인분단품 with k.
        fr인분단품[k] = Place(new QFrame(this), x + 200 + k * 80, 100, 76, 24);
        fr인분단품[k]->setObjectName(QStringLiteral("fr인분단품"));
        인분단품[k] = Place(new QRadioButton(k == 0 ? QStringLiteral("인 분") : QStringLiteral("단 품"), fr인분단품[k]), 4, 0, 70, 24);
        인분단품[k]->setObjectName(QStringLiteral("인분단품"));
        인분단품[k]->setAutoExclusive(false);
        QObject::connect(인분단품[k], &QRadioButton::clicked, this, HandedOn(this, [this, k] { 인분단품_Click(k); }));
    }
    frLabel4 = Place(new QFrame(this), x, 130, 70, 24);
    frLabel4->setObjectName(QStringLiteral("frLabel"));
    Place(new QLabel(QStringLiteral("최소갯수"), frLabel4), 4, 0, 66, 24);
    최소갯수 = line(QStringLiteral("최소갯수"), x + 74, 130, 60);
    label(QStringLiteral("배지설정"), x + 200, 130, 60);
    배지설정 = combo(QStringLiteral("배지설정"), x + 270, 130, 150);
    할인적용 = check(QStringLiteral("할인적용"), QStringLiteral("할인적용"), x, 160, 90);
    적립적용 = check(QStringLiteral("적립적용"), QStringLiteral("적립적용"), x + 94, 160, 90);
    고객요청 = check(QStringLiteral("고객요청"), QStringLiteral("고객요청"), x + 188, 160, 90);
    면세 = check(QStringLiteral("면세"), QStringLiteral("면세"), x + 282, 160, 70);
    최대수량사용 = check(QStringLiteral("최대수량사용"), QStringLiteral("최대수량사용"), x, 190, 120);
    label(QStringLiteral("최대수량"), x + 200, 190, 60);
    최대수량 = line(QStringLiteral("최대수량"), x + 270, 190, 80);
    label(QStringLiteral("메뉴구성"), x, 220, 70);
    메뉴구성 = line(QStringLiteral("메뉴구성"), x + 74, 220, 346);
    label(QStringLiteral("메뉴설명"), x, 250, 70);
    메뉴설명 = Place(new QPlainTextEdit(this), x + 74, 250, 346, 48);
    메뉴설명->setObjectName(QStringLiteral("메뉴설명"));
    // Tab leaves the box for the next field; by default a QPlainTextEdit would put a tab character
    // into the description.
    메뉴설명->setTabChangesFocus(true);
    label(QStringLiteral("주문가능 화면"), x, 304, 90);
    포장주문 = check(QStringLiteral("포장주문"), QStringLiteral("포장"), x + 94, 304, 60);
    예약주문 = check(QStringLiteral("예약주문"), QStringLiteral("예약"), x + 154, 304, 60);
    웨이팅주문 = check(QStringLiteral("웨이팅주문"), QStringLiteral("웨이팅"), x + 214, 304, 70);
    배달주문 = check(QStringLiteral("배달주문"), QStringLiteral("배달"), x + 284, 304, 60);
    QR주문 = check(QStringLiteral("QR주문"), QStringLiteral("QR / TABLET 주문사용"), x + 94, 328, 200);
    매진사용 = check(QStringLiteral("매진사용"), QStringLiteral("매진사용"), x, 354, 90);
    포장매진 = check(QStringLiteral("포장매진"), QStringLiteral("포장"), x + 94, 354, 60);
    예약매진 = check(QStringLiteral("예약매진"), QStringLiteral("예약"), x + 154, 354, 60);
    웨이팅매진 = check(QStringLiteral("웨이팅매진"), QStringLiteral("웨이팅"), x + 214, 354, 70);
    배달매진 = check(QStringLiteral("배달매진"), QStringLiteral("배달"), x + 284, 354, 60);
    QR매진 = check(QStringLiteral("QR매진"), QStringLiteral("QR/TABLET 매진 사용"), x + 94, 378, 200);
    for (int k = 0; k < 2; ++k) {
        const int y = 404 + k * 28;
        매진일[k] = Place(new QDateEdit(this), x + 94, y, 110, 24);
        매진일[k]->setObjectName(QStringLiteral("매진일"));
        매진일[k]->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        매진일[k]->setCalendarPopup(true);
        // Hour and minute are exchanged with m_logic as list positions, not as text, so the order
        // of SoldOutHourNames and SoldOutMinuteNames is part of the data's meaning.
        매진시[k] = combo(QStringLiteral("매진시"), x + 210, y, 100);
        매진시[k]->addItems(SoldOutHourNames());
        매진분[k] = combo(QStringLiteral("매진분"), x + 316, y, 70);
        매진분[k]->addItems(SoldOutMinuteNames());
    }
    label(QStringLiteral("주문서\n프린터"), x, 462, 70, 40);
    for (int k = 0; k < 3; ++k) {
        // These lists are read and set by text. In an editable list setCurrentText shows a name
        // even if it is not an entry, so an item keeps its printer when that printer is absent
        // from this computer; a fixed list would ignore the name.
        프린터[k] = combo(QStringLiteral("프린터"), x + 74 + k * 116, 462, 110, true);
        // U+2460 is the circled digit one and its successors follow it in Unicode, so k = 0, 1, 2
        // gives ①, ②, ③ after the word.
        계산서_프린터로_출력[k] = check(QStringLiteral("계산서_프린터로_출력"),
                                     QStringLiteral("테이블") + QChar(0x2460 + k), x + 74 + k * 116, 488, 110);
    }
    label(QStringLiteral("첫 주문\n최소 주문수량 :"), x, 516, 100, 36);
    첫주문수량 = line(QStringLiteral("첫주문수량"), x + 104, 520, 50);
    label(QStringLiteral("추가 주문\n최소 주문수량 :"), x + 180, 516, 100, 36);
    추가주문수량 = line(QStringLiteral("추가주문수량"), x + 284, 520, 50);
    const std::pair<QLineEdit*, QString> numbers[] = {{가격, QStringLiteral("가격")},
                                                      {최소갯수, QStringLiteral("최소갯수")},
                                                      {최대수량, QStringLiteral("최대수량")},
                                                      {첫주문수량, QStringLiteral("첫 주문 최소 주문수량")},
                                                      {추가주문수량, QStringLiteral("추가 주문 최소 주문수량")}};
    // Inside this loop the name label means the field's caption and hides the helper of the same
    // name above.
    for (const auto& [box, label] : numbers) MakeNumberBox(box, label);

    // The option summary, the picture and the item commands at the bottom.
    SPR = Place(new Grid(this), 14, 554, 380, 100);
    SPR->setObjectName(QStringLiteral("SPR"));
    img이미지 = Place(new ClickLabel(this), 404, 556, 96, 70);
    img이미지->setObjectName(QStringLiteral("img이미지"));
    img이미지->setFrameShape(QFrame::Box);
    img이미지->setToolTip(QStringLiteral("더블클릭: 웹브라우저로 서버의 메뉴이미지 보기."));
    QObject::connect(img이미지, &ClickLabel::clicked, this, [this] { img이미지_Click(); });
    txt이미지 = Place(new QLineEdit(this), 404, 632, 40, 18);
    txt이미지->setObjectName(QStringLiteral("txt이미지"));
    lbl기본이미지 = Place(new ClickLabel(QStringLiteral("기본이미지 설정"), this), 448, 632, 90, 18);
    lbl기본이미지->setObjectName(QStringLiteral("lbl기본이미지"));
    QObject::connect(lbl기본이미지, &ClickLabel::clicked, this, [this] { lbl기본이미지_Click(); });
    // Both picture commands take their two caption lines whole.
    Place(CMD[9], 504, 556, 56, 34);
    Place(CMD[12], 504, 594, 56, 34);
    Place(CMD[10], x, 560, 100, 24);
    Place(CMD[11], x, 588, 100, 36);
    Place(CMD[15], x + 104, 560, 100, 24);
    Place(CMD[6], x + 220, 596, 64, 44);
    Place(CMD[7], x + 288, 596, 64, 44);
    Place(CMD[8], x + 356, 596, 64, 44);

    // Created after the other controls, so both lie above them in Qt's stacking order. ReadSkin
    // gives the shadow its size, centres the waiting panel and hides both.
    picShadow = new QLabel(this);
    picShadow->setObjectName(QStringLiteral("picShadow"));
    picWait = new QLabel(this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->setAlignment(Qt::AlignCenter);
    picWait->setStyleSheet(QStringLiteral("background: white; border: 1px solid rgb(136, 136, 136);"));
    picWait->resize(160, 60);

    // Connected to clicked, which Qt emits for a user's click but not for setChecked. showFields
    // can therefore set these boxes without starting their handlers again; toggled would call back
    // into fieldClick from inside showFields.
    QObject::connect(최대수량사용, &QCheckBox::clicked, this, HandedOn(this, [this] { 최대수량사용_Click(); }));
    QObject::connect(QR매진, &QCheckBox::clicked, this, HandedOn(this, [this] { QR매진_Click(); }));
    QObject::connect(매진사용, &QCheckBox::clicked, this, HandedOn(this, [this] { 매진사용_Click(); }));

    new EnterAsTab(this, [this](QWidget* focused) {
        return focused == 메뉴설명 ? EnterAsTab::Rule::DescriptionBox : EnterAsTab::Rule::MoveOn;
    });
}

// Fills the window in a fixed order: the size first, because ReadSkin centres and stretches panels
// by it; then the controls; then the lists; and ClearTEXT only after those, since it reads and
// writes the list positions. m_EventPrevent stays set throughout so that the click handlers return
// at once. A return added before the end has to clear it, or tabs, tiles and option clicks stay
// dead.
void frm메뉴설정::Form_Load() {
    m_EventPrevent = true;
    WriteLog(QStringLiteral("  [frm메뉴설정→Form_Load] Enter"));
    setGeometry(0, 0, 1022, 654);
    buildControls();
    ReadSkin();
    // Decided once, here: showFields sets the text of this box but never its enabled state.
    상품명2->setEnabled(g_Shell.g_MenuTitleCustom);

    Read_대분류_전체();
    대분류->clear();
    const CategoryTable& categories = g_Catalogue.g_CategoryTable;
    // Entries are added in table order without skipping a row, so a position in the list is also a
    // row position in the category table.
    for (const CategoryTable::Row& r : categories.rows()) 대분류->addItem(r[CategoryTable::Name]);
    if (!categories.isEmpty()) {
        대분류->setCurrentIndex(0);
        ComboDisplayNo2(this, 대분류, 20);
    }
    // m_logic gets the same names in the same order, because f.대분류 carries only the position. If
    // the table is empty the list has no selection, and readFields passes on -1.
    m_logic.lists.categories.clear();
    for (int i = 0; i < 대분류->count(); ++i) m_logic.lists.categories << 대분류->itemText(i);

    배지설정->clear();
    배지설정->addItems(BadgeNames());
    배지설정->setCurrentIndex(0);
    ComboDisplayNo2(this, 배지설정, 25);
    m_logic.lists.badges = 배지설정->count();

    // The empty first entry lets the user choose no printer. Blank slots in g_PrinterName are left
    // out: the names "A", "" and "B" give the entries "", "A" and "B".
    QStringList printers{QString()};
    for (const QString& name : g_Printer.g_PrinterName)
        if (!name.isEmpty()) printers << name;
    for (QComboBox* list : {대분류프린터[0], 대분류프린터[1], 대분류프린터[2], 프린터[0], 프린터[1], 프린터[2]}) {
        list->clear();
        list->addItems(printers);
    }
    for (QComboBox* list : {매진시[0], 매진시[1], 매진분[0], 매진분[1]}) ComboDisplayNo2(this, list, 13);

    m_TitlePage = 1;
    sspMenuTitle->setText(QString());
    sspMenuTitle->tag.clear();
    // All tabs start in the unchosen colours; the first one is marked when firstActivation calls
    // ssrMenuTitle_Click(0).
    for (PanelButton* tab : ssrMenuTitle) {
        tab->setColours(QColor(0, 0, 0), kTabFace);
        tab->setBorder(QColor(169, 169, 169), 1);
        tab->setCorner(12);
    }
    sspMenu[0]->setText(QString());
    MenuInit();
    // No category has been chosen yet, so this call hands m_logic an empty categoryShown; the
    // first tab click clears the fields again with the real one.
    ClearTEXT();
    setEditButtons(true);
    styleButtons();
    m_EventPrevent = false;
}

// Buttons for which MenuEditorButtonStyle has no entry are passed over and keep the look that
// buildControls gave them.
void frm메뉴설정::styleButtons() {
    for (PanelButton* b : CMD) {
        const std::optional<ButtonStyle> style = MenuEditorButtonStyle(b->index());
        if (!style) continue;
        b->setColours(style->colours.text, style->colours.face);
        b->setBorder(style->border, style->borderWidth);
        b->setCorner(3);
    }
}

// Prepares the waiting panel and the option summary. It needs the controls and the window's final
// size, and it returns true even when the animation file is absent.
bool frm메뉴설정::ReadSkin() {
    const QString wait = g_Shell.g_SkinFolder + QStringLiteral("/0106.gif");
    if (FileExists(wait)) {  // without it the waiting panel stays plain
        // The movie is a child of picWait, so Qt deletes it together with the panel.
        auto* movie = new QMovie(wait, QByteArray(), picWait);
        picWait->setMovie(movie);
        movie->start();
    }
    // With the sizes set before, the panel goes to x = (1022 - 160) / 2 = 431 and y = (654 - 60) /
    // 2 = 297.
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();
    picShadow->setGeometry(0, 0, width(), height());
    picShadow->hide();

    SPR->setMaxRows(0);
    SPR->setMaxCols(1);
    SPR->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SPR->verticalHeader()->hide();
    QFont f = SPR->font();
    f.setPointSize(10);
    SPR->setFont(f);
    // Rows of 16 pixels under an 18-pixel header: the five option groups in the room left.
    SPR->verticalHeader()->setMinimumSectionSize(16);
    // The grid is 100 pixels high: the 18-pixel header leaves 82, and five rows of 16 take 80. A
    // taller row or header would bring up the scroll bar for the fifth group.
    SPR->verticalHeader()->setDefaultSectionSize(16);
    SPR->setColumnHeading(1, QStringLiteral("옵션메뉴"));
    SPR->setColumnWidth(0, 328);
    SpreadSetColumn(SPR, 1, ColKind::StaticLeft);
    스프레드_색상초기화7(SPR);
    SPR->setHeaderPaint(GridHeaderPaint::Solid);
    SPR->horizontalHeader()->setFixedHeight(18);
    SPR->setCol(1);
    return true;
}

// Lays the tiles out in six rows of five. Row 2, column 3 is sspMenu[7], at x = 14 + 2 * 106 = 226
// and y = 119 + 62 = 181. The steps are one pixel larger than the tile, which leaves a thin gap.
// The last row ends at 119 + 5 * 62 + 61 = 490, just above the list commands at 494, so a larger
// tile would run into them.
void frm메뉴설정::MenuInit() {
    for (PanelButton* t : sspMenu) t->hide();
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 5; ++c) {
            PanelButton* t = sspMenu[(r - 1) * 5 + c - 1];
            t->setGeometry(14 + (c - 1) * 106, 119 + (r - 1) * 62, 105, 61);
            t->setCorner(3);
            t->show();
        }
}

void frm메뉴설정::firstActivation() {
    {
        // The inner block ends the request before the first tab is opened. If the request cannot
        // be acquired, nothing is read and the tabs stay empty.
        UserRequestScope request(this, m_loading);
        if (!request.acquired()) return;
        picWait->raise();
        picWait->show();
        // Lets the panel be painted before the read begins; without it the window could stay
        // unpainted until the read is over.
        QCoreApplication::processEvents();
        Read_메뉴(QStringLiteral("전체"), &m_menusWhole);
        // Events can run during the request and the window may be gone afterwards, so this test
        // has to come before any further use of a member, picWait included.
        if (!request.alive()) return;
        picWait->hide();
    }
    // The tabs must have their captions and tags before the click, because ssrMenuTitle_Click
    // copies both from tab 0 into the heading.
    ShowMenuTitle(0);
    ssrMenuTitle_Click(0);
    QCoreApplication::processEvents();
    상품명->setFocus();
}

// ---- Tabs and tiles ----

bool frm메뉴설정::ShowMenuTitle(int delta) {
    // ShowMenuTitlePage works out the page from the current one and delta, and its answer is
    // stored as the new current page. A delta of 0 is used to show the page without asking for a
    // move.
    const TabPage page = ShowMenuTitlePage(g_Catalogue.g_CategoryTable, m_TitlePage, delta);
    m_TitlePage = page.page;
    for (int i = 0; i < 10; ++i) {
        ssrMenuTitle[i]->tag = page.tabs[i].tag;
        ssrMenuTitle[i]->setText(page.tabs[i].caption);
    }
    return true;
}

// Opens a category: marks its tab, copies it into the heading, shows its first page of tiles and
// leaves the fields ready for a new item. The heading must be set before MenuDISP and ClearTEXT,
// as both work from its text.
void frm메뉴설정::ssrMenuTitle_Click(int Index) {
    if (m_EventPrevent || Index < 0 || Index > 9) return;
    for (int i = 0; i < 10; ++i) {
        if (i == Index)
            ssrMenuTitle[i]->setColours(QColor(255, 255, 255), kTabChosen);
        else
            ssrMenuTitle[i]->setColours(QColor(0, 0, 0), kTabFace);
    }
    sspMenuTitle->tag = ssrMenuTitle[Index]->tag;
    sspMenuTitle->setText(ssrMenuTitle[Index]->text());
    // The page number belongs to the category shown before; keeping it would open the new category
    // somewhere other than at its start.
    m_MenuPage = 1;
    MenuDISP(sspMenuTitle->text(), 0);
    ClearTEXT();
    setEditButtons(true);
    QCoreApplication::processEvents();
    상품명->setFocus();
}

bool frm메뉴설정::MenuDISP(const QString& category, int delta) {
    // Same scheme as ShowMenuTitle: the page comes back with the tiles and is stored. Tag and
    // caption are replaced together on all 30 tiles, so a click cannot load an item of the
    // previous page.
    const TilePage page = MenuDISPPage(g_Catalogue.g_MenuTable, category, m_MenuPage, delta);
    m_MenuPage = page.page;
    for (int i = 0; i < 30; ++i) {
        sspMenu[i]->tag = page.tiles[i].tag;
        sspMenu[i]->setText(CaptionText(page.tiles[i].caption));
        sspMenu[i]->setColours(QColor(0, 0, 0), QColor(255, 255, 255));
    }
    return true;
}

void frm메뉴설정::sspMenu_Click(int Index) {
    if (m_EventPrevent || Index < 0 || Index > 29) return;
    // Clearing comes first so that an empty tile, or a load that fails, does not leave the
    // previous item in the fields.
    ClearTEXT();
    const QString tag = sspMenu[Index]->tag;
    // A tile whose item could not be loaded leaves a new item, never a half-loaded one to change.
    setEditButtons(tag.isEmpty() || !LoadTEXT(tag));
}

// Adding on the one side, changing and deleting on the other exclude each other: with an item
// loaded CMD[7] and CMD[8] work, otherwise only CMD[6] does.
void frm메뉴설정::setEditButtons(bool adding) {
    CMD[6]->setEnabled(adding);
    CMD[7]->setEnabled(!adding);
    CMD[8]->setEnabled(!adding);
}

// ---- Fields ----

bool frm메뉴설정::ClearTEXT() {
    // The widgets are read even though they are about to be cleared: showFields writes the whole
    // record back, so a field that m_logic leaves alone must hold what is on screen now and not an
    // older value.
    readFields();
    m_logic.categoryShown = sspMenuTitle->text();
    const bool ok = m_logic.ClearTEXT();
    showFields();
    return ok;
}

bool frm메뉴설정::LoadTEXT(const QString& itemNumber) {
    readFields();
    // Drawing is off while the summary rows are rebuilt and is switched on again whether or not
    // the load worked; a return in between would leave the grid frozen. The result tells
    // sspMenu_Click which buttons to enable.
    SPR->setReDraw(false);
    const bool ok = m_logic.LoadTEXT(itemNumber);
    showFields();
    SPR->setReDraw(true);
    return ok;
}

template <class F>
void frm메뉴설정::fieldClick(F handler) {
    // While the window fills its own controls a click changes nothing but the clicked control.
    if (m_EventPrevent) return;
    // Reading first keeps what the user has typed but not saved: without it showFields would put
    // the older contents of m_logic.f over it.
    readFields();
    handler();
    showFields();
}

void frm메뉴설정::인분단품_Click(int Index) { fieldClick([&] { m_logic.인분단품_Click(Index); }); }
void frm메뉴설정::최대수량사용_Click() { fieldClick([&] { m_logic.최대수량사용_Click(); }); }
void frm메뉴설정::QR매진_Click() { fieldClick([&] { m_logic.QR매진_Click(); }); }
void frm메뉴설정::매진사용_Click() { fieldClick([&] { m_logic.매진사용_Click(); }); }

// Copies what the user can edit. The item number, 인분단품, the summary, the picture and the enabled
// flags are not read, because they travel only from m_logic to the window. A new editable field
// needs a line here and one in showFields, or its input is lost at the next round trip.
void frm메뉴설정::readFields() {
    MenuItemFields& f = m_logic.f;
    f.대분류 = 대분류->currentIndex();
    f.상품명 = 상품명->text();
    f.상품명2 = 상품명2->text();
    f.가격 = 가격->text();
    f.최소갯수 = 최소갯수->text();
    f.배지설정 = 배지설정->currentIndex();
    f.할인적용 = 할인적용->isChecked();
    f.적립적용 = 적립적용->isChecked();
    f.고객요청 = 고객요청->isChecked();
    f.면세 = 면세->isChecked();
    f.최대수량사용 = 최대수량사용->isChecked();
    f.최대수량 = 최대수량->text();
    f.메뉴구성 = 메뉴구성->text();
    f.메뉴설명 = 메뉴설명->toPlainText();
    f.포장주문 = 포장주문->isChecked();
    f.예약주문 = 예약주문->isChecked();
    f.웨이팅주문 = 웨이팅주문->isChecked();
    f.배달주문 = 배달주문->isChecked();
    f.QR주문 = QR주문->isChecked();
    f.매진사용 = 매진사용->isChecked();
    f.포장매진 = 포장매진->isChecked();
    f.예약매진 = 예약매진->isChecked();
    f.웨이팅매진 = 웨이팅매진->isChecked();
    f.배달매진 = 배달매진->isChecked();
    f.QR매진 = QR매진->isChecked();
    for (int k = 0; k < 2; ++k) {
        f.매진일[k] = 매진일[k]->date();
        f.매진시[k] = 매진시[k]->currentIndex();
        f.매진분[k] = 매진분[k]->currentIndex();
    }
    for (int k = 0; k < 3; ++k) {
        f.프린터[k] = 프린터[k]->currentText();
        f.계산서_프린터로_출력[k] = 계산서_프린터로_출력[k]->isChecked();
    }
    f.첫주문수량 = 첫주문수량->text();
    f.추가주문수량 = 추가주문수량->text();
    f.txt이미지 = txt이미지->text();
}

// Makes the window match m_logic.f, including which controls are enabled. It runs after each
// clear, load and option click, so it has to be harmless to repeat.
void frm메뉴설정::showFields() {
    const MenuItemFields& f = m_logic.f;
    AN->setText(f.AN);
    대분류->setCurrentIndex(f.대분류);
    상품명->setText(f.상품명);
    상품명2->setText(f.상품명2);
    가격->setText(f.가격);
    최소갯수->setText(f.최소갯수);
    최소갯수->setEnabled(f.최소갯수Enabled());
    for (int k = 0; k < 2; ++k) {
        // Any value other than 0 or 1 leaves both buttons unchecked and grey.
        const bool chosen = f.인분단품 == k;
        인분단품[k]->setChecked(chosen);
        const QColor text = chosen ? QColor(0, 0, 0) : QColor(160, 160, 160);
        const QColor back = chosen ? QColor(255, 255, 255) : kOptionGrey;
        인분단품[k]->setStyleSheet(QStringLiteral("QRadioButton { color: %1; background: %2; }").arg(text.name(), back.name()));
        fr인분단품[k]->setStyleSheet(QStringLiteral("QFrame#fr인분단품 { background: %1; border: 1px solid %1; }").arg(back.name()));
    }
    frLabel4->setStyleSheet(f.최소갯수Enabled()
                                ? QStringLiteral("QFrame#frLabel { background: white; border: 1px solid rgb(240, 240, 240); }")
                                : QStringLiteral("QFrame#frLabel { background: rgb(225, 225, 225); border: 1px solid rgb(225, 225, 225); }"));
    배지설정->setCurrentIndex(f.배지설정);
    할인적용->setChecked(f.할인적용);
    적립적용->setChecked(f.적립적용);
    고객요청->setChecked(f.고객요청);
    면세->setChecked(f.면세);
    최대수량사용->setChecked(f.최대수량사용);
    최대수량->setText(f.최대수량);
    최대수량->setEnabled(f.최대수량Enabled);
    메뉴구성->setText(f.메뉴구성);
    // setPlainText resets the cursor and the undo history, so the text is replaced only when it
    // really differs.
    if (메뉴설명->toPlainText() != f.메뉴설명) 메뉴설명->setPlainText(f.메뉴설명);
    포장주문->setChecked(f.포장주문);
    예약주문->setChecked(f.예약주문);
    웨이팅주문->setChecked(f.웨이팅주문);
    배달주문->setChecked(f.배달주문);
    QR주문->setChecked(f.QR주문);
    매진사용->setChecked(f.매진사용);
    포장매진->setChecked(f.포장매진);
    예약매진->setChecked(f.예약매진);
    웨이팅매진->setChecked(f.웨이팅매진);
    배달매진->setChecked(f.배달매진);
    QR매진->setChecked(f.QR매진);
    // One flag governs the four channel boxes and both date and time rows. 매진사용 and QR매진 are not
    // in the list, so they stay available whatever the flag says.
    for (QWidget* w : std::initializer_list<QWidget*>{포장매진, 예약매진, 웨이팅매진, 배달매진, 매진일[0], 매진일[1],
                                                      매진시[0], 매진시[1], 매진분[0], 매진분[1]})
        w->setEnabled(f.soldOutControlsEnabled);
    for (int k = 0; k < 2; ++k) {
        매진일[k]->setDate(f.매진일[k]);
        매진시[k]->setCurrentIndex(f.매진시[k]);
        매진분[k]->setCurrentIndex(f.매진분[k]);
    }
    for (int k = 0; k < 3; ++k) {
        프린터[k]->setCurrentText(f.프린터[k]);
        계산서_프린터로_출력[k]->setChecked(f.계산서_프린터로_출력[k]);
    }
    첫주문수량->setText(f.첫주문수량);
    추가주문수량->setText(f.추가주문수량);
    txt이미지->setText(f.txt이미지);
    // The row count is set before the texts, so the rows exist when they are written and surplus
    // rows of the last item disappear. Entry r goes to grid row r + 1, and an empty summary leaves
    // no rows.
    SPR->setMaxRows(int(f.summary.size()));
    for (int r = 0; r < f.summary.size(); ++r) SPR->setText(1, r + 1, f.summary[r]);
    // Option clicks pass through here too, so the picture is loaded again only when its name
    // changes. An empty name just clears the label.
    if (f.picture != m_shownPicture) {
        img이미지->clear();
        if (!f.picture.isEmpty()) LoadPictureGdipFitTwips(f.picture, img이미지);
        m_shownPicture = f.picture;
    }
    // These three follow m_logic; CMD[6] to CMD[8] are left to setEditButtons, so the two do not
    // overwrite each other.
    CMD[9]->setEnabled(f.cmd9);
    CMD[10]->setEnabled(f.cmd10);
    CMD[12]->setEnabled(f.cmd12);
}

// ---- Server pictures in the browser ----

void frm메뉴설정::img이미지_Click() {
    // The name is an item number: digits only, so it cannot reach another page of the server.
    const QString name = txt이미지->text();
    // The name is taken from the box as it stands now, not from m_logic.f. A text of "12" opens
    // /menuimag/12.png; one that fails the test opens nothing.
    if (!IsItemNumberText(name)) return;
    OpenUrl(ServerUrlWithPath(g_Shell.g_ServerURL, QStringLiteral("/menuimag/") + name + QStringLiteral(".png")));
}

void frm메뉴설정::lbl기본이미지_Click() {
    // The file name comes from the store number and not from a field, so it does not depend on the
    // item shown: store number 100 would give /menuimag/100_default.png.
    OpenUrl(ServerUrlWithPath(g_Shell.g_ServerURL, QStringLiteral("/menuimag/") + g_Shell.g_StoreNo + QStringLiteral("_default.png")));
}

namespace {
// A namespace-scope object, so the window is registered during static initialisation, before
// main() runs. Nothing here may rely on globals of other source files, whose order of construction
// C++ leaves open.
const WindowRegistration kMenuSettingsWindow(WindowEntryFor<frm메뉴설정>(5, QStringLiteral("frm메뉴설정"), QStringLiteral("[ 상품설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
