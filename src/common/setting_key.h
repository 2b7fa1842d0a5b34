#pragma once
#include "common/settings_store.h"

#include <QString>

// One key of a settings file, declared once with its section, name and default beside the
// code that owns it, and read and written only through that declaration:
//     inline const TextSetting kServerURL{"Set", "ServerURL"};
//     const QString url = kServerURL.read();
// Every read sees the file as it is now (g_Settings, Kalvop.cfg, unless another store is given).
class TextSetting {
public:
    constexpr TextSetting(const char* section, const char* key, const char* def = "")
        : m_section(section), m_key(key), m_default(def) {}
    QString read(const SettingsStore& store = g_Settings) const;
    void write(const QString& value, SettingsStore& store = g_Settings) const;
    QString section() const { return QString::fromUtf8(m_section); }
    QString key() const { return QString::fromUtf8(m_key); }

private:
    const char* m_section;
    const char* m_key;
    const char* m_default;
};

// A whole number: the default when the key is absent or its text is not a number.
class IntSetting {
public:
    constexpr IntSetting(const char* section, const char* key, int def) : m_section(section), m_key(key), m_default(def) {}
    int read(const SettingsStore& store = g_Settings) const;
    void write(int value, SettingsStore& store = g_Settings) const;
    QString section() const { return QString::fromUtf8(m_section); }
    QString key() const { return QString::fromUtf8(m_key); }

private:
    const char* m_section;
    const char* m_key;
    int m_default;
};

// A switch stored "True"/"False" (numbers count as true when not zero).
class FlagSetting {
public:
    constexpr FlagSetting(const char* section, const char* key, bool def) : m_section(section), m_key(key), m_default(def) {}
    bool read(const SettingsStore& store = g_Settings) const;
    void write(bool value, SettingsStore& store = g_Settings) const;

private:
    const char* m_section;
    const char* m_key;
    bool m_default;
};
