/*
 * Fetches one page of sent messages and turns the reply into numbered rows, sorted by date text,
 * and a page count. LookForSentMessage runs the same request and parser over the whole history's
 * first page to tell staff whether a message went out.
 */
#include "messaging/message_history.h"

#include "common/tagged_reply.h"
#include "orders/entry/member_requests.h"

#include <algorithm>
#include <cmath>

int SmsHistoryPageCount(const QString& total) {
    bool ok = false;
    const double n = total.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(n)) return 0;
    // The division is done in floating point: a total of 45 gives 2.5, hence 2 pages. A negative
    // total can come out below zero and is turned into 0 next, where the upper cap keeps the cast
    // within int.
    const double pages = std::floor(n / kSmsHistoryPageSize + 1);
    return pages > 0 ? static_cast<int>(std::min(pages, 1e9)) : 0;
}

SmsHistoryPage ParseSmsHistory(const QString& reply, int firstIndex) {
    SmsHistoryPage page;
    QString total;
    if (ReadTaggedField(reply, QStringLiteral("<totalrow>"), QStringLiteral("</totalrow>"), total))
        page.pageCount = SmsHistoryPageCount(total);
    const QStringList records = ReadTaggedRecords(reply, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"));
    int i = 0;
    for (const QString& record : records) {
        SmsHistoryRow row;
        // Numbered before the sort, in reply order: with firstIndex 1 the first record gets 31.
        row.no = firstIndex * kSmsHistoryPageSize + ++i;
        ReadNamedField(record, QStringLiteral("num"), row.num);
        ReadNamedField(record, QStringLiteral("Phone"), row.phone);
        ReadNamedField(record, QStringLiteral("regdate"), row.regdate);
        ReadNamedField(record, QStringLiteral("MSG"), row.msg);
        row.msg.replace(QStringLiteral("\r\n"), QStringLiteral("↘"));
        page.rows.append(row);
    }
    // Dates are compared as text, and rows with equal dates keep the reply's order.
    std::stable_sort(page.rows.begin(), page.rows.end(),
                     [](const SmsHistoryRow& a, const SmsHistoryRow& b) { return a.regdate > b.regdate; });
    return page;
}

QString SmsHistoryDay(bool whole, const QDate& day) {
    return whole ? QStringLiteral("all") : day.toString(QStringLiteral("yyyy-MM-dd"));
}

ServerReply PostSmsHistory(const QString& day, const QString& day2, int page) {
    RequestBody body;
    body.add(QStringLiteral("day"), day).add(QStringLiteral("day2"), day2).add(QStringLiteral("page"), qint64(std::max(page, 1)));
    return ServerPost(QStringLiteral("Load_문자내역"), QStringLiteral("/vbPHP/smsload.php"), body, QStringLiteral("_WinHttp"));
}

QString LookForSentMessage(const QString& phone) {
    const ServerReply reply = PostSmsHistory(SmsHistoryDay(true, QDate()), SmsHistoryDay(true, QDate()), 1);
    // A reply without the total block counts as a failed read, so staff are not told that nothing
    // was sent when the history was in fact not read.
    if (!reply.ok() || !ReplyHasBlock(reply.text, u"totalrow"))
        return QStringLiteral("문자 내역을 불러오지 못했습니다.\r\n문자 내역을 확인한 뒤 다시 시도해주세요.");
    const QString wanted = PhoneNumberDigits(phone);
    // The rows come latest first, so the first match is the last message on this page. The empty
    // check stops a number without digits from matching rows that have none either.
    for (const SmsHistoryRow& row : ParseSmsHistory(reply.text, 0).rows)
        if (!wanted.isEmpty() && PhoneNumberDigits(row.phone) == wanted)
            return QStringLiteral("문자 내역의 이 번호로 보낸 마지막 문자:\r\n") + row.regdate + QStringLiteral("\r\n") + row.msg;
    return QStringLiteral("문자 내역에 이 번호로 보낸 최근 문자가 없습니다.");
}
