/*
 * Holds the program-wide screen metrics and the reset that restores their defaults.
 */
#include "common/screen_metrics.h"

#include "common/reset.h"

ScreenMetrics g_Screen;

namespace {
const GlobalReset resetScreen("g_Screen", [] { g_Screen = ScreenMetrics{}; });
}
