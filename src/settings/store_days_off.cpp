/*
 * Turns the server's list of a store's days off into records, words them for display, and builds
 * and posts the requests that load, add and delete them. DayOffRecord::regular() splits the work
 * in two: it decides which fields ReadDaysOff fills and which of the two matching functions can
 * accept a record. For a closure, ClosureTimesOf turns list indexes into the time strings that
 * ClosureBody sends and ClosureIs compares with a listed record. Nothing is remembered between
 * calls; the shared data are constant.
 */
#include "settings/store_days_off.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"

namespace {

const QString kDaysOffChannel = QStringLiteral("_WinHttp");

// The found or not found result is dropped, so callers cannot tell a missing field from one that
// came empty.
QString dayOffField(const QString& record, const char* name) {
    QString v;
    ReadNamedField(record, QString::fromUtf8(name), v);
    return v;
}

}  // namespace

// The position of an entry is its code: RegularDayOffText indexes this list with check1, so
// reordering it would change what stored records say.
const QStringList& DayOffCycleItems() {
    static const QStringList items{QStringLiteral("매주"),      QStringLiteral("매월 첫째"), QStringLiteral("매월 둘째"),
                                   QStringLiteral("매월 셋째"), QStringLiteral("매월 넷째"), QStringLiteral("매월 다섯째")};
    return items;
}

// Each entry ends in "요일", which the request head and RegularDayOffIs cut off to get the letter on
// the wire: "월요일" becomes "월".
const QStringList& DayOffWeekdayItems() {
    static const QStringList items{QStringLiteral("월요일"), QStringLiteral("화요일"), QStringLiteral("수요일"),
                                   QStringLiteral("목요일"), QStringLiteral("금요일"), QStringLiteral("토요일"),
                                   QStringLiteral("일요일")};
    return items;
}

const QStringList& ClosureKindItems() {
    static const QStringList items{QStringLiteral("조기종료"), QStringLiteral("오픈지연"), QStringLiteral("업소사정"),
                                   QStringLiteral("휴가"), QStringLiteral("기타")};
    return items;
}

QList<DayOffRecord> ReadDaysOff(const QString& reply) {
    QList<DayOffRecord> out;
    for (const QString& r : ReadTaggedRecords(reply, QStringLiteral("<holiday>"), QStringLiteral("</holiday>"))) {
        DayOffRecord d;
        d.num = dayOffField(r, "num");
        d.type = dayOffField(r, "type");
        d.reason = dayOffField(r, "reason");
        // The type has to be read before this test, since regular() looks at it. The fields of the
        // other kind stay empty.
        if (d.regular()) {
            d.check1 = dayOffField(r, "check1");
            d.check2 = dayOffField(r, "check2");
        } else {
            d.start = dayOffField(r, "start");
            d.end = dayOffField(r, "end");
            d.day = dayOffField(r, "day");
        }
        out.append(d);
    }
    return out;
}

QString RegularDayOffText(const DayOffRecord& record, const QString& fallbackCycle) {
    const qint32 cycle = ToNumber(record.check1);
    // The code comes from the server, so it is range-checked before it indexes the list. With
    // check1 "2" and check2 "월" the text is "매월 둘째 월요일"; a code of 6 is past the end and takes the
    // fallback.
    const QString cycleText = cycle >= 0 && cycle < DayOffCycleItems().size() ? DayOffCycleItems()[cycle] : fallbackCycle;
    return cycleText + QLatin1Char(' ') + record.check2 + QStringLiteral("요일");
}

QString ClosureText(const DayOffRecord& record) {
    const QString allDay = QStringLiteral("24:00");
    if (record.start == allDay && record.end == allDay) return record.day + QStringLiteral("\r\n하루종일");
    return record.day + QStringLiteral("\r\n") + record.start + QStringLiteral(" ~ ") + record.end;
}

ClosureTimes ClosureTimesOf(bool allDay, int startHour, int startMinute, int endHour, int endMinute) {
    if (allDay) return {QStringLiteral("24"), QStringLiteral("00"), QStringLiteral("24"), QStringLiteral("00")};
    // Entry 0 needs its own case because 0 * 10 would print as "0", not "00". Entry 3 gives "30".
    const auto minutes = [](int entry) { return entry == 0 ? QStringLiteral("00") : QString::number(entry * 10); };
    return {QString::number(startHour), minutes(startMinute), QString::number(endHour), minutes(endMinute)};
}

// Compared as numbers because the hours are unpadded: as text, "9" would sort after "10".
bool ClosureHoursInOrder(const ClosureTimes& times) { return ToNumber(times.startHour) <= ToNumber(times.endHour); }

bool RegularDayOffIs(const DayOffRecord& r, int cycle, const QString& weekdayText) {
    // remove() changes the string it is called on, so it works on a copy of weekdayText.
    return r.regular() && r.check1.trimmed() == QString::number(cycle) &&
           r.check2.trimmed() == QString(weekdayText).remove(QStringLiteral("요일"));
}

bool ClosureIs(const DayOffRecord& r, const QString& reason, const QDate& day, const ClosureTimes& t) {
    return !r.regular() && r.reason == reason &&
           QString(r.day).remove(QLatin1Char('-')).trimmed() == day.toString(QStringLiteral("yyyyMMdd")) &&
           ClockTextIs(r.start, ToNumber(t.startHour), ToNumber(t.startMinute)) &&
           ClockTextIs(r.end, ToNumber(t.endHour), ToNumber(t.endMinute));
}

namespace {

// Both kinds of add start with these three pairs, so a closure also sends a cycle and a weekday,
// although ReadDaysOff takes neither from a closure record.
RequestBody dayOffHead(const QString& type, int cycle, const QString& weekdayText) {
    RequestBody b;
    QString weekday = weekdayText;
    weekday.remove(QStringLiteral("요일"));
    b.add(QStringLiteral("type"), type).add(QStringLiteral("check1"), QString::number(cycle)).add(QStringLiteral("check2"), weekday);
    return b;
}

}  // namespace

RequestBody RegularDayOffBody(int cycle, const QString& weekdayText) {
    // "holiday" is the very type that regular() tests for, so changing it here means changing it
    // there.
    RequestBody b = dayOffHead(QStringLiteral("holiday"), cycle, weekdayText);
    b.add(QStringLiteral("reason"), QStringLiteral("휴무일"));
    return b;
}

RequestBody ClosureBody(int cycle, const QString& weekdayText, const QString& reason, const QDate& day,
                        const ClosureTimes& times) {
    RequestBody b = dayOffHead(QStringLiteral("add"), cycle, weekdayText);
    b.add(QStringLiteral("reason"), reason)
        .add(QStringLiteral("day"), day.toString(QStringLiteral("yyyyMMdd")))
        .add(QStringLiteral("starthour"), times.startHour)
        .add(QStringLiteral("startminute"), times.startMinute)
        .add(QStringLiteral("endhour"), times.endHour)
        .add(QStringLiteral("endminute"), times.endMinute);
    return b;
}

ServerReply LoadDaysOff() {
    return ServerPost(QStringLiteral("Load_휴무일"), QStringLiteral("/Admin/shopholidayloading.php"), RequestBody(),
                      kDaysOffChannel);
}

ServerReply AddDayOff(const QString& routine, const RequestBody& body) {
    return ServerPost(routine, QStringLiteral("/Admin/shopholidayadd.php"), body, kDaysOffChannel);
}

ServerReply DeleteDayOff(const QString& routine, const QString& num) {
    RequestBody body;
    body.add(QStringLiteral("numt"), num);
    return ServerPost(routine, QStringLiteral("/Admin/shopholidaydelete.php"), body, kDaysOffChannel);
}
