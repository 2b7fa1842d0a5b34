#pragma once
#include "catalogue/catalogue_tables.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <array>

// The fields of one menu item in the editor, without the window: what each control holds
// and whether it is enabled. The window shows these values and reads its controls back
// into them before a handler runs.
struct MenuItemFields {
    QString AN;             // item number; "" for a new item
    int 대분류 = -1;        // position in the category list, -1 none
    QString 상품명, 상품명2, 가격, 최소갯수;
    int 인분단품 = 1;       // 0 "인 분" (per person), 1 "단 품"
    int 배지설정 = 0;
    bool 할인적용 = false, 적립적용 = false, 고객요청 = false;
    bool 최대수량사용 = false;
    QString 최대수량;
    bool 최대수량Enabled = false;
    QString 메뉴구성, 메뉴설명;
    bool 면세 = false, 포장주문 = true, 예약주문 = true, 웨이팅주문 = true, 배달주문 = true, QR주문 = true;
    bool 매진사용 = false, 포장매진 = false, 예약매진 = false, 웨이팅매진 = false, 배달매진 = false, QR매진 = false;
    // The enabled state of the four sold-out channel boxes, both date pickers and the four
    // time lists (always set together).
    bool soldOutControlsEnabled = true;
    std::array<QDate, 2> 매진일;
    std::array<int, 2> 매진시{};
    std::array<int, 2> 매진분{};
    std::array<QString, 3> 프린터;
    std::array<bool, 3> 계산서_프린터로_출력{};
    QString 첫주문수량, 추가주문수량;
    QString txt이미지;
    QString picture;  // file shown in img이미지, "" for none
    bool cmd9 = false, cmd10 = false, cmd12 = false;  // choose, upload, delete picture
    std::array<QString, 5> m_OptionMenu;
    // The elements standing beside m_OptionMenu as they go to the server, where the separator
    // swap changed them (m_OptionMenu holds them swapped): the load sets them from the server's
    // groups and the option dialog hands them back with the texts it wrote, element by element,
    // so a save sends every name staff did not change as the server wrote it.
    std::array<QStringList, 5> writtenOptions;
    QStringList summary;  // rows of the option summary grid, in order

    bool 최소갯수Enabled() const { return 인분단품 == 0; }
    bool operator==(const MenuItemFields&) const = default;
};

// The lists the window's load fills; positions outside them are refused.
struct MenuItemLists {
    QStringList categories;  // 대분류
    int badges = 23;
    int hours = 24;
    int minutes = 6;
};

// The 23 badge names in badge-number order, the 24 hour and 6 minute entries.
QStringList BadgeNames();
QStringList SoldOutHourNames();
QStringList SoldOutMinuteNames();

// The rows one option group (column 9 + group) adds to the summary, its names as the server
// wrote them (written: the elements beside the text, as OptionElementsAsWritten takes them);
// false when the text has fewer than three elements or its last option has no price ("" gives
// no rows).
bool AppendOptionSummary(int group, const QString& groupText, QStringList& rows, const QStringList& written = {});

// A sold-out date as the server sends it ("yyyy-MM-dd", also with "/" or "." or none,
// and with a time after it); an invalid date for anything else.
QDate ParseSoldOutDate(const QString& text);

// The picture an item shows: its own "<number>.png" in the picture folder, else
// "defaults.png", else "NoImage.gif", else none. Only an item number of digits names a
// file of its own.
bool IsItemNumberText(const QString& text);
QString DefaultMenuPicture(const QString& folder);
QString OwnMenuPicture(const QString& folder, const QString& itemNumber);

// Whether an item's record gave the name and category a save sends back (UsableCatalogueName,
// as the server wrote them). A record without them lost them on the server's side: a save of
// it would write the loss, an item without a name or out of its category.
bool MenuRecordNamed(const MenuTable::Row& row);
// ClearTEXT, LoadTEXT, Toggle인분단품 and the check-box handlers over the fields. The
// menu table is g_Catalogue's, the picture folder g_Shell's.
class MenuItemEditor {
public:
    MenuItemFields f;
    MenuItemLists lists;
    bool m_EventPrevent = false;
    QString categoryShown;  // the caption of sspMenuTitle
    // The item shown came from a menu load that arrived whole: only then may a change write
    // its fields back (a cut load would overwrite what it lost).
    bool loadedWhole = false;
    // The item shown came with its name and category (MenuRecordNamed): a change of one that
    // came without would write their loss.
    bool loadedNamed = false;

    bool ClearTEXT();
    // Fills the fields from the item's row, its names and texts as the server wrote them (the
    // table's "◇" is for reading and routing). A number that no row holds, or a value that does
    // not fit its field, writes one error line, leaves the fields as ClearTEXT left them and
    // gives false: a half-loaded item is never shown as loaded. A sold-out hour or minute
    // outside its list (or empty) shows the list's first entry.
    bool LoadTEXT(const QString& itemNumber);
    bool Toggle인분단품(int choice);

    // Staff clicks; each does nothing while m_EventPrevent is set.
    void 인분단품_Click(int index);
    void 최대수량사용_Click();
    void QR매진_Click();
    void 매진사용_Click();
};
