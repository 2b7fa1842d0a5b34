/*
 * Copies the program state a slip needs and points the current thread at such a copy, so that the
 * accessors return either the installed copy or the live globals.
 */
#include "printing/slip_settings.h"

#include "printing/slip_order.h"

namespace {
thread_local const SlipSettings* t_installed = nullptr;
}  // namespace

std::shared_ptr<const SlipSettings> TakeSlipSettings() {
    auto s = std::make_shared<SlipSettings>();
    s->printer = g_Printer;
    s->shell = g_Shell;
    s->routing = MenuPrinterRouting();
    s->routingNameless = RoutingCatalogueNameless();
    s->settings.SetFileName(g_Settings.GetFileName());
    return s;
}

ScopedSlipSettings::ScopedSlipSettings(std::shared_ptr<const SlipSettings> settings)
    : m_settings(std::move(settings)), m_before(t_installed) {
    // Scopes may nest: the destructor puts back the pointer found here, so they must end in
    // reverse order and on the thread that opened them.
    t_installed = m_settings.get();
}

ScopedSlipSettings::~ScopedSlipSettings() { t_installed = m_before; }

const SlipSettings* InstalledSlipSettings() { return t_installed; }

const PrinterGlobals& SlipPrinter() { return t_installed ? t_installed->printer : g_Printer; }

const ShellGlobals& SlipShell() { return t_installed ? t_installed->shell : g_Shell; }
