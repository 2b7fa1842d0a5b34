#pragma once
#include "state/program_state.h"
#include "support/temp_program_folder.h"

#include <QDir>

// A temporary program folder with its print-job folder "prn_job" made.
class PrintJobFolder : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        g_Shell.g_PrintJobFolder = path(QStringLiteral("prn_job"));
        QDir().mkpath(g_Shell.g_PrintJobFolder);
    }
};
