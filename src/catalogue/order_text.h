#pragma once
#include <QString>
#include <QStringList>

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

// How one kind of order reply ends and what of it a save or a slip needs. Each kind's reader
// holds one of these, so every caller of that kind judges its replies alike.
struct OrderReplyShape {
    // The field the kind's reply always ends with (name as in name[...]name). A reply whose end
    // field did not come closed stopped short, wherever it broke off: before a field, inside
    // its name or inside its value are all the same cut.
    QString endField = QStringLiteral("menu");
    // The menu may also stand as bare "<menuliner>" blocks, without the field around them. The
    // blocks have no end of their own, so they count only when the end field follows the last
    // of them: a reply that broke off between two blocks never passes for a shorter menu.
    bool bareBlocks = false;
    // The fields (by name) that the kind's save sends back: each must have come and closed. A
    // save without one would send what the window made up in its place.
    QStringList savedFields;
};

// The menu an order's reply carries in its field menu[...]menu (or, where the shape allows, as
// bare blocks), and whether the reply came whole by its shape: the end field closed, the menu
// field and each "<menuliner>" record in it closed, and each saved field come and closed. A
// reply that did not is no order: nothing is printed from it, nothing is sent back as its menu,
// and no sum of it is shown as the order's.
struct OrderMenuField {
    QString text;  // the field's value; for bare blocks the whole reply
    bool whole = false;
};
OrderMenuField ReadOrderMenuField(const QString& reply, const OrderReplyShape& shape);

// OrderMenuText (as the server returns it, escape codes and all) -> SelectionString, the
// unit price recomputed as total / count. "" when the text holds no line, and when a line
// lacks what it needs (one error line in the main log then).
QString TOKEN_Order(const QString& menuText);
