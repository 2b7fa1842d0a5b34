/*
 * Turns the server's reply into the list of closed periods, and the input row into the requests
 * that add or delete one. A kind supplies the tags, paths and trace names, so the same code serves
 * both lists. load posts and then parses, add sends what PeriodAddBody builds, and PeriodIsInput
 * makes the opposite comparison, so a reloaded list can show whether an add took effect. Nothing
 * is cached here: the list exists only in what load returns.
 */
#include "settings/unavailable_periods.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

namespace {
const QString kPeriodChannel = QStringLiteral("_WinHttp");
const QString kWholeDayClock = QStringLiteral("24:00");
const QString kEveryDay = QStringLiteral("매일");

// The index counts tens of minutes, so 3 gives "30". Index 0 needs its own case to become "00"
// rather than "0", and -1, a combo box without a selection, also ends there.
QString periodMinute(int index) {
    return index <= 0 ? QStringLiteral("00") : QString::number(index * 10);
}
}  // namespace

const UnavailablePeriodKind& UnavailablePeriodKind::Reservation() {
    static const UnavailablePeriodKind kind{
        QStringLiteral("frm설정_예약"),          QStringLiteral("<holiday>"),
        QStringLiteral("</holiday>"),           QStringLiteral("/Admin/holidayzzimadd.php"),
        QStringLiteral("/Admin/holidayzzimdelete.php"), QStringLiteral("Load_예약불가시간"),
        QStringLiteral("Save_예약불가시간"),     QStringLiteral("Delete_예약불가시간")};
    return kind;
}

const UnavailablePeriodKind& UnavailablePeriodKind::Takeout() {
    // The extra "d" stands before the closing bracket, so neither kind's open tag occurs inside
    // the other's, and one reply can carry both lists.
    static const UnavailablePeriodKind kind{
        QStringLiteral("frm설정_포장"),           QStringLiteral("<holidayd>"),
        QStringLiteral("</holidayd>"),           QStringLiteral("/Admin/holidayzzimaddD.php"),
        QStringLiteral("/Admin/holidayzzimdeleteD.php"), QStringLiteral("Load_포장불가시간"),
        QStringLiteral("Save_포장불가시간"),      QStringLiteral("Delete_예약불가시간")};
    return kind;
}

QString PeriodText(const UnavailablePeriod& p) {
    // An unread period has no type, times or day filled in, so there is nothing to put together.
    if (p.unread) return QString();
    const bool wholeDay = p.start == kWholeDayClock && p.end == kWholeDayClock;
    if (p.type == kEveryDay)
        return wholeDay ? QStringLiteral("매일 - 하루종일") : kEveryDay + QLatin1Char(' ') + p.start + QStringLiteral(" ~ ") + p.end;
    return wholeDay ? p.day + QStringLiteral(" - 하루종일") : p.day + QStringLiteral(" - ") + p.start + QStringLiteral(" ~ ") + p.end;
}

QList<UnavailablePeriod> ReadUnavailablePeriods(const QString& reply, const UnavailablePeriodKind& kind) {
    QList<UnavailablePeriod> rows;
    QList<bool> shaped;
    // shaped is read with the same index as records, one flag for each record.
    const QStringList records = ReadTaggedRecords(reply, kind.openTag, kind.closeTag, nullptr, &shaped);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString& record = records[i];
        UnavailablePeriod p;
        if (shaped[i]) {
            // A period whose text shaped its record says so, with no number to delete it by.
            p.unread = true;
            p.reason = kUnreadText;
            rows.append(p);
            continue;
        }
        ReadNamedField(record, QStringLiteral("num"), p.num);
        ReadNamedField(record, QStringLiteral("reason"), p.reason);
        ReadNamedField(record, QStringLiteral("type"), p.type);
        ReadNamedField(record, QStringLiteral("start"), p.start);
        ReadNamedField(record, QStringLiteral("end"), p.end);
        // Needs the type read above. A daily period keeps an empty day even when its record
        // carries one.
        if (p.type != kEveryDay) ReadNamedField(record, QStringLiteral("day"), p.day);
        rows.append(p);
    }
    return rows;
}

QStringList PeriodReasonItems() {
    return {QStringLiteral("예약마감"), QStringLiteral("쉬는시간"), QStringLiteral("점심시간"),
            QStringLiteral("저녁시간"), QStringLiteral("조기종료"), QStringLiteral("오픈지연"),
            QStringLiteral("업소사정"), QStringLiteral("휴가"),     QStringLiteral("기타")};
}

QStringList PeriodDayKindItems() { return {kEveryDay, QStringLiteral("선택")}; }

RequestBody PeriodAddBody(const PeriodInput& in) {
    RequestBody b;
    // The day goes out without hyphens, 2026-12-24 as "20261224"; an invalid date gives an empty
    // value.
    b.add(QStringLiteral("type"), in.dayKind)
        .add(QStringLiteral("reason"), in.reason)
        .add(QStringLiteral("day"), in.day.toString(QStringLiteral("yyyy-MM-dd")).remove(QLatin1Char('-')));
    // A whole day ignores the four time positions of the row, whatever they hold.
    if (in.wholeDay) {
        b.add(QStringLiteral("starthour"), QStringLiteral("24"))
            .add(QStringLiteral("startminute"), QStringLiteral("00"))
            .add(QStringLiteral("endhour"), QStringLiteral("24"))
            .add(QStringLiteral("endminute"), QStringLiteral("00"));
    } else {
        // Hour 9 with minute position 3 goes out as "9" and "30".
        b.add(QStringLiteral("starthour"), QString::number(in.startHour))
            .add(QStringLiteral("startminute"), periodMinute(in.startMinute))
            .add(QStringLiteral("endhour"), QString::number(in.endHour))
            .add(QStringLiteral("endminute"), periodMinute(in.endMinute));
    }
    return b;
}

bool PeriodIsInput(const UnavailablePeriod& p, const PeriodInput& in) {
    // An unread row fails here, because its type is empty and both day kinds offered are not.
    if (p.type != in.dayKind || p.reason != in.reason) return false;
    const bool whole = in.wholeDay;
    // Positions are turned into clock values first: hour 9 and minute position 3 must match a
    // start of 9:30, and a whole day must match 24:00 at both ends.
    if (!ClockTextIs(p.start, whole ? 24 : in.startHour, whole ? 0 : in.startMinute * 10)) return false;
    if (!ClockTextIs(p.end, whole ? 24 : in.endHour, whole ? 0 : in.endMinute * 10)) return false;
    // The date must not be compared for a daily period: the request sends the picker's date, but
    // the reader leaves day empty.
    if (in.dayKind == kEveryDay) return true;
    // Works on a copy, since remove changes the string; "2026-12-24" and "20261224" both match.
    return QString(p.day).remove(QLatin1Char('-')) == in.day.toString(QStringLiteral("yyyyMMdd"));
}

// Both kinds ask the same address with an empty body and differ only in the tags they pick out.
// Empty rows can mean a failed request or no periods, so callers must look at reply.ok() to tell
// them apart.
UnavailablePeriods::Load UnavailablePeriods::load() const {
    Load l;
    l.reply = ServerPost(m_kind.loadTrace, QStringLiteral("/Admin/functioncheck.php"), RequestBody(), kPeriodChannel);
    if (l.reply.ok()) l.rows = ReadUnavailablePeriods(l.reply.text, m_kind);
    return l;
}

WriteOutcome UnavailablePeriods::add(const PeriodInput& input) const {
    return ServerWrite(m_kind.saveTrace, m_kind.addPath, PeriodAddBody(input), kPeriodChannel).outcome;
}

WriteOutcome UnavailablePeriods::remove(const QString& num) const {
    RequestBody b;
    b.add(QStringLiteral("numt"), num);
    return ServerWrite(m_kind.deleteTrace, m_kind.deletePath, b, kPeriodChannel).outcome;
}
