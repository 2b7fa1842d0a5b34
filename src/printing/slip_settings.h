#pragma once
#include "common/settings_store.h"
#include "printing/printer_settings.h"
#include "state/program_state.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>

// What a slip reads of the program's state: the printer settings, the printer control
// strings, the store's lines and folders, the menu's printer routing and the settings file
// that names the serial devices. On the interface thread the slip routines read the program state
// itself. The print spool's jobs run on a lane of their own: they read a copy taken on the
// interface thread when the job is handed over, so staff changing a setting meanwhile
// never change a slip half-way through.
struct SlipSettings {
    PrinterGlobals printer;
    ShellGlobals shell;
    // The menu's printer routing by NUV_메인메뉴_프린터's key; none until the menu and the
    // categories have each come whole once.
    std::optional<QHash<QString, QString>> routing;
    // The catalogue it came from holds a record without a usable name (RoutingCatalogueNameless).
    bool routingNameless = false;
    // The settings file, named as when the copy was taken: section "SerialPorts", which
    // names the device of each port, is read where the port is opened.
    SettingsStore settings;
};

// The copy, taken on the interface thread.
std::shared_ptr<const SlipSettings> TakeSlipSettings();

// Makes this thread's slip routines read the copy for one scope.
class ScopedSlipSettings {
public:
    explicit ScopedSlipSettings(std::shared_ptr<const SlipSettings> settings);
    ~ScopedSlipSettings();
    ScopedSlipSettings(const ScopedSlipSettings&) = delete;
    ScopedSlipSettings& operator=(const ScopedSlipSettings&) = delete;

private:
    std::shared_ptr<const SlipSettings> m_settings;
    const SlipSettings* m_before;
};

// The copy this thread's slip routines read, or null where they read the program state.
const SlipSettings* InstalledSlipSettings();
// The printer settings and the program state as the slip routines read them.
const PrinterGlobals& SlipPrinter();
const ShellGlobals& SlipShell();
