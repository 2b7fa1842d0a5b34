/*
 * SlipPort is called directly with a slot table, without the global printer settings:
 * SendToPrinter looks up the name, opens the device that "SerialPorts" gives for the slot's COM
 * port, writes the text as CP949 and then waits the print delay, while WriteToPrintLog puts the
 * same slip in the day's log file. The fixture's delay handler records each wait asked for and
 * shortens it, so tests can check the delays without sitting through them. Errors come back as a
 * SlipResult with ok and a message.
 */
#include "common/background.h"
#include "common/cp949.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "printing/slip_port.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/settled_window.h"
#include "support/socat_pty.h"
#include "support/temp_program_folder.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QEventLoop>

#include <atomic>
#include <optional>

namespace slip_port_test {

// The print delay and drain polls run for real but short, with events flowing.
void shortWait(qint64 ms) {
    QElapsedTimer t;
    t.start();
    // A 2000 ms print delay takes 20 ms here, while a wait of 5 ms keeps its length.
    const qint64 bound = std::min<qint64>(ms, 20);
    while (t.elapsed() < bound) PumpOnce();
}

class SlipPortTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetDelayHandler([this](qint64 ms) { delays.append(ms); shortWait(ms); });
        slots[0] = {QStringLiteral("주방"), 3, 9600};
        slots[1] = {QStringLiteral("카운터"), 0, 9600};
        slots[2] = {QStringLiteral("주방"), 4, 9600};  // same name again: never used
    }
    // Background work ends first, since a job still running could call the delay handler, which
    // holds a pointer to this fixture. The settings file is let go before the base class takes the
    // folder down.
    void TearDown() override {
        EndBackgroundWork();
        SetDelayHandler({});
        g_Settings.SetFileName(QString());
        TempProgramFolder::TearDown();
    }
    // Calling it again for the same port points that port at another device, which the tests use
    // to swap a working printer for a missing one.
    void plugInto(int port, const QString& device) {
        g_Settings.WriteValue(QStringLiteral("SerialPorts"), QStringLiteral("COM%1").arg(port), device);
    }
    QString printLog() { return readAll(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log")); }

    PrinterSlots slots;
    // Every wait in milliseconds, in order, drain polls included. After a real send only the last
    // entry is sure to be the print delay; when nothing went out, the whole list can be compared.
    QList<qint64> delays;
};

TEST_F(SlipPortTest, BytesOnTheWireAreTheCp949TextWithControlStrings) {
    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    plugInto(3, pty.devicePath());
    // The length is given because the third byte is zero: without it the array would end after two
    // bytes.
    const QByteArray normal("\x1b\x21\x00", 3);
    const QString slip = QString::fromLatin1(normal) + QStringLiteral("주문번호 12\r\n김치찌개 x2\r\n");
    const SlipResult r = SlipPort::SendToPrinter(slots, 2, QStringLiteral("주방"), slip);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    const QByteArray expected = ToCp949(slip);
    // The size is counted in CP949 bytes, where a Hangul syllable takes two: the line "주문번호 12"
    // with its line end is 9 characters but 13 bytes.
    EXPECT_EQ(pty.readAvailable(static_cast<int>(expected.size())), expected);
    ASSERT_FALSE(delays.isEmpty());
    EXPECT_EQ(delays.last(), 2000);  // the print delay follows every call
}

// The end of the program ends a slip whose bytes wait for the printer (here one that reads
// nothing more after the first bytes: at 1 200 baud the slip's own bound is minutes away):
// the lane ends, nothing is applied, and the port is let go.
TEST_F(SlipPortTest, TheEndOfTheProgramEndsTheWaitForTheWireAndLetsThePortGo) {
    // The fixture's handler appends to a plain list, which a job on a lane must not do beside the
    // test.
    SetDelayHandler({});
    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    plugInto(3, pty.devicePath());
    slots[0].baud = 1200;
    // At ten bits a byte, 200000 characters at 1200 baud take about 1667 seconds, far longer than
    // the 30 seconds StopAllLanes gets below, so the send cannot simply finish first.
    const QString slip(200000, QLatin1Char('x'));
    std::atomic<bool> sending{false};
    std::optional<SlipResult> applied;
    // The job gets its own copy of the slots and does not read the fixture from the lane.
    const PrinterSlots printers = slots;
    RunJobOnLane(Lane(QStringLiteral("spool")), [&sending, &applied, printers, slip]() -> std::function<void()> {
        sending = true;
        const SlipResult r = SlipPort::SendToPrinter(printers, 9, QStringLiteral("주방"), slip);
        return [&applied, r] { applied = r; };
    });
    // The first byte on the wire shows that the job is inside the send. Stopping earlier could end
    // the lane before there was a wait to break off.
    ASSERT_FALSE(pty.readAvailable(1, 30000).isEmpty());
    EXPECT_TRUE(sending);
    EXPECT_EQ(StopAllLanes(30000), QStringList());
    // A result already queued for this thread would be applied here, so the check after it would
    // catch it.
    QCoreApplication::processEvents();
    EXPECT_FALSE(applied.has_value());
    // The port is free: the next print gets as far as opening its device.
    plugInto(3, path(QStringLiteral("unplugged")));
    const SlipResult next = SlipPort::SendToPrinter(slots, 0, QStringLiteral("주방"), QStringLiteral("x"));
    EXPECT_EQ(next.message, QStringLiteral("주방(COM3)을(를) 열 수 없습니다!"));
}

TEST_F(SlipPortTest, LongSlipArrivesWholeInPieces) {
    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    plugInto(3, pty.devicePath());
    slots[0].baud = 115200;
    QString slip;
    while (slip.size() < 8000) slip += QStringLiteral("가나다라마바사 ABCDEFG 0123456789\r\n");
    // A line has 28 characters, so the loop stops at 286 lines or 8008 characters and this cuts it
    // to 8000. With 7 Hangul in each of the 286 lines, 2002 more bytes are needed: 10002 on the
    // wire.
    slip.truncate(8000);
    const QByteArray expected = ToCp949(slip);
    const SlipResult r = SlipPort::SendToPrinter(slots, 1, QStringLiteral("주방"), slip);
    EXPECT_TRUE(r.ok) << r.message.toStdString();
    EXPECT_EQ(pty.readAvailable(static_cast<int>(expected.size()), 10000), expected);
}

TEST_F(SlipPortTest, FailuresNameThePrinterAndPort) {
    // Port 0, a device that is not there, and one that was unplugged.
    SlipResult r = SlipPort::SendToPrinter(slots, 1, QStringLiteral("카운터"), QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("카운터(COM0) 포트 번호가 잘못되었습니다!"));

    plugInto(3, path(QStringLiteral("no-such-device")));
    r = SlipPort::SendToPrinter(slots, 1, QStringLiteral("주방"), QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("주방(COM3)을(를) 열 수 없습니다!"));

    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    plugInto(3, pty.devicePath());
    // The setting still names the device when it goes away. Only the failure is checked here, not
    // its wording.
    pty.unplug();
    r = SlipPort::SendToPrinter(slots, 1, QStringLiteral("주방"), QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
}

TEST_F(SlipPortTest, ANameInNoSlotIsAFailureAndStillWaits) {
    const SlipResult r = SlipPort::SendToPrinter(slots, 3, QStringLiteral("없는프린터"), QStringLiteral("x"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, QStringLiteral("없는프린터: 포트가 지정되지 않아 출력 안함."));
    // One entry means no drain poll ran: the print delay alone, 3 given as seconds and asked for
    // as 3000 ms.
    EXPECT_EQ(delays, QList<qint64>{3000});
}

TEST_F(SlipPortTest, SilentCasesSendNothingAndStillWait) {
    for (const auto& [name, text] : {std::pair{QString(), QStringLiteral("x")},
                                     std::pair{QStringLiteral("주방"), QString()}}) {
        // The list would otherwise still hold the first case's 3000.
        delays.clear();
        // Nothing went out: the caller records nothing as printed.
        bool sent = false;
        const SlipResult r = SlipPort::SendToPrinter(slots, 3, name, text, [&sent] { sent = true; });
        EXPECT_TRUE(r.ok);
        EXPECT_TRUE(r.message.isEmpty());
        EXPECT_FALSE(sent);
        EXPECT_EQ(delays, QList<qint64>{3000});
    }
}

// The log accepts what the port refuses: a name in no slot returns true here and leaves a note,
// and 카운터 is logged in full although its port 0 makes SendToPrinter fail.
TEST_F(SlipPortTest, PrintLogEntries) {
    EXPECT_TRUE(SlipPort::WriteToPrintLog(slots, QString(), QStringLiteral("x")));
    EXPECT_TRUE(SlipPort::WriteToPrintLog(slots, QStringLiteral("주방"), QString()));
    EXPECT_TRUE(SlipPort::WriteToPrintLog(slots, QStringLiteral("없는프린터"), QStringLiteral("x")));
    EXPECT_TRUE(SlipPort::WriteToPrintLog(slots, QStringLiteral("카운터"), QStringLiteral("본문\r\n끝")));
    const QStringList lines = printLog().split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Three notes of one line each, then the header and the two lines of the last slip's text.
    // Skipping empty parts drops the piece after the final line end.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral("] 프린터이름이 없어 출력 안함.")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("] 출력할 내용이 없어 출력 안함.")));
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral("] 없는프린터: 포트가 지정되지 않아 출력 안함.")));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("] 카운터 ") + QString(40, '=')));
    EXPECT_EQ(lines[4], QStringLiteral("본문"));
    EXPECT_EQ(lines[5], QStringLiteral("끝"));
}

}  // namespace slip_port_test
