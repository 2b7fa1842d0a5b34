/*
 * Drives the printer settings window through its own controls and follows each setting between
 * three places: the g_Printer globals, the settings file behind g_Settings, and the widgets.
 * Opening copies globals to widgets; CMD[0] writes the widgets to the file and loads the globals
 * from it again, and CMD[1] does the same before printing a test text. Tests therefore seed the
 * globals or the file, open the window, edit, click, and then compare file, globals, message boxes
 * and log. Printed bytes are read back from pseudo-terminals that the SerialPorts section maps to
 * COM names. Windows, globals and settings are shared by the whole process, so the fixtures reset
 * them around each test.
 */
#include "common/cp949.h"
#include "common/log.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "printing/golden_slips.h"
#include "printing/print_job_folder.h"
#include "printing/print_spool.h"
#include "printing/printer_settings.h"
#include "printing/printer_settings_edit.h"
#include "printing/slip_outputs.h"
#include "printing/ui/frm_printer_settings.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/socat_pty.h"
#include "support/typed_numbers.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace printer_settings_window_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// A folder to which nothing can be added, not even by root: the immutable flag where the
// file system has it, else the owner's write permission taken away. unlock() undoes it.
class LockedFolder {
public:
    explicit LockedFolder(const QString& path) : m_path(path) {}
    ~LockedFolder() { unlock(); }
    // False when the folder could not be made unwritable here.
    bool lock() {
        // The flag is tried first because permission bits do not hold root back. Setting it needs
        // a privilege and file system support, so an ordinary user normally falls through to the
        // permission change.
        m_immutable = setImmutable(true);
        if (!m_immutable) QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        // The probe decides, not the results of the calls above: as root the permission change
        // succeeds and the folder can still be written to.
        QFile probe(m_path + QStringLiteral("/probe"));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            return false;
        }
        return true;
    }
    void unlock() {
        // The flag has to go first, because an immutable folder refuses a change of permissions as
        // well.
        if (m_immutable) setImmutable(false);
        m_immutable = false;
        // Runs even if lock() failed or was never called, so a second unlock() from the destructor
        // does no harm. The folder ends with full owner rights, not with whatever rights it had
        // before.
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

private:
    bool setImmutable(bool on) {
        // The flag calls work on an open descriptor, and a folder can only be opened for reading.
        const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            // The flags are read, changed in one bit and written back, so that the folder's other
            // flags survive.
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(fd);
        return ok;
    }
    QString m_path;
    // True only after this object has set the flag itself; unlock() then knows whether there is
    // one to clear.
    bool m_immutable = false;
};

class PrinterSettingsWindow : public PrintJobFolder {
protected:
    void SetUp() override {
        PrintJobFolder::SetUp();
        // The globals outlive a test, so they start again from their defaults here; otherwise the
        // window would show what an earlier test had saved.
        g_Printer = PrinterGlobals{};
        SetPrinterControlBytes(g_Shell);
        // Naming the file does not create it: one test expects it still to be missing after the
        // window was opened.
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
    }
    void TearDown() override {
        UnloadForm<frmO프린터설정>();
        // Objects handed to deleteLater() go away only when such events are delivered, and no
        // event loop runs between tests, so they are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PrintJobFolder::TearDown();
    }
    // As the main window's top button shows it.
    frmO프린터설정* open() {
        frmO프린터설정* f = Form<frmO프린터설정>();
        // The activation is called directly, so its first-time work, such as wrapping the footers,
        // does not depend on the platform sending an activation event.
        f->m_FirstActivated = true;
        f->show();
        f->Form_Activate();
        return f;
    }
    // Only takes the window down; the caller's next open() shows it again. Pointers from the
    // earlier open() must not be used afterwards.
    void reopen() {
        UnloadForm<frmO프린터설정>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void leave(QWidget* w) {
        // The event is sent to the widget without moving the real focus. sendEvent() returns after
        // the handlers have run, so a test can check the result on its next line.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(w, &out);
    }
    static QStringList items(QComboBox* c) {
        QStringList out;
        for (int i = 0; i < c->count(); ++i) out.append(c->itemText(i));
        return out;
    }
    // The text box separates lines with a bare "\n" while the globals hold "\r\n"; converting here
    // lets both be compared directly.
    static QString footer(QPlainTextEdit* box) { return box->toPlainText().replace('\n', QStringLiteral("\r\n")); }
    // The bracketed default marks a key that is missing. It differs from an empty stored value and
    // from "없음", which is a real choice in the lists.
    QString stored(const char* key) const { return g_Settings.ReadValue(u("프린터"), u(key), u("(없음)")); }
    // Writes to the file only; the globals do not change until Load_프린터설정() is called.
    void store(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [k, v] : values) g_Settings.WriteValue(u("프린터"), u(k), u(v));
    }
    QByteArray fileBytes(const QString& file) const {
        QFile f(file);
        // A file that cannot be opened gives the same empty result as an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // As a member it outlives TearDown(), so it is still in place while the window is being
    // unloaded.
    ScopedMessageBox boxes;
};

// A golden file beside the slip goldens; KV_WRITE_GOLDEN=1 writes a missing one once.
void expectGoldenFile(const QString& name, const QByteArray& bytes) {
    // Only the folder of this path is used, so the name passed in need not belong to a golden
    // file.
    const QString file = QFileInfo(GoldenSlipPath(QStringLiteral("x"))).absolutePath() + '/' + name;
    QFile f(file);
    if (!f.exists() && qEnvironmentVariableIsSet("KV_WRITE_GOLDEN")) {
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // A run that writes the file compares nothing. An existing file is not overwritten, so a
        // wanted change of content means deleting it first.
        return;
    }
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << "missing golden file " << file.toStdString();
    const QByteArray want = f.readAll();
    // The comparison is made inside EXPECT_TRUE so that a failure shows both contents as readable
    // text.
    EXPECT_TRUE(want == bytes) << "--- want\n" << want.toStdString() << "\n--- got\n" << bytes.toStdString();
}

TEST_F(PrinterSettingsWindow, OpensWithTheLoadedGlobalsAndNeverReadsTheFile) {
    // Lists and radio groups are stored as positions: speed 4 is shown as 115200 and 1 as 19200,
    // and letter size 2 checks the third button. Copies and margin are stored as counts. A footer
    // is stored on one line behind the mark "!@#$%", with "!CrLf!" for each line break.
    store({{"이름0", "주방"}, {"포트0", "3"}, {"통신속도0", "4"}, {"이름1", "카운터"}, {"포트1", "20"}, {"통신속도1", "1"},
           {"출력딜레이", "3"}, {"주문서_프린터이름0", "카운터"}, {"주문서_프린터이름1", "없음"}, {"주문서_출력타이밍", "1"},
           {"주문서_출력수", "2"}, {"주문서_상단여백", "5"}, {"주문서_테이블_전각문자", "True"},
           {"주문서_꼬리말_출력", "True"}, {"주문서_꼬리말_글자크기", "1"}, {"주문서_꼬리말", "!@#$%감사합니다!CrLf!또 오세요"},
           {"주문서_주문내역_글자크기", "2"}, {"주문서_메뉴가격표시", "True"}, {"주문서_테이블번호_글자크기", "1"},
           {"주문서_주문번호_글자크기", "2"}, {"주문서_낱장출력", "True"}, {"계산서_프린터이름0", "주방"},
           {"계산서_출력타이밍", "1"}, {"계산서_꼬리말_출력", "True"}, {"계산서_꼬리말_글자크기", "2"},
           {"계산서_꼬리말", "!@#$%영수증"}, {"계산서_주문내역_글자크기", "1"}});
    ASSERT_TRUE(Load_프린터설정());
    // What the file says now is not shown: the window shows the globals.
    store({{"이름0", "바뀐이름"}, {"출력딜레이", "9"}});

    // The second opening shows that neither the name typed in the first one nor the values changed
    // in the file find their way into the window.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        frmO프린터설정* f = open();
        EXPECT_EQ(f->프린터_이름[0]->text(), u("주방"));
        EXPECT_EQ(f->프린터_포트[0]->currentText(), u("COM3"));
        EXPECT_EQ(f->프린터_통신속도[0]->currentText(), u("115200"));
        EXPECT_EQ(f->프린터_포트[1]->currentText(), u("COM20"));
        EXPECT_EQ(f->프린터_통신속도[1]->currentText(), u("19200"));
        // Slot 2 has no keys in the file, so it loads as port 0, which the list shows as "없음".
        EXPECT_EQ(f->프린터_포트[2]->currentText(), u("없음"));
        EXPECT_EQ(f->출력딜레이->text(), u("3"));
        EXPECT_EQ(f->주문서_프린터이름[0]->currentText(), u("카운터"));
        EXPECT_EQ(f->주문서_프린터이름[1]->currentIndex(), 0);
        EXPECT_EQ(f->계산서_프린터이름[0]->currentText(), u("주방"));
        EXPECT_TRUE(f->주문서_출력타이밍[1]->isChecked());
        EXPECT_EQ(f->주문서_출력수->currentText(), u("2장"));
        EXPECT_EQ(f->주문서_상단여백->currentText(), u("5줄"));
        EXPECT_TRUE(f->주문서_테이블_전각문자->isChecked());
        EXPECT_TRUE(f->주문서_꼬리말_출력->isChecked());
        EXPECT_TRUE(f->주문서_꼬리말_글자크기[1]->isChecked());
        EXPECT_EQ(footer(f->주문서_꼬리말), u("감사합니다\r\n또 오세요"));
        EXPECT_TRUE(f->주문서_주문내역_글자크기[2]->isChecked());
        EXPECT_TRUE(f->주문서_메뉴가격표시->isChecked());
        EXPECT_FALSE(f->주문서_중간커팅금지->isChecked());
        EXPECT_TRUE(f->주문서_테이블번호_글자크기[1]->isChecked());
        EXPECT_TRUE(f->주문서_주문번호_글자크기[2]->isChecked());
        EXPECT_TRUE(f->주문서_낱장출력->isChecked());
        EXPECT_TRUE(f->계산서_출력타이밍[1]->isChecked());
        EXPECT_TRUE(f->계산서_꼬리말_출력->isChecked());
        EXPECT_TRUE(f->계산서_꼬리말_글자크기[2]->isChecked());
        EXPECT_EQ(footer(f->계산서_꼬리말), u("영수증"));
        EXPECT_TRUE(f->계산서_주문내역_글자크기[1]->isChecked());
        // With KV_SCREENSHOT_DIR set (run under Xvfb) the window is saved as a picture there.
        const QString shots = qEnvironmentVariable("KV_SCREENSHOT_DIR");
        if (opening == 0 && !shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(f->grab().save(QDir(shots).filePath(u("frmO프린터설정.png"))));
        }
        // Unsaved edits are replaced by the globals at the next opening.
        f->프린터_이름[0]->setText(u("임시"));
        reopen();
    }
}

TEST_F(PrinterSettingsWindow, InLinkModeBeforeAnySaveItShowsTheInitialValues) {
    frmO프린터설정* f = open();
    for (int n = 0; n < 5; ++n) {
        EXPECT_TRUE(f->프린터_이름[n]->text().isEmpty());
        EXPECT_EQ(f->프린터_포트[n]->currentText(), u("없음"));
        EXPECT_EQ(f->프린터_통신속도[n]->currentText(), u("9600"));
        // "없음" and COM1 to COM20 make 21 entries, so the list position is the port number and 0
        // means no port.
        EXPECT_EQ(f->프린터_포트[n]->count(), 21);
        EXPECT_EQ(f->프린터_포트[n]->itemText(20), u("COM20"));
    }
    EXPECT_EQ(f->출력딜레이->text(), u("0"));
    // The copies list begins at one copy, so its position is the count less one, and the initial
    // count of 0 selects nothing.
    EXPECT_EQ(f->주문서_출력수->currentIndex(), -1);
    EXPECT_EQ(f->주문서_상단여백->currentText(), u("없음"));
    for (const auto* group : {&f->주문서_출력타이밍, &f->주문서_주문번호_글자크기, &f->주문서_주문내역_글자크기,
                              &f->주문서_테이블번호_글자크기, &f->주문서_꼬리말_글자크기, &f->계산서_출력타이밍,
                              &f->계산서_주문내역_글자크기, &f->계산서_꼬리말_글자크기})
        EXPECT_TRUE(group->first()->isChecked());
    for (QCheckBox* c : {f->주문서_테이블_전각문자, f->주문서_메뉴가격표시, f->주문서_중간커팅금지, f->주문서_낱장출력,
                         f->주문서_꼬리말_출력, f->계산서_꼬리말_출력})
        EXPECT_FALSE(c->isChecked());
    EXPECT_TRUE(f->주문서_꼬리말->toPlainText().isEmpty());
    EXPECT_TRUE(f->계산서_꼬리말->toPlainText().isEmpty());
    for (QComboBox* c : {f->주문서_프린터이름[0], f->계산서_프린터이름[1]}) {
        // When filled from the globals the list keeps an entry for each of the five slots, even
        // unnamed ones. The empty printer name then matches the first empty entry, at position 1,
        // and not "없음" at 0.
        EXPECT_EQ(items(c), (QStringList{u("없음"), "", "", "", "", ""}));
        EXPECT_EQ(c->currentIndex(), 1);
    }
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("Kalvop.cfg"))));
}

TEST_F(PrinterSettingsWindow, AGlobalNoControlCanShowStopsTheShowingThere) {
    g_Printer.g_PrinterName = {u("주방"), u("카운터"), u("그릴"), "", ""};
    // The port list ends at COM20, so 25 has no entry to select.
    g_Printer.g_PrinterPort = {3, 25, 4, 0, 0};
    g_Printer.g_PrintDelay = 4;
    frmO프린터설정* f = open();
    EXPECT_FALSE(f->Load_설정());
    EXPECT_EQ(f->프린터_포트[0]->currentText(), u("COM3"));
    // A slot's name is set before its port, so slot 1 still gets its name although its port is
    // refused. Slot 2 and the delay come later and stay empty.
    EXPECT_EQ(f->프린터_이름[1]->text(), u("카운터"));
    EXPECT_TRUE(f->프린터_이름[2]->text().isEmpty());
    EXPECT_TRUE(f->출력딜레이->text().isEmpty());
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(u("e)frmO프린터설정->Load_설정[Erl:=1, Eno:=380]")));
}

TEST_F(PrinterSettingsWindow, SavingWritesTheWholeSectionAndReloadsIt) {
    // Another section of the file stays as it is.
    g_Settings.WriteValue(u("Set"), u("ServerURL"), u("http://127.0.0.1:18080"));
    frmO프린터설정* f = open();
    f->프린터_이름[0]->setText(u("주방"));
    f->프린터_포트[0]->setCurrentIndex(3);
    f->프린터_통신속도[0]->setCurrentIndex(4);
    f->프린터_이름[2]->setText(u("카운터"));
    f->프린터_포트[2]->setCurrentIndex(4);
    // No selected speed is saved as the first one, which is why the check below expects 9600 for
    // slot 2.
    f->프린터_통신속도[2]->setCurrentIndex(-1);
    f->출력딜레이->setText(u("2"));
    // The printer choice lists take up new names when a name box is left. Without this step
    // findText() below would find neither name and return -1.
    leave(f->프린터_이름[2]);
    f->주문서_프린터이름[0]->setCurrentIndex(f->주문서_프린터이름[0]->findText(u("카운터")));
    f->주문서_프린터이름[1]->setCurrentIndex(0);
    f->주문서_출력타이밍[1]->setChecked(true);
    f->주문서_출력수->setCurrentIndex(1);
    f->주문서_상단여백->setCurrentIndex(2);
    f->주문서_테이블_전각문자->setChecked(true);
    f->주문서_꼬리말_출력->setChecked(true);
    f->주문서_꼬리말_글자크기[1]->setChecked(true);
    f->주문서_꼬리말->setPlainText(u("감사합니다\n또 오세요\n"));
    f->주문서_주문내역_글자크기[2]->setChecked(true);
    f->주문서_메뉴가격표시->setChecked(true);
    f->주문서_테이블번호_글자크기[1]->setChecked(true);
    f->주문서_주문번호_글자크기[2]->setChecked(true);
    f->계산서_프린터이름[0]->setCurrentIndex(f->계산서_프린터이름[0]->findText(u("주방")));
    f->계산서_출력타이밍[1]->setChecked(true);
    f->계산서_꼬리말_출력->setChecked(true);
    f->계산서_꼬리말_글자크기[2]->setChecked(true);
    f->계산서_꼬리말->setPlainText(u("영수증"));
    f->계산서_주문내역_글자크기[1]->setChecked(true);

    f->CMD[0]->click();
    EXPECT_EQ(boxes.box.texts(), QStringList{u("설정이 저장되었습니다.")});
    // The whole file is compared, so an unexpected key or a damaged Set section fails here too.
    expectGoldenFile(QStringLiteral("printer_settings_saved.ini"), fileBytes(path(QStringLiteral("Kalvop.cfg"))));

    // The globals hold the file at once, and the window shows them again.
    EXPECT_EQ(g_Printer.g_PrinterName[2], u("카운터"));
    EXPECT_EQ(g_Printer.g_PrinterPort[2], 4);
    EXPECT_EQ(g_Printer.g_PrinterBaud[0], 115200);
    EXPECT_EQ(g_Printer.g_PrinterBaud[2], 9600);
    EXPECT_EQ(g_Printer.g_PrintDelay, 2);
    EXPECT_EQ(g_Printer.g_OrderSheetPrinter[0], u("카운터"));
    EXPECT_EQ(g_Printer.g_OrderSheetPrinter[1], u("없음"));
    // The copies come from list position 1, one less than the count, while the margin position 2
    // is the number of lines itself.
    EXPECT_EQ(g_Printer.g_OrderSheetCopies, 2);
    EXPECT_EQ(g_Printer.g_OrderSheetTopMargin, 2);
    // The line break typed at the end of the footer survives the trip through the file.
    EXPECT_EQ(g_Printer.g_OrderSheetFooter, u("감사합니다\r\n또 오세요\r\n"));
    EXPECT_EQ(g_Printer.g_BillFooterFont, 2);
    EXPECT_EQ(g_Printer.g_BillItemFont, 1);
    EXPECT_EQ(f->주문서_프린터이름[0]->currentText(), u("카운터"));
    EXPECT_EQ(f->프린터_통신속도[2]->currentText(), u("9600"));
    EXPECT_TRUE(f->CMD[0]->isEnabled());
}

TEST_F(PrinterSettingsWindow, TheDelayIsBoundedAndFootersAreCodedWhenSaved) {
    frmO프린터설정* f = open();
    struct Case {
        const char* delay;
        const char* footer;
        int savedDelay;
        const char* storedFooter;
    };
    // A delay outside 1 to 10 becomes 1 and is not cut to the nearer limit, so 11 gives 1, not 10.
    // In the footer every line break is coded, leading, doubled and final ones included; an empty
    // footer still stores its mark.
    const Case cases[] = {
        {"0", "끝에 줄바꿈\n", 1, "!@#$%끝에 줄바꿈!CrLf!"},
        {"11", "", 1, "!@#$%"},
        {"10", "\n\n가운데\n\n끝", 10, "!@#$%!CrLf!!CrLf!가운데!CrLf!!CrLf!끝"},
        {"2", "첫줄\n둘째줄", 2, "!@#$%첫줄!CrLf!둘째줄"},
    };
    // The cases share one window, so each save starts from what the one before it loaded back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.delay);
        f->출력딜레이->setText(u(c.delay));
        f->주문서_꼬리말->setPlainText(u(c.footer));
        f->CMD[0]->click();
        EXPECT_EQ(stored("출력딜레이"), QString::number(c.savedDelay));
        EXPECT_EQ(stored("주문서_꼬리말"), u(c.storedFooter));
        // The box shows the bounded delay, since the window is filled again after the save.
        EXPECT_EQ(f->출력딜레이->text(), QString::number(c.savedDelay));
        EXPECT_EQ(g_Printer.g_PrintDelay, c.savedDelay);
    }
    // No selection in the copies list stores one copy.
    EXPECT_EQ(stored("주문서_출력수"), u("1"));
}

TEST_F(PrinterSettingsWindow, TheDelayIsANumberByTheRule) {
    // A number by the rule outside 1 to 10 is stored as 1.
    const auto delay = [](const TypedNumberTry& t) {
        // The fixed "1" suits only numbers outside 1 to 10. A number inside the range, such as 2,
        // is stored as it is and would need its own expectation.
        if (!t.number) return TypedNumberExpect{};
        return TypedNumberExpect{u("1"), QString()};
    };
    // Set by the opening callback and used by the saving one, so the opening has to come first.
    frmO프린터설정* f = nullptr;
    TryNumberBox({"출력딜레이",
                  [&] {
                      // Puts the missing-key marker into the file as a value. If it is still there
                      // afterwards, nothing was saved, and the reader below reports no value.
                      store({{"출력딜레이", "(없음)"}});
                      f = open();
                      return f->출력딜레이;
                  },
                  [&] { f->CMD[0]->click(); },
                  [this]() -> std::optional<QString> {
                      const QString v = stored("출력딜레이");
                      if (v == u("(없음)")) return std::nullopt;
                      return v;
                  },
                  delay},
                 boxes.box);
}

TEST_F(PrinterSettingsWindow, LeavingANameBoxRebuildsTheChoiceLists) {
    frmO프린터설정* f = open();
    f->프린터_이름[0]->setText(u("주방"));
    f->프린터_이름[2]->setText(u("카운터"));
    // The box that is left is itself empty: the handler gathers the names from all five boxes,
    // whichever one lost the focus.
    leave(f->프린터_이름[1]);
    // Unnamed slots are skipped here, so positions are not slot numbers: 카운터 is in slot 2 and
    // would be at position 3 if slot 1 had kept its place.
    const QStringList expected{u("없음"), u("주방"), u("카운터")};
    for (QComboBox* c : {f->주문서_프린터이름[0], f->주문서_프린터이름[1], f->계산서_프린터이름[0], f->계산서_프린터이름[1]})
        EXPECT_EQ(items(c), expected);
    f->주문서_프린터이름[0]->setCurrentIndex(2);
    f->계산서_프린터이름[0]->setCurrentIndex(1);
    f->CMD[0]->click();
    EXPECT_EQ(stored("주문서_프린터이름0"), u("카운터"));
    EXPECT_EQ(f->주문서_프린터이름[0]->currentText(), u("카운터"));

    // A renamed printer leaves its choice without a selection; stored as the empty name
    // while a name box is empty, as "없음" once every box has a name.
    f->프린터_이름[0]->setText(u("부엌"));
    leave(f->프린터_이름[0]);
    // Choices are kept by name when the lists are rebuilt. The bill's 주방 no longer exists and
    // loses its selection, while 카운터 on the order sheet is found again.
    EXPECT_EQ(f->계산서_프린터이름[0]->currentIndex(), -1);
    EXPECT_EQ(f->주문서_프린터이름[0]->currentText(), u("카운터"));
    f->CMD[0]->click();
    // An empty result shows that the key was written, because a missing key would read as "(없음)".
    EXPECT_EQ(stored("계산서_프린터이름0"), QString());
    f->프린터_이름[0]->setText(u("주방"));
    leave(f->프린터_이름[0]);
    f->계산서_프린터이름[0]->setCurrentIndex(1);
    for (int n : {1, 3, 4}) f->프린터_이름[n]->setText(u("예비") + QString::number(n));
    f->프린터_이름[0]->setText(u("부엌"));
    // Setting the texts does not touch the lists; this one departure takes up all four changed
    // names together.
    leave(f->프린터_이름[0]);
    f->CMD[0]->click();
    EXPECT_EQ(stored("계산서_프린터이름0"), u("없음"));
}

TEST_F(PrinterSettingsWindow, AFailedWriteShowsTheFailureAndChangesNeitherFileNorGlobals) {
    QDir().mkpath(path(QStringLiteral("locked")));
    // The settings get a folder of their own, so that locking it does not stop the rest of the
    // test from writing.
    g_Settings.SetFileName(path(QStringLiteral("locked/Kalvop.cfg")));
    store({{"이름0", "주방"}, {"포트0", "3"}, {"출력딜레이", "2"}, {"주문서_출력수", "2"}});
    ASSERT_TRUE(Load_프린터설정());
    const PrinterGlobals before = g_Printer;
    const QByteArray file = fileBytes(path(QStringLiteral("locked/Kalvop.cfg")));
    SocatPty pty;
    ASSERT_TRUE(pty.isReady());
    // COM3 leads to a terminal the test can read, so a test print that went ahead after the failed
    // save would be noticed. It has to be written before the folder is locked.
    g_Settings.WriteValue(u("SerialPorts"), u("COM3"), pty.devicePath());
    const QByteArray fileWithPort = fileBytes(path(QStringLiteral("locked/Kalvop.cfg")));
    ASSERT_NE(file, fileWithPort);

    frmO프린터설정* f = open();
    // The lock keeps files from being added but does not protect an existing one from being
    // overwritten in place, so the failure rests on a save needing a new file in the folder. The
    // destructor unlocks it before TearDown() runs, also when the test is skipped.
    LockedFolder locked(path(QStringLiteral("locked")));
    if (!locked.lock()) GTEST_SKIP() << "no way to make a folder unwritable here";
    f->출력딜레이->setText(u("7"));
    f->주문서_출력수->setCurrentIndex(2);
    f->주문서_상단여백->setCurrentIndex(4);
    f->프린터_이름[1]->setText(u("카운터"));

    for (int command : {0, 1}) {
        SCOPED_TRACE(command);
        // Cleared for each command, so that the single box counted below belongs to this click.
        boxes.box.reset();
        f->CMD[command]->click();
        EXPECT_EQ(boxes.box.texts(), QStringList{u("설정 저장에 실패했습니다!")});
        ASSERT_EQ(boxes.box.shown.size(), 1);
        EXPECT_EQ(boxes.box.shown[0].icon, MsgIcon::Critical);
        EXPECT_EQ(fileBytes(path(QStringLiteral("locked/Kalvop.cfg"))), fileWithPort);
        EXPECT_EQ(g_Printer.g_PrintDelay, before.g_PrintDelay);
        EXPECT_EQ(g_Printer.g_OrderSheetCopies, before.g_OrderSheetCopies);
        EXPECT_EQ(g_Printer.g_OrderSheetTopMargin, before.g_OrderSheetTopMargin);
        // Slot 1 was typed into the window but never loaded, so its global name must still be
        // empty.
        EXPECT_EQ(g_Printer.g_PrinterName[1], QString());
        // The window keeps what was typed, and the button works again.
        EXPECT_EQ(f->출력딜레이->text(), u("7"));
        EXPECT_EQ(f->프린터_이름[1]->text(), u("카운터"));
        EXPECT_TRUE(f->CMD[command]->isEnabled());
    }
    // The test print stopped before printing anything.
    EXPECT_TRUE(pty.readAvailable(1, 200).isEmpty());
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(u("e)frmO프린터설정->Save_설정[Erl:=1, Eno:=75]")));
}

TEST(PrinterFooterWrap, BreaksLongLinesAtThePrintedWidthAndDropsLeadingEmptyLines) {
    const QString hangul30 = QString(u("가나다라마바사아자차")).repeated(3);
    const QString ascii50 = QString(QLatin1Char('x')).repeated(50);
    const QString exact42 = QString(u("가")).repeated(20) + u("ab");
    struct Case {
        QString text;
        int width;
        QString wrapped;
    };
    // The width counts bytes as printed, two for a Hangul letter. Thirty of them at 42 break after
    // 21; at 21 they break after 10, as an eleventh would make 22. Twenty and "ab" make exactly 42
    // and stay whole. A letter is not split: "a", 가 and nineteen 나 make 41, so the last 나 moves
    // down. "®" is replaced by "(R)" before counting, leaving room for 39 of the 41 "y". Empty
    // lines are dropped only at the start.
    const Case cases[] = {
        {hangul30, 42, hangul30.left(21) + u("\r\n") + hangul30.mid(21)},
        {hangul30, 21, hangul30.left(10) + u("\r\n") + hangul30.mid(10, 10) + u("\r\n") + hangul30.mid(20)},
        {exact42, 42, exact42},
        {ascii50, 42, ascii50.left(42) + u("\r\n") + ascii50.left(8)},
        {u("\r\n\r\n첫줄\r\n\r\n끝"), 42, u("첫줄\r\n\r\n끝")},
        {u("\r\n\r\n"), 42, QString()},
        {u("a가") + QString(u("나")).repeated(20), 42, u("a가") + QString(u("나")).repeated(19) + u("\r\n나")},
        {u("®") + QString(QLatin1Char('y')).repeated(41), 42, u("(R)") + QString(QLatin1Char('y')).repeated(39) + u("\r\nyy")},
        {u("끝에 빈 줄\r\n"), 42, u("끝에 빈 줄\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(WrapPrinterFooter(c.text, c.width), c.wrapped);
    }
    // Only size 2 halves the line; size 1 still holds 42 bytes.
    EXPECT_EQ(OrderSheetFooterWidth(0), 42);
    EXPECT_EQ(OrderSheetFooterWidth(1), 42);
    EXPECT_EQ(OrderSheetFooterWidth(2), 21);
}

TEST_F(PrinterSettingsWindow, FootersAreWrappedInTheirBoxesKeepingTheCaret) {
    g_Printer.g_OrderSheetFooter = u("\r\n\r\n") + QString(u("가")).repeated(30);
    g_Printer.g_BillFooter = QString(u("나")).repeated(30);
    g_Printer.g_BillFooterFont = 2;
    frmO프린터설정* f = open();
    // The first activation wraps both; the bill footer at 42 bytes whatever its size.
    EXPECT_EQ(footer(f->주문서_꼬리말), QString(u("가")).repeated(21) + u("\r\n") + QString(u("가")).repeated(9));
    EXPECT_EQ(footer(f->계산서_꼬리말), QString(u("나")).repeated(21) + u("\r\n") + QString(u("나")).repeated(9));

    QTextCursor c = f->주문서_꼬리말->textCursor();
    // The caret stands in the first line, ahead of the new break after ten letters, so its
    // position must not shift.
    c.setPosition(5);
    f->주문서_꼬리말->setTextCursor(c);
    f->주문서_꼬리말_글자크기[2]->click();
    // Breaks already in the text stay: the line of 21 letters becomes 10, 10 and 1, and the single
    // letter is not joined with the nine that follow.
    EXPECT_EQ(footer(f->주문서_꼬리말),
              QString(u("가")).repeated(10) + u("\r\n") + QString(u("가")).repeated(10) + u("\r\n") +
                  QString(u("가")).repeated(1) + u("\r\n") + QString(u("가")).repeated(9));
    EXPECT_EQ(f->주문서_꼬리말->textCursor().position(), 5);
    // Back to normal size: the lines stay broken.
    const QString narrow = footer(f->주문서_꼬리말);
    // Wrapping only adds breaks, and every line already fits into 42 bytes.
    f->주문서_꼬리말_글자크기[0]->click();
    EXPECT_EQ(footer(f->주문서_꼬리말), narrow);

    // Leaving a footer box wraps it; so does the order-sheet footer's "확 인".
    f->계산서_꼬리말->setPlainText(QString(u("다")).repeated(22));
    leave(f->계산서_꼬리말);
    EXPECT_EQ(footer(f->계산서_꼬리말), QString(u("다")).repeated(21) + u("\r\n다"));
    f->주문서_꼬리말->setPlainText(QString(u("라")).repeated(22));
    f->CMD[2]->click();
    EXPECT_EQ(footer(f->주문서_꼬리말), QString(u("라")).repeated(21) + u("\r\n라"));
    // The save does not wrap.
    f->계산서_꼬리말->setPlainText(QString(u("마")).repeated(22));
    f->CMD[0]->click();
    EXPECT_EQ(stored("계산서_꼬리말"), u("!@#$%") + QString(u("마")).repeated(22));
}

class PrinterTestPrint : public PrinterSettingsWindow {
protected:
    void SetUp() override {
        PrinterSettingsWindow::SetUp();
        // A failed assertion here keeps the test body from running without its terminals.
        ASSERT_TRUE(com3.isReady());
        ASSERT_TRUE(com4.isReady());
        // The base SetUp() has chosen the settings file by now; the port mapping has to go into
        // that one.
        g_Settings.WriteValue(u("SerialPorts"), u("COM3"), com3.devicePath());
        g_Settings.WriteValue(u("SerialPorts"), u("COM4"), com4.devicePath());
        // COM7 is mapped to a path that does not exist, so opening it fails whatever ports the
        // machine has.
        g_Settings.WriteValue(u("SerialPorts"), u("COM7"), path(QStringLiteral("no-such-tty")));
        // One second lies within the allowed range, so saving the window keeps it. The print delay
        // then reaches the handler as 1000.
        g_Printer.g_PrintDelay = 1;
        // Waits are recorded and return at once. The hook lets a test act in the middle of a wait,
        // where the program would be handling events.
        SetDelayHandler([this](qint64 ms) {
            waits.append(ms);
            if (duringWait) duringWait(ms);
        });
    }
    // Slot 0 on COM3, slot 1 named without a port, slot 2 unnamed on COM4.
    frmO프린터설정* configured() {
        frmO프린터설정* f = open();
        f->프린터_이름[0]->setText(u("주방"));
        f->프린터_포트[0]->setCurrentIndex(3);
        f->프린터_이름[1]->setText(u("카운터"));
        f->프린터_포트[1]->setCurrentIndex(0);
        f->프린터_포트[2]->setCurrentIndex(4);
        return f;
    }
    QString printLog() const { return readAll(QFileInfo(LogFilePath(QStringLiteral("_PRN"))).fileName()); }

    SocatPty com3;
    SocatPty com4;
    QList<qint64> waits;
    // Empty unless a test sets it. Whatever it captures must outlive the waits it is called from.
    std::function<void(qint64)> duringWait;
};

TEST_F(PrinterTestPrint, OnlyANamedSlotWithAPortPrintsTheTestText) {
    for (bool filePrint : {false, true}) {
        SCOPED_TRACE(filePrint);
        g_Shell.g_FilePrint = filePrint;
        // Both passes run in one test, so the waits of the first must not be counted in the
        // second.
        waits.clear();
        frmO프린터설정* f = configured();
        f->CMD[1]->click();
        // Saved and loaded before printing.
        EXPECT_EQ(stored("이름0"), u("주방"));
        EXPECT_EQ(g_Printer.g_PrinterPort[0], 3);
        const QByteArray golden = GoldenBytesFor(QStringLiteral("printer_test"), u("주방"));
        ASSERT_FALSE(golden.isEmpty());
        // Reading the full length also empties the terminal for the next pass.
        EXPECT_EQ(com3.readAvailable(golden.size()), golden);
        EXPECT_TRUE(com4.readAvailable(1, 200).isEmpty());
        // There is one such wait for each slot that is tried, so a single one shows that the slots
        // without a name or a port were passed over.
        EXPECT_EQ(waits.count(1500), 1);
        EXPECT_TRUE(printLog().contains(u("주방 ") + QString(40, '=') + u("\r\n") + PrinterTestText(u("주방"))));
        EXPECT_FALSE(printLog().contains(u("카운터 ") + QString(40, '=')));
        EXPECT_TRUE(boxes.box.shown.isEmpty());
        EXPECT_TRUE(f->CMD[1]->isEnabled());
        reopen();
    }
}

TEST_F(PrinterTestPrint, TheTestTextMatchesItsGoldenFile) {
    // Most checks here build their expected text with PrinterTestText() itself and would follow a
    // change of wording; the golden file does not.
    expectGoldenFile(QStringLiteral("printer_test.prn"),
                     GoldenSlipBytes({SlipPrint{u("주방"), u("test 0 주방"), PrinterTestText(u("주방"))}}));
}

TEST_F(PrinterTestPrint, AFailingPrinterShowsItsBoxAndTheNextStillPrints) {
    frmO프린터설정* f = configured();
    f->프린터_포트[0]->setCurrentIndex(7);  // nothing behind COM7
    f->프린터_포트[1]->setCurrentIndex(3);
    f->CMD[1]->click();
    EXPECT_EQ(boxes.box.texts(), QStringList{u("주방(COM7)을(를) 열 수 없습니다!")});
    const QByteArray counter = ToCp949(PrinterTestText(u("카운터")));
    EXPECT_EQ(com3.readAvailable(counter.size()), counter);
    // The slot whose port could not be opened has its wait as well, so the two tried slots make
    // two.
    EXPECT_EQ(waits.count(1500), 2);
}

TEST_F(PrinterTestPrint, AClickDuringTheTestPrintIsIgnoredAndATimerJobIsNotCharged) {
    RecordingSurface surface;
    SetMainWindowSurface(&surface);
    // Slot 3 is set in the globals before the window opens, so the window takes it up and the save
    // made by the test print keeps it.
    g_Printer.g_PrinterName[3] = u("포장대");
    g_Printer.g_PrinterPort[3] = 4;
    g_Printer.g_PrinterBaud[3] = 9600;
    frmO프린터설정* f = configured();
    f->프린터_포트[0]->setCurrentIndex(7);  // the test print fails on 주방
    const QString job = QStringLiteral("261213_101500123_0_0_17_A");
    QFile jobFile(g_Shell.g_PrintJobFolder + '/' + job);
    ASSERT_TRUE(jobFile.open(QIODevice::WriteOnly));
    // An empty job file is enough, since the callback below ignores the job it is given and prints
    // a fixed text.
    jobFile.close();

    // The print timer's job reaches 포장대 (COM4); during its print delay staff start the test
    // print, and click it once more while the test print waits.
    bool started = false;
    int clicksDuring = 0;
    PrintSpoolRunner runner(
        [&](const SpoolJob&) {
            // The job has a context of its own, in which only its own failures are gathered.
            PrintContext timer = PrintContext::background();
            duringWait = [&](qint64 ms) {
                if (started) {
                    // A disabled button takes no click; a command that reaches it all the same
                    // only logs its start.
                    if (clicksDuring++ == 0) {
                        f->CMD[1]->click();
                        f->CMD_Click(1);
                    }
                } else if (ms == 1000) {
                    // Set before the click, because the whole test print runs inside it and its
                    // waits come back into this handler. They must take the other branch and not
                    // start another print.
                    started = true;
                    f->CMD[1]->click();
                }
            };
            const bool ok = PrintOneOutput(u("포장대"), u("주문서\r\n"), timer);
            // The handler refers to variables of this callback and the test, so it is taken out
            // before they go.
            duringWait = nullptr;
            // The result looks at the job's context alone. The COM7 failure of the test print in
            // between therefore leaves the job printed and moved to the done folder.
            return SlipResult{ok && !timer.failed(), timer.failures()};
        },
        [] { return true; });
    EXPECT_EQ(runner.Tick(), PrintSpoolRunner::Outcome::Printed);
    EXPECT_TRUE(started);
    EXPECT_TRUE(QFile::exists(g_Shell.g_PrintJobFolder + QStringLiteral("/done/") + job));
    EXPECT_TRUE(surface.notices.isEmpty());
    EXPECT_EQ(boxes.box.texts(), QStringList{u("주방(COM7)을(를) 열 수 없습니다!")});
    // Each printer got its text once: the second click did nothing but its start line.
    const QByteArray packing = ToCp949(u("주문서\r\n")) + ToCp949(PrinterTestText(u("포장대")));
    EXPECT_EQ(com4.readAvailable(packing.size()), packing);
    EXPECT_TRUE(com4.readAvailable(1, 200).isEmpty());
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QString())).fileName()).contains(u("CMD_Click Start CMD(1).Enabled := False")));
    // The surface is a local object, so the program must let go of its address before the test
    // returns.
    SetMainWindowSurface(nullptr);
}

}  // namespace printer_settings_window_test
