#pragma once
#include <QString>
#include <QStringList>

// The two ways out of the program for a slip: the print log and the serial printers.
// The main window provides them; the slip routines reach them through here.
class SlipOutputs {
public:
    virtual ~SlipOutputs() = default;
    virtual bool 파일_출력(const QString& printerName, const QString& slipText) = 0;
    virtual bool 프린터_출력(const QString& printerName, const QString& slipText) = 0;
};
// Returns the outputs installed before; nullptr leaves slips with nowhere to go (they fail).
SlipOutputs* SetSlipOutputs(SlipOutputs* outputs);
SlipOutputs* CurrentSlipOutputs();

// One slip to each named printer: the print log first, then the printer unless the
// program runs with "-fileprint". False when any output failed.
bool PrintToOutputs(const QStringList& printerNames, const QString& slipText);

// Printing from a timer: a printer that fails is not shown in a box (nobody is there to
// answer it and it would block the timer); its message is kept here for the caller,
// which logs it and shows a notice that does not block.
class BackgroundPrintScope {
public:
    BackgroundPrintScope();
    ~BackgroundPrintScope();
    BackgroundPrintScope(const BackgroundPrintScope&) = delete;
    BackgroundPrintScope& operator=(const BackgroundPrintScope&) = delete;

    static bool active();
    // Called by the output that failed; a no-op outside a scope.
    static void recordFailure(const QString& message);
    // The failures recorded in this scope, joined by line breaks.
    QString failures() const { return m_failures.join(QStringLiteral("\n")); }
    bool failed() const { return !m_failures.isEmpty(); }

private:
    BackgroundPrintScope* m_outer;
    QStringList m_failures;
    friend class ForegroundPrintScope;
};

// A print that staff started (the test print) while a timer's print waits: its failures
// are shown in a box and never counted against the timer's job.
class ForegroundPrintScope {
public:
    ForegroundPrintScope();
    ~ForegroundPrintScope();
    ForegroundPrintScope(const ForegroundPrintScope&) = delete;
    ForegroundPrintScope& operator=(const ForegroundPrintScope&) = delete;

private:
    BackgroundPrintScope* m_hidden;
};
