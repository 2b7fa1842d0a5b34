#include "points/coupons.h"

#include "common/reset.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"

PointsGlobals g_Points;

namespace {
const GlobalReset resetCoupons("g_Points", [] { g_Points = PointsGlobals{}; });
}  // namespace

namespace {
QString field(const QString& record, const QString& name) {
    QString v;
    ReadTaggedField(record, name + '[', ']' + name, v);
    return v;
}

QString validityLine(const QString& record) {
    const QString timeText = field(record, QStringLiteral("timeText"));
    if (timeText == QStringLiteral("D"))
        return QStringLiteral("기한 : ") + field(record, QStringLiteral("time1")) + QStringLiteral(" ~ ") +
               field(record, QStringLiteral("time2"));
    if (timeText == QStringLiteral("0")) return QStringLiteral("기한 : 당일");
    return QStringLiteral("기한 : ") + timeText + QStringLiteral("일간");
}
}  // namespace

CouponRow CouponRowFromRecord(const QString& record) {
    const QString name = field(record, QStringLiteral("couponname"));
    CouponRow row{name, field(record, QStringLiteral("couponname2")), field(record, QStringLiteral("num")), QString()};
    if (field(record, QStringLiteral("USE")) != QStringLiteral("Y")) return row;

    QStringList parts{QStringLiteral("쿠폰: ") + name};
    const auto optional = [&](const char* yn, const char* value, const char* label) {
        if (field(record, QString::fromUtf8(yn)) == QStringLiteral("Y"))
            parts.append(QString::fromUtf8(label) + field(record, QString::fromUtf8(value)));
    };
    optional("discountYN", "discount", "할인:");
    optional("savingYN", "saving", "적립:");
    optional("giftYN", "giftText", "상품:");
    parts.append(validityLine(record));
    row[3] = parts.join(QStringLiteral("\r\n")) + '\n';
    return row;
}

bool Load_쿠폰() {
    g_Points.g_CouponList.clear();
    const ServerReply reply =
        ServerPost(QStringLiteral("Load_쿠폰"), QStringLiteral("/vbPHP/couponload.php"), RequestBody(), QStringLiteral("_WinHttp"));
    if (!reply.ok()) return true;
    for (const QString& record : ReadTaggedRecords(reply.text, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>")))
        g_Points.g_CouponList.append(CouponRowFromRecord(record));
    return true;
}
