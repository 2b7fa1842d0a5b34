#pragma once
#include <QtGlobal>

#include <QString>

#include <functional>
#include <map>

// What a poll found about a number of a board's list, told to the open board of that kind at once
// (on the interface thread): the order's own reply disowned its record, or a customer's text
// shaped it. The board settles that number by its own reply at its next load, which it starts.
// `owner`: the board that listens; a board that goes removes only its own listener (the next
// board of its kind may have come meanwhile).
void SetPolledDoubtListener(int board, const void* owner, std::function<void(const QString& orderNo)> listener);
void RemovePolledDoubtListener(int board, const void* owner);
void TellBoardsPolledDoubt(int board, const QString& orderNo);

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
