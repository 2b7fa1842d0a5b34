/*
 * Reads the store's delivery settings, names the time frame they call for, and builds from one
 * DeliveryEntry both the registration request and the facts it is later compared by.
 * DeliveryOrderBody and DeliveryOrderFacts take the time from the same helper and pass the request
 * through the same ServerLineBreaks, so the facts hold the text that was sent. A change to how one
 * of them forms a value has to be made in the other too, or the comparison no longer fits the
 * request.
 */
#include "orders/delivery/delivery_entry.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/own_values.h"
#include "common/tagged_reply.h"
#include "orders/entry/member_requests.h"

#include <utility>

namespace {

// Each format is tried on as many leading characters as it is long, so "2024-03-05 00:00:00" is
// cut to "2024-03-05" and the clock behind the date does no harm. Text that fits none of the three
// gives a null date, which read() tests before it stores anything.
QDate deliverySettingsDate(const QString& text) {
    const QString t = text.trimmed();
    for (const QString& format : {QStringLiteral("yyyy-MM-dd"), QStringLiteral("yyyy/MM/dd"), QStringLiteral("yyyyMMdd")}) {
        const QDate d = QDate::fromString(t.left(format.size()), format);
        if (d.isValid()) return d;
    }
    return QDate();
}

}  // namespace

void DeliveryEntrySettings::read(const QString& reply) {
    QString v;
    if (ReadNamedField(reply, QStringLiteral("DeliveryQuickSetting"), v)) quickDelivery = v == QStringLiteral("Y");
    ReadNamedField(reply, QStringLiteral("DeliverySetting2"), fee.mode);
    ReadNamedField(reply, QStringLiteral("DeliveryTip"), fee.table);
    ReadNamedField(reply, QStringLiteral("DeliveryMinPrice"), fee.minAmount);
    ReadNamedField(reply, QStringLiteral("DeliveryMinPrice2"), fee.smallOrderFee);
    QString type;
    // Presence is kept apart from the text: without the field the same-day block is read, even if
    // timeType still holds another type from an earlier reply.
    const bool typed = ReadNamedField(reply, QStringLiteral("DeliveryTimeSettingType"), type);
    if (typed) timeType = type;
    QString block;
    ReadNamedField(reply,
                   typed && type != QStringLiteral("0") ? QStringLiteral("DeliveryTimeSetting2")
                                                        : QStringLiteral("DeliveryTimeSetting1"),
                   block);
    ReadNamedField(block, QStringLiteral("SettingText"), timeMode);
    // Each time as the settings page writes it, "<time1>shown</time1><time2>clock</time2>", or
    // its shown text alone: the text of each "<time1>" up to its closing tag, whatever stands
    // between one time and the next.
    // A time whose shown text is empty names no time staff could choose: it is not offered.
    times = ReadMarkupBlocks(block, QStringLiteral("<time1>"), QStringLiteral("</time1>"));
    times.removeIf([](const QString& shown) { return shown.trimmed().isEmpty(); });
    // A date that cannot be read leaves `earliest` as it was instead of clearing it.
    if (ReadNamedField(reply, QStringLiteral("regdates"), v))
        if (const QDate d = deliverySettingsDate(v); d.isValid()) earliest = d;
}

bool LoadDeliveryEntrySettings(DeliveryEntrySettings& settings) {
    const ServerReply reply = ServerPost(QStringLiteral("Load_설정"), QStringLiteral("/vbPHP/DeliveryLoad.php"),
                                         RequestBody(), QStringLiteral("_WinHttp"));
    if (!reply.loaded()) return false;
    settings.read(reply.text);
    return true;
}

// The result is a real frame even for codes not yet read: two empty texts are both "not 0" and
// give DayFixed. None comes from the default in DeliveryEntry, so call this after the settings are
// loaded. "0" with "1" gives SameDayFixed, "1" with "0" gives DayFree.
DeliveryTimeFrame DeliveryTimeFrameOf(const QString& timeType, const QString& timeMode) {
    const bool sameDay = timeType == QStringLiteral("0");
    const bool now = timeMode == QStringLiteral("0");
    if (sameDay) return now ? DeliveryTimeFrame::SameDayNow : DeliveryTimeFrame::SameDayFixed;
    return now ? DeliveryTimeFrame::DayFree : DeliveryTimeFrame::DayFixed;
}

namespace {
// The day and time the registration sends, as the server takes them.
std::pair<QString, QString> deliveryDayAndTime(const DeliveryEntry& e) {
    // A time left over in the entry is dropped for SameDayNow: with e.time "18:00" it gives
    // {"today", ""}, while SameDayFixed gives {"today", "18:00"}. For None both stay empty.
    QString day, time;
    if (IsDesignatedDayFrame(e.frame))
        day = e.day.toString(QStringLiteral("yyyy-MM-dd"));
    else if (e.frame != DeliveryTimeFrame::None)
        day = QStringLiteral("today");
    if (e.frame != DeliveryTimeFrame::None && e.frame != DeliveryTimeFrame::SameDayNow) time = e.time;
    return {day, time};
}
}  // namespace

RegistrationFacts DeliveryOrderFacts(const DeliveryEntry& e) {
    RegistrationFacts f;
    f.selection = e.selection;
    f.totalPrice = e.orderAmount;
    f.deliveryTip = e.tip;
    f.type1 = e.timeType;
    f.type2 = e.timeMode;
    if (IsDesignatedDayFrame(e.frame))
        f.day = e.day;
    else if (e.frame != DeliveryTimeFrame::None)
        f.orderedOn = WallNow().date();
    // The time as it was sent, which the record gives back in `deliverytime` (empty for an
    // immediate delivery); its `regdatess3` is the server's own reckoning.
    if (e.frame != DeliveryTimeFrame::None) f.timeText = deliveryDayAndTime(e).second;
    // "오후 12시" is the end of the day: the order may be written on the next.
    if (const std::optional<int> at = RegistrationFacts::minutesOfText(f.timeText.value_or(QString())))
        f.dayEnd = *at >= 24 * 60;
    const DeliveryAddressParts& a = e.address;
    // The six address parts are joined with line feeds, and an empty part keeps its place, so text
    // moved from one part to the next still makes a different value.
    f.entered = {{QStringLiteral("주소"), QStringList{a.address, a.addressnew, a.addressplus, a.addressdong, a.addressX,
                                                    a.addressY}.join(u'\n')},
                 {QStringLiteral("결제형태"), QString::number(e.pay)},
                 {QStringLiteral("입금자명"), e.depositor},
                 {QStringLiteral("배달타입"), e.deliveryType},
                 {QStringLiteral("요청사항"), ServerLineBreaks(e.request)}};
    f.typed = ValuesThatMayShape({ServerLineBreaks(e.request), e.depositor, e.address.address, e.address.addressnew,
                                  e.address.addressplus, e.address.addressdong});
    return f;
}

RequestBody DeliveryOrderBody(const DeliveryEntry& e) {
    RequestBody body;
    body.add(QStringLiteral("phonet"), PhoneDigits(e.phone));
    // The menu pair is sent even when nothing is picked, then with an empty value. A picked menu
    // is turned into XML and escaped first, so it goes in through addReady as text already
    // prepared.
    if (e.selection.isEmpty())
        body.add(QStringLiteral("menut"), QString());
    else
        body.addReady(QStringLiteral("menut"), NuvEncodeAA(XML_Order(e.selection)));
    const auto [day, time] = deliveryDayAndTime(e);
    // Day and time are added even when empty, so each frame sends the same set of pairs.
    body.add(QStringLiteral("day"), day)
        .add(QStringLiteral("time"), time)
        .add(QStringLiteral("type1"), e.timeType)
        .add(QStringLiteral("type2"), e.timeMode)
        .add(QStringLiteral("paytype"), QString::number(e.pay))
        .add(QStringLiteral("buyerbankt"), e.depositor)
        .add(QStringLiteral("totalprice"), e.orderAmount)
        .add(QStringLiteral("DeliveryWhereText"), e.deliveryType)
        .add(QStringLiteral("deliverytip"), e.tip);
    AddAddressPairs(body, e.address);
    body.add(QStringLiteral("memot"), ServerLineBreaks(e.request));
    return body;
}
