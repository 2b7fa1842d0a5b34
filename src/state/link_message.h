#pragma once
#include <QByteArray>

#include <cstdint>

// Commands on the two channels shared with the POS program. The values bind both sides.
enum class LinkCommand : int32_t {
    Acknowledge = 0,          // channel 0: the refresh asked by RefreshBoards is done
    RefreshBoards = 1,        // channel 0, from the partner: reload the delivery and takeout boards
    CloseButton = 2,          // channel 0: the close button was pressed ("-linktotavok")
    HandOverTakeout = 3,      // channel 0: "Z3.ZZ" in the link folder
    HandOverDelivery = 4,     // channel 0: "Z4.ZZ"
    HandOverReservation = 5,  // channel 0: "Z5.ZZ"
    PrintTakeoutSlip = 13,    // channel 1: ".Z0" in the print folder
    PrintDeliverySlip = 14,   // ".Z1"
    PrintReservationSlip = 15,  // ".Z2"
    PrintTakeoutRelease = 16,   // ".Z3"
    PrintDeliveryRelease = 17,  // ".Z4"
    PrintReservationRelease = 18,  // ".Z5"
};

// The 1 028-byte record: a little-endian 32-bit command, then 512 UTF-16LE units of
// text that this program always writes as blanks and never reads.
struct LinkMessage {
    static constexpr int Size = 1028;
    static constexpr int TextUnits = 512;

    int32_t Command = 0;

    // The record as it goes into the channel: the command and 512 blanks.
    static QByteArray Encode(int32_t command);
    // The command of a record read from the channel (0 for a short buffer).
    static int32_t DecodeCommand(const QByteArray& record);
};
