#include "shell/main_timers.h"

#include "analysis/analysis_loaders.h"
#include "common/files.h"
#include "common/paths.h"
#include "common/reset.h"
#include "state/main_surface.h"

#include <QLocale>

QString ClockText(const QDateTime& now) {
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QString day = korean.dayName(now.date().dayOfWeek(), QLocale::LongFormat);
    day.remove(QStringLiteral("요일"));
    return now.toString(QStringLiteral("MM.dd")) + QStringLiteral(" (") + day + QStringLiteral(") ") +
           now.toString(QStringLiteral("HH:mm"));
}

namespace {
bool g_startWorkBegun = false;
const GlobalReset resetStartWork("start work", [] { g_startWorkBegun = false; });
}  // namespace

void RunStartWorkOnce() {
    if (g_startWorkBegun) return;
    g_startWorkBegun = true;
    // A fill stopped by logging out or closing leaves the statistics closed.
    StartAnalysisFill([](bool complete) {
        if (complete) g_Timers.g_StatsReady = true;
    });
}

bool PrepareStartWorkAgain(const QString& loginId) {
    // A logout before the start work began leaves it to this login.
    if (g_startWorkBegun && !AnalysisRefillNeeded(loginId)) return false;
    g_startWorkBegun = false;
    g_Timers.g_StatsReady = false;
    return true;
}
