#pragma once
#include <QString>
#include <QStringList>

// What every order detail dialog reads alike from its order's detail reply.

// The order's state word: the field "YN" itself, never the tail of a longer name that ends
// in "YN" (such as "TOWhereYN" or "DeliveryYN"), wherever the fields stand. "" when the reply
// has none.
QString DetailStateWord(const QString& reply);

// The payment list of the takeout and delivery dialogs, indexed by the order's payment code:
// "현금", "카드", "기타", "선결제", "계좌이체".
QStringList DetailPaymentItems();
