#pragma once
#include <QString>

// The delivery fee (배달팁) of a telephone delivery order, by the store's rule: mode "1" charges
// the small-order fee while the order amount stays below the minimum amount; any other mode
// looks the address's dong up in the dong table.
struct DeliveryFeeRule {
    QString mode;           // "DeliverySetting2"
    QString table;          // "DeliveryTip": <plusdong>dong</plusdong><plusprice>price</plusprice> rows
    QString minAmount;      // "DeliveryMinPrice"
    QString smallOrderFee;  // "DeliveryMinPrice2"

    bool byMinimum() const { return mode == QStringLiteral("1"); }
};

// The fee held for the registration and its label: what is shown is what is sent.
struct DeliveryFee {
    QString amount;  // whole number as decimal digits
    QString label;   // "배달팁 : 3,000원"
};

// The fee of a chosen address. Mode "1" compares the numbers the minimum and the order amount
// begin with. Otherwise the table's i-th dong pairs with its i-th price (by position, not by
// nearness), dongs are compared exactly (no trimming, case kept), and of several matching rows
// the last one wins; no match is 0.
DeliveryFee DeliveryFeeOf(const DeliveryFeeRule& rule, const QString& orderAmount, const QString& dong);
// The fee text as a whole number and its label.
DeliveryFee DeliveryFeeFromText(const QString& fee);
