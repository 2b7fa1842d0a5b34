#pragma once
#include <QString>

#include <array>
#include <functional>

// One of the five printer slots of the printer settings.
struct PrinterSlot {
    QString name;
    int port = 0;     // n of "COMn", 0 for none
    int baud = 9600;
};
using PrinterSlots = std::array<PrinterSlot, 5>;

struct SlipResult {
    bool ok = true;
    // The staff-facing text of a failure (empty when none is to be shown).
    QString message;
    // The order could not be loaded (no connection, another status than 200, an empty or cut
    // reply): nothing went to a printer, and the job waits for the server.
    bool orderNotLoaded = false;
    // Only this job waits (for the catalogue its lines route by): the order's other jobs go on.
    bool onlyThisJobWaits = false;
    // It waits for a name the catalogue did not give one of its lines, which staff were told of
    // by the line itself: the notice of slips waiting for the server does not count it.
    bool nameAwaited = false;
    // The catalogue the lines route by is to be loaded again (PrintContext::catalogueWanted).
    bool catalogueWanted = false;
};

// Where every slip leaves the program: the day's print log and the serial receipt printers.
class SlipPort {
public:
    // The stamped print-log entry; missing name, text or slot are recorded in words.
    static bool WriteToPrintLog(const PrinterSlots& slots, const QString& printerName, const QString& slipText);

    // Sends the slip in cp949 to the first slot of that name, in pieces of 3 500 characters,
    // each drained before the next, then waits the print delay. A port that cannot be opened
    // or written, or a name that no slot holds, is a failure with the message staff see.
    // Missing name or text: nothing is sent and the result is ok (the print log tells why).
    // `sent` runs when the slip went out, before the print delay: a stop during the delay
    // finds the slip already out.
    static SlipResult SendToPrinter(const PrinterSlots& slots, int printDelaySeconds, const QString& printerName,
                                    const QString& slipText, const std::function<void()>& sent = {});

    // The device behind "COMn": key COMn of section "SerialPorts" in the settings file,
    // by default /dev/ttyS(n-1).
    static QString DevicePathForPort(int port);

    static constexpr int ChunkChars = 3500;
};
