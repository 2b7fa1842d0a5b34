#pragma once
#include "common/busy.h"
#include "state/main_surface.h"

#include <QDateTime>
#include <QObject>
#include <QString>

// "04.22 (월) 14:05".
QString ClockText(const QDateTime& now);

// One tick of the main timer (Loop_Timer): reservation and waiting counts, the takeout and
// delivery polls, the message credit and the alarm. The requests run on the background lane
// "loop"; each count reaches its button as it arrives, the credit and the alarm when the
// last request answered. busyFlag is held until then: a tick that comes meanwhile does
// nothing (false). Nothing is applied after the context is gone.
bool RunLoopTimerWork(BusyFlag& busyFlag, QObject* context);

// The start work: the analysis database rebuilt from its template, the loaders, then
// g_StatsReady. Once per run, also when a tick arrives while it runs. It returns at once:
// the fill runs on its background lane and opens the statistics when it ends.
void RunStartWorkOnce();
// After a login: when the start work has not begun yet (a logout came first), or the last
// fill was stopped or was made for another store, the statistics close and the start work may
// run (once more) (true).
bool PrepareStartWorkAgain(const QString& loginId);
