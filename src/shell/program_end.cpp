#include "shell/program_end.h"

#include "common/reset.h"

#include <QCoreApplication>

namespace {
bool& endingFlag() {
    static bool f = false;
    return f;
}
std::function<void(int)>& handler() {
    static std::function<void(int)> h;
    return h;
}
const GlobalReset resetProgramEnd("program end", [] {
    endingFlag() = false;
    handler() = {};
});
}  // namespace

void EndProgram(int exitCode) {
    endingFlag() = true;
    if (handler()) handler()(exitCode);
    else QCoreApplication::exit(exitCode);
}

bool ProgramEnding() { return endingFlag(); }

void SetEndProgramHandler(std::function<void(int)> h) {
    handler() = std::move(h);
    endingFlag() = false;
}
