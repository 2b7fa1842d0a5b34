/*
 * Turns a selection text into grid rows with their sum, and into the menu value of a registration
 * request.
 */
#include "orders/entry/order_lines.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "catalogue/separators.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "pickers/menu_selection.h"

namespace {

QString orderLineWon(const QString& field) { return FormatThousands(ToNumber(field)) + QStringLiteral("원"); }

QString orderLineOption(const QString& title, const QString& option, OptionCaption caption) {
    if (caption == OptionCaption::Bracket) return title + QStringLiteral(" ( x") + option + QStringLiteral(" )");
    return title + QStringLiteral(": ") + option;
}

}  // namespace

OrderLines OrderLineRowsOf(const QString& selection, OptionCaption caption) {
    OrderLines out;
    // A doubled separator divides the groups and a single one the fields inside a group, so the
    // groups have to be split off first.
    const QString groupSep = MenuSep().repeated(2);
    for (const QString& line : SelectionLines(selection)) {
        const QStringList groups = line.split(groupSep);
        const QStringList item = groups.value(0).split(MenuSep());
        // Fields 0, 2 and 4 are read below, so five must exist. A shorter line ends the whole run;
        // rows and sum of earlier lines stay.
        if (item.size() < 5) {
            out.complete = false;
            return out;
        }
        out.rows.append({item.at(0), QStringLiteral("x ") + item.at(2), orderLineWon(item.at(4)), QStringLiteral("main")});
        out.amount += ToNumber(item.at(4));
        for (qsizetype g = 1; g < groups.size(); ++g) {
            // A title plus option and price pairs gives an odd count: three fields make one option
            // row, a title alone makes none, four leave an option unpriced.
            const QStringList fields = groups.at(g).split(MenuSep());
            // An option without its price ends the lines here.
            if (fields.size() % 2 == 0) {
                // This line's main row and total, and the options of its earlier groups, are
                // already in and stay.
                out.complete = false;
                return out;
            }
            for (qsizetype k = 1; k + 1 < fields.size(); k += 2)
                out.rows.append({orderLineOption(fields.at(0), fields.at(k), caption), QString(), orderLineWon(fields.at(k + 1)),
                                 QStringLiteral("sub")});
        }
    }
    return out;
}

RequestBody& AddOrderMenu(RequestBody& body, const QString& key, const QString& selection) {
    if (selection.isEmpty()) return body.add(key, QString());
    return body.addReady(key, NuvEncodeAA(XML_Order(selection)));
}
