/*
 * Turns the event editor's values into server requests and the server's tagged replies into list
 * rows and entries; it keeps no state between calls. A list goes through PostEventList and
 * EventListFrom, a single entry through PostEventLoad and EventEntryFrom. For a save,
 * EventSaveRefusal and EventSaveQuestion supply the texts, PostEventSave sends, and
 * EventUploadAfterSave decides from the reply whether a picture follows through
 * UploadEventPicture. The upload has to come after the save, because a new entry's number is known
 * only from that reply.
 */
#include "messaging/event_notice.h"

#include "common/log.h"
#include "common/multipart.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/url_encode.h"

namespace {

const QString kEventChannel = QStringLiteral("_WinHttp");
const QString kEventDateFormat = QStringLiteral("yyyy-MM-dd");

// Undoes the line break marking of eventFreeText for texts read back from the server.
QString eventReceivedText(QString text) { return text.replace(QStringLiteral("!줄!"), QStringLiteral("\r\n")); }

// A free text as the server takes it: each CR LF written "!줄!", then percent-encoded.
QString eventFreeText(QString text) { return UrlEncodeUtf8(text.replace(QStringLiteral("\r\n"), QStringLiteral("!줄!"))); }

// The codes are those EventStateWord turns into words; a state outside 1 to 3 is sent as an empty
// value.
QString eventStateCode(int state) {
    switch (state) {
    case 1: return QStringLiteral("Y");
    case 2: return QStringLiteral("N");
    case 3: return QStringLiteral("H");
    default: return QString();
    }
}

QString eventPosition(bool top) { return top ? QStringLiteral("Top") : QStringLiteral("Bottom"); }

// The picture fields imageYN, imagePosition and imageText: a new entry without a picture sends
// no position, a loaded one always sends it.
struct EventPictureFields {
    QString yn, position, text;
};
EventPictureFields eventPictureFields(const EventEditorValues& v) {
    EventPictureFields f;
    // The text alone decides whether there is a picture; imagePath is not looked at here.
    const bool has = !v.imageText.isEmpty();
    f.yn = has ? QStringLiteral("Y") : QStringLiteral("N");
    // Without a picture, a new entry gives "N" with an empty position, while a loaded entry at the
    // top gives "N" with "Top". With a picture both give "Y", the position and the text.
    if (has || !v.adding) f.position = eventPosition(v.positionTop);
    if (has) f.text = eventFreeText(v.imageText);
    return f;
}

// The pieces every body carries in the same order: the state, the period and the content.
void addEventStateAndContent(RequestBody& body, const EventEditorValues& v) {
    body.add(QStringLiteral("states"), eventStateCode(v.state));
    body.add(QStringLiteral("regdate1"), v.date1.toString(kEventDateFormat));
    body.add(QStringLiteral("regdate2"), v.date2.toString(kEventDateFormat));
    // eventFreeText has already percent-encoded the value, hence addReady here and for the titles
    // and the image text.
    body.addReady(QStringLiteral("contents"), eventFreeText(v.contents));
}

void addEventPicture(RequestBody& body, const EventEditorValues& v) {
    const EventPictureFields picture = eventPictureFields(v);
    body.add(QStringLiteral("imageYN"), picture.yn);
    body.add(QStringLiteral("imagePosition"), picture.position);
    body.addReady(QStringLiteral("imageText"), picture.text);
}

QString eventLimitCode(const EventEditorValues& v) { return v.noEnd ? QStringLiteral("Y") : QStringLiteral("N"); }

std::optional<QDate> eventPeriodDate(const QString& reply, const QString& name) {
    QString value;
    if (!ReadNamedField(reply, name, value)) return std::nullopt;
    // Keeps what stands before the first space, so "2024-05-01 00:00:00" is read as 2024-05-01. A
    // missing field or an impossible date gives nullopt instead of an invalid QDate.
    const QDate date = QDate::fromString(value.section(QLatin1Char(' '), 0, 0), kEventDateFormat);
    if (!date.isValid()) return std::nullopt;
    return date;
}

// Ignores whether the field was found, so a caller cannot tell a missing field from an empty one;
// EventEntryFrom checks for that separately through whole.
QString eventField(const QString& reply, const QString& name) {
    QString value;
    ReadNamedField(reply, name, value);
    return value;
}

}  // namespace

QString EventListTypes(int chosenOption) {
    switch (chosenOption) {
    case 0: return QStringLiteral("all");
    case 1: return QStringLiteral("이벤트");
    case 2: return QStringLiteral("공지");
    default: return QString();
    }
}

QString EventStateWord(const QString& code) {
    if (code == QLatin1String("Y")) return QStringLiteral("진행");
    if (code == QLatin1String("N")) return QStringLiteral("종료");
    if (code == QLatin1String("H")) return QStringLiteral("숨김");
    // A code not listed is shown as it came.
    return code;
}

QList<EventListRow> EventListFrom(const ServerReply& reply) {
    QList<EventListRow> rows;
    if (!reply.loaded()) return rows;
    const QString& text = reply.text;
    const int count = NamedFieldCount(text, QStringLiteral("num"));
    // The number of "num" fields sets the number of rows; further values of the other fields are
    // not read.
    rows.resize(count);
    // One reader per field walks the reply once; record i takes each field's i-th occurrence.
    const auto fill = [&](const QString& name, QString EventListRow::*member) {
        // Values are matched by position alone. With three "num" and two "titles", the third row's
        // title stays empty, and a title missing from the first record would shift the later ones
        // up by one row.
        TaggedReader reader = TaggedReader::field(text, name);
        for (EventListRow& row : rows)
            if (!reader.next(row.*member)) break;
    };
    fill(QStringLiteral("num"), &EventListRow::num);
    fill(QStringLiteral("type"), &EventListRow::type);
    fill(QStringLiteral("titles"), &EventListRow::titles);
    fill(QStringLiteral("regdate"), &EventListRow::regdate);
    fill(QStringLiteral("YN"), &EventListRow::yn);
    return rows;
}

bool EventRowIsSent(const EventListRow& row, const EventEditorValues& v) {
    // List titles still hold the line break marker, so it is converted before comparing. Dates and
    // state are not compared: two entries of the same kind and title both match.
    return row.type == v.kind && QString(row.titles).replace(QStringLiteral("!줄!"), QStringLiteral("\r\n")) == v.title;
}

// Gives nullopt only when the reply did not load. A reply with fields missing still yields an
// entry, so check whole before relying on it.
std::optional<EventEntry> EventEntryFrom(const ServerReply& reply) {
    if (!reply.loaded()) return std::nullopt;
    const QString& text = reply.text;
    EventEntry e;
    e.type = eventField(text, QStringLiteral("type"));
    e.titles = eventReceivedText(eventField(text, QStringLiteral("titles")));
    e.regdate1 = eventPeriodDate(text, QStringLiteral("regdate1"));
    e.regdate2 = eventPeriodDate(text, QStringLiteral("regdate2"));
    e.contents = eventReceivedText(eventField(text, QStringLiteral("contents")));
    // The reply's names differ from the request's: "reglimit" here is sent as "limitYN", and
    // "imageYNs" below as "imageYN".
    e.noEnd = eventField(text, QStringLiteral("reglimit")) == QLatin1String("Y");
    e.yn = eventField(text, QStringLiteral("YN"));
    e.hasImage = eventField(text, QStringLiteral("imageYNs")) == QLatin1String("Y");
    e.imageurl = eventField(text, QStringLiteral("imageurl"));
    e.imagePosition = eventField(text, QStringLiteral("imagePosition"));
    e.whole = true;
    // One field that ClosedNamedField does not find turns whole false for good. A field newly read
    // above needs its name in this list too.
    for (const char* name : {"type", "titles", "regdate1", "regdate2", "contents", "reglimit", "YN", "imageYNs",
                             "imageurl", "imagePosition"})
        e.whole = e.whole && ClosedNamedField(text, QLatin1String(name)).has_value();
    return e;
}

QString EventSaveCaption(bool adding) { return adding ? QStringLiteral("등 록") : QStringLiteral("수 정"); }

// The period is checked first, so its message wins when the title is empty as well. Equal dates
// pass, making a one-day event possible, and the period is checked even when noEnd is set. A title
// of spaces counts as filled.
std::optional<QString> EventSaveRefusal(const EventEditorValues& v) {
    if (v.date1 > v.date2) return QStringLiteral("기한을 확인해주세요.");
    if (v.title.isEmpty() || v.contents.isEmpty()) return QStringLiteral("제목과 내용은 빈칸일수 없습니다.");
    return std::nullopt;
}

QString EventSaveQuestion(const EventEditorValues& v) {
    return v.kind + QStringLiteral("를 ") + EventSaveCaption(v.adding) + QStringLiteral("하시겠습니까??");
}

RequestBody EventAddBody(const EventEditorValues& v) {
    RequestBody body;
    body.addReady(QStringLiteral("titles"), eventFreeText(v.title));
    body.add(QStringLiteral("check1"), v.kind);
    addEventStateAndContent(body, v);
    // Here limitYN goes before the picture fields, while EventChangeBody puts it after them.
    body.add(QStringLiteral("limitYN"), eventLimitCode(v));
    addEventPicture(body, v);
    return body;
}

RequestBody EventChangeBody(const EventEditorValues& v) {
    RequestBody body;
    body.addReady(QStringLiteral("titles"), eventFreeText(v.title));
    body.add(QStringLiteral("check1"), v.kind);
    body.add(QStringLiteral("nums"), v.eventNo);
    addEventStateAndContent(body, v);
    addEventPicture(body, v);
    body.add(QStringLiteral("limitYN"), eventLimitCode(v));
    // Changes and deletes go to the same address with nearly the same fields; this word tells them
    // apart.
    body.add(QStringLiteral("deletecheck"), QStringLiteral("수정"));
    return body;
}

// No limitYN in a delete.
RequestBody EventDeleteBody(const EventEditorValues& v) {
    RequestBody body;
    body.add(QStringLiteral("nums"), v.eventNo);
    body.addReady(QStringLiteral("titles"), eventFreeText(v.title));
    body.add(QStringLiteral("check1"), v.kind);
    addEventStateAndContent(body, v);
    addEventPicture(body, v);
    body.add(QStringLiteral("deletecheck"), QStringLiteral("삭제"));
    return body;
}

std::optional<EventUpload> EventUploadAfterSave(const EventEditorValues& v, const ServerReply& reply) {
    // A save that did not load, or an entry without a picture, has nothing to upload.
    if (!reply.loaded() || v.imageText.isEmpty()) return std::nullopt;
    if (!v.adding && !v.choosingAllowed) return std::nullopt;  // the loaded entry kept its picture
    QString number = v.eventNo;
    if (v.adding) {
        // Emptied first, so that a reply without "codes" cannot leave the editor's old eventNo to
        // be used for the new entry.
        number.clear();
        ReadNamedField(reply.text, QStringLiteral("codes"), number);
    }
    // The number becomes part of a file name on the server, so anything but digits stops the
    // upload. Only the picture is skipped, with a log line; the save has already been made.
    if (!IsDigitsOnly(number)) {
        WriteLog(QStringLiteral("Save_이벤트() ... 이미지 업로드 안 함: 항목 번호가 없거나 맞지 않음 [") + number +
                 QLatin1Char(']'));
        return std::nullopt;
    }
    // Entry 57 is stored as "event57_1.png", whatever the local file is called.
    return EventUpload{v.imagePath, QStringLiteral("event") + number + QStringLiteral("_1.png")};
}

ServerReply PostEventList(const QString& types) {
    return ServerPost(QStringLiteral("Load_검색결과"), QStringLiteral("/program/EventLoading.php"),
                      RequestBody().add(QStringLiteral("types"), types), kEventChannel);
}

ServerReply PostEventLoad(const QString& number) {
    return ServerPost(QStringLiteral("Load_이벤트"), QStringLiteral("/program/EventStateLoading.php"),
                      RequestBody().add(QStringLiteral("nums"), number), kEventChannel);
}

ServerReply PostEventSave(const EventEditorValues& v) {
    // A new entry has no number yet and goes to its own address without "nums"; a loaded one is
    // found by that field.
    if (v.adding)
        return ServerPost(QStringLiteral("Save_이벤트"), QStringLiteral("/program/EventADD.php"), EventAddBody(v), kEventChannel);
    return ServerPost(QStringLiteral("Save_이벤트"), QStringLiteral("/program/EventEdit.php"), EventChangeBody(v), kEventChannel);
}

ServerReply PostEventDelete(const EventEditorValues& v) {
    return ServerPost(QStringLiteral("Delete_이벤트"), QStringLiteral("/program/EventEdit.php"), EventDeleteBody(v),
                      kEventChannel);
}

// Gives nullopt when UploadImageFile returned no reply, which callers must keep apart from an
// outcome judged from a reply.
std::optional<WriteOutcome> UploadEventPicture(const EventUpload& upload, const std::function<void(bool)>& busy) {
    const QString address = CurrentServerAccount().serverURL + QStringLiteral("/eventimag/index.php");
    const std::optional<ServerReply> reply =
        UploadImageFile(upload.path, address, upload.serverName, kEventChannel, QStringLiteral("frm이벤트공지"), busy);
    if (!reply) return std::nullopt;
    // The upload's reply names no success word.
    return WriteOutcomeOf(*reply, WriteWords{QString()});
}
