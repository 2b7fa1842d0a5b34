/*
 * Holds the shell's shared state, the printers' control bytes and the version text. During static
 * initialisation it gives the request code an account source that reads g_Shell whenever it is
 * called, so a later login or address change needs no second installation.
 */
#include "state/program_state.h"

#include "common/reset.h"
#include "common/server_request.h"

ShellGlobals g_Shell;

void SetPrinterControlBytes(ShellGlobals& s) {
    s.g_PrnInit = QByteArray("\x1b\x40", 2);
    s.g_CrLf = QByteArray("\r\n", 2);
    s.g_PrnNormal = QByteArray("\x1b\x21\x00", 3);
    s.g_PrnWide = QByteArray("\x1b\x21\x20", 3);
    // The explicit length keeps the trailing NUL: measured as a C string, this would end after two
    // bytes.
    s.g_PrnTall = QByteArray("\x1b\x21\x10", 3);
    s.g_PrnBig = QByteArray("\x1b\x21\x30", 3);
    // Built from g_CrLf, which must already be set.
    s.g_PrnCut = QByteArray("\x1b\x69", 2) + s.g_CrLf + s.g_CrLf;
    s.g_PrnHuge = QByteArray("\x1d\x21\x32", 3);
    s.g_PrnSizeReset = QByteArray("\x1d\x21\x00", 3);
}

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
