#pragma once
// Replies of every kind staff act on, generated from a known truth and read back through the
// program's own readers: the order details of the four boards (their windows, slips and own-order
// checks), the four boards' lists (their rows, counts and the poll's view of each record), the
// order entries' member look-up by phone and the points dialog's member look-up with coupons.
//
// Each reply is written from a truth the generator made: its fields in a shuffled order (per reply
// and per record), ordinary texts or texts typed to look like the reply's own markup in its
// customers' fields (typed fields, closing markers of the reply's fields, record and block tags
// open and closed, fields left open, in one field or spread over two). The check asks every
// reader: either what it read is the truth, the typed fields aside, or it judged the reply (in a
// list: that record alone) shaped. An ordinary text (one holding no closing marker of a field its
// reply gives and no tag of its reply's kind) always reads whole. The truth is only ever what the
// generator wrote: no reader under test is asked what it is.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <random>

namespace reply_generator {

// Where the generator's choices come from: a seeded stream, or a fuzzer's bytes.
class Choices {
public:
    virtual ~Choices() = default;
    // A number from 0 to n - 1 (n >= 1).
    virtual quint32 below(quint32 n) = 0;
    bool chance(int percent) { return below(100) < quint32(percent); }
};

class SeededChoices : public Choices {
public:
    explicit SeededChoices(quint64 seed) : m_random(seed) {}
    quint32 below(quint32 n) override { return n <= 1 ? 0 : quint32(m_random() % n); }

private:
    std::mt19937_64 m_random;
};

// Each choice takes the next byte or two; once they run out every choice is the first.
class ByteChoices : public Choices {
public:
    ByteChoices(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    quint32 below(quint32 n) override;

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

enum class ReplyKind {
    TakeoutDetail,
    DeliveryDetail,
    ReservationDetail,
    WaitingDetail,
    TakeoutList,
    DeliveryList,
    ReservationList,
    WaitingList,
    MemberByPhone,
    MemberPoints,
};
inline constexpr int kReplyKinds = 10;
QString ReplyKindName(ReplyKind kind);

// What the checks saw.
struct Tally {
    qint64 replies = 0;
    qint64 ordinary = 0;      // replies whose customers' texts were all ordinary
    qint64 hostile = 0;       // replies with a typed text
    qint64 judged = 0;        // of those, replies (lists: records) a reader judged shaped
    qint64 readAsTruth = 0;   // of those, replies (records) every reader read as the truth, the typed fields aside
    qint64 extraRecords = 0;  // lists where a typed record tag made records of its own (more than the head counts)
    qint64 extraShaped = 0;   // of those, lists where the typer's record and the extra ones were all judged shaped
    QStringList failures;     // what went wrong, with the reply
};

// One reply of the kind made from the choices and read back; what failed goes into the tally.
void GenerateAndCheck(ReplyKind kind, Choices& choices, Tally& tally);

}  // namespace reply_generator
