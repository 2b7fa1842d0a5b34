// The reply generator of tests/support driven by the fuzzer's bytes: the first byte picks the kind
// of reply, the rest the generator's choices (its truth, its field orders, its customers' texts).
// Each reply is read through the program's own readers and checked against the truth; a reply
// that neither reads as written nor is judged shaped stops the run with its text.
#include "support/reply_generator.h"

#include <QByteArray>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    using namespace reply_generator;
    ByteChoices choices(data + 1, size - 1);
    Tally tally;
    GenerateAndCheck(ReplyKind(data[0] % kReplyKinds), choices, tally);
    if (!tally.failures.isEmpty()) {
        std::fprintf(stderr, "%s\n", tally.failures.first().toUtf8().constData());
        std::abort();
    }
    return 0;
}
