#pragma once
#include <QString>

// The two texts in which an order carries its menu lines.
//
// SelectionString (the client's working form, e.g. g_MenuSelection): lines joined by
// "◈◈◈", groups of a line by "◈◈", fields of a group by "◈". The first group of a line
// is name◈1◈count◈unit price◈line total; every further group is title◈name◈price◈name◈price...
//
// OrderMenuText (the server's form): per line a "<menuliner>" block, one element per
// CR LF-terminated line, with the name, count and line total, and per option group a
// "<menurzz>" block of "<field>", "<submenu>" and "<subprice>+#,##0원" elements.

// SelectionString -> OrderMenuText, unescaped. "" for the empty selection and for a
// selection out of form (one error line in the main log then).
QString XML_Order(const QString& selection);

// The menu an order's reply carries in its field menu[...]menu, and whether it came whole:
// the field closed by its end marker and each "<menuliner>" record in it closed by
// "</menuliner>". A reply without the field, or broken off inside it, did not bring the
// order's menu: nothing is printed from it, and nothing is sent back as the order's menu.
struct OrderMenuField {
    QString text;
    bool whole = false;
};
OrderMenuField ReadOrderMenuField(const QString& reply);

// OrderMenuText (as the server returns it, escape codes and all) -> SelectionString, the
// unit price recomputed as total / count. "" when the text holds no line, and when a line
// lacks what it needs (one error line in the main log then).
QString TOKEN_Order(const QString& menuText);
