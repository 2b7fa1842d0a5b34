#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The settings component that every window reads and writes the store's INI files
// through. Two instances exist: g_Settings (Kalvop.cfg) and g_Settings2 (Patch.ini,
// ForceUpgrade.ini and the text helpers). Both routes below share one INI file format
// (common/ini_file.h) and every read sees the file as it is now.
class SettingsStore {
public:
    // The path the instance works on. A fresh instance (or one given an empty path)
    // works on Kalvop.cfg in the program folder.
    QString GetFileName() const;
    void SetFileName(const QString& path);
    // The stored text (an empty text when the key is present but empty), or def when
    // the file, the section or the key is absent.
    QString ReadValue(const QString& section, const QString& key, const QString& def = QString()) const;
    // A flag as WriteValue(bool) stores it ("True"/"False"); numbers count as true when
    // not zero. def when absent or not a flag at all.
    bool ReadFlag(const QString& section, const QString& key, bool def) const;
    // Written to the file at once; the section and the file are created when missing.
    // Numbers are stored as decimal text, flags as "True" or "False".
    void WriteValue(const QString& section, const QString& key, const QString& value);
    void WriteValue(const QString& section, const QString& key, const char* value);
    void WriteValue(const QString& section, const QString& key, int value);
    void WriteValue(const QString& section, const QString& key, bool value);
    // Every key of the list written to the section at once, in the list's order: one
    // rewrite of the file, so a failure (logged) leaves the file as it was and gives false.
    bool WriteValues(const QString& section, const QList<QPair<QString, QString>>& values);
    // Records one line in the main log (the numbers are accepted and ignored).
    void WriteLogLine(const QString& text, int a = 3, int b = 2);

    static QString TrimNull(const QString& text);
    // Bytes of the text in cp949.
    static int TextByteLength(const QString& text);
    // The longest beginning whose cp949 length is at most count; a double-byte
    // character that would cross the limit is left out whole.
    static QString TextLeftBytes(const QString& text, int count);
    // Halfway values round away from zero.
    static double RoundTo(double value, int decimals);

private:
    QString m_fileName;
};

extern SettingsStore g_Settings;
extern SettingsStore g_Settings2;

// The profile route: at most 254 cp949 bytes of the value (cut between characters),
// "" on any failure; never raises.
QString ReadIni(const QString& section, const QString& key, const QString& filePath);
// Creates the file and the section when missing; a failed write is ignored.
void WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath);
