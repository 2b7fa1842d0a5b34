#include "common/freed_memory.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/korean_interface.h"
#include "common/ui/qt_message_box.h"
#include "shell/ui/startup_main.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    ShareAllocatorHeaps();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("kvOrder"));
    InstallKoreanInterface(app);
    QtMessageBoxHandler boxes;
    SetMessageBoxHandler(&boxes);

    if (!Main(QApplication::arguments().mid(1))) {
        FlushLogs();
        return 0;
    }
    const int code = QApplication::exec();
    FlushLogs();
    return code;
}
