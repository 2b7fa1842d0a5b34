/*
 * Packs a command into the channel record and back by shifts, so host byte order does not matter.
 */
#include "state/link_message.h"

QByteArray LinkMessage::Encode(int32_t command) {
    QByteArray r(Size, '\0');
    const auto c = static_cast<uint32_t>(command);
    for (int i = 0; i < 4; ++i) r[i] = static_cast<char>((c >> (8 * i)) & 0xFF);
    for (int u = 0; u < TextUnits; ++u) {
        r[4 + 2 * u] = ' ';
        r[4 + 2 * u + 1] = '\0';
    }
    return r;
}

int32_t LinkMessage::DecodeCommand(const QByteArray& record) {
    if (record.size() < 4) return 0;
    uint32_t c = 0;
    // Without the uint8_t cast, a byte of 0x80 or more could sign-extend over the higher bits.
    for (int i = 0; i < 4; ++i) c |= static_cast<uint32_t>(static_cast<uint8_t>(record[i])) << (8 * i);
    return static_cast<int32_t>(c);
}
