#pragma once
#include "common/server_request.h"
#include "points/coupons.h"

#include <QList>
#include <QString>

#include <array>

// The member look-up by phone number of the points dialog: the request, and the reading of
// its reply into what the dialog shows. No widget here.

// One row of the coupon table behind the dialog's coupon choice. The first row of the
// table is an empty one that stands for "사용안함".
struct MemberCouponRow {
    QString num;       // the coupon number (the row text)
    QString name;      // 쿠폰명
    QString state;     // 진행여부: "진행중" or "진행중지"
    QString discount;  // 할인, empty unless the discount is switched on
    QString saving;    // 적립
    QString gift;      // 상품
    QString period;    // 사용기간
};
MemberCouponRow MemberCouponRowOf(const CouponRecord& coupon);

// One member of a number that several members share.
struct MemberListRow {
    QString nums;   // the member number
    QString name;   // 이름
    QString phone;  // 번호
};

// The member's fields, the store's point rates and the least points that may be used.
struct MemberFields {
    QString PointUSEYN;
    QString PointUSE;
    QString nums;
    QString name;
    QString sex;
    QString birthday;
    QString phone;
    QString level;
    QString memo;  // "!줄바꿈!" already turned into CR LF
    QString pointnumbers;
    QString pcash;
    QString pcard;
    QString scashcard;
    QString minscore;
    std::array<bool, 4> sns{};  // 인스타, 페이스북, 블로그, 기타
};

struct MemberLookupReply {
    enum class Kind {
        NoMember,     // "없습니당": nobody owns the number
        OneMember,    // member, coupons
        MemberList,   // members (none, two or more records)
        // A value's text shaped the reply (or it did not come whole): nothing of it is taken, and
        // the dialog shows and sends nothing of a member from it.
        Unreadable,
    };
    Kind kind = Kind::MemberList;
    MemberFields member;
    QList<MemberCouponRow> coupons;  // in reply order, without the "사용안함" row
    QList<MemberListRow> members;    // in reply order
};

// Reads the reply by the look-ups' one reading (MemberReply): the member's and the store's fields
// from the whole reply (its head, else the member's record), never inside a coupon record, so a
// coupon's "couponname[" is never taken for the member's "name["; a coupon's fields inside its
// record; a listed member's inside its record. A field missing from the reply or from a record
// reads as empty. A reply MemberReply finds shaped is Unreadable. phone: the number looked up, as
// it was sent.
MemberLookupReply ReadMemberLookupReply(const QString& reply, const QString& phone);

// textType: the calling order kind; phonet: the number with every "-" removed.
RequestBody MemberLookupBody(const QString& caller, const QString& phone);
inline const QString kMemberLookupPath = QStringLiteral("/program/SearchMember1Detail6.php");

// "현금 : 3% , 카드 : 2% , 현금영수증 : 1% "
QString PointRatesLine(const MemberFields& member);
// "1000포인트이상 사용가능."
QString MinimumPointsLine(const MemberFields& member);
