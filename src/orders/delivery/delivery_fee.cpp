/*
 * Works out the delivery fee from the minimum amount or from the dong table. Both ways end in
 * DeliveryFeeFromText, which makes the amount and its label from one number.
 */
#include "orders/delivery/delivery_fee.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

DeliveryFee DeliveryFeeFromText(const QString& fee) {
    const qint64 amount = ToNumber(fee);
    return {QString::number(amount), QStringLiteral("배달팁 : ") + FormatThousands(amount) + QStringLiteral("원")};
}

DeliveryFee DeliveryFeeOf(const DeliveryFeeRule& rule, const QString& orderAmount, const QString& dong) {
    if (rule.byMinimum()) {
        // An order equal to the minimum is not small: with a minimum of 10000, 9900 pays the fee
        // and 10000 pays 0.
        const bool small = LeadingNumber(rule.minAmount) > LeadingNumber(orderAmount);
        return DeliveryFeeFromText(small ? rule.smallOrderFee : QStringLiteral("0"));
    }
    QString price = QStringLiteral("0");
    TaggedReader dongs(rule.table, QStringLiteral("<plusdong>"), QStringLiteral("</plusdong>"));
    TaggedReader prices(rule.table, QStringLiteral("<plusprice>"), QStringLiteral("</plusprice>"));
    QString rowDong;
    while (dongs.next(rowDong)) {
        // Fresh for each row, so a dong without a price cannot inherit the previous row's.
        QString rowPrice;
        prices.next(rowPrice);
        if (rowDong == dong) price = rowPrice;
    }
    return DeliveryFeeFromText(price);
}
