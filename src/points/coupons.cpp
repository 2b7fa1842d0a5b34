/*
 * Loads the store's coupons into g_Points and turns records into display rows. Load_쿠폰 cuts the
 * reply into tagged records and passes the readable ones through CouponRowFromRecord, which takes
 * the fields from CouponRecord::read and the period's wording from CouponPeriodText. Each load
 * replaces the whole list.
 */
#include "points/coupons.h"

#include "common/log.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"

PointsGlobals g_Points;

namespace {
const GlobalReset resetCoupons("g_Points", [] { g_Points = PointsGlobals{}; });

QString couponField(const QString& record, const QString& name) {
    QString v;
    ReadNamedField(record, name, v);
    return v;
}
}  // namespace

CouponRecord CouponRecord::read(const QString& record) {
    const auto f = [&record](const char* name) { return couponField(record, QString::fromLatin1(name)); };
    CouponRecord c;
    c.num = f("num");
    c.couponname = f("couponname");
    c.couponname2 = f("couponname2");
    c.USE = f("USE");
    c.discountYN = f("discountYN");
    c.discount = f("discount");
    c.savingYN = f("savingYN");
    c.saving = f("saving");
    c.giftYN = f("giftYN");
    c.giftText = f("giftText");
    c.timeText = f("timeText");
    c.time1 = f("time1");
    c.time2 = f("time2");
    return c;
}

QString CouponPeriodText(const CouponRecord& coupon) {
    if (coupon.timeText == QStringLiteral("D")) return coupon.time1 + QStringLiteral(" ~ ") + coupon.time2;
    if (coupon.timeText == QStringLiteral("0")) return QStringLiteral("당일");
    return coupon.timeText + QStringLiteral("일간");
}

CouponRow CouponRowFromRecord(const QString& record) {
    const CouponRecord c = CouponRecord::read(record);
    CouponRow row{c.couponname, c.couponname2, c.num, QString()};
    // A coupon not in use still takes a place in the list, with its names and number but no
    // description.
    if (!c.inUse()) return row;

    const QString yes = QStringLiteral("Y");
    QStringList parts{QStringLiteral("쿠폰: ") + c.couponname};
    // A benefit is listed only when its switch is exactly "Y": with discountYN "Y", discount "10%"
    // and the other two switches "N", the parts are the name, "할인:10%" and the period.
    if (c.discountYN == yes) parts.append(QStringLiteral("할인:") + c.discount);
    if (c.savingYN == yes) parts.append(QStringLiteral("적립:") + c.saving);
    if (c.giftYN == yes) parts.append(QStringLiteral("상품:") + c.giftText);
    parts.append(QStringLiteral("기한 : ") + CouponPeriodText(c));
    // The lines are parted by CR LF, but the text ends in a bare LF.
    row[3] = parts.join(QStringLiteral("\r\n")) + '\n';
    return row;
}

bool Load_쿠폰() {
    g_Points.g_CouponList.clear();
    const ServerReply reply =
        ServerPost(QStringLiteral("Load_쿠폰"), QStringLiteral("/vbPHP/couponload.php"), RequestBody(), QStringLiteral("_WinHttp"));
    // A failed request (no reply, an error status) leaves the list empty, as a reply without records does.
    if (!reply.ok()) return true;
    // Runs parallel to records, one flag for each; the loop indexes both with i.
    QList<bool> shaped;
    const QStringList records =
        ReadTaggedRecords(reply.text, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"), nullptr, &shaped);
    for (qsizetype i = 0; i < records.size(); ++i) {
        // A coupon whose text shaped its record is none to offer: nothing of it can be taken.
        if (shaped[i]) {
            WriteLog(QStringLiteral("Load_쿠폰 ... 읽을 수 없는 쿠폰을 뺐습니다."), QStringLiteral("_WinHttp"));
            continue;
        }
        g_Points.g_CouponList.append(CouponRowFromRecord(records[i]));
    }
    // The result is true on the failed path too, so it does not tell a caller whether the list is
    // empty because the request failed.
    return true;
}
