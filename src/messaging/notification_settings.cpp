/*
 * Loads and saves the notification settings and the message templates of single events. Switches
 * and phrases travel as two texts made of key[value]key blocks, so reading them takes two steps:
 * the outer field is cut from the reply, then the inner keys from that field. Templates are asked
 * for and saved one event at a time, with the event's two words naming it. Both readers track
 * whether fields arrived with their end marks, since a cut reply written back would overwrite good
 * settings with shortened ones.
 */
#include "messaging/notification_settings.h"

#include "catalogue/nuv_escape.h"
#include "common/tagged_reply.h"
#include "common/url_encode.h"

namespace {
const QString kNotificationWinHttp = QStringLiteral("_WinHttp");
const QString kPhraseLineMark = QStringLiteral("!줄바꿈!");
// Both arrays are indexed together: entry i holds the text key and the place key of the same
// phrase. The first pair has no number, so the second phrase is "text2" with "position2".
const QString kPhraseTextKeys[3] = {QStringLiteral("text"), QStringLiteral("text2"), QStringLiteral("text3")};
const QString kPhrasePlaceKeys[3] = {QStringLiteral("position"), QStringLiteral("position2"), QStringLiteral("position3")};

// For PC_1 and "Y" this gives " PC_1[Y]PC_1 ", with a blank at each end, so two neighbouring
// blocks stand two blanks apart.
QString notificationBlock(const QString& key, const QString& value) {
    return QLatin1Char(' ') + key + QLatin1Char('[') + value + QLatin1Char(']') + key + QLatin1Char(' ');
}
}  // namespace

// The one list of switch keys, built on first use and shared by writer and reader. A key added
// here is both saved and read; a key left out is ignored in both directions.
const QStringList& NotificationSwitchKeys() {
    static const QStringList keys = [] {
        QStringList k;
        for (int i = 1; i <= 7; ++i) k << QStringLiteral("PC_%1").arg(i);
        for (int i = 1; i <= 4; ++i) k << QStringLiteral("ZC_%1").arg(i);
        for (int i = 1; i <= 7; ++i) k << QStringLiteral("TC_%1").arg(i);
        k << kTakeoutChannelKey;
        for (int i = 1; i <= 4; ++i) k << QStringLiteral("WC_%1").arg(i);
        for (int i = 1; i <= 5; ++i) k << QStringLiteral("DC_%1").arg(i);
        return k;
    }();
    return keys;
}

QString BuildSwitchText(const QMap<QString, bool>& on) {
    QString text;
    // Every listed key is written, and one missing from the map goes out as "N". A map holding a
    // few changed switches would therefore turn all the others off, so callers need to pass the
    // full set.
    for (const QString& key : NotificationSwitchKeys())
        text += notificationBlock(key, on.value(key, false) ? QStringLiteral("Y") : QStringLiteral("N"));
    return text;
}

// A key the text lacks stays out of the map, which lets a caller tell it from a switch that is
// off. Any value other than "Y" reads as off. `closed` turns false when a key is found without its
// end mark; missing keys leave it true, so an empty text counts as closed.
QMap<QString, bool> ReadSwitchText(const QString& text, bool* closed) {
    QMap<QString, bool> on;
    if (closed) *closed = true;
    for (const QString& key : NotificationSwitchKeys()) {
        QString value;
        bool keyClosed = false;
        if (ReadNamedField(text, key, value, &keyClosed)) {
            on.insert(key, value == QStringLiteral("Y"));
            if (closed && !keyClosed) *closed = false;
        }
    }
    return on;
}

QString BuildPhraseText(const std::array<Phrase, 3>& phrases) {
    QString text;
    for (int i = 0; i < 3; ++i) {
        QString phrase = phrases[i].text;
        // Each phrase is put on one line before it is wrapped; ReadPhraseText reverses the mark. A
        // phrase "a", CR LF, "b" placed on top as the first one becomes " text[a!줄바꿈!b]text
        // position[T]position ".
        phrase.replace(QStringLiteral("\r\n"), kPhraseLineMark);
        text += notificationBlock(kPhraseTextKeys[i], phrase);
        text += notificationBlock(kPhrasePlaceKeys[i], phrases[i].top ? QStringLiteral("T") : QStringLiteral("B"));
    }
    return text;
}

std::array<PhraseRead, 3> ReadPhraseText(const QString& text, bool* closed) {
    std::array<PhraseRead, 3> read;
    if (closed) *closed = true;
    for (int i = 0; i < 3; ++i) {
        QString value;
        bool textClosed = false, placeClosed = false;
        const bool hasText = ReadNamedField(text, kPhraseTextKeys[i], value, &textClosed);
        if (hasText) read[i].text = value.replace(kPhraseLineMark, QStringLiteral("\r\n"));
        QString place;
        const bool hasPlace = ReadNamedField(text, kPhrasePlaceKeys[i], place, &placeClosed);
        // A missing place, or any value other than "T", reads as bottom.
        read[i].top = hasPlace && place == QStringLiteral("T");
        // A key the text lacks is not a cut one.
        if (closed && ((hasText && !textClosed) || (hasPlace && !placeClosed))) *closed = false;
    }
    return read;
}

std::optional<NotificationSettings> ParseNotificationSettings(const ServerReply& reply) {
    if (!reply.loaded()) return std::nullopt;
    NotificationSettings settings;
    QString switches, phrases;
    bool switchesClosed = false, phrasesClosed = false, keysClosed = false, phraseKeysClosed = false;
    const bool hasSwitches = ReadNamedField(reply.text, QStringLiteral("smskakaoSetting"), switches, &switchesClosed);
    settings.switches = ReadSwitchText(switches, &keysClosed);
    const bool hasPhrases = ReadNamedField(reply.text, QStringLiteral("smskakaoSettingText"), phrases, &phrasesClosed);
    if (hasPhrases) settings.phrases = ReadPhraseText(phrases, &phraseKeysClosed);
    // All six conditions are needed. The inner checks pass on an absent key, so the outer
    // has-flags catch a reply that lacks a whole field. With the phrases missing, phraseKeysClosed
    // also keeps its initial false because ReadPhraseText is not run.
    settings.whole = hasSwitches && hasPhrases && switchesClosed && phrasesClosed && keysClosed && phraseKeysClosed;
    return settings;
}

ServerReply PostNotificationLoad() {
    return ServerPost(QStringLiteral("Load_설정"), QStringLiteral("/program/checkkakaosms.php"), RequestBody(),
                      kNotificationWinHttp);
}

// Both texts go out together in one request, so changing a single switch still needs the current
// phrases at hand, and the other way round.
ServerReply PostNotificationSave(const QString& switchText, const QString& phraseText) {
    RequestBody body;
    body.addReady(QStringLiteral("smskakaoSetting"), UrlEncodeUtf8(switchText));
    body.addReady(QStringLiteral("smskakaoSettingText"), UrlEncodeUtf8(phraseText));
    return ServerPost(QStringLiteral("Save_설정"), QStringLiteral("/program/smskakaosettingedit.php"), body,
                      kNotificationWinHttp);
}

// Entries of one template kind stand next to each other, and positions in this list serve as event
// indexes. Inserting an entry shifts the indexes of those after it.
const QList<NotificationEvent>& NotificationEvents() {
    static const QList<NotificationEvent> events{
        {QStringLiteral("예약접수"), QStringLiteral("예약"), 0},     {QStringLiteral("예약확인"), QStringLiteral("예약"), 0},
        {QStringLiteral("예약수정"), QStringLiteral("예약"), 0},     {QStringLiteral("예약취소"), QStringLiteral("예약"), 0},
        {QStringLiteral("자동홍보문자"), QStringLiteral("예약"), 0}, {QStringLiteral("포장접수"), QStringLiteral("포장"), 1},
        {QStringLiteral("포장준비"), QStringLiteral("포장"), 1},     {QStringLiteral("포장픽업"), QStringLiteral("포장"), 1},
        {QStringLiteral("포장취소"), QStringLiteral("포장"), 1},     {QStringLiteral("웨이팅접수"), QStringLiteral("웨이팅"), 2},
        {QStringLiteral("웨이팅안내"), QStringLiteral("웨이팅"), 2}, {QStringLiteral("웨이팅호출"), QStringLiteral("웨이팅"), 2},
        {QStringLiteral("웨이팅취소"), QStringLiteral("웨이팅"), 2}, {QStringLiteral("배달수락"), QStringLiteral("배달"), 3},
        {QStringLiteral("배달취소"), QStringLiteral("배달"), 3},     {QStringLiteral("배달출발"), QStringLiteral("배달"), 3},
        {QStringLiteral("배달완료"), QStringLiteral("배달"), 3},
    };
    return events;
}

// Gives 0, 5, 9 and 13 for kinds 0 to 3. An unknown kind also gives 0, so the result is a usable
// index but does not show that the kind was found.
int FirstEventOfKind(int templateKind) {
    const QList<NotificationEvent>& events = NotificationEvents();
    for (int i = 0; i < events.size(); ++i)
        if (events[i].templateKind == templateKind) return i;
    return 0;
}

TemplateTexts ParseTemplateReply(const ServerReply& reply) {
    TemplateTexts texts;
    if (!reply.ok() || !NamedField(reply.text, QStringLiteral("toptext"))) return texts;
    QString top, bottom;
    bool topClosed = false, bottomClosed = false;
    const bool hasTop = ReadNamedField(reply.text, QStringLiteral("toptext"), top, &topClosed);
    if (hasTop) texts.top = NuvDecodeAA(top);
    const bool hasBottom = ReadNamedField(reply.text, QStringLiteral("bottomtext"), bottom, &bottomClosed);
    if (hasBottom) texts.bottom = NuvDecodeAA(bottom);
    // The texts above are filled in even when a field was cut, so a caller has to check `loaded`
    // before it treats them as complete or saves them back. An empty text that is properly closed
    // still counts as loaded.
    texts.loaded = hasTop && hasBottom && topClosed && bottomClosed;
    return texts;
}

namespace {
// Shared by load and save, so both name a template by the same pair of words.
RequestBody templateBody(const NotificationEvent& event) {
    RequestBody body;
    body.add(QStringLiteral("typetext"), event.kind).add(QStringLiteral("typetext2"), event.word);
    return body;
}
}  // namespace

ServerReply PostTemplateLoad(const NotificationEvent& event) {
    return ServerPost(QStringLiteral("Load_설정_카톡내용"), QStringLiteral("/program/shopkakaotemplateLoad.php"),
                      templateBody(event), kNotificationWinHttp);
}

ServerReply PostTemplateSave(const NotificationEvent& event, const QString& top, const QString& bottom) {
    RequestBody body = templateBody(event);
    // Encoded with the counterpart of the decoding in ParseTemplateReply; the two have to change
    // together, or saved templates would not read back as written.
    body.addReady(QStringLiteral("toptext"), NuvEncodeAA(top)).addReady(QStringLiteral("bottomtext"), NuvEncodeAA(bottom));
    return ServerPost(QStringLiteral("Save_설정_카톡내용"), QStringLiteral("/program/shopkakaotemplateEdit.php"), body,
                      kNotificationWinHttp);
}
