#pragma once
#include "common/server_request.h"
#include "catalogue/catalogue_tables.h"

#include <QString>
#include <QVector>

// The two display-order dialogs without their widgets. They differ only in what they list,
// what they send as each entry's key and where they send it.

enum class OrderDialogKind { Categories, Items };

struct OrderDialogSpec {
    QString objectName;
    QString title;
    int corner = 7;    // corner size of the rounded window
    QString endpoint;
    bool keyIsNumber;  // the key sent: the entry's number (items) or its name (categories)
};
// category: the category whose items are ordered (item dialog only).
OrderDialogSpec OrderDialogSpecOf(OrderDialogKind kind, const QString& category = QString());

// One grid row: the number ("AN"), the name ("메뉴") and the order typed ("순서", "" when
// emptied).
struct OrderEntry {
    QString number;
    QString name;
    QString order;
    bool operator==(const OrderEntry&) const = default;
};

// Every category in table order; the items whose category is exactly `category`, in table
// order. Order numbers start at 1.
QVector<OrderEntry> CategoryOrderEntries(const CategoryTable& table);
QVector<OrderEntry> ItemOrderEntries(const MenuTable& table, const QString& category);

// Sorts by the typed order numbers, as numbers, ascending; equal numbers keep their order and
// emptied cells come first.
void SortOrderEntries(QVector<OrderEntry>& entries);

// "<change1>" key "</change1><change2>" position "</change2>" for each entry, positions 1 to n.
QString OrderChangeList(const QVector<OrderEntry>& entries, bool keyIsNumber);

// Whether every entry can be sent by its key: a category goes by its name, and one whose
// record came without a usable name (UsableCatalogueName) would be sent as a name it does not
// have, moving no category or another.
bool OrderEntriesSendable(const OrderDialogSpec& spec, const QVector<OrderEntry>& entries);
// What staff read when the list is not sent for that reason.
inline const QString kNamelessCategoryOrderText =
    QStringLiteral("분류명이 빠진 채로 불러온 분류가 있어 순서를 저장하지 않았습니다.\n분류를 다시 불러온 뒤 저장해주세요.");

// Sends the entries in their present order, and says what the reply means.
WriteOutcome SaveDisplayOrder(const OrderDialogSpec& spec, const QVector<OrderEntry>& entries);
