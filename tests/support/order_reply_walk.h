#pragma once
// Walking every prefix of an order reply, its fields in several orders: where the reply first
// holds everything its kind's readers need, and the orders to walk it in.
#include "catalogue/order_text.h"
#include "fake_server/fake_server.h"

#include <QString>

#include <string>
#include <vector>

// Where the field name[...]name, its name a whole word, first closes in the text after `from`;
// -1 when it never does.
qsizetype NamedFieldClosesAt(const QString& text, const QString& name, qsizetype from = 0);

// Whether the text ends inside a field: its last field opened and never closed.
bool EndsInsideAField(const QString& text);

// The first prefix length from which the reply holds every field the shape needs and its menu
// closed (bare blocks with a closed field after them); beyond the reply's length when it never
// does (bare blocks with no field after them).
qsizetype WholeFrom(const QString& reply, const OrderReplyShape& shape);

// The orders an order reply is walked in: the server's own, the menu first, in the middle and
// last, and the server's own with every field the shape does not need left out (bare blocks
// then first, so a field still follows them). `menuItem` is the item that carries the menu:
// "menu", or "menuliner" for bare blocks.
struct WalkOrder {
    std::string name;
    FieldOrder order;
};
std::vector<WalkOrder> WalkOrders(const QString& reply, const OrderReplyShape& shape, const std::string& menuItem = "menu");
