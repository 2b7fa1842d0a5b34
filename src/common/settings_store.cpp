/*
 * Reads and writes single settings in an ini file and offers the text and number helpers that go
 * with them. Typed writes are turned into text and end in the QString form of WriteValue, and
 * ReadFlag builds on ReadValue. File errors do not reach the caller as exceptions: a read falls
 * back to its default and a write gives up. ReadIni and WriteIni do the same for a path given by
 * the caller, without a store.
 */
#include "common/settings_store.h"

#include "common/reset.h"
#include "common/cp949.h"
#include "common/ini_file.h"
#include "common/log.h"
#include "common/paths.h"

#include <cmath>

SettingsStore g_Settings;
SettingsStore g_Settings2;

namespace {
// Both instances go back to their default file.
const GlobalReset resetSettingsStore("settings", [] {
    g_Settings.SetFileName(QString());
    g_Settings2.SetFileName(QString());
});
}  // namespace

namespace {
// The profile functions deliver a value into a buffer of 255 characters, the last one the terminator.
constexpr int kProfileValueBytes = 254;
}  // namespace

QString SettingsStore::GetFileName() const {
    // An empty name stands for the default file, which is why the reset above sets one.
    return m_fileName.isEmpty() ? JoinPath(ProgramFolder(), QStringLiteral("Kalvop.cfg")) : m_fileName;
}

void SettingsStore::SetFileName(const QString& path) { m_fileName = path; }

QString SettingsStore::ReadValue(const QString& section, const QString& key, const QString& def) const {
    try {
        // The default replaces only a missing value; a value that is present but empty is returned
        // empty.
        return IniFile::Read(GetFileName(), section, key).value_or(def);
    } catch (...) {
        return def;
    }
}

bool SettingsStore::ReadFlag(const QString& section, const QString& key, bool def) const {
    // An absent key reads as "", which is neither word nor number, so it ends at def, as "yes"
    // does; "0" gives false and "2" true.
    const QString v = ReadValue(section, key, QString()).trimmed();
    if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
    if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
    bool isNumber = false;
    const double n = v.toDouble(&isNumber);
    return isNumber ? n != 0.0 : def;
}

void SettingsStore::WriteValue(const QString& section, const QString& key, const QString& value) {
    try {
        if (!IniFile::Write(GetFileName(), section, key, value)) {
            // The line names file, section and key but leaves the value out.
            WriteLog(QStringLiteral("e)SettingsStore->WriteValue[Erl:=1, Eno:=0]\r\n   ") + GetFileName() +
                     QStringLiteral(" [") + section + QStringLiteral("] ") + key);
        }
    } catch (...) {
    }
}

bool SettingsStore::WriteValues(const QString& section, const QList<QPair<QString, QString>>& values) {
    try {
        if (IniFile::WriteSection(GetFileName(), section, values)) return true;
        WriteLog(QStringLiteral("e)SettingsStore->WriteValues[Erl:=1, Eno:=0]\r\n   ") + GetFileName() +
                 QStringLiteral(" [") + section + QStringLiteral("]"));
    } catch (...) {
    }
    return false;
}

// Without this overload a string literal would convert to bool and be stored as "True".
void SettingsStore::WriteValue(const QString& s, const QString& k, const char* v) { WriteValue(s, k, QString::fromUtf8(v)); }
void SettingsStore::WriteValue(const QString& s, const QString& k, int v) { WriteValue(s, k, QString::number(v)); }
void SettingsStore::WriteValue(const QString& s, const QString& k, bool v) {
    WriteValue(s, k, v ? QStringLiteral("True") : QStringLiteral("False"));
}

void SettingsStore::WriteLogLine(const QString& text, int, int) { WriteLog(text); }

QString SettingsStore::TrimNull(const QString& text) {
    const qsizetype i = text.indexOf(QChar(0));
    return i < 0 ? text : text.left(i);
}

int SettingsStore::TextByteLength(const QString& text) { return Cp949Length(text); }

// Cuts to at most count cp949 bytes without splitting a character: "가나a" with count 3 gives "가",
// since "나" would bring the total to 4.
QString SettingsStore::TextLeftBytes(const QString& text, int count) {
    if (count <= 0) return QString();
    if (Cp949Length(text) <= count) return text;
    // Each character becomes one cp949 character (or one "?"), whose lead byte tells its width.
    const QByteArray bytes = ToCp949(text);
    qsizetype at = 0;
    int used = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        if (at >= bytes.size()) break;
        const int width = static_cast<unsigned char>(bytes[at]) >= 0x81 ? 2 : 1;
        if (used + width > count) break;
        used += width;
        at += width;
        // A surrogate pair is one character.
        i += (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ? 2 : 1;
    }
    return text.left(i);
}

// Halves round away from zero: 1.25 to one decimal is scaled to 12.5, rounded to 13 and returned
// as 1.3. When scaling would overflow, the value comes back unchanged.
double SettingsStore::RoundTo(double value, int decimals) {
    if (!std::isfinite(value)) return value;
    if (decimals < 0) decimals = 0;
    if (decimals > 15) return value;
    const double scale = std::pow(10.0, decimals);
    const double scaled = value * scale;
    if (!std::isfinite(scaled)) return value;
    return std::round(scaled) / scale;
}

QString ReadIni(const QString& section, const QString& key, const QString& filePath) {
    try {
        const std::optional<QString> v = IniFile::Read(filePath, section, key);
        // Long values are cut to 254 bytes, so 200 Hangul syllables come back as 127.
        return v ? SettingsStore::TextLeftBytes(*v, kProfileValueBytes) : QString();
    } catch (...) {
        return QString();
    }
}

void WriteIni(const QString& section, const QString& key, const QString& value, const QString& filePath) {
    try {
        // The result is dropped, so a failed write leaves no log line here, unlike WriteValue.
        IniFile::Write(filePath, section, key, value);
    } catch (...) {
    }
}
