/*
 * Sends the changed menu text of an existing order to the server. Three entry points share one
 * helper and differ only in the routine name, the path and the key that carries the order number.
 * Each returns the outcome of its write to the caller.
 */
#include "catalogue/order_menu_save.h"

#include "catalogue/nuv_escape.h"
#include "common/error_line.h"
#include "common/server_request.h"

#include <exception>

namespace {

WriteOutcome saveMenu(const QString& routine, const QString& path, const QString& numberKey, qint32 orderNo,
              const QString& menuText) {
    try {
        RequestBody body;
        // Escaped as one piece: the tags stay readable, "+", "&", "%" and line breaks become codes.
        body.add(numberKey, qint64(orderNo)).addReady(QStringLiteral("menu"), NuvEncodeAA(menuText));
        // Hands back the outcome as ServerWrite reports it, without reducing it to success or
        // failure.
        return ServerWrite(routine, path, body, QStringLiteral("_WinHttp")).outcome;
    } catch (const std::exception& e) {
        // A standard exception is logged under the calling routine's name and becomes Refused, so
        // callers handle one kind of result.
        LogError(QStringLiteral("lib_misc"), routine, 0, 0, QString::fromLocal8Bit(e.what()));
        return WriteOutcome::Refused;
    }
}

}  // namespace

WriteOutcome Save_포장메뉴(qint32 orderNo, const QString& menuText) {
    return saveMenu(QStringLiteral("Save_포장메뉴"), QStringLiteral("/vbPHP/tomenuorderEdit.php"), QStringLiteral("tonum"),
                    orderNo, menuText);
}

WriteOutcome Save_배달메뉴(qint32 orderNo, const QString& menuText) {
    return saveMenu(QStringLiteral("Save_배달메뉴"), QStringLiteral("/vbPHP/deliverymenuorderEdit.php"),
                    QStringLiteral("deliverynum"), orderNo, menuText);
}

WriteOutcome Save_예약메뉴(qint32 orderNo, const QString& menuText) {
    return saveMenu(QStringLiteral("Save_예약메뉴"), QStringLiteral("/vbPHP/zzimmenuorderEdit.php"),
                    QStringLiteral("zzimnum"), orderNo, menuText);
}
