// Replies of every kind staff act on, generated from a known truth in shuffled field orders with
// ordinary and typed texts in their customers' fields, read through the program's own readers:
// each reads as the truth (the typed fields aside) or is judged shaped (a list's record alone),
// every other record of a list reads as its truth, and an ordinary text always reads whole. The
// same generator runs under the fuzzer (tests/fuzz/fuzz_reply_readers.cpp) for longer runs.
#include "support/reply_generator.h"
#include "support/temp_program_folder.h"

#include <cstdio>

#include <gtest/gtest.h>

namespace generated_replies_read_as_written_test {

using namespace reply_generator;

class GeneratedReplies : public TempProgramFolder {};

TEST_F(GeneratedReplies, ReadAsTheirTruthOrAreJudgedShaped) {
    // A fixed seed: the same replies every run. Each kind gets the same share. A longer run (for a
    // change to the readers) sets KV_REPLY_ROUNDS and KV_REPLY_SEED.
    const quint64 seed = qEnvironmentVariableIsSet("KV_REPLY_SEED") ? qEnvironmentVariable("KV_REPLY_SEED").toULongLong() : 0x5EED0111;
    SeededChoices choices(seed);
    const int rounds = qEnvironmentVariableIntValue("KV_REPLY_ROUNDS") > 0 ? qEnvironmentVariableIntValue("KV_REPLY_ROUNDS") : 1000;
    Tally byKind[kReplyKinds];
    for (int round = 0; round < rounds; ++round)
        for (int k = 0; k < kReplyKinds; ++k) GenerateAndCheck(ReplyKind(k), choices, byKind[k]);
    qint64 readAsTruth = 0;
    for (int k = 0; k < kReplyKinds; ++k) {
        const Tally& t = byKind[k];
        SCOPED_TRACE(ReplyKindName(ReplyKind(k)).toStdString());
        std::printf("%-28s %6lld replies: %5lld ordinary, %5lld typed (%5lld judged shaped, %5lld read as written, "
                    "%4lld with records of their own, %4lld of them shaped)\n",
                    qPrintable(ReplyKindName(ReplyKind(k))), t.replies, t.ordinary, t.hostile, t.judged, t.readAsTruth,
                    t.extraRecords, t.extraShaped);
        EXPECT_TRUE(t.failures.isEmpty()) << t.failures.size() << " of " << t.replies << " replies, the first:\n"
                                          << t.failures.mid(0, 3).join(QStringLiteral("\n")).toStdString();
        // The generator made what it is for: ordinary replies, and typed ones judged shaped.
        EXPECT_GT(t.ordinary, rounds / 40);
        EXPECT_GT(t.judged, rounds / 10);
        readAsTruth += t.readAsTruth;
    }
    // And typed ones that read as written (a typed text need not shape a reply).
    EXPECT_GT(readAsTruth, rounds / 10);
}

}  // namespace generated_replies_read_as_written_test
