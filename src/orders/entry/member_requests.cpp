#include "orders/entry/member_requests.h"

#include "common/member_reply.h"
#include "common/server_request.h"

QString PhoneDigits(const QString& phone) {
    QString s = phone;
    return s.remove(u'-');
}

QString ServerLineBreaks(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s.replace(u'\n', QStringLiteral("!줄바꿈!"));
}

MemberLookup ReadMemberLookup(const QString& text, bool replyOk, const QString& phone) {
    MemberLookup m;
    if (!replyOk) return m;
    // The look-up's reply is read as every member look-up's: a value's text that shaped it, a
    // block or field that did not close (or an end tag alone) leaves it unread.
    const MemberReply reply(text, phone);
    m.unread = reply.shaped();
    if (m.unread) return m;
    const std::optional<QString> memo = reply.field(u"memo");
    m.memoGiven = memo.has_value();
    m.memo = memo.value_or(QString());
    const std::optional<QString> name = reply.field(u"name");
    m.found = name.has_value();
    m.name = name.value_or(QString());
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
    return ReadMemberLookup(reply.text, reply.ok(), phone);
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
