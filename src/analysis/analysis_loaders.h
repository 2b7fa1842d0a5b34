#pragma once
#include <QString>

#include <array>
#include <functional>

// The customer-analysis loaders that rebuild the local analysis database
// "kalVopOrder.mdb" at every start, one table each. Each returns the loader's result and
// waits where it is called; the start-up fill calls them on its background lane.
bool Load_회원_전체();
bool Load_예약_전체();
bool Load_포장_전체();
bool Load_웨이팅_전체();
bool Load_배달_전체();

// The start-up fill: makes a missing template, copies it over the database and, when the
// database is there, runs the five loaders in order, showing their progress on the main
// window. It runs on the background lane "analysis" with its own database connections and
// never holds up the interface thread; what it found (the members, the counts, the kinds
// whose copy failed) is applied on the interface thread at its end, then done(complete)
// is called there: complete is false when the fill was stopped, and the statistics then
// stay closed. A kind whose copy failed or was cut writes a log line and shows one notice
// naming it. False, and nothing runs, while a fill is running.
bool StartAnalysisFill(std::function<void(bool complete)> done);
// The same, waiting for its end in an event loop of this thread: its result.
bool RunAnalysisFill();
// Asks a running fill to stop (logging out, closing): its download ends at once, and the
// fill ends after the row it is on, its connection closed.
void StopAnalysisFill();
bool AnalysisFillRunning();
// A fill ran and either did not finish (also one stopped and still ending) or was made for
// another store's login.
bool AnalysisRefillNeeded(const QString& loginId);

// The milliseconds of the last fill: per stage (members, reservation, takeout, waiting list,
// delivery) the request and the table work.
struct AnalysisFillTimes {
    std::array<qint64, 5> requestMs{};
    std::array<qint64, 5> workMs{};
    std::array<qint64, 5> deriveMs{};  // of workMs: the count and the grouped update
    qint64 totalMs = 0;
};
AnalysisFillTimes LastAnalysisFillTimes();

// The statistics command of a board: true when the statistics may open, otherwise it says
// "아직 준비되지 않았습니다!" and gives false.
bool StatsReadyOrSay();
