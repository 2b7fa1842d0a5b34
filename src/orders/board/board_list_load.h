#pragma once
#include "common/background.h"
#include "common/server_request.h"
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"
#include "orders/board/own_resolution.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A board's list load without its window: the requests, the reading of the reply and the
// comparison with what the grid shows run on a lane, and the window only writes the rows
// that changed. Everything here takes and gives values.

// One record to its row; `previous`: the cells of the row it rewrites (empty for a new row
// and in a whole load).
using BoardRowFormat = std::function<BoardRow(const QString& record, const QStringList& previous)>;
// A board's formatter as it stands after reading its settings reply ("" when the board asks
// for none): made on the lane, from values the window copied when the load was handed over.
using BoardFormatterMaker = std::function<BoardRowFormat(const QString& settingsReply)>;

// A grid row with the digest of the record it was made from. A row written outside a whole
// load has no digest (it is formatted again at the next whole load).
struct ShownBoardRow {
    RecordDigest digest;
    BoardRow row;
    // What a record a value's text shaped states of its order (ListedRecord::facts): the next load
    // of the same text weighs them again without formatting the record again.
    QStringList facts{};
    // The number a record not shaped states (its own "num", in its one form, or none): the next
    // load of the same text takes it from here instead of reading the record again. Only where
    // `keepsStated` (not for a shaped record, nor a row written outside a whole load).
    QString stated{};
    bool keepsStated = false;
    // The key what own replies said of its record is kept under (RecordKey), where the load that
    // made the row asked for it; 0 where it did not.
    quint64 restKey = 0;
};
// The digest such a row has: the digest of no record.
RecordDigest UnknownRecordDigest();
// What a board's grid shows, row by row, and the digest of the settings reply its rows were
// formatted under. Never changed once handed to a lane: a load makes a new one.
struct BoardSnapshot {
    std::vector<ShownBoardRow> rows;
    RecordDigest formattedUnder;
};

struct BoardLoadJob {
    int n = 0;  // 0 the whole list, n >= 1 the row of order n, n < 0 the whole list over the rows shown
    RequestBody listBody;
    BoardFormatterMaker formatter;
    bool reformat = false;  // what the formatter reads beside the record changed: every record again
    std::shared_ptr<const BoardSnapshot> shown;
    // Outside a whole load: the cells the grid shows (staff may have ticked some), by order.
    QHash<QString, QStringList> gridCells;
    int amountColumn = 0;  // summed into the total (0: none)
    // Orders whose own reply a command found shaped, with where that reply stood
    // (OwnReplyStates): while the list gives the number it shows the order by its number only.
    QHash<QString, QString> lookedAt;
    // The list's days and selection, and the numbers the poll found in doubt. What own replies said
    // of the records before (OwnReplyMemory) is read on the lane, as it stands when the load reads
    // its list.
    ListResolution resolution;
    // The second step of a whole load (ListResolution::insideNow): the list and settings replies
    // the first step read, read again without asking the server, and the numbers only typed text
    // gives loaded now.
    std::optional<QString> listRead;
    quint64 read = 0;  // with it: the read of the kind's list (ListRead::read) the first step was
    QString settingsRead;
    int selectEntry = 0;  // the state filter entry the list was asked for
    // How an order is loaded by itself (empty: LoadOwnOrder).
    OwnOrderLoader ownLoader;
    ReplyFingerprint lastSettings;
    ReplyFingerprint lastList;
};

struct BoardLoadResult {
    // The list's request failed or its reply came cut: nothing of the load is applied, and the
    // board shows what it showed (an empty text is no list of no orders).
    bool failed = false;
    QString settingsReply;
    QString listHead;  // the list reply outside its records: its counts and switches
    QList<qint32> counts;
    ReplyFingerprint lastSettings;
    ReplyFingerprint lastList;
    // A whole load: the rows as they stand afterwards; the grid's rows that move (from, to,
    // counted from 1, applied in turn) before the rows of `changed` (from 1) are written.
    std::shared_ptr<const BoardSnapshot> next;
    std::vector<std::pair<int, int>> moves;
    std::vector<int> changed;
    qint64 total = 0;
    // Outside a whole load: the rows to write into the rows of their orders, in the
    // reply's order, and the order whose row each goes into (a row that shows no number may
    // still be of one: a number given twice, a row refused a command).
    std::vector<BoardRow> rows;
    std::vector<QString> rowsOf;
    // How many orders it loaded by themselves.
    int ownLoads = 0;
    // The numbers inside other records' values it did not load (ResolveListedNumbers), and those only
    // a customer's typing may give, whose own loads found no order.
    QStringList notLoaded;
    QStringList typedNumbers;
    // A whole load's first step: the numbers only typed text gives, which its second step loads
    // (BoardLoadJob::listRead), and the replies that step reads again.
    QStringList waiting;
    QString listRead;
    quint64 read = 0;  // the read of the list it was (ListRead::read), which the second step is too
};

// The load as a lane runs it: the settings request (when the board has one), the list
// request, the counts, and the records as rows compared with `job.shown`. A record is
// formatted again only when its text or the settings reply changed.
BoardLoadResult LoadBoardList(const BoardKind& kind, const BoardLoadJob& job);

// Whether a list reply (its head and its records as ForEachListRecord finds them) came whole, as far
// as the reply itself shows: the count `given`, which such a list always gives, came closed; no field
// of `read` broke off inside its value; the last record ended with its own end tag and no record tag
// broke off after it. A count says what the server counts, not how many records a selection lists,
// so a list is never judged by its number of records: a reply broken off between two whole fields or
// records, which neither the transport nor the reply shows, cannot be told from a whole one. A list of
// no orders, counted so, is whole.
bool ListReplyWhole(QStringView list, const QString& head, const QList<QStringView>& records, const QString& given,
                    const QStringList& read);
// The same for a board's list: its count of new entries given, its counts and switches read.
bool BoardListWhole(const BoardKind& kind, QStringView list, const QString& head, const QList<QStringView>& records);

// What staff are told while a board's list could not be loaded: "포장 목록을 불러오지 못했습니다.
// 보이는 목록은 이전에 불러온 것입니다." over a list loaded before, "포장 목록을 불러오지 못했습니다.
// 아직 불러온 목록이 없습니다." while the board has loaded none; and the key of that notice (one per
// board).
QString BoardListFailedText(const BoardKind& kind, bool listShown);
QString BoardListFailedNoticeKey(const BoardKind& kind);

// The moves that turn the order `from` into `to` (the same keys, each once), keeping the
// longest run already in order in place; none when the keys differ or more than `most` rows
// would move (the rows are then written over in place).
std::vector<std::pair<int, int>> PlanRowMoves(const std::vector<QString>& from, const std::vector<QString>& to,
                                              int most = 64);

// The lane of a board's loads (0 reservation, 1 takeout, 2 waiting list, 3 delivery): the
// four boards load side by side.
BackgroundLane& BoardLane(int index);

// Counts one board load from its hand-over until its rows are written or it is dropped.
class PendingBoardLoad {
public:
    PendingBoardLoad();
    ~PendingBoardLoad();
    PendingBoardLoad(const PendingBoardLoad&) = delete;
    PendingBoardLoad& operator=(const PendingBoardLoad&) = delete;
};
// Board loads handed over whose rows are not written yet (and whose board still exists).
int BoardLoadsPending();

// What a board's total shows: the sum of the amount column (counted from 1; 0: none) over
// rows 1 to `rows`, `text(column, row)` reading a cell; a text that is no number counts 0.
qint64 BoardRowsTotal(int amountColumn, int rows, const std::function<QString(int column, int row)>& text);

// Whether two rows show the same.
bool SameBoardRow(const BoardRow& a, const BoardRow& b);
