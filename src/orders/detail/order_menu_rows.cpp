#include "orders/detail/order_menu_rows.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

namespace {
// The markup's first element (open ... close) by the plain rule, "" when it has none.
QString menuElement(const QString& text, const char* tag) {
    const QString t = QString::fromLatin1(tag);
    return MarkupElement(text, u'<' + t + u'>', QStringLiteral("</") + t + u'>');
}
QStringList menuElements(const QString& text, const char* tag, QList<bool>* closed = nullptr) {
    const QString t = QString::fromLatin1(tag);
    return ReadMarkupBlocks(text, u'<' + t + u'>', QStringLiteral("</") + t + u'>', nullptr, closed);
}
}  // namespace

QString WonAmount(qint64 amount) { return FormatThousands(amount) + QStringLiteral("원"); }

OrderMenuRows ReadOrderMenuRows(const QString& reply, OptionLabel label) {
    OrderMenuRows out;
    // The lines of the menu field's value (markup, read as it stands): a customer's text in
    // another field is no line.
    const QString menu = OrderMenuText(reply);
    QList<bool> closed;
    const QStringList lines = menuElements(menu, "menuliner", &closed);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        // A line the transfer broke off inside would show its markup and a wrong price: the
        // lines shown are those that came whole.
        if (!closed[i]) break;
        const QString block = NuvDecodeAA(lines[i]);
        OrderMenuRow line;
        line.menu = menuElement(block, "mnuname");
        line.count = QStringLiteral("x ") + menuElement(block, "mnucount");
        const qint32 price = ToNumber(menuElement(block, "mnuprice"));
        line.price = WonAmount(price);
        out.total += price;
        out.rows << line;
        for (const QString& group : menuElements(block, "menurzz")) {
            const QString title = menuElement(group, "field");
            const QStringList names = menuElements(group, "submenu");
            const QStringList prices = menuElements(group, "subprice");
            for (qsizetype k = 0; k < names.size(); ++k) {
                OrderMenuRow option;
                option.main = false;
                option.menu = label == OptionLabel::TitleColon ? title + QStringLiteral(": ") + names[k]
                                                               : QStringLiteral("  ") + title + QStringLiteral(" - ") + names[k];
                option.price = prices.value(k);
                out.rows << option;
            }
        }
    }
    return out;
}
