#include "state/program_state.h"

#include "common/reset.h"
#include "common/server_request.h"

ShellGlobals g_Shell;

namespace {
// Requests speak for the store that is logged in, at the address configured.
const bool g_accountInstalled = [] {
    SetServerAccountSource([] { return ServerAccount{g_Shell.g_ServerURL, g_Shell.g_LoginID, g_Shell.g_LoginPW}; });
    return true;
}();
const GlobalReset resetShellGlobals("g_Shell", [] { g_Shell = ShellGlobals{}; });
}  // namespace

void ApplyConfiguredServerURL() { g_Shell.g_ServerURL = ConfiguredServerURL(); }

QString BuildVersionText(int major, int minor, int revision) {
    return QString::number(major) + '.' + QString::number(minor) + QStringLiteral(".0.") + QString::number(revision) +
           QStringLiteral(" #37");
}
