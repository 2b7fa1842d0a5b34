#include "menu_settings/option_groups_edit.h"

#include <gtest/gtest.h>

namespace option_groups_edit_test {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(OptionGroupsEdit, ReadAndWriteBackUnchanged) {
    const QString text = u("N◈토핑◈2◈치즈◈500◈햄◈1000");
    const OptionGroupEdit g = ReadOptionGroupText(text);
    EXPECT_FALSE(g.required);
    EXPECT_EQ(g.title, u("토핑"));
    EXPECT_EQ(g.minimum, u("2"));
    ASSERT_EQ(g.options.size(), 2);
    EXPECT_EQ(g.options[1], (OptionRow{u("햄"), u("1000")}));
    EXPECT_EQ(WriteOptionGroupText(g), text);

    // Empty text: a required group with minimum "0" and nothing else.
    EXPECT_EQ(ReadOptionGroupText(QString()), OptionGroupEdit{});
    // Any flag but "Y" is optional.
    EXPECT_FALSE(ReadOptionGroupText(u("◈a◈0")).required);
    EXPECT_TRUE(ReadOptionGroupText(u("Y◈a◈0")).required);
    // The text before "</subnum>" is not shown and so not written.
    EXPECT_EQ(ReadOptionGroupText(u("Y◈a◈1◈x</subnum>y◈100")).options[0].name, u("y"));
}

TEST(OptionGroupsEdit, WriteRules) {
    struct Case {
        const char* name;
        OptionGroupEdit group;
        const char* expected;
    };
    const Case cases[] = {
        {"required writes minimum 1", {true, u("맛"), u("3"), {{u("순한맛"), u("0")}}}, "Y◈맛◈1◈순한맛◈0"},
        {"optional keeps minimum as typed", {false, u("맛"), u("x"), {}}, "N◈맛◈x"},
        {"cleared title drops the group", {true, QString(), u("0"), {{u("a"), u("1")}}}, ""},
        {"blank title is a title", {false, u(" "), u("0"), {}}, "N◈ ◈0"},
        {"price separators and empty price",
         {false, u("t"), u("0"), {{u("a"), u("1,500")}, {u("b"), QString()}}},
         "N◈t◈0◈a◈1500◈b◈0"},
        {"gaps close up",
         {false, u("t"), u("0"), {{}, {u("a"), u("1")}, {}, {}, {u("b"), u("2")}}},
         "N◈t◈0◈a◈1◈b◈2"},
        {"blank name is a name", {false, u("t"), u("0"), {{u(" "), u("5")}}}, "N◈t◈0◈ ◈5"},
        {"separator and markup replaced",
         {false, u("a◈<b>"), u("1◈2"), {{u("<x◈y>"), u("1")}}},
         "N◈a◇＜b＞◈1◇2◈＜x◇y＞◈1"},
    };
    for (const Case& c : cases) EXPECT_EQ(WriteOptionGroupText(c.group), u(c.expected)) << c.name;
}

// The group text holds "◇" for a value's "◈"; the elements beside it keep what goes to the
// server: a title or name left as shown exactly as it came, one staff changed as typed with
// the markup characters replaced. The grid row, not the option's place in the text, tells them.
TEST(OptionGroupsEdit, WrittenElementsStandBesideTheText) {
    const QStringList server{u("N"), u("추가◈<토핑>"), u("0"), u("맵◈기"), u("500"), u("계◈<란>"), u("1000"), u("햄◈"), u("1500")};
    const QString text = u("N◈추가◇<토핑>◈0◈맵◇기◈500◈계◇<란>◈1000◈햄◇◈1500");
    const OptionGroupEdit shown = ReadOptionGroupText(text, server);
    EXPECT_EQ(shown.title, u("추가◈<토핑>"));
    EXPECT_EQ(shown.options[1].name, u("계◈<란>"));
    // Elements that do not stand beside the text at their place are not shown for it.
    EXPECT_EQ(ReadOptionGroupText(text, {server[0], server[1], server[2], server[5], server[6]}).options[0].name, u("맵◇기"));

    const OptionGroupWrite same = WriteOptionGroup(shown, shown);
    EXPECT_EQ(same.text, text);
    EXPECT_EQ(same.written, server);

    OptionGroupEdit edited = shown;
    edited.options[0].name.clear();
    edited.options[2].name += u("<2>");
    edited.options.append({u("치◈즈"), u("0")});
    const OptionGroupWrite w = WriteOptionGroup(edited, shown);
    EXPECT_EQ(w.text, u("N◈추가◇<토핑>◈0◈계◇<란>◈1000◈햄◇＜2＞◈1500◈치◇즈◈0"));
    EXPECT_EQ(w.written, (QStringList{u("N"), u("추가◈<토핑>"), u("0"), u("계◈<란>"), u("1000"), u("햄◈＜2＞"), u("1500"),
                                      u("치◈즈"), u("0")}));
    // A group without a "◈" in any value has the text alone.
    EXPECT_TRUE(WriteOptionGroup(ReadOptionGroupText(u("N◈토핑◈2◈치즈◈500"))).written.isEmpty());
}

TEST(OptionGroupsEdit, MoreThanTwentyOptionsAreAllKept) {
    QString text = u("N◈많음◈0");
    for (int i = 1; i <= 25; ++i) text += u("◈옵션") + QString::number(i) + u("◈") + QString::number(i * 100);
    const OptionGroupEdit g = ReadOptionGroupText(text);
    EXPECT_EQ(g.options.size(), 25);
    EXPECT_EQ(WriteOptionGroupText(g), text);
}

}  // namespace option_groups_edit_test
