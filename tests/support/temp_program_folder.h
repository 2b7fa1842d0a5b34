#pragma once
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "support/ended_background.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// A test that writes files points the program folder (and the drive root) at a fresh
// temporary folder, and gets the system clock back afterwards. Its background work ends before
// the folder is put back, so no job of it writes beside the test program. Folders are made
// without the wait between their levels. Both settings instances start and end on
// their default file, so no test writes into a folder an earlier test left behind.
class TempProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        SetProgramFolder(m_dir.path());
        SetDriveRoot(m_dir.path());
        SetMakeDirectoryDelay([](int) {});
        g_Settings.SetFileName(QString());
        g_Settings2.SetFileName(QString());
    }
    void TearDown() override {
        EndBackgroundWork();
        FlushLogs();  // before the folder goes
        SetProgramFolder(QString());
        SetDriveRoot(QString());
        SetMakeDirectoryDelay(nullptr);
        g_Settings.SetFileName(QString());
        g_Settings2.SetFileName(QString());
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString readAll(const QString& name) const {
        FlushLogs();
        QFile f(path(name));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    QTemporaryDir m_dir;
};
