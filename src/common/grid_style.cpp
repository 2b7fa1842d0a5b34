/*
 * Turns numbered column kinds into column settings, converts between numbers and cell text, and
 * works out grid colours. A column kind fills a ColumnStyle, and the number functions read
 * decimals, separator and red flag from that same struct. Colour schemes are plain GridColours
 * values, from which come the row colours and the style sheet; owner-drawn headings take fixed
 * colours per pixel line instead. No changeable state is kept between calls, so results depend on
 * the arguments alone.
 */
#include "common/grid_style.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

void setText(ColumnStyle& s, GridHAlign align) {
    s.wordWrap = true;
    s.vAlign = GridVAlign::Centre;
    s.hAlign = align;
}

// An empty negRed leaves the column's earlier setting alone; without sep, a separator stored
// earlier stays but numberShowSep switches it off.
void setNumber(ColumnStyle& s, bool sep, int decimals, std::optional<bool> negRed, GridHAlign align) {
    s.cellType = GridCellType::Number;
    if (sep) s.numberSeparator = QStringLiteral(",");
    s.numberShowSep = sep;
    s.numberDecPlaces = decimals;
    if (negRed) s.negRed = *negRed;
    s.vAlign = GridVAlign::Centre;
    s.hAlign = align;
}

void setCheck(ColumnStyle& s, std::array<int, 4> pictures) {
    s.cellType = GridCellType::CheckBox;
    s.checkType = 0;
    s.checkCenter = true;
    s.checkPictures = pictures;
}

QString css(const QColor& c) { return c.name(QColor::HexRgb); }

}  // namespace

// Settings of an earlier kind can survive: kind 10 followed by 8 still has negRed set, because 6
// to 8 pass nullopt, while 9 to 13 and 18 set it.
bool ApplyColumnKind(ColumnStyle& s, int kind, const QString& items) {
    constexpr GridHAlign L = GridHAlign::Left, C = GridHAlign::Centre, R = GridHAlign::Right;
    switch (kind) {
    case 0: case 1: case 2:
        s.cellType = GridCellType::EditText;
        setText(s, kind == 0 ? L : kind == 1 ? C : R);
        return true;
    case 3: case 4: case 5:
        s.cellType = GridCellType::StaticText;
        setText(s, kind == 3 ? L : kind == 4 ? C : R);
        return true;
    case 6: setNumber(s, false, 0, std::nullopt, L); return true;
    case 7: setNumber(s, false, 0, std::nullopt, C); return true;
    case 8: setNumber(s, false, 0, std::nullopt, R); return true;
    case 9: setNumber(s, true, 0, true, C); return true;
    case 10: setNumber(s, true, 0, true, R); return true;
    case 11: setNumber(s, false, 0, true, C); return true;
    case 12: setNumber(s, false, 0, true, R); return true;
    case 13: setNumber(s, false, 2, true, R); return true;
    case 14: setCheck(s, {1, 2, 3, 4}); return true;
    case 15: setCheck(s, {1, 14, 3, 3}); return true;
    case 16:
        s.cellType = GridCellType::Picture;
        s.pictStretch = true;
        s.pictMaintainScale = true;
        s.pictCenter = true;
        return true;
    case 17:
        s.cellType = GridCellType::DropDown;
        // Splitting an empty text would give one empty entry, so it has to become an empty list
        // here.
        s.dropItems = items.isEmpty() ? QStringList() : items.split(u'\t');
        s.dropEditable = false;
        s.dropMaxRows = 15;
        s.dropExtra = 1;
        return true;
    case 18: setNumber(s, true, 1, true, R); return true;
    default:
        return false;
    }
}

QString FormatGridNumber(double value, const ColumnStyle& style) {
    const int decimals = std::max(0, style.numberDecPlaces.value_or(0));
    // Works on the absolute value so that the grouping below counts digits only; with the sign in
    // place, -123456 would become "-,123,456".
    QString text = QString::number(std::fabs(value), 'f', decimals);
    // A value that rounds to zero loses its sign: -0.004 with two decimals gives "0.00", which has
    // no digit from 1 to 9.
    const bool negative = value < 0 && text.contains(QRegularExpression(QStringLiteral("[1-9]")));
    if (style.numberShowSep.value_or(false)) {
        const QString sep = style.numberSeparator.value_or(QStringLiteral(","));
        qsizetype intEnd = text.indexOf(u'.');
        if (intEnd < 0) intEnd = text.size();
        // Goes from right to left so an insertion never shifts positions still to come, and stops
        // before 0 so no separator leads: 1234567 takes one at 4 and then at 1, giving
        // "1,234,567".
        for (qsizetype at = intEnd - 3; at > 0; at -= 3) text.insert(at, sep);
    }
    return negative ? QStringLiteral("-") + text : text;
}

bool GridNumberInRed(double value, const ColumnStyle& style) {
    return style.negRed.value_or(false) && value < 0;
}

std::optional<double> ParseGridNumber(const QString& text) {
    QString t = text.trimmed();
    t.remove(u',');
    if (t.isEmpty()) return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v)) return std::nullopt;
    return v;
}

TypedNumberRule TypedGridRule(const ColumnStyle& style) {
    TypedNumberRule rule;
    rule.decimals = style.numberDecPlaces.value_or(0);
    return rule;
}

std::optional<QString> TypedGridNumber(const QString& text, const TypedNumberRule& rule) {
    const std::optional<double> v = ReadTypedNumber(text, rule);
    if (!v) return std::nullopt;
    return TypedNumberText(*v);
}

namespace {

// Both schemes write black text on both row colours, leave the selection's text and the
// headings' dark edge at the grid's default and write the headings' text grey.
GridColours scheme(QColor oddBack, QColor evenBack, QColor grayArea, QColor gridLine, QColor selBack, QColor shadow) {
    GridColours c;
    c.oddBack = oddBack;
    c.oddFore = Qt::black;
    c.evenBack = evenBack;
    c.evenFore = Qt::black;
    c.grayArea = grayArea;
    c.gridLine = gridLine;
    c.selBack = selBack;
    c.selFore = QColor();
    c.shadow = shadow;
    c.shadowText = QColor(112, 112, 112);
    c.shadowDark = QColor();
    return c;
}

}  // namespace

GridColours GeneralGridColours() {
    return scheme(QColor(246, 254, 240), Qt::white, Qt::white, QColor(217, 230, 243), QColor(240, 248, 255),
                  QColor(240, 245, 251));
}

GridColours MenuEditorGridColours() {
    // The two further colours of this scheme are the grey area and the cell lines.
    return scheme(Qt::white, QColor(251, 253, 255), Qt::white, Qt::white, QColor(251, 255, 236),
                  QColor(251, 253, 255));
}

QColor GridRowBack(const GridColours& colours, int row) { return (row % 2 != 0) ? colours.oddBack : colours.evenBack; }

QColor GridRowFore(const GridColours& colours, int row) { return (row % 2 != 0) ? colours.oddFore : colours.evenFore; }

QString GridStyleSheet(const GridColours& c) {
    // The dark edge of the headings defaults to the cell lines' colour.
    const QColor edge = c.shadowDark.isValid() ? c.shadowDark : c.gridLine;
    QString sheet = QStringLiteral("QTableView { gridline-color: %1; background-color: %2; selection-background-color: %3;")
                        .arg(css(c.gridLine), css(c.grayArea), css(c.selBack));
    if (c.selFore.isValid()) sheet += QStringLiteral(" selection-color: %1;").arg(css(c.selFore));
    sheet += QStringLiteral(" }\n");
    // Headings and the corner button share this text so that they match; only right and bottom
    // borders are drawn, so neighbouring sections do not double their lines.
    const QString section =
        QStringLiteral("background-color: %1; color: %2; border: none; border-right: 1px solid %3; "
                       "border-bottom: 1px solid %3; padding: 2px;")
            .arg(css(c.shadow), css(c.shadowText), css(edge));
    sheet += QStringLiteral("QHeaderView::section { ") + section + QStringLiteral(" }\n");
    sheet += QStringLiteral("QTableCornerButton::section { ") + section + QStringLiteral(" }\n");
    return sheet;
}

QString GridSchemeErrorLine(const QString& routine, const QString& gridName, int erl, int eno,
                            const QString& description) {
    return QStringLiteral("e)Spread->") + routine + QStringLiteral("(SPR:=") + gridName + QStringLiteral(")[") +
           QString::number(erl) + QStringLiteral("](") + QString::number(eno) + QStringLiteral(")") + description;
}

QColor BoardHeaderLineColour(int y, int height) {
    static const QColor top[3] = {QColor(246, 247, 251), QColor(209, 218, 233), QColor(183, 199, 222)};
    static const QColor bottom[3] = {QColor(239, 244, 250), QColor(205, 217, 231), QColor(152, 176, 200)};
    const int last = height - 1;
    // Tested before the top lines, so on a very short heading the bottom edge wins. With height
    // 20, last is 19 and y 17, 18 and 19 take entries 0, 1 and 2.
    if (y >= last - 2 && y <= last) return bottom[y - (last - 2)];
    if (y < 2) return top[y];
    // Line top + i + 1 (i from 1) takes step i of the gradient; line 2 is replaced by step 1.
    const int i = y - 1;
    // Gives one channel after i steps, rounded: red from 189 to 229 is 191 at i = 1 (y = 2) and
    // reaches 229 at i = 19.
    auto step = [i](int from, int to) { return static_cast<int>(std::lround(from - i * (from - to) / 19.0)); };
    if (i < 1) return top[2];
    // The steps run on past 19, so tall headings need the clamp: at i = 32 red would be 256,
    // outside the range of a QColor channel.
    return QColor(std::clamp(step(189, 229), 0, 255), std::clamp(step(206, 236), 0, 255),
                  std::clamp(step(226, 244), 0, 255));
}

// Takes the three bottom lines itself, over the same range as BoardHeaderLineColour, so for a y
// inside the heading the call at the end yields only top or gradient colours.
QColor DetailHeaderLineColour(int y, int height) {
    static const QColor bottom[3] = {QColor(205, 217, 231), QColor(239, 244, 250), QColor(152, 176, 200)};
    const int last = height - 1;
    if (y >= last - 2 && y <= last && y >= 0) return bottom[y - (last - 2)];
    return BoardHeaderLineColour(y, height);
}

QColor HeaderFillColour(GridHeaderPaint paint) {
    return paint == GridHeaderPaint::Solid ? QColor(232, 246, 255) : QColor();
}

QColor HeaderLineColour(GridHeaderPaint paint, int y, int height) {
    switch (paint) {
        case GridHeaderPaint::BoardGradient: return BoardHeaderLineColour(y, height);
        // With height 20 the lines are worked out for 21: y 18 and 19 take the first two bottom
        // colours, and the third falls on y 20, outside the cell.
        case GridHeaderPaint::SettingsGradient: return BoardHeaderLineColour(y, height + 1);
        case GridHeaderPaint::DetailGradient: return DetailHeaderLineColour(y, height);
        default: return HeaderFillColour(paint);
    }
}
