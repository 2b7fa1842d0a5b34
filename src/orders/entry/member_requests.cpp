#include "orders/entry/member_requests.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"

QString PhoneDigits(const QString& phone) {
    QString s = phone;
    return s.remove(u'-');
}

QString ServerLineBreaks(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.replace(u'\n', QStringLiteral("!줄바꿈!"));
}

MemberLookup ReadMemberLookup(const QString& reply, bool replyOk) {
    MemberLookup m;
    // The look-up's reply is its fields alone: a block among them was opened by a value's text,
    // and one that did not close (or an end tag alone) says it was not read whole.
    static const ReplyBlocks kNoBlocks;
    m.unread = replyOk && (ReplyShaped(reply, kNoBlocks) || !TaggedBlocksClose(reply));
    if (!replyOk || m.unread || !ReadNamedField(reply, QStringLiteral("name"), m.name)) return m;
    m.found = true;
    ReadNamedField(reply, QStringLiteral("memo"), m.memo);
    return m;
}

QString PhoneNumberDigits(const QString& phone) {
    QString out;
    for (const QChar c : phone)
        if (c.isDigit()) out += c;
    return out;
}

MemberLookup LookUpMember(const QString& phone) {
    // An empty number names no member: nothing to ask.
    if (PhoneDigits(phone).trimmed().isEmpty()) return MemberLookup{};
    const ServerReply reply = ServerPost(QStringLiteral("Load_검색"), QStringLiteral("/program/SearchMember1DetailPhone.php"),
                                         RequestBody().add(QStringLiteral("phonet"), phone), QStringLiteral("_WinHttp"));
    return ReadMemberLookup(reply.text, reply.ok());
}

std::optional<WriteOutcome> RegisterAssociateMember(const QString& phone, const QString& memo) {
    const QString digits = PhoneDigits(phone);
    if (digits.isEmpty()) return std::nullopt;
    // The memo keeps its line breaks in the system's own form.
    QString lines = memo;
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\n', QStringLiteral("\r\n"));
    // The reply names no success word: any whole answer but a refusal is taken.
    return ServerWrite(QStringLiteral("준회원_등록"), QStringLiteral("/program/RecommendPhoneShopMoveNoSMS.php"),
                       RequestBody()
                           .add(QStringLiteral("phonet"), digits)
                           .add(QStringLiteral("SavingText"), QStringLiteral("0"))
                           .add(QStringLiteral("memotext"), lines),
                       QStringLiteral("_WinHttp_4"), WriteWords{QString(), {QStringLiteral("실패"), QStringLiteral("이미")}})
        .outcome;
}

bool AssociateMemberRule::takeRegistration(const QString& phone) {
    const QString digits = PhoneDigits(phone);
    if (digits.isEmpty() || m_sent.contains(digits)) return false;
    m_sent.insert(digits);
    return true;
}

void LookedUpMember::shown(const QString& phone, const MemberLookup& member) {
    m_member = member;
    m_digits = PhoneNumberDigits(phone);
}

std::optional<MemberLookup> LookedUpMember::take() {
    std::optional<MemberLookup> member;
    member.swap(m_member);
    m_digits.clear();
    return member;
}

bool LookedUpMember::numberLeft(const QString& typed) const {
    return m_member && PhoneNumberDigits(typed) != m_digits;
}
