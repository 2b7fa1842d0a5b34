#include "common/freed_memory.h"
#include "common/message_box.h"
#include "common/ui/korean_interface.h"
#include "common/ui/qt_message_box.h"
#include "common/ui/widget_events.h"
#include "shell/program_end.h"
#include "shell/ui/startup_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ShareAllocatorHeaps();
    InterfaceApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvOrder"));
    InstallKoreanInterface(app);
    QtMessageBoxHandler boxes;
    SetMessageBoxHandler(&boxes);
    EndOnTerminationSignals();

    int code = 0;
    // The start may already have ended the program (a failed link-mode login, an update, a
    // termination signal met while it waited): the event loop would not see that end.
    if (Main(QApplication::arguments().mid(1)) && !ProgramEnding()) code = QApplication::exec();
    code = FinishProgram(code);
    ProgramReturnsFromMain();
    return code;
}
