/*
 * Tests the functions behind the recommended menu list without a window. A server reply is parsed
 * into a record, its numbers are looked up in a MenuTable, candidates are picked by their place in
 * the category box, and the save body turns the choices back into request fields. Numbers travel
 * as text, and the tests fix where they are compared as text and where as numbers. A test that
 * needs a table builds its own, so none depends on another.
 */
#include "menu_settings/recommended_menus.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/menu_loader.h"
#include "fake_server/catalogue_sample.h"

#include <gtest/gtest.h>

namespace recommended_menus_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// Builds a table from lists in the order number, title, price, category; each list needs all four,
// as they are read by index.
MenuTable TableOf(const QList<QStringList>& items) {
    QVector<MenuTable::Row> rows;
    for (const QStringList& i : items) {
        MenuTable::Row r;
        r[MenuTable::Num] = i[0];
        r[MenuTable::Title] = i[1];
        r[MenuTable::Price] = i[2];
        r[MenuTable::Category] = i[3];
        rows << r;
    }
    MenuTable t;
    t.replaceRows(std::move(rows));
    return t;
}

TEST(RecommendedMenus, ReplyFields) {
    const RecommendedRecord r = ParseRecommendedReply(
        u("RecommendMenuYN[N]RecommendMenuYN recommendTitle[A!123!B]recommendTitle tabletview[2]tabletview "
          "recommendMenuTXT[<a>1</a><a>07</a>]recommendMenuTXT"));
    EXPECT_EQ(r.used, false);
    // The reply writes & as !123!, and the reader hands it back as the full-width ＆.
    // RecommendedSaveBody, given a plain &, writes the same mark.
    EXPECT_EQ(r.title, u("A＆B"));
    EXPECT_EQ(r.tabletview, u("2"));
    EXPECT_EQ(r.numbers, (QStringList{u("1"), u("07")}));

    // Missing fields leave their controls; an empty or other switch value is on.
    const RecommendedRecord none = ParseRecommendedReply(u("RecommendMenuYN[]RecommendMenuYN"));
    EXPECT_EQ(none.used, true);
    EXPECT_FALSE(none.title);
    EXPECT_FALSE(none.tabletview);
    EXPECT_TRUE(none.numbers.isEmpty());
    EXPECT_EQ(ParseRecommendedReply(u("RecommendMenuYN[Y]RecommendMenuYN")).used, true);
    // No field at all leaves used unset, unlike the empty value above, which counts as on.
    EXPECT_FALSE(ParseRecommendedReply(QString()).used);
}

TEST(RecommendedMenus, LayoutPositions) {
    // The value counts from 1, the position from 0: 3 gives 2. Zero, empty and non-numeric text
    // give -1, nothing selected; 4 and -1 would land at 3 and -2, outside the range, and give no
    // value.
    const QList<QPair<const char*, std::optional<int>>> cases{
        {"1", 0}, {"3", 2}, {"0", -1}, {"", -1}, {"x", -1}, {"4", std::nullopt}, {"-1", std::nullopt}};
    for (const auto& [value, pos] : cases) EXPECT_EQ(LayoutPosition(u(value)), pos) << value;
}

TEST(RecommendedMenus, ListText) {
    EXPECT_EQ(RecommendedNumbers(QString()), QStringList());
    EXPECT_EQ(RecommendedNumbers(u("<a>1</a><a>2</a>")), (QStringList{u("1"), u("2")}));
    // An element without its closing tag runs to the next "<a>" or the end.
    EXPECT_EQ(RecommendedNumbers(u("<a>1<a>2</a><a>3")), (QStringList{u("1"), u("2"), u("3")}));
    EXPECT_EQ(RecommendedListText({u("5"), u("6")}), u("<a>5</a><a>6</a>"));
    EXPECT_EQ(RecommendedListText({}), QString());
}

TEST(RecommendedMenus, LookupCandidatesAndHiding) {
    const MenuTable t = TableOf({{u("7"), u("라면"), u("4000"), u("분식")},
                                 {u("9"), u("콜라"), u("2000"), u("음료")},
                                 {u("8"), u("김밥"), u("3000"), u("분식")},
                                 {u("7"), u("라면2"), u("4500"), u("분식")},
                                 {u("5"), u("기타"), u("100"), u("없는분류")}});
    // The lookup compares text, the last match wins.
    EXPECT_EQ(RecommendedRowOf(t, u("7")), (RecommendedRow{u("7"), u("분식"), u("라면2"), u("4500")}));
    // As text 07 is not 7, so the row keeps its number and has nothing else.
    EXPECT_EQ(RecommendedRowOf(t, u("07")), (RecommendedRow{u("07"), {}, {}, {}}));

    const QStringList box{u("전체"), u("분식"), u("음료")};
    QStringList order;
    for (const MenuCandidate& c : BuildCandidates(t, box, 0)) order << c.row.num + u("/") + QString::number(c.categoryPos);
    // Sorted by place in the category box, with the unknown category at -1 first. Within 분식 the
    // table order 7, 8, 7 stays, and both rows numbered 7 are listed.
    EXPECT_EQ(order, (QStringList{u("5/-1"), u("7/1"), u("8/1"), u("7/1"), u("9/2")}));
    EXPECT_EQ(BuildCandidates(t, box, 2).size(), 1);

    // Hiding compares numbers: "07" is 7, text that is no number is 0.
    const QList<qint32> keys = RecommendedKeys({u("9"), u("07"), u("abc")});
    EXPECT_TRUE(IsRecommended(keys, u("7")));
    EXPECT_TRUE(IsRecommended(keys, u("9")));
    EXPECT_TRUE(IsRecommended(keys, u("x")));
    EXPECT_FALSE(IsRecommended(keys, u("8")));
    EXPECT_FALSE(IsRecommended({}, u("0")));
}

// The category box holds the names the server wrote; an item is listed under its own, and
// shown as the server wrote it.
TEST(RecommendedMenus, CategoriesThatDifferOnlyByTheSeparatorAreTwo) {
    MenuTable t;
    t.replaceRows(ParseMenuReply(fake_catalogue::Item(u("412"), u("커플◈세트"), u("20000"), u("세트◈메뉴")) +
                                 fake_catalogue::Item(u("413"), u("싱글세트"), u("12000"), u("세트◇메뉴"))));
    const QStringList box{u("전체"), u("세트◈메뉴"), u("세트◇메뉴")};
    // If ◈ and ◇ were taken for one character, each position would list both items instead of one.
    const QList<MenuCandidate> diamond = BuildCandidates(t, box, 1);
    ASSERT_EQ(diamond.size(), 1);
    EXPECT_EQ(diamond[0].row, (RecommendedRow{u("412"), u("세트◈메뉴"), u("커플◈세트"), u("20000")}));
    const QList<MenuCandidate> hollow = BuildCandidates(t, box, 2);
    ASSERT_EQ(hollow.size(), 1);
    EXPECT_EQ(hollow[0].row.num, u("413"));
    EXPECT_EQ(RecommendedRowOf(t, u("412")).category, u("세트◈메뉴"));
}

TEST(RecommendedMenus, SaveChecksAndBody) {
    // With both missing the title is asked for first.
    EXPECT_EQ(RecommendedSaveRefusal(QString(), -1), u("대분류명을 입력해주세요!"));
    EXPECT_EQ(RecommendedSaveRefusal(u("a"), -1), u("태블릿보기를 선택해주세요!"));
    EXPECT_EQ(RecommendedSaveRefusal(u("a"), 0), QString());
    // Position 2 goes out as 3, the reverse of LayoutPosition.
    const QString body = RecommendedSaveBody(u("A&B"), false, 2, {u("1"), u("2")}).text();
    EXPECT_TRUE(body.endsWith(u("&recommendTitle=A!123!B&RecommendMenuYN=N&tabletview=3&recommendMenuTXT=<a>1</a><a>2</a>")))
        << body.toStdString();
    // An empty list still sends its field, with no value.
    EXPECT_TRUE(RecommendedSaveBody(u("t"), true, 0, {}).text().endsWith(u("&recommendMenuTXT=")));
}

}  // namespace recommended_menus_test
