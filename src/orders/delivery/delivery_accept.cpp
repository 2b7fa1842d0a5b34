#include "orders/delivery/delivery_accept.h"

#include "common/log.h"

bool 상태_변경_수락(qint32 orderNo) {
    WriteLog(QStringLiteral("상태_변경_수락() ... 배달 주문 수락을 아직 할 수 없습니다 (") + QString::number(orderNo) + ')',
             QStringLiteral("_WinHttp"));
    return false;
}
