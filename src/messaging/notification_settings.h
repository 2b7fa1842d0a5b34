#pragma once
#include "common/server_request.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// Which notices the web server sends at which order event, the phrases placed above or below
// them, and the KakaoTalk header and footer of each event. Window-free; the page is
// settings/ui/frm_settings_messages.h.

// The 28 switch keys in the order of the switch text.
const QStringList& NotificationSwitchKeys();
// The takeout channel key: "Y" KakaoTalk, "N" text message.
inline const QString kTakeoutChannelKey = QStringLiteral("TOK");

// The switch text: each key as " KEY[Y]KEY " or " KEY[N]KEY ", in key order. A key missing
// from `on` is written "N".
QString BuildSwitchText(const QMap<QString, bool>& on);
// Each key of the text: on only for exactly "Y". A key the text lacks is left out. closed,
// when given, says whether every key the text holds ended with its end marker.
QMap<QString, bool> ReadSwitchText(const QString& text, bool* closed = nullptr);

// The three phrases (reservation, takeout, delivery) with their places.
struct Phrase {
    QString text;     // line breaks CR LF
    bool top = false;  // "내용 상단"; otherwise "내용 하단"
};
// " text[..]text  position[T]position  text2[..]text2 ..." with line breaks as "!줄바꿈!".
QString BuildPhraseText(const std::array<Phrase, 3>& phrases);
// A phrase whose text block is missing has no text; a missing place block reads as below.
struct PhraseRead {
    std::optional<QString> text;
    bool top = false;
};
std::array<PhraseRead, 3> ReadPhraseText(const QString& text, bool* closed = nullptr);

// The settings as the load gave them.
struct NotificationSettings {
    QMap<QString, bool> switches;
    std::array<PhraseRead, 3> phrases;
    // Both texts the save sends were in the reply, each field in them closed: only then may
    // the page be saved back.
    bool whole = false;
};
// Loaded only from a reply with "성공".
std::optional<NotificationSettings> ParseNotificationSettings(const ServerReply& reply);

ServerReply PostNotificationLoad();
// Both texts go out UTF-8 percent-encoded.
ServerReply PostNotificationSave(const QString& switchText, const QString& phraseText);

// The 17 order events of the template editor, in button order.
struct NotificationEvent {
    QString word;  // the button's caption, sent as typetext2
    QString kind;  // sent as typetext
    int templateKind;  // 0 reservation, 1 takeout, 2 waiting, 3 delivery
};
const QList<NotificationEvent>& NotificationEvents();
// The first event of each kind: 0, 5, 9, 13.
int FirstEventOfKind(int templateKind);

struct TemplateTexts {
    QString top;
    QString bottom;
    // Both texts were in a whole reply, each closed: only then may the template be saved back.
    bool loaded = false;
};
// The two texts of a reply that holds "toptext"; both empty otherwise. The texts come back
// from the server's escape.
TemplateTexts ParseTemplateReply(const ServerReply& reply);
ServerReply PostTemplateLoad(const NotificationEvent& event);
// The texts go out in the server's escape, so "&", "+", "%" and line breaks survive.
ServerReply PostTemplateSave(const NotificationEvent& event, const QString& top, const QString& bottom);
