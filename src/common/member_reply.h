#pragma once
#include "common/tagged_reply.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

// A member look-up's reply by phone number, as the order entries, the reservation detail and the
// points dialog all read it. The server writes one "<menurzzs>" record per member who owns the
// number and, for one member, its coupons as "<couponrzz>" records beside that record or inside
// it. The member's (and the store's) fields are read from the whole reply: they may stand in the
// member's record, at the reply's head, or in both (an honest server gives the number, name and
// phone in the record and again at the head), in any order.
//
// The reply is shaped (nothing of it is read: neither a member, nor a list, nor none) where:
// - a value's text shaped a level, a field or block did not close, an end tag stands alone, or a
//   record block stands where the reply has none;
// - one member's record and the head give one field with different values (the server writes a
//   member once, so one of them was typed);
// - a coupon holds one of the member's or the store's fields (a value opened it over them);
// - several members come with anything between their records (a record's text that ended it and
//   went on), or with coupons or the answer word (one member's answer, or none), or a record of
//   them does not give its own number, name and phone, or two give one number, or one gives a
//   phone that does not hold the number looked up (the server lists the members whose phone it
//   finds by that number), or the head gives a member's number with other values than that
//   member's record: records a member's text ended and began. What stands at the head beside
//   several members (the store's rates, which the server writes whatever the count) is not read
//   and judges nothing.
class MemberReply {
public:
    // number: the phone number looked up, as it was sent (empty: not known, no record's phone is
    // held against it).
    MemberReply(const QString& reply, const QString& number);

    bool shaped() const { return m_shaped; }
    // The answer word "없습니당" among the reply's bare words (never a member's memo that says it).
    bool answeredNone() const { return m_answeredNone; }
    // The members' records, in reply order.
    int memberCount() const { return int(m_members.size()); }
    // A field of the member, read from the whole reply: the head's, else the first member
    // record's (where both give it they agree, or the reply is shaped). Never inside a coupon.
    // std::nullopt when neither gives it.
    std::optional<QString> field(QStringView name) const;
    // A field of member record `member` (from 0), read inside that record; empty when it lacks it.
    QString memberField(int member, QStringView name) const;
    // The texts of the coupon records, in reply order.
    QStringList coupons() const;

private:
    int recordField(int record, QStringView name) const;
    int headField(QStringView name) const;
    bool judge(const QString& number);
    bool severalShaped(const QString& number) const;
    // Whether every field the record gives that the head gives too has the same value there.
    bool recordAgreesWithHead(int record) const;

    std::shared_ptr<const TaggedReading> m_reading;
    QHash<QStringView, int> m_head;  // the head's fields by name
    QList<int> m_members;
    QList<int> m_coupons;
    bool m_answeredNone = false;
    bool m_shaped = false;
};
