#pragma once
#include "common/server_request.h"
#include "common/setting_key.h"

#include <QString>
#include <QtGlobal>

#include <functional>

// Automatic acceptance of waiting delivery orders, switched by the delivery board's check box
// (0 off, 1 on); the delivery poller reads it. A stored value that is no number reads as 0.
inline const IntSetting kDeliveryTakeToAccept{"Set", "DeliveryTakeToAccept", 0};

// The store's default delivery minutes (key "DeliveryMinute" of section "Set"), as stored;
// when the key is missing or empty, "30" is written there and used.
QString DeliveryMinutes();
// Stores the delivery minutes under the same key.
void SaveDeliveryMinutes(const QString& minutes);

// The acceptance's pairs after the login: YNt, Minutes, reason, deliverynum.
RequestBody DeliveryAcceptBody(const QString& minutes, qint32 orderNo);

// What an open delivery board lends to an acceptance started elsewhere (the poller): its wait
// picture while the request runs, and the reload of the accepted order. The board registers
// it when it is made and takes it back when it goes; without a board, nothing is shown.
struct DeliveryBoardView {
    std::function<void(bool on)> wait;
    std::function<void(qint32 orderNo)> reload;
};
void SetDeliveryBoardView(DeliveryBoardView view);

// "상태_변경_수락": accepts one waiting delivery order with the store's delivery minutes. It
// shows no box; true only when the server took the acceptance (status 200 and "성공"), so the
// poller queues the slips of an accepted order only then. The open board reloads the order
// afterwards without waiting for it, after a load that is running, never inside it; a poll
// gathers its acceptances' reloads into one (PolledReloads).
bool 상태_변경_수락(qint32 orderNo);
