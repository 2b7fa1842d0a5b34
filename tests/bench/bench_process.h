#pragma once

#include "common/paths.h"
#include "common/settings_store.h"
#include "fake_server/fake_server.h"
#include "state/program_state.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <csignal>
#include <sched.h>
#include <functional>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

// What the benchmarks with a whole client share: the process's own sizes, and a fake server in
// a child process, so its store, replies and processor time are not counted with the client's.

// A board's records made `count` from the fake store's samples: numbers from 10000, the
// samples' first day and state.
template <class T>
void RepeatBoardSamples(std::vector<T>& list, int count) {
    const std::vector<T> samples = list;
    list.clear();
    for (int i = 0; i < count && !samples.empty(); ++i) {
        T one = samples[static_cast<size_t>(i) % samples.size()];
        one.num = 10000 + i;
        one.day = samples[0].day;
        one.state = samples[0].state;
        list.push_back(one);
    }
}

// The program as a login to the sample store at `url` leaves it, in the program folder `dir`.
inline void LogInToTheSampleStore(const QTemporaryDir& dir, const QString& url) {
    SetProgramFolder(dir.path());
    g_Settings.SetFileName(dir.filePath(QStringLiteral("Kalvop.cfg")));
    g_Shell.g_ServerURL = url;
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    g_Shell.g_StoreName = QStringLiteral("샘플매장");
    g_Shell.g_PrintJobFolder = dir.filePath(QStringLiteral("prn_job"));
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in kB.
inline long ProcessStatusKb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(wanted)) return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// A fake server whose store `fill` prepares, running in a child process until this ends; its
// address, empty when it could not start.
struct FakeServerProcess {
    pid_t pid = -1;
    QString url;
    explicit FakeServerProcess(const std::function<void(FakeStore&)>& fill) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // The server stands in for another machine: the cores the client was pinned to
            // (taskset) are not its own.
            cpu_set_t all;
            CPU_ZERO(&all);
            for (int c = 0; c < CPU_SETSIZE; ++c) CPU_SET(c, &all);
            sched_setaffinity(0, sizeof all, &all);
            FakeServer server;
            server.withStore(fill);
            const int port = server.start() ? server.port() : 0;
            if (write(fds[1], &port, sizeof port) != sizeof port) _exit(1);
            close(fds[1]);
            for (;;) pause();
        }
        close(fds[1]);
        int port = 0;
        if (read(fds[0], &port, sizeof port) == sizeof port && port > 0)
            url = QStringLiteral("http://127.0.0.1:") + QString::number(port);
        close(fds[0]);
    }
    ~FakeServerProcess() {
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    FakeServerProcess(const FakeServerProcess&) = delete;
    FakeServerProcess& operator=(const FakeServerProcess&) = delete;
};
