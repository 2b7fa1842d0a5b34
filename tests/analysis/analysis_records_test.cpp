/*
 * Checks how order and member texts become records: a list reply is cut at its markers, and named
 * fields such as num[..]num are read out of a record. An order then passes a state filter, a
 * comparison with the previous number, a date reading and a join with the member directory by
 * phone. OrderRecordReader remembers the number it read last, so the tests that share one reader
 * depend on the order of their reads. The rules for delivery regions, amounts and visit days are
 * tried on tables of worked inputs.
 */
#include "analysis/analysis_records.h"

#include <gtest/gtest.h>

namespace analysis_records_test {

// Makes the directory in which the join tests look customers up. BuildPhoneIndex works on the rows
// already in d, so they have to be in place before it runs.
MemberDirectory memberDirectoryOf(const QList<MemberRow>& rows) {
    MemberDirectory d;
    d.rows = rows;
    BuildPhoneIndex(d);
    return d;
}

// The place of the first number and the ending of the word before it pick the regions. With the
// number at word 5 and 솔내동 before it, words 2 and 3 are joined: 한빛도, 한결시 미르구, 솔내동. With 솔내리 or 가온로
// before a number at word 5, the first three words are taken as they stand.
TEST(DeliveryRegions, FollowTheRuleOnTheWorkedExamples) {
    struct Case {
        const char* address;
        const char* r1;
        const char* r2;
        const char* r3;
    };
    // Two words are too few, so 솔내동 12 gives three empty regions. Three words are enough whatever
    // the last one is: 한결시 솔내동 7 puts the house number 7 into the third region.
    const Case cases[] = {
        {"한결시 미르구 솔내동 12-3 별빛아파트 101동", "한결시", "미르구", "솔내동"},
        {"한빛도 한결시 미르구 솔내동 12-3", "한빛도", "한결시 미르구", "솔내동"},
        {"한빛도 한결시 새뜰읍 솔내리 88", "한빛도", "한결시", "새뜰읍"},
        {"한결시 미르구 가온로 45번길 7", "한결시", "미르구", "가온로"},
        {"한빛도 한결시 미르구 가온로 45", "한빛도", "한결시", "미르구"},
        {"한결시 미르구 별빛아파트 101동 202호", "한결시", "미르구", "별빛아파트"},
        {"한결시 솔내동 7", "한결시", "솔내동", "7"},
        {"한결시 미르구 솔내동 별빛아파트", "한결시", "미르구", "솔내동"},
        {"한빛도 들꽃면 산12", "한빛도", "들꽃면", "산12"},
        {"솔내동 12", "", "", ""},
        // Two blanks make an empty word: the first number is word 5 and word 4 ends in 동.
        {"한결시  미르구 솔내동 3", "한결시", " 미르구", "솔내동"},
        // The blank before an empty addressPlus is trimmed away.
        {"한결시 미르구 솔내동 12-3 ", "한결시", "미르구", "솔내동"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        // The outputs start with a leftover text, so the cases that expect empty regions also
        // prove that the function clears what the caller passed in.
        QString r1 = QStringLiteral("old"), r2 = r1, r3 = r1;
        // The result is true even for an empty address, so a caller can't tell from it whether
        // regions were found.
        EXPECT_TRUE(Get배달지역(QString::fromUtf8(c.address), r1, r2, r3));
        EXPECT_EQ(r1, QString::fromUtf8(c.r1)) << c.address;
        EXPECT_EQ(r2, QString::fromUtf8(c.r2)) << c.address;
        EXPECT_EQ(r3, QString::fromUtf8(c.r3)) << c.address;
    }
}

// The amount is the sum over the menu lines, with the first mnuprice of a line counting: 3000 and
// 9000 in one line give 3000, while 5000, 7000 and 8,000 in three lines give 20000. A line without
// a price adds 0.
TEST(OrderAmount, SumsTheFirstPriceOfEachLine) {
    const auto line = [](const QString& inner) { return QStringLiteral("<menuliner>") + inner + QStringLiteral("</menuliner>"); };
    const auto price = [](const QString& p) { return QStringLiteral("<mnuprice>") + p + QStringLiteral("</mnuprice>"); };
    struct Case {
        QString menu;
        qint64 amount;
    };
    // Commas and blanks are dropped before the number is read, so 12,000 and 12 000 both give
    // 12000. Reading ends at the first character that can't belong to the number: 12000원 gives
    // 12000 and 원12000 gives 0. A minus sign counts, so 5000 and -2000 make 3000.
    const Case cases[] = {
        {line(price(QStringLiteral("12,000"))), 12000},
        {line(price(QStringLiteral("12 000"))), 12000},
        {line(price(QStringLiteral("12000원"))), 12000},
        {line(price(QStringLiteral("원12000"))), 0},
        {line(price(QStringLiteral("5000"))) + line(price(QStringLiteral("7000"))) + line(price(QStringLiteral("8,000"))),
         20000},
        {line(price(QStringLiteral("5000"))) + line(price(QStringLiteral("-2000"))), 3000},
        {line(price(QStringLiteral("3000")) + price(QStringLiteral("9000"))), 3000},
        {line(QStringLiteral("<subprice>500</subprice>") + price(QStringLiteral("4000"))), 4000},
        {line(QStringLiteral("<mnuname>콜라</mnuname>")) + line(QString()), 0},
        {QStringLiteral("메뉴 없음"), 0},
        {QString(), 0},
        // A line left open ends where the next one starts.
        {QStringLiteral("<menuliner>") + price(QStringLiteral("1000")) + line(price(QStringLiteral("2000"))), 3000},
        // Sums beyond 32 bits stay whole.
        {line(price(QStringLiteral("2000000000"))) + line(price(QStringLiteral("2000000000"))), 4000000000LL},
    };
    for (const Case& c : cases) EXPECT_EQ(OrderAmount(c.menu), c.amount) << c.menu.toStdString();
}

// The same separator has to stand in both places, which is why 2024-01/05 is refused though
// dashes, slashes and dots are each accepted. Blanks around the text and months or days of one
// digit do no harm.
TEST(VisitDay, ReadsDatesWithAndWithoutTime) {
    struct Case {
        const char* text;
        QDate day;
    };
    // An unreadable text gives the invalid QDate(), which compares equal to another invalid one. A
    // wrong time spoils the whole value: 2024-01-05 25:00 yields no day, although its date part is
    // good.
    const Case cases[] = {
        {"2024-01-05", QDate(2024, 1, 5)},
        {"2024-01-05 13:45:10", QDate(2024, 1, 5)},
        {"2024-1-5 9:05", QDate(2024, 1, 5)},
        {"2024/01/05", QDate(2024, 1, 5)},
        {"2024.01.05 23:59:59.123", QDate(2024, 1, 5)},
        {" 2024-01-05 ", QDate(2024, 1, 5)},
        {"", QDate()},
        {"2024-02-30", QDate()},
        {"2024-01-05 25:00", QDate()},
        {"내일", QDate()},
        {"2024-01", QDate()},
        {"2024-01/05", QDate()},
        {"20240105", QDate()},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseVisitDay(QString::fromUtf8(c.text)), c.day) << c.text;
}

TEST(OrderRecords, KeepOnlyTheKindsTwoStates) {
    const MemberDirectory none;
    // The lists are looked up by kind.index, so their order has to follow the indexes of
    // AnalysisKinds().
    const std::array<QStringList, 4> kept{{{"Y", "finish"}, {"접수", "완료"}, {"호출", "완료"}, {"수락", "완료"}}};
    // Besides real states this holds near misses: a small y and 완료 with a trailing blank show that
    // states are compared exactly, without trimming or folding case.
    const QStringList others{"N", "cancel", "대기", "취소", "출발", "준비", "y", "완료 ", ""};
    for (const AnalysisKind& kind : AnalysisKinds()) {
        OrderRecordReader reader(kind, none);
        int n = 0;
        const auto read = [&](const QString& state) {
            const QString dateField = QString::fromUtf8(kind.dateField);
            // The number grows with each read, because a repeat of the previous number would be
            // dropped and hide the effect of the state. The date goes into the field this kind
            // reads its day from; without a readable day the record would be refused as well.
            return reader.read(QStringLiteral("num[%1]num YN[%2]YN %3[2024-01-05]%3").arg(++n).arg(state, dateField));
        };
        for (const QString& state : kept[kind.index]) EXPECT_TRUE(read(state).has_value()) << kind.table << state.toStdString();
        for (const QString& state : others) {
            // Lets a state be added to the list above even if one of the kinds keeps it.
            if (!kept[kind.index].contains(state)) {
                EXPECT_FALSE(read(state).has_value()) << kind.table << state.toStdString();
            }
        }
    }
}

// The reader gets the numbers 1, 1, 2, 2, 1, 7. The fifth read passes because the number just
// before it is 2; that 1 was kept earlier doesn't matter, since one number is remembered and not a
// set of them.
TEST(OrderRecords, DropAnAdjacentRepeatOnlyAndKeyByPhoneOrNumber) {
    const MemberDirectory none;
    OrderRecordReader reader(AnalysisKinds()[0], none);
    const auto r = [&](const char* num, const char* phone, const char* state = "Y") {
        return reader.read(QStringLiteral("num[%1]num YN[%2]YN phone[%3]phone regdatess[2024-03-02]regdatess")
                               .arg(QString::fromUtf8(num), QString::fromUtf8(state), QString::fromUtf8(phone)));
    };
    EXPECT_TRUE(r("1", "010-1-2").has_value());
    EXPECT_FALSE(r("1", "010-1-2").has_value());  // the same number right after
    EXPECT_FALSE(r("2", "", "N").has_value());    // not kept, yet it becomes the previous number
    EXPECT_FALSE(r("2", "").has_value());
    const auto again = r("1", "010-1-2");  // further down: a second row
    ASSERT_TRUE(again.has_value());
    // Dashes are taken out of the phone number before it becomes the key, so 010-1-2 turns into
    // 01012.
    EXPECT_EQ(again->phoneKey, QStringLiteral("01012"));
    const auto noPhone = r("7", "");
    ASSERT_TRUE(noPhone.has_value());
    // With an empty phone the order number serves as the key, so orders without a phone don't fall
    // together as one customer.
    EXPECT_EQ(noPhone->phoneKey, QStringLiteral("7"));
    EXPECT_EQ(noPhone->day, QStringLiteral("2024-03-02"));
    EXPECT_EQ(noPhone->kind, QStringLiteral("미등록"));
}

// The second date field is a stand-by for an empty or absent first one. It does not help a first
// field that holds unreadable text: 곧 makes the record drop out even though regdates1 has a good
// date.
TEST(OrderRecords, DeliveryReadsRegdates1OnlyWhenRegdatesIsEmpty) {
    const MemberDirectory none;
    OrderRecordReader reader(AnalysisKinds()[3], none);
    int n = 0;
    const auto r = [&](const QString& dates) {
        return reader.read(QStringLiteral("num[%1]num YN[수락]YN ").arg(++n) + dates);
    };
    const auto fallback = r(QStringLiteral("regdates[]regdates regdates1[2024-05-06 10:00]regdates1"));
    ASSERT_TRUE(fallback.has_value());
    EXPECT_EQ(fallback->day, QStringLiteral("2024-05-06"));
    const auto missing = r(QStringLiteral("regdates1[2024-05-07]regdates1"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_EQ(missing->day, QStringLiteral("2024-05-07"));
    EXPECT_FALSE(r(QStringLiteral("regdates[]regdates regdates1[]regdates1")).has_value());
    EXPECT_FALSE(r(QStringLiteral("regdates[곧]regdates regdates1[2024-05-06]regdates1")).has_value());
    const auto first = r(QStringLiteral("regdates[2024-05-01]regdates regdates1[2024-05-06]regdates1"));
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->day, QStringLiteral("2024-05-01"));
}

TEST(OrderRecords, JoinRegularAssociateAndUnregisteredCustomers) {
    // The phones are stored as bare digits, the form in which the reader looks them up once it has
    // removed the dashes of the order.
    const MemberDirectory members = memberDirectoryOf({
        {"11", "김정회", "VIP", "01011112222", "남", "40", "1984-01-01", "단골", "정회원"},
        {"12", "이준회", "일반", "01033334444", "여", "30", "1994-02-02", "", "준회원"},
    });
    OrderRecordReader reader(AnalysisKinds()[1], members);
    const auto r = [&](const char* num, const char* phone) {
        return reader.read(QStringLiteral("num[%1]num YN[완료]YN phone[%2]phone requestname[주문자]requestname "
                                          "day[2024-01-05]day menu[<menuliner><mnuprice>1,500</mnuprice></menuliner>]menu")
                               .arg(QString::fromUtf8(num), QString::fromUtf8(phone)));
    };
    // A regular member's name, level and memo come from the directory, so the orderer's name 주문자
    // gives way to 김정회.
    const auto regular = r("1", "010-1111-2222");
    ASSERT_TRUE(regular.has_value());
    EXPECT_EQ(regular->memberNum, QVariant(11));
    EXPECT_EQ(regular->name, QStringLiteral("김정회"));
    EXPECT_EQ(regular->level, QStringLiteral("VIP"));
    EXPECT_EQ(regular->memo, QVariant(QStringLiteral("단골")));
    EXPECT_EQ(regular->kind, QStringLiteral("정회원"));
    EXPECT_EQ(regular->amount, 1500);
    // An associate member keeps the name written in the order and gets the fixed level (준), while
    // number and sex still come from the directory.
    const auto associate = r("2", "01033334444");
    ASSERT_TRUE(associate.has_value());
    EXPECT_EQ(associate->memberNum, QVariant(12));
    EXPECT_EQ(associate->name, QStringLiteral("주문자"));
    EXPECT_EQ(associate->level, QStringLiteral("(준)"));
    EXPECT_EQ(associate->sex, QVariant(QStringLiteral("여")));
    EXPECT_EQ(associate->kind, QStringLiteral("준회원"));
    const auto stranger = r("3", "010 1111 2222");  // a blank is not a dash: not found
    ASSERT_TRUE(stranger.has_value());
    // Without a directory row the member's own fields stay null rather than empty or zero.
    EXPECT_TRUE(stranger->memberNum.isNull());
    EXPECT_TRUE(stranger->sex.isNull());
    EXPECT_EQ(stranger->name, QStringLiteral("주문자"));
    EXPECT_EQ(stranger->level, QStringLiteral("(미)"));
    EXPECT_EQ(stranger->kind, QStringLiteral("미등록"));
}

TEST(MemberRecords, ReadEveryRecordWithItsBirthdayField) {
    // The first record carries both birthdays and birthday, so the test sees that the field named
    // by the caller is read and not the one with the similar name.
    const QString reply = QStringLiteral(
        "목록 <menurzzs>num[1]num name[가]name level[VIP]level phone[010-1-2]phone sex[남]sex age[3]age "
        "birthdays[0101]birthdays birthday[x]birthday memo[m]memo</menurzzs><menurzzs>num[2]num</menurzzs>");
    const QList<MemberRow> rows = ReadMemberRecords(reply, QStringLiteral("birthdays"), QStringLiteral("정회원"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].phone, QStringLiteral("01012"));
    EXPECT_EQ(rows[0].birthday, QStringLiteral("0101"));
    EXPECT_EQ(rows[0].kind, QStringLiteral("정회원"));
    // A field missing from a record reads as empty text and does not drop the record.
    EXPECT_EQ(rows[1].name, QString());
    // A reply without record markers, such as an error word, gives an empty list.
    EXPECT_TRUE(ReadMemberRecords(QStringLiteral("오류"), QStringLiteral("birthday"), QStringLiteral("준회원")).isEmpty());
}

// The record walk: a record ends at its first closing marker, or at the next opening one, or
// at the end; closings outside records and text between records are passed over.
TEST(OrderRecords, ListRecordsEndAtTheirClosingTheNextOpeningOrTheEnd) {
    // In the fourth case b is ended by the opening of c, and the spare closing at the end adds
    // nothing. In the fifth the damaged </menurzzs] is no marker and stays in the text, and the
    // last opening, with nothing after it, still counts as an empty record.
    const struct {
        const char* reply;
        QStringList records;
    } cases[] = {
        {"", {}},
        {"성공 allcount[0]allcount", {}},
        {"</menurzzs>x<menurzzs>a</menurzzs>", {"a"}},
        {"<menurzzs>a</menurzzs>junk<menurzzs>b<menurzzs>c</menurzzs></menurzzs>", {"a", "b", "c"}},
        {"<menurzzs>가[</menurzzs]</menurzzs>menurzzs><menurzzs>", {"가[</menurzzs]", ""}},
        {"<menurzzs>a<menurzzs></menurzzs>", {"a", ""}},
    };
    for (const auto& c : cases) {
        QStringList seen;
        ForEachListRecord(QString::fromUtf8(c.reply), [&](QStringView r) {
            // The callback gets a view that owns no text, so the record is copied before it is
            // kept. Returning true asks for the next one.
            seen << r.toString();
            return true;
        });
        EXPECT_EQ(seen, c.records) << c.reply;
        // The same records when the reply arrives in pieces, markers cut anywhere.
        const QString reply = QString::fromUtf8(c.reply);
        // The opening marker has 10 characters and the closing one 11, so pieces of up to 5 cut
        // through every marker, while pieces of 11 may also hold one whole.
        for (const qsizetype size : {1, 2, 3, 5, 11}) {
            QStringList streamed;
            ListRecordStream stream([&](QStringView r) {
                streamed << r.toString();
                return true;
            });
            for (qsizetype at = 0; at < reply.size(); at += size) stream.feed(QStringView(reply).mid(at, size));
            // A record still open when the text runs out can't be known to be complete until
            // finish() says that nothing more follows.
            stream.finish();
            EXPECT_EQ(streamed, c.records) << c.reply << " in pieces of " << size;
            EXPECT_EQ(stream.records(), c.records.size());
            // hadText tells an empty reply from one that has text but no records, such as 성공
            // allcount[0]allcount.
            EXPECT_EQ(stream.hadText(), !reply.isEmpty());
        }
    }
    QStringList first;
    ForEachListRecord(QStringLiteral("<menurzzs>a<menurzzs>b"), [&](QStringView r) {
        first << r.toString();
        // Returning false ends the walk after the first record, so b is not delivered.
        return false;
    });
    EXPECT_EQ(first, QStringList{QStringLiteral("a")});
}

}  // namespace analysis_records_test
