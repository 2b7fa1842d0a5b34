#include "pickers/phrase_editing.h"
#include "pickers/phrase_list.h"

#include <gtest/gtest.h>

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

TEST(PhraseList, RepliesAreReadRecordByRecord) {
    struct Case {
        const char* reply;
        QStringList lines;
    } cases[] = {
        {"<text>a</text><text></text><text>c</text>", {u("a"), u(""), u("c")}},
        // A record without its closing tag ends at the next record.
        {"<text>a<text>b</text>", {u("a"), u("b")}},
        {"<text>a", {u("a")}},
        // Text outside the records is never shown; capital tags open no record.
        {"head<text>a</text> between <text>b</text>tail", {u("a"), u("b")}},
        {"<TEXT>a</TEXT><text>b</text>", {u("b")}},
        {"", {}},
        {"로그인 실패", {}},
        // Line breaks and "&" stay as they come.
        {"<text>줄\r\n바꿈 & 그대로</text>", {u("줄\r\n바꿈 & 그대로")}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPhraseList(u(c.reply)), c.lines) << c.reply;
}

TEST(PhraseList, ListTextIsTheRecordsBackToBackAndReadsBack) {
    const QStringList phrases{u("a"), u(" "), u("b&c+d=e%\n")};
    EXPECT_EQ(WritePhraseList(phrases), u("<text>a</text><text> </text><text>b&c+d=e%\n</text>"));
    EXPECT_EQ(ReadPhraseList(WritePhraseList(phrases)), phrases);
    EXPECT_EQ(WritePhraseList({}), QString());
}

TEST(PhraseList, PhrasesHoldingATagAreRefused) {
    const QString refusal = u("문구에 <text> 또는 </text>는 쓸 수 없습니다.");
    EXPECT_EQ(PhraseTagRefusal(u("앞<text>뒤")), refusal);
    EXPECT_EQ(PhraseTagRefusal(u("앞</text>")), refusal);
    EXPECT_EQ(PhraseTagRefusal(u("<TEXT> <b>")), QString());
}

TEST(PhraseList, KindAndTitleChooseTheBox) {
    struct Case {
        const char* kind;
        const char* title;
        PhraseTarget target;
    } cases[] = {
        {"포장", "상용구 (포장긴급)", PhraseTarget::Urgent},
        {"포장", "상용구 (포장)", PhraseTarget::AnswerAndCancel},
        {"포장", "상용구 (취소)", PhraseTarget::AnswerAndCancel},
        {"배달", "상용구 (수락/거절)", PhraseTarget::Answer},
        {"배달", "상용구 (취소)", PhraseTarget::Cancel},
        {"예약", "상용구 (예약)", PhraseTarget::Answer},
        {"예약", "상용구 (예약취소)", PhraseTarget::Cancel},
        {"예약", "상용구 (긴급)", PhraseTarget::Answer},
        {"웨이팅", "상용구 (웨이팅)", PhraseTarget::Cancel},
        {"웨이팅", "상용구 (수락/거절)", PhraseTarget::Cancel},
        {"기타", "상용구 (취소)", PhraseTarget::None},
        {"", "", PhraseTarget::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(phraseTarget(u(c.kind), u(c.title)), c.target) << c.kind << " " << c.title;
}

// The editor's list without its window.
class PhraseEditingTest : public ::testing::Test {
protected:
    void SetUp() override { e.start({u("a"), u("b"), u("c")}, true); }
    PhraseEditing e;
};

TEST_F(PhraseEditingTest, AddGoesToTheEndAndRefusesOnlyEmptyOrTaggedText) {
    e.select(0);
    EXPECT_EQ(e.add(u(" ")), QString());
    EXPECT_EQ(e.add(u("\n")), QString());
    EXPECT_EQ(e.add(QString()), u("빈 상용구는 추가가 불가능합니다!"));
    EXPECT_EQ(e.add(u("x</text>")), u("문구에 <text> 또는 </text>는 쓸 수 없습니다."));
    EXPECT_EQ(e.phrases(), (QStringList{u("a"), u("b"), u("c"), u(" "), u("\n")}));
    EXPECT_EQ(e.selected(), 0);
}

TEST_F(PhraseEditingTest, ChangeWritesOverTheSelectedPhraseOnly) {
    EXPECT_EQ(e.change(u("x")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{u("a"), u("b"), u("c")}));
    e.select(1);
    EXPECT_EQ(e.change(QString()), u("빈 상용구는 수정이 불가능합니다!"));
    EXPECT_EQ(e.change(u("<text>")), u("문구에 <text> 또는 </text>는 쓸 수 없습니다."));
    EXPECT_EQ(e.change(u("B")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{u("a"), u("B"), u("c")}));
}

TEST_F(PhraseEditingTest, DeleteClearsTheSelectionSoAChangeCannotHitTheNextPhrase) {
    EXPECT_FALSE(e.remove());
    e.select(1);
    EXPECT_TRUE(e.remove());
    EXPECT_EQ(e.selected(), -1);
    EXPECT_EQ(e.change(u("x")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{u("a"), u("c")}));
}

TEST_F(PhraseEditingTest, MovesFollowThePhraseAndStopAtTheEnds) {
    EXPECT_FALSE(e.moveUp());  // nothing selected: the first phrase is selected, nothing moves
    EXPECT_EQ(e.selected(), 0);
    EXPECT_FALSE(e.moveUp());
    EXPECT_TRUE(e.moveDown());
    EXPECT_TRUE(e.moveDown());
    EXPECT_FALSE(e.moveDown());
    EXPECT_EQ(e.phrases(), (QStringList{u("b"), u("c"), u("a")}));
    EXPECT_EQ(e.selectedText(), u("a"));

    e.start({u("a"), u("b")}, true);
    EXPECT_TRUE(e.moveDown());  // nothing selected: the first phrase goes to the second place
    EXPECT_EQ(e.phrases(), (QStringList{u("b"), u("a")}));
    EXPECT_EQ(e.selected(), 1);

    e.start({}, true);
    EXPECT_FALSE(e.moveUp());
    EXPECT_FALSE(e.moveDown());
    EXPECT_EQ(e.selected(), -1);
}

TEST_F(PhraseEditingTest, OnlyAListThatArrivedMayBeSaved) {
    EXPECT_TRUE(e.maySave());
    EXPECT_FALSE(e.changed());
    e.start({}, false);
    EXPECT_FALSE(e.maySave());
    e.add(u("x"));
    EXPECT_TRUE(e.changed());
}

}  // namespace
