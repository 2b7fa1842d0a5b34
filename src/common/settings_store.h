#pragma once
#include <QString>

// The settings component that every window reads and writes the store's INI files
// through. Two instances exist: g_Settings (Kalvop.cfg) and g_Settings2 (Patch.ini,
// ForceUpgrade.ini and the text helpers). Both routes below share one INI format.
class SettingsStore {
public:
    QString GetFileName() const;
    void SetFileName(const QString& path);
    // The stored text, or def when the file, the section or the key is absent.
    QString ReadValue(const QString& section, const QString& key, const QString& def = QString()) const;
    // Written to the file at once; the section and the file are created when missing.
    void WriteValue(const QString& section, const QString& key, const QString& value);
    void WriteValue(const QString& section, const QString& key, int value);
    void WriteValue(const QString& section, const QString& key, bool value);
    // Records one line in the main log (the numbers are accepted and ignored).
    void WriteLogLine(const QString& text, int a = 3, int b = 2);

    static QString TrimNull(const QString& text);
    static int TextByteLength(const QString& text);
    static QString TextLeftBytes(const QString& text, int count);
    static double RoundTo(double value, int decimals);

private:
    QString m_fileName;
};

extern SettingsStore g_Settings;
extern SettingsStore g_Settings2;

// The profile route: at most 254 bytes of the value, "" on any failure; never raises.
QString ReadIni(const QString& section, const QString& key, const QString& filePath);
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath);
