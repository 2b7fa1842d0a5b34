/*
 * Slips go through PrintToOutputs, 프린터_출력 and PrintOneOutput, and the tests check where each one
 * ends up: on a pseudo-terminal mapped to the printer's COM port, or in the day's print log. The
 * slot comes from the global g_Printer, the device from the "SerialPorts" setting and the choice
 * of printer or log from g_Shell.g_FilePrint, so a test sets these before it prints. Failures come
 * back through the PrintContext: a staff context shows a box, a background one keeps the text for
 * its caller.
 */
#include "printing/slip_outputs.h"

#include "common/clock.h"
#include "common/settings_store.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/socat_pty.h"
#include "support/temp_program_folder.h"

namespace slip_outputs_test {

class SlipOutputsTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Printer.g_PrinterName[0] = QStringLiteral("주방");
        g_Printer.g_PrinterPort[0] = 3;
        g_Printer.g_PrinterBaud[0] = 9600;
        g_Printer.g_PrintDelay = 1;
    }
    ScopedMessageBox boxes;
};

TEST_F(SlipOutputsTest, FilePrintLeavesThePrinterSilentAndWritesThePrintLog) {
    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM3"), pty.devicePath());
    g_Shell.g_FilePrint = true;
    PrintContext staff = PrintContext::staff();
    EXPECT_TRUE(PrintToOutputs({QStringLiteral("주방")}, QStringLiteral("테스트 출력\r\n"), staff));
    EXPECT_TRUE(pty.readAvailable(1, 300).isEmpty());
    const QString log = readAll(WallNow().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"));
    // The log entry is the printer's name, a space and forty "=", then the slip from the next line
    // on. The check uses contains because the header line starts with other text before the name.
    EXPECT_TRUE(log.contains(QStringLiteral("주방 ") + QString(40, '=') + QStringLiteral("\r\n테스트 출력")));

    // Without the option the same slip reaches the printer.
    g_Shell.g_FilePrint = false;
    EXPECT_TRUE(PrintToOutputs({QStringLiteral("주방")}, QStringLiteral("AB\r\n"), staff));
    // Equality also proves that the earlier slip was not held back and sent now.
    EXPECT_EQ(pty.readAvailable(4), QByteArray("AB\r\n"));
    EXPECT_FALSE(staff.failed());
}

TEST_F(SlipOutputsTest, APrinterFailureIsABoxWhenStaffPrintAndKeptForTheCallerFromATimer) {
    g_Printer.g_PrinterPort[0] = 7;  // nothing behind it
    // The path lies in the test's own folder, so opening fails whatever serial devices the machine
    // has.
    g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM7"), path(QStringLiteral("no-such-tty")));

    PrintContext staff = PrintContext::staff();
    EXPECT_FALSE(프린터_출력(QStringLiteral("주방"), QStringLiteral("x"), staff));
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown[0].text, QStringLiteral("주방(COM7)을(를) 열 수 없습니다!"));

    boxes.box.reset();
    PrintContext timer = PrintContext::background();
    EXPECT_FALSE(PrintToOutputs({QStringLiteral("주방")}, QStringLiteral("x"), timer));
    EXPECT_TRUE(timer.failed());
    EXPECT_EQ(timer.failures(), QStringLiteral("주방(COM7)을(를) 열 수 없습니다!"));
    EXPECT_TRUE(boxes.box.shown.isEmpty());

    // A test print while a timer's job waits is staff's own: a box, and the timer's
    // context is not charged with it.
    PrintContext testPrint = PrintContext::staff();
    EXPECT_FALSE(프린터_출력(QStringLiteral("주방"), QStringLiteral("x"), testPrint));
    EXPECT_EQ(boxes.box.shown.size(), 1);
    // A second failure charged to the timer would make its text differ from this single message.
    EXPECT_EQ(timer.failures(), QStringLiteral("주방(COM7)을(를) 열 수 없습니다!"));
}

// An output counts as printed only where it went to a printer, or, with "-fileprint", where the
// print log holds it as the printer would have printed it; a name that no slot holds fails
// either way.
TEST_F(SlipOutputsTest, OnlyAnOutputThatWentToAPrinterCountsAsPrinted) {
    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM3"), pty.devicePath());
    g_Printer.g_PrintDelay = 0;
    // ok is the return value, printed whether the callback ran. They differ in the second and
    // third case: nothing goes out, yet that is no failure.
    const struct {
        const char* name;
        const char* text;
        bool ok;
        bool printed;
    } cases[] = {
        {"주방", "x\r\n", true, true},
        {"", "x\r\n", true, false},
        {"주방", "", true, false},
        {"없는프린터", "x\r\n", false, false},
    };
    for (const bool filePrint : {true, false})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << (filePrint ? ", -fileprint" : ", printer"));
            g_Shell.g_FilePrint = filePrint;
            // A context keeps its failures, so each case needs a new one: the unknown printer ends
            // the first round and would make every case of the second read as failed.
            PrintContext timer = PrintContext::background();
            bool printed = false;
            EXPECT_EQ(PrintOneOutput(QString::fromUtf8(c.name), QString::fromUtf8(c.text), timer, [&printed] { printed = true; }),
                      c.ok);
            EXPECT_EQ(printed, c.printed);
            EXPECT_EQ(timer.failed(), !c.ok);
        }
    // Of the eight calls one writes to the port: the first case without -fileprint.
    EXPECT_EQ(pty.readAvailable(3), QByteArray("x\r\n"));
}

}  // namespace slip_outputs_test
