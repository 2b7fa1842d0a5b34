#include "catalogue/order_text.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/separators.h"
#include "catalogue/tagged_value.h"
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

QString readOrderText(const QString& menuText) {
    const QString sep = MenuSep();
    const QStringList blocks = ReadTaggedRecords(menuText, QStringLiteral("<menuliner>"), QStringLiteral("</menuliner>"));
    QString out;
    for (int i = 0; i < blocks.size(); ++i) {
        // Escape codes are undone before the values are cut out.
        const QString block = NuvDecodeAA(blocks[i]);
        const auto name = TaggedValue(block, QStringLiteral("<mnuname>"), QStringLiteral("</mnuname>"));
        const auto count = TaggedValue(block, QStringLiteral("<mnucount>"), QStringLiteral("</mnucount>"));
        const auto total = TaggedValue(block, QStringLiteral("<mnuprice>"), QStringLiteral("</mnuprice>"));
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

        const QStringList groups = ReadTaggedRecords(block, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"));
        for (const QString& group : groups) {
            const auto title = TaggedValue(group, QStringLiteral("<field>"), QStringLiteral("</field>"));
            if (!title) throw Malformed{6, kSubscript, QStringLiteral("옵션 묶음에 제목이 없습니다: ") + group};
            out += sep + sep + *title;
            const QStringList names = ReadTaggedRecords(group, QStringLiteral("<submenu>"), QStringLiteral("</submenu>"));
            const QStringList prices = ReadTaggedRecords(group, QStringLiteral("<subprice>"), QStringLiteral("</subprice>"));
            if (prices.size() < names.size())
                throw Malformed{6, kSubscript, QStringLiteral("옵션의 가격이 없습니다: ") + group};
            for (int k = 0; k < names.size(); ++k) out += sep + names[k] + sep + optionPrice(prices[k]);
        }
        if (i + 1 < blocks.size()) out += sep + sep + sep;
    }
    return out;
}

// Where the end marker "]" + name of a field opened just before `from` ends, by the one field
// rule; -1 when none follows.
qsizetype fieldCloseAfter(QStringView text, QStringView name, qsizetype from) {
    const qsizetype at = FindFieldClosing(text, name, from);
    return at < 0 ? -1 : at + 1 + name.size();
}

// Whether a whole field name[...]name stands in the text: its name, its value and its end
// marker, the name a whole word at both ends.
bool holdsClosedField(QStringView text) {
    for (qsizetype open = text.indexOf(u'['); open >= 0; open = text.indexOf(u'[', open + 1)) {
        qsizetype from = open;
        while (from > 0 && IsFieldNameChar(text[from - 1])) --from;
        if (from < open && fieldCloseAfter(text, text.mid(from, open - from), open + 1) >= 0) return true;
    }
    return false;
}

// Whether the text broke off inside a field: a field began after the end of the last one that
// closed (what begins inside a closed field's value is that value). Such a reply is cut
// whatever that field is, one the server may leave out included.
bool endsInsideAField(QStringView text) {
    bool opened = false;  // a field began after the one looked at
    qsizetype lastBegun = -1;
    for (qsizetype open = text.lastIndexOf(u'['); open >= 0; open = open > 0 ? text.lastIndexOf(u'[', open - 1) : -1) {
        qsizetype from = open;
        while (from > 0 && IsFieldNameChar(text[from - 1])) --from;
        if (from == open) continue;
        const qsizetype end = fieldCloseAfter(text, text.mid(from, open - from), open + 1);
        if (end >= 0) return opened && lastBegun > end;
        opened = true;
        if (lastBegun < 0) lastBegun = from;
    }
    return opened;
}

}  // namespace

OrderMenuField ReadOrderMenuField(const QString& reply, const OrderReplyShape& shape) {
    OrderMenuField menu;
    if (endsInsideAField(reply)) return menu;
    const bool fieldsClosed = std::all_of(shape.neededFields.begin(), shape.neededFields.end(), [&reply](const QString& name) {
        QString value;
        bool fieldClosed = false;
        return ReadNamedField(reply, name, value, &fieldClosed) && fieldClosed;
    });
    if (!fieldsClosed) return menu;
    const QString open = QStringLiteral("<menuliner>");
    const QString close = QStringLiteral("</menuliner>");
    bool menuClosed = false;
    if (!ReadNamedField(reply, QStringLiteral("menu"), menu.text, &menuClosed)) {
        if (!reply.contains(open)) {
            menu.verdict = OrderReplyVerdict::NoMenuShown;
            return menu;
        }
        if (!shape.bareBlocks) return menu;
        menu.text = reply;
        // Only a field that closed after the last block shows that no block went missing.
        const qsizetype lastBlock = reply.lastIndexOf(close);
        menuClosed = lastBlock >= 0 && holdsClosedField(QStringView(reply).mid(lastBlock + close.size()));
    }
    bool recordsClosed = true;
    ReadTaggedRecords(menu.text, open, close, &recordsClosed);
    if (menuClosed && recordsClosed) menu.verdict = OrderReplyVerdict::Whole;
    return menu;
}

bool ShowsNoMenu(const OrderMenuField& fresh) {
    return fresh.verdict == OrderReplyVerdict::NoMenuShown ||
           (fresh.whole() && !fresh.text.contains(QStringLiteral("<menuliner>")));
}

QString UnconfirmedEmptyMenuText(const OrderMenuField& fresh, const QString& failedText) {
    if (ShowsNoMenu(fresh)) return QString();
    return fresh.verdict == OrderReplyVerdict::Cut ? failedText : kOrderReopenText;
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

QString TOKEN_Order(const QString& menuText) {
    try {
        return readOrderText(menuText);
    } catch (const Malformed& m) {
        LogError(QStringLiteral("lib_misc"), QStringLiteral("TOKEN_Order"), m.erl, m.eno, m.description);
        return QString();
    }
}
