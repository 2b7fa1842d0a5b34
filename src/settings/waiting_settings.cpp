/*
 * Converts the waiting-list options between the server's fields and the structs the page works
 * with. LoadWaitingOptions hands ReadWaitingOptions to the shared loader as its parser, and
 * SaveWaitingOptions posts the body that WaitingOptionsBody builds. The two directions use partly
 * different field names, so a new option has to be added to both functions.
 */
#include "settings/waiting_settings.h"

#include "settings/settings_fields.h"

namespace {
const QString kWaitingChannel = QStringLiteral("_WinHttp");
}  // namespace

WaitingOptionsRead ReadWaitingOptions(const QString& reply) {
    SettingsReplyFields f(reply);
    WaitingOptionsRead r;
    // Stays empty unless the reply holds one of the choices the page knows, so an odd value cannot
    // select an item.
    r.personType = PersonTypeChoice(f.text(QStringLiteral("persontype")));
    r.noPersons = f.strictFlag(QStringLiteral("waitnotpersonuseYN"));
    r.waitText = f.text(QStringLiteral("waitText"));
    r.teamMinutes = f.raw(QStringLiteral("WaitMinute"));
    r.noShow = f.raw(QStringLiteral("waitnoshow"));
    r.changeTeams = f.raw(QStringLiteral("WaitEdit"));
    r.alarmTeams = f.raw(QStringLiteral("waitalramNum"));
    r.doneText = f.text(QStringLiteral("WaitSCM"));
    r.shareFrom = f.raw(QStringLiteral("WaitTableCount"));
    r.seatAndPay = f.strictFlag(QStringLiteral("WaitTableYN"));
    r.alarm = f.strictFlag(QStringLiteral("waitalramYN"));
    r.menuChoice = f.strictFlag(QStringLiteral("WaitMenu"));
    r.shareChoice = f.strictFlag(QStringLiteral("WaitTableCountYN"));
    r.atStore = f.strictFlag(QStringLiteral("WaitYN"));
    r.inApp = f.strictFlag(QStringLiteral("WaitYN2"));
    // Neither call names a field, so both stay after the last read; a field read below them could
    // not count.
    r.anyField = f.any();
    r.allFields = f.all();
    return r;
}

RequestBody WaitingOptionsBody(const WaitingOptions& o) {
    RequestBody b;
    // The two free texts pass through ToWireLines, while the list values go out as they are. A
    // personType of -1, no item chosen, is sent as "-1".
    b.add(QStringLiteral("waitText"), ToWireLines(o.waitText))
        .add(QStringLiteral("waitscm"), ToWireLines(o.doneText))
        .add(QStringLiteral("persontype"), QString::number(o.personType))
        .add(QStringLiteral("waitnoshow"), o.noShow)
        .add(QStringLiteral("WaitMinute"), o.teamMinutes)
        .add(QStringLiteral("WaitTableYN"), YesNo(o.seatAndPay))
        .add(QStringLiteral("waitnotpersonuseYN"), YesNo(o.noPersons))
        .add(QStringLiteral("waitalramYN"), YesNo(o.alarm))
        .add(QStringLiteral("waitalramNum"), o.alarmTeams)
        .add(QStringLiteral("waituse1"), YesNo(o.atStore))
        .add(QStringLiteral("waituse2"), YesNo(o.inApp))
        .add(QStringLiteral("WaitEdit"), o.changeTeams)
        .add(QStringLiteral("WaitTableCount"), o.shareFrom)
        .add(QStringLiteral("WaitTableCountYN"), YesNo(o.shareChoice))
        .add(QStringLiteral("WaitMenu"), YesNo(o.menuChoice));
    return b;
}

WaitingOptionsLoad LoadWaitingOptions() {
    return LoadSettings(QStringLiteral("Load_설정"), QStringLiteral("/program/waitloading.php"), &ReadWaitingOptions);
}

// Returns the reply itself, so the caller has to judge whether the save succeeded.
ServerReply SaveWaitingOptions(const WaitingOptions& options) {
    return ServerPost(QStringLiteral("Save_설정"), QStringLiteral("/program/waitsave.php"), WaitingOptionsBody(options),
                      kWaitingChannel);
}
