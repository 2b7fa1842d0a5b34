#pragma once
#include "common/server_request.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The store's events and notices without the window: the list and one entry read from the
// server, the add, change and delete bodies, the checks before a save and the picture upload
// under the entry's number. The window is messaging/ui/frm_event_notice.h.

// ---- The list ----

// `types` of the list request by the chosen kind option: 0 "all", 1 "이벤트", 2 "공지",
// anything else (none chosen) "".
QString EventListTypes(int chosenOption);
// The list word of a state code: "Y" "진행", "N" "종료", "H" "숨김", any other as it comes.
QString EventStateWord(const QString& code);

struct EventListRow {
    QString num, type, titles, regdate, yn;
};
// The records of a reply with "성공": as many as "num[" occurs, the i-th record's fields read
// from the i-th occurrence of each field. A reply without "성공" lists nothing.
QList<EventListRow> EventListFrom(const ServerReply& reply);

// ---- One entry ----

struct EventEntry {
    QString type, titles, contents;  // titles and contents with their line breaks as CR LF
    std::optional<QDate> regdate1, regdate2;  // nothing when the text is no date
    bool noEnd = false;                       // reglimit "Y"
    QString yn;
    bool hasImage = false;                    // imageYNs "Y"
    QString imageurl, imagePosition;
    // Every field came closed by its end marker: only then may the entry be changed, as a
    // change sends every field back.
    bool whole = false;
};
// The entry of a reply with "성공"; nothing otherwise. Each field is read from its first
// occurrence. A period's date is the text up to its closing tag, then up to the first blank,
// read as "yyyy-MM-dd" (so a date with or without a time of day is read).
std::optional<EventEntry> EventEntryFrom(const ServerReply& reply);

// ---- Saving ----

// What a save or delete reads from the editor.
struct EventEditorValues {
    QString kind;            // "이벤트" or "공지"
    bool adding = true;      // the save button reads "등 록" (false: "수 정")
    QString title, contents; // line breaks CR LF
    int state = 1;           // the chosen state option 1, 2 or 3; 0 none
    QDate date1, date2;
    bool noEnd = false;
    QString imageText;       // the picture's name, "" for none
    bool positionTop = true;
    bool choosingAllowed = true;  // "불러오기" is enabled: a picture chosen now is new
    QString imagePath;       // the file last chosen
    QString eventNo;         // the loaded entry's number
};
// Whether a listed entry is the one an add sent: its kind and its title (the list keeping the
// title's line breaks as "!줄!").
bool EventRowIsSent(const EventListRow& row, const EventEditorValues& v);

// The caption of the save button in each mode.
QString EventSaveCaption(bool adding);
// The message that stops a save before anything is asked or sent, in the order the checks run:
// "기한을 확인해주세요." for a start after the end, then "제목과 내용은 빈칸일수 없습니다." for an
// empty title or content (blanks are not empty); nothing when the save may go on.
std::optional<QString> EventSaveRefusal(const EventEditorValues& v);
// The question before a save: the kind + "를 " + the save caption + "하시겠습니까??".
QString EventSaveQuestion(const EventEditorValues& v);

// The bodies, pairs in the server's order.
RequestBody EventAddBody(const EventEditorValues& v);
RequestBody EventChangeBody(const EventEditorValues& v);
RequestBody EventDeleteBody(const EventEditorValues& v);

// The picture to upload after an accepted save: the file's path and its name on the server
// ("event" + the entry's number + "_1.png"). Nothing when the entry has no picture, when a
// loaded entry kept its picture, or when no fit number is known (an add whose reply lacks
// `codes`, or a number that is not all digits): that case is logged, since a name without the
// entry's own number would stand for other entries' pictures as well.
struct EventUpload {
    QString path, serverName;
};
std::optional<EventUpload> EventUploadAfterSave(const EventEditorValues& v, const ServerReply& reply);

// ---- Requests (each traced on "_WinHttp" under the routine's name) ----
ServerReply PostEventList(const QString& types);
ServerReply PostEventLoad(const QString& number);
// The add or the change, by the mode of `v`.
ServerReply PostEventSave(const EventEditorValues& v);
ServerReply PostEventDelete(const EventEditorValues& v);
// The file's bytes as they are to "/eventimag/index.php", once, and what the reply means (it
// names no success word); nothing when the file could not be read (logged, nothing sent).
// `busy` frames the request.
std::optional<WriteOutcome> UploadEventPicture(const EventUpload& upload, const std::function<void(bool)>& busy = {});
