#pragma once
#include "common/server_request.h"

#include <QString>
#include <QStringList>

#include <optional>

// What the settings pages share in reading their replies and writing their texts.

// "!줄바꿈!" on the wire, CR LF in a box.
QString FromWireLines(const QString& value);
QString ToWireLines(const QString& text);

QString YesNo(bool on);

// The person-count kinds "총인원", "남녀", "대/소인"; a persontype field chooses one only with
// "0", "1" or "2" (std::nullopt otherwise: the choice stays).
QStringList PersonTypeItems();
std::optional<int> PersonTypeChoice(const std::optional<QString>& field);

// Reads name[…]name fields of one reply with their line breaks restored, and notes whether
// any field was there at all (a reply without one, such as an error page, fills nothing) and
// whether every field asked for was there and closed by its end marker (a page saves back
// only what it loaded whole; a field cut short still fills its box).
class SettingsReplyFields {
public:
    explicit SettingsReplyFields(const QString& text) : m_text(text) {}
    // std::nullopt when the reply lacks the field.
    std::optional<QString> text(const QString& name);
    // The same, as received (no line breaks restored).
    std::optional<QString> raw(const QString& name);
    // Ticked only for exactly "Y"; std::nullopt when absent.
    std::optional<bool> flag(const QString& name);
    // Ticked only for exactly "Y"; an absent field clears the box.
    bool strictFlag(const QString& name) { return flag(name).value_or(false); }
    bool any() const { return m_any; }
    bool all() const { return m_any && m_missing == 0; }

private:
    QString m_text;
    bool m_any = false;
    int m_missing = 0;
};

// One load of a page's values: the reply, what it says, and whether the page may be saved
// back from it (status 200 with every field the save sends; a failed request fills nothing,
// a partial reply fills what it holds but a save would wipe the rest).
template <class Read>
struct SettingsLoad {
    ServerReply reply;
    Read read;
    bool usable = false;
};
// Posts the load (no pairs after the login), traced on "_WinHttp" under routine, and reads
// the reply with readReply when the request succeeded.
template <class Read>
SettingsLoad<Read> LoadSettings(const QString& routine, const QString& path, Read (*readReply)(const QString&)) {
    SettingsLoad<Read> load;
    load.reply = ServerPost(routine, path, RequestBody(), QStringLiteral("_WinHttp"));
    if (load.reply.ok()) load.read = readReply(load.reply.text);
    load.usable = load.reply.ok() && load.read.allFields;
    return load;
}
