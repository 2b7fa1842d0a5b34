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

// What one kind of order reply must hold before any reader takes it for the order. Each kind's
// reader holds one of these, and every reader of that kind (the detail's amount and edits, the
// slips, the POS hand-off) judges its replies by it alike.
struct OrderReplyShape {
    // The fields (by name, as in name[...]name) that the kind's readers need besides the menu:
    // each must have come closed, wherever it stands, for the fields come in no fixed order. A
    // field that the server may leave out is not named here: its absence cannot tell a reply
    // cut off before it from a whole one.
    QStringList neededFields;
    // The menu may also stand as bare "<menuliner>" blocks, without the field around them. The
    // blocks have no end of their own, so they count only when a closed field follows the last
    // of them: a reply that broke off between two blocks never passes for a shorter menu.
    bool bareBlocks = false;
};

// How an order reply came, by its kind's shape.
enum class OrderReplyVerdict {
    // Every needed field closed, and the menu: its field closed (or, where the shape allows,
    // bare blocks with a closed field after them) and each record in it closed.
    Whole,
    // Whole but for the menu, of which the reply shows neither the field nor a block: a reply cut
    // off just before its menu reads so, however often it comes. It is never an order without
    // lines (that one comes with its field closed and empty, "menu[]menu"): nothing goes out as
    // this order or its menu, as from a cut reply.
    NoMenuShown,
    // A needed field missing or cut, a menu that began and did not end, or a reply that broke
    // off inside any field (one the server may leave out too: it began, so the reply was cut).
    Cut,
};

// The menu an order's reply carries in its field menu[...]menu (or, where the shape allows, as
// bare blocks), and the verdict on the reply. A reply that is not whole is no order: nothing is
// printed from it, nothing is sent back as its menu, and no sum of it is shown as the order's.
struct OrderMenuField {
    QString text;  // the field's value; for bare blocks the whole reply
    OrderReplyVerdict verdict = OrderReplyVerdict::Cut;
    bool bareBlocks = false;  // the menu stands as bare blocks of the reply
    bool whole() const { return verdict == OrderReplyVerdict::Whole; }
};
OrderMenuField ReadOrderMenuField(const QString& reply, const OrderReplyShape& shape);

// Whether a whole menu holds a line: the one answer to "has this order lines" for the windows,
// the witness and the slips.
bool HasMenuLines(const OrderMenuField& menu);

// The menu of an order reply: its menu field's value, or the text itself when it holds none
// (a menu text, or a reply whose menu lines stand bare).
QString OrderMenuText(const QString& reply);

// OrderMenuText (as the server returns it, escape codes and all) -> SelectionString, the
// unit price recomputed as total / count. "" when the text holds no line, and when a line
// lacks what it needs (one error line in the main log then).
QString TOKEN_Order(const QString& menuText);
