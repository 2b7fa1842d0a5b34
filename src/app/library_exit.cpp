#include "shell/program_end.h"

#include <QCoreApplication>

#include <cstdlib>
#include <dlfcn.h>

// A library that cannot go on ends the process with exit(): Qt's xcb platform does so when
// the connection to its display breaks (the X server went away with the desktop session).
// The C library's exit() destroys the statics while the lanes still run, and a job waiting
// for a reply would then read one already gone. The program exports this definition
// (CMakeLists.txt), so a library's call reaches it before the C library's: while the
// application runs, the program ends on its own road. The return from main does not come
// here: the C library calls its own exit() for that.
extern "C" void exit(int status) noexcept {
    if (QCoreApplication::instance()) EndAtLibraryExit(status);
    using ExitFunction = void (*)(int);
    static const auto libraryExit = reinterpret_cast<ExitFunction>(dlsym(RTLD_NEXT, "exit"));
    if (libraryExit) libraryExit(status);
    std::_Exit(status);
}
