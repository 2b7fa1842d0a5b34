#pragma once
#include "common/server_request.h"
#include "common/setting_key.h"

#include <QString>

#include <array>
#include <optional>

// The instant message: one text to one number, the four stored texts and the store's order
// link. Window-free; the window is messaging/ui/frm_instant_message.h.

// The four stored texts, section "즉시문자", keys "문자1" to "문자4".
inline constexpr std::array<TextSetting, 4> kInstantStoredTexts{
    TextSetting{"즉시문자", "문자1"}, TextSetting{"즉시문자", "문자2"}, TextSetting{"즉시문자", "문자3"},
    TextSetting{"즉시문자", "문자4"}};

// A box's text (line breaks CR LF) as it is stored: every CR LF becomes "!줄바꿈!", and a CR
// or LF left alone is dropped.
QString InstantStoredForm(const QString& boxText);
// A stored text as the box shows it: every "!줄바꿈!" becomes CR LF.
QString InstantStoredRead(const QString& stored);

// The message built from a stored text and the order link: the text, two line breaks,
// "주문링크", a line break and the link.
QString InstantMessageFrom(const QString& storedText, const QString& link);

// The number as the box shows it: without dashes, grouped 3-4-rest above seven characters,
// 3-rest from four to seven, unchanged up to three.
QString InstantNumberDisplay(const QString& number);

// Leading and trailing blanks removed (only blanks: a tab or line break stays).
QString TrimBlanks(const QString& text);

// The order link: the login asked again, traced as "Load_설정(1) ... " on "_WinHttp". The link
// is the server's address, "/" and the field QRC of a reply with "성공"; nothing otherwise.
ServerReply PostInstantLinkLoad();
std::optional<QString> InstantLinkFrom(const ServerReply& reply, const QString& serverURL);

// The send's body: the number (dashes removed) and the message with each CR LF written "!줄!",
// percent-encoded as UTF-8 throughout.
RequestBody InstantMessageBody(const QString& number, const QString& message);
// Sends once (a message is never sent twice), traced as "Send_문자() ... " on "_WinHttp".
ServerReply PostInstantMessage(const QString& number, const QString& message);
