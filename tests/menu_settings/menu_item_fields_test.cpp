/*
 * Tests MenuItemEditor, which fills the fields of the menu item window from a catalogue row,
 * without opening the window. The load helper puts one row in the global menu table, clears the
 * editor with ClearTEXT and reads the row with LoadTEXT, and a refused row must leave the cleared
 * state behind. The click handlers work on the same fields and do nothing while m_EventPrevent is
 * set. ParseSoldOutDate is tested alone at the end.
 */
#include "catalogue/catalogue_tables.h"
#include "common/clock.h"
#include "common/log.h"
#include "menu_settings/menu_item_fields.h"
#include "state/program_state.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

namespace menu_item_fields_test {

using C = MenuTable;
QString u(const char* s) { return QString::fromUtf8(s); }

// A row as the menu reply gives it for a plain item; tests change the columns they look at.
MenuTable::Row PlainRow(const QString& num) {
    MenuTable::Row r;
    r[C::Num] = num;
    r[C::Title] = u("김치찌개");
    r[C::Price] = u("8000");
    r[C::Category] = u("찌개");
    r[C::Type] = u("단품");
    r[C::MenuMin] = u("1");
    r[C::Round] = u("0");
    // These columns hold yes or no. The N has to be spelled out, because in the columns that the
    // yes/no test covers an empty text loads as ticked.
    for (int c : {6, 7, 14, 21, 22, 23, 24, 25, 33, 38, 42}) r[c] = u("N");
    for (int c : {34, 35, 36, 37, 41}) r[c] = u("Y");
    r[C::FirstOrderMinCount] = u("1");
    r[C::PlusOrderMinCount] = u("1");
    // Three empty names and three flags: the printer names are taken only from a text of three
    // parts, and an empty flag text makes the whole load fail.
    r[C::Printers] = u(";;");
    r[C::PrinterFlags] = u("N;N;N");
    return r;
}

class MenuItemFieldsTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell.g_MenuImageFolder = path(u("menu_img"));
        QDir().mkpath(g_Shell.g_MenuImageFolder);
        editor.lists.categories = {u("분식"), u("찌개")};
        editor.categoryShown = u("분식");
    }
    // The editor after ClearTEXT and LoadTEXT of one row.
    bool load(const MenuTable::Row& row) {
        // LoadTEXT gets only the number and looks the row up in this global table, so the row must
        // be there first.
        g_Catalogue.g_MenuTable.replaceRows({row});
        editor.ClearTEXT();
        return editor.LoadTEXT(row[C::Num]);
    }
    // Gives the fields expected after a refused load, from a fresh editor with the same lists. The
    // three 계산서_프린터로_출력 boxes are copied over because ClearTEXT does not touch them.
    MenuItemFields cleared() {
        MenuItemEditor fresh;
        fresh.lists = editor.lists;
        fresh.categoryShown = editor.categoryShown;
        fresh.f.계산서_프린터로_출력 = editor.f.계산서_프린터로_출력;
        fresh.ClearTEXT();
        return fresh.f;
    }
    QString mainLog() { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
    void picture(const QString& name) {
        QImage img(4, 4, QImage::Format_RGB32);
        img.fill(Qt::red);
        // Qt has no GIF writer, so a .gif name is saved with PNG content. The tests look only at
        // which path is chosen.
        ASSERT_TRUE(img.save(QDir(g_Shell.g_MenuImageFolder).filePath(name), name.endsWith(u(".gif")) ? "PNG" : nullptr));
    }

    // Holds today still, as the sold-out dates fall back to it when they are cleared or empty.
    TestClock clock{QDateTime(QDate(2026, 12, 13), QTime(10, 0))};
    MenuItemEditor editor;
};

TEST_F(MenuItemFieldsTest, YesNoColumnsAreNoOnlyForN) {
    struct Box {
        int column;
        bool MenuItemFields::*field;
    };
    const Box boxes[] = {{6, &MenuItemFields::할인적용},    {7, &MenuItemFields::적립적용},
                         {33, &MenuItemFields::고객요청},   {38, &MenuItemFields::면세},
                         {34, &MenuItemFields::포장주문},   {41, &MenuItemFields::QR주문},
                         {14, &MenuItemFields::최대수량사용}, {22, &MenuItemFields::포장매진},
                         {42, &MenuItemFields::QR매진}};
    // The comparison is exact, so a small n and an empty text both leave the box ticked.
    const std::pair<const char*, bool> values[] = {{"", true}, {"Y", true}, {"n", true}, {"N", false}};
    for (const Box& b : boxes)
        for (const auto& [value, checked] : values) {
            MenuTable::Row r = PlainRow(u("57"));
            r[b.column] = u(value);
            ASSERT_TRUE(load(r)) << b.column << " " << value;
            EXPECT_EQ(editor.f.*b.field, checked) << "column " << b.column << " \"" << value << "\"";
        }
}

TEST_F(MenuItemFieldsTest, TypeChoosesPerPersonOnlyFor인분) {
    // Choice 0 is 인분 and everything else gives 1, even the same word with a space inside.
    const std::pair<const char*, int> cases[] = {{"인분", 0}, {"단품", 1}, {"", 1}, {"인 분", 1}};
    for (const auto& [type, choice] : cases) {
        MenuTable::Row r = PlainRow(u("57"));
        r[C::Type] = u(type);
        r[C::MenuMin] = u("3");
        ASSERT_TRUE(load(r));
        EXPECT_EQ(editor.f.인분단품, choice) << type;
        EXPECT_EQ(editor.f.최소갯수Enabled(), choice == 0) << type;
        EXPECT_EQ(editor.f.최소갯수, u("3")) << type;  // the text stays whatever the type
        // The flag must be off again after a load, or the click handlers would stay dead.
        EXPECT_FALSE(editor.m_EventPrevent);
    }
}

TEST_F(MenuItemFieldsTest, PrinterFlagsPrintersAndMinimumCounts) {
    struct Case {
        const char* col45;
        std::array<bool, 3> flags;
        const char* col32;
        std::array<const char*, 3> printers;
        const char* minimum;
        const char* shown;
    };
    // Missing flags count as off, so a lone Y sets the first box only. Printer names are kept only
    // when there are three parts: the lists of two and of four names leave all three printers
    // blank, while an empty middle part is kept as a blank printer. An empty minimum count is
    // shown as 0.
    const Case cases[] = {
        {"Y;N;Y", {true, false, true}, ";;", {"", "", ""}, "", "0"},
        {"N", {false, false, false}, "A;B", {"", "", ""}, "2", "2"},
        {"Y", {true, false, false}, "A;B;C;D", {"", "", ""}, "0", "0"},
        {"N;N;N", {false, false, false}, "주방;;카운터", {"주방", "", "카운터"}, "1", "1"},
    };
    for (const Case& c : cases) {
        MenuTable::Row r = PlainRow(u("57"));
        r[C::PrinterFlags] = u(c.col45);
        r[C::Printers] = u(c.col32);
        r[C::FirstOrderMinCount] = r[C::PlusOrderMinCount] = u(c.minimum);
        // All boxes start ticked, so an unticked one afterwards proves that the load wrote it.
        editor.f.계산서_프린터로_출력 = {true, true, true};
        ASSERT_TRUE(load(r)) << c.col45;
        EXPECT_EQ(editor.f.계산서_프린터로_출력, c.flags) << c.col45;
        for (int k = 0; k < 3; ++k) EXPECT_EQ(editor.f.프린터[k], u(c.printers[k])) << c.col32;
        EXPECT_EQ(editor.f.첫주문수량, u(c.shown));
        EXPECT_EQ(editor.f.추가주문수량, u(c.shown));
    }
    // ClearTEXT leaves the three boxes as the last item left them.
    editor.ClearTEXT();
    EXPECT_EQ(editor.f.계산서_프린터로_출력, (std::array<bool, 3>{false, false, false}));
    // Three unticked boxes could also come from a reset; a mixed set proves that they are kept.
    editor.f.계산서_프린터로_출력 = {true, false, true};
    editor.ClearTEXT();
    EXPECT_EQ(editor.f.계산서_프린터로_출력, (std::array<bool, 3>{true, false, true}));
}

TEST_F(MenuItemFieldsTest, SoldOutTimes) {
    MenuTable::Row r = PlainRow(u("57"));
    // Columns 26 to 28 hold the first date, hour and minute choice, 29 to 31 the second. All are
    // filled, so reading them without the sold-out flag would show 3s in place of zeros.
    for (int c = 26; c <= 31; ++c) r[c] = u("3");
    r[26] = u("2027-01-05");
    ASSERT_TRUE(load(r));  // not sold out: the columns are not read
    const QDate today(2026, 12, 13);
    EXPECT_EQ(editor.f.매진일, (std::array<QDate, 2>{today, today}));
    EXPECT_EQ(editor.f.매진시, (std::array<int, 2>{0, 0}));
    EXPECT_EQ(editor.f.매진분, (std::array<int, 2>{0, 0}));
    EXPECT_FALSE(editor.f.soldOutControlsEnabled);

    r[C::SoldoutYN2] = u("Y");
    // The second date is empty while its hour and minute are set, so only the date falls back to
    // today.
    r[29] = QString();
    r[30] = u("23");
    r[31] = u("5");
    ASSERT_TRUE(load(r));
    EXPECT_EQ(editor.f.매진일, (std::array<QDate, 2>{QDate(2027, 1, 5), today}));
    EXPECT_EQ(editor.f.매진시, (std::array<int, 2>{3, 23}));
    EXPECT_EQ(editor.f.매진분, (std::array<int, 2>{3, 5}));
    EXPECT_TRUE(editor.f.soldOutControlsEnabled);
}

TEST_F(MenuItemFieldsTest, OptionSummaryRows) {
    MenuTable::Row r = PlainRow(u("57"));
    // The parts are a flag, a title, the least number of choices, then pairs of name and price. Y
    // shows as 필수사용 and N as 사용. The subnum tag is dropped from the shown name, 1500 becomes
    // 1,500원, and a pair with an empty price keeps the bare 원.
    r[C::Add2] = u("Y◈맵기◈1◈<subnum>3</subnum>아주 매운맛◈1500◈보통◈");
    r[C::Add5] = u("N◈추가◈0");
    ASSERT_TRUE(load(r));
    EXPECT_EQ(editor.f.summary, (QStringList{u("[ 옵션메뉴1 ]"), u("  ◎ 필수사용  ◎ 맵기  ◎ 최소선택: 1"),
                                             u("  - 아주 매운맛 : 1,500원"), u("  - 보통 : 원"), u("[ 옵션메뉴4 ]"),
                                             u("  ◎ 사용  ◎ 추가  ◎ 최소선택: 0")}));
    // The stored text is kept whole, tag included, although the summary leaves parts of it out.
    // The index counts from 0, so Add2 sits at 1.
    EXPECT_EQ(editor.f.m_OptionMenu[1], r[C::Add2]);
    EXPECT_EQ(editor.f.m_OptionMenu[0], QString());

    QStringList five;
    // Each group adds a heading, a settings row and one choice, so five groups make 15 rows and
    // the last heading is at 12.
    for (int g = 0; g < 5; ++g) ASSERT_TRUE(AppendOptionSummary(g, u("Y◈크기◈1◈대◈500"), five));
    EXPECT_EQ(five.size(), 15);
    EXPECT_EQ(five[12], u("[ 옵션메뉴4 ]"));
}

TEST_F(MenuItemFieldsTest, RefusedValuesLeaveTheNewItemAndOneErrorLine) {
    struct Case {
        int column;
        const char* value;
        const char* line;
    };
    // Erl tells how far the load had come and Eno the kind of error. In order: a number not in the
    // table, a Round value that is refused, an option text without its least number, a choice
    // without a price part, a month 13 and an empty flag text. A price may be empty, but its
    // separator must be there.
    const Case cases[] = {
        {C::Num, "58", "E)frm메뉴설정->LoadTEXT[Erl:=3, Eno:=9]\r\n   Subscript out of range"},
        {C::Round, "23", "E)frm메뉴설정->LoadTEXT[Erl:=8, Eno:=380]"},
        {C::Add1, "Y◈크기", "E)frm메뉴설정->LoadTEXT[Erl:=9, Eno:=9]"},
        {C::Add1, "Y◈크기◈1◈대", "E)frm메뉴설정->LoadTEXT[Erl:=9, Eno:=9]"},
        {C::SoRegDate1b, "2026-13-01", "E)frm메뉴설정->LoadTEXT[Erl:=14, Eno:=380]"},
        {C::PrinterFlags, "", "E)frm메뉴설정->LoadTEXT[Erl:=17, Eno:=9]"},
    };
    for (const Case& c : cases) {
        // The old log goes before each case, so that the count of one error line belongs to this
        // case alone.
        QFile::remove(LogFilePath(QString()));
        MenuTable::Row r = PlainRow(u("57"));
        // The date column is read only for a sold-out item, so the bad month would otherwise pass
        // unnoticed.
        r[C::SoldoutYN2] = u("Y");
        r[c.column] = u(c.value);
        if (c.column == C::Num) r[C::Num] = u("58");
        g_Catalogue.g_MenuTable.replaceRows({r});
        editor.ClearTEXT();
        EXPECT_FALSE(editor.LoadTEXT(u("57"))) << c.line;
        // Whatever was read before the refusal must be undone too; the flag text at step 17 fails
        // after many fields are already filled.
        EXPECT_EQ(editor.f, cleared()) << c.line;
        const QString log = mainLog();
        EXPECT_EQ(log.count(u("E)frm메뉴설정->LoadTEXT")), 1) << c.line;
        EXPECT_TRUE(log.contains(u(c.line))) << log.toStdString();
    }
}

TEST_F(MenuItemFieldsTest, AStoredSoldOutTimeOutsideTheListsOpensOnTheirFirstEntry) {
    struct Case {
        int column;
        const char* value;
    };
    // Hours run from 0 to 23 and the minute column holds a list position from 0 to 5, not minutes,
    // so 6 and 30 are both outside. Unlike a bad date, these values do not stop the load.
    const Case cases[] = {{C::SoRegDate1Num, "24"}, {C::SoRegDate1Num, ""},   {C::SoRegDate1Num2, "-1"},
                          {C::SoRegDate2Num, "오후"}, {C::SoRegDate2Num2, "6"}, {C::SoRegDate2Num2, "30"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.value) + " in column " + std::to_string(c.column));
        QFile::remove(LogFilePath(QString()));
        MenuTable::Row r = PlainRow(u("57"));
        r[C::SoldoutYN2] = u("Y");
        r[C::SoRegDate1Num] = u("13");
        r[C::SoRegDate1Num2] = u("3");
        r[C::SoRegDate2Num] = u("21");
        r[C::SoRegDate2Num2] = u("5");
        r[c.column] = u(c.value);
        g_Catalogue.g_MenuTable.replaceRows({r});
        editor.ClearTEXT();
        ASSERT_TRUE(editor.LoadTEXT(u("57")));
        // Only the column under test drops to 0; the other three must keep 13, 3, 21 and 5.
        const std::array<int, 2> hours{c.column == C::SoRegDate1Num ? 0 : 13, c.column == C::SoRegDate2Num ? 0 : 21};
        const std::array<int, 2> minutes{c.column == C::SoRegDate1Num2 ? 0 : 3, c.column == C::SoRegDate2Num2 ? 0 : 5};
        EXPECT_EQ(editor.f.매진시, hours);
        EXPECT_EQ(editor.f.매진분, minutes);
        EXPECT_FALSE(mainLog().contains(u("E)frm메뉴설정->LoadTEXT")));
    }
}

TEST_F(MenuItemFieldsTest, PictureAndItsCommands) {
    ASSERT_TRUE(load(PlainRow(u("57"))));
    EXPECT_EQ(editor.f.picture, QString());  // no shared picture either
    // An item without its own picture has cmd9 and cmd10 on, one with a picture has only cmd12,
    // and after ClearTEXT all three are off.
    EXPECT_TRUE(editor.f.cmd9 && editor.f.cmd10 && !editor.f.cmd12);
    picture(u("NoImage.gif"));
    ASSERT_TRUE(load(PlainRow(u("57"))));
    EXPECT_TRUE(editor.f.picture.endsWith(u("/NoImage.gif")));
    picture(u("defaults.png"));
    // Both shared pictures exist now, and defaults.png is taken before NoImage.gif.
    editor.ClearTEXT();
    EXPECT_TRUE(editor.f.picture.endsWith(u("/defaults.png")));
    EXPECT_TRUE(!editor.f.cmd9 && !editor.f.cmd10 && !editor.f.cmd12);
    EXPECT_EQ(editor.f.txt이미지, QString());
    picture(u("57.png"));
    ASSERT_TRUE(load(PlainRow(u("57"))));
    EXPECT_TRUE(editor.f.picture.endsWith(u("/57.png")));
    EXPECT_TRUE(!editor.f.cmd9 && !editor.f.cmd10 && editor.f.cmd12);
    EXPECT_EQ(editor.f.txt이미지, u("57"));
    // A number that is no plain number never names a file of its own.
    picture(u("..png"));
    // The file this number would name, ..png, exists, so the fallback comes from the check of the
    // number and not from a missing file.
    ASSERT_TRUE(load(PlainRow(u("."))));
    EXPECT_TRUE(editor.f.picture.endsWith(u("/defaults.png")));
}

TEST_F(MenuItemFieldsTest, CheckBoxHandlers) {
    editor.ClearTEXT();
    // The handler does not flip the box; it reads the state already set. Ticking puts 1 in an
    // empty quantity but keeps a 5, and unticking empties and disables it.
    editor.f.최대수량사용 = true;
    editor.최대수량사용_Click();
    EXPECT_EQ(editor.f.최대수량, u("1"));
    EXPECT_TRUE(editor.f.최대수량Enabled);
    editor.f.최대수량 = u("5");
    editor.최대수량사용_Click();
    EXPECT_EQ(editor.f.최대수량, u("5"));
    editor.f.최대수량사용 = false;
    editor.최대수량사용_Click();
    EXPECT_EQ(editor.f.최대수량, QString());
    EXPECT_FALSE(editor.f.최대수량Enabled);

    // 매진사용 follows QR매진 in both directions, and the sold-out controls with it.
    editor.f.QR매진 = true;
    editor.QR매진_Click();
    EXPECT_TRUE(editor.f.매진사용);
    EXPECT_TRUE(editor.f.soldOutControlsEnabled);
    editor.f.QR매진 = false;
    editor.QR매진_Click();
    EXPECT_FALSE(editor.f.매진사용);
    EXPECT_FALSE(editor.f.soldOutControlsEnabled);

    // While the window fills its controls the handlers change nothing.
    editor.m_EventPrevent = true;
    const MenuItemFields before = editor.f;
    editor.f.QR매진 = true;
    editor.f.최대수량사용 = true;
    editor.QR매진_Click();
    editor.최대수량사용_Click();
    editor.인분단품_Click(0);
    MenuItemFields expected = before;
    // Only the two boxes that the test set itself may differ; no quantity is filled in and 매진사용 is
    // not ticked along.
    expected.QR매진 = expected.최대수량사용 = true;
    EXPECT_EQ(editor.f, expected);
    editor.m_EventPrevent = false;
    editor.인분단품_Click(0);
    EXPECT_EQ(editor.f.인분단품, 0);
}

TEST(SoldOutDate, Forms) {
    EXPECT_EQ(ParseSoldOutDate(u("2026-12-24")), QDate(2026, 12, 24));
    EXPECT_EQ(ParseSoldOutDate(u("2026/1/5")), QDate(2026, 1, 5));
    EXPECT_EQ(ParseSoldOutDate(u("20261224")), QDate(2026, 12, 24));
    // A time after the date is ignored, while an impossible day gives an invalid date and is not
    // moved into March.
    EXPECT_EQ(ParseSoldOutDate(u("2026-12-24 18:30:00")), QDate(2026, 12, 24));
    EXPECT_FALSE(ParseSoldOutDate(u("2026-02-30")).isValid());
    EXPECT_FALSE(ParseSoldOutDate(u("내일")).isValid());
}

}  // namespace menu_item_fields_test
