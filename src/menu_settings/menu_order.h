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

// Sends the entries in their present order, and says what the reply means.
WriteOutcome SaveDisplayOrder(const OrderDialogSpec& spec, const QVector<OrderEntry>& entries);
