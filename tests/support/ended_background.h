#pragma once
#include "common/background.h"

#include <QStringList>

#include <gtest/gtest.h>

// A fixture ends its test's background work before it puts program-wide state back (the program
// folder, the globals, the seams), as the program ends its lanes before the application goes:
// every lane is told to stop (a job's waits return at once, a request the server holds among
// them; the jobs not started are dropped) and is joined, and what the lanes handed to this thread
// before is delivered. No lane then reads a global while it is reset, nor writes where a reset
// folder would point it: beside the test program. The lanes take jobs again once the test's
// globals are reset (common/reset.h).
inline void EndBackgroundWork() {
    const QStringList running = StopAllLanes(60000);
    EXPECT_TRUE(running.isEmpty()) << "lanes still running: " << running.join(u", ").toStdString();
    EXPECT_TRUE(WaitForBackgroundWork(60000));
}
