/*
 * Turns the server's state reply into a ServiceState and posts single changes back, blocking until
 * the server answers. Reads and writes share one channel, and both writes go to one path with the
 * same two keys, so only the CheckT1 word tells a switch from a text value. Nothing is cached
 * here: a save leaves any ServiceState already read as it was, so the caller must load again to
 * see the change.
 */
#include "orders/board/service_switch.h"

#include "common/message_box.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"

namespace {
const QString kSwitchChannel = QStringLiteral("_WinHttp");
const QString kSwitchEditPath = QStringLiteral("/Admin/functionedit.php");

// The store's switches come with its reservation and takeout unavailable periods as records.
const ReplyBlocks& switchReplyBlocks() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const ReplyBlocks kind{{{QStringLiteral("holiday"), QString()}, {QStringLiteral("holidayd"), QString()}}, {}};
    return kind;
}
}  // namespace

bool ServiceState::isOn(const QString& field) const {
    QString value;
    // The match is exact: "y" or "Y " counts as off.
    return ReadNamedField(reply, field, value) && value == QStringLiteral("Y");
}

QString ServiceState::preparationTime() const {
    QString value;
    ReadNamedField(reply, QStringLiteral("TOTime"), value);
    return value.replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n"));
}

ServiceState ReadServiceState(const QString& reply) {
    ServiceState s;
    // The text is kept even when valid ends up false, so callers test valid before isOn, whose
    // false would otherwise pass for a switch that is off.
    s.reply = reply;
    // A state a value's text shaped is none: no switch shows what a store's text says.
    s.valid = NamedField(reply, QStringLiteral("zzimYN")).has_value() && !ReplyShaped(reply, switchReplyBlocks());
    return s;
}

ServiceState Load_기능상태() {
    const ServerReply reply =
        ServerPost(QStringLiteral("Load_기능상태"), QStringLiteral("/Admin/functioncheck.php"), RequestBody(), kSwitchChannel);
    // An error page with the word in it is no state either.
    return ReadServiceState(reply.ok() ? reply.text : QString());
}

WriteOutcome Save_OnOff(const QString& checkT1, bool on) {
    RequestBody body;
    // Writing uses "ON" and "OFF", while isOn reads "Y" from the state reply; the two wordings are
    // not interchangeable.
    body.add(QStringLiteral("CheckT1"), checkT1).add(QStringLiteral("CheckT2"), on ? QStringLiteral("ON") : QStringLiteral("OFF"));
    const WriteOutcome outcome = ServerWrite(QStringLiteral("Save_OnOff"), kSwitchEditPath, body, kSwitchChannel).outcome;
    if (outcome == WriteOutcome::Refused) MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
    return outcome;
}

QString UnknownSwitchText() { return UnknownWriteText(QStringLiteral("적용"), QStringLiteral("설정 상태를")); }

WriteOutcome 준비시간_적용(const QString& typedText, const QString& checkT1) {
    RequestBody body;
    body.add(QStringLiteral("CheckT1"), checkT1).add(QStringLiteral("CheckT2"), typedText);
    const WriteOutcome outcome = ServerWrite(QStringLiteral("준비시간_적용"), kSwitchEditPath, body, kSwitchChannel).outcome;
    if (outcome == WriteOutcome::Refused) MsgBox(QStringLiteral("적용 실패, 잠시후 다시 이용해주세요."));
    return outcome;
}
