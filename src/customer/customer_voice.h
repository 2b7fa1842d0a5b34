#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>

#include <optional>

// The customers' messages to the store and the store's answers: the list with its two
// filters, one message with its sender, and the answer sent back. Window-free; the two
// windows of ui/ show what these read and post what these build.

// One row of the list.
struct VoiceRow {
    QString num;      // the message number
    QString state;    // "답변" or "미답변"
    QString type;     // the category
    QString title;
    QString regdate;  // as the server sends it
};

struct VoiceList {
    // "총 : 1,234 개"; nullopt when the reply carries no total (the label keeps its text).
    std::optional<QString> countText;
    // Highest message number first.
    QList<VoiceRow> rows;
};

// The list body: type1 and type2 are the filters' Korean texts as they stand, pagetext empty.
RequestBody VoiceListBody(const QString& answeredFilter, const QString& categoryFilter);
VoiceList ParseVoiceList(const QString& reply);
// A message counts as answered when its record carries the answer field ("comment["):
// the bare word in a customer's title is no answer.
bool VoiceRecordAnswered(const QString& record);
// Orders rows by message number, highest first, comparing numbers as numbers (10 above 9);
// a number that is not one sorts below every number, by its text.
void SortVoiceRows(QList<VoiceRow>& rows);

// One message as the answer dialog shows it.
struct VoiceMessage {
    QString regdate;
    QString anonymous;  // "Y" or "N"
    QString customer;   // name + " (" + sex + ")", or " - "
    QString phone;      // as the server sends it, or " - "
    QString content;    // lines separated by CR LF
    QString comment;    // the answer so far, lines separated by CR LF
};

RequestBody VoiceMessageBody(const QString& num);
VoiceMessage ParseVoiceMessage(const QString& reply);
// The answer as typed (lines separated by CR LF) goes out with "!줄바꿈!" between its
// lines; the body builder keeps "&", "+" and "%" intact.
RequestBody VoiceAnswerBody(const QString& num, const QString& answer);

// The server's line-break marker and the text boxes' line breaks.
QString FromServerLines(const QString& text);  // "!줄바꿈!" -> CR LF
QString ToServerLines(const QString& text);    // CR LF -> "!줄바꿈!" (a lone LF stays)
// A text box holds its line breaks as LF: CR LF <-> LF for showing and reading back.
QString ToBoxLines(const QString& text);
QString FromBoxLines(const QString& text);

// The requests, each traced on "_WinHttp" under the routine's name.
ServerReply PostVoiceList(const QString& answeredFilter, const QString& categoryFilter);
ServerReply PostVoiceMessage(const QString& num);
ServerReply PostVoiceAnswer(const QString& num, const QString& answer);
