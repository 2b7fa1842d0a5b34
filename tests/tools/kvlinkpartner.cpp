// Plays the POS program's side of the shared channels, for tests and for trying link mode by hand.
//   kvlinkpartner write <map name> <command>   writes a record (command + 512 blank units)
//   kvlinkpartner read <map name>              prints "<command> <blank|text>"
//   kvlinkpartner serve                        reads each line "read <map name>" of stdin as
//       read does, the block opened for that read only, and prints its answer: one copy serves
//       a test program's reads, where a copy started for each read costs a process start each.
//   kvlinkpartner hold <map name> [start ms]   waits until the wall clock reaches start ms
//       (epoch milliseconds, so that two copies make the block at the same moment), makes
//       the block, prints "ready new|existed" and keeps it while reading lines from stdin:
//       "write N" (prints "ok"), "read" (prints as read does); end of input lets it go.
//   kvlinkpartner race <map name> <start ms> <count>
//       makes the blocks <name>_0 .. <name>_<count-1>, block i at start ms + 2 i, each
//       written and read back once; prints "new N existed M failed F" and keeps them all
//       until its input ends.
//   kvlinkpartner watch <map 0 name> <map 1 name> <link folder>
//       the POS program as it really stands beside this one: a program of its own that opens
//       (or makes) both blocks with the platform's calls alone, before this program starts,
//       and holds them however often this program ends and starts. Prints "ready", then
//       answers each line of stdin: "look" reads map 0 and prints "take N <text of ZN.ZZ>" for
//       a hand-off (3, 4, 5), which it then marks read (writes 0), or "see N" for any other
//       command; "ask" writes the refresh request 1 and prints "ok".
#include "common/mmapper.h"
#include "state/link_message.h"

#include <QByteArray>
#include <QString>

#include <QDateTime>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {
void printRecord(const MMapper& map) {
    QByteArray record(LinkMessage::Size, '\0');
    map.ReadMap(record.data(), LinkMessage::Size);
    bool blank = true;
    for (int u = 0; u < LinkMessage::TextUnits; ++u)
        blank = blank && record[4 + 2 * u] == ' ' && record[5 + 2 * u] == '\0';
    std::printf("%d %s\n", LinkMessage::DecodeCommand(record), blank ? "blank" : "text");
    std::fflush(stdout);
}

void spinUntil(qint64 ms) {
    // Spins rather than sleeps: the point is to hit the same instant as the other copy.
    while (ms > 0 && QDateTime::currentMSecsSinceEpoch() < ms) {
    }
}

int race(const QString& name, qint64 startMs, int count) {
    std::vector<std::unique_ptr<MMapper>> maps;
    int made = 0, existed = 0, failed = 0;
    for (int i = 0; i < count; ++i) {
        spinUntil(startMs + 2 * i);
        auto map = std::make_unique<MMapper>();
        try {
            (map->CreateMap(name + QStringLiteral("_%1").arg(i), LinkMessage::Size) ? existed : made)++;
            const QByteArray record = LinkMessage::Encode(i);
            map->WriteMap(record.constData(), LinkMessage::Size);
            QByteArray back(LinkMessage::Size, '\0');
            map->ReadMap(back.data(), LinkMessage::Size);
        } catch (const MMapperError& e) {
            ++failed;
            std::fprintf(stderr, "%d: %u %s\n", i, e.number(), qPrintable(e.description()));
        }
        maps.push_back(std::move(map));
    }
    std::printf("new %d existed %d failed %d\n", made, existed, failed);
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}

// One block as the partner holds it: opened, or made, by name, without this program's class.
char* partnerView(const QString& name) {
    const QByteArray shm = '/' + name.toLocal8Bit();
    const int fd = shm_open(shm.constData(), O_RDWR | O_CREAT, 0600);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || (st.st_size < LinkMessage::Size && ftruncate(fd, LinkMessage::Size) != 0)) return nullptr;
    void* view = mmap(nullptr, LinkMessage::Size, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    return view == MAP_FAILED ? nullptr : static_cast<char*>(view);
}

int watch(const QString& map0, const QString& map1, const QString& linkFolder) {
    char* orders = partnerView(map0);
    char* prints = partnerView(map1);
    if (!orders || !prints) {
        std::fprintf(stderr, "cannot open the blocks\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "ask") {
            const QByteArray record = LinkMessage::Encode(1);
            std::memcpy(orders, record.constData(), LinkMessage::Size);
            std::printf("ok\n");
        } else if (line == "look") {
            const int32_t command = LinkMessage::DecodeCommand(QByteArray(orders, LinkMessage::Size));
            if (command >= 3 && command <= 5) {
                QFile file(linkFolder + QStringLiteral("/Z%1.ZZ").arg(command));
                const QByteArray text = file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("(no file)");
                const QByteArray read = LinkMessage::Encode(0);
                std::memcpy(orders, read.constData(), LinkMessage::Size);
                std::printf("take %d %s\n", command, text.constData());
            } else {
                std::printf("see %d\n", command);
            }
        }
        std::fflush(stdout);
    }
    return 0;
}

int serve() {
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("read ", 0) != 0) continue;
        try {
            MMapper map;
            map.CreateMap(QString::fromLocal8Bit(line.c_str() + 5), LinkMessage::Size);
            printRecord(map);
        } catch (const MMapperError& e) {
            std::printf("error %u %s\n", e.number(), qPrintable(e.description()));
            std::fflush(stdout);
        }
    }
    return 0;
}

int hold(MMapper& map, const QString& name, qint64 startMs) {
    spinUntil(startMs);
    const bool existed = map.CreateMap(name, LinkMessage::Size);
    std::printf("ready %s\n", existed ? "existed" : "new");
    std::fflush(stdout);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (line.rfind("write ", 0) == 0) {
            const QByteArray record = LinkMessage::Encode(static_cast<int32_t>(std::atoi(line.c_str() + 6)));
            map.WriteMap(record.constData(), LinkMessage::Size);
            std::printf("ok\n");
            std::fflush(stdout);
        } else if (line == "read") {
            printRecord(map);
        }
    }
    return 0;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "serve") == 0) return serve();
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvlinkpartner write NAME COMMAND | read NAME | serve | hold NAME [START_MS]"
                             " | race NAME START_MS COUNT | watch NAME0 NAME1 LINKFOLDER\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    MMapper map;
    try {
        if (std::strcmp(argv[1], "race") == 0 && argc >= 5)
            return race(name, std::atoll(argv[3]), std::atoi(argv[4]));
        if (std::strcmp(argv[1], "watch") == 0 && argc >= 5)
            return watch(name, QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4]));
        if (std::strcmp(argv[1], "hold") == 0) return hold(map, name, argc >= 4 ? std::atoll(argv[3]) : 0);
        map.CreateMap(name, LinkMessage::Size);
        if (std::strcmp(argv[1], "write") == 0 && argc >= 4) {
            const QByteArray record = LinkMessage::Encode(static_cast<int32_t>(std::atoi(argv[3])));
            map.WriteMap(record.constData(), LinkMessage::Size);
            return 0;
        }
        if (std::strcmp(argv[1], "read") == 0) {
            printRecord(map);
            return 0;
        }
    } catch (const MMapperError& e) {
        std::fprintf(stderr, "%u %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 2;
}
