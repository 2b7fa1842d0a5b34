// Plays the POS program's side of the shared channels, for tests and for trying link mode by hand.
//   kvlinkpartner write <map name> <command>   writes a record (command + 512 blank units)
//   kvlinkpartner read <map name>              prints "<command> <blank|text>"
//   kvlinkpartner hold <map name> [start ms]   waits until the wall clock reaches start ms
//       (epoch milliseconds, so that two copies make the block at the same moment), makes
//       the block, prints "ready new|existed" and keeps it while reading lines from stdin:
//       "write N" (prints "ok"), "read" (prints as read does); end of input lets it go.
#include "common/mmapper.h"
#include "shell/link_message.h"

#include <QByteArray>
#include <QString>

#include <QDateTime>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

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

int hold(MMapper& map, const QString& name, qint64 startMs) {
    // Spins rather than sleeps: the point is to hit the same instant as the other copy.
    while (startMs > 0 && QDateTime::currentMSecsSinceEpoch() < startMs) {
    }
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
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvlinkpartner write NAME COMMAND | read NAME | hold NAME [START_MS]\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    MMapper map;
    try {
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
