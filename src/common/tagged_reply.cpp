#include "common/tagged_reply.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/settings_store.h"

#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStringView>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#ifdef __SSE2__
#include <emmintrin.h>
#endif
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace {

inline bool isTagChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'_';
}

// Whether c may stand in a field's name: some fields have Korean names ("번호").
inline bool nameChar(QChar c) { return c.unicode() < 0x80 ? isTagChar(c) : c.isLetterOrNumber(); }

// Name characters are judged by code point: a letter outside the BMP is two UTF-16 units, and
// either alone is no letter. How many units the name character at `i` takes (0: none). A high
// surrogate that ends a piece with more to come may begin a letter: it counts, so the reading
// waits for the next piece.
inline int nameCharSize(QStringView t, qsizetype i, bool atEnd = true) {
    const QChar c = t[i];
    if (!c.isSurrogate()) return nameChar(c) ? 1 : 0;
    if (c.isHighSurrogate()) {
        if (i + 1 == t.size()) return atEnd ? 0 : 1;
        const QChar low = t[i + 1];
        return low.isLowSurrogate() && QChar::isLetterOrNumber(QChar::surrogateToUcs4(c, low)) ? 2 : 0;
    }
    return 0;
}
[[gnu::always_inline]] inline bool asciiNameChar(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}
// Where the run of name characters that starts at `i` ends. Names are mostly ASCII: those
// characters are judged in place.
[[gnu::always_inline]] inline qsizetype nameRunEnd(QStringView t, qsizetype i, bool atEnd = true) {
    const char16_t* d = t.utf16();
    const qsizetype n = t.size();
    while (i < n) {
        if (d[i] < 0x80) {
            if (!asciiNameChar(d[i])) break;
            ++i;
            continue;
        }
        const int size = nameCharSize(t, i, atEnd);
        if (size == 0) break;
        i += size;
    }
    return qMin(i, n);
}
// Where the run of name characters that ends at `i` starts, no earlier than `low`.
[[gnu::always_inline]] inline qsizetype nameRunStart(QStringView t, qsizetype i, qsizetype low) {
    const char16_t* d = t.utf16();
    while (i > low) {
        const char16_t c = d[i - 1];
        if (c < 0x80) {
            if (!asciiNameChar(c)) break;
            --i;
        } else if (QChar::isLowSurrogate(c) && i - 2 >= low && QChar::isHighSurrogate(d[i - 2]) && nameCharSize(t, i - 2) == 2) {
            i -= 2;
        } else if (!QChar::isSurrogate(c) && nameChar(QChar(c))) {
            --i;
        } else {
            break;
        }
    }
    return i;
}
// Whether the text starts with the prefix. Tags and names are a few characters: they are compared
// in place, where the library's search costs a call and its set-up for each "<" or "]" of a list.
[[gnu::always_inline]] inline bool startsWithShort(QStringView text, QStringView prefix) {
    if (text.size() < prefix.size()) return false;
    const char16_t* t = text.utf16();
    const char16_t* p = prefix.utf16();
    for (qsizetype i = 0; i < prefix.size(); ++i)
        if (t[i] != p[i]) return false;
    return true;
}
// Where `c` first stands in [from, to) of the text; -1 for nowhere. Most values are short: those
// are looked through in place.
[[gnu::always_inline]] inline qsizetype findIn(QStringView t, char16_t c, qsizetype from, qsizetype to) {
    if (to - from > 32) return t.first(to).indexOf(QChar(c), from);
    const char16_t* d = t.utf16();
    for (qsizetype i = from; i < to; ++i)
        if (d[i] == c) return i;
    return -1;
}

// A polynomial hash of text, kept per prefix so that any piece of it is hashed at once: the
// suffixes of a long name are compared with the runs after each closing marker in one pass.
// Equal hashes are confirmed by comparing the texts.
class PrefixHash {
public:
    static constexpr quint64 kBase = 1000003;
    explicit PrefixHash(QStringView t) : m_hash(t.size() + 1), m_power(t.size() + 1) {
        m_hash[0] = 0;
        m_power[0] = 1;
        for (qsizetype i = 0; i < t.size(); ++i) {
            m_hash[i + 1] = m_hash[i] * kBase + t[i].unicode() + 1;
            m_power[i + 1] = m_power[i] * kBase;
        }
    }
    quint64 of(qsizetype from, qsizetype to) const { return m_hash[to] - m_hash[from] * m_power[to - from]; }

private:
    QVarLengthArray<quint64, 64> m_hash, m_power;
};

// A polynomial hash of text modulo 2^61 - 1, its base drawn once per process: no typed text can be
// built to make many runs hash alike. Equal hashes are confirmed by comparing the texts.
struct TextHash {
    static constexpr quint64 kModulus = (quint64(1) << 61) - 1;
    static quint64 base() {
        static const quint64 drawn = (QRandomGenerator::global()->generate64() % (kModulus - (quint64(1) << 32))) + (quint64(1) << 32);
        return drawn;
    }
    static quint64 times(quint64 a, quint64 b) {
        const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
        const quint64 r = quint64(product & kModulus) + quint64(product >> 61);
        return r >= kModulus ? r - kModulus : r;
    }
    // The hash of the text so far followed by c.
    static quint64 step(quint64 hash, char16_t c, quint64 b) {
        const quint64 r = times(hash, b) + c + 1;
        return r >= kModulus ? r - kModulus : r;
    }
    static quint64 of(QStringView t) {
        const quint64 b = base();
        quint64 hash = 0;
        for (const QChar c : t) hash = step(hash, c.unicode(), b);
        return hash;
    }
};

// Characters the searches for closing markers looked at on this thread (TaggedClosingSearchWork).
thread_local qint64 t_closingSearchWork = 0;
// Names and tags the look-ups compared, and nodes the walks for a field passed, on this thread
// (TaggedReadingSteps).
thread_local qint64 t_readingSteps = 0;

// The closing markers of a text from some point on, indexed by the run of name characters after
// each "]": whether a name closes there, and the longest suffix of a name that does, are answered
// at the cost of the name's length, not of a pass over the rest of the text. A walk builds it
// once, when it first meets a name that never closes; the openings before it cost no index.
class ClosingRuns {
public:
    // Whether it indexes the piece from `from` on (positions in the piece).
    bool covers(QStringView piece, qsizetype from) const {
        return m_built && piece.utf16() == m_text.utf16() && piece.size() == m_text.size() && from >= m_from;
    }
    ClosingRuns() = default;
    ClosingRuns(const ClosingRuns&) = delete;
    ClosingRuns& operator=(const ClosingRuns&) = delete;
    ~ClosingRuns() {
        if (m_entries.capacity() > spare().capacity()) spare().swap(m_entries);
    }
    void build(QStringView piece, qsizetype from) {
        m_text = piece;
        m_from = from;
        m_built = true;
        if (m_entries.capacity() == 0) m_entries.swap(spare());
        m_entries.clear();
        m_groups.clear();
        m_runLengths.clear();
        m_longestGlued = 0;
        const quint64 b = TextHash::base();
        for (qsizetype at = piece.indexOf(u']', from); at >= 0; at = piece.indexOf(u']', at + 1)) {
            const qsizetype runEnd = nameRunEnd(piece, at + 1);
            const qsizetype run = runEnd - at - 1;
            if (run == 0) continue;
            // A run that opens a glued field closes every name it begins with.
            const bool glued = runEnd < piece.size() && piece[runEnd] == u'[';
            if (glued) {
                m_longestGlued = qMax(m_longestGlued, run);
            } else {
                if (run >= m_runLengths.size()) m_runLengths.resize(run + 1, false);
                m_runLengths[run] = true;
            }
            quint64 hash = 0;
            for (qsizetype i = at + 1; i < runEnd; ++i) {
                hash = TextHash::step(hash, piece[i].unicode(), b);
                if (!glued && i + 1 < runEnd) continue;
                // The "]"s come in order: each hash's entries stand in the order of the text.
                const int index = int(m_entries.size());
                m_entries.push_back({int(at), int(run), -1, glued});
                Group& g = m_groups[hash];
                if (g.first < 0)
                    g.first = g.next = index;
                else
                    m_entries[size_t(g.last)].next = index;
                g.last = index;
            }
            at = runEnd - 1;
        }
        t_closingSearchWork += piece.size() - from;
    }
    // Whether `name` closes at or after `from`: a run that is the name, or begins with it and
    // opens a glued field. The openings asked about come in the order of the text.
    bool closes(QStringView name, qsizetype from) {
        t_closingSearchWork += name.size();
        if (!mayClose(name.size())) return false;
        for (int i = firstFrom(TextHash::of(name), from); i >= 0; i = m_entries[size_t(i)].next)
            if (closesAt(m_entries[size_t(i)], name)) return true;
        return false;
    }
    // The longest suffix of `whole` shorter than it that closes at or after `from`: the "]" of its
    // first closing and its length; size 0 when none does.
    std::pair<qsizetype, qsizetype> longestSuffix(QStringView whole, qsizetype from) {
        t_closingSearchWork += whole.size();
        // No suffix longer than the longest run closes: only those are hashed, from the name's end.
        const qsizetype longest = qMin(whole.size() - 1, qMax(m_longestGlued, m_runLengths.size() - 1));
        QVarLengthArray<quint64, 64> suffixHash(longest + 1);
        const quint64 b = TextHash::base();
        quint64 power = 1;
        for (qsizetype size = 1; size <= longest; ++size) {
            const quint64 first = TextHash::times(whole[whole.size() - size].unicode() + 1, power);
            suffixHash[size] = (size == 1 ? 0 : suffixHash[size - 1]) + first;
            if (suffixHash[size] >= TextHash::kModulus) suffixHash[size] -= TextHash::kModulus;
            power = TextHash::times(power, b);
        }
        for (qsizetype size = longest; size > 0; --size) {
            if (!mayClose(size)) continue;
            const QStringView suffix = whole.last(size);
            for (int i = firstFrom(suffixHash[size], from); i >= 0; i = m_entries[size_t(i)].next) {
                const Entry& e = m_entries[size_t(i)];
                if (!closesAt(e, suffix)) continue;
                // A text that ends inside the whole name's closing marker ("timeeffect[15]t") was
                // cut there: that is no closing of a shorter name.
                if (!e.glued && e.at + 1 + e.run == m_text.size() && whole.startsWith(suffix)) continue;
                return {e.at, size};
            }
        }
        return {-1, 0};
    }

private:
    // Positions are ints, as a reading's nodes hold them.
    struct Entry {
        int at;    // the "]"
        int run;   // the length of the run after it
        int next;  // the next entry of the same hash; -1: none
        bool glued;
    };
    struct Group {
        int first = -1, last = -1;
        int next = -1;  // the first entry not passed by the openings asked about so far
    };
    // The entries' memory, kept on the thread between walks: a list's board reads its reply
    // several times a refresh, and memory taken afresh each time costs more than the index.
    static std::vector<Entry>& spare() {
        thread_local std::vector<Entry> kept;
        return kept;
    }
    // Whether some run may close a name of this length: most lengths close nothing.
    bool mayClose(qsizetype size) const {
        return size <= m_longestGlued || (size < m_runLengths.size() && m_runLengths[size]);
    }
    // The first entry of a hash at or after `from`. The openings come in order, so what one
    // passed no later one looks at again.
    int firstFrom(quint64 hash, qsizetype from) {
        const auto found = m_groups.find(hash);
        if (found == m_groups.end()) return -1;
        int& i = found->next;
        while (i >= 0 && m_entries[size_t(i)].at < from) i = m_entries[size_t(i)].next;
        return i;
    }
    bool closesAt(const Entry& e, QStringView name) const {
        return (e.glued ? e.run >= name.size() : e.run == name.size()) && m_text.sliced(e.at + 1, name.size()) == name;
    }

    QStringView m_text;
    qsizetype m_from = 0;
    bool m_built = false;
    std::vector<Entry> m_entries;
    QHash<quint64, Group> m_groups;
    QList<bool> m_runLengths;      // the lengths of the runs that open no glued field
    qsizetype m_longestGlued = 0;  // the longest run that does
};

// Longer names in angle brackets are no block tags of the replies.
constexpr qsizetype kLongestTag = 64;

// What a walk tells its sink; a sink hides the events it listens to.
//   field(nameStart, nameEnd, valueEnd, closed, end): a field, its value from nameEnd + 1;
//   open(tagStart, nameStart, nameEnd, valueStart) and close(valueEnd, end, closed): a block;
//   stray(at): an end tag of no open block; bare(at): a closing marker ("]" and a name) among
//   the bare words; heldBracket(): the field about to be told may hold a closing marker in its
//   value ("]" and a name character, or it was cut); heldTag(): its value may hold a "<";
//   shortened(): its opening was read by the end of a longer name that never closed.
//   stop() ends the walk early.
struct WalkSink {
    bool stop() const { return false; }
    void heldBracket() {}
    void heldTag() {}
    void shortened() {}
    void field(qsizetype, qsizetype, qsizetype, bool, qsizetype) {}
    void open(qsizetype, qsizetype, qsizetype, qsizetype) {}
    void close(qsizetype, qsizetype, bool) {}
    void stray(qsizetype) {}
    void bare(qsizetype) {}
};

// The reading of a text that may come in pieces: the same tokens whether the text is whole or
// arrives a piece at a time. Positions are counted from the whole text's start; `base` is where
// the piece at hand starts in it.
class Walker {
public:
    // Reads what the piece holds; stops where a token runs past it (unless atEnd).
    template <class Sink>
    void run(QStringView piece, qsizetype base, bool atEnd, Sink& sink);
    // Whether an opening was read by the end of its name only (a word glued before it).
    bool reglued() const { return m_reglued; }

private:
    enum { kNone = -1, kMore = -2 };
    qsizetype findClosing(QStringView piece, qsizetype base, bool atEnd);
    qsizetype searchClosing(QStringView piece, qsizetype base, QStringView name, bool atEnd);
    struct LongestClosing {
        qsizetype at = -1;    // the "]" of its first closing marker
        qsizetype size = 0;   // the suffix's length
    };
    static LongestClosing longestClosingSuffix(QStringView text, qsizetype from, QStringView whole);
    template <class Sink>
    void closeAll(qsizetype at, Sink& sink);

    // The blocks open, outermost first. A reply's own are a few levels deep; a customer may type
    // thousands of tags, each opening inside the one before: past a few levels the levels of each
    // tag are kept by name, so finding a tag's innermost block costs a look-up, not a pass. The
    // names are held on one stack of characters, as the levels open and close: a list opens
    // thousands, and each costs its few characters, not an allocation or a slot of the longest.
    class OpenTags {
    public:
        bool isEmpty() const { return m_tags.isEmpty(); }
        qsizetype size() const { return m_tags.size(); }
        QStringView back() const { return view(m_tags.size() - 1); }
        void push(QStringView tag) {
            m_tags.push_back(OpenTag{m_names.size(), tag.size()});
            m_names.append(tag.utf16(), tag.size());
            if (m_indexed) {
                m_levels[key(tag)].push_back(m_tags.size() - 1);
            } else if (m_tags.size() > kScannedLevels) {
                m_indexed = true;
                for (qsizetype i = 0; i < m_tags.size(); ++i) m_levels[key(view(i))].push_back(i);
            }
        }
        void pop() {
            if (m_indexed) {
                // The innermost level is the last one noted under its key.
                const auto it = m_levels.find(key(back()));
                it->pop_back();
                if (it->isEmpty()) m_levels.erase(it);
            }
            m_names.resize(m_tags.back().start);
            m_tags.pop_back();
        }
        // The innermost open level of the tag; -1 for none.
        qsizetype innermost(QStringView tag) const {
            if (m_indexed) {
                const auto it = m_levels.constFind(key(tag));
                if (it == m_levels.cend()) return -1;
                // Tags whose keys collide share a list; it is in level order.
                for (qsizetype i = it->size() - 1; i >= 0; --i)
                    if (view((*it)[i]) == tag) return (*it)[i];
                return -1;
            }
            qsizetype level = m_tags.size() - 1;
            while (level >= 0 && view(level) != tag) --level;
            return level;
        }

    private:
        struct OpenTag {
            qsizetype start, size;  // its name on the stack of characters
        };
        QStringView view(qsizetype level) const {
            const OpenTag& t = m_tags[level];
            return QStringView(m_names.constData() + t.start, t.size);
        }
        static constexpr qsizetype kScannedLevels = 16;
        // Levels are noted by a hash of their tag, so thousands of typed tags cost no string each.
        static size_t key(QStringView tag) { return qHash(tag, size_t(0x9e3779b97f4a7c15ull)); }
        QVarLengthArray<OpenTag, 8> m_tags;
        QVarLengthArray<char16_t, 64> m_names;
        QHash<size_t, QVarLengthArray<qsizetype, 2>> m_levels;
        bool m_indexed = false;
    };
    OpenTags m_tags;
    qsizetype m_pos = 0;          // where the search for the next token goes on
    qsizetype m_tokenEnd = 0;     // where the last token ended: a name cannot start before it
    bool m_inField = false;       // a field whose closing marker is still looked for
    bool m_held = false;          // its value holds "]" and a name character
    bool m_lt = false;            // its value may hold a "<"
    // The next "]" from `from` on (-1: none), noting a "<" passed on the way.
    qsizetype nextBracket(QStringView piece, qsizetype from);
    qsizetype m_nameStart = 0, m_nameEnd = 0, m_searchFrom = 0;
    // The closing markers from where names were found never closing, once looking for them
    // through the rest of the text cost more than the text: no later opening looks again.
    ClosingRuns m_runs;
    qsizetype m_unindexed = 0;  // what the searches that found no closing looked through before
    bool m_reglued = false;
    bool m_shortened = false;     // the field read ends a longer name that never closed
    bool m_done = false;
};

// Where "]" or "<" first stands from `from` on (-1: nowhere): a value's closing marker is looked
// for and a "<" in it noted in the same pass, eight characters at a time.
inline qsizetype findBracketOrTag(QStringView t, qsizetype from) {
    const char16_t* d = t.utf16();
    const qsizetype n = t.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i bracket = _mm_set1_epi16(short(u']')), tag = _mm_set1_epi16(short(u'<'));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, bracket), _mm_cmpeq_epi16(v, tag)));
        if (mask != 0) return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (d[i] == u']' || d[i] == u'<') return i;
    return -1;
}

// Where `c` first stands from `from` on (-1: nowhere), eight characters at a time: a list's "<"
// stand a few dozen characters apart, where a search through the library costs its set-up each.
inline qsizetype findChar(QStringView t, qsizetype from, char16_t c) {
    const char16_t* d = t.utf16();
    const qsizetype n = t.size();
    qsizetype i = from;
#ifdef __SSE2__
    const __m128i wanted = _mm_set1_epi16(short(c));
    for (; i + 8 <= n; i += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(v, wanted));
        if (mask != 0) return i + (__builtin_ctz(unsigned(mask)) >> 1);
    }
#endif
    for (; i < n; ++i)
        if (d[i] == c) return i;
    return -1;
}

qsizetype Walker::nextBracket(QStringView piece, qsizetype from) {
    if (m_lt) return findChar(piece, from, u']');
    const qsizetype at = findBracketOrTag(piece, from);
    if (at < 0 || piece[at] == u']') return at;
    m_lt = true;
    return findChar(piece, at + 1, u']');
}

// The "]" of the first closing marker of `name` from m_searchFrom on; kMore where the piece may
// end inside one (m_searchFrom then says where to look again), kNone where none comes. A search
// that finds its closing looks through the value it ends, which the walk then passes; one that
// finds none would look through the rest of the text, so that is done once per walk and indexed.
qsizetype Walker::searchClosing(QStringView piece, qsizetype base, QStringView name, bool atEnd) {
    const qsizetype from = m_searchFrom;
    if (atEnd && m_runs.covers(piece, from - base) && !m_runs.closes(name, from - base)) return kNone;
    for (qsizetype at = nextBracket(piece, from - base); at >= 0; at = nextBracket(piece, at + 1)) {
        const QStringView rest = piece.sliced(at + 1);
        if (!startsWithShort(rest, name)) {
            // A marker cut by the piece's end: looked at again with the next piece.
            if (!atEnd && name.startsWith(rest)) {
                t_closingSearchWork += base + at - from;
                m_searchFrom = base + at;
                return kMore;
            }
            m_held = m_held || (!rest.isEmpty() && nameCharSize(piece, at + 1, atEnd) > 0);
            continue;
        }
        const qsizetype run = nameRunEnd(piece, at + 1 + name.size(), atEnd);
        if (run == piece.size() && !atEnd) {
            t_closingSearchWork += base + at - from;
            m_searchFrom = base + at;
            return kMore;
        }
        if (run == at + 1 + name.size() || (run < piece.size() && piece[run] == u'[')) {
            t_closingSearchWork += base + at - from;
            return base + at;
        }
        m_held = true;
    }
    t_closingSearchWork += base + piece.size() - from;
    if (!atEnd) {
        m_searchFrom = base + piece.size();
        return kMore;
    }
    // A text with one such name (a word glued before a field) is looked through once more; one
    // with many is indexed.
    m_unindexed += base + piece.size() - from;
    if (!m_runs.covers(piece, from - base) && m_unindexed > piece.size()) m_runs.build(piece, m_nameEnd + 1 - base);
    return kNone;
}

qsizetype Walker::findClosing(QStringView piece, qsizetype base, bool atEnd) {
    const qsizetype at =
        searchClosing(piece, base, piece.sliced(m_nameStart - base, m_nameEnd - m_nameStart), atEnd);
    if (at != kNone) return at;
    // The whole name never closes: the longest name that ends it and closes is the field's, at its
    // first closing, and what stands before it a bare word glued to it. A suffix closes where the
    // run after a "]" is that suffix, or begins with it and opens a glued field.
    const QStringView whole = piece.sliced(m_nameStart - base, m_nameEnd - m_nameStart);
    qsizetype found = -1, size = 0;
    if (m_runs.covers(piece, m_nameEnd + 1 - base)) {
        std::tie(found, size) = m_runs.longestSuffix(whole, m_nameEnd + 1 - base);
    } else {
        const LongestClosing longest = longestClosingSuffix(piece, m_nameEnd + 1 - base, whole);
        found = longest.at;
        size = longest.size;
        m_unindexed += piece.size() - (m_nameEnd + 1 - base);
        t_closingSearchWork += piece.size() - (m_nameEnd + 1 - base);
    }
    if (size == 0) return kNone;
    m_nameStart = m_nameEnd - size;
    m_reglued = m_shortened = true;
    m_held = m_lt = true;  // what the value holds was not all looked through for this name
    return base + found;
}

Walker::LongestClosing Walker::longestClosingSuffix(QStringView text, qsizetype from, QStringView whole) {
    // One pass over the closing markers after the opening: the run of name characters after each
    // "]" is compared with the name's suffixes by their hashes, so a long name costs no pass per
    // suffix. A suffix closes where the run is that suffix, or begins with it and opens a glued
    // field. The longest suffix that closes anywhere wins, at its first closing.
    LongestClosing best;
    if (whole.size() < 2) return best;
    const PrefixHash name(whole);
    std::optional<PrefixHash> runHash;
    for (qsizetype at = text.indexOf(u']', from); at >= 0; at = text.indexOf(u']', at + 1)) {
        const qsizetype runStart = at + 1, runEnd = nameRunEnd(text, runStart);
        const qsizetype run = runEnd - runStart;
        if (run == 0) continue;
        const auto suffixIs = [&](qsizetype size, quint64 hash) {
            return size > best.size && size < whole.size() && hash == name.of(whole.size() - size, whole.size()) &&
                   text.sliced(runStart, size) == whole.last(size);
        };
        if (runEnd < text.size() && text[runEnd] == u'[') {
            // Any suffix the run begins with: the longest first.
            runHash.emplace(text.sliced(runStart, qMin(run, whole.size() - 1)));
            for (qsizetype size = qMin(run, whole.size() - 1); size > best.size; --size)
                if (suffixIs(size, runHash->of(0, size))) {
                    best = {at, size};
                    break;
                }
        } else if (run < whole.size() && suffixIs(run, PrefixHash(text.sliced(runStart, run)).of(0, run))) {
            // A text that ends inside the whole name's closing marker ("timeeffect[15]t") was cut
            // there: that is no closing of a shorter name.
            if (runEnd == text.size() && whole.startsWith(text.sliced(runStart))) continue;
            best = {at, run};
        }
        if (best.size == whole.size() - 1) break;  // no longer one can come
    }
    return best;
}

template <class Sink>
void Walker::closeAll(qsizetype at, Sink& sink) {
    while (!m_tags.isEmpty()) {
        m_tags.pop();
        sink.close(at, at, false);
    }
}

template <class Sink>
void Walker::run(QStringView piece, qsizetype base, bool atEnd, Sink& sink) {
    const qsizetype end = base + piece.size();
    const auto ch = [&](qsizetype p) { return piece[p - base]; };
    while (!m_done) {
        if (sink.stop()) {
            m_done = true;
            return;
        }
        if (m_inField) {
            const qsizetype close = findClosing(piece, base, atEnd);
            if (close == kMore) return;
            const qsizetype nameSize = m_nameEnd - m_nameStart;
            qsizetype valueEnd = close;
            if (close == kNone) {
                // Cut: it runs to its block's end tag, or to the text's end outside blocks.
                valueEnd = end;
                if (!m_tags.isEmpty()) {
                    const QString endTag = QStringLiteral("</") + m_tags.back().toString() + u'>';
                    const qsizetype at = piece.indexOf(endTag, m_nameEnd + 1 - base);
                    if (at >= 0) valueEnd = base + at;
                }
            }
            m_inField = false;
            m_pos = m_tokenEnd = close == kNone ? valueEnd : close + 1 + nameSize;
            if (m_held || close == kNone) sink.heldBracket();
            if (m_lt || close == kNone) sink.heldTag();
            if (m_shortened) sink.shortened();
            sink.field(m_nameStart, m_nameEnd, valueEnd, close != kNone, m_pos);
            continue;
        }
        qsizetype p = m_pos;
        {
            const char16_t* data = reinterpret_cast<const char16_t*>(piece.data());
            qsizetype i = p - base;
            const qsizetype n = piece.size();
            while (i < n && data[i] != u'[' && data[i] != u'<' && data[i] != u']') ++i;
            p = base + i;
        }
        if (p == end) {
            m_pos = end;
            if (atEnd) {
                closeAll(end, sink);
                m_done = true;
            }
            return;
        }
        if (ch(p) == u']') {
            // A closing marker among the bare words: the server writes none there. Its name and
            // whatever is glued to it are bare words too: which field might open glued to it
            // cannot be told, and taking the whole run for a name may swallow the records after.
            const qsizetype e = base + nameRunEnd(piece, p + 1 - base, atEnd);
            if (e == end && !atEnd) {
                m_pos = p;
                return;
            }
            if (e > p + 1) sink.bare(p);
            m_pos = m_tokenEnd = e;
            continue;
        }
        if (ch(p) == u'[') {
            const qsizetype low = qMax(m_tokenEnd, base);
            const qsizetype s = base + nameRunStart(piece, p - base, low - base);
            if (s == p) {
                m_pos = p + 1;
                continue;
            }
            m_inField = true;
            m_held = m_lt = m_shortened = false;
            m_nameStart = s;
            m_nameEnd = p;
            m_searchFrom = p + 1;
            continue;
        }
        // "<": a block tag when a name and ">" follow.
        qsizetype j = p + 1;
        const bool closing = j < end && ch(j) == u'/';
        if (closing) ++j;
        const qsizetype nameStart = j;
        while (j < end && j - nameStart <= kLongestTag && isTagChar(ch(j))) ++j;
        if (j == end && !atEnd) {
            m_pos = p;
            return;
        }
        if (j == nameStart || j == end || ch(j) != u'>') {
            m_pos = p + 1;
            continue;
        }
        const QStringView tag = piece.sliced(nameStart - base, j - nameStart);
        const qsizetype after = j + 1;
        const qsizetype level = m_tags.innermost(tag);
        if (!closing) {
            // The next opening of an open block's tag ends that block, and the blocks inside it.
            if (level >= 0)
                while (qsizetype(m_tags.size()) > level) {
                    m_tags.pop();
                    sink.close(p, p, false);
                }
            m_tags.push(tag);
            sink.open(p, nameStart, j, after);
        } else {
            if (level < 0) {
                // An end tag of no open block is text, and a sign of a garbled reply or of a record
                // a value's text ended.
                sink.stray(p);
                m_pos = p + 1;
                continue;
            }
            while (qsizetype(m_tags.size()) > level + 1) {
                m_tags.pop();
                sink.close(p, p, false);
            }
            m_tags.pop();
            sink.close(p, after, true);
        }
        m_pos = m_tokenEnd = after;
    }
}

// Whether two texts are the same reply: the same buffer, or equal where a text holds none of
// its own (a literal, raw data), whose memory may hold other text later.
bool sameText(const QString& a, const QString& b) {
    return a.constData() == b.constData() && a.size() == b.size() && (a.isSharedWith(b) || a == b);
}

// A reply said once in the log for each of two things: a field given twice, a word glued to a field.
struct LoggedReply {
    QString text;
    void say(const QString& reply, const QString& what) {
        if (sameText(text, reply)) return;
        text = reply;
        WriteLog(QStringLiteral("TaggedReply ... ") + what + QStringLiteral(" (") + QString::number(reply.size()) +
                     QStringLiteral("자)"),
                 QStringLiteral("_WinHttp"));
    }
};
thread_local LoggedReply t_loggedTwice;
thread_local LoggedReply t_loggedGlued;

void logFieldTwice(const QString& text, QStringView name) {
    t_loggedTwice.say(text, QStringLiteral("같은 필드가 두 번 있습니다 (어느 것도 읽지 않습니다): ") + name.toString());
}

// A walk of a whole text, with the glued words it met said in the log.
template <class Sink>
void walkText(const QString& text, Sink& sink) {
    Walker walker;
    walker.run(text, 0, true, sink);
    if (walker.reglued())
        t_loggedGlued.say(text, QStringLiteral("필드 이름 앞에 붙은 글자를 이름에서 뺐습니다"));
}

// The tag of a block's opening or end ("<tag>", "</tag>") that starts at `at`; empty for none.
QStringView tagAt(QStringView text, qsizetype at, qsizetype end) {
    qsizetype j = at + 1;
    if (j < end && text[j] == u'/') ++j;
    const qsizetype nameStart = j;
    while (j < end && j - nameStart <= kLongestTag && isTagChar(text[j])) ++j;
    if (j == nameStart || j >= end || text[j] != u'>') return {};
    return text.sliced(nameStart, j - nameStart);
}

// A set of views of a text's names or tags. A record gives a few dozen names and a menu's option
// groups a dozen tags: those are placed in a small table by a hash of their length and ends, and
// told apart in a step each; a typed text may give thousands, which go into a hashed set.
class ViewSet {
public:
    bool contains(QStringView v) const {
        ++t_readingSteps;
        if (m_few.isEmpty()) return false;
        if (!m_many.isEmpty()) return m_many.contains(v);
        for (unsigned i = slotOf(v);; i = (i + 1) % kSlots, ++t_readingSteps) {
            if (m_slots[i] < 0) return false;
            if (m_few[m_slots[i]] == v) return true;
        }
    }
    // Adds it; false where it was there already.
    bool insert(QStringView v) {
        ++t_readingSteps;
        if (!m_many.isEmpty()) {
            const qsizetype before = m_many.size();
            m_many.insert(v);
            return m_many.size() > before;
        }
        // Most sets stay empty: the table is laid out at the first name.
        if (m_few.isEmpty()) m_slots.fill(-1);
        unsigned i = slotOf(v);
        for (; m_slots[i] >= 0; i = (i + 1) % kSlots, ++t_readingSteps)
            if (m_few[m_slots[i]] == v) return false;
        if (m_few.size() < kFew) {
            m_slots[i] = qint8(m_few.size());
            m_few.append(v);
        } else {
            for (const QStringView f : m_few) m_many.insert(f);
            m_many.insert(v);
        }
        return true;
    }
    template <class Pred>
    bool any(Pred pred) const {
        if (!m_many.isEmpty()) return std::any_of(m_many.cbegin(), m_many.cend(), pred);
        return std::any_of(m_few.cbegin(), m_few.cend(), pred);
    }

private:
    static constexpr qsizetype kFew = 48;
    static constexpr unsigned kSlots = 128;  // kept well over kFew, so a free slot is near
    static unsigned slotOf(QStringView v) {
        if (v.isEmpty()) return 0;
        unsigned h = unsigned(v.size()) * 131u + v.front().unicode() * 31u + v.back().unicode();
        if (v.size() > 2) h = h * 17u + v[1].unicode();
        return h % kSlots;
    }
    std::array<qint8, kSlots> m_slots;
    QVarLengthArray<QStringView, kFew> m_few;
    QSet<QStringView> m_many;
};

// The tags of a text's outermost blocks (its records) and the block tags its values hold: a
// value that holds a tag of the reply's records may have been typed to end one or begin one.
// The tags are views of the text read, which outlives the walk. Both are sets: a value that ends
// itself may put thousands of distinct blocks at its level, each looked up once.
class HeldTags {
public:
    void outerBlock(QStringView tag) {
        // A list gives its records' tag record after record: the set holds the others.
        if (tag == m_lastOuter) return;
        m_lastOuter = tag;
        if (m_firstOuter.isNull())
            m_firstOuter = tag;
        else if (tag == m_firstOuter || !m_outer.insert(tag))
            return;
        m_any = m_any || m_inValues.contains(tag);
        // The values read before the first block are looked through now, once.
        for (const auto& [from, to] : m_deferred) scan(m_deferredText, from, to);
        m_deferred.clear();
    }
    // A text read, one value at a time (always the same text).
    void value(QStringView text, qsizetype from, qsizetype to) {
        // Before any block no tag can be one of them: a record without blocks (a menu item, whose
        // option groups hold a dozen tags each) is never looked through.
        if (m_firstOuter.isNull()) {
            m_deferredText = text;
            m_deferred.append({from, to});
            return;
        }
        scan(text, from, to);
    }
    [[gnu::always_inline]] void scan(QStringView text, qsizetype from, qsizetype to) {
        for (qsizetype at = findIn(text, u'<', from, to); at >= 0; at = findIn(text, u'<', at + 1, to)) {
            const QStringView tag = tagAt(text, at, to);
            if (tag.isEmpty() || !m_inValues.insert(tag)) continue;
            m_any = m_any || tag == m_firstOuter || m_outer.contains(tag);
        }
    }
    // Whether some value holds a tag of an outermost block.
    bool any() const { return m_any; }
    // Whether the value at [from, to) holds one of these tags.
    static bool holds(QStringView text, qsizetype from, qsizetype to, const ViewSet& tags) {
        for (qsizetype at = text.first(to).indexOf(u'<', from); at >= 0; at = text.first(to).indexOf(u'<', at + 1)) {
            const QStringView tag = tagAt(text, at, to);
            if (!tag.isEmpty() && tags.contains(tag)) return true;
        }
        return false;
    }

private:
    QStringView m_firstOuter;  // the outermost blocks' tags: the first, and the others
    ViewSet m_outer;
    QStringView m_lastOuter;
    ViewSet m_inValues;  // the tags met in values
    QStringView m_deferredText;
    QVarLengthArray<std::pair<qsizetype, qsizetype>, 8> m_deferred;  // values read before any block
    bool m_any = false;
};

// The closing markers a value may hold (TaggedReading::markHeld): each run of name characters
// after a "]" in it, once, with whether an opening is glued to it. A value shapes its level only
// where such a run is the name of a field the text gives (or, glued, begins with one); most such
// values (a menu item's printer field, " tia[...]tia ") hold none, and the walks that keep no
// nodes compare the names themselves rather than ask for the whole reading.
class HeldRuns {
public:
    // False when the values hold too many different runs to compare every name with: the whole
    // reading then judges, and the walk stays linear.
    bool add(QStringView text, qsizetype from, qsizetype to) {
        const QStringView value = text.first(to);
        for (qsizetype at = value.indexOf(u']', from); at >= 0; at = value.indexOf(u']', at + 1)) {
            const qsizetype runEnd = nameRunEnd(text, at + 1);
            if (runEnd == at + 1) continue;
            const Run run{text.sliced(at + 1, runEnd - at - 1), runEnd < text.size() && text[runEnd] == u'['};
            if (std::any_of(m_runs.cbegin(), m_runs.cend(), [&run](const Run& r) { return r.glued == run.glued && r.run == run.run; }))
                continue;
            if (m_runs.size() >= kMostRuns) return false;
            m_runs.append(run);
        }
        return true;
    }
    bool isEmpty() const { return m_runs.isEmpty(); }
    // Whether a field of this name closes one of the runs.
    bool closedBy(QStringView name) const {
        return std::any_of(m_runs.cbegin(), m_runs.cend(), [name](const Run& r) {
            return r.glued ? r.run.size() >= name.size() && r.run.startsWith(name)
                           : r.run.size() == name.size() && r.run == name;
        });
    }

private:
    static constexpr qsizetype kMostRuns = 64;
    struct Run {
        QStringView run;
        bool glued;
    };
    QVarLengthArray<Run, 8> m_runs;
};

// Builds the nodes of a whole text's reading.
struct NodeSink : WalkSink {
    std::vector<TaggedReading::Node>& nodes;
    int& firstTop;
    bool& allClosed;
    // Where closing markers stand among the bare words, with the block they stand in (-1:
    // outside every block).
    std::vector<std::pair<int, int>> bares;
    QVarLengthArray<int, 8> opened;  // the blocks open, outermost first
    QVarLengthArray<int, 8> last;    // the last node in each of them; last[0]: at the top level
    QStringView text;
    HeldTags tags;
    bool held = false;     // the next field's value may hold a closing marker
    bool anyHeld = false;  // some did
    NodeSink(std::vector<TaggedReading::Node>& n, int& first, bool& closed, QStringView t)
        : nodes(n), firstTop(first), allClosed(closed), text(t) {
        last.push_back(-1);
    }
    bool lt = false;  // the next field's value may hold a "<"
    void heldBracket() { held = anyHeld = true; }
    void heldTag() { lt = true; }
    bool shortenedNext = false;  // the next field's name ends a longer one
    bool anyShortened = false;
    void shortened() { shortenedNext = anyShortened = true; }
    int level() const { return opened.isEmpty() ? -1 : opened.back(); }
    // The server writes no end tag where no block is open: one among a level's bare words was
    // typed (a forged record's end in an order's own reply), and shapes that level.
    std::vector<int> strays;
    void stray(qsizetype) {
        allClosed = false;
        strays.push_back(level());
    }
    void bare(qsizetype at) { bares.emplace_back(int(at), level()); }
    int add(TaggedReading::Node node) {
        node.parent = opened.isEmpty() ? -1 : opened.back();
        const int index = int(nodes.size());
        nodes.push_back(node);
        int& before = last.back();
        if (before >= 0)
            nodes[size_t(before)].next = index;
        else if (node.parent >= 0)
            nodes[size_t(node.parent)].firstChild = index;
        else
            firstTop = index;
        before = index;
        return index;
    }
    void field(qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool closed, qsizetype end) {
        TaggedReading::Node n;
        n.closed = closed;
        n.start = n.nameStart = int(nameStart);
        n.nameSize = int(nameEnd - nameStart);
        n.valueStart = int(nameEnd + 1);
        n.valueEnd = int(valueEnd);
        n.end = int(end);
        n.held = held;
        n.shortened = shortenedNext;
        held = shortenedNext = false;
        add(n);
        if (lt) tags.value(text, nameEnd + 1, valueEnd);
        lt = false;
        if (!closed) allClosed = false;
    }
    bool anyBlock = false;
    void open(qsizetype tagStart, qsizetype nameStart, qsizetype nameEnd, qsizetype valueStart) {
        anyBlock = true;
        TaggedReading::Node n;
        n.block = true;
        n.start = int(tagStart);
        n.nameStart = int(nameStart);
        n.nameSize = int(nameEnd - nameStart);
        n.valueStart = int(valueStart);
        if (opened.isEmpty()) tags.outerBlock(text.sliced(nameStart, nameEnd - nameStart));
        const int index = add(n);
        opened.push_back(index);
        last.push_back(-1);
    }
    void close(qsizetype valueEnd, qsizetype end, bool closed) {
        TaggedReading::Node& n = nodes[size_t(opened.back())];
        n.valueEnd = int(valueEnd);
        n.end = int(end);
        n.closed = closed;
        if (!closed) allClosed = false;
        opened.pop_back();
        last.pop_back();
    }
};

}  // namespace

TaggedReading::TaggedReading(const QString& text) { read(text); }

void TaggedReading::read(const QString& text) {
    m_text = text;
    m_nodes.clear();
    m_nodes.reserve(size_t(qMin<qsizetype>(text.size() / 12 + 4, 1 << 16)));
    m_firstTop = -1;
    m_allClosed = true;
    m_topShaped = m_anyShaped = false;
    m_topTwice = -1;
    m_loggedTwice = false;
    m_strayInOne = -1;
    m_openBlockHeld = m_closingTaken = false;
    NodeSink sink(m_nodes, m_firstTop, m_allClosed, m_text);
    walkText(m_text, sink);
    m_anyBlock = sink.anyBlock;
    // A block that no end tag of its own closed, holding a field its closing marker closed: the
    // server closes every block it opens, so a value's text opened it, and the server's closing
    // marker closed a field that text opened inside it. (A reply cut inside a block of its own
    // holds no such field there: a cut menu line holds its elements.)
    if (m_anyBlock)
        for (const Node& n : m_nodes)
            if (!n.block && n.closed && n.parent >= 0 && !m_nodes[size_t(n.parent)].closed) {
                m_openBlockHeld = true;
                break;
            }
    if (!sink.bares.empty()) markShapes(sink.bares);
    for (const int level : sink.strays) markLevel(level);
    if (sink.anyHeld || sink.tags.any()) markHeld(sink.tags.any());
    if (sink.anyShortened) markShortened();
}

void TaggedReading::markLevel(int block) {
    m_anyShaped = true;
    if (block < 0)
        m_topShaped = true;
    else
        m_nodes[size_t(block)].shaped = true;
}

namespace {

// A text's field names by their hashes (TextHash's), so the runs after the "]"s of every
// value are looked up in one pass, however long a run or a name is.
class NameLookup {
public:
    void add(QStringView name) {
        // A list gives the same few names in each of its records: each is hashed once.
        if (m_added.contains(name)) return;
        m_added.insert(name);
        m_names.insert(TextHash::of(name), name);
    }
    // Whether the run of name characters at [from, to) is a name, or, with a glued opening
    // after it, begins with one.
    bool closes(QStringView text, qsizetype from, qsizetype to, bool glued) const {
        const quint64 b = TextHash::base();
        quint64 hash = 0;
        for (qsizetype at = from; at < to; ++at) {
            hash = TextHash::step(hash, text[at].unicode(), b);
            if (!glued && at + 1 < to) continue;
            for (auto it = m_names.constFind(hash); it != m_names.constEnd() && it.key() == hash; ++it)
                if (*it == text.sliced(from, at + 1 - from)) return true;
        }
        return false;
    }

    // Whether the run at [from, to) is a name longer than `than` characters followed by another.
    // Every split is hashed from the run's prefix hashes: the cost is the run's length.
    bool twoNamesLongerThan(QStringView text, qsizetype from, qsizetype to, qsizetype than) const {
        const quint64 b = TextHash::base();
        const qsizetype size = to - from;
        QVarLengthArray<quint64, 64> prefix(size + 1), power(size + 1);
        prefix[0] = 0;
        power[0] = 1;
        for (qsizetype i = 0; i < size; ++i) {
            prefix[i + 1] = TextHash::step(prefix[i], text[from + i].unicode(), b);
            power[i + 1] = TextHash::times(power[i], b);
        }
        // The hash of [start, end) of the run: its prefix's, less the part before it.
        const auto hashOf = [&](qsizetype start, qsizetype end) {
            const quint64 before = TextHash::times(prefix[start], power[end - start]);
            return prefix[end] >= before ? prefix[end] - before : prefix[end] + TextHash::kModulus - before;
        };
        const auto named = [&](qsizetype start, qsizetype end) {
            const quint64 hash = hashOf(start, end);
            for (auto it = m_names.constFind(hash); it != m_names.constEnd() && it.key() == hash; ++it)
                if (*it == text.sliced(from + start, end - start)) return true;
            return false;
        };
        // Texts are compared only where both parts hash as names: then they almost always are.
        for (qsizetype split = than + 1; split < size; ++split)
            if (m_names.contains(hashOf(0, split)) && m_names.contains(hashOf(split, size)) && named(0, split) &&
                named(split, size))
                return true;
        return false;
    }

private:
    QMultiHash<quint64, QStringView> m_names;  // names that hash alike stand side by side
    QSet<QStringView> m_added;
};

}  // namespace

void TaggedReading::markHeld(bool valuesHoldTags) {
    NameLookup names;
    ViewSet outerTags;
    for (int i = 0; i < int(m_nodes.size()); ++i) {
        const Node& n = m_nodes[size_t(i)];
        if (!n.block)
            names.add(name(i));
        else if (n.parent < 0 && valuesHoldTags)
            outerTags.insert(name(i));
    }
    const QStringView text(m_text);
    for (const Node& n : m_nodes) {
        if (n.block || levelShaped(n.parent)) continue;
        bool held = valuesHoldTags && HeldTags::holds(text, n.valueStart, n.valueEnd, outerTags);
        if (n.held)
            for (qsizetype at = text.first(n.valueEnd).indexOf(u']', n.valueStart); at >= 0 && !held;
                 at = text.first(n.valueEnd).indexOf(u']', at + 1)) {
                const qsizetype runEnd = nameRunEnd(text, at + 1);
                held = runEnd > at + 1 && names.closes(text, at + 1, runEnd, runEnd < text.size() && text[runEnd] == u'[');
            }
        if (held) markLevel(n.parent);
    }
}

// A field whose opening was read by the end of a longer name that never closed ("성공num[" read as
// "num[") closes at the first closing marker of that end. Glued to the next field's opening, the
// marker's run is a name and the next one's: where it is also a longer name the text gives and
// another it gives, it was that longer field's closing ("]memo" + "phone["), and an opening a
// value's text typed ("num[", read as "m[") took it. (A run that splits only where the field's
// own name ends, "]pay" + "type2[", is its own.)
void TaggedReading::markShortened() {
    const QStringView text(m_text);
    // The fields closed by a glued run longer than their name; most shortened fields have none,
    // and the names are taken in only for those that do.
    std::vector<std::pair<qsizetype, const Node*>> runs;
    for (const Node& n : m_nodes) {
        if (n.block || !n.shortened || !n.closed) continue;
        const qsizetype runStart = n.valueEnd + 1, runEnd = nameRunEnd(text, runStart);
        if (runEnd < text.size() && text[runEnd] == u'[' && runEnd - runStart > n.nameSize) runs.emplace_back(runEnd, &n);
    }
    if (runs.empty()) return;
    NameLookup names;
    for (int i = 0; i < int(m_nodes.size()); ++i)
        if (!m_nodes[size_t(i)].block) names.add(name(i));
    for (const auto& [runEnd, n] : runs)
        if (names.twoNamesLongerThan(text, n->valueEnd + 1, runEnd, n->nameSize)) {
            m_closingTaken = true;
            return;
        }
}

void TaggedReading::markShapes(const std::vector<std::pair<int, int>>& bares) {
    const auto mark = [this](int block) { markLevel(block); };
    const QStringView all(m_text);
    // The markers come in the order of the text, and so do the nodes: the fields before each
    // marker are taken in once, by their names' hashes, so that a reply with a marker in every
    // record costs no look through all its nodes per marker.
    QMultiHash<quint64, int> lastOfName;  // a name's hash: the last field of it before the marker
    QList<bool> nameLengths;              // the lengths of those names
    int taken = 0;
    const quint64 b = TextHash::base();
    // The node ranges marked so far, [first, end) by node, in order: a block is marked once.
    std::vector<std::pair<int, int>> marked;
    const auto markBlocks = [&](int first, int end) {
        if (first >= end) return;
        int to = end;
        while (!marked.empty() && marked.back().second >= first) {
            const auto [lo, hi] = marked.back();
            marked.pop_back();
            for (int i = hi; i < to; ++i)
                if (m_nodes[size_t(i)].block) m_nodes[size_t(i)].shaped = true;
            to = qMin(to, lo);
            first = qMin(first, lo);
            end = qMax(end, hi);
        }
        for (int i = first; i < to; ++i)
            if (m_nodes[size_t(i)].block) m_nodes[size_t(i)].shaped = true;
        marked.emplace_back(first, end);
    };
    const auto firstFrom = [this](qsizetype position) {
        return int(std::partition_point(m_nodes.begin(), m_nodes.end(), [position](const Node& n) { return n.start < position; }) -
                   m_nodes.begin());
    };
    // The fields before a marker are first looked through backwards from it, as a reply with a
    // few markers costs least; once that has looked through more nodes than there are, they are
    // taken in by their names' hashes.
    qsizetype lookedThrough = 0;
    bool hashed = false;
    for (const auto& [at, level] : bares) {
        // A marker where an earlier one shaped the level already follows from that one (a field
        // it left unopened closes bare): the value it may end was found for the first.
        bool within = false;
        for (int p = level; p >= -1 && !within; p = p < 0 ? -2 : m_nodes[size_t(p)].parent) within = levelShaped(p);
        mark(level);
        if (within) continue;
        // The value that may have held this marker: the last field of its name before it (a name
        // the run after the marker begins with). Every level from there to here may be that
        // value's text.
        const qsizetype runEnd = nameRunEnd(all, at + 1);
        const QStringView run = all.sliced(at + 1, runEnd - at - 1);
        int from = -1;
        const int before = firstFrom(at);
        if (!hashed) {
            for (int i = before - 1; i >= 0 && from < 0; --i) {
                const Node& n = m_nodes[size_t(i)];
                if (!n.block && n.end <= at && n.nameSize <= run.size() && run.startsWith(name(i))) from = i;
            }
            lookedThrough += before - qMax(from, 0);
            hashed = lookedThrough > qsizetype(m_nodes.size());
            if (from >= 0) {
                mark(m_nodes[size_t(from)].parent);
                markBlocks(firstFrom(m_nodes[size_t(from)].end), before);
            }
            continue;
        }
        for (; taken < int(m_nodes.size()) && m_nodes[size_t(taken)].start < at; ++taken) {
            const Node& n = m_nodes[size_t(taken)];
            if (n.block || n.end > at) continue;
            const quint64 hash = TextHash::of(name(taken));
            auto it = lastOfName.find(hash);
            while (it != lastOfName.end() && it.key() == hash && name(*it) != name(taken)) ++it;
            if (it != lastOfName.end() && it.key() == hash)
                *it = taken;
            else
                lastOfName.insert(hash, taken);
            if (n.nameSize >= nameLengths.size()) nameLengths.resize(n.nameSize + 1, false);
            nameLengths[n.nameSize] = true;
        }
        quint64 hash = 0;
        for (qsizetype size = 1; size <= run.size() && size < nameLengths.size(); ++size) {
            hash = TextHash::step(hash, run[size - 1].unicode(), b);
            if (!nameLengths[size]) continue;
            for (auto it = lastOfName.constFind(hash); it != lastOfName.constEnd() && it.key() == hash; ++it)
                if (*it > from && name(*it) == run.first(size)) from = *it;
        }
        if (from < 0) continue;
        mark(m_nodes[size_t(from)].parent);
        markBlocks(firstFrom(m_nodes[size_t(from)].end), before);
    }
}

QStringView TaggedReading::name(int node) const {
    const Node& n = m_nodes[size_t(node)];
    return QStringView(m_text).sliced(n.nameStart, n.nameSize);
}

QStringView TaggedReading::value(int node) const {
    const Node& n = m_nodes[size_t(node)];
    return QStringView(m_text).sliced(n.valueStart, n.valueEnd - n.valueStart);
}

int TaggedReading::field(QStringView fieldName) const {
    // A field at the head is the reply's own, whatever a block before it holds.
    if (m_anyBlock) {
        const int atHead = fieldIn(-1, fieldName);
        if (atHead >= 0) return atHead;
    }
    return firstField(fieldName);
}

template <class Name>
int TaggedReading::firstNamed(Name fieldName) const {
    int i = 0;
    for (; i < int(m_nodes.size()); ++i) {
        const Node& n = m_nodes[size_t(i)];
        if (!n.block && n.nameSize == fieldName.size() && name(i) == fieldName) break;
    }
    t_readingSteps += i + 1;
    return i < int(m_nodes.size()) ? i : -1;
}

int TaggedReading::firstField(QStringView fieldName) const { return firstNamed(fieldName); }
int TaggedReading::firstField(QLatin1StringView fieldName) const { return firstNamed(fieldName); }

int TaggedReading::fieldIn(int parent, QStringView fieldName) const {
    qint64 steps = 1;
    int i = parent < 0 ? m_firstTop : m_nodes[size_t(parent)].firstChild;
    for (; i >= 0; i = m_nodes[size_t(i)].next, ++steps) {
        const Node& n = m_nodes[size_t(i)];
        if (!n.block && n.nameSize == fieldName.size() && name(i) == fieldName) break;
    }
    t_readingSteps += steps;
    return i;
}

void TaggedReading::noteTwice(int node) const {
    if (m_loggedTwice) return;
    m_loggedTwice = true;
    logFieldTwice(m_text, name(node));
}

int TaggedReading::fieldOnce(QStringView fieldName) const {
    const int at = field(fieldName);
    if (at < 0 || levelShaped(m_nodes[size_t(at)].parent)) return -1;
    if (!givenTwice(at)) return at;
    noteTwice(at);
    return -1;
}

bool TaggedReading::blockShaped(int node) const {
    if (!m_anyShaped) return false;
    const Node& block = m_nodes[size_t(node)];
    int i = node;
    for (; i < int(m_nodes.size()) && (i == node || m_nodes[size_t(i)].start < block.end); ++i)
        if (m_nodes[size_t(i)].block && m_nodes[size_t(i)].shaped) {
            t_readingSteps += i - node + 1;
            return true;
        }
    t_readingSteps += i - node + 1;
    return false;
}

// The one rule for a field given twice: the fields of a level that share a name are marked, once
// per level, and neither is read once.
bool TaggedReading::levelGivesTwice(int parent) const {
    qint8& known = parent < 0 ? m_topTwice : m_nodes[size_t(parent)].twice;
    if (known >= 0) return known == 1;
    QVarLengthArray<int, 64> fields;
    for (int i = parent < 0 ? m_firstTop : m_nodes[size_t(parent)].firstChild; i >= 0; i = m_nodes[size_t(i)].next)
        if (!m_nodes[size_t(i)].block) fields.push_back(i);
    t_readingSteps += fields.size() + 1;
    std::sort(fields.begin(), fields.end(), [this](int a, int b) { return name(a) < name(b); });
    known = 0;
    for (qsizetype i = 1; i < fields.size(); ++i)
        if (name(fields[i - 1]) == name(fields[i])) {
            m_nodes[size_t(fields[i - 1])].again = m_nodes[size_t(fields[i])].again = true;
            known = 1;
        }
    return known == 1;
}

bool TaggedReading::whole(int node) const {
    const Node& n = m_nodes[size_t(node)];
    return n.closed && !levelShaped(n.parent);
}

const ReplyBlocks& ReplyBlocks::oneReply() {
    static const ReplyBlocks kind{{{QStringLiteral("menuliner"), QString()}}, {QStringLiteral("menuliner")}};
    return kind;
}

bool TaggedReading::holdsStrayBlock(const ReplyBlocks& kind) const {
    const bool one = &kind == &ReplyBlocks::oneReply();
    if (one && m_strayInOne >= 0) return m_strayInOne == 1;
    bool stray = false;
    if (m_anyBlock) {
        // Whether each block's inside is markup (a block comes after the one it stands in), and
        // whether a field stood before at each level (index: the block it stands in, plus one).
        // Only a value can have opened a block: one before every field of its level (an error
        // page's "<html>") was none's.
        std::vector<bool> markup(m_nodes.size(), false);
        std::vector<bool> fieldBefore(m_nodes.size() + 1, false);
        for (int i = 0; i < int(m_nodes.size()) && !stray; ++i) {
            const Node& n = m_nodes[size_t(i)];
            if (!n.block) {
                // Markup holds elements, never a field: one there was typed into it.
                stray = n.parent >= 0 && markup[size_t(n.parent)];
                fieldBefore[size_t(n.parent + 1)] = true;
                continue;
            }
            if (n.parent >= 0 && markup[size_t(n.parent)]) {
                markup[size_t(i)] = true;
                continue;
            }
            const QStringView tag = name(i);
            const QStringView in = n.parent < 0 ? QStringView() : name(n.parent);
            stray = fieldBefore[size_t(n.parent + 1)] &&
                    std::none_of(kind.places.cbegin(), kind.places.cend(),
                                 [&](const ReplyBlocks::Place& p) { return p.tag == tag && p.in == in; });
            markup[size_t(i)] = kind.markup.contains(tag);
        }
    }
    if (one) m_strayInOne = stray ? 1 : 0;
    return stray;
}

bool TaggedReading::shaped() const {
    if (m_anyShaped || m_openBlockHeld || levelGivesTwice(-1)) return true;
    for (int i = 0; i < int(m_nodes.size()); ++i)
        if (m_nodes[size_t(i)].block && levelGivesTwice(i)) return true;
    return false;
}

namespace {

// This thread's recent readings: a reply's fields are read one by one by many callers. Holding
// the text keeps its buffer alive, so "shared with" can only mean "the same, unchanged text".
struct CachedReading {
    std::shared_ptr<const TaggedReading> reading;
    quint64 used = 0;
};
constexpr int kReadings = 8;
thread_local CachedReading t_readings[kReadings];
thread_local quint64 t_clock = 0;

void forgetReadings() {
    for (CachedReading& c : t_readings) c = CachedReading{};
}

std::shared_ptr<const TaggedReading> keptReading(const QString& text) {
    for (CachedReading& c : t_readings)
        if (c.reading && sameText(c.reading->text(), text)) {
            c.used = ++t_clock;
            return c.reading;
        }
    return nullptr;
}

}  // namespace

std::shared_ptr<const TaggedReading> TaggedReading::of(const QString& text) {
    if (std::shared_ptr<const TaggedReading> kept = keptReading(text)) return kept;
    CachedReading* oldest = &t_readings[0];
    for (CachedReading& c : t_readings)
        if (c.used < oldest->used) oldest = &c;
    oldest->reading = std::make_shared<const TaggedReading>(text);
    oldest->used = ++t_clock;
    return oldest->reading;
}

namespace {

// The field's name when the markers are a field's ([blank]name"[" and "]"name[blank]); empty
// otherwise.
QString fieldNameOf(QStringView open, QStringView close) {
    if (open.startsWith(u' ')) open = open.sliced(1);
    if (close.endsWith(u' ')) close = close.chopped(1);
    if (open.size() < 2 || !open.endsWith(u'[') || close.size() != open.size() || !close.startsWith(u']')) return {};
    const QStringView name = open.chopped(1);
    if (close.sliced(1) != name || nameRunEnd(name, 0) != name.size()) return {};
    return name.toString();
}

// The tag when the markers are a block's ("<tag>" and "</tag>"); empty otherwise.
QString blockTagOf(QStringView open, QStringView close) {
    if (open.size() < 3 || !open.startsWith(u'<') || !open.endsWith(u'>')) return {};
    const QStringView tag = open.sliced(1, open.size() - 2);
    if (tag.size() > kLongestTag || close.size() != open.size() + 1 || !close.startsWith(u"</") ||
        close.sliced(2, tag.size()) != tag || !close.endsWith(u'>'))
        return {};
    for (const QChar c : tag)
        if (!isTagChar(c)) return {};
    return tag.toString();
}

// The plain rule, for markup and for markers of neither a field nor a block: the opening at or
// after `from`, its value up to the first closing marker before the next opening (or that
// opening, or the end). Gives false when no opening is left.
struct PlainBlock {
    qsizetype start = 0, end = 0;  // the value
    qsizetype next = 0;            // where the next opening is searched from
    bool closed = false;
};
bool plainBlock(QStringView text, QStringView open, QStringView close, qsizetype from, PlainBlock& out) {
    if (open.isEmpty()) return false;
    const qsizetype at = text.indexOf(open, from);
    if (at < 0) return false;
    out.start = at + open.size();
    const qsizetype nextOpen = text.indexOf(open, out.start);
    out.next = nextOpen < 0 ? text.size() : nextOpen;
    const qsizetype closeAt = close.isEmpty() ? -1 : text.first(out.next).indexOf(close, out.start);
    out.closed = closeAt >= 0;
    out.end = out.closed ? closeAt : out.next;
    return true;
}

}  // namespace

TaggedReader::TaggedReader(const QString& text, const QString& openMarker, const QString& closeMarker)
    : m_text(text), m_open(openMarker), m_close(closeMarker) {
    m_name = fieldNameOf(openMarker, closeMarker);
    if (m_name.isEmpty()) {
        m_name = blockTagOf(openMarker, closeMarker);
        m_block = !m_name.isEmpty();
    }
    if (!m_name.isEmpty()) m_reading = TaggedReading::of(text);
}

TaggedReader TaggedReader::field(const QString& text, const QString& name) {
    return TaggedReader(text, name + u'[', u']' + name);
}

int TaggedReader::findNext() const {
    const std::vector<TaggedReading::Node>& nodes = m_reading->nodes();
    int i = m_node;
    for (; i < int(nodes.size()); ++i) {
        const TaggedReading::Node& n = nodes[size_t(i)];
        // A field where a value's text shaped its level is none of the list's.
        if (n.block == m_block && n.nameSize == m_name.size() && m_reading->name(i) == m_name &&
            (m_block || !m_reading->levelShaped(n.parent)))
            break;
    }
    t_readingSteps += i - m_node + 1;
    return i < int(nodes.size()) ? i : -1;
}

int TaggedReader::advance() {
    const int at = findNext();
    if (at < 0) {
        m_node = int(m_reading->nodes().size());
        return -1;
    }
    m_node = at + 1;
    ++m_consumed;
    return at;
}

bool TaggedReader::skip(int count) {
    QString ignored;
    for (int i = 0; i < count; ++i) {
        if (m_reading ? advance() < 0 : !next(ignored)) return false;
    }
    return true;
}

bool TaggedReader::next(QString& value, bool* closed) {
    if (closed) *closed = false;
    if (!m_reading) {
        PlainBlock b;
        if (!plainBlock(m_text, m_open, m_close, m_pos, b)) {
            m_pos = m_text.size();
            return false;
        }
        ++m_consumed;
        value = m_text.mid(b.start, b.end - b.start);
        if (closed) *closed = b.closed;
        m_pos = b.next;
        return true;
    }
    const int at = advance();
    if (at < 0) return false;
    // A block a value's text shaped holds nothing to take; it still counts among the blocks.
    const bool shaped = m_block && m_reading->blockShaped(at);
    value = shaped ? QString() : m_reading->value(at).toString();
    if (closed) *closed = m_reading->nodes()[size_t(at)].closed && !shaped;
    return true;
}

namespace {

// Where recent occurrence reads of this thread stopped, so that reading occurrence k + 1 of the
// same reply goes on from there instead of from the start.
struct Cursor {
    QString text;
    QString open;
    QString close;
    int occurrence = 0;  // the last occurrence read; 0 = free slot
    quint64 used = 0;
    TaggedReader reader{QString(), QString(), QString()};
};

constexpr int kCursors = 8;
thread_local Cursor t_cursors[kCursors];

Cursor& cursorFor(const QString& text, const QString& open, const QString& close, int occurrence) {
    Cursor* oldest = &t_cursors[0];
    for (Cursor& c : t_cursors) {
        if (c.occurrence > 0 && occurrence > c.occurrence && text.isSharedWith(c.text) && text.size() == c.text.size() &&
            open == c.open && close == c.close)
            return c;
        if (c.used < oldest->used) oldest = &c;
    }
    oldest->text = text;
    oldest->open = open;
    oldest->close = close;
    oldest->occurrence = 0;
    oldest->reader = TaggedReader(text, open, close);
    return *oldest;
}

}  // namespace

qint64 TaggedClosingSearchWork() { return t_closingSearchWork; }
qint64 TaggedReadingSteps() { return t_readingSteps; }
void CountTaggedReadingSteps(qint64 steps) { t_readingSteps += steps; }

void ForgetTaggedReadPositions() {
    for (Cursor& c : t_cursors) c = Cursor{};
    forgetReadings();
    t_loggedTwice = LoggedReply{};
    t_loggedGlued = LoggedReply{};
}

namespace {

// Texts up to this size are read for their first field or block in a walk that keeps nothing:
// a record's or a value's few fields, read once each, cost no reading to keep.
constexpr qsizetype kSmallText = 4096;

// This thread's reading of the last small text read: read again in place, so the few fields
// and blocks of each of thousands of records cost one walk and no allocation.
TaggedReading& smallReading(const QString& text) {
    thread_local TaggedReading small{QString()};
    if (!sameText(small.text(), text)) small.read(text);
    return small;
}

// The reading of a text: the one kept for it, a new kept one for a big text, else the small one
// read in place. `kept` holds it for as long as the caller uses it.
const TaggedReading& readingOf(const QString& text, std::shared_ptr<const TaggedReading>& kept) {
    kept = keptReading(text);
    if (!kept && text.size() > kSmallText) kept = TaggedReading::of(text);
    return kept ? *kept : smallReading(text);
}

// Occurrence `occurrence` of the field or block `name` in a reading, as TaggedReader counts them;
// -1 when there is none.
int occurrenceIn(const TaggedReading& reading, QStringView name, bool block, int occurrence) {
    const std::vector<TaggedReading::Node>& nodes = reading.nodes();
    for (int i = 0; i < int(nodes.size()); ++i) {
        const TaggedReading::Node& n = nodes[size_t(i)];
        if (n.block != block || n.nameSize != name.size() || reading.name(i) != name) continue;
        if (!block && reading.levelShaped(n.parent)) continue;
        if (--occurrence == 0) return i;
    }
    return -1;
}

}  // namespace

bool ReadTaggedField(const QString& text, const QString& openMarker, const QString& closeMarker, QString& value,
                     int occurrence, bool* closed) {
    if (closed) *closed = false;
    if (occurrence < 1 || openMarker.isEmpty() || text.isEmpty()) return false;
    QString name = fieldNameOf(openMarker, closeMarker);
    const bool block = name.isEmpty();
    if (block) name = blockTagOf(openMarker, closeMarker);
    if (!name.isEmpty() && (occurrence == 1 || text.size() <= kSmallText)) {
        std::shared_ptr<const TaggedReading> kept;
        const TaggedReading& reading = readingOf(text, kept);
        const int at = occurrenceIn(reading, name, block, occurrence);
        if (at < 0) return false;
        // A block a value's text shaped holds nothing to take.
        const bool shaped = block && reading.blockShaped(at);
        value = shaped ? QString() : reading.value(at).toString();
        if (closed) *closed = block ? reading.nodes()[size_t(at)].closed && !shaped : reading.whole(at);
        return true;
    }
    Cursor& cursor = cursorFor(text, openMarker, closeMarker, occurrence);
    cursor.used = ++t_clock;
    QString found;
    if (!cursor.reader.skip(occurrence - 1 - cursor.occurrence) || !cursor.reader.next(found, closed)) {
        cursor = Cursor{};
        return false;
    }
    cursor.occurrence = occurrence;
    value = found;
    return true;
}

namespace {

// A list is cut into its records at the records' own tags before anything else of it is read:
// a customer's text reaches only the record it was typed into. Every "<tag>" opens a record (and
// ends one still open: an opening the server never writes inside a record was typed there), and
// the first "</tag>" after it ends it. A record's text that spills past its tags leaves traces
// after its end: an end tag of no record (the server's own, after a typed one), or text before
// the next record. Such a record is shaped, alone; the records around it read as written. The
// text before the first record is the list's head, and so is the text after the last one (past
// its spill), where some replies give their counts. It reads a whole text or one in pieces, and
// each piece's characters are looked at once.
class RecordCutter {
public:
    struct Record {
        qsizetype start = 0, end = 0;  // its text, from the whole text's start
        bool closed = false;           // its own end tag ended it
        bool reopened = false;         // an opening of the tag stood in the record before, or ended it
        bool spilled = false;          // an end tag of no record, or text, stood after it
        bool adjoins = false;          // it opened right after a record's end tag, blanks between
    };
    explicit RecordCutter(QStringView tag) {
        m_open = u'<' + tag.toString() + u'>';
        m_close = QStringLiteral("</") + tag.toString() + u'>';
    }
    // Reads the piece (starting at `base` in the whole text); hands each record once nothing that
    // follows can change it, and each piece of the head, in order. Stops where a tag may run past
    // the piece's end, unless atEnd.
    template <class OnRecord, class OnHead>
    void run(QStringView piece, qsizetype base, bool atEnd, OnRecord&& onRecord, OnHead&& onHead) {
        const qsizetype end = base + piece.size();
        while (true) {
            const qsizetype at = findChar(piece, m_pos - base, u'<');
            const qsizetype until = at < 0 ? end : base + at;
            noteText(piece, base, m_pos, until);
            if (at < 0) {
                m_pos = end;
                break;
            }
            const QStringView rest = piece.sliced(at);
            const bool opening = startsWithShort(rest, m_open), closing = !opening && startsWithShort(rest, m_close);
            if (!opening && !closing) {
                // A tag cut by the piece's end is looked at again with the next piece.
                if (!atEnd && (m_open.startsWith(rest) || m_close.startsWith(rest))) {
                    m_pos = base + at;
                    return;
                }
                noteText(piece, base, base + at, base + at + 1);
                m_pos = base + at + 1;
                continue;
            }
            const qsizetype p = base + at;
            if (opening) {
                const bool typed = m_inRecord;
                if (m_inRecord) {
                    m_record.end = p;
                    m_record.reopened = true;
                    onRecord(m_record);
                }
                const bool adjoins = !m_inRecord && settleLast(p, false, onRecord, onHead);
                // An opening within a record was typed there: what it begins holds that text.
                m_record = Record{};
                m_record.reopened = typed;
                m_record.adjoins = adjoins;
                m_record.start = p + m_open.size();
                m_inRecord = true;
                m_pos = m_record.start;
                continue;
            }
            if (m_inRecord) {
                m_record.end = p;
                m_record.closed = true;
                m_inRecord = false;
                m_last = m_record;
                m_hasLast = true;
                m_afterLast = p + m_close.size();
                m_textAfter = false;
                m_loneEnd = -1;
            } else if (m_hasLast) {
                m_loneEnd = p + m_close.size();
            } else {
                m_headGarbled = true;
            }
            m_pos = p + m_close.size();
        }
        if (!atEnd) return;
        if (m_inRecord) {
            // The reply broke off inside it.
            m_record.end = end;
            m_inRecord = false;
            onRecord(m_record);
            m_headFrom = end;
        } else {
            settleLast(end, true, onRecord, onHead);
        }
        if (m_headFrom < end) onHead(m_headFrom, end);
        m_headFrom = end;
    }
    // Where the first character still needed starts: the record open, the text after the last
    // record (its spill is still being read), or a tag the piece cut.
    qsizetype neededFrom() const {
        qsizetype from = m_pos;
        if (m_inRecord) from = qMin(from, m_record.start);
        if (m_hasLast) from = qMin(from, m_last.start);
        return qMin(from, m_headFrom);
    }
    // Whether an end tag stood before any record: the head itself is garbled.
    bool headGarbled() const { return m_headGarbled; }

private:
    // Text read outside the tags: after a record, any but blanks is spill (or head at the end).
    void noteText(QStringView piece, qsizetype base, qsizetype from, qsizetype to) {
        if (m_inRecord || !m_hasLast || m_textAfter) return;
        for (qsizetype i = from; i < to; ++i)
            if (!piece[i - base].isSpace()) {
                m_textAfter = true;
                return;
            }
    }
    // The record before an opening at `at` (or the text's end) is final now: what stood between
    // is its spill, or the head where the list ends and no end tag of no record came. Whether the
    // next record adjoins it.
    template <class OnRecord, class OnHead>
    bool settleLast(qsizetype at, bool atEnd, OnRecord& onRecord, OnHead& onHead) {
        if (!m_hasLast) {
            // The head before the first record.
            if (m_headFrom < at) onHead(m_headFrom, at);
            m_headFrom = at;
            return false;
        }
        m_last.spilled = m_loneEnd >= 0 || (!atEnd && m_textAfter);
        onRecord(m_last);
        m_hasLast = false;
        m_headFrom = atEnd ? (m_loneEnd >= 0 ? m_loneEnd : m_afterLast) : at;
        return !m_last.spilled;
    }

    QString m_open, m_close;
    qsizetype m_pos = 0;
    bool m_inRecord = false;
    Record m_record;
    bool m_hasLast = false;  // a record ended by its own tag, not handed on yet
    Record m_last;
    qsizetype m_afterLast = 0;
    bool m_textAfter = false;
    qsizetype m_loneEnd = -1;  // just after the last end tag of no record that followed it
    qsizetype m_headFrom = 0;
    bool m_headGarbled = false;
};

// Whether a value's text shaped one record's own text (its level alone: the list around it was
// cut apart first): a closing marker among its bare words or an end tag of no block, a field given
// twice, a value holding the closing marker of one of its fields, a field left open in a record its
// end tag closed, or, in a list whose records hold no blocks, a block after one of its fields. One
// walk that keeps nothing tells it; only a record of a list whose records hold blocks of their own,
// or whose values hold too many different closing markers to compare, is read whole.
bool recordTextShaped(QStringView record, bool closed, bool holdsNoBlocks) {
    struct Sink : WalkSink {
        QStringView text;
        bool recordClosed = false;
        bool holdsNoBlocks = false;
        bool shaped = false;
        bool whole = false;  // the whole reading judges
        bool fieldSeen = false;
        bool held = false;  // the next field's value may hold a closing marker
        bool shortenedNext = false;  // the next field's opening ends a longer name that never closed
        HeldRuns runs;
        ViewSet names;
        bool stop() const { return shaped || whole; }
        void bare(qsizetype) { shaped = true; }
        void stray(qsizetype) { shaped = true; }
        void heldBracket() { held = true; }
        void shortened() { shortenedNext = true; }
        void open(qsizetype, qsizetype, qsizetype, qsizetype) {
            // A value that ended itself opened it; one before every field was none's.
            if (holdsNoBlocks && fieldSeen)
                shaped = true;
            else
                whole = true;
        }
        void field(qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool fieldClosed, qsizetype) {
            fieldSeen = true;
            if (!fieldClosed && recordClosed) shaped = true;
            if (held && !runs.add(text, nameEnd + 1, valueEnd)) whole = true;
            // An opening read by the end of its name whose closing marker runs on, glued, into a
            // longer opening may have taken another field's closing ("me[" closed by "]memo" +
            // "regdates["): the whole reading tells it from a word glued before an honest field.
            if (shortenedNext && fieldClosed) {
                const qsizetype runEnd = nameRunEnd(text, valueEnd + 1);
                if (runEnd < text.size() && text[runEnd] == u'[' && runEnd - valueEnd - 1 > nameEnd - nameStart) whole = true;
            }
            held = shortenedNext = false;
            shaped = !names.insert(text.sliced(nameStart, nameEnd - nameStart)) || shaped;
        }
        // Whether a value holds the closing marker of a field the record gives.
        bool valueHoldsAClosing() const {
            return !runs.isEmpty() && names.any([this](QStringView n) { return runs.closedBy(n); });
        }
    } sink;
    sink.text = record;
    sink.recordClosed = closed;
    sink.holdsNoBlocks = holdsNoBlocks;
    Walker walker;
    walker.run(record, 0, true, sink);
    if (sink.shaped) return true;
    if (!sink.whole) return sink.valueHoldsAClosing();
    const TaggedReading reading(record.toString());
    if (reading.shaped() || reading.closingTaken() || (closed && !reading.allClosed())) return true;
    // A record holds no block of its own: one after a field was opened by a value's text.
    return holdsNoBlocks && reading.holdsStrayBlock(ReplyBlocks{});
}

// The fields at a record's own level, in order, and the last closing marker among its bare words:
// the run after it, how many of the fields stood before it, and whether the record's text opens a
// field of its name before it (the value it ended began in the record: its opening was typed
// inside another value, opensBefore).
struct RecordLevel {
    struct Field {
        QStringView name;
        bool clean;  // closed by its own marker, its value holding none ("]" and a name)
    };
    QVarLengthArray<Field, 32> fields;
    QStringView lastBare;
    qsizetype afterBare = 0;
    bool lastBareOpened = false;
    bool givesPrefixOf(QStringView run) const {
        return std::any_of(fields.cbegin(), fields.cend(), [run](const Field& f) { return run.startsWith(f.name); });
    }
};
// Whether the text before `before` opens a field whose name the run begins with (the run may close
// that name and open a glued field after it; the opening may be glued after a closing too, so a
// name is any end of the run of name characters before a "[", of three characters or the whole).
// Each "[" costs at most a tag's longest name squared: it is looked for once a record, for the
// record's last closing marker.
bool opensBefore(QStringView text, QStringView run, qsizetype before) {
    for (qsizetype at = text.first(before).indexOf(u'['); at >= 0; at = text.first(before).indexOf(u'[', at + 1)) {
        // Names longer than a tag's longest are no field of the replies: the look stays bounded.
        const QStringView names = text.first(at).sliced(nameRunStart(text, at, qMax<qsizetype>(0, at - kLongestTag)));
        for (qsizetype size = qMin(names.size(), run.size()); size >= 1; --size)
            if ((size >= 3 || size == names.size()) && run.startsWith(names.last(size))) return true;
    }
    return false;
}
RecordLevel recordLevel(QStringView record) {
    struct Sink : WalkSink {
        QStringView text;
        RecordLevel level;
        int depth = 0;
        bool held = false;
        qsizetype lastBareAt = -1;
        void heldBracket() { held = true; }
        void open(qsizetype, qsizetype, qsizetype, qsizetype) { ++depth; }
        void close(qsizetype, qsizetype, bool) { --depth; }
        void field(qsizetype nameStart, qsizetype nameEnd, qsizetype, bool closed, qsizetype) {
            if (depth == 0) level.fields.append({text.sliced(nameStart, nameEnd - nameStart), closed && !held});
            held = false;
        }
        void bare(qsizetype at) {
            if (depth != 0) return;
            level.lastBare = text.sliced(at + 1, nameRunEnd(text, at + 1) - at - 1);
            level.afterBare = level.fields.size();
            lastBareAt = at;
        }
    } sink;
    sink.text = record;
    Walker walker;
    walker.run(record, 0, true, sink);
    if (sink.lastBareAt >= 0) sink.level.lastBareOpened = opensBefore(record, sink.level.lastBare, sink.lastBareAt);
    return sink.level;
}

// Whether a value of the record `before` ran on into the record `later` (the records adjoin, and
// the end tag between them was typed in it, with the later one's opening): the server's closing
// marker of that value then stands among the later record's bare words, the last of them, naming
// no field of its own record but one of the earlier, and after it stands what the server wrote
// after the value: the rest of the earlier record, fields that came whole and that it lacks.
// `common` says whether a name is given by every other record that reads: the rest of a record
// is of its kind's fields. A marker a customer typed in its own record is followed by the
// server's closing marker of that customer's value (which stands bare, closes a field of the
// record's own that the text opened again, or ends inside another field the text opened), or by
// no record's fields; a record in full lacks no field that every other one gives.
template <class Common>
bool ranOnInto(const RecordLevel& before, const RecordLevel& later, const Common& common) {
    const QStringView run = later.lastBare;
    if (run.isEmpty() || later.lastBareOpened || later.givesPrefixOf(run) || !before.givesPrefixOf(run) ||
        later.afterBare == later.fields.size())
        return false;
    // The earlier record's names taken in once: a look through them for each later field would cost
    // their numbers multiplied, which a customer's distinct typed fields make large.
    QSet<QStringView> earlier;
    earlier.reserve(before.fields.size());
    for (const RecordLevel::Field& f : before.fields) earlier.insert(f.name);
    return std::all_of(later.fields.cbegin() + later.afterBare, later.fields.cend(), [&](const RecordLevel::Field& f) {
        return f.clean && !earlier.contains(f.name) && common(f.name);
    });
}

// How far back a closing marker among a record's bare words is traced: records typed whole between
// stand there only as a customer typed them, and a long chain costs a look at each.
constexpr int kTracedRecords = 8;

// Cuts a whole text's list of `tag` records and judges each: a record that spilled, was ended by
// an opening or began with one, or whose own text was shaped. A record a value of an earlier one
// ran on into (ranOnInto) shapes that earlier record too, and those between. Only a record tag a
// value typed makes such a record: in a list whose head counts its records ("allcount") and that
// holds no more than it counts, a customer's own marker never reaches the record before its own.
// Every record is judged before any is handed on.
template <class OnRecord>
void cutList(QStringView text, QStringView tag, bool holdsNoBlocks, bool judge, OnRecord&& onRecord,
             QString* head = nullptr) {
    RecordCutter cutter(tag);
    struct Cut {
        RecordCutter::Record record;
        bool shaped = false;
    };
    std::vector<Cut> cuts;
    const auto contentOf = [text](const RecordCutter::Record& r) { return text.sliced(r.start, r.end - r.start); };
    // Records a value of an earlier one may have run on into: only the server's end tag ends such
    // a record, and a closing marker stands among its bare words.
    std::vector<size_t> ranInto;
    const auto record = [&](const RecordCutter::Record& r) {
        const QStringView content = contentOf(r);
        const bool shaped = judge && (r.spilled || r.reopened || recordTextShaped(content, r.closed, holdsNoBlocks));
        if (shaped && r.adjoins && r.closed && !r.reopened && !r.spilled && content.contains(u']')) ranInto.push_back(cuts.size());
        cuts.push_back({r, shaped});
    };
    QString ownHead;
    QString* const headText = head ? head : (judge ? &ownHead : nullptr);
    const auto headPiece = [&](qsizetype from, qsizetype to) {
        if (!headText) return;
        if (!headText->isEmpty()) *headText += u' ';
        *headText += text.sliced(from, to - from);
    };
    cutter.run(text, 0, true, record, headPiece);
    if (!ranInto.empty()) {
        bool closed = false, number = false;
        const qsizetype count = ReadRecordField(*headText, u"allcount", &closed).toLongLong(&number);
        if (closed && number && qsizetype(cuts.size()) <= count) ranInto.clear();
    }
    // How many of the records that read by their own text give each field name, counted once and
    // only when needed.
    std::vector<bool> reads(cuts.size());
    for (size_t i = 0; i < cuts.size(); ++i) reads[i] = !cuts[i].shaped;
    QHash<QStringView, int> given;
    int reading = -1;
    const auto countGiven = [&] {
        reading = 0;
        for (size_t i = 0; i < cuts.size(); ++i) {
            if (!reads[i]) continue;
            ++reading;
            QSet<QStringView> names;
            for (const RecordLevel::Field& f : recordLevel(contentOf(cuts[i].record)).fields) names.insert(f.name);
            for (const QStringView name : names) ++given[name];
        }
    };
    for (const size_t at : ranInto) {
        const RecordLevel level = recordLevel(contentOf(cuts[at].record));
        if (level.lastBare.isEmpty() || level.lastBareOpened || level.givesPrefixOf(level.lastBare)) continue;
        // The value may have begun in any record back to the first one that does not adjoin: the
        // last that gives a field of the marker's name.
        for (size_t i = at, traced = 0; i > 0 && traced < kTracedRecords && cuts[i].record.adjoins; --i, ++traced) {
            const RecordLevel before = recordLevel(contentOf(cuts[i - 1].record));
            if (!before.givesPrefixOf(level.lastBare)) continue;
            if (reading < 0) countGiven();
            // Every other record that reads (the earlier one aside, if it does) gives the name.
            const int others = reading - (reads[i - 1] ? 1 : 0);
            const auto common = [&](QStringView name) { return others > 0 && given.value(name) == others; };
            if (ranOnInto(before, level, common))
                for (size_t j = i - 1; j <= at; ++j) cuts[j].shaped = true;
            break;
        }
    }
    for (const Cut& c : cuts) onRecord(contentOf(c.record), c.record.closed, c.shaped);
}

}  // namespace

QStringList ReadTaggedRecords(const QString& text, const QString& openTag, const QString& closeTag, bool* allClosed,
                              QList<bool>* shaped) {
    if (allClosed) *allClosed = true;
    if (shaped) shaped->clear();
    QStringList records;
    const QString tag = blockTagOf(openTag, closeTag);
    if (tag.isEmpty()) {
        // Markers of no block: the plain rule.
        TaggedReader reader(text, openTag, closeTag);
        QString record;
        bool closed = true;
        while (reader.next(record, &closed)) {
            records.append(record);
            if (allClosed && !closed) *allClosed = false;
            if (shaped) shaped->append(false);
        }
        return records;
    }
    // A record a value's text shaped holds nothing to take; it still stands in its place.
    cutList(text, tag, false, true, [&](QStringView record, bool closed, bool wasShaped) {
        records.append(wasShaped ? QString() : record.toString());
        if (allClosed && (!closed || wasShaped)) *allClosed = false;
        if (shaped) shaped->append(wasShaped);
    });
    return records;
}

QStringList ReadMarkupBlocks(const QString& text, const QString& openTag, const QString& closeTag, bool* allClosed,
                             QList<bool>* eachClosed) {
    QStringList blocks;
    if (allClosed) *allClosed = true;
    if (eachClosed) eachClosed->clear();
    PlainBlock b;
    for (qsizetype from = 0; plainBlock(text, openTag, closeTag, from, b); from = b.next) {
        if (!b.closed && allClosed) *allClosed = false;
        if (eachClosed) eachClosed->append(b.closed);
        blocks.append(text.mid(b.start, b.end - b.start));
    }
    return blocks;
}

QString MarkupElement(const QString& text, const QString& openTag, const QString& closeTag) {
    PlainBlock b;
    return plainBlock(text, openTag, closeTag, 0, b) ? text.mid(b.start, b.end - b.start) : QString();
}

namespace {

// Walks a record for the fields a caller looks for, read once as TaggedReading::fieldOnce reads
// them, without keeping nodes: wanted(name) gives the caller's index of a field (-1: not looked
// for); found(index, valueStart, valueEnd, closed) hears the first of each that its level gives
// once. A record where a wanted field comes again, a closing marker stands among the bare words,
// a value holds the closing marker of a field the record gives (as TaggedReading::markHeld finds
// it) or a tag of the record's blocks is left to its whole reading, which alone judges shapes and
// fields given twice. A value that only holds closing markers of no field of the record (the
// printer field's " tia[...]tia ", in every menu item) needs no whole reading.
template <class Wanted, class Found>
void walkRecord(QStringView record, int wantedCount, Wanted wanted, Found found) {
    struct First {
        qsizetype start = -1, end = 0;
        bool closed = false;
    };
    struct Span {
        qsizetype start, end;
    };
    struct Sink : WalkSink {
        QStringView text;
        Wanted& wanted;
        QVarLengthArray<First, 32> first;
        HeldTags tags;
        int depth = 0;
        bool whole = false;  // the record needs its whole reading
        Sink(QStringView t, Wanted& w, int n) : text(t), wanted(w), first(n) {}
        bool stop() const { return whole || tags.any(); }
        void bare(qsizetype) { whole = true; }
        void stray(qsizetype) { whole = true; }
        bool held = false;  // the next field's value may hold a closing marker
        void heldBracket() { held = true; }
        bool lt = false;
        void heldTag() { lt = true; }
        QVarLengthArray<Span, 64> names;  // every field's name
        HeldRuns runs;
        void open(qsizetype, qsizetype nameStart, qsizetype nameEnd, qsizetype) {
            if (depth++ == 0) tags.outerBlock(text.sliced(nameStart, nameEnd - nameStart));
        }
        void close(qsizetype, qsizetype, bool) { --depth; }
        void field(qsizetype nameStart, qsizetype nameEnd, qsizetype valueEnd, bool closed, qsizetype) {
            if (lt) tags.value(text, nameEnd + 1, valueEnd);
            lt = false;
            if (held && !runs.add(text, nameEnd + 1, valueEnd)) whole = true;
            held = false;
            names.append({nameStart, nameEnd});
            const int index = wanted(text.sliced(nameStart, nameEnd - nameStart));
            if (index < 0) return;
            First& f = first[index];
            if (f.start >= 0) {
                whole = true;
                return;
            }
            f = First{nameEnd + 1, valueEnd, closed};
        }
        // Whether a value holds the closing marker of a field of the record.
        bool valueHoldsAClosing() const {
            if (runs.isEmpty()) return false;
            return std::any_of(names.cbegin(), names.cend(),
                               [this](const Span& n) { return runs.closedBy(text.sliced(n.start, n.end - n.start)); });
        }
    } sink(record, wanted, wantedCount);
    Walker walker;
    walker.run(record, 0, true, sink);
    if (!sink.stop() && !sink.valueHoldsAClosing()) {
        for (int i = 0; i < wantedCount; ++i)
            if (sink.first[i].start >= 0) found(i, sink.first[i].start, sink.first[i].end, sink.first[i].closed);
        return;
    }
    const TaggedReading reading(record.toString());
    QVarLengthArray<bool, 32> done(wantedCount, false);
    for (int i = 0; i < int(reading.nodes().size()); ++i) {
        const int index = reading.nodes()[size_t(i)].block ? -1 : wanted(reading.name(i));
        if (index < 0 || done[index]) continue;
        done[index] = true;
        const int at = reading.fieldOnce(reading.name(i));
        if (at < 0) continue;
        const TaggedReading::Node& n = reading.nodes()[size_t(at)];
        found(index, n.valueStart, n.valueEnd, n.closed);
    }
}

}  // namespace

QString ReadRecordField(QStringView record, QStringView name, bool* closed) {
    if (closed) *closed = false;
    if (name.isEmpty()) return QString();
    QString value;
    walkRecord(record, 1, [name](QStringView n) { return n == name ? 0 : -1; },
               [&](int, qsizetype s, qsizetype e, bool c) {
                   value = record.sliced(s, e - s).toString();
                   if (closed) *closed = c;
               });
    return value;
}

RecordFieldFinder::RecordFieldFinder(const QStringList& names)
    : m_names(names), m_start(names.size(), -1), m_end(names.size(), -1), m_closed(names.size(), false) {
    for (int i = 0; i < m_names.size(); ++i) m_byName.insert(QStringView(m_names[i]), i);
}

void RecordFieldFinder::find(QStringView record) {
    m_record = record;
    m_start.fill(-1);
    walkRecord(
        record, int(m_names.size()),
        [this](QStringView n) {
            const auto found = m_byName.constFind(n);
            return found == m_byName.constEnd() ? -1 : *found;
        },
        [this](int i, qsizetype s, qsizetype e, bool closed) {
            m_start[i] = s;
            m_end[i] = e;
            m_closed[i] = closed;
        });
}

QString RecordFieldFinder::value(int index, bool* closed) const {
    const qsizetype start = m_start.at(index);
    if (start < 0) return QString();
    if (closed && !m_closed.at(index)) *closed = false;
    return m_record.sliced(start, m_end.at(index) - start).toString();
}

// The cutting of a list reply that arrives in pieces.
struct ListRecordStream::Walk {
    RecordCutter cutter{u"menurzzs"};
};

ListRecordStream::ListRecordStream(std::function<bool(QStringView)> visit)
    : m_visit(std::move(visit)), m_walk(std::make_unique<Walk>()) {}

ListRecordStream::~ListRecordStream() = default;

void ListRecordStream::handOver(QStringView record) {
    ++m_records;
    if (!m_stopped && !m_visit(record)) m_stopped = true;
}

void ListRecordStream::read(QStringView text, bool atEnd) {
    RecordCutter& cutter = m_walk->cutter;
    cutter.run(
        text, m_base, atEnd,
        [&](const RecordCutter::Record& r) { handOver(text.sliced(r.start - m_base, r.end - r.start)); },
        [](qsizetype, qsizetype) {});
    if (atEnd) {
        m_pending.clear();
        return;
    }
    // Only what the next piece still needs is kept.
    const qsizetype keep = qMin(cutter.neededFrom(), m_base + text.size());
    if (text.data() == m_pending.constData())
        m_pending.remove(0, keep - m_base);
    else
        m_pending = text.sliced(keep - m_base).toString();
    m_base = keep;
}

void ListRecordStream::feed(QStringView piece) {
    if (piece.isEmpty()) return;
    m_hadText = true;
    if (m_pending.isEmpty()) {
        // Read where it lies.
        read(piece, false);
        return;
    }
    m_pending.append(piece);
    read(m_pending, false);
}

void ListRecordStream::finish() { read(m_pending, true); }

void ForEachListRecord(const QString& reply, const std::function<bool(QStringView)>& visit, QString* head,
                       QList<bool>* shaped) {
    if (head) head->clear();
    if (shaped) shaped->clear();
    bool stopped = false;
    cutList(
        reply, u"menurzzs", true, shaped != nullptr,
        [&](QStringView record, bool, bool wasShaped) {
            if (stopped) return;
            if (shaped) shaped->append(wasShaped);
            if (!visit(record)) stopped = true;
        },
        head);
}

bool TaggedBlocksClose(const QString& text) {
    struct ClosedSink : WalkSink {
        bool allClosed = true;
        bool stop() const { return !allClosed; }
        void stray(qsizetype) { allClosed = false; }
        void field(qsizetype, qsizetype, qsizetype, bool closed, qsizetype) { allClosed = allClosed && closed; }
        void close(qsizetype, qsizetype, bool closed) { allClosed = allClosed && closed; }
    } sink;
    Walker walker;
    walker.run(text, 0, true, sink);
    return sink.allClosed;
}

int TaggedCount(const QString& text, const QString& delimiter) {
    if (text.isEmpty() || delimiter.isEmpty()) return 0;
    int count = 0;
    qsizetype pos = 0;
    while ((pos = text.indexOf(delimiter, pos)) >= 0) {
        ++count;
        pos += delimiter.size();
    }
    return count;
}

bool get_XML_Value(const QString& source, int& start, const QString& tag, QString& value) {
    value.clear();
    if (start < 1) {
        g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("lib_XML"), QStringLiteral("get_XML_Value"), 2, 5,
                                           QStringLiteral("시작 위치가 잘못되었습니다: ") + QString::number(start)));
        return false;
    }
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype at = source.indexOf(open, start - 1, Qt::CaseInsensitive);
    if (at < 0) return false;
    const qsizetype valueStart = at + open.size();
    const qsizetype closeAt = source.indexOf(close, valueStart, Qt::CaseInsensitive);
    if (closeAt < 0) return false;
    value = source.mid(valueStart, closeAt - valueStart);
    start = static_cast<int>(closeAt + close.size()) + 1;
    return true;
}

bool ReadNamedField(const QString& text, const QString& name, QString& value, bool* closed) {
    if (closed) *closed = false;
    if (name.isEmpty() || text.isEmpty() || fieldNameOf(name + u'[', u']' + name).isEmpty()) return false;
    std::shared_ptr<const TaggedReading> kept;
    const TaggedReading& reading = readingOf(text, kept);
    const int at = reading.fieldOnce(name);
    if (at < 0) return false;
    value = reading.value(at).toString();
    if (closed) *closed = reading.whole(at);
    return true;
}

std::optional<QString> NamedField(const QString& text, const QString& name) {
    QString value;
    if (!ReadNamedField(text, name, value)) return std::nullopt;
    return value;
}

std::optional<QString> ClosedNamedField(const QString& text, const QString& name) {
    QString value;
    bool closed = false;
    if (!ReadNamedField(text, name, value, &closed) || !closed) return std::nullopt;
    return value;
}

int NamedFieldCount(const QString& text, const QString& name) {
    TaggedReader reader = TaggedReader::field(text, name);
    reader.skip(std::numeric_limits<int>::max());
    return reader.position();
}

QStringList NamedFieldValues(const QString& text, const QString& name) {
    QStringList values;
    TaggedReader reader = TaggedReader::field(text, name);
    for (QString value; reader.next(value);) values.append(value);
    return values;
}

QString TextOutsideBlocks(const QString& text, QStringView openTag, QStringView closeTag) {
    const QString tag = blockTagOf(openTag, closeTag);
    if (tag.isEmpty()) return text;
    QString outside;
    cutList(text, tag, false, false, [](QStringView, bool, bool) {}, &outside);
    return outside;
}

QString ListReplyHead(const QString& reply) { return TextOutsideBlocks(reply, u"<menurzzs>", u"</menurzzs>"); }

bool ReplyHasWord(const QString& reply, const QString& word) {
    if (!reply.contains(word)) return false;  // most replies are settled without a walk
    // The bare words: the text outside every field and every block tag, pieces joined by a blank.
    struct BareSink : WalkSink {
        QStringView text;
        QString words;
        qsizetype pos = 0;
        void keep(qsizetype to) {
            if (to <= pos) return;
            if (!words.isEmpty()) words += u' ';
            words += text.sliced(pos, to - pos);
        }
        void skip(qsizetype from, qsizetype to) {
            keep(from);
            pos = qMax(pos, to);
        }
        void field(qsizetype nameStart, qsizetype, qsizetype, bool, qsizetype end) { skip(nameStart, end); }
        void open(qsizetype tagStart, qsizetype, qsizetype, qsizetype valueStart) { skip(tagStart, valueStart); }
        void close(qsizetype valueEnd, qsizetype end, bool closed) {
            if (closed) skip(valueEnd, end);
        }
    } sink;
    sink.text = reply;
    walkText(reply, sink);
    sink.keep(reply.size());
    return sink.words.contains(word);
}

bool ReplyHasBlock(const QString& reply, QStringView tag) {
    struct BlockSink : WalkSink {
        QStringView text;
        QStringView tag;
        bool found = false;
        bool stop() const { return found; }
        void open(qsizetype, qsizetype nameStart, qsizetype nameEnd, qsizetype) {
            found = found || text.sliced(nameStart, nameEnd - nameStart) == tag;
        }
    } sink;
    sink.text = reply;
    sink.tag = tag;
    Walker walker;
    walker.run(reply, 0, true, sink);
    return sink.found;
}

bool ReplyShaped(const QString& reply) { return ReplyShaped(reply, ReplyBlocks::oneReply()); }

bool ReplyShaped(const QString& reply, const ReplyBlocks& kind) {
    const std::shared_ptr<const TaggedReading> reading = TaggedReading::of(reply);
    return reading->shaped() || reading->closingTaken() || reading->holdsStrayBlock(kind);
}

int ListRecordsIn(const QString& reply) {
    int count = 0;
    ForEachListRecord(reply, [&count](QStringView) {
        ++count;
        return true;
    });
    return count;
}
