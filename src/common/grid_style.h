#pragma once
#include "common/text_utils.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The settings a grid gives its columns and its colours, kept apart from the grid widget so
// that the column kinds and the colour schemes are tested without a display.

// Cell type codes of a column.
enum class GridCellType { EditText = 1, StaticText = 5, DropDown = 8, Picture = 9, CheckBox = 10, Number = 13 };

// Horizontal alignments (the grid's codes) and the one vertical alignment used.
enum class GridHAlign { Left = 0, Right = 1, Centre = 2 };
enum class GridVAlign { Centre = 2 };

// The column kinds of SpreadSetColumn. Windows mostly use StaticCentre.
namespace ColKind {
constexpr int EditLeft = 0, EditCentre = 1, EditRight = 2;
constexpr int StaticLeft = 3, StaticCentre = 4, StaticRight = 5;
constexpr int NumberLeft = 6, NumberCentre = 7, NumberRight = 8;
constexpr int AmountCentre = 9, AmountRight = 10;  // thousands separator, negatives red
constexpr int SignedCentre = 11, SignedRight = 12;  // negatives red
constexpr int Decimal2Right = 13;
constexpr int Check = 14, CheckAlt = 15;
constexpr int Picture = 16;
constexpr int DropDown = 17;
constexpr int Decimal1Right = 18;  // thousands separator, one decimal, negatives red
}  // namespace ColKind

// Settings of one column. An unset setting keeps the grid's default.
struct ColumnStyle {
    std::optional<GridCellType> cellType;
    std::optional<GridHAlign> hAlign;
    std::optional<GridVAlign> vAlign;
    std::optional<bool> wordWrap;
    std::optional<bool> numberShowSep;
    std::optional<QString> numberSeparator;
    std::optional<int> numberDecPlaces;
    std::optional<bool> negRed;
    std::optional<int> checkType;
    std::optional<bool> checkCenter;
    // Pictures of the check box's slots 0 to 3: positions in the main window's image list, from 1.
    std::optional<std::array<int, 4>> checkPictures;
    std::optional<bool> pictStretch;
    std::optional<bool> pictMaintainScale;
    std::optional<bool> pictCenter;
    std::optional<QStringList> dropItems;
    std::optional<bool> dropEditable;
    std::optional<int> dropMaxRows;
    std::optional<int> dropExtra;  // the drop-down cell's further setting, 1 for kind 17

    GridCellType type() const { return cellType.value_or(GridCellType::EditText); }
    bool operator==(const ColumnStyle&) const = default;
};

// Applies a column kind's settings over `style`; a setting the kind does not name keeps
// its value. A kind outside 0-18 changes nothing and gives false. `items` is read by the
// drop-down kind only, tab-separated.
bool ApplyColumnKind(ColumnStyle& style, int kind, const QString& items = QString());

// Text a number cell shows: its decimal places, with the separator every three digits when
// shown (defaults: no separator, no decimals).
QString FormatGridNumber(double value, const ColumnStyle& style);
// True when the number is shown in red.
bool GridNumberInRed(double value, const ColumnStyle& style);
// Reads a number typed or set into a number cell ("1,234.5", " -3 "); nullopt when it is none.
std::optional<double> ParseGridNumber(const QString& text);
// What a number cell takes by the rule for typed numbers: its column's decimal places, up to
// what a request carries as a 32-bit whole number.
TypedNumberRule TypedGridRule(const ColumnStyle& style);
// A number that staff typed into a number cell, as the cell keeps it (ReadTypedNumber, then
// plain digits: "3,000" is kept as 3000). Anything else ("3OOO", "", "1,2,3", "-5") is
// nullopt: the cell keeps its value.
std::optional<QString> TypedGridNumber(const QString& text, const TypedNumberRule& rule);

// The colours of a grid. An invalid colour stands for the grid's own default (-1).
struct GridColours {
    QColor oddBack = Qt::white, oddFore = Qt::black;
    QColor evenBack = Qt::white, evenFore = Qt::black;
    QColor grayArea = Qt::white;
    QColor gridLine = QColor(192, 192, 192);
    QColor selBack = QColor(0, 120, 215);
    QColor selFore;
    QColor shadow = QColor(240, 240, 240);
    QColor shadowText = Qt::black;
    QColor shadowDark;
    bool operator==(const GridColours&) const = default;
};

// How a grid's column headings are painted: by the style sheet's flat look, or owner-drawn
// as one solid fill (the menu-settings windows) with the text centred on one line in black.
// How a grid's column headings are painted: by the style sheet, in one solid colour (the
// menu-settings windows), or in the blue-grey gradient of the order boards and list windows.
// The settings pages paint the same gradient one line taller than the cell (their grid reports
// the bottom edge one line low), so the last of the three bottom lines is cut off.
// DetailGradient: the order detail dialogs' menu grids, the board's gradient with its two
// lighter bottom lines in the other order.
enum class GridHeaderPaint { StyleSheet, Solid, BoardGradient, SettingsGradient, DetailGradient };
QColor HeaderFillColour(GridHeaderPaint paint);
// The colour of pixel line y (0 at the top) of a heading `height` lines high.
QColor HeaderLineColour(GridHeaderPaint paint, int y, int height);

// The general scheme, and the scheme of the menu item editor and its windows.
GridColours GeneralGridColours();
GridColours MenuEditorGridColours();

// Background and text of a row, counted from 1 (row 1 is odd).
QColor GridRowBack(const GridColours& colours, int row);
QColor GridRowFore(const GridColours& colours, int row);

// The style sheet that gives a grid its cell lines, grey area, selection and heading look.
QString GridStyleSheet(const GridColours& colours);

// The log line of a colour scheme whose grid failed, written to channel "1".
QString GridSchemeErrorLine(const QString& routine, const QString& gridName, int erl, int eno,
                            const QString& description);

// The owner-drawn column headings of the order boards: the colour of pixel line y (0 at the
// top) of a heading `height` lines high. Three lines of light edge at the top, a gradient
// one 19th of the way from (189, 206, 226) towards (229, 236, 244) per line (continuing in
// the same steps past it on taller headings), three lines of edge at the bottom.
QColor BoardHeaderLineColour(int y, int height);
QColor DetailHeaderLineColour(int y, int height);
