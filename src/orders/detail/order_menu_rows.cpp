#include "orders/detail/order_menu_rows.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

namespace {
// The text between the k-th (1-based) opening tag and the next closing tag after it; with
// no closing tag, the rest of the text, and `closed` says so.
QString nthBetween(const QString& text, const QString& open, const QString& close, int k, bool* closed = nullptr) {
    if (closed) *closed = false;
    qsizetype at = -1;
    for (int i = 0; i < k; ++i) {
        at = text.indexOf(open, at + 1);
        if (at < 0) return QString();
    }
    const qsizetype from = at + open.size();
    const qsizetype end = text.indexOf(close, from);
    if (closed) *closed = end >= 0;
    return text.mid(from, end < 0 ? -1 : end - from);
}
}  // namespace

QString WonAmount(qint64 amount) { return FormatThousands(amount) + QStringLiteral("원"); }

OrderMenuRows ReadOrderMenuRows(const QString& reply, OptionLabel label) {
    OrderMenuRows out;
    // The lines of the menu field's value (markup, read as it stands): a customer's text in
    // another field is no line.
    const QString menu = OrderMenuText(reply);
    const int lines = TaggedCount(menu, QStringLiteral("<menuliner>"));
    for (int i = 1; i <= lines; ++i) {
        bool closed = false;
        const QString block =
            NuvDecodeAA(nthBetween(menu, QStringLiteral("<menuliner>"), QStringLiteral("</menuliner>"), i, &closed));
        // A line the transfer broke off inside would show its markup and a wrong price: the
        // lines shown are those that came whole.
        if (!closed) break;
        OrderMenuRow line;
        line.menu = nthBetween(block, QStringLiteral("<mnuname>"), QStringLiteral("</mnuname>"), 1);
        line.count = QStringLiteral("x ") + nthBetween(block, QStringLiteral("<mnucount>"), QStringLiteral("</mnucount>"), 1);
        const qint32 price = ToNumber(nthBetween(block, QStringLiteral("<mnuprice>"), QStringLiteral("</mnuprice>"), 1));
        line.price = WonAmount(price);
        out.total += price;
        out.rows << line;
        const int groups = TaggedCount(block, QStringLiteral("<menurzz>"));
        for (int j = 1; j <= groups; ++j) {
            const QString group = nthBetween(block, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"), j);
            const QString title = nthBetween(group, QStringLiteral("<field>"), QStringLiteral("</field>"), 1);
            const int options = TaggedCount(group, QStringLiteral("<submenu>"));
            for (int k = 1; k <= options; ++k) {
                OrderMenuRow option;
                option.main = false;
                const QString name = nthBetween(group, QStringLiteral("<submenu>"), QStringLiteral("</submenu>"), k);
                option.menu = label == OptionLabel::TitleColon ? title + QStringLiteral(": ") + name
                                                               : QStringLiteral("  ") + title + QStringLiteral(" - ") + name;
                option.price = nthBetween(group, QStringLiteral("<subprice>"), QStringLiteral("</subprice>"), k);
                out.rows << option;
            }
        }
    }
    return out;
}
