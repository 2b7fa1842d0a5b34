#include "orders/board/board_list_load.h"

#include "common/log.h"
#include "common/own_values.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/board/board_replies.h"
#include "orders/board/known_numbers.h"
#include "orders/board/own_order.h"
#include "printing/print_guard.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>

namespace {

// A record's row: a record a value's text shaped (the cut of the list judged it so, by the one
// rule the poll follows too) says it could not be read. What such a record states of its order
// (the fields it gives once: the formatter reads no field given twice) comes from the same
// formatting, and is kept with its row: a record a customer filled with thousands of fields is
// read once, not again at every load that lists the same text.
struct FormattedRecord {
    BoardRow row;
    QStringList facts;  // a shaped record's cells as formatted over no row shown
};
FormattedRecord unreadRecord(const BoardKind& kind, QStringList facts) {
    FormattedRecord f{BoardRow{}, std::move(facts)};
    f.row.cells = f.facts;
    MarkUnreadRow(f.row, kind.wordColumn);
    return f;
}
// Whether a typed record tag cut pieces off a record: its whole text (ListedNumbers::whole) is
// more than the record.
bool IsCutRecord(QStringView record, QStringView whole) {
    return !whole.isNull() && (whole.data() != record.data() || whole.size() != record.size());
}
// `whole`: the record with the pieces a typed record tag cut off it, from which a shaped record's
// facts are read.
FormattedRecord formatRecord(const BoardKind& kind, const BoardRowFormat& format, QStringView record, bool shaped,
                             const QStringList& previous, QStringView whole) {
    BoardRow row = format(record.toString(), previous);
    if (!shaped) return FormattedRecord{std::move(row), {}};
    if (IsCutRecord(record, whole)) return unreadRecord(kind, format(whole.toString(), {}).cells);
    return unreadRecord(kind, previous.isEmpty() ? std::move(row.cells) : format(record.toString(), {}).cells);
}

// The loader of the job: the test's, else the order's own detail road.
OwnOrderLoader loaderOf(const BoardKind& kind, const BoardLoadJob& job, const ListRead& read) {
    if (job.ownLoader) return job.ownLoader;
    return [&kind, since = read.since()](const OwnOrderPointer& p) { return LoadOwnOrder(kind, p, since); };
}

// A record on its way to a row: a shaped one keeps the numbers it gives, for their own replies to
// settle; a typer's fragment makes no row.
ListedRecord listedRecord(const BoardKind& kind, const BoardLoadJob& job, RecordDigest digest, FormattedRecord formatted,
                          const ListedNumbers& numbers) {
    BoardRow& row = formatted.row;
    ListedRecord r;
    r.digest = digest;
    r.shaped = row.unread;
    r.number = r.shaped ? numbers.number : row.key();
    if (r.shaped) r.several = numbers.several;
    r.enclosed = numbers.enclosed;
    r.maybeTail = numbers.maybeTail;
    r.dropped = numbers.fragment;
    if (!numbers.several.isEmpty())
        r.gives = numbers.several;
    else
        r.givesOne = numbers.number;
    // A shaped record states of its order only the fields it gives once, which its own reply
    // weighs: the formatter reads no field given twice. Read with the pieces a typed record tag
    // cut off it, as the server wrote the customer's record.
    if (r.shaped && (!r.number.isEmpty() || !r.several.isEmpty())) r.facts = formatted.facts;
    // The board's verdict on the number stands while the number is listed, whatever its record's
    // cells (minutes left, a state) read by then.
    if (!row.unread)
        if (const auto looked = job.lookedAt.constFind(row.key()); looked != job.lookedAt.constEnd())
            row = NeedsLookRow(kind, r.number, int(row.cells.size()), *looked);
    r.row = std::move(row);
    r.row.pointer = r.number;
    return r;
}

// The whole list: every record as its row (a record whose text did not change keeps the row
// made from it before), sorted where the board sorts, then compared with the rows shown.
void readWholeList(const BoardKind& kind, const BoardLoadJob& job, const BoardSnapshot& shown, const QList<QStringView>& records,
                   const QList<RecordDigest>& digests, const QList<bool>& shaped, const std::vector<ListedNumbers>& numbered, const BoardRowFormat& format,
                   bool reformat, const RecordDigest& under, const ListResolution& by, const QString& listHead,
                   ListRead& read, BoardLoadResult& out) {
    // The rows shown by the digest of their record: a record that did not change is found
    // without reading it.
    QHash<quint64, int> known;
    known.reserve(static_cast<qsizetype>(shown.rows.size()));
    for (int i = 0; i < static_cast<int>(shown.rows.size()); ++i)
        known.insert(shown.rows[static_cast<size_t>(i)].digest.hash, i);
    auto next = std::make_shared<BoardSnapshot>();
    next->formattedUnder = under;
    next->rows.reserve(shown.rows.size());
    std::vector<ListedRecord> listed;
    listed.reserve(static_cast<size_t>(records.size()));
    std::vector<QStringList> shapedCells;  // each shaped record's cells, kept with its row
    shapedCells.reserve(static_cast<size_t>(records.size()));
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QStringView record = records[i];
        const RecordDigest& digest = digests[i];
        const auto k = reformat ? known.constEnd() : known.constFind(digest.hash);
        // A record that did not change keeps its row, unless the list around it now says a
        // value's text shaped it. A row not readable for what stood around it (its number given
        // twice, a command refused on it) is made again: that may have gone. A row its own reply
        // settled comes back from the verdicts.
        const ShownBoardRow* before =
            k != known.constEnd() && shown.rows[static_cast<size_t>(*k)].digest == digest ? &shown.rows[static_cast<size_t>(*k)] : nullptr;
        const bool same = before && before->row.unread == shaped.value(i);
        // A shaped record whose own reply settled its row at the last load is the same text under
        // the same settings: what it states is kept, and its unread row follows from that. Where a
        // typed record tag cut pieces off it, what it states is read again with them: they stand
        // outside the record's own text.
        const ListedNumbers& n = numbered[size_t(i)];
        const bool cut = IsCutRecord(record, n.whole);
        FormattedRecord formatted;
        if (same && !cut)
            formatted = FormattedRecord{before->row, before->facts};
        else if (before && shaped.value(i) && !before->facts.isEmpty() && !cut)
            formatted = unreadRecord(kind, before->facts);
        else
            formatted = formatRecord(kind, format, record, shaped.value(i), {}, n.whole);
        shapedCells.push_back(formatted.facts);
        listed.push_back(listedRecord(kind, job, digest, std::move(formatted), n));
        listed.back().text = record;
        if (const QStringView spilled = RecordWithSpill(read.list(), records, i); spilled.size() != record.size())
            listed.back().restText = spilled;
        // A record the same as at the last load, with the same row, stated then what it states now.
        listed.back().known = same && !reformat;
        // The same text is the same text at rest: its key comes with the row made from it (not where
        // what spilled after it counts too: that may have changed).
        if (before && before->restKey && listed.back().restText.isNull()) {
            listed.back().restKey = before->restKey;
            listed.back().restKeyed = true;
        }
    }
    // Where the list shows a sign of typing, every record is checked against its order's own reply
    // before its values show (the numbers as the rows read them, a row kept from the last load
    // included).
    ListResolution resolution = by;
    {
        QStringList numbers;
        QList<bool> shapedRecords;
        numbers.reserve(qsizetype(listed.size()));
        shapedRecords.reserve(qsizetype(listed.size()));
        for (const ListedRecord& r : listed) {
            numbers << r.number;
            shapedRecords << r.shaped;
        }
        read.setTyping(ListShowsTyping(kind, listHead, job.selectEntry, shapedRecords, numbers, digests));
    }
    // The orders the board showed read at its last load, or from their own replies before (a board
    // opened again), are no typed copies where records inside values give them (and only there are
    // they looked up).
    if (OwnLoadsMayChoose(listed)) {
        for (const ShownBoardRow& r : shown.rows)
            if (!r.row.unread && !r.row.key().isEmpty()) read.alsoKnows(r.row.key());
        for (const KeptVerdict& v : read.kept())
            if (v.kind == KeptVerdict::OwnRow && !v.row.key().isEmpty()) read.alsoKnows(v.row.key());
    }
    // The numbers in doubt, each settled by its own reply; what was kept of records no longer
    // listed goes (the poll's own stays with it). Rows made from own replies under other settings
    // are made again: what the replies said stands.
    resolution.rowsAgain = reformat;
    // Gathered only where a number's own load came back empty or failed: most loads ask for none.
    std::optional<QHash<QString, const BoardRow*>> shownByNumber;
    resolution.shownRow = [&shown, &shownByNumber](const QString& number) -> std::optional<BoardRow> {
        if (!shownByNumber) {
            shownByNumber.emplace();
            for (const ShownBoardRow& r : shown.rows)
                if (!r.row.unread && !r.row.key().isEmpty()) shownByNumber->insert(r.row.key(), &r.row);
        }
        const BoardRow* row = shownByNumber->value(number, nullptr);
        return row ? std::optional<BoardRow>(*row) : std::nullopt;
    };
    SettledNumbers settled;
    out.ownLoads = ResolveListedNumbers(
        kind, [&format](const QString& reply) { return format(reply, {}); }, listed, read, loaderOf(kind, job, read),
        resolution, &out.notLoaded, &settled, &out.waiting);
    out.typedNumbers = read.typedNumbers();
    // Whatever road each record took, every one ends in a row or in a number a notice names (or
    // that the load's second step weighs).
    AccountListedRecords(kind, listed, settled, read.keep(), out.notLoaded + out.waiting + out.typedNumbers);
    read.store(true);
    // Each number now stands in one row at most: the rows in the list's order.
    for (size_t i = 0; i < listed.size(); ++i)
        if (!listed[i].dropped)
            next->rows.push_back(ShownBoardRow{listed[i].digest, std::move(listed[i].row), std::move(shapedCells[i]),
                                               shaped.value(qsizetype(i)) ? QString() : numbered[i].number,
                                               !shaped.value(qsizetype(i)),
                                               listed[i].restKeyed && listed[i].restText.isNull() ? listed[i].restKey : 0});
    if (const int col = kind.sortColumn; col > 0) {
        // Compared where the cells stand: a sort of thousands of rows copies no text.
        const auto cell = [col](const ShownBoardRow& r) {
            return col <= r.row.cells.size() ? QStringView(r.row.cells.at(col - 1)) : QStringView();
        };
        std::stable_sort(next->rows.begin(), next->rows.end(),
                         [&cell](const ShownBoardRow& a, const ShownBoardRow& b) { return cell(a) < cell(b); });
    }

    // The rows shown, after the moves, against the new ones.
    std::vector<int> order(shown.rows.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    if (shown.rows.size() == next->rows.size()) {
        std::vector<QString> from, to;
        from.reserve(shown.rows.size());
        to.reserve(next->rows.size());
        for (const ShownBoardRow& r : shown.rows) from.push_back(r.row.key());
        for (const ShownBoardRow& r : next->rows) to.push_back(r.row.key());
        out.moves = PlanRowMoves(from, to);
        for (const auto& [f, t] : out.moves) {
            const int moving = order[static_cast<size_t>(f - 1)];
            order.erase(order.begin() + (f - 1));
            order.insert(order.begin() + (t - 1), moving);
        }
    }
    for (size_t i = 0; i < next->rows.size(); ++i) {
        const bool same = i < order.size() && SameBoardRow(shown.rows[static_cast<size_t>(order[i])].row, next->rows[i].row);
        if (!same) out.changed.push_back(static_cast<int>(i) + 1);
    }
    out.total = BoardRowsTotal(job.amountColumn, static_cast<int>(next->rows.size()), [&rows = next->rows](int c, int r) {
        return rows[static_cast<size_t>(r - 1)].row.cells.value(c - 1);
    });
    // The rows that show an order are what this board knows (KnownOrderNumber), as they stand.
    NoteKnownBoardRows(kind.index, next);
    out.next = std::move(next);
}

std::atomic<int> g_boardLoadsPending{0};

}  // namespace

RecordDigest UnknownRecordDigest() {
    RecordDigest d;
    d.length = -1;
    return d;
}

BackgroundLane& BoardLane(int index) { return Lane(QStringLiteral("board-") + QString::number(index)); }

PendingBoardLoad::PendingBoardLoad() { ++g_boardLoadsPending; }
PendingBoardLoad::~PendingBoardLoad() { --g_boardLoadsPending; }
int BoardLoadsPending() { return g_boardLoadsPending.load(); }

namespace {
// The most digits an amount read without the general reader has: nine stay within its range
// whatever they are; a tenth may pass it, and that reader judges such a cell (it reads 0).
constexpr int kPlainAmountDigits = 9;

// An amount cell as ToNumber reads it. A cell of digits grouped by commas, as the lists write an
// amount, is read here without the general reader's copies: every refresh totals every row.
qint32 amountOf(const QString& cell) {
    if (cell.isEmpty()) return 0;
    const std::optional<qint64> amount = PlainDigits(cell, kPlainAmountDigits, u',');
    return amount ? qint32(*amount) : ToNumber(cell);
}
}  // namespace

qint64 BoardRowsTotal(int amountColumn, int rows, const std::function<QString(int column, int row)>& text) {
    qint64 total = 0;
    for (int r = 1; amountColumn > 0 && r <= rows; ++r) total += amountOf(text(amountColumn, r));
    return total;
}

bool SameBoardRow(const BoardRow& a, const BoardRow& b) {
    return a.amount == b.amount && a.fore == b.fore && a.needsLook == b.needsLook && a.cells == b.cells;
}

bool ListReplyWhole(QStringView list, const QString& head, const QList<QStringView>& records, const QString& given,
                    const QStringList& read) {
    QString value;
    bool closed = false;
    // A reply that never gave its counts broke off before them, or is no list (a refusal, an error page).
    if (!ReadNamedField(head, given, value, &closed) || !closed) return false;
    for (const QString& name : read)
        if (ReadNamedField(head, name, value, &closed) && !closed) return false;
    // A reply broken off inside its last record leaves that record without its end tag (a tag typed
    // into a value ends a record early, never late), and one broken off in the tag that opens the
    // next leaves a piece of that tag.
    static const QString open = QStringLiteral("<menurzzs>");
    for (qsizetype piece = 1; piece < open.size(); ++piece)
        if (list.endsWith(QStringView(open).first(piece))) return false;
    if (records.isEmpty()) return true;
    const QStringView last = records.constLast();
    return list.sliced((last.data() - list.data()) + last.size()).startsWith(u"</menurzzs>");
}

bool BoardListWhole(const BoardKind& kind, QStringView list, const QString& head, const QList<QStringView>& records) {
    // The counts are what the server counts for each box, not how many records a selection lists
    // (the delivery board's 거부/취소 box counts cancellations and no-shows its selection does
    // not list): a list of fewer or more records than a count is applied as it stands.
    return ListReplyWhole(list, head, records, kind.countTags.value(kind.newCountBox), kind.countTags + kind.headFields);
}

QString BoardListFailedText(const BoardKind& kind, bool listShown) {
    return kind.listWord + QStringLiteral(" 목록을 불러오지 못했습니다. ") +
           (listShown ? QStringLiteral("보이는 목록은 이전에 불러온 것입니다.") : QStringLiteral("아직 불러온 목록이 없습니다."));
}

QString BoardListFailedNoticeKey(const BoardKind& kind) {
    return QStringLiteral("board list failed ") + QString::number(kind.index);
}

std::vector<std::pair<int, int>> PlanRowMoves(const std::vector<QString>& from, const std::vector<QString>& to, int most) {
    const int n = static_cast<int>(to.size());
    if (n == 0 || static_cast<int>(from.size()) != n) return {};
    QHash<QString, int> wanted;
    wanted.reserve(n);
    for (int i = 0; i < n; ++i) wanted.insert(to[static_cast<size_t>(i)], i);
    if (wanted.size() != n) return {};
    std::vector<int> place(static_cast<size_t>(n));
    std::vector<bool> seen(static_cast<size_t>(n), false);
    for (int r = 0; r < n; ++r) {
        const auto it = wanted.constFind(from[static_cast<size_t>(r)]);
        if (it == wanted.constEnd() || seen[static_cast<size_t>(*it)]) return {};
        seen[static_cast<size_t>(*it)] = true;
        place[static_cast<size_t>(r)] = *it;
    }
    // The longest increasing run of wanted places, in the present order.
    std::vector<int> tails, tailAt, before(static_cast<size_t>(n), -1);
    for (int r = 0; r < n; ++r) {
        const int v = place[static_cast<size_t>(r)];
        const auto pos = std::lower_bound(tails.begin(), tails.end(), v) - tails.begin();
        if (pos > 0) before[static_cast<size_t>(r)] = tailAt[static_cast<size_t>(pos - 1)];
        if (pos == static_cast<long>(tails.size())) {
            tails.push_back(v);
            tailAt.push_back(r);
        } else {
            tails[static_cast<size_t>(pos)] = v;
            tailAt[static_cast<size_t>(pos)] = r;
        }
    }
    const int count = n - static_cast<int>(tails.size());
    if (count == 0 || count > most) return {};
    std::vector<bool> stays(static_cast<size_t>(n), false);
    for (int r = tailAt.empty() ? -1 : tailAt.back(); r >= 0; r = before[static_cast<size_t>(r)])
        stays[static_cast<size_t>(place[static_cast<size_t>(r)])] = true;
    // The order by wanted place, kept up to date as rows move.
    std::vector<int> order(place);
    std::vector<std::pair<int, int>> moves;
    moves.reserve(static_cast<size_t>(count));
    for (int d = 0; d < n; ++d) {
        if (stays[static_cast<size_t>(d)]) continue;
        const int at = static_cast<int>(std::find(order.begin(), order.end(), d) - order.begin());
        int dest = 0;
        if (d > 0) {
            const int after = static_cast<int>(std::find(order.begin(), order.end(), d - 1) - order.begin());
            dest = after < at ? after + 1 : after;
        }
        moves.emplace_back(at + 1, dest + 1);
        order.erase(order.begin() + at);
        order.insert(order.begin() + dest, d);
    }
    return moves;
}

BoardLoadResult LoadBoardList(const BoardKind& kind, const BoardLoadJob& job) {
    BoardLoadResult out;
    out.lastSettings = job.lastSettings;
    out.lastList = job.lastList;
    const BoardSnapshot none;
    const BoardSnapshot& shown = job.shown ? *job.shown : none;
    RecordDigest under = shown.formattedUnder;
    if (!kind.settingsPath.isEmpty()) {
        out.settingsReply = job.listRead ? job.settingsRead
                                         : BoardPost(kind.formName, QStringLiteral("Load_설정(1)"), kind.settingsPath,
                                                     RequestBody(), out.lastSettings)
                                               .text;
        under = RecordDigest(out.settingsReply);
    }
    const bool reformat = job.reformat || !(under == shown.formattedUnder);
    // What staff typed into the telephone orders registered here reads plain in their records and
    // own replies, and shows in their rows as they typed it.
    const QStringList ownValues = OwnValuesOfBoard(kind.index);
    BoardRowFormat format = job.formatter ? job.formatter(out.settingsReply) : BoardRowFormat();
    if (format && !ownValues.isEmpty())
        format = [format, ownValues](const QString& record, const QStringList& previous) {
            BoardRow row = format(record, previous);
            for (QString& cell : row.cells) cell = OwnValuesRestored(cell, ownValues);
            return row;
        };
    ServerReply listReply;
    if (job.listRead) {
        listReply.status = 200;
        listReply.text = *job.listRead;
    } else {
        listReply = BoardPost(kind.formName, QStringLiteral("Load_검색(1)"), kind.listPath, job.listBody, out.lastList);
    }
    const QString list = job.listRead ? *job.listRead : WithOwnValuesPlain(listReply.text, ownValues);
    // The counts and switches stand outside the records, before them or after them: found in the
    // one walk that finds the records.
    QList<QStringView> records;
    QList<bool> shaped;
    ForEachListRecord(
        list,
        [&records](QStringView record) {
            records.append(record);
            return true;
        },
        &out.listHead, &shaped);
    if (!listReply.ok() || !BoardListWhole(kind, list, out.listHead, records)) {
        out.failed = true;
        WriteLog(kind.formName + QStringLiteral("→Load_검색 ··· 목록 응답이 ") +
                     (listReply.ok() ? QStringLiteral("끝까지 오지 않아") : QStringLiteral("실패해(상태 %1)").arg(listReply.status)) +
                     QStringLiteral(" 적용하지 않음: 보이는 목록을 그대로 둠"),
                 QStringLiteral("_Load"));
        ForgetTaggedReadPositions();
        return out;
    }
    out.counts = ReadBoardCounts(kind, out.listHead);
    QList<RecordDigest> digests;
    digests.reserve(records.size());
    for (const QStringView record : records) digests << RecordDigest(record);
    // A record whose text the rows shown were made from states the number it stated then.
    QHash<quint64, size_t> statedBefore;
    statedBefore.reserve(qsizetype(shown.rows.size()));
    for (size_t i = 0; i < shown.rows.size(); ++i)
        if (shown.rows[i].keepsStated) statedBefore.insert(shown.rows[i].digest.hash, i);
    const std::vector<ListedNumbers> numbered =
        ListRecordNumbers(list, records, shaped, [&](qsizetype i, ListedNumbers& n) {
            const auto k = statedBefore.constFind(digests[i].hash);
            if (k == statedBefore.constEnd() || !(shown.rows[*k].digest == digests[i])) return false;
            n.number = shown.rows[*k].stated;
            return true;
        });
    // Where the list shows a sign of typing, every record is checked against its order's own
    // reply before its values show; at most one order a load for each order the list counts, and a
    // few beyond it for numbers earlier loads left out.
    ListResolution resolution = job.resolution;
    // A whole load shows what stands outside values before it loads a number only typed text gives.
    resolution.insideNow = job.n != 0 || job.listRead.has_value();
    // The list is read through the one object both roads read a kind's list by; a whole load's
    // second step is the same read.
    ListRead read(kind.index, ListRoad::Board, list, records, job.listRead ? job.read : 0);
    out.read = read.read();
    if (!format) {
        // A board without a formatter shows no rows.
    } else if (job.n == 0) {
        readWholeList(kind, job, shown, records, digests, shaped, numbered, format, reformat, under, resolution, out.listHead,
                      read, out);
        if (!out.waiting.isEmpty()) out.listRead = list;
    } else {
        // Every record's number and text tell whether the list shows a sign of typing.
        QStringList numbers;
        numbers.reserve(records.size());
        for (qsizetype i = 0; i < records.size(); ++i) numbers << numbered[size_t(i)].number;
        read.setTyping(ListShowsTyping(kind, out.listHead, job.selectEntry, shaped, numbers, digests));
        // Rows written into the rows of their orders: each formatted over the cells its row
        // shows (as this load left them).
        const QHash<QString, QStringList>& cells = job.gridCells;
        const QString wanted = QString::number(job.n);
        // The records wanted (those of order n, or all of them), with the number each gives: a
        // number given twice, or by a record a value's text shaped, is settled by its own reply.
        std::vector<ListedRecord> listed;
        for (qsizetype i = 0; i < records.size(); ++i) {
            const ListedNumbers& n = numbered[size_t(i)];
            if (n.fragment) continue;
            const QString& key = n.several.contains(wanted) ? wanted : numbers[i];
            if (job.n > 0 && (key != wanted || !cells.contains(key))) continue;
            listed.push_back(
                listedRecord(kind, job, digests[i], formatRecord(kind, format, records[i], shaped.value(i), cells.value(key), n.whole), n));
            listed.back().text = records[i];
            if (const QStringView spilled = RecordWithSpill(list, records, i); spilled.size() != records[i].size())
                listed.back().restText = spilled;
            if (listed.back().number.isEmpty() && !listed.back().shaped) listed.back().number = key;
        }
        // The row a number shows in the grid, made of its cells where a load of it failed.
        resolution.shownRow = [&cells](const QString& number) -> std::optional<BoardRow> {
            const auto c = cells.constFind(number);
            if (c == cells.constEnd()) return std::nullopt;
            BoardRow row;
            row.cells = *c;
            return row;
        };
        if (OwnLoadsMayChoose(listed))
            for (auto c = job.gridCells.constBegin(); c != job.gridCells.constEnd(); ++c) read.alsoKnows(c.key());
        SettledNumbers settled;
        out.ownLoads = ResolveListedNumbers(
            kind, [&format](const QString& reply) { return format(reply, {}); }, listed, read, loaderOf(kind, job, read),
            resolution, &out.notLoaded, &settled);
        out.typedNumbers = read.typedNumbers();
        AccountListedRecords(kind, listed, settled, read.keep(), out.notLoaded + out.typedNumbers);
        read.store(false);
        // The numbers some row reads in: another record of such a number goes into no row of it.
        QSet<QString> read;
        for (const ListedRecord& r : listed)
            if (!r.dropped && !r.row.unread) read.insert(r.number);
        QSet<QString> placed;
        for (ListedRecord& r : listed) {
            if (r.dropped) continue;
            // A record that could not be read, or whose number another record holds, goes into
            // the row of its number only while none reads there (so the grid shows no order of it).
            QString of;
            if (!r.row.unread || (!r.number.isEmpty() && !read.contains(r.number))) of = r.number;
            if (!of.isEmpty() && placed.contains(of)) of.clear();
            if (!of.isEmpty()) placed.insert(of);
            if (job.n > 0 && of.isEmpty()) continue;
            out.rowsOf.push_back(of);
            out.rows.push_back(std::move(r.row));
            if (job.n > 0) break;
        }
    }
    // The read positions would keep the reply's text alive on this thread.
    ForgetTaggedReadPositions();
    return out;
}
