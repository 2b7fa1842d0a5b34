/*
 * Checks the phrase text format, the choice of target box and the in-memory editing of a phrase
 * list. The plain tests hand strings straight to the free functions. The fixture tests share one
 * PhraseEditing, and each step builds on the list and selection the step before it left behind.
 * Add and change answer with a refusal text, empty when nothing was refused; moves and deletes
 * answer with a bool that tells whether the list changed.
 */
#include "pickers/phrase_editing.h"
#include "pickers/phrase_list.h"

#include <gtest/gtest.h>

namespace phrase_list_test {

QString pu(const char* s) { return QString::fromUtf8(s); }

TEST(PhraseList, RepliesAreReadRecordByRecord) {
    struct Case {
        const char* reply;
        // An empty record still counts as a phrase, while a reply without an opening tag gives an
        // empty list, so an error text and an empty reply look the same here.
        QStringList lines;
    } cases[] = {
        {"<text>a</text><text></text><text>c</text>", {pu("a"), pu(""), pu("c")}},
        // A record without its closing tag ends at the next record.
        {"<text>a<text>b</text>", {pu("a"), pu("b")}},
        {"<text>a", {pu("a")}},
        // Text outside the records is never shown; capital tags open no record.
        {"head<text>a</text> between <text>b</text>tail", {pu("a"), pu("b")}},
        {"<TEXT>a</TEXT><text>b</text>", {pu("b")}},
        {"", {}},
        {"로그인 실패", {}},
        // Line breaks and "&" stay as they come.
        {"<text>줄\r\n바꿈 & 그대로</text>", {pu("줄\r\n바꿈 & 그대로")}},
    };
    for (const Case& c : cases) EXPECT_EQ(ReadPhraseList(pu(c.reply)), c.lines) << c.reply;
}

TEST(PhraseList, ListTextIsTheRecordsBackToBackAndReadsBack) {
    // The blank, "&", "+", "=", "%" and line break must come through raw, because the format
    // escapes nothing.
    const QStringList phrases{pu("a"), pu(" "), pu("b&c+d=e%\n")};
    EXPECT_EQ(WritePhraseList(phrases), pu("<text>a</text><text> </text><text>b&c+d=e%\n</text>"));
    EXPECT_EQ(ReadPhraseList(WritePhraseList(phrases)), phrases);
    EXPECT_EQ(WritePhraseList({}), QString());
}

TEST(PhraseList, PhrasesHoldingATagAreRefused) {
    // Without escaping, a tag inside a phrase would end its record early when the list is read
    // back.
    const QString refusal = pu("문구에 <text> 또는 </text>는 쓸 수 없습니다.");
    EXPECT_EQ(PhraseTagRefusal(pu("앞<text>뒤")), refusal);
    EXPECT_EQ(PhraseTagRefusal(pu("앞</text>")), refusal);
    // Capital tags pass because the reader does not treat them as tags either.
    EXPECT_EQ(PhraseTagRefusal(pu("<TEXT> <b>")), QString());
}

TEST(PhraseList, KindAndTitleChooseTheBox) {
    struct Case {
        const char* kind;
        const char* title;
        // The same title can lead to different boxes: the 취소 title gives AnswerAndCancel under 포장
        // but Cancel under 배달.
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
        EXPECT_EQ(phraseTarget(pu(c.kind), pu(c.title)), c.target) << c.kind << " " << c.title;
}

// The editor's list without its window.
class PhraseEditingTest : public ::testing::Test {
protected:
    // The second argument says the list really arrived, which maySave() depends on.
    void SetUp() override { e.start({pu("a"), pu("b"), pu("c")}, true); }
    PhraseEditing e;
};

TEST_F(PhraseEditingTest, AddGoesToTheEndAndRefusesOnlyEmptyOrTaggedText) {
    e.select(0);
    EXPECT_EQ(e.add(pu(" ")), QString());
    EXPECT_EQ(e.add(pu("\n")), QString());
    EXPECT_EQ(e.add(QString()), pu("빈 상용구는 추가가 불가능합니다!"));
    EXPECT_EQ(e.add(pu("x</text>")), pu("문구에 <text> 또는 </text>는 쓸 수 없습니다."));
    EXPECT_EQ(e.phrases(), (QStringList{pu("a"), pu("b"), pu("c"), pu(" "), pu("\n")}));
    // The selection stays on place 0 although the list grew from three to five phrases.
    EXPECT_EQ(e.selected(), 0);
}

TEST_F(PhraseEditingTest, ChangeWritesOverTheSelectedPhraseOnly) {
    // With nothing selected the change is skipped without a refusal, so an empty answer does not
    // prove that a phrase was written.
    EXPECT_EQ(e.change(pu("x")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{pu("a"), pu("b"), pu("c")}));
    e.select(1);
    EXPECT_EQ(e.change(QString()), pu("빈 상용구는 수정이 불가능합니다!"));
    EXPECT_EQ(e.change(pu("<text>")), pu("문구에 <text> 또는 </text>는 쓸 수 없습니다."));
    EXPECT_EQ(e.change(pu("B")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{pu("a"), pu("B"), pu("c")}));
}

TEST_F(PhraseEditingTest, DeleteClearsTheSelectionSoAChangeCannotHitTheNextPhrase) {
    EXPECT_FALSE(e.remove());
    e.select(1);
    EXPECT_TRUE(e.remove());
    // After "b" goes, "c" slides into place 1; a selection left at 1 would let the next change
    // overwrite it.
    EXPECT_EQ(e.selected(), -1);
    EXPECT_EQ(e.change(pu("x")), QString());
    EXPECT_EQ(e.phrases(), (QStringList{pu("a"), pu("c")}));
}

TEST_F(PhraseEditingTest, MovesFollowThePhraseAndStopAtTheEnds) {
    EXPECT_FALSE(e.moveUp());  // nothing selected: the first phrase is selected, nothing moves
    EXPECT_EQ(e.selected(), 0);
    EXPECT_FALSE(e.moveUp());
    // The list goes from a b c to b a c to b c a, with the selection on "a" throughout.
    EXPECT_TRUE(e.moveDown());
    EXPECT_TRUE(e.moveDown());
    EXPECT_FALSE(e.moveDown());
    EXPECT_EQ(e.phrases(), (QStringList{pu("b"), pu("c"), pu("a")}));
    EXPECT_EQ(e.selectedText(), pu("a"));

    e.start({pu("a"), pu("b")}, true);
    EXPECT_TRUE(e.moveDown());  // nothing selected: the first phrase goes to the second place
    EXPECT_EQ(e.phrases(), (QStringList{pu("b"), pu("a")}));
    EXPECT_EQ(e.selected(), 1);

    e.start({}, true);
    // An empty list has no first phrase to fall back on, so the selection stays at -1.
    EXPECT_FALSE(e.moveUp());
    EXPECT_FALSE(e.moveDown());
    EXPECT_EQ(e.selected(), -1);
}

TEST_F(PhraseEditingTest, OnlyAListThatArrivedMayBeSaved) {
    EXPECT_TRUE(e.maySave());
    EXPECT_FALSE(e.changed());
    e.start({}, false);
    EXPECT_FALSE(e.maySave());
    e.add(pu("x"));
    // An edit counts as a change even on a list that did not arrive, so changed() alone does not
    // permit saving.
    EXPECT_TRUE(e.changed());
}

}  // namespace phrase_list_test
