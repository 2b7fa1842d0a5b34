// Plays the POS program's side of the shared channels, for tests and for trying link mode by hand.
//   kvlinkpartner write <map name> <command>   writes a record (command + 512 blank units)
//   kvlinkpartner read <map name>              prints "<command> <blank|text>"
#include "common/mmapper.h"
#include "state/link_message.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kvlinkpartner write NAME COMMAND | read NAME\n");
        return 2;
    }
    const QString name = QString::fromLocal8Bit(argv[2]);
    MMapper map;
    try {
        map.CreateMap(name, LinkMessage::Size);
        if (std::strcmp(argv[1], "write") == 0 && argc >= 4) {
            const QByteArray record = LinkMessage::Encode(static_cast<int32_t>(std::atoi(argv[3])));
            map.WriteMap(record.constData(), LinkMessage::Size);
            return 0;
        }
        if (std::strcmp(argv[1], "read") == 0) {
            QByteArray record(LinkMessage::Size, '\0');
            map.ReadMap(record.data(), LinkMessage::Size);
            bool blank = true;
            for (int u = 0; u < LinkMessage::TextUnits; ++u)
                blank = blank && record[4 + 2 * u] == ' ' && record[5 + 2 * u] == '\0';
            std::printf("%d %s\n", LinkMessage::DecodeCommand(record), blank ? "blank" : "text");
            return 0;
        }
    } catch (const MMapperError& e) {
        std::fprintf(stderr, "%u %s\n", e.number(), qPrintable(e.description()));
        return 1;
    }
    return 2;
}
