/*
 * Checks what the log writers put into the day's files and how they report a failure. The fixture
 * drives the clock by hand, so stamps and file names are exact and midnight can be crossed at
 * will. Failures on the calling thread are expected as a message box, those of background work or
 * of deferred entries as a notice, and repeated ones stay silent until a write succeeds. Tests
 * that replace a handler or a process limit put the old one back themselves.
 */
#include "common/log.h"

#include "common/clock.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/resource.h>

#include <stdexcept>
#include <thread>

namespace log_test {

// The text must have all three millisecond digits; anything that does not fit the format gives an
// invalid date.
QDateTime at(const char* text) { return QDateTime::fromString(QString::fromLatin1(text), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")); }

const QString kNotice = QStringLiteral("\r\n이 메시지는 시스템에 심각한 영향을 미칠 수 있는 상황을\r\n검출했을 때 출력됩니다.");

class LogFiles : public TempProgramFolder {
protected:
    // The clock reads m_now at each call, so a test moves time afterwards by assigning m_now
    // alone.
    void setClock(const QDateTime& when) {
        m_clock.setWallFunction([this] { return m_now; });
        m_now = when;
    }
    TestClock m_clock;
    QDateTime m_now;
};

// The file is chosen anew for each line from the date at that moment, as yyMMdd followed by the
// channel: 261231.log before midnight, 270101.log after it, 270101_PRN0.log for the printer line.
TEST_F(LogFiles, LinesAfterMidnightGoToTheNextDaysFile) {
    setClock(at("2026-12-31 23:59:59.998"));
    WriteLog(QStringLiteral("전"));
    m_now = at("2027-01-01 00:00:00.001");
    WriteLog(QStringLiteral("후"));
    WriteLog(QStringLiteral("인쇄"), QStringLiteral("_PRN0"));
    EXPECT_EQ(readAll(QStringLiteral("261231.log")), QStringLiteral("[23:59:59.998]전\r\n"));
    EXPECT_EQ(readAll(QStringLiteral("270101.log")), QStringLiteral("[00:00:00.001]후\r\n"));
    EXPECT_EQ(readAll(QStringLiteral("270101_PRN0.log")), QStringLiteral("[00:00:00.001]인쇄\r\n"));
    EXPECT_EQ(LogFilePath(QStringLiteral("_WinHttp_2")), path(QStringLiteral("270101_WinHttp_2.log")));
}

// MsgDebug2 and WriteLog put the text right after the stamp, MsgFileMS adds a space between them,
// and WriteText writes the bare text without a stamp. MsgDebug leaves nothing in the file.
TEST_F(LogFiles, EachWriterHasItsOwnLineForm) {
    setClock(at("2026-03-05 07:08:09.045"));
    // The break inside the text stays as it is: the second line gets no stamp of its own.
    const QString error = QStringLiteral("e)frmMainMDI->Loop_Timer_Timer[Erl:=3, Eno:=5]\r\n   접근 거부");
    MsgDebug2(error);
    WriteLog(QStringLiteral("둘째"));
    const QString printLog = path(QStringLiteral("260305_PRN.log"));
    EXPECT_TRUE(MsgFileMS(QStringLiteral("영수증"), printLog));
    const QString job = path(QStringLiteral("job.txt"));
    EXPECT_TRUE(WriteText(QStringLiteral("OUT 1"), job));
    EXPECT_TRUE(WriteText(QStringLiteral("OUT 2"), job));
    // An empty path means the day's main log.
    EXPECT_TRUE(MsgFileMS(QStringLiteral("확인"), QString()));
    EXPECT_TRUE(WriteText(QStringLiteral("맨글"), QString()));
    MsgDebug(QStringLiteral("보이지 않음"));

    EXPECT_EQ(readAll(QStringLiteral("260305.log")),
              QStringLiteral("[07:08:09.045]e)frmMainMDI->Loop_Timer_Timer[Erl:=3, Eno:=5]\r\n   접근 거부\r\n"
                             "[07:08:09.045]둘째\r\n"
                             "[07:08:09.045] 확인\r\n"
                             "맨글\r\n"));
    EXPECT_EQ(readAll(QStringLiteral("260305_PRN.log")), QStringLiteral("[07:08:09.045] 영수증\r\n"));
    EXPECT_EQ(readAll(QStringLiteral("job.txt")), QStringLiteral("OUT 1\r\nOUT 2\r\n"));
    // The files are UTF-8: the Korean text is there byte for byte.
    QFile raw(printLog);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().contains(QStringLiteral("영수증").toUtf8()));
}

TEST_F(LogFiles, MemoryFiguresSitBetweenMillisecondsAndBracket) {
    // Bytes are turned into whole units of 1048576 and rounded down: 1048575 is one byte short and
    // gives 0, three units plus 1048575 still give 3.
    EXPECT_EQ(MemoryFiguresText(1048575, 3 * 1048576 + 1048575), QStringLiteral("0/3"));
    // These byte counts do not fit into 32 bits; 8 << 30 divided by 1048576 is 8192.
    EXPECT_EQ(MemoryFiguresText(Q_INT64_C(8) << 30, Q_INT64_C(128) << 40), QStringLiteral("8192/134217728"));
    EXPECT_EQ(LogStamp(at("2026-01-02 12:34:56.007"), false), QStringLiteral("[12:34:56.007]"));

    setClock(at("2026-01-02 12:34:56.007"));
    WriteLog(QStringLiteral("메모리"), QString(), true);
    // The real figures change from run to run, so only their form and place are checked.
    const QRegularExpression form(QStringLiteral("^\\[12:34:56\\.007 \\d+/\\d+\\]메모리\r\n$"));
    const QString line = readAll(QStringLiteral("260102.log"));
    EXPECT_TRUE(form.match(line).hasMatch()) << line.toStdString();
}

TEST_F(LogFiles, FolderThatCannotBeWrittenShowsOneBoxUntilAWriteSucceeds) {
    ScopedMessageBox boxes;
    setClock(at("2026-05-01 10:00:00.000"));
    const QString folder = path(QStringLiteral("gone"));
    // The folder is named but not created, so opening a file in it fails with errno 2.
    SetProgramFolder(folder);

    WriteLog(QStringLiteral("하나"));
    WriteLog(QStringLiteral("둘"));
    MsgDebug2(QStringLiteral("셋"));
    EXPECT_FALSE(MsgFileMS(QStringLiteral("넷"), QString()));
    EXPECT_FALSE(WriteText(QStringLiteral("다섯"), QString()));
    // Five failed calls through four different writers share one box.
    ASSERT_EQ(boxes.box.shown.size(), 1);
    // A reference into the list of boxes, to be used only before another box is added to it.
    const MsgRequest& first = boxes.box.shown.first();
    EXPECT_EQ(first.icon, MsgIcon::Critical);
    // The box names MsgDebug2 although the first failing call was WriteLog.
    const QString writerAndErrno = QStringLiteral("e)MsgDebug2[");
    const QString missingFolder = QStringLiteral("](2)");  // ENOENT
    EXPECT_TRUE(first.text.startsWith(writerAndErrno)) << first.text.toStdString();
    EXPECT_TRUE(first.text.contains(missingFolder)) << first.text.toStdString();
    EXPECT_TRUE(first.text.endsWith(kNotice));

    // The folder comes back: the write succeeds and clears the condition.
    ASSERT_TRUE(QDir().mkpath(folder));
    // This success arms the box again; without it the failures below would stay silent.
    WriteLog(QStringLiteral("복구"));
    EXPECT_EQ(boxes.box.shown.size(), 1);
    ASSERT_TRUE(QDir(folder).removeRecursively());

    // WriteText is now the first to fail and so is named in the second box; the WriteLog after it
    // adds none.
    EXPECT_FALSE(WriteText(QStringLiteral("다시"), QString()));
    WriteLog(QStringLiteral("또"));
    ASSERT_EQ(boxes.box.shown.size(), 2);
    const QString secondWriter = QStringLiteral("e)WriteText[");
    EXPECT_TRUE(boxes.box.shown[1].text.startsWith(secondWriter));
}

TEST_F(LogFiles, BackgroundWorkShowsOneNoticeForAFolderAcrossChannelsAndDays) {
    ScopedMessageBox boxes;
    QStringList notices;
    const NoticeHandler before = SetNoticeHandler([&notices](const QString& t) { notices.append(t); });
    setClock(at("2026-05-03 23:59:59.000"));
    SetProgramFolder(path(QStringLiteral("gone")));
    {
        // While this object lives, failures on this thread go to the notice handler instead of a
        // box.
        BackgroundWork timer;
        for (const char* channel : {"", "_PRN", "_WinHttp_2", "_Load"}) WriteLog(QStringLiteral("x"), QString::fromLatin1(channel));
        m_now = at("2026-05-04 00:00:01.000");
        // Neither the new day nor another channel counts as a new failure, since the folder is the
        // same.
        WriteLog(QStringLiteral("다음 날"));
        MsgFileMS(QStringLiteral("출력"), LogFilePath(QStringLiteral("_PRN")));
    }
    // The handler refers to the local list, so it is withdrawn before that list goes out of scope.
    SetNoticeHandler(before);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("e)MsgDebug2["))) << notices.first().toStdString();
    EXPECT_TRUE(notices.first().endsWith(kNotice));
}

// Entries the size of a whole reply are written by the log's own thread; whatever comes
// after them, from this thread or another, and the writers that report their outcome,
// keep the order of the calls in every file.
TEST_F(LogFiles, DeferredEntriesKeepTheOrderOfTheLines) {
    // The clock stands still, so every stamp is equal and only the position in the file shows the
    // order.
    setClock(at("2026-05-06 10:00:00.000"));
    // Long enough to be deferred, as are the 33000 characters used further down; the pieces of 10
    // are written the short way.
    const QString big = QString(40000, QLatin1Char('x'));
    QString expectedMain;
    QString expectedTrace;
    for (int i = 0; i < 20; ++i) {
        const QString n = QString::number(i);
        if (i % 5 == 0) {
            WriteLogJoined(n + QStringLiteral(" 응답:"), big, QStringLiteral("_WinHttp_2"));
            expectedTrace += QStringLiteral("[10:00:00.000]") + n + QStringLiteral(" 응답:") + big + QStringLiteral("\r\n");
        } else {
            WriteLog(n, QStringLiteral("_WinHttp_2"));
            expectedTrace += QStringLiteral("[10:00:00.000]") + n + QStringLiteral("\r\n");
        }
        if (i % 7 == 3) {
            // Joining at once gives the worker's line a definite place among the others and keeps
            // the captured locals alive while it runs.
            std::thread([&] { WriteLog(n + QStringLiteral(" 일꾼")); }).join();
            expectedMain += QStringLiteral("[10:00:00.000]") + n + QStringLiteral(" 일꾼\r\n");
        }
        if (i % 4 == 1) {
            EXPECT_TRUE(MsgFileMS(n, QString()));
            expectedMain += QStringLiteral("[10:00:00.000] ") + n + QStringLiteral("\r\n");
        }
        // The remainders mix long and short entries differently in each round. Round 3, for
        // example, writes a short trace line, then the worker's line and a long one to the main
        // file; round 5 writes a long trace line, a line by MsgFileMS and a short one.
        WriteLog(n + big.left(i % 3 == 0 ? 33000 : 10));
        expectedMain += QStringLiteral("[10:00:00.000]") + n + big.left(i % 3 == 0 ? 33000 : 10) + QStringLiteral("\r\n");
    }
    // Compared as a plain condition, so that a failure does not print texts of well over a hundred
    // thousand characters.
    EXPECT_TRUE(readAll(QStringLiteral("260506_WinHttp_2.log")) == expectedTrace);
    EXPECT_TRUE(readAll(QStringLiteral("260506.log")) == expectedMain);
}

// A deferred entry that cannot be written is told once as a notice, never as a box.
TEST_F(LogFiles, AFailedDeferredEntryShowsANotice) {
    ScopedMessageBox boxes;
    QStringList notices;
    const NoticeHandler before = SetNoticeHandler([&notices](const QString& t) { notices.append(t); });
    setClock(at("2026-05-07 10:00:00.000"));
    SetProgramFolder(path(QStringLiteral("gone")));
    WriteLogJoined(QStringLiteral("응답:"), QString(40000, QLatin1Char('x')), QStringLiteral("_WinHttp_2"));
    WriteLogJoined(QStringLiteral("응답:"), QString(40000, QLatin1Char('y')), QStringLiteral("_WinHttp_2"));
    // The entries are written on another thread, so the test waits for them before it withdraws
    // the handler and counts the notices.
    FlushLogs();
    SetNoticeHandler(before);
    EXPECT_TRUE(boxes.box.shown.isEmpty());
    // Two entries failed for the same folder, but only the first is told.
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices.first().startsWith(QStringLiteral("e)MsgDebug2[")));
}

TEST_F(LogFiles, NewLogFilesAreTheOwnersOnly) {
    setClock(at("2026-05-05 10:00:00.000"));
    WriteLog(QStringLiteral("홍길동 010-1234-5678"), QStringLiteral("_PRN"));
    WriteLog(QStringLiteral("main"));
    for (const QString& channel : {QStringLiteral("_PRN"), QString()}) {
        const QFileInfo info(LogFilePath(channel));
        ASSERT_TRUE(info.exists());
        // Masks out the owner's bits; what remains has to be empty, for the channel's file as for
        // the main log.
        EXPECT_EQ(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                        QFileDevice::WriteOther),
                  QFileDevice::Permissions{})
            << channel.toStdString();
    }
}

TEST_F(LogFiles, NoFreeFileHandleShowsItsOwnBox) {
    ScopedMessageBox boxes;
    setClock(at("2026-05-02 10:00:00.000"));
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit tight = before;
    // The limit bounds the descriptor number: with 3 only 0, 1 and 2 are allowed. Files already
    // open stay usable.
    tight.rlim_cur = 3;  // only the standard streams: every further open fails
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &tight), 0);
    // The result is kept and checked later, because the limit has to be lifted before anything
    // else needs to open a file.
    const bool written = MsgFileMS(QStringLiteral("핸들"), QString());
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &before), 0);

    EXPECT_FALSE(written);
    ASSERT_EQ(boxes.box.shown.size(), 1);
    EXPECT_EQ(boxes.box.shown.first().text, QStringLiteral("파일을 열기 위한 번호를 취득할 수 없슴니다.") + kNotice);
    // The same call succeeds once descriptors are available, so the failure leaves nothing behind
    // that blocks later writes.
    EXPECT_TRUE(MsgFileMS(QStringLiteral("핸들"), QString()));
}

// Stands for a message box that fails itself, so that reporting a failed write raises in turn.
class ThrowingBox : public MessageBoxHandler {
public:
    MsgResult show(const MsgRequest&) override { throw std::runtime_error("box failed"); }
};

// WriteLog has to swallow exceptions from two places: the clock it asks for the stamp, and the box
// it shows when the folder is missing.
TEST_F(LogFiles, WriteLogNeverRaises) {
    ThrowingBox throwing;
    MessageBoxHandler* before = SetMessageBoxHandler(&throwing);
    SetProgramFolder(path(QStringLiteral("missing")));
    {
        TestClock failing;
        failing.setWallFunction([]() -> QDateTime { throw std::runtime_error("clock failed"); });
        EXPECT_NO_THROW(WriteLog(QStringLiteral("시계")));
    }
    EXPECT_NO_THROW(WriteLog(QStringLiteral("상자")));
    // The handler is a plain pointer to a local object, so the old one is put back before that
    // object is destroyed.
    SetMessageBoxHandler(before);
}

}  // namespace log_test
