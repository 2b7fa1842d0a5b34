/*
 * Converts the takeout options between the server's tagged reply and the body of a save, and posts
 * both requests. Loading runs through LoadSettings, which calls ReadTakeoutOptions on a successful
 * reply and marks the load usable only if every field was there and closed. Saving sends the full
 * set of options at once, so it should start from a usable load; otherwise blanks would overwrite
 * what the server holds.
 */
#include "settings/takeout_settings.h"

#include "common/tagged_reply.h"
#include "settings/settings_fields.h"

namespace {
// Used by the save only; LoadSettings names the same channel itself.
const QString kTakeoutSettingsChannel = QStringLiteral("_WinHttp");
}  // namespace

// Each part is wrapped in its own number with nothing between parts: on, off, on gives
// "1[Y]12[N]23[Y]3". ReadKitchenParts reads this format back.
QString KitchenPartsText(const std::array<bool, 3>& parts) {
    QString out;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        out += n + QLatin1Char('[') + YesNo(parts[i]) + QLatin1Char(']') + n;
    }
    return out;
}

std::array<bool, 3> ReadKitchenParts(const std::optional<QString>& value) {
    // Starts with all parts off, which is also the answer for an absent value.
    std::array<bool, 3> parts{};
    if (!value) return parts;
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        QString v;
        parts[i] = ReadNamedField(*value, n, v) && v == QStringLiteral("Y");
    }
    return parts;
}

TakeoutOptionsRead ReadTakeoutOptions(const QString& reply) {
    // f counts missing and cut fields across all the reads below. A field added to
    // TakeoutOptionsBody has to be read here through f as well, or allFields would not vouch for
    // it.
    SettingsReplyFields f(reply);
    TakeoutOptionsRead r;
    r.text = f.text(QStringLiteral("TakeOutText"));
    r.text2 = f.text(QStringLiteral("TakeOutText2"));
    r.noShow = f.text(QStringLiteral("tonoshow"));
    r.prepMinutes = f.text(QStringLiteral("TOTime"));
    r.receiptText = f.text(QStringLiteral("TakeOutPCText"));
    r.teamMinutes = f.text(QStringLiteral("TakeOutTimes"));
    r.carText = f.text(QStringLiteral("TakeOutCarText"));
    r.transferPopup = f.text(QStringLiteral("TOBankInfoAlramTEXT"));
    r.dtText = f.text(QStringLiteral("TODTText"));
    r.dtWhere = f.text(QStringLiteral("TODTWhere"));
    r.eatInPersons = f.strictFlag(QStringLiteral("TOPersonYN"));
    r.todayOnly = f.strictFlag(QStringLiteral("TOTodayYN"));
    r.driveThru = f.strictFlag(QStringLiteral("TODTYN"));
    // f checks only the outer field; a part missing inside it reads as off and does not affect
    // allFields.
    r.kitchen = ReadKitchenParts(f.raw(QStringLiteral("TODTKitchen")));
    r.carNumber = f.strictFlag(QStringLiteral("TakeOutCarYN"));
    r.eatIn = f.strictFlag(QStringLiteral("TOWhereYN"));
    r.payType = f.strictFlag(QStringLiteral("TOPayTypeS"));
    // An absent field compares unequal to the text, so the option reads as off.
    r.lockAfterReady = f.raw(QStringLiteral("TOEditState")) == QStringLiteral("준비");
    // any() and all() reflect the reads made so far, so they have to come after the last one.
    r.anyField = f.any();
    r.allFields = f.all();
    return r;
}

RequestBody TakeoutOptionsBody(const TakeoutOptions& o) {
    RequestBody b;
    // The pick-up place goes out exactly as typed: its line breaks travel as CR LF (the body
    // builder percent-encodes them, so the server keeps the same text).
    QString where = o.dtWhere;
    where.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Texts that may hold several lines have their breaks replaced by the wire marker, which
    // f.text() turns back into CR LF on loading. noShow and prepMinutes go out unchanged.
    b.add(QStringLiteral("TakeOutText"), ToWireLines(o.text))
        .add(QStringLiteral("TakeOutText2"), ToWireLines(o.text2))
        .add(QStringLiteral("TakeOutPCText"), ToWireLines(o.receiptText))
        .add(QStringLiteral("TakeOutTimes"), ToWireLines(o.teamMinutes))
        .add(QStringLiteral("TakeOutCarText"), ToWireLines(o.carText))
        .add(QStringLiteral("TOBankInfoAlramTEXT"), ToWireLines(o.transferPopup))
        .add(QStringLiteral("tonoshow"), o.noShow)
        .add(QStringLiteral("TOTime"), o.prepMinutes)
        .add(QStringLiteral("TakeOutCarYN"), YesNo(o.carNumber))
        .add(QStringLiteral("TOWhereYN"), YesNo(o.eatIn))
        .add(QStringLiteral("TOPayTypeS"), YesNo(o.payType))
        .add(QStringLiteral("TODTYN"), YesNo(o.driveThru))
        .add(QStringLiteral("TOPersonYN"), YesNo(o.eatInPersons))
        .add(QStringLiteral("TOTodayYN"), YesNo(o.todayOnly))
        .add(QStringLiteral("TODTText"), ToWireLines(o.dtText))
        .add(QStringLiteral("TODTWhere"), where)
        .add(QStringLiteral("TODTKitchen"), KitchenPartsText(o.kitchen))
        .add(QStringLiteral("TOEditState"), o.lockAfterReady ? QStringLiteral("준비") : QStringLiteral("접수"));
    return b;
}

TakeoutOptionsLoad LoadTakeoutOptions() {
    return LoadSettings(QStringLiteral("Load_설정"), QStringLiteral("/program/toloading.php"), &ReadTakeoutOptions);
}

ServerReply SaveTakeoutOptions(const TakeoutOptions& options) {
    return ServerPost(QStringLiteral("Save_설정"), QStringLiteral("/program/tosave.php"), TakeoutOptionsBody(options),
                      kTakeoutSettingsChannel);
}
