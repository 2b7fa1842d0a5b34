#include "printing/slip_outputs.h"

#include "shell/shell_globals.h"

namespace {
SlipOutputs* g_outputs = nullptr;
BackgroundPrintScope* g_scope = nullptr;
}  // namespace

SlipOutputs* SetSlipOutputs(SlipOutputs* outputs) {
    SlipOutputs* before = g_outputs;
    g_outputs = outputs;
    return before;
}

SlipOutputs* CurrentSlipOutputs() { return g_outputs; }

bool PrintToOutputs(const QStringList& printerNames, const QString& slipText) {
    SlipOutputs* out = g_outputs;
    if (!out) {
        BackgroundPrintScope::recordFailure(QStringLiteral("출력 장치가 준비되지 않았습니다."));
        return false;
    }
    bool ok = true;
    for (const QString& name : printerNames) {
        if (!out->파일_출력(name, slipText)) ok = false;
        if (g_Shell.g_FilePrint) continue;
        if (!out->프린터_출력(name, slipText)) ok = false;
    }
    return ok;
}

BackgroundPrintScope::BackgroundPrintScope() : m_outer(g_scope) { g_scope = this; }

BackgroundPrintScope::~BackgroundPrintScope() { g_scope = m_outer; }

bool BackgroundPrintScope::active() { return g_scope != nullptr; }

ForegroundPrintScope::ForegroundPrintScope() : m_hidden(g_scope) { g_scope = nullptr; }

ForegroundPrintScope::~ForegroundPrintScope() { g_scope = m_hidden; }

void BackgroundPrintScope::recordFailure(const QString& message) {
    if (g_scope) g_scope->m_failures.append(message);
}
