/*
 * Describes the waiting list to the shared order board and carries out its commands. A BoardKind
 * names the endpoints, filters and columns, and FormatWaitingRow turns a list record into cells
 * that must follow the order of WaitingCol and WaitingColumns. State changes are posted one after
 * another by RunWaitingStateChanges, which counts the outcomes and leaves telling staff to its
 * caller. The server's state words are translated for display only; requests carry them as they
 * are.
 */
#include "orders/waiting/waiting_board.h"

#include "common/grid_style.h"
#include "common/order_identity.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/waiting/waiting_entry.h"

namespace {
const QString kWaitingCommandChannel = QStringLiteral("_WinHttp");
}  // namespace

// Built once, on the first call, and kept for the rest of the run, so a caller may hold on to the
// reference.
const BoardKind& WaitingBoardKind() {
    static const BoardKind kind = [] {
        BoardKind k;
        k.index = 2;
        k.formName = QStringLiteral("frm웨이팅");
        k.settingsPath = QStringLiteral("/program/waitloading.php");
        k.listPath = QStringLiteral("/vbPHP/waittingorderload.php");
        // Filter entries and tiles alike: 전체, 접수, 안내, 호출, 입장완료, 계산완료, 취소, NOSHOW.
        k.selectWords = {QStringLiteral("all"),  QStringLiteral("접수"),  QStringLiteral("안내"),
                         QStringLiteral("호출"), QStringLiteral("완료"),  QStringLiteral("완료2"),
                         QStringLiteral("취소"), QStringLiteral("noshow")};
        // Runs in step with selectWords and boxFilter: position 3 is "호출" there, "hcount" here and
        // 3 in the filter list. A new state needs an item at the same position in each of them.
        k.countTags = {QStringLiteral("allcount"), QStringLiteral("scount"),  QStringLiteral("acount"),
                       QStringLiteral("hcount"),   QStringLiteral("fcount"),  QStringLiteral("fcount2"),
                       QStringLiteral("xcount"),   QStringLiteral("nscounts")};
        k.boxFilter = {0, 1, 2, 3, 4, 5, 6, 7};
        // Both box numbers are positions in countTags: 1 is "scount", 0 is "allcount". They must
        // move with the lists above.
        k.newCountBox = 1;
        k.allCountBox = 0;
        k.refreshMs = 15000;
        k.minIntervalMs = 0;
        k.stateColumn = WaitingCol::State;
        k.wordColumn = WaitingCol::State;
        k.staffColumns = {WaitingCol::Tick};
        // Rows rewritten by the in-place reload after a state change keep their blue state.
        k.keepStateColour = true;
        k.amountColumn = 0;
        k.sortColumn = 0;
        k.listWord = QStringLiteral("웨이팅");
        k.entryWord = QStringLiteral("웨이팅");
        k.lookColumn = WaitingCol::Phone;
        k.countdownColumn = WaitingCol::Waited;
        k.nameColumn = WaitingCol::Queue;
        k.nameWord = QStringLiteral("순번");
        // The entry's reply carries no number of its own: the request names it.
        k.own = {kWaitingEntryPath, QStringLiteral("WaitNum"), QStringLiteral("Load_웨이팅데이터"), QStringLiteral("_WinHttp"),
                 &WaitingEntryReply, QString(), WaitingCol::Phone, WaitingCol::Received, &WaitingStateText, {}};
        return k;
    }();
    return kind;
}

const std::array<BoardColumn, 14>& WaitingColumns() {
    using namespace ColKind;
    // The position in this table is the grid column, so it must agree with WaitingCol: "상태" is
    // item 6, as is WaitingCol::State. The 14 items are the 13 of WaitingCol::Count and column 0.
    static const std::array<BoardColumn, 14> columns{{
        {QString(), 35, StaticCentre},
        {QString(), 35, StaticCentre},
        {QStringLiteral(" "), 30, Check},
        {QStringLiteral("순번"), 35, StaticCentre},
        {QStringLiteral("접수"), 115, StaticCentre},
        {QStringLiteral("소요시간"), 55, StaticCentre},
        {QStringLiteral("상태"), 60, StaticCentre},
        {QStringLiteral("연락처"), 115, StaticCentre},
        {QStringLiteral("분리"), 40, StaticCentre},
        {QStringLiteral("인원"), 100, StaticCentre},
        {QStringLiteral("방문"), 50, StaticCentre},
        {QStringLiteral("메뉴"), 195, StaticLeft},
        {QStringLiteral("좌석"), 90, StaticCentre},
        {QStringLiteral("형태"), 60, StaticCentre},
    }};
    return columns;
}

// Use it for display only: the filters and WaitingEntry::editable compare the server's own words,
// and "입장완료" matches none of them.
QString WaitingStateText(const QString& word) {
    if (word == QStringLiteral("완료")) return QStringLiteral("입장완료");
    if (word == QStringLiteral("완료2")) return QStringLiteral("계산완료");
    return word;
}

WaitingPersonSettings ReadWaitingPersonSettings(const QString& reply) {
    WaitingPersonSettings s;
    QString value;
    if (ReadNamedField(reply, QStringLiteral("persontype"), value)) s.personType = static_cast<qint32>(ToNumber(value));
    // The key states the opposite of the setting: "Y" gives false, and any other value, an empty
    // one too, gives true. Only a missing key leaves the setting unset.
    if (ReadNamedField(reply, QStringLiteral("waitnotpersonuseYN"), value)) s.usePerson = value != QStringLiteral("Y");
    return s;
}

// The cells leave out column 0, so a column's cell is at its number less one: the tick, column 2,
// is cell 1. Both branches on persons must add the same number of cells, or the visits, menu and
// seat would slip into the wrong columns.
BoardRow FormatWaitingRow(const QString& record, const QStringList& previous, bool usePerson) {
    const RecordFields field(record);
    BoardRow row;
    QStringList& c = row.cells;
    c.reserve(WaitingCol::Count);
    c << StatedOrderNumber(field["num"]);
    // The tick belongs to the staff, never to the reply.
    c << (previous.isEmpty() ? QStringLiteral("0") : previous.value(WaitingCol::Tick - 1));
    c << field["waitnums"];
    c << RemoveOldYears(field["regdate"]);
    c << field[kCountdownField] + QStringLiteral("분");
    c << WaitingStateText(field["YN"]);
    c << field["phone"];
    if (usePerson) {
        // The column is headed "분리", apart, so the mark is the reverse of the field: "Y" shows "X"
        // and anything else "O".
        c << (field["Table"] == QStringLiteral("Y") ? QStringLiteral("X") : QStringLiteral("O"));
        c << PersonsByKindText(field["personcount"]);
    } else {
        // For a new row `previous` is empty and value() gives empty strings, so the two cells are
        // still there and the later ones keep their places.
        c << previous.value(WaitingCol::Together - 1) << previous.value(WaitingCol::Persons - 1);
    }
    c << field["checkcount"];
    c << SummariseMenu(field["menu"]).text;
    c << field["SelectTables"] << field["waitname"];
    return row;
}

// The caller must keep to kinds 0 to 2; any other gives an empty word, which
// WaitingStateChangeBody would put in the request as it is.
QString WaitingStateWord(int kind) {
    switch (kind) {
    case 0: return QStringLiteral("안내");
    case 1: return QStringLiteral("호출");
    case 2: return QStringLiteral("완료");
    default: return QString();
    }
}

RequestBody WaitingStateChangeBody(int kind, const QString& entry) {
    RequestBody body;
    body.add(QStringLiteral("msgt"), WaitingStateWord(kind)).add(QStringLiteral("zzimnum"), QString::number(ToNumber(entry)));
    if (kind == 2) body.add(QStringLiteral("table"), QString());
    return body;
}

WriteOutcome PostWaitingStateChange(int kind, const QString& entry) {
    return ServerWrite(QStringLiteral("상태_변경"), QStringLiteral("/Admin/waitstatechange.php"),
                       WaitingStateChangeBody(kind, entry), kWaitingCommandChannel)
        .outcome;
}

// Each entry ends up either sent or skipped, and `sent` counts the refused and unknown ones too.
// With entries 5, 6 and 7, where 5 is done, `before` holds back 6 and the outcome of 7 is unknown,
// the result is sent 2, skipped 1, unknown 1, failed 0, and `done` holds only 5.
WaitingBulkResult RunWaitingStateChanges(int kind, const QStringList& entries,
                                         const std::function<bool(const QString&)>& before,
                                         const std::function<bool()>& after) {
    WaitingBulkResult result;
    for (const QString& entry : entries) {
        // An empty `before` lets every entry go. The test is needed because calling an empty
        // std::function throws.
        if (!before || before(entry)) {
            const WriteOutcome outcome = PostWaitingStateChange(kind, entry);
            ++result.sent;
            if (outcome == WriteOutcome::Refused) ++result.failed;
            if (outcome == WriteOutcome::Unknown) ++result.unknown;
            if (outcome == WriteOutcome::Done) result.done << entry;
        } else {
            ++result.skipped;
        }
        // Asked after a skipped entry as well, so a board that went away during `before` also ends
        // the walk. A stop on the last entry still leaves `finished` false.
        if (after && !after()) {
            result.finished = false;
            break;
        }
    }
    return result;
}

QString WaitingFailureMessage(int failures) {
    return QString::number(failures) + QStringLiteral("건의 변경에 실패했습니다!");
}

// The request names no entry: the server decides which change is the last. The whole WriteReply is
// returned, not just the outcome, so the caller can tell "목록없음" from "실패", as both are refusals.
WriteReply PostWaitingUndo() {
    RequestBody body;
    body.add(QStringLiteral("checkname"), QStringLiteral("웨이팅"));
    return ServerWrite(QStringLiteral("되돌리기"), QStringLiteral("/Admin/waitstateOldNew.php"), body, kWaitingCommandChannel,
                       WriteWords{QString(), {QStringLiteral("목록없음"), QStringLiteral("실패")}});
}
