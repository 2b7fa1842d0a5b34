#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>

// The rows an entry window's order-line grid shows for a SelectionString: one "main" row per
// line (name, "x " + count, line total) and one "sub" row per chosen option (its caption, no
// count, the option's price); amounts as "#,##0" + "원".
struct OrderLineRow {
    QString menu;
    QString count;
    QString price;
    QString kind;  // "main" or "sub"
    bool isMain() const { return kind == QStringLiteral("main"); }
};

// How an option row names its option: "title: option" or "title ( xoption )".
enum class OptionCaption { Colon, Bracket };

struct OrderLines {
    QList<OrderLineRow> rows;
    // The sum of the line totals (option prices are shown, not added).
    qint64 amount = 0;
    // False when a line was out of form: the rows stop before it.
    bool complete = true;
};

OrderLines OrderLineRowsOf(const QString& selection, OptionCaption caption);

// Adds an order's menu lines to a registration: the empty value without lines, otherwise
// the order menu text of the selection escaped for the server, sent as it stands.
RequestBody& AddOrderMenu(RequestBody& body, const QString& key, const QString& selection);
