/*
 * Lists the devices registered for the manager app and sends back the decision on one of them.
 * LoadManagerDevices returns the raw reply, which ReadManagerDevices turns into rows; SaveApproval
 * posts the body that ApprovalBody builds from memo, decision and num.
 */
#include "settings/manager_app.h"

#include "common/tagged_reply.h"
#include "common/url_encode.h"

QList<ManagerDevice> ReadManagerDevices(const QString& reply) {
    QList<ManagerDevice> out;
    const int n = NamedFieldCount(reply, QStringLiteral("num"));
    TaggedReader nums = TaggedReader::field(reply, QStringLiteral("num"));
    TaggedReader memos = TaggedReader::field(reply, QStringLiteral("memo"));
    TaggedReader phones = TaggedReader::field(reply, QStringLiteral("ph"));
    TaggedReader states = TaggedReader::field(reply, QStringLiteral("YN"));
    for (int i = 0; i < n; ++i) {
        ManagerDevice d;
        // Each reader keeps its own place in the reply, so all four move on once per device;
        // skipping one would pair later values with the wrong num.
        nums.next(d.num);
        memos.next(d.memo);
        phones.next(d.ph);
        states.next(d.yn);
        out.append(d);
    }
    return out;
}

QString ManagerStateText(const ManagerDevice& device) {
    // Whatever is not exactly "Y" shows as "거부", an empty yn included.
    return device.approved() ? QStringLiteral("승인") : QStringLiteral("거부");
}

QString ApprovalMemoValue(const QString& memo) {
    QString m = memo;
    // The pair goes first: replacing lone LFs before it would leave a CR in front of each marker.
    m.replace(QStringLiteral("\r\n"), QStringLiteral("!줄!"));
    m.replace(QLatin1Char('\n'), QStringLiteral("!줄!"));
    return UrlEncodeUtf8(m);
}

RequestBody ApprovalBody(const QString& memo, bool approve, const QString& num) {
    RequestBody b;
    // The memo is already percent-encoded, hence addReady.
    b.addReady(QStringLiteral("memot"), ApprovalMemoValue(memo))
        .add(QStringLiteral("YNt"), approve ? QStringLiteral("Y") : QStringLiteral("N"))
        .add(QStringLiteral("numt"), num);
    return b;
}

ServerReply LoadManagerDevices() {
    RequestBody body;
    body.add(QStringLiteral("types"), QString());
    return ServerPost(QStringLiteral("Load_관리자용앱_현황"), QStringLiteral("/program/TokenAdminLoading.php"), body,
                      QStringLiteral("_WinHttp"));
}

ServerReply SaveApproval(const QString& memo, bool approve, const QString& num) {
    return ServerPost(QStringLiteral("Save_승인"), QStringLiteral("/program/TokenAdminStateEdit.php"),
                      ApprovalBody(memo, approve, num), QStringLiteral("_WinHttp"));
}
