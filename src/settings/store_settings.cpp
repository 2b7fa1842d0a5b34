/*
 * Reads the store's service switches, links and opening hours out of tagged server replies and
 * posts changes to them back. Each Load function posts a request and hands the reply text to a
 * reader, and the results record whether the data came whole enough to be saved again. Switches
 * and hours come from the same endpoint but are loaded by separate requests. Opening hours travel
 * as list indexes inside the program, so MinuteEntry and OpeningHoursBody convert in opposite
 * directions.
 */
#include "settings/store_settings.h"

#include "common/tagged_reply.h"
#include "state/board_buttons.h"

#include <cmath>

namespace {

const QString kStoreSettingsChannel = QStringLiteral("_WinHttp");
const QString kStoreFunctionCheck = QStringLiteral("/Admin/functioncheck.php");

// A missing field and any value but exactly "Y" both count as off.
bool storeSettingsYes(const QString& reply, const QString& name) {
    QString v;
    return ReadNamedField(reply, name, v) && v == QStringLiteral("Y");
}

std::optional<QString> storeSettingsText(const QString& reply, const QString& name) {
    return NamedField(reply, name);
}

// A field read as a whole number; nullopt when it is none.
std::optional<int> storeSettingsWhole(const QString& reply, const QString& name) {
    QString v;
    if (!ReadNamedField(reply, name, v)) return std::nullopt;
    bool ok = false;
    // Base 10 reads a padded value such as "09" as 9. Text with anything besides digits, a sign
    // and outer blanks fails and gives nullopt.
    const int n = v.trimmed().toInt(&ok, 10);
    if (!ok) return std::nullopt;
    return n;
}

}  // namespace

ServiceFlags InitialServiceFlags() {
    ServiceFlags f;
    f.fill(true);
    return f;
}

StoreSwitchesRead ReadStoreSwitches(const QString& reply) {
    StoreSwitchesRead r;
    if (!NamedField(reply, QStringLiteral("zzimYN"))) return r;
    r.usable = true;
    r.takeout = storeSettingsYes(reply, QStringLiteral("takeoutYN"));
    r.reservation = storeSettingsYes(reply, QStringLiteral("zzimYN"));
    r.waiting = storeSettingsYes(reply, QStringLiteral("WaitYN"));
    r.delivery = storeSettingsYes(reply, QStringLiteral("DeliveryYN"));
    r.hideUnused = storeSettingsYes(reply, QStringLiteral("buttonHideYN"));
    r.mapLink = storeSettingsText(reply, QStringLiteral("mapLink"));
    // Kept apart from the text itself: having a text to show does not prove that its end marker
    // arrived, and a save needs that proof.
    r.mapLinkLoaded = ClosedNamedField(reply, QStringLiteral("mapLink")).has_value();
    const std::optional<QString> link = storeSettingsText(reply, QStringLiteral("maplinkb"));
    if (link) {
        // The button's parts are nested: they are looked up inside the value of maplinkb, not in
        // the whole reply. Without maplinkb the button members keep their defaults, so
        // buttonLoaded stays false.
        r.buttonName = storeSettingsText(*link, QStringLiteral("buttonnamed"));
        r.buttonLink = storeSettingsText(*link, QStringLiteral("buttonlinked"));
        r.buttonUsed = storeSettingsYes(*link, QStringLiteral("buttonlinkedYN"));
        r.buttonLoaded = ClosedNamedField(reply, QStringLiteral("maplinkb")) &&
                         ClosedNamedField(*link, QStringLiteral("buttonnamed")) &&
                         ClosedNamedField(*link, QStringLiteral("buttonlinked")) &&
                         ClosedNamedField(*link, QStringLiteral("buttonlinkedYN"));
    }
    return r;
}

bool ReadDeliverySwitch(const QString& reply) { return storeSettingsYes(reply, QStringLiteral("DeliveryYN")); }

// SaveServiceSwitch sends this code without checking it, so its index has to be 1 to 4; the empty
// code would name no service.
QString ServiceSwitchCode(int index) {
    switch (index) {
        case 1: return QStringLiteral("TO");
        case 2: return QStringLiteral("zzim");
        case 3: return QStringLiteral("Wait");
        case 4: return QStringLiteral("delivery");
        default: return QString();
    }
}

std::array<bool, 4> UnusedButtonStates(bool hideTicked, const ServiceFlags& flags) {
    // The order is not that of the flags: reservation (2) comes before takeout (1).
    return BoardButtonStates(hideTicked, {flags[2], flags[1], flags[3], flags[4]});
}

// Builds the nested format that ReadStoreSwitches takes apart again, so the part names must stay
// the same in both. The first part starts with a blank too.
QString LinkButtonValue(const QString& name, const QString& link, bool used) {
    return QStringLiteral(" buttonnamed[") + name + QStringLiteral("]buttonnamed") + QStringLiteral(" buttonlinked[") +
           link + QStringLiteral("]buttonlinked") + QStringLiteral(" buttonlinkedYN[") +
           (used ? QStringLiteral("Y") : QStringLiteral("N")) + QStringLiteral("]buttonlinkedYN");
}

std::optional<int> MinuteEntry(int minutes) {
    // Halves go to the even entry ("15" and "25" both give 20 minutes).
    const double entry = std::nearbyint(minutes / 10.0);
    // The check follows the rounding, so the edges shift: 54 gives 5, but 55 is 5.5, rounds to 6
    // and is refused. At the low end -5 rounds to zero and gives entry 0, while -6 is refused.
    if (entry < 0 || entry > 5) return std::nullopt;
    return static_cast<int>(entry);
}

OpeningHoursRead ReadOpeningHours(const QString& reply) {
    OpeningHoursRead r;
    QString open, close, openM, closeM;
    bool closed[4] = {};
    r.complete = ReadNamedField(reply, QStringLiteral("opentime"), open, &closed[0]);
    // The read stands before "&& r.complete" so that it runs even when an earlier field was
    // missing; the other way round, short-circuiting would skip it and leave its text empty for
    // the all-day test.
    r.complete = ReadNamedField(reply, QStringLiteral("closetime"), close, &closed[1]) && r.complete;
    r.complete = ReadNamedField(reply, QStringLiteral("opentimeM"), openM, &closed[2]) && r.complete;
    r.complete = ReadNamedField(reply, QStringLiteral("closetimeM"), closeM, &closed[3]) && r.complete;
    for (const bool c : closed) r.complete = r.complete && c;
    // Compared as text, so "0" in place of "00" is not all day and goes on to the number path.
    // This has to come first, because 24 is also a valid closing hour there.
    if (open == QStringLiteral("00") && close == QStringLiteral("24") && openM == QStringLiteral("00") &&
        closeM == QStringLiteral("00")) {
        r.allDay = true;
        r.startHour = r.endHour = r.startMinute = r.endMinute = 0;
        return r;
    }
    const auto hour = [&reply](const QString& name) -> std::optional<int> {
        const std::optional<int> h = storeSettingsWhole(reply, name);
        if (!h || *h < 0 || *h > 24) return std::nullopt;
        return h;
    };
    const auto minute = [&reply](const QString& name) -> std::optional<int> {
        const std::optional<int> m = storeSettingsWhole(reply, name);
        return m ? MinuteEntry(*m) : std::nullopt;
    };
    // Each entry stands alone: one bad value leaves only its own list without an entry. complete
    // is not touched here, so it tells that the fields arrived, not that their values were usable.
    r.startHour = hour(QStringLiteral("opentime"));
    r.endHour = hour(QStringLiteral("closetime"));
    r.startMinute = minute(QStringLiteral("opentimeM"));
    r.endMinute = minute(QStringLiteral("closetimeM"));
    return r;
}

std::optional<RequestBody> OpeningHoursBody(bool allDay, int startHour, int endHour, int startMinute, int endMinute) {
    RequestBody b;
    if (allDay) {
        // The save uses other names than the reply: closetime goes out as endtime, opentimeM as
        // opentimem and closetimeM as endtimem.
        b.add(QStringLiteral("opentime"), QStringLiteral("00"))
            .add(QStringLiteral("endtime"), QStringLiteral("24"))
            .add(QStringLiteral("opentimem"), QStringLiteral("00"))
            .add(QStringLiteral("endtimem"), QStringLiteral("00"));
        return b;
    }
    // Checked only after the all-day case, which ignores the indexes.
    if (startHour < 0 || endHour < 0 || startMinute < 0 || endMinute < 0) return std::nullopt;
    const auto minutes = [](int entry) { return entry == 0 ? QStringLiteral("00") : QString::number(entry * 10); };
    b.add(QStringLiteral("opentime"), QString::number(startHour))
        .add(QStringLiteral("endtime"), QString::number(endHour))
        .add(QStringLiteral("opentimem"), minutes(startMinute))
        .add(QStringLiteral("endtimem"), minutes(endMinute));
    return b;
}

QString ToggleCategory(const QString& text, const QString& caption) {
    // Every string contains the empty one, so without this an empty caption would take the removal
    // branch and the text would still be tidied.
    if (caption.isEmpty()) return text;
    QString t = text;
    if (t.contains(caption))
        t.remove(caption);
    else
        t += QLatin1Char(' ') + caption;
    // Taking a caption out of the middle leaves two blanks: "한식 중식 분식" without "중식" is "한식  분식",
    // which becomes "한식 분식". The trim below also drops the leading blank when the first caption is
    // added to an empty text.
    t.replace(QStringLiteral("  "), QStringLiteral(" "));
    return t.trimmed();
}

StoreSwitchesLoad LoadStoreSwitches() {
    StoreSwitchesLoad load;
    load.reply = ServerPost(QStringLiteral("Load_설정"), kStoreFunctionCheck, RequestBody(), kStoreSettingsChannel);
    // After a failed request read keeps its defaults, so usable is false.
    if (load.reply.ok()) load.read = ReadStoreSwitches(load.reply.text);
    return load;
}

bool LoadDeliverySwitch() {
    const ServerReply reply = ServerPost(QStringLiteral("Load_배달설정"), QStringLiteral("/vbPHP/deliveryorderloadkitchen.php"),
                                         RequestBody(), kStoreSettingsChannel);
    // A failed request and a switch that is off give the same result, and the caller cannot tell
    // them apart.
    return reply.ok() && ReadDeliverySwitch(reply.text);
}

ServerReply SaveServiceSwitch(int index, bool on) {
    RequestBody body;
    // This endpoint takes "ON" and "OFF", whereas the replies report the same switches as "Y" or
    // another value.
    body.add(QStringLiteral("CheckT1"), ServiceSwitchCode(index))
        .add(QStringLiteral("CheckT2"), on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    return ServerPost(QStringLiteral("Save_OnOff"), QStringLiteral("/Admin/functionedit.php"), body, kStoreSettingsChannel);
}

ServerReply SaveLinkButton(const QString& value) {
    RequestBody body;
    body.add(QStringLiteral("maplinkb"), value);
    return ServerPost(QStringLiteral("Save_매장링크"), QStringLiteral("/Admin/functioneditmaplinkb.php"), body,
                      kStoreSettingsChannel);
}

ServerReply SaveMapLink(const QString& link) {
    RequestBody body;
    body.add(QStringLiteral("link"), link);
    return ServerPost(QStringLiteral("Save_매장지도_링크"), QStringLiteral("/Admin/functioneditmaplink.php"), body,
                      kStoreSettingsChannel);
}

ServerReply SaveHideUnused(bool hide) {
    RequestBody body;
    body.add(QStringLiteral("buttonHideYN"), hide ? QStringLiteral("Y") : QStringLiteral("N"));
    return ServerPost(QStringLiteral("Save_미사용기능_버튼숨기기"), QStringLiteral("/Admin/functioneditbuttonhide.php"), body,
                      kStoreSettingsChannel);
}

OpeningHoursLoad LoadOpeningHours() {
    OpeningHoursLoad load;
    load.reply = ServerPost(QStringLiteral("Load_매장적용시간"), kStoreFunctionCheck, RequestBody(), kStoreSettingsChannel);
    // A failed request reads as a reply without the four fields.
    load.read = ReadOpeningHours(load.reply.ok() ? load.reply.text : QString());
    return load;
}

// The body comes from OpeningHoursBody, whose nullopt has to be handled before this call.
ServerReply SaveOpeningHours(const RequestBody& body) {
    return ServerPost(QStringLiteral("Save_매장적용시간"), QStringLiteral("/Admin/opentimeedit.php"), body,
                      kStoreSettingsChannel);
}
