/*
 * Scans a reply's text for name[...]name fields to tell from which length a growing prefix holds a
 * full order, and lists the field orders to try it in. NamedFieldClosesAt does the scanning for
 * the others: WholeFrom takes the furthest of the closings it needs, and WalkOrders uses the
 * closed names to work out which fields can be left out. Nothing is kept between calls but one
 * compiled pattern.
 */
#include "support/order_reply_walk.h"

#include <QRegularExpression>

#include <algorithm>
#include <set>

namespace {
const QRegularExpression& fieldOpening() {
    static const QRegularExpression open(QStringLiteral("(?<![A-Za-z0-9_])([A-Za-z_][A-Za-z0-9_]*)\\["));
    return open;
}

// The names of the closed fields of a reply (name[...]name).
std::vector<std::string> closedFieldNames(const QString& reply) {
    // A set, so a repeated field counts once; the names come out in sorted order, not the reply's.
    std::set<std::string> names;
    for (auto it = fieldOpening().globalMatch(reply); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (NamedFieldClosesAt(reply, name) >= 0) names.insert(name.toStdString());
    }
    return {names.begin(), names.end()};
}
}  // namespace

qsizetype NamedFieldClosesAt(const QString& text, const QString& name, qsizetype from) {
    const QRegularExpression open(QStringLiteral("(?<![A-Za-z0-9_])") + name + QStringLiteral("\\["));
    const QRegularExpressionMatch m = open.match(text, from);
    if (!m.hasMatch()) return -1;
    const QString close = QLatin1Char(']') + name;
    const qsizetype at = text.indexOf(close, m.capturedEnd());
    // The offset lies just past the closing name: for id in "id[7]id" the bracket closes at 4 and
    // the result is 7, the prefix length that holds the field.
    return at < 0 ? -1 : at + close.size();
}

bool EndsInsideAField(const QString& text) {
    QRegularExpressionMatch last;
    for (auto it = fieldOpening().globalMatch(text); it.hasNext();) last = it.next();
    // The search starts at the last opening itself, so an earlier, closed field of the same name
    // does not answer for it.
    return last.hasMatch() && NamedFieldClosesAt(text, last.captured(1), last.capturedStart()) < 0;
}

qsizetype WholeFrom(const QString& reply, const OrderReplyShape& shape) {
    qsizetype from = 0;
    // One more than the length, so no prefix ever reaches it.
    const qsizetype never = reply.size() + 1;
    for (const QString& name : shape.neededFields) {
        const qsizetype at = NamedFieldClosesAt(reply, name);
        if (at < 0) return never;
        from = std::max(from, at);
    }
    qsizetype menuEnd = NamedFieldClosesAt(reply, QStringLiteral("menu"));
    if (menuEnd < 0) {
        // Bare blocks: the first field that closes after the last of them.
        const qsizetype last = reply.lastIndexOf(QStringLiteral("</menuliner>"));
        // Without any block, last is -1: the max only keeps the offset valid, and the next line
        // then refuses the match.
        const QRegularExpressionMatch m = fieldOpening().match(reply, std::max<qsizetype>(last, 0));
        menuEnd = last >= 0 && m.hasMatch() ? NamedFieldClosesAt(reply, m.captured(1), m.capturedStart()) : -1;
    }
    return menuEnd < 0 ? never : std::max(from, menuEnd);
}

std::vector<WalkOrder> WalkOrders(const QString& reply, const OrderReplyShape& shape, const std::string& menuItem) {
    const std::vector<std::string> names = closedFieldNames(reply);
    std::vector<std::string> optional;
    for (const std::string& name : names)
        if (name != "menu" && !shape.neededFields.contains(QString::fromStdString(name))) optional.push_back(name);
    using Kind = FieldOrder::Kind;
    // Bare blocks go to position 0, because WholeFrom needs a closed field after them.
    const FieldOrder lacking = menuItem == "menu" ? FieldOrder{Kind::Own, {}, 0, optional}
                                                  : FieldOrder{Kind::Moved, menuItem, 0, optional};
    return {
        {"its own order", {}},
        {"menu first", {Kind::Moved, menuItem, 0, {}}},
        {"menu in the middle", {Kind::Moved, menuItem, static_cast<int>(names.size()) / 2, {}}},
        {"menu last", {Kind::Moved, menuItem, -1, {}}},
        {"fields it may lack left out", lacking},
    };
}
