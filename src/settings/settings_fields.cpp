#include "settings/settings_fields.h"

#include "common/tagged_reply.h"

namespace {
const QString kSettingsWireBreak = QStringLiteral("!줄바꿈!");
}  // namespace

QString FromWireLines(const QString& value) {
    QString v = value;
    return v.replace(kSettingsWireBreak, QStringLiteral("\r\n"));
}

QString ToWireLines(const QString& text) {
    QString v = text;
    // A box may hold a bare LF (typed on this platform) as well as CR LF.
    v.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return v.replace(QStringLiteral("\n"), kSettingsWireBreak);
}

QString YesNo(bool on) { return on ? QStringLiteral("Y") : QStringLiteral("N"); }

QStringList PersonTypeItems() { return {QStringLiteral("총인원"), QStringLiteral("남녀"), QStringLiteral("대/소인")}; }

std::optional<int> PersonTypeChoice(const std::optional<QString>& field) {
    if (field == QStringLiteral("0") || field == QStringLiteral("1") || field == QStringLiteral("2")) return field->toInt();
    return std::nullopt;
}

std::optional<QString> SettingsReplyFields::raw(const QString& name) {
    QString v;
    bool closed = false;
    if (!ReadNamedField(m_text, name, v, &closed)) {
        ++m_missing;
        return std::nullopt;
    }
    m_any = true;
    // A cut field still fills its box, but the page is not whole for a save.
    if (!closed) ++m_missing;
    return v;
}

std::optional<QString> SettingsReplyFields::text(const QString& name) {
    const auto v = raw(name);
    if (!v) return std::nullopt;
    return FromWireLines(*v);
}

std::optional<bool> SettingsReplyFields::flag(const QString& name) {
    const auto v = text(name);
    if (!v) return std::nullopt;
    return *v == QStringLiteral("Y");
}
