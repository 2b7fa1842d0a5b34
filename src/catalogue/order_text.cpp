#include "catalogue/order_text.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/separators.h"
#include "common/error_line.h"
#include "common/tagged_reply.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// A text out of form ends the whole conversion: no partial result.
struct Malformed {
    int erl;
    int eno;
    QString description;
};

// Error numbers as the conversions' failures were always logged.
constexpr int kSubscript = 9;
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;

std::optional<double> readNumber(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

// "#,##0": the price as a whole number with thousands grouped; a price that is not a
// number is written unchanged.
QString groupedPrice(const QString& price) {
    if (price.isEmpty()) return price;
    const std::optional<double> v = readNumber(price);
    if (!v || std::fabs(*v) >= 9.0e15) return price;
    const long long whole = std::llround(*v);
    QString digits = QString::number(whole < 0 ? -whole : whole);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, QLatin1Char(','));
    return whole < 0 ? QLatin1Char('-') + digits : digits;
}

// At most 15 significant digits, no grouping, no trailing zeros.
QString plainNumber(double v) {
    if (v == 0) return QStringLiteral("0");
    return QString::number(v, 'g', 15);
}

QString writeOrderText(const QString& selection) {
    const QString sep = MenuSep();
    const QString lineSep = sep + sep + sep;
    const QString groupSep = sep + sep;
    QString out;
    const QStringList lines = selection.split(lineSep);
    for (int li = 0; li < lines.size(); ++li) {
        const QStringList groups = lines[li].split(groupSep);
        const QStringList head = groups[0].split(sep);
        if (head.size() < 5)
            throw Malformed{3, kSubscript,
                            QStringLiteral("메뉴 줄 ") + QString::number(li + 1) + QStringLiteral("의 항목이 5개보다 적습니다: ") +
                                lines[li]};
        out += QStringLiteral("<menuliner>") + kCrLf;
        out += QStringLiteral("<mnuname>") + head[0] + QStringLiteral("</mnuname>") + kCrLf;
        out += QStringLiteral("<mnucount>") + head[2] + QStringLiteral("</mnucount>") + kCrLf;
        out += QStringLiteral("<mnuprice>") + head[4] + QStringLiteral("</mnuprice>") + kCrLf;
        for (int gi = 1; gi < groups.size(); ++gi) {
            const QStringList fields = groups[gi].split(sep);
            if (fields.size() % 2 == 0)
                throw Malformed{4, kSubscript, QStringLiteral("옵션의 가격이 없습니다: ") + groups[gi]};
            out += QStringLiteral("<menurzz>") + kCrLf;
            out += QStringLiteral("<field>") + fields[0] + QStringLiteral("</field>") + kCrLf;
            for (int f = 1; f + 1 < fields.size(); f += 2) {
                out += QStringLiteral("<submenu>") + fields[f] + QStringLiteral("</submenu>") + kCrLf;
                out += QStringLiteral("<subprice>+") + groupedPrice(fields[f + 1]) + QStringLiteral("원</subprice>") + kCrLf;
            }
            out += QStringLiteral("</menurzz>") + kCrLf;
        }
        out += QStringLiteral("</menuliner>") + kCrLf;
    }
    return out;
}

QString optionPrice(QString price) {
    price.remove(QLatin1Char(' '));
    price.remove(QStringLiteral("원"));
    price.remove(QLatin1Char(','));
    price.remove(QLatin1Char('+'));
    return price;
}

// The first element of a menu line; nothing when it has none.
std::optional<QString> markupValue(const QString& text, const QString& open, const QString& close) {
    if (!text.contains(open)) return std::nullopt;
    return MarkupElement(text, open, close);
}

QString readOrderText(const QString& menuText) {
    const QString sep = MenuSep();
    const QStringList blocks = ReadMarkupBlocks(menuText, QStringLiteral("<menuliner>"), QStringLiteral("</menuliner>"));
    QString out;
    for (int i = 0; i < blocks.size(); ++i) {
        // Escape codes are undone before the values are cut out.
        const QString block = NuvDecodeAA(blocks[i]);
        const auto name = markupValue(block, QStringLiteral("<mnuname>"), QStringLiteral("</mnuname>"));
        const auto count = markupValue(block, QStringLiteral("<mnucount>"), QStringLiteral("</mnucount>"));
        const auto total = markupValue(block, QStringLiteral("<mnuprice>"), QStringLiteral("</mnuprice>"));
        if (!name || !count || !total)
            throw Malformed{3, kSubscript,
                            QStringLiteral("메뉴 줄 ") + QString::number(i + 1) + QStringLiteral("에 메뉴명, 수량 또는 금액이 없습니다.")};
        const std::optional<double> n = readNumber(*count);
        const std::optional<double> sum = readNumber(*total);
        if (!n || !sum)
            throw Malformed{4, kTypeMismatch,
                            QStringLiteral("메뉴 줄 ") + QString::number(i + 1) + QStringLiteral("의 수량 또는 금액이 숫자가 아닙니다: ") +
                                *count + QStringLiteral(" / ") + *total};
        if (*n == 0)
            throw Malformed{4, kDivisionByZero, QStringLiteral("메뉴 줄 ") + QString::number(i + 1) + QStringLiteral("의 수량이 0입니다.")};
        out += *name + sep + QStringLiteral("1") + sep + *count + sep + plainNumber(*sum / *n) + sep + *total;

        const QStringList groups = ReadMarkupBlocks(block, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"));
        for (const QString& group : groups) {
            const auto title = markupValue(group, QStringLiteral("<field>"), QStringLiteral("</field>"));
            if (!title) throw Malformed{6, kSubscript, QStringLiteral("옵션 묶음에 제목이 없습니다: ") + group};
            out += sep + sep + *title;
            const QStringList names = ReadMarkupBlocks(group, QStringLiteral("<submenu>"), QStringLiteral("</submenu>"));
            const QStringList prices = ReadMarkupBlocks(group, QStringLiteral("<subprice>"), QStringLiteral("</subprice>"));
            if (prices.size() < names.size())
                throw Malformed{6, kSubscript, QStringLiteral("옵션의 가격이 없습니다: ") + group};
            for (int k = 0; k < names.size(); ++k) out += sep + names[k] + sep + optionPrice(prices[k]);
        }
        if (i + 1 < blocks.size()) out += sep + sep + sep;
    }
    return out;
}

}  // namespace

OrderMenuField ReadOrderMenuField(const QString& reply, const OrderReplyShape& shape) {
    OrderMenuField menu;
    const std::shared_ptr<const TaggedReading> reading = TaggedReading::of(reply);
    const std::vector<TaggedReading::Node>& nodes = reading->nodes();
    // A field without its end marker: the reply broke off inside it (or is garbled there),
    // whatever that field is, one the server may leave out included. And a reply a value's text
    // shaped (a closing marker among its words, a field given twice, a block its kind does not
    // have) is no order at all.
    if (ReplyShaped(reply, shape.bareBlocks ? ReplyBlocks::oneReply() : ReplyBlocks{}) ||
        std::any_of(nodes.begin(), nodes.end(), [](const TaggedReading::Node& n) { return !n.block && !n.closed; }))
        return menu;
    // The order's fields stand at the reply's head: none is read from inside a block.
    const auto headField = [&](QStringView name) {
        const int at = reading->fieldOnce(name);
        return at >= 0 && nodes[size_t(at)].parent < 0 ? at : -1;
    };
    const bool fieldsClosed = std::all_of(shape.neededFields.begin(), shape.neededFields.end(), [&](const QString& name) {
        const int at = headField(name);
        return at >= 0 && reading->whole(at);
    });
    if (!fieldsClosed) return menu;
    const QString open = QStringLiteral("<menuliner>");
    const QString close = QStringLiteral("</menuliner>");
    const QStringView lineTag = u"menuliner";
    bool menuClosed = false;
    if (const int at = headField(u"menu"); at >= 0) {
        menu.text = reading->value(at).toString();
        menuClosed = reading->whole(at);
    } else {
        if (!ReplyHasBlock(reply, lineTag)) {
            menu.verdict = OrderReplyVerdict::NoMenuShown;
            return menu;
        }
        if (!shape.bareBlocks) return menu;
        menu.text = reply;
        menu.bareBlocks = true;
        // Only a field that closed after the last block shows that no block went missing.
        qsizetype lastBlockEnd = -1;
        for (int i = 0; i < int(nodes.size()); ++i)
            if (nodes[size_t(i)].block && reading->name(i) == lineTag) lastBlockEnd = nodes[size_t(i)].end;
        menuClosed = std::any_of(nodes.begin(), nodes.end(), [&](const TaggedReading::Node& n) {
            return !n.block && n.closed && n.parent < 0 && n.start >= lastBlockEnd;
        });
    }
    bool recordsClosed = true;
    if (menu.bareBlocks) {
        // Bare lines are blocks of this one reply, read in its own reading.
        for (int i = 0; i < int(nodes.size()); ++i)
            if (nodes[size_t(i)].block && reading->name(i) == lineTag)
                recordsClosed = recordsClosed && nodes[size_t(i)].closed && !reading->blockShaped(i);
    } else {
        ReadMarkupBlocks(menu.text, open, close, &recordsClosed);
    }
    if (menuClosed && recordsClosed) menu.verdict = OrderReplyVerdict::Whole;
    return menu;
}

bool HasMenuLines(const OrderMenuField& menu) {
    if (!menu.whole()) return false;
    // A menu field's value is markup, where a line typed into a name is text; bare blocks are the
    // reply's own.
    if (menu.bareBlocks) return ReplyHasBlock(menu.text, u"menuliner");
    return menu.text.contains(QStringLiteral("<menuliner>"));
}

QString XML_Order(const QString& selection) {
    if (selection.isEmpty()) return QString();
    try {
        return writeOrderText(selection);
    } catch (const Malformed& m) {
        LogError(QStringLiteral("lib_misc"), QStringLiteral("XML_Order"), m.erl, m.eno, m.description);
        return QString();
    }
}

QString OrderMenuText(const QString& reply) {
    const std::shared_ptr<const TaggedReading> reading = TaggedReading::of(reply);
    if (reading->field(u"menu") < 0) return reply;
    // A menu field given twice is neither: no line is read from a value's text.
    const int at = reading->fieldOnce(u"menu");
    return at < 0 ? QString() : reading->value(at).toString();
}

QString TOKEN_Order(const QString& menuText) {
    try {
        return readOrderText(OrderMenuText(menuText));
    } catch (const Malformed& m) {
        LogError(QStringLiteral("lib_misc"), QStringLiteral("TOKEN_Order"), m.erl, m.eno, m.description);
        return QString();
    }
}
