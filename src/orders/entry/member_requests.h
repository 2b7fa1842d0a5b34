#pragma once
#include "common/server_request.h"

#include <QSet>
#include <QString>

#include <optional>

// The requests every order entry window makes about its customer: the member look-up by the
// phone number as typed, and the associate-member registration of a number that is not yet
// a member.

// The phone number with every "-" removed (nothing else).
QString PhoneDigits(const QString& phone);
// Only the digits of a phone number, however it was written ("010-1234 5678" and "01012345678"
// are one number).
QString PhoneNumberDigits(const QString& phone);
// A multi-line text as the server keeps it: every line break as "!줄바꿈!".
QString ServerLineBreaks(const QString& text);

struct MemberLookup {
    bool found = false;  // the reply names a member ("name[")
    bool unread = false;  // a value's text shaped the reply: it says nothing, not even "no member"
    QString name;
    QString memo;
    bool memoGiven = false;  // the reply gives a memo ("memo["), whether or not it names a member
};
// Read as every member look-up's reply (MemberReply): the name and memo from the whole reply, its
// head or the member's record. A reply that failed, or holds no field "name", names no member.
// phone: the number looked up, as it was sent (empty: not known).
MemberLookup ReadMemberLookup(const QString& reply, bool replyOk = true, const QString& phone = QString());

// Posts the look-up ("Load_검색") with the number exactly as typed, dashes included. A number
// that is empty without its dashes and blanks is no member, and nothing is sent.
MemberLookup LookUpMember(const QString& phone);

// Posts the associate-member registration ("준회원_등록", its own trace channel): the number
// without dashes, "SavingText" 0 and the memo with its line breaks, and says what the reply
// means. A number that is empty without its dashes registers nobody: nothing is sent
// (std::nullopt).
std::optional<WriteOutcome> RegisterAssociateMember(const QString& phone, const QString& memo);

// When the memo goes with an associate-member registration of the phone number. Only after a
// look-up that found no member, never for a number that is empty without its dashes, and at
// most once per number while the window is open.
class AssociateMemberRule {
public:
    // Whether the registration of this number is to be sent now; a number sent once is not
    // sent again.
    bool takeRegistration(const QString& phone);

private:
    QSet<QString> m_sent;
};

// What the last look-up by phone put into an entry window: the member's name and memo are that
// member's alone. A look-up that finds no member, one the window refuses, and a number typed
// over the member's take them back out, so nothing of one member ever goes with another
// customer's order or registration.
class LookedUpMember {
public:
    // The member's values now stand in the window, looked up by this number as typed.
    void shown(const QString& phone, const MemberLookup& member);
    // The member whose values stand in the window, if any; from now on none does.
    std::optional<MemberLookup> take();
    // A member's values stand and the number typed is no longer that member's (the digits
    // compared, however they are written).
    bool numberLeft(const QString& typed) const;

private:
    std::optional<MemberLookup> m_member;
    QString m_digits;
};
