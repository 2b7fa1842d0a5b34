#include "support/recording_message_box.h"

#include <QApplication>
#include <gtest/gtest.h>

// Every test program runs with an application object (event loops, widgets offscreen)
// and with message boxes answered by the recorder, never shown.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    RecordingMessageBox::installDefault();
    return RUN_ALL_TESTS();
}
