/*
 * Loads and saves the reservation options, and converts the change deadline between stored minutes
 * and the two boxes. ReadReservationOptions parses a reply and uses DeadlineFromMinutes for the
 * boxes. For a save, the deadline comes from DeadlineToSave when the boxes were edited or from
 * DeadlineAsLoaded when they were not, and ReservationOptionsBody places it among the other
 * values. All deadline arithmetic passes through reservationInt16, so a number outside 16 bits is
 * caught instead of wrapping.
 */
#include "settings/reservation_settings.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "settings/settings_fields.h"

#include <cmath>
#include <limits>

namespace {
const QString kReservationChannel = QStringLiteral("_WinHttp");

// The nearest 16-bit whole number, a half to the even one; std::nullopt outside the range.
std::optional<qint16> reservationInt16(double value) {
    // NaN has to be turned away here: both range comparisons below are false for it, so it would
    // reach the cast, which is undefined for such a value.
    if (!std::isfinite(value)) return std::nullopt;
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4. The range is checked after
    // rounding, so 32767.4 still fits and 32767.5 does not.
    const double r = std::nearbyint(value);
    if (r < std::numeric_limits<qint16>::min() || r > std::numeric_limits<qint16>::max()) return std::nullopt;
    return static_cast<qint16>(r);
}
}  // namespace

DeadlineBoxes DeadlineFromMinutes(const QString& value) {
    bool ok = false;
    const double d = value.trimmed().toDouble(&ok);
    const qint16 n = ok ? reservationInt16(d).value_or(0) : 0;
    // Taking the remainder off first makes the division exact for negative values too: -150 leaves
    // -30, and (-150 + 30) / 60 is -2, so the boxes get "-2" and "-30".
    const int minutes = n % 60;  // the sign of n
    return {QString::number((n - minutes) / 60), QString::number(minutes)};
}

QString FixedNoticeText(const QString& hoursBox, const QString& minutesBox) {
    // The box texts go in as they stand, with no number check; "2" and "30" read "2 : 30분".
    return QStringLiteral("예약일 : 자동\r\n예약자 : ***님 예약완료 되었습니다\r\n예약 변경/취소는 ") + hoursBox +
           QStringLiteral(" : ") + minutesBox + QStringLiteral("분 까지만 가능합니다.");
}

std::optional<DeadlineSave> DeadlineToSave(double hours, double minutes) {
    // Rounding comes after the multiplication, so 1.5 hours become 90 and not 2 × 60.
    const std::optional<qint16> hours60 = reservationInt16(hours * 60);
    const std::optional<qint16> wholeMinutes = reservationInt16(minutes);
    if (!hours60 || !wholeMinutes) return std::nullopt;
    // Added as doubles, so the sum is range-checked before it is narrowed: 546 hours and 60
    // minutes make 32820, which gives std::nullopt.
    const std::optional<qint16> total = reservationInt16(double(*hours60) + double(*wholeMinutes));
    if (!total) return std::nullopt;
    // The minutes are not carried into the hours part: 2 and 90 give "210" and "120:90".
    return DeadlineSave{QString::number(*total), QString::number(*hours60) + QLatin1Char(':') + QString::number(*wholeMinutes)};
}

DeadlineSave DeadlineAsLoaded(const LoadedDeadline& loaded) {
    // A loaded second field wins even when it is empty, since only its absence leads to the boxes.
    if (loaded.value2) return {loaded.value, *loaded.value2};
    const std::optional<DeadlineSave> boxes = DeadlineToSave(LeadingNumber(loaded.hoursBox), LeadingNumber(loaded.minutesBox));
    // Boxes beyond the 16-bit range leave the second field empty, while the stored total still
    // goes back unchanged.
    return {loaded.value, boxes ? boxes->text2 : QString()};
}

ReservationOptionsRead ReadReservationOptions(const QString& reply) {
    SettingsReplyFields f(reply);
    ReservationOptionsRead r;
    r.howTo = f.text(QStringLiteral("ZZimText2"));
    r.benefits = f.text(QStringLiteral("zzimServiceT"));
    r.guide = f.text(QStringLiteral("ZZimText"));
    r.menu = f.text(QStringLiteral("ZZimText3"));
    r.noShow = f.text(QStringLiteral("zzimnoshow"));
    if (const auto select = f.text(QStringLiteral("zzimtimeselect"))) r.daysAfterToday = *select == QStringLiteral("1");
    if (const auto time = f.text(QStringLiteral("zzimtime"))) r.bookFrom = time->isEmpty() ? QStringLiteral("0") : *time;
    if (const auto select = f.text(QStringLiteral("zzimselect"))) r.urlGuide = *select == QStringLiteral("1");
    r.url = f.text(QStringLiteral("zzimurl"));
    // Read raw so that DeadlineAsLoaded can return the very text the store holds; line marks are
    // converted only for the number parsed below.
    r.deadlineValue = f.raw(QStringLiteral("zzimedittime"));
    if (r.deadlineValue) {
        if (r.deadlineValue->isEmpty())
            r.deadlineEmpty = true;
        else
            r.deadline = DeadlineFromMinutes(FromWireLines(*r.deadlineValue));
        QString second;
        bool closed = false;
        // Read past f, so a missing zzimedittime2 does not affect anyField or allFields;
        // DeadlineAsLoaded can make up for it. An unclosed value may be cut short and is not kept.
        if (ReadNamedField(reply, QStringLiteral("zzimedittime2"), second, &closed) && closed) r.deadlineValue2 = second;
    }
    r.personType = PersonTypeChoice(f.text(QStringLiteral("persontype")));
    r.seatKinds = f.flag(QStringLiteral("standshit"));
    r.deposit = f.flag(QStringLiteral("ZZimBookingYN"));
    r.depositText = f.text(QStringLiteral("ZZimBookingText"));
    r.noGroupName = f.flag(QStringLiteral("ZZimPersonSetting"));
    r.smsOnAccept = f.flag(QStringLiteral("ZZimSMSSetting1"));
    r.sendChangeLink = f.flag(QStringLiteral("ZZimSMSSetting2"));
    r.smsText = f.text(QStringLiteral("ZZimSMSText"));
    r.menuChoice = f.flag(QStringLiteral("zzimMenu"));
    // Asked last, after the lookups made through f above, because both answers sum up those
    // lookups.
    r.anyField = f.any();
    r.allFields = f.all();
    return r;
}

RequestBody ReservationOptionsBody(const ReservationOptions& o) {
    RequestBody b;
    // The two select keys are sent as "1" or "0", while the other switches go through YesNo. A
    // personType of -1 is sent as "-1".
    b.add(QStringLiteral("ZZimText2"), ToWireLines(o.howTo))
        .add(QStringLiteral("zzimServiceT"), ToWireLines(o.benefits))
        .add(QStringLiteral("ZZimText"), ToWireLines(o.guide))
        .add(QStringLiteral("ZZimText3"), ToWireLines(o.menu))
        .add(QStringLiteral("zzimurl"), o.url)
        .add(QStringLiteral("zzimedittime"), o.deadline.total)
        .add(QStringLiteral("zzimedittime2"), o.deadline.text2)
        .add(QStringLiteral("zzimtime"), o.bookFrom)
        .add(QStringLiteral("zzimtimeselect"), o.daysAfterToday ? QStringLiteral("1") : QStringLiteral("0"))
        .add(QStringLiteral("standshit"), YesNo(o.seatKinds))
        .add(QStringLiteral("zzimMenu"), YesNo(o.menuChoice))
        .add(QStringLiteral("ZZimBookingYN"), YesNo(o.deposit))
        .add(QStringLiteral("ZZimBookingText"), ToWireLines(o.depositText))
        .add(QStringLiteral("ZZimPersonSetting"), YesNo(o.noGroupName))
        .add(QStringLiteral("ZZimSMSSetting1"), YesNo(o.smsOnAccept))
        .add(QStringLiteral("ZZimSMSSetting2"), YesNo(o.sendChangeLink))
        .add(QStringLiteral("ZZimSMSText"), ToWireLines(o.smsText))
        .add(QStringLiteral("persontype"), QString::number(o.personType))
        .add(QStringLiteral("zzimnoshow"), o.noShow)
        .add(QStringLiteral("zzimselect"), o.urlGuide ? QStringLiteral("1") : QStringLiteral("0"));
    return b;
}

ReservationOptionsLoad LoadReservationOptions() {
    return LoadSettings(QStringLiteral("Load_설정"), QStringLiteral("/program/zzimloading.php"), &ReadReservationOptions);
}

ServerReply SaveReservationOptions(const ReservationOptions& options) {
    // The body writes all 20 keys, defaults included, and allFields is not checked here, so the
    // caller must do that before saving.
    return ServerPost(QStringLiteral("Save_설정"), QStringLiteral("/program/zzimsave.php"),
                      ReservationOptionsBody(options), kReservationChannel);
}
