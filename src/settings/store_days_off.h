#pragma once
#include "common/server_request.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The store's weekly days off and temporary closures, without the window: one list on the
// server, read from "/Admin/shopholidayloading.php", added to and deleted from one record
// at a time.

// The entries of the window's lists (index = the value sent).
const QStringList& DayOffCycleItems();    // "매주", "매월 첫째" … "매월 다섯째"
const QStringList& DayOffWeekdayItems();  // "월요일" … "일요일"
const QStringList& ClosureKindItems();    // "조기종료" … "기타"

// One record as the reply holds it. Each field is read from its own record only: a field
// the record lacks reads as empty.
struct DayOffRecord {
    QString num, type, reason;
    QString check1, check2;    // regular days off: cycle code, weekday letter
    QString start, end, day;   // closures
    // "holiday" exactly; every other type is a closure.
    bool regular() const { return type == QStringLiteral("holiday"); }
};
QList<DayOffRecord> ReadDaysOff(const QString& reply);

// The "시간" text of a regular day off: the cycle's entry, a blank, the letter and "요일".
// A cycle code that names no entry shows `fallbackCycle`.
QString RegularDayOffText(const DayOffRecord& record, const QString& fallbackCycle);
// The "시간" text of a closure: the date, CR LF, then "하루종일" when both times are
// exactly "24:00", else start + " ~ " + end.
QString ClosureText(const DayOffRecord& record);

// Each list shows at least this many rows; records past it are listed all the same.
constexpr int kDayOffMinimumRows = 20;

// The four time values of a closure: hours "0" to "24", minutes "00" to "50"; an all-day
// closure is "24", "00", "24", "00". Hours and minutes are the lists' entry indexes.
struct ClosureTimes {
    QString startHour, startMinute, endHour, endMinute;
};
ClosureTimes ClosureTimesOf(bool allDay, int startHour, int startMinute, int endHour, int endMinute);
// Only the hours are compared: a start hour after the end hour is refused.
bool ClosureHoursInOrder(const ClosureTimes& times);

// Whether a listed record is the one an add sends: a regular day off of that cycle and
// weekday; a closure of that reason, date and times (read as clock times, whatever their
// padding; the date with or without dashes).
bool RegularDayOffIs(const DayOffRecord& record, int cycle, const QString& weekdayText);
bool ClosureIs(const DayOffRecord& record, const QString& reason, const QDate& day, const ClosureTimes& times);

// The pairs after the login: type, check1, check2, reason (and the closure's day and times).
RequestBody RegularDayOffBody(int cycle, const QString& weekdayText);
RequestBody ClosureBody(int cycle, const QString& weekdayText, const QString& reason, const QDate& day,
                        const ClosureTimes& times);

// The requests, traced on "_WinHttp" under the window's routine names.
ServerReply LoadDaysOff();                                             // Load_휴무일
ServerReply AddDayOff(const QString& routine, const RequestBody& body);  // Save_휴무일, Save_임시휴무
ServerReply DeleteDayOff(const QString& routine, const QString& num);    // Delete_휴무일, Delete_임시휴무
