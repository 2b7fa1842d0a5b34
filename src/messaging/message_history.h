#pragma once
#include "common/server_request.h"

#include <QDate>
#include <QList>
#include <QString>

// The messages the store has sent, 30 to a page, from "/vbPHP/smsload.php". Window-free;
// the window is messaging/ui/frm_message_history.h.

inline constexpr int kSmsHistoryPageSize = 30;

struct SmsHistoryRow {
    int no = 0;  // the running number over all pages
    QString num;
    QString phone;
    QString regdate;
    QString msg;  // one line: every CR LF shown as "↘"
};

struct SmsHistoryPage {
    int pageCount = 0;  // 0 when the reply names no total, or not a number
    QList<SmsHistoryRow> rows;  // latest first (by the date text)
};

// The page count for a total: the whole part of total / 30 + 1, so a total that fills its last
// page exactly gets one empty page more (0 gives 1, 30 gives 2). 0 for a total that is no number.
int SmsHistoryPageCount(const QString& total);

// The rows of a reply. firstIndex: the page's place in the page list (0 for the first page),
// from which the running numbers count. The rows are numbered in the reply's order and keep
// their numbers when they are put in order of their date text, latest first.
SmsHistoryPage ParseSmsHistory(const QString& reply, int firstIndex);

// The range of a request: "all" for the whole history, else the day as yyyy-MM-dd.
QString SmsHistoryDay(bool whole, const QDate& day);

// One page: day and day2 the range, page from 1 (page 0 asks for page 1).
ServerReply PostSmsHistory(const QString& day, const QString& day2, int page);

// After a message send whose outcome is unknown: the latest page of the history is read, and
// staff are told the last message it holds to the number (digits compared), or that it holds
// none, or that it could not be read. The send is never repeated by itself.
QString LookForSentMessage(const QString& phone);
