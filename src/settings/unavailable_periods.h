#pragma once
#include "common/server_request.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The periods in which a service takes no orders (reservations, takeout), without the page
// that shows them: the list inside the function-check reply, the text a row shows, and the
// add and delete requests. Each service keeps its own records and endpoints; everything
// else is shared.

// What tells the two lists apart.
struct UnavailablePeriodKind {
    QString owner;       // the page's name, for its error lines: "frm설정_예약"
    QString openTag;     // "<holiday>"; its records only
    QString closeTag;    // "</holiday>"
    QString addPath;     // "/Admin/holidayzzimadd.php"
    QString deletePath;  // "/Admin/holidayzzimdelete.php"
    QString loadTrace;   // "Load_예약불가시간"
    QString saveTrace;   // "Save_예약불가시간"
    QString deleteTrace; // "Delete_예약불가시간" for both services

    static const UnavailablePeriodKind& Reservation();
    static const UnavailablePeriodKind& Takeout();
};

struct UnavailablePeriod {
    QString num;     // the key for deleting it
    QString reason;
    QString type;    // "매일", or a one-date period
    QString start;   // "24:00" in both start and end: the whole day
    QString end;
    QString day;     // read only for a one-date period
    bool unread = false;  // a value's text shaped its record: nothing of it is shown or sent
    bool operator==(const UnavailablePeriod&) const = default;
};

// The row's period text: "매일 - 하루종일", "매일 09:00 ~ 18:00", "20261224 - 하루종일",
// "20261224 - 24:00 ~ 12:00" (only both times "24:00" make a whole day).
QString PeriodText(const UnavailablePeriod& period);

// The kind's records in reply order; the other kind's records are never taken.
QList<UnavailablePeriod> ReadUnavailablePeriods(const QString& reply, const UnavailablePeriodKind& kind);

// The reasons offered ("예약마감" … "기타"), the same for both services.
QStringList PeriodReasonItems();
// "매일", "선택".
QStringList PeriodDayKindItems();

// The input row as the page holds it. Hours are item positions 0-24 ("오후 12시" is 24),
// minutes item positions 0-5 (tens of minutes).
struct PeriodInput {
    QString dayKind;  // "매일" or "선택"
    QString reason;
    QDate day;        // sent also with "매일": whatever the picker holds
    bool wholeDay = false;
    int startHour = 0;
    int startMinute = 0;
    int endHour = 0;
    int endMinute = 0;
};
// type, reason, day (yyyyMMdd), starthour, startminute, endhour, endminute: hours without
// padding, minutes "00" … "50"; a whole day is 24:00 to 24:00.
RequestBody PeriodAddBody(const PeriodInput& input);
// Whether a listed period is the one the input row adds: the day kind, the reason, the times
// (read as clock times, whatever their padding) and, for a one-date period, the date.
bool PeriodIsInput(const UnavailablePeriod& period, const PeriodInput& input);

// The three requests, traced on "_WinHttp" under the kind's names.
class UnavailablePeriods {
public:
    explicit UnavailablePeriods(const UnavailablePeriodKind& kind) : m_kind(kind) {}
    const UnavailablePeriodKind& kind() const { return m_kind; }

    struct Load {
        ServerReply reply;
        QList<UnavailablePeriod> rows;  // empty after a failed request
    };
    Load load() const;
    // Done: status 200 with "성공" (WriteOutcomeOf).
    WriteOutcome add(const PeriodInput& input) const;
    WriteOutcome remove(const QString& num) const;

private:
    const UnavailablePeriodKind& m_kind;
};
