/*
 * Converts delivery options and delivery hours between the server's tagged text and the structs
 * the program works with. Loading hands a Read function to LoadSettings, while saving builds a
 * request body with the matching Body function and posts it. Fee rules and time lists are nested
 * as tagged text inside single fields, so they have their own readers and writers. Both kinds of
 * settings hold two sets, told apart by their key names, and reading and writing must use the same
 * keys for a set. The Read functions keep a field that did not come apart from one with a value,
 * and report whether any and all fields arrived.
 */
#include "settings/delivery_settings.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <algorithm>

namespace {

const QString kDeliveryChannel = QStringLiteral("_WinHttp");
QString deliveryYn(bool on) { return YesNo(on); }

// The text after the k-th open tag up to the next close tag; empty when there is none.
QString deliveryNthTagged(const QString& text, const QString& open, const QString& close, int k) {
    QString v;
    ReadTaggedField(text, open, close, v, k);
    return v;
}

QList<TimeRow> deliveryReadTimeRows(const std::optional<QString>& text) {
    QList<TimeRow> rows;
    if (!text) return rows;
    // Rows are counted on the first tag, and the r-th time1 is paired with the r-th time2 purely
    // by position, so the two tags have to alternate. A last row without time2 gets an empty clock
    // and sorts to the front.
    const int n = TaggedCount(*text, QStringLiteral("<time1>"));
    for (int r = 1; r <= n; ++r)
        rows.append({deliveryNthTagged(*text, QStringLiteral("<time1>"), QStringLiteral("</time1>"), r),
                     deliveryNthTagged(*text, QStringLiteral("<time2>"), QStringLiteral("</time2>"), r)});
    SortTimeRows(rows);
    return rows;
}

// Writes the rows in the order given and does not sort them; a caller that changed the list has to
// run SortTimeRows first if the order matters.
QString deliveryWriteTimeRows(const QList<TimeRow>& rows) {
    QString out;
    for (const TimeRow& r : rows)
        out += QStringLiteral("<time1>") + r.shown + QStringLiteral("</time1><time2>") + r.clock + QStringLiteral("</time2>");
    return out;
}

// Gives nullopt both when the outer field did not come and when it came without this inner one, so
// callers can leave their own value untouched in either case.
std::optional<QString> deliveryInnerField(const std::optional<QString>& text, const QString& name) {
    if (!text) return std::nullopt;
    QString v;
    if (!ReadNamedField(*text, name, v)) return std::nullopt;
    return v;
}

}  // namespace

// ---- Fee rules ----

QList<FeeRow> ReadFeeList(const QString& value) {
    QList<FeeRow> rows;
    // The count runs on the price tag, so a trailing area name without a price makes no row. The
    // fee stays text and is written back by WriteFeeList just as it was read.
    const int n = TaggedCount(value, QStringLiteral("<plusprice>"));
    for (int i = 1; i <= n; ++i)
        rows.append({deliveryNthTagged(value, QStringLiteral("<plusdong>"), QStringLiteral("</plusdong>"), i),
                     deliveryNthTagged(value, QStringLiteral("<plusprice>"), QStringLiteral("</plusprice>"), i)});
    return rows;
}

QString WriteFeeList(const QList<FeeRow>& rows) {
    QString out;
    for (const FeeRow& r : rows)
        out += QStringLiteral("<plusdong>") + r.dong + QStringLiteral("</plusdong><plusprice>") + r.fee +
               QStringLiteral("</plusprice>");
    return out;
}

FeeRowInput MakeFeeRow(const QString& dongBox, const QString& feeBox) {
    FeeRowInput in;
    in.row.dong = dongBox.trimmed();
    // The fee passes through a number and back, so the row holds plain digits instead of what was
    // typed. The row is filled even when the name is missing; the caller has to look at
    // missingName before using it.
    in.row.fee = QString::number(ToNumber(feeBox));
    in.missingName = in.row.dong.isEmpty();
    return in;
}

DeliveryOptionsRead ReadDeliveryOptions(const QString& reply) {
    SettingsReplyFields f(reply);
    DeliveryOptionsRead r;
    // One reply field carries both the bank text and its on/off mark. The inner fields are not
    // looked up through f, so a missing BANKYN or BANKTEXT does not count as a missing field in
    // allFields.
    const std::optional<QString> bank = f.text(QStringLiteral("DeliveryBankT"));
    r.bankText = deliveryInnerField(bank, QStringLiteral("BANKTEXT"));
    if (const auto use = deliveryInnerField(bank, QStringLiteral("BANKYN"))) r.bankUse = *use == QStringLiteral("Y");
    r.info = f.text(QStringLiteral("DeliveryInfoT"));
    r.plus = f.text(QStringLiteral("DeliveryPlusT"));
    r.where = f.text(QStringLiteral("DeliveryWhereT"));
    r.order = f.text(QStringLiteral("DeliveryOrderT"));
    r.header1 = f.text(QStringLiteral("deliveryheadert1"));
    r.etc1 = f.text(QStringLiteral("DeliveryETCInfo"));
    r.header2 = f.text(QStringLiteral("deliveryheadert2"));
    r.etc2 = f.text(QStringLiteral("DeliveryETCInfo2"));
    r.transferPopup = f.text(QStringLiteral("DeliveryBankInfoAlramTEXT"));
    r.minOrder = f.text(QStringLiteral("DeliveryMinP"));
    r.quickParcelCheck = f.flag(QStringLiteral("DeliveryQuickSetting"));
    r.payTypeNo = f.flag(QStringLiteral("DeliveryPayTypeNo"));
    r.departStage = f.flag(QStringLiteral("DeliverySetting1"));
    // Column order here is free-from amount, fee-below amount, mode, fee list, which differs from
    // the table in DeliveryOptionsBody, where the mode comes first. The keys are easily confused:
    // DeliveryMinPrice2 belongs to the first tariff, DeliveryMinPrice_2 to the second.
    const QString suffix[2][4] = {
        {QStringLiteral("DeliveryMinPrice"), QStringLiteral("DeliveryMinPrice2"), QStringLiteral("DeliverySetting2"),
         QStringLiteral("DeliveryTip")},
        {QStringLiteral("DeliveryMinPrice_2"), QStringLiteral("DeliveryMinPrice2_2"),
         QStringLiteral("DeliverySetting2_2"), QStringLiteral("DeliveryTip2")},
    };
    for (int i = 0; i < 2; ++i) {
        DeliveryOptionsRead::Tariff& t = r.tariffs[i];
        t.freeFrom = f.text(suffix[i][0]);
        t.feeBelow = f.text(suffix[i][1]);
        if (const auto mode = f.text(suffix[i][2])) {
            // Compared as exact text before converting, so "3", "01" or an empty value leaves the
            // mode as it was instead of turning into 0 or an unknown choice.
            if (*mode == QStringLiteral("0") || *mode == QStringLiteral("1") || *mode == QStringLiteral("2"))
                t.mode = mode->toInt();
        }
        if (const auto tip = f.text(suffix[i][3])) t.fees = ReadFeeList(*tip);
    }
    // Asked last, because f is given no list of keys and can learn which fields are expected only
    // from the reads above.
    r.anyField = f.any();
    r.allFields = f.all();
    return r;
}

RequestBody DeliveryOptionsBody(const DeliveryOptions& o) {
    // A least amount the store holds that is no number goes back as it came; an amount goes as
    // its plain number, none as 0.
    const bool amount = o.minOrder.isEmpty() || ReadTypedNumber(o.minOrder).has_value();
    const QString minOrder = amount ? QString::number(ToNumber(o.minOrder)) : o.minOrder;
    RequestBody b;
    // The bank field is assembled in the nested form that ReadDeliveryOptions takes apart, for
    // example BANKYN[Y]BANKYN BANKTEXT[…]BANKTEXT. Multi-line texts pass through ToWireLines, here
    // inside the nested field as well.
    b.add(QStringLiteral("DeliveryBankT"), QStringLiteral("BANKYN[") + deliveryYn(o.bankUse) + QStringLiteral("]BANKYN BANKTEXT[") +
                                               ToWireLines(o.bankText) + QStringLiteral("]BANKTEXT"))
        .add(QStringLiteral("DeliveryPayTypeNo"), deliveryYn(o.payTypeNo))
        .add(QStringLiteral("DeliveryInfoT"), ToWireLines(o.info))
        .add(QStringLiteral("DeliveryPlusT"), ToWireLines(o.plus))
        .add(QStringLiteral("DeliveryWhereT"), ToWireLines(o.where))
        .add(QStringLiteral("DeliveryOrderT"), ToWireLines(o.order))
        .add(QStringLiteral("DeliverySetting1"), deliveryYn(o.departStage))
        .add(QStringLiteral("DeliveryQuickSetting"), deliveryYn(o.quickParcelCheck))
        .add(QStringLiteral("DeliveryMinP"), minOrder)
        .add(QStringLiteral("deliveryheadert1"), ToWireLines(o.header1))
        .add(QStringLiteral("DeliveryETCInfo"), ToWireLines(o.etc1))
        .add(QStringLiteral("deliveryheadert2"), ToWireLines(o.header2))
        .add(QStringLiteral("DeliveryETCInfo2"), ToWireLines(o.etc2))
        .add(QStringLiteral("DeliveryBankInfoAlramTEXT"), ToWireLines(o.transferPopup));
    // Column order is mode, free-from amount, fee-below amount, fee list, and the indexes in the
    // loop below depend on it.
    const QString keys[2][4] = {
        {QStringLiteral("DeliverySetting2"), QStringLiteral("DeliveryMinPrice"), QStringLiteral("DeliveryMinPrice2"),
         QStringLiteral("DeliveryTip")},
        {QStringLiteral("DeliverySetting2_2"), QStringLiteral("DeliveryMinPrice_2"),
         QStringLiteral("DeliveryMinPrice2_2"), QStringLiteral("DeliveryTip2")},
    };
    for (int i = 0; i < 2; ++i) {
        const DeliveryTariff& t = o.tariffs[i];
        // The mode is written without a range check, so it has to be 0, 1 or 2 already, or the
        // next load will ignore it. Unlike the least order amount, the two tariff amounts go out
        // exactly as held.
        b.add(keys[i][0], QString::number(t.mode))
            .add(keys[i][1], t.freeFrom)
            .add(keys[i][2], t.feeBelow)
            .add(keys[i][3], WriteFeeList(t.fees));
    }
    return b;
}

// ---- Delivery hours ----

QStringList HourItems() {
    // The index of an item is its hour on the 24-hour clock: 0 to 11 are the morning items, 12 is
    // "오후 0시" and 24 is "오후 12시". MakeTimeRow relies on this, so items cannot be added or moved
    // without changing it.
    QStringList items;
    for (int h = 0; h < 12; ++h) items.append(QStringLiteral("오전 %1시").arg(h));
    for (int h = 0; h <= 12; ++h) items.append(QStringLiteral("오후 %1시").arg(h));
    return items;
}

QStringList MinuteItems() {
    QStringList items;
    // Steps of ten minutes padded to two digits, "00분" to "50분"; the padding carries over into the
    // clock text.
    for (int m = 0; m < 6; ++m) items.append(QStringLiteral("%1분").arg(m * 10, 2, 10, QLatin1Char('0')));
    return items;
}

TimeRow MakeTimeRow(int hourIndex, int minuteIndex) {
    const QStringList hours = HourItems();
    const QStringList minutes = MinuteItems();
    // Clamping turns an index of -1, which a combo box gives when nothing is selected, into the
    // first item and keeps the list access in range.
    hourIndex = std::clamp(hourIndex, 0, int(hours.size()) - 1);
    minuteIndex = std::clamp(minuteIndex, 0, int(minutes.size()) - 1);
    // The clock's minutes are cut out of the shown text, so the step size is defined in
    // MinuteItems alone. Hour index 13 and minute index 3 give "오후 1시 30분" and "13:30".
    QString minute = minutes[minuteIndex];
    minute.remove(QStringLiteral("분")).remove(QLatin1Char(' '));
    return {hours[hourIndex] + QLatin1Char(' ') + minutes[minuteIndex],
            QStringLiteral("%1").arg(hourIndex, 2, 10, QLatin1Char('0')) + QLatin1Char(':') + minute};
}

void SortTimeRows(QList<TimeRow>& rows) {
    // Comparing as text gives time order only because the clock has two-digit hours and minutes:
    // "09:00" comes before "13:30", but "9:00" would come after it. Rows with equal clocks are
    // kept, in their present order.
    std::stable_sort(rows.begin(), rows.end(), [](const TimeRow& a, const TimeRow& b) { return a.clock < b.clock; });
}

namespace {
// Each set's four keys in the save's order: delivery day, same-day text, designated-day text,
// no date choice.
const QString kDeliveryHourKeys[2][4] = {
    {QStringLiteral("DeliveryTimeSettingType"), QStringLiteral("DeliveryTimeSetting1"),
     QStringLiteral("DeliveryTimeSetting2"), QStringLiteral("DeliveryTimeSetting1_visiblenone")},
    {QStringLiteral("DeliveryTimeSettingType2"), QStringLiteral("DeliveryTimeSetting1_2"),
     QStringLiteral("DeliveryTimeSetting2_2"), QStringLiteral("DeliveryTimeSetting2_visiblenone")},
};
}  // namespace

DeliveryHoursRead ReadDeliveryHours(const QString& reply) {
    const auto& keys = kDeliveryHourKeys;
    SettingsReplyFields f(reply);
    DeliveryHoursRead r;
    for (int i = 0; i < 2; ++i) {
        DeliveryHoursRead::Set& s = r.sets[i];
        // Any value other than "1" means same-day delivery, while an absent field leaves the
        // member unset by this code.
        if (const auto type = f.text(keys[i][0])) s.designatedDay = *type == QStringLiteral("1");
        s.noDateChoice = f.flag(keys[i][3]);
        // Each of these texts holds a SettingText mark and the time rows together, so it is
        // fetched once and then parsed for both.
        const std::optional<QString> sameDay = f.text(keys[i][1]);
        const std::optional<QString> designated = f.text(keys[i][2]);
        s.sameDayRows = deliveryReadTimeRows(sameDay);
        s.designatedRows = deliveryReadTimeRows(designated);
        // The mark is inverted: "0" stands for at once and "1" for not, as SameDayText and
        // DesignatedDayText write it.
        if (const auto t = deliveryInnerField(sameDay, QStringLiteral("SettingText"))) s.sameDayAtOnce = *t == QStringLiteral("0");
        s.days = deliveryInnerField(designated, QStringLiteral("SettingTime"));
        if (const auto t = deliveryInnerField(designated, QStringLiteral("SettingText")))
            s.designatedAtOnce = *t == QStringLiteral("0");
    }
    r.anyField = f.any();
    r.allFields = f.all();
    return r;
}

QString DaysBoxValue(const QString& box) { return QString::number(ToNumber(box)); }

QString SameDayText(bool atOnce, const QList<TimeRow>& rows) {
    // The mark comes first and the rows follow after a space. With at once on and one row this
    // gives SettingText[0]SettingText <time1>오전 9시 00분</time1><time2>09:00</time2>; without rows
    // only the mark is left.
    return QStringLiteral("SettingText[") + (atOnce ? QStringLiteral("0") : QStringLiteral("1")) +
           QStringLiteral("]SettingText ") + deliveryWriteTimeRows(rows);
}

QString DesignatedDayText(bool atOnce, const QString& days, const QList<TimeRow>& rows) {
    // days is inserted as given; DeliveryHoursBody passes it through DaysBoxValue beforehand so
    // that a plain number is sent.
    return QStringLiteral("SettingText[") + (atOnce ? QStringLiteral("0") : QStringLiteral("1")) +
           QStringLiteral("]SettingText SettingTime[") + days + QStringLiteral("]SettingTime ") + deliveryWriteTimeRows(rows);
}

RequestBody DeliveryHoursBody(const std::array<DeliveryHoursSet, 2>& sets) {
    const auto& keys = kDeliveryHourKeys;
    RequestBody b;
    for (int i = 0; i < 2; ++i) {
        const DeliveryHoursSet& s = sets[i];
        // Both the same-day and the designated-day text are sent whichever type is chosen, so the
        // times of the type not in use are stored too.
        b.add(keys[i][0], s.designatedDay ? QStringLiteral("1") : QStringLiteral("0"))
            .add(keys[i][1], SameDayText(s.sameDayAtOnce, s.sameDayRows))
            .add(keys[i][2], DesignatedDayText(s.designatedAtOnce, DaysBoxValue(s.days), s.designatedRows))
            .add(keys[i][3], deliveryYn(s.noDateChoice));
    }
    return b;
}

// ---- Requests ----

DeliveryOptionsLoad LoadDeliveryOptions() {
    // The reader is passed as a function pointer, which lets LoadSettings serve both this request
    // and the one for the hours.
    return LoadSettings(QStringLiteral("Load_설정"), QStringLiteral("/program/deliveryloading.php"), &ReadDeliveryOptions);
}

ServerReply SaveDeliveryOptions(const DeliveryOptions& options) {
    // The body contains all option fields, not just changed ones, so options must be completely
    // filled: a member left at its default is sent as that default.
    return ServerPost(QStringLiteral("Save_설정"), QStringLiteral("/program/deliverysave.php"),
                      DeliveryOptionsBody(options), kDeliveryChannel);
}

DeliveryHoursLoad LoadDeliveryHours() {
    return LoadSettings(QStringLiteral("Load_배달시간"), QStringLiteral("/program/deliverytimeloading.php"), &ReadDeliveryHours);
}

ServerReply SaveDeliveryHours(const std::array<DeliveryHoursSet, 2>& sets) {
    // Both sets travel in one request, and their place in the array picks the keys: index 0 goes
    // out under DeliveryTimeSettingType, index 1 under DeliveryTimeSettingType2. Swapping them
    // would store each set as the other.
    return ServerPost(QStringLiteral("Save_배달시간"), QStringLiteral("/program/deliverytimesave.php"),
                      DeliveryHoursBody(sets), kDeliveryChannel);
}
