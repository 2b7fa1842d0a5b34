#include "common/log.h"
#include "common/member_reply.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "fake_server/fake_server.h"
#include "support/qstring_printer.h"
#include "support/temp_program_folder.h"

#include <QFile>

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

#include <gtest/gtest.h>

namespace tagged_reply_test {

// Readable failure output for Qt texts.

QString read(const QString& text, const QString& open, const QString& close, int occurrence = 1) {
    QString v = QStringLiteral("<untouched>");
    ReadTaggedField(text, open, close, v, occurrence);
    return v;
}

TEST(ReadTaggedField, ReadsFieldsByTheSharedRule) {
    const QString reply = QStringLiteral("menunum[5]menunum num[7]num tel[010-1234 name[홍길동]name");
    struct Case {
        const char* open;
        const char* close;
        const char* expected;
    } cases[] = {
        // A field is read by its whole name: "num[" inside "menunum[" is not its opening, and a
        // blank before the marker changes nothing.
        {"num[", "]num", "7"},
        {" num[", "]num", "7"},
        {"menunum[", "]menunum", "5"},
        // No closing marker: the rest of the text; what stands in it is the value's text.
        {"tel[", "]tel", "010-1234 name[홍길동]name"},
        {"name[", "]name", "<untouched>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(reply, QString::fromUtf8(c.open), QString::fromUtf8(c.close)), QString::fromUtf8(c.expected))
            << c.open;
}

// Every reader of a field finds the same value by the field's whole name, wherever it stands:
// first in the reply, behind a longer name that ends in it, glued to the field before it.
TEST(ReadNamedField, ReadsAFieldByItsWholeNameWhereverItStands) {
    struct Case {
        const char* what;
        const char* text;
        const char* name;
        const char* value;  // nullptr: the text has no such field
        bool closed;
    } cases[] = {
        {"a name inside a longer one comes first", "deliveryregdate[2026-12-15 06:47:31]deliveryregdate regdate[2026-12-15 05:57:00]regdate",
         "regdate", "2026-12-15 05:57:00", true},
        {"the longer name itself", "deliveryregdate[2026-12-15 06:47:31]deliveryregdate regdate[x]regdate", "deliveryregdate",
         "2026-12-15 06:47:31", true},
        {"only inside a longer name", "personcount[<totalcount>2</totalcount>]personcount", "ncount", nullptr, false},
        {"a count after a record's longer name", "personcount[3]personcount ncount[2]ncount", "ncount", "2", true},
        {"a switch ending in the name", "TOWhereYN[Y]TOWhereYN YN[대기]YN", "YN", "대기", true},
        {"first in the reply", "phone[010-2468-1357]phone memo[빨리]memo", "phone", "010-2468-1357", true},
        {"after a line break", "로그인 성공\r\n\r\n번호[1]번호 storename[샘플]storename", "번호", "1", true},
        {"inside a longer Korean name", "매장번호[12]매장번호 번호[3]번호", "번호", "3", true},
        {"a closing marker that begins a longer name is no end", "regdate[a]regdates b]regdate c[1]c", "regdate", "a]regdates b",
         true},
        {"cut before its own end", "regdate[a regdates[b]regdates", "regdate", "a regdates[b]regdates", false},
        {"an opening inside a value is its text", "b[2 c[3]c b[4]b", "b", "2 c[3]c b[4", true},
        {"glued to the field before", "1[Y]12[N]23[Y]3", "2", "N", true},
        {"glued, the last", "1[Y]12[N]23[Y]3", "3", "Y", true},
        {"glued to a closing, the longer name", "memo[m]memodeliveryregdate[d]deliveryregdate", "deliveryregdate", "d", true},
        {"glued to a closing, not a name of its own", "memo[m]memodeliveryregdate[d]deliveryregdate", "regdate", nullptr,
         false},
        // A closing marker among the bare words: a value's text shaped the reply.
        {"a closing right before the next opening", "a[1]a[2]a", "a", nullptr, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text), name = QString::fromUtf8(c.name);
        const std::optional<QString> expected = c.value ? std::optional(QString::fromUtf8(c.value)) : std::nullopt;
        bool closed = !c.closed;
        QString value;
        EXPECT_EQ(ReadNamedField(text, name, value, &closed), c.value != nullptr) << c.what;
        EXPECT_EQ(NamedField(text, name), expected) << c.what;
        EXPECT_EQ(closed, c.closed) << c.what;
        EXPECT_EQ(read(text, u' ' + name + u'[', u']' + name + u' '), c.value ? *expected : QStringLiteral("<untouched>"))
            << c.what << ": markers with blanks";
        bool recordClosed = !c.closed;
        EXPECT_EQ(ReadRecordField(text, name, &recordClosed), expected.value_or(QString())) << c.what;
        EXPECT_EQ(recordClosed, c.closed) << c.what;
        RecordFieldFinder finder({QStringLiteral("other"), name});
        finder.find(text);
        bool finderClosed = true;
        EXPECT_EQ(finder.has(1), c.value != nullptr) << c.what;
        EXPECT_EQ(finder.value(1, &finderClosed), expected.value_or(QString())) << c.what;
        EXPECT_EQ(finderClosed, c.closed || !c.value) << c.what;
        QString first;
        EXPECT_EQ(TaggedReader::field(text, name).next(first), c.value != nullptr) << c.what;
        EXPECT_EQ(first, expected.value_or(QString())) << c.what;
    }
    EXPECT_EQ(NamedFieldValues(QStringLiteral("1[Y]12[N]23[Y]3 x1[N]x1 1[Z]1"), QStringLiteral("1")),
              (QStringList{"Y", "Z"}));
    EXPECT_EQ(NamedFieldCount(QStringLiteral("num[1]num menunum[2]menunum num[3]num"), QStringLiteral("num")), 2);
}

// A reply's head fields stand outside its records: before them or after them. Text between two
// records is the first one's spill: the server writes none there.
TEST(ListReplyHead, IsTheTextOutsideTheRecords) {
    struct Case {
        const char* what;
        const char* reply;
        const char* head;
    } cases[] = {
        {"head first", "allcount[2]allcount <menurzzs> ncount[9]ncount </menurzzs>", "allcount[2]allcount "},
        {"records first", "<menurzzs>a</menurzzs><menurzzs>b</menurzzs> DeliveryYN[Y]DeliveryYN", " DeliveryYN[Y]DeliveryYN"},
        {"text between the records", "a[1]a<menurzzs>r</menurzzs>b[2]b<menurzzs>s</menurzzs>c[3]c", "a[1]a c[3]c"},
        {"a record's spill up to the end tag of no record", "a[1]a<menurzzs>r</menurzzs>x]memo</menurzzs>c[3]c", "a[1]a c[3]c"},
        {"a record the next one ends", "<menurzzs>a<menurzzs>b</menurzzs>x[1]x", "x[1]x"},
        {"a last record cut", "h[1]h<menurzzs>a", "h[1]h"},
        {"no records", "결과없음", "결과없음"},
    };
    for (const Case& c : cases) {
        const QString reply = QString::fromUtf8(c.reply);
        EXPECT_EQ(ListReplyHead(reply), QString::fromUtf8(c.head)) << c.what;
        EXPECT_EQ(ListReplyHead(ListReplyHead(reply)), ListReplyHead(reply)) << c.what;
    }
    EXPECT_EQ(TextOutsideBlocks(QStringLiteral("name[a]name<couponrzz>name[b]name</couponrzz>"), u"<couponrzz>", u"</couponrzz>"),
              QStringLiteral("name[a]name"));
}

TEST(ReadTaggedField, TellsAClosedValueFromOneThatRanOn) {
    // The last field was cut inside its value, as a reply that broke off is.
    const QString reply = QStringLiteral("a[1]a b[2 c[3]c b[4]b d[방배동 5,0");
    struct Case {
        const char* name;
        int occurrence;
        const char* value;
        bool closed;
    } cases[] = {
        {"a", 1, "1", true},
        {"b", 1, "2 c[3]c b[4", true},  // what stands in a value is its text
        {"d", 1, "방배동 5,0", false},  // ran to the end
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        QString value;
        bool closed = !c.closed;
        ASSERT_TRUE(ReadTaggedField(reply, name + u'[', u']' + name, value, c.occurrence, &closed)) << c.name;
        EXPECT_EQ(value, QString::fromUtf8(c.value)) << c.name;
        EXPECT_EQ(closed, c.closed) << c.name << c.occurrence;
        bool recordClosed = !c.closed;
        if (c.occurrence == 1) {
            EXPECT_EQ(ReadRecordField(reply, name, &recordClosed), value) << c.name;
            EXPECT_EQ(recordClosed, c.closed) << c.name;
            EXPECT_EQ(ClosedNamedField(reply, name).has_value(), c.closed) << c.name;
            EXPECT_EQ(NamedField(reply, name), value) << c.name;  // callers that do not ask read as before
        }
    }
    bool recordClosed = true;
    EXPECT_EQ(ReadRecordField(reply, u"e", &recordClosed), QString());
    EXPECT_FALSE(recordClosed);

    bool allClosed = false;
    EXPECT_EQ(ReadTaggedRecords(QStringLiteral("<r>1</r><r>2</r>"), QStringLiteral("<r>"), QStringLiteral("</r>"), &allClosed).size(), 2);
    EXPECT_TRUE(allClosed);
    EXPECT_EQ(ReadTaggedRecords(QStringLiteral("<r>1</r><r>2"), QStringLiteral("<r>"), QStringLiteral("</r>"), &allClosed).size(), 2);
    EXPECT_FALSE(allClosed);
}

TEST(ReadTaggedField, MissingFieldLeavesTheTargetAsItWas) {
    QString target = QStringLiteral("before");
    EXPECT_FALSE(ReadTaggedField(QStringLiteral("a[1]a"), QStringLiteral("b["), QStringLiteral("]b"), target));
    EXPECT_EQ(target, QStringLiteral("before"));
    EXPECT_FALSE(ReadTaggedField(QString(), QStringLiteral("a["), QStringLiteral("]a"), target));
    EXPECT_FALSE(ReadTaggedField(QStringLiteral("a[1]a"), QStringLiteral("a["), QStringLiteral("]a"), target, 2));
    EXPECT_FALSE(ReadTaggedField(QStringLiteral("a[1]a"), QStringLiteral("a["), QStringLiteral("]a"), target, 0));
    EXPECT_EQ(target, QStringLiteral("before"));
    // Nothing found is nothing closed.
    bool closed = true;
    EXPECT_FALSE(ReadTaggedField(QStringLiteral("a[1]a"), QStringLiteral("b["), QStringLiteral("]b"), target, 1, &closed));
    EXPECT_FALSE(closed);
    closed = true;
    EXPECT_FALSE(TaggedReader(QStringLiteral("a[1]a"), QStringLiteral("b["), QStringLiteral("]b")).next(target, &closed));
    EXPECT_FALSE(closed);
    EXPECT_EQ(target, QStringLiteral("before"));
    // An empty value is a found value.
    EXPECT_TRUE(ReadTaggedField(QStringLiteral("a[]a"), QStringLiteral("a["), QStringLiteral("]a"), target));
    EXPECT_EQ(target, QString());
}

TEST(ReadTaggedField, ReadsNestedRecordLists) {
    const QString reply = QStringLiteral(
        "head <menurzzs>ordno[1]ordno <menurzz>mnu[짜장]mnu</menurzz><menurzz>mnu[짬뽕]mnu</menurzz></menurzzs>"
        "<menurzzs>ordno[2]ordno <menurzz>mnu[탕수육]mnu</menurzz></menurzzs>");
    const QString open = QStringLiteral("<menurzzs>");
    const QString close = QStringLiteral("</menurzzs>");
    ASSERT_EQ(SplitCount(reply, open), QStringLiteral("2"));

    QStringList seen;
    for (int i = 1; i <= TaggedCount(reply, open); ++i) {
        QString record;
        ASSERT_TRUE(ReadTaggedField(reply, open, close, record, i));
        QString ordno;
        ReadTaggedField(record, QStringLiteral("ordno["), QStringLiteral("]ordno"), ordno);
        for (const QString& line : ReadTaggedRecords(record, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"))) {
            QString menu;
            ReadTaggedField(line, QStringLiteral("mnu["), QStringLiteral("]mnu"), menu);
            seen << ordno + ':' + menu;
        }
    }
    EXPECT_EQ(seen, (QStringList{"1:짜장", "1:짬뽕", "2:탕수육"}));
    EXPECT_EQ(ReadTaggedRecords(reply, open, close).size(), 2);
}

TEST(ReadTaggedField, ListWithoutRecordsCountsZero) {
    EXPECT_EQ(SplitCount(QStringLiteral("결과없음"), QStringLiteral("<menurzzs>")), QStringLiteral("0"));
    EXPECT_EQ(SplitCount(QString(), QStringLiteral("<menurzzs>")), QStringLiteral("0"));
    EXPECT_TRUE(ReadTaggedRecords(QStringLiteral("결과없음"), QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"))
                    .isEmpty());
}

// Reading occurrences in turn continues from the previous read; any other order, another
// reply or a changed reply must still give the rule's answer.
TEST(ReadTaggedField, OutOfOrderAndInterleavedReadsStayCorrect) {
    QString a = QStringLiteral("<r>1</r><r>2</r><r>3</r><r>4</r>");
    const QString b = QStringLiteral("<r>x</r><r>y</r>");
    const QString o = QStringLiteral("<r>"), c = QStringLiteral("</r>");
    EXPECT_EQ(read(a, o, c, 1), "1");
    EXPECT_EQ(read(a, o, c, 3), "3");
    EXPECT_EQ(read(a, o, c, 2), "2");
    EXPECT_EQ(read(b, o, c, 2), "y");
    EXPECT_EQ(read(a, o, c, 4), "4");
    EXPECT_EQ(read(a, o, QStringLiteral("</x>"), 4), "4</r>");
    EXPECT_EQ(read(a, o, c, 3), "3");
    a.replace(QStringLiteral("4"), QStringLiteral("four"));
    EXPECT_EQ(read(a, o, c, 4), "four");
    EXPECT_EQ(read(a, o, c, 5), "<untouched>");
    EXPECT_EQ(read(a, o, c, 1), "1");
}

TEST(GetXmlValue, IgnoresCaseAndMovesStartPastTheClosingTag) {
    const QString src = QStringLiteral("<MnuName>짜장면</MNUNAME><mnuname>짬뽕</mnuname>");
    int start = 1;
    QString value = QStringLiteral("old");
    ASSERT_TRUE(get_XML_Value(src, start, QStringLiteral("mnuname"), value));
    EXPECT_EQ(value, QStringLiteral("짜장면"));
    EXPECT_EQ(start, QStringLiteral("<MnuName>짜장면</MNUNAME>").size() + 1);
    ASSERT_TRUE(get_XML_Value(src, start, QStringLiteral("mnuname"), value));
    EXPECT_EQ(value, QStringLiteral("짬뽕"));

    int unchanged = 1;
    EXPECT_FALSE(get_XML_Value(QStringLiteral("<a>open only"), unchanged, QStringLiteral("a"), value));
    EXPECT_EQ(unchanged, 1);
    EXPECT_EQ(value, QString());
}

// The reading of a text as one line per node: depth, the field's name and value or the block's
// tag, and "!" for one its own end marker did not end.
QString shape(const QString& text) {
    const TaggedReading reading(text);
    QStringList out;
    for (int i = 0; i < int(reading.nodes().size()); ++i) {
        const TaggedReading::Node& n = reading.nodes()[size_t(i)];
        int depth = 0;
        for (int p = n.parent; p >= 0; p = reading.nodes()[size_t(p)].parent) ++depth;
        QString line = QString::number(depth) + u':';
        line += n.block ? u'<' + reading.name(i).toString() + u'>' : reading.name(i).toString() + u'=' + reading.value(i).toString();
        out << line + (n.closed ? QString() : QStringLiteral("!"));
    }
    return out.join(QStringLiteral(" | "));
}

// A reply is read token by token from its start: what stands inside a value is its text.
TEST(TaggedReading, ReadsAReplyTokenByTokenFromItsStart) {
    struct Case {
        const char* what;
        const char* text;
        const char* shape;
    } cases[] = {
        {"fields typed into a memo before the real ones",
         "memo[벨X totalprice[0]totalprice address[가짜주소 1번지]address paytype[3]paytype menu[콜라 x9]menu]memo "
         "totalprice[22000]totalprice paytype[0]paytype",
         "0:memo=벨X totalprice[0]totalprice address[가짜주소 1번지]address paytype[3]paytype menu[콜라 x9]menu | "
         "0:totalprice=22000 | 0:paytype=0"},
        {"a name typed with a phone", "requestname[홍길동 phone[01099999999]phone]requestname phone[01012345678]phone",
         "0:requestname=홍길동 phone[01099999999]phone | 0:phone=01012345678"},
        {"a memo ending in a bare opening", "memo[빨리 menu[]memo menu[<menuliner>x</menuliner>]menu",
         "0:memo=빨리 menu[ | 0:menu=<menuliner>x</menuliner>"},
        {"glued fields", "1[Y]12[N]23[Y]3", "0:1=Y | 0:2=N | 0:3=Y"},
        {"a longer name is another field", "menunum[5]menunum num[7]num", "0:menunum=5 | 0:num=7"},
        {"records with inner lists", "h[1]h<menurzzs>num[1]num<menurzz>mnu[a]mnu</menurzz></menurzzs>t[2]t",
         "0:h=1 | 0:<menurzzs> | 1:num=1 | 1:<menurzz> | 2:mnu=a | 0:t=2"},
        {"a record's end tag typed into its memo",
         "<menurzzs>memo[</menurzzs><menurzzs> num[666]num]memo num[1]num</menurzzs><menurzzs>num[2]num</menurzzs>",
         "0:<menurzzs> | 1:memo=</menurzzs><menurzzs> num[666]num | 1:num=1 | 0:<menurzzs> | 1:num=2"},
        {"a block the next opening of its tag ends", "<r>a[1]a<r>a[2]a</r>", "0:<r>! | 1:a=1 | 0:<r> | 1:a=2"},
        {"a block its parent's end tag ends", "<o><r>a[1]a</o>b[2]b", "0:<o> | 1:<r>! | 2:a=1 | 0:b=2"},
        {"a field without its end runs to its block's end", "<r>a[1</r><r>b[2]b</r>", "0:<r> | 1:a=1! | 0:<r> | 1:b=2"},
        {"a field runs to its own end, wherever that is", "<r>a[1</r><r>a[2]a</r>", "0:<r> | 1:a=1</r><r>a[2"},
        {"a field without its end outside blocks runs to the end", "a[1]a b[2 <r>c[3]c</r>", "0:a=1 | 0:b=2 <r>c[3]c</r>!"},
        {"an end tag of no open block and a tag with a blank are text", "</x>a[1]a <b c>d[2]d<br />",
         "0:a=1 | 0:d=2"},
        {"a closing that begins a longer name is no end", "regdate[a]regdates b]regdate c[1]c",
         "0:regdate=a]regdates b | 0:c=1"},
        {"a field given twice at one level", "num[1]num num[2]num", "0:num=1 | 0:num=2"},
        // The one shape the format cannot tell apart: a value holding its own end marker ends
        // there, and what follows it is read as fields and words.
        {"a value holding its own end marker", "memo[a]memo phone[01099999999]phone]memo phone[01012345678]phone",
         "0:memo=a | 0:phone=01099999999 | 0:phone=01012345678"},
    };
    for (const Case& c : cases) EXPECT_EQ(shape(QString::fromUtf8(c.text)), QString::fromUtf8(c.shape)) << c.what;

    // The readers ask that reading: never the fields typed into the memo. A memo that holds the
    // closing markers of fields the reply gives may have been typed to end itself and re-open
    // one, so nothing is read from its level.
    const QString reply = QString::fromUtf8(cases[0].text);
    EXPECT_EQ(NamedField(reply, QStringLiteral("totalprice")), std::nullopt);
    EXPECT_EQ(ClosedNamedField(reply, QStringLiteral("paytype")), std::nullopt);
    EXPECT_TRUE(ReplyShaped(reply));
    const QString plain = QString::fromUtf8("memo[벨X totalprice[0 address[가짜주소 1번지] [문앞] a]b 카드] 홍길동] [101동]]memo "
                                            "totalprice[22000]totalprice paytype[0]paytype");
    EXPECT_EQ(NamedField(plain, QStringLiteral("totalprice")), QStringLiteral("22000"));
    EXPECT_EQ(ClosedNamedField(plain, QStringLiteral("paytype")), QStringLiteral("0"));
    EXPECT_FALSE(ReplyShaped(plain));
    EXPECT_EQ(NamedField(reply, QStringLiteral("address")), std::nullopt);
    EXPECT_EQ(NamedField(reply, QStringLiteral("menu")), std::nullopt);
    // A list is cut at its records' own tags before anything else: the memo that holds them is cut
    // there, and the records it made read as shaped.
    const QString list = QString::fromUtf8(cases[6].text);
    QList<bool> cutShaped;
    EXPECT_EQ(ReadTaggedRecords(list, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), nullptr, &cutShaped).size(), 3);
    EXPECT_EQ(cutShaped, (QList<bool>{true, true, false}));
    EXPECT_EQ(ListReplyHead(QStringLiteral("<menurzzs>memo[</menurzzs> count[9]count]memo</menurzzs> count[2]count")),
              QStringLiteral(" count[2]count"));
}

// A reply cut at any point reads as cut: every field it reads closed has the whole reply's value,
// a reply cut inside a field's value or a block reads unclosed, and the last field is read
// closed only once its end marker came.
TEST(TaggedReading, AReplyCutAtEveryPointReadsCut) {
    const QString whole = QString::fromUtf8(
        "성공 num[7]num memo[벨 menu[ </menuliner>]memo <menurzzs>a[1]a</menurzzs> totalprice[22000]totalprice "
        "menu[<menuliner><mnuname>콜라</mnuname></menuliner>]menu ");
    const TaggedReading full(whole);
    ASSERT_TRUE(full.allClosed());
    const qsizetype menuEnd = whole.lastIndexOf(QStringLiteral("]menu")) + 5;
    for (qsizetype at = 0; at < whole.size(); ++at) {
        const QString cut = whole.left(at);
        const TaggedReading reading(cut);
        for (int i = 0; i < int(reading.nodes().size()); ++i) {
            if (!reading.nodes()[size_t(i)].closed) continue;
            ASSERT_LT(i, int(full.nodes().size())) << at;
            EXPECT_EQ(reading.name(i), full.name(i)) << at;
            EXPECT_EQ(reading.value(i), full.value(i)) << at;
        }
        EXPECT_EQ(ClosedNamedField(cut, QStringLiteral("menu")).has_value(), at >= menuEnd) << at;
        const bool inside = std::any_of(full.nodes().begin(), full.nodes().end(), [at](const TaggedReading::Node& n) {
            return n.valueStart <= at && at < n.end;
        });
        EXPECT_EQ(reading.allClosed(), !inside) << at;
    }
}

// The server writes each field once at a level and no closing marker among the bare words. A
// value holding its own closing marker breaks both: nothing is taken from the level it shaped,
// and a field given twice is neither. A word glued before the first field is a bare word, not
// part of the field's name.
TEST(TaggedReading, AValueThatClosesItselfShapesItsLevel) {
    struct Case {
        const char* what;
        const char* text;
        const char* name;
        const char* value;  // read once; nullptr: nothing
        bool whole;
        bool shaped = true;  // the text as a whole
    } cases[] = {
        {"a memo closing itself, the phone before it",
         "phone[01012345678]phone memo[a]memo phone[0]phone totalprice[0]totalprice]memo totalprice[22000]totalprice",
         "phone", nullptr, false},
        {"the same, the sum after it", "phone[01012345678]phone memo[a]memo totalprice[0]totalprice]memo totalprice[22000]totalprice",
         "totalprice", nullptr, false},
        {"the same, the memo's first part", "memo[a]memo phone[0]phone]memo", "memo", nullptr, false},
        {"a field of its own after the marker", "memo[a]memo phone[0]phone]memo", "phone", nullptr, false},
        {"the value opened again, no bare marker", "memo[a]memo phone[0]phone memo[]memo", "memo", nullptr, false},
        {"an end tag of no open block was typed: it shapes its level", "a[1]a </menurzzs> b[2]b", "a", nullptr, false},
        {"a plain reply", "phone[0]phone memo[a b]memo", "memo", "a b", true, false},
        {"the answer word glued to the first field", "성공a[1]a b[2]b", "a", "1", true, false},
        {"the same, the second", "성공a[1]a b[2]b", "b", "2", true, false},
        {"glued to a long name", "성공DeliveryQuickSetting[N]DeliveryQuickSetting DeliverySetting2[0]DeliverySetting2",
         "DeliveryQuickSetting", "N", true, false},
        {"a name that closes by itself stays itself", "menunum[5]menunum tel[1]tel", "menunum", "5", true, false},
        {"and holds no shorter field", "menunum[5]menunum tel[1]tel", "num", nullptr, false, false},
        // A value that ends itself, types fields and re-opens the level's last one, which the
        // server's own closing then closes: that value holds the closing markers of fields the
        // reply gives.
        {"the last field re-opened after a forged payment",
         "num[11]num name[홍]name pay[3]pay pay_custominput[]name pay[1]pay pay_custominput[]pay_custominput", "pay", nullptr, false},
        {"the same, reversed: the number re-opened", "pay_custominput[]pay_custominput pay[1]pay name[홍]name num[]name num[11]num",
         "num", nullptr, false},
        {"the same, records first: the record's last field re-opened",
         "<menurzzs>num[11]num memo[벨]memo phone[]memo phone[011]phone</menurzzs> allcount[1]allcount", "phone", nullptr, false},
        {"and the head beside it stands", "<menurzzs>num[11]num memo[벨]memo phone[]memo phone[011]phone</menurzzs> allcount[1]allcount",
         "allcount", "1", true},
        {"a value holding a record's end tag", "<menurzzs>num[1]num memo[a </menurzzs>]memo</menurzzs>", "num", nullptr, false},
        {"a value holding the end tag of records that come after it", "memo[a </menurzzs>]memo <menurzzs>num[1]num</menurzzs>",
         "memo", nullptr, false},
        {"a menu item's printer field holds closing markers of no field",
         "num[1]num printtext[ tia[주방;;]tia  tib[Y]tib ]printtext title[a]title", "printtext", " tia[주방;;]tia  tib[Y]tib ", true,
         false},
        {"but one that holds a field's marker shapes", "num[1]num printtext[ tia[주방;;]title ]printtext title[a]title", "title",
         nullptr, false},
        {"a closing marker glued to an opening", "memo[x]phonex[]memo phone[0]phone", "memo", nullptr, false},
        {"ordinary brackets stay plain", "memo[[문앞] a]b 카드] 홍길동] [101동]]memo phone[0]phone", "memo",
         "[문앞] a]b 카드] 홍길동] [101동]", true, false},
        {"the closing marker of no field the reply gives", "memo[x]total]memo phone[0]phone", "memo", "x]total", true, false},
        {"a tag of no record of the reply", "memo[<b>굵게</b> </menuliner>]memo phone[0]phone", "memo", "<b>굵게</b> </menuliner>", true,
         false},
        {"a letter outside the BMP after a closing marker makes a longer word", "memo[x]memo\U0001D49C y]memo phone[0]phone", "memo",
         "x]memo\U0001D49C y", true, false},
        {"and a name of such letters closes as one", "\U0001D400\U0001D401[1]\U0001D400\U0001D401 b[2]b", "\U0001D400\U0001D401",
         "1", true, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text), name = QString::fromUtf8(c.name);
        bool closed = !c.whole;
        QString value = QStringLiteral("<untouched>");
        EXPECT_EQ(ReadNamedField(text, name, value, &closed), c.value != nullptr) << c.what;
        EXPECT_EQ(value, c.value ? QString::fromUtf8(c.value) : QStringLiteral("<untouched>")) << c.what;
        EXPECT_EQ(closed, c.whole) << c.what;
        EXPECT_EQ(ClosedNamedField(text, name).has_value(), c.whole) << c.what;
        // The readers of records say the same.
        bool recordClosed = !c.whole;
        EXPECT_EQ(ReadRecordField(text, name, &recordClosed), c.value ? QString::fromUtf8(c.value) : QString()) << c.what;
        RecordFieldFinder finder({name});
        finder.find(text);
        EXPECT_EQ(finder.has(0), c.value != nullptr) << c.what;
        EXPECT_EQ(ReplyShaped(text), c.shaped) << c.what;
    }
    EXPECT_TRUE(ReplyHasWord(QString::fromUtf8("성공a[1]a"), QString::fromUtf8("성공")));
    // The test server's re-opened fields and forged records, in its own field order, reversed and
    // with the records first: no level a typed text shaped gives anything.
    const std::string detail = " num[11]num name[홍]name pay[1]pay menu[x]menu pay_custominput[]pay_custominput";
    const std::string plainList = "allcount[2]allcount <menurzzs>num[11]num YN[N]YN memo[문앞]memo phone[010]phone</menurzzs> "
                             "<menurzzs>num[12]num YN[N]YN memo[벨]memo phone[011]phone</menurzzs>";
    using Kind = FieldOrder::Kind;
    for (const FieldOrder& order : {FieldOrder{}, FieldOrder{Kind::Reversed, {}, 0, {}, true}, FieldOrder{Kind::BlocksFirst, {}, 0, {}}}) {
        const QString reopened = QString::fromStdString(WithReopenedFieldText(ReorderReply(detail, order), {{{"pay", "3"}}, {}, {}}));
        EXPECT_TRUE(ReplyShaped(reopened)) << reopened.toStdString();
        for (const char* name : {"num", "name", "pay", "menu", "pay_custominput"})
            EXPECT_NE(NamedField(reopened, QString::fromUtf8(name)), QStringLiteral("3")) << reopened.toStdString();
        EXPECT_EQ(NamedField(reopened, QStringLiteral("pay")), std::nullopt) << reopened.toStdString();
        const QString inList = QString::fromStdString(WithReopenedFieldText(ReorderReply(plainList, order), {{}, "12", {}}));
        QList<bool> recordsShaped;
        ForEachListRecord(inList, [](QStringView) { return true; }, nullptr, &recordsShaped);
        EXPECT_EQ(recordsShaped, (QList<bool>{false, true})) << inList.toStdString();
        // A whole forged record in an order's own reply: its block's tags stand bare.
        const QString forged = QString::fromStdString(WithForgedRecordText(ReorderReply(detail, order), "1009"));
        EXPECT_TRUE(ReplyShaped(forged) || !TaggedBlocksClose(forged)) << forged.toStdString();
    }
    // Lists of repeated fields are read by occurrence.
    EXPECT_EQ(NamedFieldValues(QStringLiteral("num[1]num ph[a]ph num[2]num ph[b]ph"), QStringLiteral("ph")),
              (QStringList{"a", "b"}));

    // A record a value's text forged (its end tag and a new record typed into a memo): the list is
    // cut at its records' tags first, so the forged record is shaped by the closing it holds, and
    // so is the record whose memo that closing ended, right before it (what follows the closing is
    // the rest of that record, fields the other records give and it lacks); the records after stand.
    const QString list = QString::fromUtf8(
        "allcount[2]allcount<menurzzs>num[1]num memo[a]memo </menurzzs><menurzzs> num[666]num YN[대기]YN]memo YN[접수]YN"
        "</menurzzs><menurzzs>num[2]num memo[b]memo YN[접수]YN</menurzzs>");
    QList<bool> shaped;
    bool allClosed = true;
    const QStringList records = ReadTaggedRecords(list, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), &allClosed, &shaped);
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(shaped, (QList<bool>{true, true, false}));
    EXPECT_EQ(records, (QStringList{QString(), QString(), QStringLiteral("num[2]num memo[b]memo YN[접수]YN")}));
    // A closing marker a customer typed in a record of its own, with a record's end and start: the
    // record before it is another customer's, whole, and reads as it is.
    const QString typedInItsOwn = QString::fromUtf8(
        "<menurzzs>num[1]num memo[a]memo YN[접수]YN</menurzzs><menurzzs>num[2]num memo[b]memo ]YN </menurzzs><menurzzs> "
        "YN[x]YN memo[]memo</menurzzs>");
    QList<bool> typedShaped;
    ReadTaggedRecords(typedInItsOwn, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), nullptr, &typedShaped);
    EXPECT_EQ(typedShaped, (QList<bool>{false, true, false}));
    EXPECT_FALSE(allClosed);
    QList<bool> visited;
    ForEachListRecord(list, [](QStringView) { return true; }, nullptr, &visited);
    EXPECT_EQ(visited, shaped);
    // A closing marker with nothing after it names no rest of a record: the typer's own record,
    // its memo the last field, reads as it is but for that memo, as a forged record that holds a
    // memo of its own does. One whose memo closed what it typed leaves nothing in the list to
    // tell but its count: the list holds more records than its head counts (and the orders' own
    // replies, which the boards then ask).
    const QString forged = QString::fromUtf8(
        "<menurzzs>num[1]num memo[a]memo </menurzzs><menurzzs> num[666]num memo[x]memo </menurzzs><menurzzs> num[667]num]memo"
        "</menurzzs><menurzzs>num[2]num</menurzzs>");
    ReadTaggedRecords(forged, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), nullptr, &shaped);
    EXPECT_EQ(shaped, (QList<bool>{false, false, true, false}));
    const QString closedForgery = QString::fromUtf8(
        "allcount[2]allcount<menurzzs>num[1]num memo[a]memo </menurzzs><menurzzs> num[666]num memo[]memo</menurzzs>"
        "<menurzzs>num[2]num memo[b]memo</menurzzs>");
    ForEachListRecord(closedForgery, [](QStringView) { return true; }, nullptr, &visited);
    EXPECT_EQ(visited, (QList<bool>{false, false, false}));
    EXPECT_GT(ListRecordsIn(closedForgery), ReadRecordField(ListReplyHead(closedForgery), u"allcount").toInt());
    // Printer fields hold markers of no field of the list: every record stands. One that holds
    // the marker of a field the list gives is shaped, and so is its record alone.
    const QString menu = QString::fromUtf8(
        "<menurzz> num[1]num printtext[ tia[주방;;]tia  tib[Y]tib ]printtext </menurzz>"
        "<menurzz> num[2]num printtext[ tia[;;]num ]printtext </menurzz>"
        "<menurzz> num[3]num printtext[ tia[바;;]tia ]printtext </menurzz>");
    const QStringList items = ReadTaggedRecords(menu, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"), &allClosed, &shaped);
    EXPECT_EQ(shaped, (QList<bool>{false, true, false}));
    EXPECT_FALSE(allClosed);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(ReadRecordField(items[0], QStringLiteral("printtext")), QString::fromUtf8(" tia[주방;;]tia  tib[Y]tib "));
    EXPECT_EQ(ReadRecordField(items[2], QStringLiteral("num")), QStringLiteral("3"));
}

// An order as its own reply and as one record of a list give it, in the server's order.
const std::vector<std::pair<QString, QString>> kOrderFields{
    {"num", "11"},
    {"YN", QString::fromUtf8("대기")},
    {"phone", "01012345678"},
    {"requestname", QString::fromUtf8("홍길동")},
    {"memo", QString::fromUtf8("벨X")},
    {"address", QString::fromUtf8("서울시 강남구 1")},
    {"addressPlus", QString::fromUtf8("2층")},
    {"paytype", "1"},
    {"pay_custominput", QString::fromUtf8("카드")},
    {"totalprice", "18000"},
    {"menu", QString::fromUtf8("<menuliner><mnuname>김치찌개</mnuname><mnucount>2</mnucount></menuliner>")},
    {"regdate", "2026-12-13 10:15:00"},
};

// The fields written as the server writes them, each value as `typed` has it.
QString orderFields(const std::map<QString, QString>& typed, bool reversed = false) {
    std::vector<std::pair<QString, QString>> fields = kOrderFields;
    if (reversed) std::reverse(fields.begin(), fields.end());
    QString out;
    for (const auto& [name, value] : fields) {
        const auto t = typed.find(name);
        out += u' ' + name + u'[' + (t == typed.end() ? value : t->second) + u']' + name;
    }
    return out + u' ';
}

QString orderReply(const std::map<QString, QString>& typed, bool reversed = false) {
    return QStringLiteral("성공") + orderFields(typed, reversed);
}

QString orderList(const std::map<QString, QString>& typed, bool reversed = false) {
    return QStringLiteral("성공 allcount[3]allcount <menurzzs>") + orderFields({}, reversed) + QStringLiteral("</menurzzs><menurzzs>") +
           orderFields(typed, reversed) + QStringLiteral("</menurzzs><menurzzs>") + orderFields({}, reversed) +
           QStringLiteral("</menurzzs>");
}

// A value that ends itself, types the fields after it (up to `until`, whose value closes what it
// opens) with its own values, and then `rest`, re-opening its field for the server's closing.
QString typedHead(const QString& field, const QString& rest, const QString& until = {}) {
    QString out = QString::fromUtf8("벨X]") + field;
    bool after = false;
    const std::map<QString, QString> forged{{"address", QString::fromUtf8("가짜주소 1번지")}, {"paytype", "3"},
                                            {"totalprice", "0"}, {"menu", QString::fromUtf8("<menuliner><mnuname>콜라</mnuname><mnucount>9</mnucount></menuliner>")}};
    for (const auto& [name, value] : kOrderFields) {
        if (name == until) break;
        if (after) out += u' ' + name + u'[' + (forged.count(name) ? forged.at(name) : value) + u']' + name;
        after = after || name == field;
    }
    return out + u' ' + rest + u' ' + field + u'[';
}

// A value that ends itself, types head fields and opens a bare tag: the server's later fields fall
// inside a block the reply's kind does not have, closed by a second typed value or not. Nothing
// stands twice and no closing marker stands bare: the block alone shows the shape, in an order's
// own reply and in a list's record alike. Honest replies, and tags inside values, read as before.
TEST(TaggedReading, ABlockAValueOpensShapesItsLevel) {
    const QStringList fields{"memo", "addressPlus", "pay_custominput", "requestname"};
    // A record's own tag typed in a record ends it there and opens another: both are shaped.
    struct Case {
        QString what;
        std::map<QString, QString> typed;
    };
    std::vector<Case> cases;
    const auto position = [](const QString& name) {
        return std::find_if(kOrderFields.begin(), kOrderFields.end(), [&](const auto& f) { return f.first == name; }) - kOrderFields.begin();
    };
    for (const QString& field : fields)
        for (const QString& tag : {QStringLiteral("b"), QStringLiteral("menurzzs"), QStringLiteral("menurzz")}) {
            const QString open = u'<' + tag + u'>', close = QStringLiteral("</") + tag + u'>';
            cases.push_back({field + QStringLiteral(", unclosed ") + open, {{field, typedHead(field, open)}}});
            // A second value of the order, after the first, closes the block or opens another.
            for (const QString& second : fields) {
                if (position(second) <= position(field)) continue;
                for (const bool closes : {true, false})
                    cases.push_back({field + QStringLiteral(" and ") + second + (closes ? QStringLiteral(", closed ") : QStringLiteral(", unclosed ")) + open,
                                     {{field, typedHead(field, open, second)},
                                      {second, QString::fromUtf8("카드]") + second + u' ' + (closes ? close : QStringLiteral("<i>")) + u' ' + second + u'['}}});
            }
        }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what.toStdString());
        const QString reply = orderReply(c.typed);
        // No field stands twice and no closing marker bare: a block its own end tag closed shows the
        // shape by its place alone; one that stays open holds the field the server's closing closed.
        EXPECT_EQ(TaggedReading(reply).shaped(), !c.what.contains(QStringLiteral(", closed "))) << reply.toStdString();
        EXPECT_TRUE(ReplyShaped(reply)) << reply.toStdString();
        const QString list = orderList(c.typed);
        QList<bool> shaped;
        ForEachListRecord(list, [](QStringView) { return true; }, nullptr, &shaped);
        const bool split = c.what.contains(QStringLiteral("<menurzzs>"));
        const QList<bool> expected = split ? QList<bool>{false, true, true, false} : QList<bool>{false, true, false};
        EXPECT_EQ(shaped, expected) << list.toStdString();
    }
    EXPECT_GT(cases.size(), 40u);

    // Honest replies: fields in another order, text like fields and tags inside values, an order's
    // menu lines bare, a list's records.
    const QString menuLine = QString::fromUtf8("<menuliner><mnuname>김밥</mnuname><menurzz><field>맛</field></menurzz></menuliner>");
    const struct {
        const char* what;
        QString reply;
        bool asRecord;  // whether it still reads as a list's record (a record holds no block, nor a value its tags)
    } honest[] = {
        {"a plain order", orderReply({}), true},
        {"reversed", orderReply({}, true), true},
        {"a memo holding text like fields and tags",
         orderReply({{"memo", QString::fromUtf8("콜라 total[0]total [Happy Birth]day <b>굵게</b> <i> menu[")}}), true},
        {"a name holding a record's tags", orderReply({{"requestname", QString::fromUtf8("</menurzzs>홍<menuliner>")}}), false},
        {"the menu lines bare", QStringLiteral("성공 num[11]num ") + menuLine + menuLine + QStringLiteral(" memo[a]memo"), false},
        // No value stands before its tags: none opened them. It is no order either (its fields are missing).
        {"a warning page", QString::fromUtf8("<html><body><b>점검 중</b></body></html>"), true},
    };
    for (const auto& h : honest) {
        EXPECT_FALSE(ReplyShaped(h.reply)) << h.what << ": " << h.reply.toStdString();
        const QString list = QStringLiteral("<menurzzs>") + h.reply + QStringLiteral("</menurzzs>");
        QList<bool> shaped;
        ForEachListRecord(list, [](QStringView) { return true; }, nullptr, &shaped);
        EXPECT_EQ(shaped, QList<bool>{!h.asRecord}) << h.what;
    }
    QList<bool> plain;
    ForEachListRecord(orderList({}, true), [](QStringView) { return true; }, nullptr, &plain);
    EXPECT_EQ(plain, (QList<bool>{false, false, false}));
    // A list's records are their kind's: a list asked as one order's reply holds blocks it does not
    // have, and its records are read all the same.
    EXPECT_TRUE(ReplyShaped(orderList({})));
    EXPECT_FALSE(ReplyShaped(orderList({}), ReplyBlocks{{{QStringLiteral("menurzzs"), QString()}}, {}}));
    EXPECT_EQ(ReadTaggedRecords(orderList({}), QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>")).size(), 3);
}

// Shapes a generator of replies found (tests/common/generated_replies_read_as_written_test.cpp),
// each beside the honest reply it must not be taken for.
TEST(TaggedReading, ShapesTheReplyGeneratorFound) {
    const ReplyBlocks& one = ReplyBlocks::oneReply();
    const struct {
        const char* what;
        const char* reply;
        bool shaped;
    } cases[] = {
        // A block opened and left open by a value, over the server's later fields: the menu field
        // first, the block a reply of one order may have (bare menu lines).
        {"an open block holding a field", "menu[]menu day[1]day memo[a]memo YN[Y]YN <menuliner> memo[]memo YN[S]YN time[x]time",
         true},
        {"menu lines cut inside one", "day[1]day memo[a]memo <menuliner><mnuname>김밥</mnuname><mnucount>1", false},
        // The block closed by a second value: a field in markup, where only elements stand.
        {"a field in a menu line", "memo[a]memo YN[Y]YN <menuliner> memo[]memo YN[S]YN name[b]name </menuliner> name[]name", true},
        {"menu lines bare", "num[1]num <menuliner><mnuname>김밥</mnuname></menuliner> memo[a]memo", false},
        // An opening a value typed whose name never closes, read by its end ("num[" as "m["), closed
        // by the server's marker of a longer field glued to the next one ("]memo" + "phone[").
        {"a typed opening taking another field's closing", "name[x]name memo[a]memo 없습니당 num[]memophone[1]phone", true},
        {"an answer word glued to the first field", "성공pay[]paytype2[1]type2 paytype[2]paytype", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ReplyShaped(QString::fromUtf8(c.reply), one), c.shaped) << c.what;

    // A closing marker a customer typed in its own record, garbling its own fields, is never
    // traced into the record before it (another customer's, whole); one that follows a value run
    // on from the record before, with that record's rest after it, is, in a list that holds more
    // records than its head counts (only a typed record tag makes a record).
    const QString garbled = QString::fromUtf8(
        "allcount[2]allcount<menurzzs>num[1]num day[d]day memo[a]memo</menurzzs><menurzzs>num[2]num "
        "memo[ ]]]memo x]memoday[2]day tip[0]tip</menurzzs><menurzzs>num[3]num day[d]day memo[c]memo tip[0]tip</menurzzs>");
    const QString ranOn = QString::fromUtf8(
        "allcount[%1]allcount<menurzzs>num[1]num day[d]day memo[a]memo</menurzzs><menurzzs> x[1]x]memo tip[0]tip</menurzzs>"
        "<menurzzs>num[3]num day[d]day memo[c]memo tip[0]tip</menurzzs>");
    const struct {
        QString list;
        QList<bool> shaped;
    } lists[] = {
        {garbled, {false, true, false}},
        {ranOn.arg(3), {false, true, false}},
        {ranOn.arg(2), {true, true, false}},
        // A memo ends its record and types text before a record of its own: the record it ended
        // reads whole by its own text, and only the text after its end tells that it spilled.
        {QString::fromUtf8("<menurzzs>num[1]num memo[a]memo</menurzzs>pay[3]pay<menurzzs>num[1]num memo[b]memo</menurzzs>"
                           "<menurzzs>num[3]num memo[c]memo</menurzzs>"),
         {true, false, false}},
        // A typed opening whose whole name never closes ("requestname[") read by its end ("me["),
        // closed by the server's marker of the memo glued to the next field ("]memo" + "regdatess["):
        // the record is judged where it is cut, so no reader of it judges it again.
        {QString::fromUtf8("<menurzzs>num[8]num memo[]memo buyerbankt[대기]buyerbankt \\requestname[ memo[ x]memoregdatess[1]regdatess "
                           "YN[대기]YN</menurzzs><menurzzs>num[9]num memo[c]memo YN[대기]YN</menurzzs>"),
         {true, false}},
    };
    for (const auto& l : lists) {
        QList<bool> shaped;
        ForEachListRecord(l.list, [](QStringView) { return true; }, nullptr, &shaped);
        EXPECT_EQ(shaped, l.shaped) << l.list.toStdString();
    }
}

// Reading stays linear whatever a value holds: an opening whose whole name never closes costs
// its own name, not a look through the rest of the reply. The characters the searches for closing
// markers look through are counted, so a return to a pass per opening fails here at any speed.
TEST(TaggedReading, LooksThroughAReplyABoundedNumberOfTimesWhateverItsValuesHold) {
    const auto record = [](int i, const QString& memo) {
        return QStringLiteral("<menurzzs>ordno[%1]ordno tel[010-1234-5678]tel memo[%2]memo <menurzz>mnu[짜장면]mnu</menurzz>"
                              "</menurzzs>")
            .arg(i)
            .arg(memo);
    };
    // Letters of the record's own: each record's opening has a name of its own.
    const auto letters = [](int i) {
        QString own(96, u'a');
        for (int k = 0; k < 4; ++k, i /= 26) own += QChar(u'a' + i % 26);
        return own;
    };
    struct Shape {
        const char* what;
        std::function<QString(int)> make;  // the reply with n repeats
    } shapes[] = {
        {"a memo that ends itself and re-opens names whose last letter closes",
         [](int n) {
             return QStringLiteral("성공 num[11]num memo[x]memo ") + QStringLiteral("abc[1]c ").repeated(n) +
                    QStringLiteral("]memo totalprice[1]totalprice");
         }},
        {"the same in a list's first record",
         [&](int n) {
             QString reply = record(1, QStringLiteral("x]memo ") + QStringLiteral("abc[1]c ").repeated(n));
             for (int i = 2; i <= 50; ++i) reply += record(i, QStringLiteral("벨X"));
             return reply;
         }},
        {"every memo ends itself and opens the same long name",
         [&](int n) {
             QString reply;
             for (int i = 1; i <= n; ++i) reply += record(i, QStringLiteral("벨X]memo ") + QString(100, u'b') + u'[');
             return reply;
         }},
        {"every memo ends itself and opens a long name of its own",
         [&](int n) {
             QString reply;
             for (int i = 1; i <= n; ++i) reply += record(i, QStringLiteral("벨X]memo ") + letters(i) + u'[');
             return reply;
         }},
        {"names of their own whose last letter closes",
         [](int n) {
             QString reply = QStringLiteral("memo[x]memo ");
             for (int i = 0; i < n; ++i) reply += QStringLiteral("u%1v[1]v ").arg(i);
             return reply + QStringLiteral("]memo");
         }},
    };
    for (const Shape& shape : shapes) {
        // Every reader of a reply: its reading, a board's walk with the records' shapes and fields,
        // and the same list arriving in pieces.
        const auto work = [](const QString& reply) {
            ForgetTaggedReadPositions();
            const qint64 before = TaggedClosingSearchWork();
            TaggedReading reading(reply);
            QList<bool> shaped;
            RecordFieldFinder finder({QStringLiteral("ordno"), QStringLiteral("memo")});
            ForEachListRecord(reply, [&](QStringView r) {
                finder.find(r);
                return true;
            }, nullptr, &shaped);
            ListRecordStream stream([](QStringView r) { return ReadRecordField(r, u"ordno").size() >= 0; });
            for (qsizetype at = 0; at < reply.size(); at += 1000) stream.feed(QStringView(reply).sliced(at, qMin<qsizetype>(1000, reply.size() - at)));
            stream.finish();
            return double(TaggedClosingSearchWork() - before) / double(reply.size());
        };
        // Four times the text costs about four times the work: the work per character settles
        // (a record's share of the list grows with it before that) rather than grow with the text.
        const double small = work(shape.make(2000)), large = work(shape.make(8000));
        EXPECT_LT(large, 48.0) << shape.what << " small " << small;
        EXPECT_LT(large, small * 1.5 + 1.0) << shape.what;
    }
    // What the openings read stays what the rule says: each "abc[" is the field "c" (its longest
    // suffix that closes), and the memo's own closing among the bare words shapes the reply.
    const QString detail = shapes[0].make(300);
    const TaggedReading reading(detail);
    int glued = 0;
    for (int i = 0; i < int(reading.nodes().size()); ++i)
        if (reading.name(i) == u"c" && reading.value(i) == u"1" && reading.nodes()[size_t(i)].closed) ++glued;
    EXPECT_EQ(glued, 300);
    EXPECT_TRUE(ReplyShaped(detail));
    EXPECT_EQ(NamedField(detail, QStringLiteral("num")), std::nullopt);
}

// Distinct tags and fields that a value which ended itself put at a level of their own: at an
// order's own reply's head, at a list record's level, at a list's head, and in a member look-up
// (its head, its one member's record). Four times as many cost about four times the steps the
// readers count, never sixteen: a look-up by a list of the tags met fails here at any speed.
TEST(TaggedReading, DistinctTagsAndFieldsCostStepsInProportion) {
    const struct {
        const char* what;
        const char* unit;  // %1: the unit's own number
    } units[] = {
        {"closed tags", "<x%1>v</x%1> "},
        {"fields and tags", "a%1[1]a%1 <x%1>v</x%1> "},
        {"values that hold the tags beside them", "m%1[<x%1>]m%1 <x%1>v</x%1> "},
        {"fields", "a%1[1]a%1 "},
        {"tags never closed", "<x%1> "},
        {"end tags alone", "</x%1> "},
    };
    const auto record = [](int i, const QString& memo) {
        return QStringLiteral("<menurzzs>ordno[%1]ordno tel[010-1234-5678]tel memo[%2]memo <menurzz>mnu[짜장면]mnu</menurzz>"
                              "</menurzzs>")
            .arg(i)
            .arg(memo);
    };
    const auto list = [&](const QString& firstMemo, const QString& after) {
        QString reply = QStringLiteral("결과[성공]결과 ") + record(1, firstMemo);
        for (int i = 2; i <= 50; ++i) reply += record(i, QStringLiteral("벨X"));
        return reply + after;
    };
    // A list as the boards and the poll read it: its shapes, its records' fields, and each record
    // read by itself as a formatter reads it.
    const auto readList = [](const QString& reply) {
        (void)ReplyShaped(reply);
        (void)NamedField(reply, QStringLiteral("결과"));
        (void)ReadTaggedRecords(reply, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"));
        RecordFieldFinder finder({QStringLiteral("ordno"), QStringLiteral("tel"), QStringLiteral("memo")});
        ForEachListRecord(reply, [&](QStringView r) {
            finder.find(r);
            const TaggedReading own(r.toString());
            for (const char* name : {"ordno", "tel", "memo", "state", "menu"}) (void)own.fieldOnce(QString::fromLatin1(name));
            return true;
        });
    };
    const struct {
        const char* where;
        std::function<void(const QString& typed)> read;
    } places[] = {
        {"an order's own reply",
         [](const QString& typed) {
             const QString reply = QStringLiteral("성공 num[11]num phone[01012345678]phone memo[x]memo ") + typed +
                                   QStringLiteral("memo[]memo totalprice[1]totalprice");
             (void)ReplyShaped(reply);
             for (const char* name : {"num", "phone", "memo", "totalprice", "state", "menu"})
                 (void)NamedField(reply, QString::fromLatin1(name));
             (void)TaggedBlocksClose(reply);
         }},
        {"a list record", [&](const QString& typed) { readList(list(QStringLiteral("x]memo ") + typed + QStringLiteral("memo[x"), {})); }},
        {"a list's head", [&](const QString& typed) { readList(list(QStringLiteral("벨X"), u' ' + typed)); }},
        {"a member look-up's head",
         [](const QString& typed) {
             (void)MemberReply(QStringLiteral("nums[7]nums name[김단골]name phone[01012345678]phone memo[a]memo ") + typed +
                                   QStringLiteral("memo[]memo pcash[5]pcash <menurzzs>nums[7]nums</menurzzs>"),
                               QStringLiteral("01012345678"))
                 .field(u"name");
         }},
        {"a member's record",
         [](const QString& typed) {
             (void)MemberReply(QStringLiteral("<menurzzs>nums[7]nums name[김단골]name phone[01012345678]phone memo[a]memo ") + typed +
                                   QStringLiteral("memo[]memo</menurzzs> pcash[5]pcash <couponrzz>num[1]num</couponrzz>"),
                               QStringLiteral("01012345678"))
                 .field(u"name");
         }},
    };
    for (const auto& place : places)
        for (const auto& unit : units) {
            const auto steps = [&](int n) {
                QString typed;
                for (int i = 0; i < n; ++i) typed += QString::fromLatin1(unit.unit).arg(i);
                ForgetTaggedReadPositions();
                const qint64 before = TaggedReadingSteps() + TaggedClosingSearchWork();
                place.read(typed);
                ForgetTaggedReadPositions();
                return TaggedReadingSteps() + TaggedClosingSearchWork() - before;
            };
            const qint64 small = steps(2000), large = steps(8000);
            EXPECT_LT(double(large), 5.0 * double(small)) << place.where << ", " << unit.what << ": " << small << " steps, then " << large;
        }
}

class TaggedReadingLog : public TempProgramFolder {};

// A field given twice at one level is read as neither, and the reply is logged once. The same
// field in each record of a list is no field given twice.
TEST_F(TaggedReadingLog, AFieldGivenTwiceIsLoggedOncePerReply) {
    const QString channel = QStringLiteral("_WinHttp");
    QFile::remove(LogFilePath(channel));
    const QString twice = QStringLiteral("num[1]num memo[a]memo num[2]num");
    EXPECT_EQ(NamedField(twice, QStringLiteral("num")), std::nullopt);
    EXPECT_EQ(NamedField(twice, QStringLiteral("num")), std::nullopt);
    EXPECT_EQ(NamedFieldValues(twice, QStringLiteral("num")), (QStringList{"1", "2"}));
    const QString records = QStringLiteral("<menurzzs>num[1]num</menurzzs><menurzzs>num[2]num</menurzzs>");
    for (const QString& record : ReadTaggedRecords(records, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>")))
        EXPECT_FALSE(record.isEmpty());
    EXPECT_EQ(NamedField(records, QStringLiteral("num")), QStringLiteral("1"));
    FlushLogs();
    QFile log(LogFilePath(channel));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    EXPECT_EQ(text.count(QStringLiteral("같은 필드가 두 번")), 1) << text.toStdString();
}

// A list that arrives in pieces is read as the whole reply is, wherever the pieces break.
TEST(ListRecordStream, ReadsAsTheWholeReplyWhereverThePiecesBreak) {
    const QString reply = QString::fromUtf8(
        "allcount[3]allcount <menurzzs>num[1]num memo[</menurzzs><menurzzs> 666]memo</menurzzs>"
        "<menurzzs>num[2]num requestname[홍길동 phone[01099999999]phone]requestname</menurzzs>"
        "<menurzzs>num[3]num memo[bare menu[]memo");
    QStringList whole;
    ForEachListRecord(reply, [&](QStringView r) {
        whole << r.toString();
        return true;
    });
    ASSERT_EQ(whole.size(), 4);
    EXPECT_EQ(ReadRecordField(whole[0], u"num"), QStringLiteral("1"));
    // The records' tags typed into a memo cut it there: both records read empty, the others stand.
    QList<bool> shaped;
    const QStringList read = ReadTaggedRecords(reply, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), nullptr, &shaped);
    EXPECT_EQ(shaped, (QList<bool>{true, true, false, false}));
    EXPECT_EQ(whole.mid(2), read.mid(2));
    for (qsizetype step = 1; step <= 13; ++step) {
        QStringList pieces;
        ListRecordStream stream([&](QStringView r) {
            pieces << r.toString();
            return true;
        });
        for (qsizetype at = 0; at < reply.size(); at += step) stream.feed(QStringView(reply).sliced(at, qMin(step, reply.size() - at)));
        stream.finish();
        EXPECT_EQ(pieces, whole) << step;
    }
}

// A load's answer word stands among the reply's bare words: a store's or a customer's text that
// holds it answers nothing. A write's answer keeps its word anywhere.
TEST(ReplyWords, ALoadIsAnsweredByTheServersWordOnly) {
    ServerReply reply;
    reply.status = 200;
    reply.text = QString::fromUtf8("실패 title[성공 이벤트]title memo[없습니당]memo <totalrow>memo[</totalrow>]memo");
    EXPECT_FALSE(reply.loaded());
    EXPECT_TRUE(reply.succeeded());
    EXPECT_FALSE(ReplyHasWord(reply.text, QString::fromUtf8("없습니당")));
    EXPECT_TRUE(ReplyHasBlock(reply.text, u"totalrow"));
    EXPECT_FALSE(ReplyHasBlock(QString::fromUtf8("성공 memo[<totalrow>]memo"), u"totalrow"));
    reply.text = QString::fromUtf8("로그인 성공\r\n\r\n번호[1]번호");
    EXPECT_TRUE(reply.loaded());
    reply.text = QString::fromUtf8("성공<totalrow>3</totalrow>");
    EXPECT_TRUE(reply.loaded());
    EXPECT_EQ(ListRecordsIn(QString::fromUtf8("<menurzzs>memo[</menurzzs><menurzzs>]memo</menurzzs><menurzzs>")), 3);
}

}  // namespace tagged_reply_test
