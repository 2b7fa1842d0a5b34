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

// What a reply must have brought closed for its order to count as loaded.
struct OrderMenuNeeds {
    // The menu may also stand as bare "<menuliner>" blocks anywhere in the reply, without
    // the field around them (the detail and waiting loads; a slip always has the field).
    bool bareBlocks = false;
    // The fields (by name, as in name[...]name) that the caller's save sends back: each must have
    // come and closed. A save without one would send what the window made up in its place.
    QStringList savedFields;
};

// The menu an order's reply carries in its field menu[...]menu, and whether it came whole:
// the field closed by its end marker, each "<menuliner>" record in it closed by
// "</menuliner>" and each saved field closed. A reply without the field (unless bare blocks
// may stand for it), or broken off inside it, did not bring the order's menu: nothing is
// printed from it, and nothing is sent back as the order's menu.
// Bare blocks have no end marker of their own as a whole: a reply broken off exactly after
// a "</menuliner>" (or before the first block) reads as a whole menu with fewer lines unless a
// saved field should still have come after it.
struct OrderMenuField {
    QString text;  // the field's value; for bare blocks the whole reply
    bool whole = false;
};
OrderMenuField ReadOrderMenuField(const QString& reply, const OrderMenuNeeds& needs = {});

// OrderMenuText (as the server returns it, escape codes and all) -> SelectionString, the
// unit price recomputed as total / count. "" when the text holds no line, and when a line
// lacks what it needs (one error line in the main log then).
QString TOKEN_Order(const QString& menuText);
