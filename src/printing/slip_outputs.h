#pragma once
#include "printing/slip_port.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

// Who started a print decides where its failures go. A print that staff started shows a
// failing printer in a box at once; a print from a timer must not (nobody is there to
// answer and the box would block the timer), so its failures are kept here for the
// caller, which logs them and shows a notice that does not block.
class PrintContext {
public:
    static PrintContext staff() { return PrintContext(false); }
    static PrintContext background() { return PrintContext(true); }

    bool isBackground() const { return m_background; }
    // A failure, of the printer named when it is one printer's: the first reason of each
    // printer is kept, and a reason of no printer once.
    void recordFailure(const QString& message, const QString& printerName = QString()) {
        const QString key = printerName.isEmpty() ? QStringLiteral("\n") + message : printerName;
        if (m_failed.contains(key)) return;
        m_failed.insert(key);
        m_failures.append(message);
    }
    bool failed() const { return !m_failures.isEmpty(); }
    // The order could not be loaded: a failure of no printer, and nothing was printed.
    void recordOrderNotLoaded(const QString& message) {
        m_orderNotLoaded = true;
        recordFailure(message);
    }
    bool orderNotLoaded() const { return m_orderNotLoaded; }
    // The lines know no printers yet (no whole catalogue came): this job waits as for its
    // order, but the order's other jobs need no catalogue and go on.
    void recordCatalogueMissing(const QString& message) {
        recordOrderNotLoaded(message);
        m_catalogueMissing = true;
    }
    bool catalogueMissing() const { return m_catalogueMissing; }
    // A line whose catalogue record came without a name waits for a load that names it, the
    // sheet's other lines printed: as a missing catalogue, told by the line's own notice.
    void recordNameAwaited(const QString& message) {
        recordCatalogueMissing(message);
        m_nameAwaited = true;
    }
    bool nameAwaited() const { return m_nameAwaited; }
    // The lines routed by a catalogue that holds a record without a usable name: the sheet
    // prints as it stands, and the catalogue is to be loaded again until the record is named.
    void wantCatalogue() { m_catalogueWanted = true; }
    bool catalogueWanted() const { return m_catalogueWanted || m_catalogueMissing; }
    // The order loaded whole and makes no document for any printer (no line for any of them):
    // done without paper, for that reason.
    void recordNothingToPrint(const QString& reason) { m_nothingToPrint = reason; }
    const QString& nothingToPrint() const { return m_nothingToPrint; }
    // The failures recorded, on one line: a job file's "OUT" line and a log line hold them.
    QString failures() const { return m_failures.join(QStringLiteral(" / ")); }

    // The outputs of a print job that printed on an earlier try (by their keys), and where
    // each output that prints now is recorded, so a retry sends only what failed.
    void setPrintedOutputs(QSet<QString> printedBefore, std::function<void(const QString&)> record) {
        m_printedBefore = std::move(printedBefore);
        m_record = std::move(record);
    }
    bool printedBefore(const QString& key) const { return m_printedBefore.contains(key); }
    void outputPrinted(const QString& key) {
        m_printedBefore.insert(key);
        if (m_record) m_record(key);
    }

    // Where a line saying what staff were told of the order is kept (the print job's file), so
    // that a later try of any job of the order tells it no more. False when it could not be kept.
    void setToldRecorder(std::function<bool(const QString&)> record) { m_told = std::move(record); }
    bool recordTold(const QString& line) const { return m_told && m_told(line); }

private:
    explicit PrintContext(bool background) : m_background(background) {}
    bool m_background;
    QStringList m_failures;
    QSet<QString> m_failed;  // printers, and "\n" + reason for a failure of no printer
    QSet<QString> m_printedBefore;
    std::function<void(const QString&)> m_record;
    std::function<bool(const QString&)> m_told;
    bool m_orderNotLoaded = false;
    bool m_catalogueMissing = false;
    bool m_catalogueWanted = false;
    bool m_nameAwaited = false;
    QString m_nothingToPrint;
};

// The key of the notice that tells staff a line of the order whose catalogue record came without
// a name waits for a load that names it; without an item, what begins each of the order's.
QString NamelessLineNoticeKey(int orderKind, const QString& orderNo, const QString& item = QString());

// The five printer slots as the printer settings hold them now.
PrinterSlots CurrentPrinterSlots();

// The day's print log entry for one printer.
bool 파일_출력(const QString& printerName, const QString& slipText);
// The slip on the serial printer of that name. A failure is recorded in the context (and
// shown in a box when staff started the print). `sent` runs once the slip is out (its
// bytes written and drained), before the print delay.
bool 프린터_출력(const QString& printerName, const QString& slipText, PrintContext& context,
               const std::function<void()>& sent = {});

// One slip to one printer: the print log, then the printer unless "-fileprint". With
// "-fileprint" the print log is the output; otherwise a failed print-log write is logged
// (by 파일_출력) and the result is the printer's alone, so a retry re-sends no paper.
// `sent` runs as soon as the output is out, before any pause.
bool PrintOneOutput(const QString& printerName, const QString& slipText, PrintContext& context,
                    const std::function<void()>& sent = {});

// One slip to each named printer: the print log first, then the printer unless the
// program runs with "-fileprint". False when any output failed.
bool PrintToOutputs(const QStringList& printerNames, const QString& slipText, PrintContext& context);
