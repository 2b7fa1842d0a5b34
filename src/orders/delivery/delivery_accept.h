#pragma once
#include "common/setting_key.h"

#include <QtGlobal>

// Automatic acceptance of waiting delivery orders, switched by the delivery board's check box
// (0 off, 1 on); the delivery poller reads it.
inline const IntSetting kDeliveryTakeToAccept{"Set", "DeliveryTakeToAccept", 0};

// "상태_변경_수락": accepts one waiting delivery order on the server, without a window. True
// only when the server took the acceptance. Until the delivery board is built it accepts
// nothing and says so, so the poller leaves the order waiting and prints no slip that
// belongs to an accepted order.
bool 상태_변경_수락(qint32 orderNo);
