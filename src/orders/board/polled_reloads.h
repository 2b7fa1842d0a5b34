#pragma once
#include <QtGlobal>

#include <QSet>
#include <QString>

#include <functional>
#include <map>
#include <memory>

struct BoardSnapshot;

// What a poll found about a number of a board's list, told to the open board of that kind at once
// (on the interface thread): the order's own reply disowned its record, or a customer's text
// shaped it. The board settles that number by its own reply at its next load, which it starts.
// `owner`: the board that listens; a board that goes removes only its own listener (the next
// board of its kind may have come meanwhile).
void SetPolledDoubtListener(int board, const void* owner, std::function<void(const QString& orderNo)> listener);
void RemovePolledDoubtListener(int board, const void* owner);
void TellBoardsPolledDoubt(int board, const QString& orderNo);

// The numbers of a board's kind that the program knows an order by, by any road: the rows the
// board last showed from records or own replies it checked, and the orders a poll of the kind last
// found or acted on. A list read whose cap of own loads leaves numbers out loads these first
// (OwnLoadClaim::known): a customer who types copies of records cannot take their loads. Each road
// replaces only what it told before. Any thread.
enum class KnownRoad { Board, Poll };
void NoteKnownOrderNumbers(int board, KnownRoad road, QSet<QString> numbers);
// The board's road told by its rows as a whole load made them (each row that shows an order, by
// its number). Every refresh tells it, and only a cap that has to choose asks: the rows are kept
// as they are (the board keeps the same rows) and their numbers gathered at the first question
// after them, or when the board goes (KeepKnownBoardNumbers), so a closed board keeps no rows here.
void NoteKnownBoardRows(int board, std::shared_ptr<const BoardSnapshot> rows);
void KeepKnownBoardNumbers(int board);
bool KnownOrderNumber(int board, const QString& orderNo);

// The reloads that automatic acceptance asks of an open board. Each accepted order asks for
// one, and a list load costs the server a whole list and the board a pass over its rows: a
// poll gathers the reloads of its acceptances and hands each board one when it ends (the
// accepted order when it was the only one, the whole list otherwise). Outside a poll a
// reload goes at once.
class PolledReloads {
public:
    using Reload = std::function<void(qint32 orderNo)>;  // 0: the whole list

    // What a gathering on another thread hands on when it ends, instead of reloading.
    using HandOn = std::function<void(int board, const Reload& reload, qint32 orderNo)>;

    // Gathers the reloads asked for on this thread until it goes.
    PolledReloads();
    // The same, for work a poll hands to a lane: when it goes, each board's one reload is handed
    // on (to be asked again where the poll gathers) rather than run.
    explicit PolledReloads(HandOn handOn);
    // Hands each board its one reload.
    ~PolledReloads();
    PolledReloads(const PolledReloads&) = delete;
    PolledReloads& operator=(const PolledReloads&) = delete;

    // Asks board `board`'s reload for an accepted order: gathered while a poll runs on this
    // thread, at once otherwise.
    static void ask(int board, const Reload& reload, qint32 orderNo);

private:
    struct Asked {
        Reload reload;
        qint32 orderNo = 0;  // the one order asked for, 0 once there were several
    };
    std::map<int, Asked> m_asked;
    PolledReloads* m_outer;
    HandOn m_handOn;
};
