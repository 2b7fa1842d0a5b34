#include "common/tagged_reply.h"
#include "support/qstring_printer.h"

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
        {"a closing right before the next opening", "a[1]a[2]a", "a", "1", true},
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

// A reply's head fields stand outside its records: before them, after them, between them.
TEST(ListReplyHead, IsTheTextOutsideTheRecords) {
    struct Case {
        const char* what;
        const char* reply;
        const char* head;
    } cases[] = {
        {"head first", "allcount[2]allcount <menurzzs> ncount[9]ncount </menurzzs>", "allcount[2]allcount "},
        {"records first", "<menurzzs>a</menurzzs><menurzzs>b</menurzzs> DeliveryYN[Y]DeliveryYN", " DeliveryYN[Y]DeliveryYN"},
        {"between the records", "a[1]a<menurzzs>r</menurzzs>b[2]b<menurzzs>s</menurzzs>c[3]c", "a[1]a b[2]b c[3]c"},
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

}  // namespace tagged_reply_test
