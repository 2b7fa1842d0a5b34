#include "printing/order_polling.h"

#include "common/log.h"

// The order polls and the slips themselves arrive with the order-polling work; until
// then each routine leaves its trace so the timers' rhythm shows in the logs.

bool 출력_검색_포장() {
    WriteLog(QStringLiteral("출력_검색_포장"), QStringLiteral("_PRN0"));
    return true;
}

bool 출력_검색_배달() {
    WriteLog(QStringLiteral("출력_검색_배달"), QStringLiteral("_PRN0"));
    return true;
}

bool PRN_주방전표(int orderKind, const QString& orderNo, const QString& extra, PrintContext&) {
    WriteLog(QStringLiteral("PRN_주방전표 %1, %2, %3").arg(orderKind).arg(orderNo, extra), QStringLiteral("_PRN0"));
    return true;
}

bool PRN_계산서(int orderKind, const QString& orderNo, const QString& extra, PrintContext&) {
    WriteLog(QStringLiteral("PRN_계산서 %1, %2, %3").arg(orderKind).arg(orderNo, extra), QStringLiteral("_PRN0"));
    return true;
}
