#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>

// The phones registered for the manager app, without the windows: the list of
// "/program/TokenAdminLoading.php" and the approval saved with
// "/program/TokenAdminStateEdit.php".

struct ManagerDevice {
    QString num;   // the device's record number
    QString memo;  // its name, shown as received
    QString ph;
    QString yn;
    bool approved() const { return yn == QStringLiteral("Y"); }
};

// The reply has no record blocks: device i is made of the i-th num, memo, ph and YN. There
// are as many devices as "num[" occurrences; a field with fewer occurrences reads empty.
QList<ManagerDevice> ReadManagerDevices(const QString& reply);
// The state text of the list's "사용" column: "승인" or "거부".
QString ManagerStateText(const ManagerDevice& device);

// The memo as sent: every CR LF (and a lone LF, as a text box gives it) written "!줄!",
// then percent-encoded as UTF-8.
QString ApprovalMemoValue(const QString& memo);
// The pairs after the login: memot, YNt "Y"/"N", numt.
RequestBody ApprovalBody(const QString& memo, bool approve, const QString& num);

// Traced on "_WinHttp" under Load_관리자용앱_현황 (types always sent empty) and Save_승인.
ServerReply LoadManagerDevices();
ServerReply SaveApproval(const QString& memo, bool approve, const QString& num);
