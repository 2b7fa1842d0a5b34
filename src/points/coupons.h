#pragma once
#include <QList>
#include <QString>

#include <array>

// One coupon of the store: 0 name, 1 second name, 2 number, 3 description (several
// lines; empty for a coupon not in use).
using CouponRow = std::array<QString, 4>;

// The store's coupons, loaded after every login. One instance, g_Points; a test
// resets it with `g_Points = PointsGlobals{}`.
struct PointsGlobals {
    QList<CouponRow> g_CouponList;
};
extern PointsGlobals g_Points;

// The fields of one coupon record as the server writes them, read inside the record only;
// a field missing from the record reads as empty. The store's list and a member's coupons
// come in the same record form.
struct CouponRecord {
    QString num;
    QString couponname;
    QString couponname2;
    QString USE;
    QString discountYN, discount;
    QString savingYN, saving;
    QString giftYN, giftText;
    QString timeText, time1, time2;

    static CouponRecord read(const QString& record);
    bool inUse() const { return USE == QStringLiteral("Y"); }
};

// How long a coupon holds: "D" the dates "time1 ~ time2", "0" "당일", any other code
// (the empty one included) that many days, "30일간". Compared exactly.
QString CouponPeriodText(const CouponRecord& coupon);

// Empties the list, asks the server for the store's coupons and fills one row per
// "<menurzzs>" record, in reply order. True when the load ran to its end.
bool Load_쿠폰();

// The row of one record; a field missing from the record reads as empty.
CouponRow CouponRowFromRecord(const QString& record);
