/*
 * Reads a dialog's close switch as 0 or 1, storing corrected text only under WrittenBack.
 */
#include "orders/detail/close_switch.h"

int OpenCloseSwitch(const IntSetting& key, CloseSwitchRule rule, SettingsStore& store) {
    if (rule == CloseSwitchRule::Plain) return key.read(store) == 1 ? 1 : 0;
    const QString stored = store.ReadValue(key.section(), key.key(), QString()).trimmed();
    if (stored.isEmpty()) {
        key.write(0, store);
        return 0;
    }
    if (stored == QLatin1String("0")) return 0;
    // The text was trimmed, so " 1 " counts as on without a rewrite.
    if (stored != QLatin1String("1")) key.write(1, store);
    return 1;
}
