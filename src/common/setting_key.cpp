/*
 * Binds each declared setting to its place in a store: the section, key and default become QString
 * here, and the store does the file work.
 */
#include "common/setting_key.h"

QString TextSetting::read(const SettingsStore& store) const {
    return store.ReadValue(QString::fromUtf8(m_section), QString::fromUtf8(m_key), QString::fromUtf8(m_default));
}

void TextSetting::write(const QString& value, SettingsStore& store) const {
    store.WriteValue(QString::fromUtf8(m_section), QString::fromUtf8(m_key), value);
}

int IntSetting::read(const SettingsStore& store) const {
    bool ok = false;
    // The empty default makes an absent key fail the parse, so absent and "12a" both give
    // m_default, while a stored "0" stays 0.
    const int v = store.ReadValue(QString::fromUtf8(m_section), QString::fromUtf8(m_key), QString()).trimmed().toInt(&ok);
    return ok ? v : m_default;
}

void IntSetting::write(int value, SettingsStore& store) const {
    store.WriteValue(QString::fromUtf8(m_section), QString::fromUtf8(m_key), value);
}

bool FlagSetting::read(const SettingsStore& store) const {
    return store.ReadFlag(QString::fromUtf8(m_section), QString::fromUtf8(m_key), m_default);
}

void FlagSetting::write(bool value, SettingsStore& store) const {
    store.WriteValue(QString::fromUtf8(m_section), QString::fromUtf8(m_key), value);
}
