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
    const QString folder = ProgramFolder();
    const QString database = JoinPath(folder, QStringLiteral("kalVopOrder.mdb"));
    ShellCopyFile(JoinPath(folder, QStringLiteral("kalVopOrder.0.mdb")), database);
    if (FileExists(database)) {
        Load_회원_전체();
        Load_예약_전체();
        Load_포장_전체();
        Load_웨이팅_전체();
        Load_배달_전체();
    }
    g_Timers.g_StatsReady = true;
}
