#include "orders/delivery/delivery_accept.h"

#include "common/background.h"
#include "common/reset.h"
#include "common/settings_store.h"
#include "orders/board/polled_reloads.h"
#include "orders/delivery/delivery_board.h"

namespace {
DeliveryBoardView& deliveryBoardView() {
    static DeliveryBoardView view;
    return view;
}
const GlobalReset resetDeliveryBoardView("deliveryBoardView", [] { deliveryBoardView() = DeliveryBoardView{}; });

const QString kDeliverySetSection = QStringLiteral("Set");
const QString kDeliveryMinuteKey = QStringLiteral("DeliveryMinute");
}  // namespace

QString DeliveryMinutes() {
    // Read and written as a plain INI file, as the detail dialog keeps it too.
    const QString file = g_Settings.GetFileName();
    const QString stored = ReadIni(kDeliverySetSection, kDeliveryMinuteKey, file);
    if (!stored.isEmpty()) return stored;
    const QString fallback = QStringLiteral("30");
    WriteIni(kDeliverySetSection, kDeliveryMinuteKey, fallback, file);
    return fallback;
}

void SaveDeliveryMinutes(const QString& minutes) {
    WriteIni(kDeliverySetSection, kDeliveryMinuteKey, minutes, g_Settings.GetFileName());
}

RequestBody DeliveryAcceptBody(const QString& minutes, qint32 orderNo) {
    RequestBody body;
    body.add(QStringLiteral("YNt"), QStringLiteral("수락"))
        .add(QStringLiteral("Minutes"), minutes)
        .add(QStringLiteral("reason"), QStringLiteral("상태변경 - 수락"))
        .add(QStringLiteral("deliverynum"), orderNo);
    return body;
}

void SetDeliveryBoardView(DeliveryBoardView view) { deliveryBoardView() = std::move(view); }

bool 상태_변경_수락(qint32 orderNo) {
    // The board is looked up on the interface thread at each call: it may go while the
    // request waits, and the poller may run on a worker thread.
    DeliveryBoardView view;
    view.wait = RelayToInterfaceThread<bool>([] { return deliveryBoardView().wait; });
    view.reload = RelayToInterfaceThread<qint32>([] { return deliveryBoardView().reload; });
    view.wait(true);
    const ServerReply reply = ServerPost(QStringLiteral("상태_변경_수락"), QStringLiteral("/Admin/deliverystatechangeYN.php"),
                                         DeliveryAcceptBody(DeliveryMinutes(), orderNo), QStringLiteral("_WinHttp"));
    view.wait(false);
    // The board shows the order as the server holds it now, whether it took the acceptance or not.
    PolledReloads::ask(DeliveryBoardKind().index, view.reload, orderNo);
    return reply.succeeded();
}
