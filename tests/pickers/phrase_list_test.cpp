#include "pickers/phrase_editing.h"
#include "pickers/phrase_list.h"

#include <gtest/gtest.h>

namespace {

QString lu(const char* s) { return QString::fromUtf8(s); }

TEST(PhraseList, RepliesAreReadRecordByRecord) {
    struct Case {
        const char* reply;
        QStringList lines;
    } cases[] = {
        {"<text>a</text><text></text><text>c</text>", {lu("a"), lu(""), lu("c")}},
        // A record without its closing tag ends at the next record.
        {"<text>a<text>b</text>", {lu("a"), lu("b")}},
        {"<text>a", {lu("a")}},
        // Text outside the records is never shown; capital tags open no record.
        {"head<text>a</text> between <text>b</text>tail", {lu("a"), lu("b")}},
        {"<TEXT>a</TEXT><text>b</text>", {lu("b")}},
        {"", {}},
        {"로그인 실패", {}},
        // Line breaks and "&" stay as they come.
        {"<text>줄\r\n바꿈 & 그대로</text>", {lu("줄\r\n바꿈 & 그대로")}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPhraseList(lu(c.reply)), c.lines) << c.reply;
}

TEST(PhraseList, ListTextIsTheRecordsBackToBackAndReadsBack) {
    const QStringList phrases{lu("a"), lu(" "), lu("b&c+d=e%\n")};
    EXPECT_EQ(WritePhraseList(phrases), lu("<text>a</text><text> </text><text>b&c+d=e%\n</text>"));
    EXPECT_EQ(ReadPhraseList(WritePhraseList(phrases)), phrases);
    EXPECT_EQ(WritePhraseList({}), QString());
}

TEST(PhraseList, PhrasesHoldingATagAreRefused) {
    const QString refusal = lu("문구에 <text> 또는 </text>는 쓸 수 없습니다.");
    EXPECT_EQ(PhraseTagRefusal(lu("앞<text>뒤")), refusal);
    EXPECT_EQ(PhraseTagRefusal(lu("앞</text>")), refusal);
    EXPECT_EQ(PhraseTagRefusal(lu("<TEXT> <b>")), QString());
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
        EXPECT_EQ(phraseTarget(lu(c.kind), lu(c.title)), c.target) << c.kind << " " << c.title;
}

// The editor's list without its window.
class PhraseEditingTest : public ::testing::Test {
protected:
    void SetUp() override { e.start({lu("a"), lu("b"), lu("c")}, true); }
    PhraseEditing e;
};

TEST_F(PhraseEditingTest, AddGoesToTheEndAndRefusesOnlyEmptyOrTaggedText) {
    e.select(0);
    EXPECT_EQ(e.add(lu(" ")), QString());
    EXPECT_EQ(e.add(lu("\n")), QString());
    EXPECT_EQ(e.add(QString()), lu("빈 상용구는 추가가 불가능합니다!"));
    EXPECT_EQ(e.add(lu("x</text>")), lu("문구에 <text> 또는 </text>는 쓸 수 없습니다."));
    EXPECT_EQ(e.phrases(), (QStringList{lu("a"), lu("b"), lu("c"), lu(" "), lu("\n")}));
    EXPECT_EQ(e.selected(), 0);
}

TEST_F(PhraseEditingTest, ChangeWritesOverTheSelectedPhraseOnly) {
    EXPECT_EQ(e.change(lu("x")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{lu("a"), lu("b"), lu("c")}));
    e.select(1);
    EXPECT_EQ(e.change(QString()), lu("빈 상용구는 수정이 불가능합니다!"));
    EXPECT_EQ(e.change(lu("<text>")), lu("문구에 <text> 또는 </text>는 쓸 수 없습니다."));
    EXPECT_EQ(e.change(lu("B")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{lu("a"), lu("B"), lu("c")}));
}

TEST_F(PhraseEditingTest, DeleteClearsTheSelectionSoAChangeCannotHitTheNextPhrase) {
    EXPECT_FALSE(e.remove());
    e.select(1);
    EXPECT_TRUE(e.remove());
    EXPECT_EQ(e.selected(), -1);
    EXPECT_EQ(e.change(lu("x")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{lu("a"), lu("c")}));
}

TEST_F(PhraseEditingTest, MovesFollowThePhraseAndStopAtTheEnds) {
    EXPECT_FALSE(e.moveUp());  // nothing selected: the first phrase is selected, nothing moves
    EXPECT_EQ(e.selected(), 0);
    EXPECT_FALSE(e.moveUp());
    EXPECT_TRUE(e.moveDown());
    EXPECT_TRUE(e.moveDown());
    EXPECT_FALSE(e.moveDown());
    EXPECT_EQ(e.phrases(), (QStringList{lu("b"), lu("c"), lu("a")}));
    EXPECT_EQ(e.selectedText(), lu("a"));

    e.start({lu("a"), lu("b")}, true);
    EXPECT_TRUE(e.moveDown());  // nothing selected: the first phrase goes to the second place
    EXPECT_EQ(e.phrases(), (QStringList{lu("b"), lu("a")}));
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
    e.add(lu("x"));
    EXPECT_TRUE(e.changed());
}

}  // namespace
