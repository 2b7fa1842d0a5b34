#include "common/settings_store.h"

#include "common/log.h"

SettingsStore g_Settings;
SettingsStore g_Settings2;

QString SettingsStore::GetFileName() const { return m_fileName; }
void SettingsStore::SetFileName(const QString& path) { m_fileName = path; }
QString SettingsStore::ReadValue(const QString&, const QString&, const QString& def) const { return def; }
void SettingsStore::WriteValue(const QString&, const QString&, const QString&) {}
void SettingsStore::WriteValue(const QString& s, const QString& k, int v) { WriteValue(s, k, QString::number(v)); }
void SettingsStore::WriteValue(const QString& s, const QString& k, bool v) { WriteValue(s, k, v ? QStringLiteral("True") : QStringLiteral("False")); }
void SettingsStore::WriteLogLine(const QString& text, int, int) { WriteLog(text); }
QString SettingsStore::TrimNull(const QString& text) { const auto i = text.indexOf(QChar(0)); return i < 0 ? text : text.left(i); }
int SettingsStore::TextByteLength(const QString&) { return 0; }
QString SettingsStore::TextLeftBytes(const QString& text, int) { return text; }
double SettingsStore::RoundTo(double value, int) { return value; }
QString ReadIni(const QString&, const QString&, const QString&) { return QString(); }
void WriteIni(const QString&, const QString&, const QString&, const QString&) {}
