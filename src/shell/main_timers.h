#pragma once
#include "common/busy.h"
#include "state/main_surface.h"

#include <QDateTime>
#include <QString>

// "04.22 (월) 14:05".
QString ClockText(const QDateTime& now);

// One tick of the main timer (Loop_Timer): reservation and waiting counts, the takeout and
// delivery polls, the message credit and the alarm. Returns at once while busyFlag is set.
void RunLoopTimerWork(BusyFlag& busyFlag);

// The start work: the analysis database rebuilt from its template, the loaders, then
// g_StatsReady. Once per run, also when a tick arrives while it runs.
void RunStartWorkOnce();
// After a login: when the last fill was stopped or was made for another store, the
// statistics close and the start work may run once more (true).
bool PrepareStartWorkAgain(const QString& loginId);
