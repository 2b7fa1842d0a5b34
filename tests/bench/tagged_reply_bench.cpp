// Reading a whole list reply: count the records, read record i of n in turn, then the fields
// of each record; and the boards' walk of a list's records in place. The time must grow
// linearly with n.
#include "common/order_identity.h"
#include "common/tagged_reply.h"
#include "orders/takeout/takeout_board.h"
#include "points/member_lookup.h"

#include <benchmark/benchmark.h>

namespace {

QString listReply(int records) {
    QString reply = QStringLiteral("결과[성공]결과 ");
    for (int i = 1; i <= records; ++i) {
        reply += QStringLiteral("<menurzzs>ordno[%1]ordno tel[010-1234-%2]tel memo[문 앞에 두세요!줄바꿈!벨X]memo "
                                "<menurzz>mnu[짜장면]mnu qty[2]qty</menurzz><menurzz>mnu[탕수육]mnu qty[1]qty</menurzz>"
                                "</menurzzs>")
                     .arg(i)
                     .arg(i % 10000, 4, 10, QLatin1Char('0'));
    }
    return reply;
}

// A list of 500 records whose first memo's value is `value`.
QString listWithFirstMemo(const QString& value) {
    QString reply = listReply(500);
    const QString memo = QStringLiteral("memo[문 앞에 두세요!줄바꿈!벨X]memo");
    const qsizetype at = reply.indexOf(memo) + 5;
    reply.replace(at, memo.size() - 10, value);
    return reply;
}

void BM_ReadListReply(benchmark::State& state) {
    const QString reply = listReply(int(state.range(0)));
    const QString open = QStringLiteral("<menurzzs>"), close = QStringLiteral("</menurzzs>");
    for (auto _ : state) {
        const int count = SplitCount(reply, open).toInt();
        qsizetype total = 0;
        for (int i = 1; i <= count; ++i) {
            QString record, ordno, tel, menu;
            ReadTaggedField(reply, open, close, record, i);
            ReadTaggedField(record, QStringLiteral("ordno["), QStringLiteral("]ordno"), ordno);
            ReadTaggedField(record, QStringLiteral("tel["), QStringLiteral("]tel"), tel);
            const int lines = SplitCount(record, QStringLiteral("<menurzz>")).toInt();
            for (int j = 1; j <= lines; ++j)
                ReadTaggedField(record, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"), menu, j);
            total += ordno.size() + tel.size() + menu.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// A board's walk of its list: each record found in place with the head beside them, as a
// refresh does before it compares the records with the rows shown.
void BM_WalkListRecords(benchmark::State& state) {
    const QString reply = listReply(int(state.range(0)));
    for (auto _ : state) {
        qsizetype total = 0;
        QString head;
        ForEachListRecord(
            reply,
            [&total](QStringView record) {
                total += record.size();
                return true;
            },
            &head);
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// One reading of a list as a board makes it: whether a value's text shaped it, its records walked
// with their shapes, and the fields of each record.
qsizetype readAsABoard(const QString& reply) {
    ForgetTaggedReadPositions();
    qsizetype total = ReplyShaped(reply) ? 1 : 0;
    QList<bool> shaped;
    RecordFieldFinder finder({QStringLiteral("ordno"), QStringLiteral("tel"), QStringLiteral("memo")});
    ForEachListRecord(
        reply,
        [&](QStringView record) {
            finder.find(record);
            total += finder.value(0).size() + finder.value(1).size() + finder.value(2).size();
            return true;
        },
        nullptr, &shaped);
    return total;
}

// A list whose first memo closes itself and goes on with a run of letters and a "[" (range 1), or
// holds a plain run of the same length (range 0): one reading of the list, its records walked with
// the records' shapes, and the fields of each record. The glued-word rule must find the longest
// closing name in one pass, so both cost about the same.
void BM_ReadListWithLongRun(benchmark::State& state) {
    const int records = 5000;
    const QString run(16000, u'a');
    QString reply = listReply(records);
    const QString memo = QStringLiteral("memo[문 앞에 두세요!줄바꿈!벨X]memo");
    const qsizetype at = reply.indexOf(memo) + memo.size() - 5;  // the first memo's closing marker
    reply.insert(at, state.range(0) ? QStringLiteral("]memo ") + run + u'[' : u' ' + run + u' ');
    for (auto _ : state) benchmark::DoNotOptimize(readAsABoard(reply));
}

// A memo that ends itself and goes on with openings whose whole name never closes but whose
// last letter does ("x]memo " + "abc[1]c " repeated: shape 1), plain text of the same length
// (shape 0), or the same number of fields that close by their whole names (shape 2).
QString hostileMemo(qint64 shape, qsizetype size) {
    QString memo = shape == 0 ? QStringLiteral("x memo ") : QStringLiteral("x]memo ");
    const QString unit = shape == 0 ? QStringLiteral("abc(1)c ") : shape == 1 ? QStringLiteral("abc[1]c ") : QStringLiteral("ab[1]ab ");
    while (memo.size() < size) memo += unit;
    return memo;
}

// A 500-record list whose first memo is hostileMemo (range 0: its shape, range 1: its size).
// Reading costs what a plain list of the same length costs, and grows with the memo's length.
void BM_ReadListWithSelfEndingMemo(benchmark::State& state) {
    QString reply = listReply(500);
    const QString memo = QStringLiteral("memo[문 앞에 두세요!줄바꿈!벨X]memo");
    const qsizetype at = reply.indexOf(memo) + 5;
    reply.replace(at, memo.size() - 10, hostileMemo(state.range(0), state.range(1)));
    for (auto _ : state) benchmark::DoNotOptimize(readAsABoard(reply));
}

// An order's own reply whose memo is hostileMemo (range 0: its shape, range 1: its size), read as
// a detail window and a slip read it.
void BM_ReadDetailWithSelfEndingMemo(benchmark::State& state) {
    const QString reply = QStringLiteral("성공 num[11]num phone[01012345678]phone requestname[홍길동]requestname "
                                         "regdate[2026-12-13 10:15:00]regdate pay[3]pay memo[") +
                          hostileMemo(state.range(0), state.range(1)) +
                          QStringLiteral("]memo menu[<menuliner><mnuname>김치찌개</mnuname><mnucount>2</mnucount>"
                                         "</menuliner>]menu totalprice[18000]totalprice ");
    const QStringList names{QStringLiteral("num"), QStringLiteral("phone"), QStringLiteral("requestname"),
                            QStringLiteral("regdate"), QStringLiteral("pay"), QStringLiteral("memo"),
                            QStringLiteral("menu"), QStringLiteral("totalprice")};
    for (auto _ : state) {
        ForgetTaggedReadPositions();
        qsizetype total = ReplyShaped(reply) ? 1 : 0;
        for (const QString& name : names) total += NamedField(reply, name).value_or(QString()).size();
        total += ReadMarkupBlocks(NamedField(reply, QStringLiteral("menu")).value_or(QString()),
                                  QStringLiteral("<menuliner>"), QStringLiteral("</menuliner>"))
                     .size();
        benchmark::DoNotOptimize(total);
    }
}

// Every record's memo ends itself and goes on with 100 letters and a "[" (range 0: 1 the same
// letters in each record, 2 letters of each record's own), holds plain text of the same length
// (0), or ends itself and goes on with the letters and no opening (3), in a list of range(1)
// records. The cost grows with the list, as a plain list's.
void BM_ReadListWithEveryMemoOpening(benchmark::State& state) {
    const int records = int(state.range(1));
    QString reply = QStringLiteral("결과[성공]결과 ");
    for (int i = 1; i <= records; ++i) {
        QString letters(96, u'a');
        for (int k = 0, n = i; k < 4; ++k, n /= 26) letters += QChar(u'a' + n % 26);
        const QString memo = state.range(0) == 0   ? QStringLiteral("벨X memo ") + letters + u' '
                             : state.range(0) == 1 ? QStringLiteral("벨X]memo ") + QString(100, u'b') + u'['
                             : state.range(0) == 2 ? QStringLiteral("벨X]memo ") + letters + u'['
                                                   : QStringLiteral("벨X]memo ") + letters + u' ';
        reply += QStringLiteral("<menurzzs>ordno[%1]ordno tel[010-1234-%2]tel memo[%3]memo "
                                "<menurzz>mnu[짜장면]mnu qty[2]qty</menurzz><menurzz>mnu[탕수육]mnu qty[1]qty</menurzz>"
                                "</menurzzs>")
                     .arg(i)
                     .arg(i % 10000, 4, 10, QLatin1Char('0'))
                     .arg(memo);
    }
    for (auto _ : state) benchmark::DoNotOptimize(readAsABoard(reply));
    state.SetComplexityN(records);
}

// range(0) distinct tags: openings ("<t0><t1>…", shape 0) or closed blocks ("<t0>v</t0> …",
// shape 1).
QString distinctTags(qint64 count, qint64 shape) {
    QString tags;
    for (qint64 i = 0; i < count; ++i) tags += (shape == 0 ? QStringLiteral("<t%1>") : QStringLiteral("<t%1>v</t%1> ")).arg(i);
    return tags;
}

// A memo of distinct tags (range(1): their shape) that ends its record early, in a list of 500
// records, read as a board reads it: the list, and the shaped record by itself as its formatter
// reads it. Four times the tags cost about four times the time.
void BM_ReadListWithDistinctTags(benchmark::State& state) {
    const QString reply =
        listWithFirstMemo(QStringLiteral("x]memo ") + distinctTags(state.range(0), state.range(1)) + QStringLiteral(" </menurzzs> zzz["));
    QString first;
    ForEachListRecord(reply, [&first](QStringView record) {
        first = record.toString();
        return false;
    });
    for (auto _ : state) {
        qsizetype total = readAsABoard(reply);
        ForgetTaggedReadPositions();
        total += FormatTakeoutRow(first, QStringLiteral("N"), QString()).cells.size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// The same tags in a member's memo, read as the points window reads its look-up: the member's
// fields in its record (range(2) 0) or at the head (1), where the tags stand at the reply's own
// level.
void BM_ReadMemberLookupWithDistinctTags(benchmark::State& state) {
    const QString fields = QStringLiteral("nums[7]nums name[김단골]name phone[01012345678]phone memo[a]memo ") +
                           distinctTags(state.range(0), state.range(1)) +
                           QStringLiteral(" memo[]memo pointnumbers[3500]pointnumbers minscore[1000]minscore pcash[5]pcash "
                                          "pcard[3]pcard scashcard[2]scashcard");
    const QString coupon = QStringLiteral("<couponrzz>num[11]num couponname[첫방문]couponname USE[Y]USE</couponrzz>");
    const QString reply = state.range(2) == 0 ? QStringLiteral("<menurzzs>") + fields + QStringLiteral("</menurzzs>") + coupon
                                              : fields + QStringLiteral(" <menurzzs>nums[7]nums</menurzzs>") + coupon;
    for (auto _ : state) {
        ForgetTaggedReadPositions();
        benchmark::DoNotOptimize(ReadMemberLookupReply(reply, QStringLiteral("01012345678")).coupons.size());
    }
    state.SetComplexityN(state.range(0));
}

// The same tags in an order's own reply (range(1): their shape), read as a detail window and a
// slip read it: at the reply's own level.
void BM_ReadDetailWithDistinctTags(benchmark::State& state) {
    const QString reply = QStringLiteral("성공 num[11]num phone[01012345678]phone requestname[홍길동]requestname memo[x]memo ") +
                          distinctTags(state.range(0), state.range(1)) + QStringLiteral(" memo[]memo totalprice[18000]totalprice ");
    for (auto _ : state) {
        ForgetTaggedReadPositions();
        qsizetype total = ReplyShaped(reply) ? 1 : 0;
        for (const char* name : {"num", "phone", "requestname", "memo", "totalprice"})
            total += NamedField(reply, QString::fromLatin1(name)).value_or(QString()).size();
        benchmark::DoNotOptimize(total);
    }
    state.SetComplexityN(state.range(0));
}

// One member given in its record and again at the head, each with as many distinct fields: the
// agreement of the two costs in proportion to the fields.
void BM_ReadMemberInRecordAndHead(benchmark::State& state) {
    QString fields;
    for (int i = 0; i < state.range(0); ++i) fields += QStringLiteral("f%1[%1]f%1 ").arg(i);
    const QString reply = QStringLiteral("<menurzzs>nums[7]nums name[김단골]name ") + fields +
                          QStringLiteral("</menurzzs> nums[7]nums name[김단골]name pointnumbers[3500]pointnumbers ") + fields;
    for (auto _ : state) {
        ForgetTaggedReadPositions();
        benchmark::DoNotOptimize(ReadMemberLookupReply(reply, QStringLiteral("01012345678")).member.name.size());
    }
    state.SetComplexityN(state.range(0));
}

// A memo that ends itself and puts range(0) distinct fields at its record's level ("x]memo a0[1]a0
// a1[1]a1 … memo[x"), in a takeout list of 500 records, read as a board's refresh reads it: the
// list cut into its records with their shapes, each record's number, and each record's row made
// by the board's formatter once (a shaped record's cells are also the facts its own reply
// weighs). Four times the fields cost about four times the time.
void BM_BoardRowsOfARecordWithDistinctFields(benchmark::State& state) {
    QString fields;
    for (int i = 0; i < state.range(0); ++i) fields += QStringLiteral("a%1[1]a%1 ").arg(i);
    const QString reply = listWithFirstMemo(QStringLiteral("x]memo ") + fields + QStringLiteral("memo[x"));
    for (auto _ : state) {
        ForgetTaggedReadPositions();
        QList<QStringView> records;
        QList<bool> shaped;
        ForEachListRecord(
            reply,
            [&records](QStringView record) {
                records.append(record);
                return true;
            },
            nullptr, &shaped);
        qsizetype total = 0;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString record = records[i].toString();
            total += RecordOrderNumber(records[i], shaped.value(i)).size();
            total += FormatTakeoutRow(record, QStringLiteral("N"), QString()).cells.size();
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["characters"] = double(reply.size());
    state.SetComplexityN(state.range(0));
}

}  // namespace

BENCHMARK(BM_BoardRowsOfARecordWithDistinctFields)
    ->Arg(10000)
    ->Arg(40000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListWithDistinctTags)->ArgsProduct({{5000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMemberLookupWithDistinctTags)->ArgsProduct({{5000, 20000}, {0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDetailWithDistinctTags)->ArgsProduct({{5000, 20000}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadMemberInRecordAndHead)->Arg(5000)->Arg(20000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListWithSelfEndingMemo)
    ->ArgsProduct({{0, 1, 2}, {2 << 10, 16 << 10, 64 << 10}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDetailWithSelfEndingMemo)
    ->ArgsProduct({{0, 1, 2}, {16 << 10, 64 << 10}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListWithEveryMemoOpening)
    ->ArgsProduct({{0, 1, 2, 3}, {1000, 5000}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListWithLongRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkListRecords)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListReply)->Arg(1000)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
