#pragma once
#include <QString>
#include <QStringList>

// The store's stock phrases (상용구) of one order kind, as the server keeps them: a run of
// records "<text>" phrase "</text>", in list order. The wire form has no escape, so a
// phrase may hold neither tag.

// Every record of a reply, in order. A record without "</text>" ends at the next "<text>"
// or at the end; text outside the records is ignored; the tags match with their case.
// allClosed, when given, says whether every record ended with "</text>".
QStringList ReadPhraseList(const QString& reply, bool* allClosed = nullptr);
// The records back to back, nothing between them; no phrase gives "".
QString WritePhraseList(const QStringList& phrases);

// The refusal shown for a phrase that holds one of the tags ("" when the phrase may be kept).
QString PhraseTagRefusal(const QString& phrase);

// The answer box of the kind's detail dialog that a chosen phrase goes into.
enum class PhraseTarget {
    None,             // no box: an unknown kind
    Urgent,           // takeout's urgent message to the customer
    AnswerAndCancel,  // takeout: the accept/refuse answer and the cancel answer both
    Answer,           // the accept/refuse answer
    Cancel,           // the cancel answer
};

// By the kind and the words "긴급" and "취소" in the title text the opener gave the picker.
PhraseTarget phraseTarget(const QString& kind, const QString& title);
