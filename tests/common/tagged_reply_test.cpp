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
        // The marker is found inside the longer name first: the value runs from 5 through
        // the blank before the second field, as no "]num" follows before the next "num[".
        {"num[", "]num", "5]menunum "},
        {" num[", "]num", "7"},
        {"menunum[", "]menunum", "5"},
        // No closing marker: the rest of the text up to the next opening marker or the end.
        {"tel[", "]tel", "010-1234 name[홍길동]name"},
        {"name[", "]name", "홍길동"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(read(reply, QString::fromUtf8(c.open), QString::fromUtf8(c.close)), QString::fromUtf8(c.expected))
            << c.open;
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
        {"b", 1, "2 c[3]c ", false},  // ran to the next "b["
        {"b", 2, "4", true},
        {"c", 1, "3", true},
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
            EXPECT_EQ(ReadRecordField(reply, name + u'[', u']' + name, &recordClosed), value) << c.name;
            EXPECT_EQ(recordClosed, c.closed) << c.name;
            EXPECT_EQ(ClosedNamedField(reply, name).has_value(), c.closed) << c.name;
            EXPECT_EQ(NamedField(reply, name), value) << c.name;  // callers that do not ask read as before
        }
    }
    bool recordClosed = true;
    EXPECT_EQ(ReadRecordField(reply, u"e[", u"]e", &recordClosed), QString());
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
