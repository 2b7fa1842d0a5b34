#pragma once
#include "common/grid_style.h"

#include <QImage>
#include <QPixmap>
#include <QHash>
#include <QTableView>

#include <functional>
#include <optional>

class GridModel;
class QHeaderView;
class QPainter;

// The grid every list window builds on: a table view with typed columns (edit and static
// text, numbers, check boxes, pictures, drop-down lists), odd/even row colours and the
// flat heading look. Columns and rows are counted from 1 like the grid control the windows
// were laid out for: column 0 is the row headings, row 0 the column headings, and cell
// access takes (col, row) in that order.
//
//   Grid* g = new Grid(this);
//   g->setObjectName("sprOrder");
//   g->setMaxCols(3);
//   스프레드_색상초기화41_F(g);
//   SpreadSetColumn(g, 1, ColKind::StaticCentre);
//   SpreadSetColumn(g, 2, ColKind::AmountRight);
//   SpreadSetColumn(g, 3, ColKind::Check);
//   g->setMaxRows(1);
//   g->setText(1, 1, "A-12");  g->setNumber(2, 1, 15000);  g->setChecked(3, 1, true);
//   connect(g, &Grid::cellClicked, this, [](int col, int row) { ... });
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);

    int maxCols() const;
    void setMaxCols(int cols);
    int maxRows() const;
    void setMaxRows(int rows);  // keeps the cells of rows that remain
    void clearRows();           // no rows left
    // Moves row `from` with its cells so that it becomes row `to`; the rows between shift by one.
    void moveRow(int from, int to);

    // Cell values. A number cell keeps the number (text() gives it unformatted, e.g.
    // "-1234.5"; text that is no number empties it); a check cell holds "1" or "0".
    void setText(int col, int row, const QString& text);
    QString text(int col, int row) const;
    void setNumber(int col, int row, double value);
    std::optional<double> number(int col, int row) const;
    void setChecked(int col, int row, bool checked);
    bool isChecked(int col, int row) const;
    void setPicture(int col, int row, const QImage& picture);
    QImage picture(int col, int row) const;
    // The text the cell shows (a number with its separators and decimals).
    QString displayText(int col, int row) const;

    // Colours of one cell over the row colours; an invalid colour gives the row's colour back.
    void setCellColours(int col, int row, const QColor& back, const QColor& fore = QColor());
    // The font size of every cell of a row (0: the grid's own), and the size row shows.
    void setRowFontSize(int row, qreal points);
    qreal rowFontSize(int row) const;
    // The colours a cell is painted with, as the scheme and the cell's own colours give them.
    QColor cellBack(int col, int row) const;
    QColor cellFore(int col, int row) const;

    void setColumnHeading(int col, const QString& text);
    QString columnHeading(int col) const;
    // The text of a row's heading (column 0); by default the row's number.
    void setRowHeading(int row, const QString& text);
    QString rowHeading(int row) const;
    // The heading of the row-heading column (the corner), painted like the column headings.
    void setCornerHeading(const QString& text);
    // Paints the column headings (row 0) owner-drawn in the given style.
    void setHeaderPaint(GridHeaderPaint paint);
    GridHeaderPaint headerPaint() const { return m_headerPaint; }

    // The narrowest width of column `col` at which each of the texts, drawn as a cell of the column
    // draws it (the grid's font, the column's alignment and wrapping, the style's text margins
    // and its elision, the grid line), stands on one line with none of it cut.
    int wholeTextWidth(int col, const QStringList& texts) const;

    // Column settings; SpreadSetColumn fills them from a column kind.
    ColumnStyle columnStyle(int col) const;
    void setColumnStyle(int col, const ColumnStyle& style);
    // A locked column takes no edits and no check clicks.
    void setColumnLocked(int col, bool locked);
    bool isColumnLocked(int col) const;

    // The active row and column of the grid's settings (Row = -1: the whole column).
    int row() const { return m_row; }
    void setRow(int row) { m_row = row; }
    int col() const { return m_col; }
    void setCol(int col) { m_col = col; }

    // Writes cells 1..texts.size() of a row and the text colour of all its cells (a colour of
    // `cellFore` for its column instead), as one change of the row: the row is announced
    // changed once, and only when something in it changed. False when nothing changed.
    bool writeRow(int row, const QStringList& texts, const QColor& fore, const QHash<int, QColor>& cellFore = {});
    // The first row whose cell in `col` holds exactly `key`; 0 for none.
    int findRow(int col, const QString& key) const;

    // The column whose text names a row (an order's number; 0, the default: none). A click on
    // a cell or a row heading, and a check click, is emitted once the view's handler returned:
    // with a key column it is emitted for the row that shows the clicked row's key by then,
    // wherever a reload moved it, and not at all once no row shows it. Without one the click
    // keeps the row's place.
    void setRowKeyColumn(int col) { m_keyCol = col; }

    // The row the user works on (0: none).
    int activeRow() const;
    void setActiveRow(int row);

    // Tips per cell: the provider gives the tip of (col, row); an empty tip shows none.
    void setCellTips(std::function<QString(int col, int row)> provider);
    // The column headings drawn with the boards' gradient, their texts black and centred.
    void setGradientHeader(bool on);
    bool gradientHeader() const { return m_headerPaint == GridHeaderPaint::BoardGradient; }

    // ---- Heading rows ----
    // One or two heading rows. Each column has a text per heading row (1 top, 2 bottom); the
    // one-row calls above name row 1. Column 0 is the corner over the row headings.
    void setHeaderRows(int rows);
    int headerRows() const { return m_headerRows; }
    void setColumnHeading(int col, int headerRow, const QString& text);
    QString columnHeading(int col, int headerRow) const;
    // A heading cell over several columns and/or both heading rows; its text is that of its
    // top-left column and row.
    struct HeadingCell {
        int col = 0, row = 1, cols = 1, rows = 1;
        bool operator==(const HeadingCell&) const = default;
    };
    void addHeadingSpan(int col, int headerRow, int cols, int rows);
    // The cell that covers (col, headerRow): itself, or the span it lies in.
    HeadingCell headingCell(int col, int headerRow) const;
    // The owning window paints every heading cell (the span as one rectangle, in pixels).
    using HeadingPainter = std::function<void(QPainter&, const HeadingCell&, const QRect&, const QString& text)>;
    void setHeadingPainter(HeadingPainter painter);
    const HeadingPainter& headingPainter() const { return m_headingPainter; }

    // ---- Frozen columns ----
    // The first `cols` columns stay in place when the grid scrolls sideways.
    void setFrozenCols(int cols);
    int frozenCols() const { return m_frozenCols; }

    // ---- Row selection or cell editing ----
    // On: a click selects the whole row and no cell is edited in place. Off: cells are edited.
    void setRowSelectMode(bool on);
    bool rowSelectMode() const { return m_rowSelect; }

    // ---- Hidden rows and columns (1-based; the frozen columns follow) ----
    void setRowVisible(int row, bool visible);
    bool isRowVisible(int row) const;
    void setColVisible(int col, bool visible);
    bool isColVisible(int col) const;

    // ---- Sorting ----
    // Orders all rows by one to three key columns, a stable sort; number columns compare as
    // numbers (a cell without a number first), the others as text.
    struct SortKey {
        int col = 1;
        bool ascending = true;
    };
    void sortRows(const QList<SortKey>& keys);

    // ---- Row text colour ----
    // Every cell of the row in one text colour (invalid: the scheme's), announced once; the
    // colour reads back from any of its cells through cellFore.
    void setRowFore(int row, const QColor& fore);

    // A drop-down column whose cells hold the chosen item's position (0-based) instead of its text.
    void setDropDownByPosition(int col, bool on);
    bool dropDownByPosition(int col) const;

    // Whether the grid repaints after each change.
    bool reDraw() const { return m_reDraw; }
    void setReDraw(bool on);

    const GridColours& colours() const;
    void setColours(const GridColours& colours);

    // Where check cells take the pictures of their slots (positions from 1 in the main window's
    // image list). Without one, or for an empty picture, the style's own check box is drawn.
    static void setCheckPictureSource(std::function<QPixmap(int)> source);
    static QPixmap checkPicture(int position);

Q_SIGNALS:
    // The clicks reach the window once the view's own handler of them has returned.
    void cellClicked(int col, int row);        // row 0: a column heading, col 0: a row heading
    void cellDoubleClicked(int col, int row);  // the same, and (0, 0) for the corner
    void cellChanged(int col, int row);        // the user changed a value (typed, chose, checked)
    void buttonClicked(int col, int row);      // the user toggled a check cell

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void updateGeometries() override;

private:
    // A clicked cell as it was at the click: its place and, with a key column, its row's key.
    struct ClickedCell {
        int col = 0;
        int row = 0;
        std::optional<QString> key;
    };
    ClickedCell clickedCell(int col, int row) const;
    // The row the clicked cell's row stands at now; nullopt once it left the grid.
    std::optional<int> rowNow(const ClickedCell& cell) const;
    void installSpanHeader(QTableView* view);
    void matchFrozenHeader();
    void updateFrozen();
    void syncFrozenColumns();
    void wireClicks(QTableView* view);
    void wireHeading(QHeaderView* header);

    GridModel* m_model;
    QTableView* m_frozen = nullptr;
    int m_frozenCols = 0;
    int m_headerRows = 1;
    bool m_rowSelect = false;
    QHash<int, QString> m_headings2;  // heading row 2 by column; row 1 is the model's
    QString m_corner;
    QList<HeadingCell> m_spans;
    HeadingPainter m_headingPainter;
    int m_row = 0;
    int m_col = 0;
    int m_keyCol = 0;
    bool m_reDraw = true;
    GridHeaderPaint m_headerPaint = GridHeaderPaint::StyleSheet;
};

// Turns column `col` of the grid into one of the column kinds (ColKind, 0 to 18). `items`:
// the drop-down kind's items, tab-separated. The grid's Row is kept; Col stays on the column.
void SpreadSetColumn(Grid* grid, int col, int kind, const QString& items = QString());

// The general colour scheme, and the scheme of the menu item editor and its windows. A grid's
// repaint state is the same afterwards; a failure writes one line to log channel "1".
void 스프레드_색상초기화41_F(Grid* grid);
void 스프레드_색상초기화7(Grid* grid);
