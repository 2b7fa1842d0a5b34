#include "orders/detail/order_menu_rows.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

namespace {
// The value of the first element <tag> ... </tag> in a menu line ("" when it has none).
QString element(const QString& text, const QString& tag) {
    QString value;
    ReadTaggedField(text, u'<' + tag + u'>', QStringLiteral("</") + tag + u'>', value);
    return value;
}
}  // namespace

QString WonAmount(qint64 amount) { return FormatThousands(amount) + QStringLiteral("원"); }

OrderMenuRows ReadOrderMenuRows(const QString& reply, OptionLabel label) {
    OrderMenuRows out;
    // The lines of the menu field's value: a customer's text elsewhere is no line.
    const QString menuText = OrderMenuText(reply);
    TaggedReader lines(menuText, QStringLiteral("<menuliner>"), QStringLiteral("</menuliner>"));
    QString raw;
    bool closed = false;
    while (lines.next(raw, &closed)) {
        // A line the transfer broke off inside would show its markup and a wrong price: the
        // lines shown are those that came whole.
        if (!closed) break;
        const QString block = NuvDecodeAA(raw);
        OrderMenuRow line;
        line.menu = element(block, QStringLiteral("mnuname"));
        line.count = QStringLiteral("x ") + element(block, QStringLiteral("mnucount"));
        const qint32 price = ToNumber(element(block, QStringLiteral("mnuprice")));
        line.price = WonAmount(price);
        out.total += price;
        out.rows << line;
        for (const QString& group : ReadTaggedRecords(block, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"))) {
            const QString title = element(group, QStringLiteral("field"));
            const QStringList names = ReadTaggedRecords(group, QStringLiteral("<submenu>"), QStringLiteral("</submenu>"));
            const QStringList prices = ReadTaggedRecords(group, QStringLiteral("<subprice>"), QStringLiteral("</subprice>"));
            for (int k = 0; k < names.size(); ++k) {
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
