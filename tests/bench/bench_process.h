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
#include <string>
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
// address, empty when it could not start. The child answers one question of the client's over a
// pipe: how many requests of a path it has been sent (the own loads a board or poll made).
struct FakeServerProcess {
    pid_t pid = -1;
    QString url;
    explicit FakeServerProcess(const std::function<void(FakeStore&)>& fill) {
        int up[2], down[2];
        if (pipe(up) != 0) return;
        if (pipe(down) != 0) {
            close(up[0]);
            close(up[1]);
            return;
        }
        pid = fork();
        if (pid == 0) {
            close(up[0]);
            close(down[1]);
            // The server stands in for another machine: the cores the client was pinned to
            // (taskset) are not its own.
            cpu_set_t all;
            CPU_ZERO(&all);
            for (int c = 0; c < CPU_SETSIZE; ++c) CPU_SET(c, &all);
            sched_setaffinity(0, sizeof all, &all);
            FakeServer server;
            server.withStore(fill);
            const int port = server.start() ? server.port() : 0;
            if (write(up[1], &port, sizeof port) != sizeof port) _exit(1);
            // Each question is a path's length and its bytes; the answer its count. The client
            // closing its end (or its SIGTERM) ends the server.
            for (;;) {
                int length = 0;
                if (!readWhole(down[0], &length, sizeof length) || length < 0 || length > 4096) break;
                std::string path(size_t(length), '\0');
                if (!readWhole(down[0], path.data(), path.size())) break;
                const int count = server.requestCount(path);
                if (write(up[1], &count, sizeof count) != sizeof count) break;
            }
            _exit(0);
        }
        close(up[1]);
        close(down[0]);
        m_answers = up[0];
        m_questions = down[1];
        int port = 0;
        if (readWhole(m_answers, &port, sizeof port) && port > 0)
            url = QStringLiteral("http://127.0.0.1:") + QString::number(port);
    }
    ~FakeServerProcess() {
        if (m_questions >= 0) close(m_questions);
        if (m_answers >= 0) close(m_answers);
        if (pid <= 0) return;
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    FakeServerProcess(const FakeServerProcess&) = delete;
    FakeServerProcess& operator=(const FakeServerProcess&) = delete;
    // The requests of `path` the server has been sent so far; -1 when it cannot tell.
    int requestCount(const std::string& path) const {
        const int length = int(path.size());
        int count = -1;
        if (m_questions < 0 || write(m_questions, &length, sizeof length) != sizeof length ||
            write(m_questions, path.data(), path.size()) != ssize_t(path.size()) || !readWhole(m_answers, &count, sizeof count))
            return -1;
        return count;
    }

private:
    static bool readWhole(int fd, void* into, size_t size) {
        char* at = static_cast<char*>(into);
        while (size > 0) {
            const ssize_t got = read(fd, at, size);
            if (got <= 0) return false;
            at += got;
            size -= size_t(got);
        }
        return true;
    }
    int m_answers = -1;
    int m_questions = -1;
};
