#pragma once
#include "common/server_request.h"
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

// The waiting board's place on the shared order board: its endpoints, state filters and
// count tiles, its record-to-row formatter and its columns, and the requests of its commands.
const BoardKind& WaitingBoardKind();

// Grid columns of the waiting board (column 1, the entry number, is hidden; column 2 holds
// the ticks that the state changes act on and is never written from a reply).
namespace WaitingCol {
constexpr int Num = 1, Tick = 2, Queue = 3, Received = 4, Waited = 5, State = 6, Phone = 7, Together = 8,
              Persons = 9, Visits = 10, Menu = 11, Seat = 12, Kind = 13;
constexpr int Count = 13;
}  // namespace WaitingCol

// Columns 0 (row numbers) to 13.
const std::array<BoardColumn, 14>& WaitingColumns();

// The state shown for a state word: "완료" is "입장완료", "완료2" "계산완료", the others as they come.
QString WaitingStateText(const QString& word);

// What the settings reply asked before the list says about persons; a key the reply lacks
// leaves its value unset (the board keeps what it had).
struct WaitingPersonSettings {
    std::optional<qint32> personType;  // persontype
    std::optional<bool> usePerson;     // waitnotpersonuseYN is not "Y"
};
WaitingPersonSettings ReadWaitingPersonSettings(const QString& reply);

// One record of the list reply as its grid row. `previous`: the cells of the row it rewrites
// (empty for a new row): the tick stays as it was (a new row is unticked), and so do the
// together and persons cells when the store takes no persons.
BoardRow FormatWaitingRow(const QString& record, const QStringList& previous, bool usePerson);

// The bulk state changes: 0 "안내", 1 "호출", 2 "완료" (seated; sends an empty seat).
QString WaitingStateWord(int kind);
// The pairs after the login: msgt, zzimnum, and for kind 2 an empty table.
RequestBody WaitingStateChangeBody(int kind, const QString& entry);
// One state change ("상태_변경() ... " lines on "_WinHttp"); true when the server took it.
WriteOutcome PostWaitingStateChange(int kind, const QString& entry);

// Sends the state change of `kind` for each entry once, in the order given. `before` runs
// before each request (the board checks the entry and shows its wait sign); `after`
// runs after each reply and says whether to go on (false: the board is gone). The result is
// the number of entries the server refused, and of those whose outcome is unknown (each is
// sent once all the same: the board tells staff and reloads the list after the walk).
struct WaitingBulkResult {
    int sent = 0;
    int failed = 0;
    int unknown = 0;
    int skipped = 0;
    bool finished = true;  // false when `after` stopped the walk
    QStringList done;      // the entries the server took the change of, in order
};
// `before` runs before each entry's change and says whether it may go (its own load showed the
// entry as its row did); one that may not is skipped, neither sent nor failed.
WaitingBulkResult RunWaitingStateChanges(int kind, const QStringList& entries,
                                         const std::function<bool(const QString&)>& before,
                                         const std::function<bool()>& after);
// "<n>건의 변경에 실패했습니다!"
QString WaitingFailureMessage(int failures);

// Undoes the store's last state change ("되돌리기() ... " lines). Refused when the server has
// nothing to undo ("목록없음", the reply then holds it) or refuses ("실패"); any other whole
// reply is done.
WriteReply PostWaitingUndo();
