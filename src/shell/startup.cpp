#include "shell/startup.h"

#include "common/error_line.h"
#include "common/paths.h"
#include "common/setting_key.h"
#include "state/board_buttons.h"
#include "state/program_state.h"

#include <QDir>
#include <QLockFile>
#include <QTemporaryFile>

#include <memory>

namespace {
std::unique_ptr<QLockFile>& instanceLock() {
    static std::unique_ptr<QLockFile> lock;
    return lock;
}
}  // namespace

QString ArgumentText(const QStringList& arguments) { return arguments.join(QLatin1Char(' ')); }

bool Main_Command_Argument_취득(const QString& argumentText) {
    try {
        const QStringList words = argumentText.split(QLatin1Char(' '));
        for (const QString& word : words) {
            const QString w = word.toLower();
            if (w == QLatin1String("-fileprint")) g_Shell.g_FilePrint = true;
            else if (w == QLatin1String("-linktotavok")) g_Shell.g_LinkTavok = true;
            else if (w == QLatin1String("-linktobooking")) g_Shell.g_LinkBooking = true;
            else if (w == QLatin1String("-noforceupgrade")) g_Shell.g_NoForceUpgrade = true;
            else if (w == QLatin1String("-deva")) g_Shell.g_OptDevA = true;
        }
        return true;
    } catch (const std::exception& e) {
        LogError(QStringLiteral("StartUp"), QStringLiteral("Main_Command_Argument_취득"), 1, 0,
                 QString::fromLocal8Bit(e.what()), QStringLiteral("E)"));
        return false;
    }
}

SingleInstance AcquireSingleInstance() {
    auto& lock = instanceLock();
    if (lock && lock->isLocked()) return SingleInstance::Acquired;
    const QString folder = ProgramFolder();
    // A program folder named but not made yet is made here: without it no lock could be taken,
    // and the first start would be turned away as a second copy.
    QDir().mkpath(folder);
    // Asked of the folder itself, by writing there: permission bits do not bind every user, and
    // a lock file left by a crashed run in a folder that turned read-only would otherwise read
    // as a copy still running.
    if (!QTemporaryFile(JoinPath(folder, QStringLiteral("kvorder.XXXXXX"))).open())
        return SingleInstance::FolderNotWritable;
    lock = std::make_unique<QLockFile>(JoinPath(folder, QStringLiteral("kvorder.lock")));
    // Only a live holder counts: a lock left by a crashed run is taken over, however old.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0)) return SingleInstance::Acquired;
    return lock->error() == QLockFile::LockFailedError ? SingleInstance::AnotherCopy : SingleInstance::FolderNotWritable;
}

QString SingleInstanceRefusal(SingleInstance outcome) {
    switch (outcome) {
    case SingleInstance::Acquired: break;
    case SingleInstance::AnotherCopy: return QStringLiteral("이미 실행중이어서 종료합니다!");
    case SingleInstance::FolderNotWritable:
        return QStringLiteral("프로그램 폴더에 쓸 수 없어 종료합니다: ") + QDir::toNativeSeparators(ProgramFolder());
    }
    return QString();
}

void ReleaseSingleInstance() {
    auto& lock = instanceLock();
    if (lock) lock->unlock();
    lock.reset();
}

void InitStartupGlobals() {
    ShellGlobals& s = g_Shell;
    s.g_LoginSep = QStringLiteral("◈");
    s.g_MenuSep = QStringLiteral("◈");
    s.g_MenuSubSep = QStringLiteral("◇");

    SetPrinterControlBytes(s);

    g_Settings.SetFileName(JoinPath(ProgramFolder(), QStringLiteral("Kalvop.cfg")));

    const QString program = ProgramFolder();
    s.g_SkinFolder = JoinPath(program, QStringLiteral("skin"));
    s.g_SoundFolder = JoinPath(program, QStringLiteral("sound"));
    s.g_MenuImageFolder = JoinPath(program, QStringLiteral("menu_img"));
    s.g_PrintJobFolder = JoinPath(program, QStringLiteral("prn_job"));
    s.g_DataFolder = MapWindowsPath(QStringLiteral("C:\\라온판"));
    s.g_LinkFolder = MapWindowsPath(QStringLiteral("C:\\라온판\\LINK"));
    s.g_PrintFolder = MapWindowsPath(QStringLiteral("C:\\라온판\\Print"));

    s.g_VersionText = BuildVersionText(KV_VERSION_MAJOR, KV_VERSION_MINOR, KV_VERSION_TWEAK);
}

void ReadStartupSettings() {
    ShellGlobals& s = g_Shell;
    s.g_PgCancelPW = kPgCancelPWSetting.read();
    for (int i = 0; i < 4; ++i) s.g_TopButton[static_cast<size_t>(i)] = kTopButtonSettings[i].read();
}
