// Reading a whole list reply: count the records, read record i of n in turn, then the fields
// of each record; and the boards' walk of a list's records in place. The time must grow
// linearly with n.
#include "common/tagged_reply.h"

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
    const QStringList names{QStringLiteral("ordno"), QStringLiteral("tel"), QStringLiteral("memo")};
    for (auto _ : state) {
        ForgetTaggedReadPositions();
        qsizetype total = ReplyShaped(reply) ? 1 : 0;
        QList<bool> shaped;
        RecordFieldFinder finder(names);
        ForEachListRecord(
            reply,
            [&](QStringView record) {
                finder.find(record);
                total += finder.value(0).size() + finder.value(1).size() + finder.value(2).size();
                return true;
            },
            nullptr, &shaped);
        benchmark::DoNotOptimize(total);
    }
}

}  // namespace

BENCHMARK(BM_ReadListWithLongRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WalkListRecords)->Arg(1000)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadListReply)->Arg(1000)->Arg(2500)->Arg(5000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
