/*
 * Implements an editable table of typed cells, addressed from 1 by callers and from 0 inside the
 * model. Values are stored as text in the form the column's type keeps, and display text, colours
 * and flags are worked out from that text and the column style when asked for. The program writes
 * straight to the cells, while user edits pass through setData, which leads to cellChanged. Clicks
 * are handed on with the row's key and matched to a row again before they are emitted. Frozen
 * columns are a second view laid over the first, sharing its model and selection and kept in step
 * with it.
 */
#include "common/ui/grid.h"

#include "common/reset.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/widget_events.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QApplication>
#include <QComboBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QHash>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <algorithm>
#include <functional>
#include <memory>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// What few cells have: a picture, a background or a font size of their own. Kept apart, so
// that a grid of thousands of text rows holds per cell only its text and colour.
struct CellExtra {
    QImage picture;
    // An invalid colour means the cell has none of its own; GridModel::back then takes the row's
    // colour from the scheme.
    QColor back;
    qreal pointSize = 0;  // 0: the grid's font
};

// One cell as stored: the writers put the text into the form normalised() gives for the column's
// type, so readers such as isChecked can compare it directly. An invalid fore leaves the colour to
// the row's scheme.
struct Cell {
    QString text;
    QColor fore;
    std::unique_ptr<CellExtra> extra;

    Cell() = default;
    // The copy is deep because a unique_ptr member would otherwise make Cell uncopyable, and
    // setRows fills new rows by copying a prototype row.
    Cell(const Cell& other) : text(other.text), fore(other.fore), extra(copyOf(other.extra)) {}
    Cell& operator=(const Cell& other) {
        if (this != &other) {
            text = other.text;
            fore = other.fore;
            extra = copyOf(other.extra);
        }
        return *this;
    }
    Cell(Cell&&) noexcept = default;
    Cell& operator=(Cell&&) noexcept = default;

    QImage picture() const { return extra ? extra->picture : QImage(); }
    QColor back() const { return extra ? extra->back : QColor(); }
    qreal pointSize() const { return extra ? extra->pointSize : 0; }
    // Creates the extras on first use, so call it only to write; reading through it would cost a
    // plain cell an allocation.
    CellExtra& extras() {
        if (!extra) extra = std::make_unique<CellExtra>();
        return *extra;
    }

private:
    static std::unique_ptr<CellExtra> copyOf(const std::unique_ptr<CellExtra>& e) {
        return e ? std::make_unique<CellExtra>(*e) : nullptr;
    }
};

// Column letters as in a spreadsheet, a base-26 count without a zero digit, hence the n - 1 in
// both steps. For 28: 27 % 26 = 1 gives B, then n = 27 / 26 = 1 puts A in front, so AB; 26 gives Z
// and 0 gives an empty text.
QString columnLetters(int col) {
    QString s;
    for (int n = col; n > 0; n = (n - 1) / 26) s.prepend(QChar(u'A' + (n - 1) % 26));
    return s;
}

// A static inside the function is made on first use, so the source exists even when it is asked
// for during another file's static initialisation.
std::function<QPixmap(int)>& checkPictureSource() {
    static std::function<QPixmap(int)> source;
    return source;
}
const GlobalReset resetGrid("grid", [] { checkPictureSource() = {}; });

Qt::Alignment alignmentOf(const ColumnStyle& s) {
    Qt::Alignment a = Qt::AlignVCenter;
    switch (s.hAlign.value_or(GridHAlign::Left)) {
    case GridHAlign::Left: a |= Qt::AlignLeft; break;
    case GridHAlign::Right: a |= Qt::AlignRight; break;
    case GridHAlign::Centre: a |= Qt::AlignHCenter; break;
    }
    return a;
}

}  // namespace

// The grid's cells, column settings and colours. Rows and columns are 0-based here and
// 1-based in the Grid's interface.
class GridModel : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    std::function<void(int, int, bool)> onUserChange;  // (col, row, check toggled), 1-based
    std::function<QString(int, int)> tips;               // (col, row), 1-based
    std::function<QFont()> m_font;                       // the grid's own font

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(m_cells.size());
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : m_cols;
    }

    // Rows and the per-column lists change length inside one model reset, because the bounds
    // checks compare only with m_cols. Columns that stay keep their cells and settings; going from
    // 10 to 8 and back leaves 9 and 10 blank with default settings. A reset also makes the views
    // drop their selection and current cell.
    void setCols(int cols) {
        cols = std::max(0, cols);
        if (cols == m_cols) return;
        beginResetModel();
        m_cols = cols;
        for (auto& r : m_cells) r.resize(cols);
        m_styles.resize(cols);
        m_headings.resize(cols);
        m_locked.resize(cols, false);
        m_byPosition.resize(cols, false);
        endResetModel();
    }
    // Moves a row with its cells; the row headings stay with their places.
    void moveRow(int from, int to) {
        if (from == to || from < 1 || to < 1 || from > rowCount() || to > rowCount()) return;
        // Qt wants the row to insert before, counted while the moving row is still there. Row 2 to
        // place 5 passes source 1 and destination 5; row 5 to place 2 passes source 4 and
        // destination 1.
        beginMoveRows(QModelIndex(), from - 1, from - 1, QModelIndex(), to > from ? to : to - 1);
        std::vector<Cell> moving = std::move(m_cells[from - 1]);
        m_cells.erase(m_cells.begin() + (from - 1));
        // With the row already taken out, index to - 1 is right in both directions: B of A B C D E
        // moved to place 5 goes in at index 4 of A C D E, after E.
        m_cells.insert(m_cells.begin() + (to - 1), std::move(moving));
        endMoveRows();
    }
    void setRows(int rows) {
        rows = std::max(0, rows);
        const int now = rowCount();
        if (rows > now) {
            beginInsertRows(QModelIndex(), now, rows - 1);
            m_cells.resize(rows, std::vector<Cell>(m_cols));
            m_rowHeadings.resize(rows);
            endInsertRows();
        } else if (rows < now) {
            beginRemoveRows(QModelIndex(), rows, now - 1);
            m_cells.resize(rows);
            m_rowHeadings.resize(rows);
            endRemoveRows();
        }
    }

    // The bounds check for cells: outside the grid it gives null, which callers treat as a blank
    // cell or a reason to do nothing. The pointer holds only until rows or columns are added,
    // removed, moved or sorted.
    Cell* cell(int col, int row) {
        if (col < 1 || col > m_cols || row < 1 || row > rowCount()) return nullptr;
        return &m_cells[row - 1][col - 1];
    }
    const Cell* cell(int col, int row) const { return const_cast<GridModel*>(this)->cell(col, row); }
    void changed(int col, int row) {
        const QModelIndex i = index(row - 1, col - 1);
        Q_EMIT dataChanged(i, i);
    }
    void rowChanged(int row) { Q_EMIT dataChanged(index(row - 1, 0), index(row - 1, m_cols - 1)); }

    ColumnStyle style(int col) const { return (col >= 1 && col <= m_cols) ? m_styles[col - 1] : ColumnStyle{}; }
    // Stores the style and asks for a repaint of the column without touching the texts;
    // Grid::setColumnStyle converts them first when the type changes.
    void setStyle(int col, const ColumnStyle& s) {
        if (col < 1 || col > m_cols) return;
        m_styles[col - 1] = s;
        if (rowCount() > 0) Q_EMIT dataChanged(index(0, col - 1), index(rowCount() - 1, col - 1));
    }
    bool locked(int col) const { return col >= 1 && col <= m_cols && m_locked[col - 1]; }
    void setLocked(int col, bool on) {
        if (col >= 1 && col <= m_cols) m_locked[col - 1] = on;
    }
    bool byPosition(int col) const { return col >= 1 && col <= m_cols && m_byPosition[col - 1]; }
    void setByPosition(int col, bool on) {
        if (col >= 1 && col <= m_cols) m_byPosition[col - 1] = on;
    }

    // A stable sort of all rows; persistent indexes (the current cell, hidden rows) follow.
    void sortRows(const QList<Grid::SortKey>& keys) {
        const int n = rowCount();
        if (n < 2 || keys.isEmpty()) return;
        struct Key {
            bool numeric;
            int col;
            bool asc;
        };
        // Keys for columns the grid lacks are dropped; if none remains, all rows compare equal and
        // the order stays as it was.
        std::vector<Key> ks;
        for (const auto& k : keys)
            if (k.col >= 1 && k.col <= m_cols) ks.push_back({style(k.col).type() == GridCellType::Number, k.col, k.ascending});
        // Numbers are read once, not in every comparison.
        std::vector<std::vector<double>> nums(ks.size());
        for (size_t k = 0; k < ks.size(); ++k) {
            if (!ks[k].numeric) continue;
            nums[k].resize(n);
            // Text that is no number counts as minus infinity, so blanks come first ascending and
            // last descending.
            for (int r = 0; r < n; ++r)
                nums[k][r] = ParseGridNumber(m_cells[r][ks[k].col - 1].text).value_or(-std::numeric_limits<double>::infinity());
        }
        std::vector<int> order(n);
        for (int r = 0; r < n; ++r) order[r] = r;
        std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
            for (size_t k = 0; k < ks.size(); ++k) {
                int c = 0;
                if (ks[k].numeric) c = nums[k][a] < nums[k][b] ? -1 : (nums[k][b] < nums[k][a] ? 1 : 0);
                else c = m_cells[a][ks[k].col - 1].text.compare(m_cells[b][ks[k].col - 1].text);
                if (c != 0) return ks[k].asc ? c < 0 : c > 0;
            }
            return false;
        });
        // This signal must come before the rows move and before persistentIndexList is read: views
        // and the selection take persistent indexes in answer to it.
        Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
        std::vector<int> newPos(n);
        // The inverse of order. With order 2, 0, 1 the old row 2 comes first, so newPos[2] = 0,
        // newPos[0] = 1 and newPos[1] = 2, which is what a persistent index needs to find its row
        // again.
        for (int i = 0; i < n; ++i) newPos[order[i]] = i;
        std::vector<std::vector<Cell>> sorted(n);
        for (int i = 0; i < n; ++i) sorted[i] = std::move(m_cells[order[i]]);
        m_cells = std::move(sorted);
        const QModelIndexList from = persistentIndexList();
        QModelIndexList to;
        for (const QModelIndex& i : from) to << index(newPos[i.row()], i.column());
        changePersistentIndexList(from, to);
        Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
    // Replaces the text colour of every cell in the row, including one set for a single cell; an
    // invalid colour gives the row back to the scheme.
    void setRowFore(int row, const QColor& fore) {
        if (row < 1 || row > rowCount()) return;
        for (Cell& c : m_cells[row - 1]) c.fore = fore;
        rowChanged(row);
    }

    // Letters stand in only while no heading was set: a heading set to an empty text stays empty,
    // which is why the list holds optionals.
    QString heading(int col) const {
        if (col < 1 || col > m_cols) return QString();
        return m_headings[col - 1].value_or(columnLetters(col));
    }
    void setHeading(int col, const QString& text) {
        if (col < 1 || col > m_cols) return;
        m_headings[col - 1] = text;
        Q_EMIT headerDataChanged(Qt::Horizontal, col - 1, col - 1);
    }

    const GridColours& colours() const { return m_colours; }
    void setColours(const GridColours& c) {
        m_colours = c;
        if (rowCount() > 0 && m_cols > 0) Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, m_cols - 1));
    }

    // Stores a value as the column's type keeps it.
    static QString normalised(const ColumnStyle& s, const QString& text) {
        // Numbers keep 15 significant digits, which drops binary noise: 0.1 + 0.2 is stored as
        // 0.3. What does not parse as a number becomes blank. A check cell holds exactly 0 or 1:
        // blank, 0 and the word false in any letter case give 0, everything else gives 1.
        switch (s.type()) {
        case GridCellType::Number: {
            const auto v = ParseGridNumber(text);
            return v ? QString::number(*v, 'g', 15) : QString();
        }
        case GridCellType::CheckBox: {
            const QString t = text.trimmed();
            return (t.isEmpty() || t == u'0' || t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0)
                       ? QStringLiteral("0")
                       : QStringLiteral("1");
        }
        default:
            return text;
        }
    }

    QString display(int col, int row) const {
        const Cell* c = cell(col, row);
        if (!c) return QString();
        const ColumnStyle s = style(col);
        switch (s.type()) {
        case GridCellType::Number: {
            const auto v = ParseGridNumber(c->text);
            return v ? FormatGridNumber(*v, s) : QString();
        }
        case GridCellType::CheckBox:
        case GridCellType::Picture:
            return QString();
        case GridCellType::DropDown:
            // Here the stored text is a 0-based position in the item list: with items A, B and C,
            // 1 shows B. Text that is no number, or a position beyond the list, shows blank.
            if (byPosition(col)) {
                bool ok = false;
                const int at = c->text.toInt(&ok);
                return ok ? s.dropItems.value_or(QStringList()).value(at) : QString();
            }
            return c->text;
        default:
            return c->text;
        }
    }
    QColor back(int col, int row) const {
        const Cell* c = cell(col, row);
        return (c && c->back().isValid()) ? c->back() : GridRowBack(m_colours, row);
    }
    QColor fore(int col, int row) const {
        const Cell* c = cell(col, row);
        if (!c) return GridRowFore(m_colours, row);
        const ColumnStyle s = style(col);
        if (s.type() == GridCellType::Number) {
            const auto v = ParseGridNumber(c->text);
            // This comes before the cell's own colour, so a number the style marks in red stays
            // red even after setRowFore.
            if (v && GridNumberInRed(*v, s)) return Qt::red;
        }
        return c->fore.isValid() ? c->fore : GridRowFore(m_colours, row);
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        const Cell* c = cell(col, row);
        if (!c) return QVariant();
        switch (role) {
        case Qt::DisplayRole: return display(col, row);
        // Editors start from the stored text, not the formatted one; setEditorData needs it to
        // find the item of a position column.
        case Qt::EditRole: return c->text;
        case Qt::TextAlignmentRole: return QVariant::fromValue(alignmentOf(style(col)));
        case Qt::BackgroundRole: return back(col, row);
        case Qt::ForegroundRole: return fore(col, row);
        case Qt::FontRole:
            if (c->pointSize() > 0 && m_font) {
                QFont f = m_font();
                f.setPointSizeF(c->pointSize());
                return f;
            }
            return QVariant();
        case Qt::CheckStateRole:
            if (style(col).type() == GridCellType::CheckBox)
                return c->text == u'1' ? Qt::Checked : Qt::Unchecked;
            return QVariant();
        case Qt::DecorationRole:
            return QVariant();
        case Qt::ToolTipRole: {
            if (!tips) return QVariant();
            const QString tip = tips(col, row);
            return tip.isEmpty() ? QVariant() : QVariant(tip);
        }
        default: return QVariant();
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid()) return Qt::NoItemFlags;
        Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const int col = index.column() + 1;
        if (locked(col)) return f;
        // Check cells are not editable because they open no editor; GridDelegate::editorEvent
        // toggles them.
        switch (style(col).type()) {
        case GridCellType::EditText:
        case GridCellType::Number:
        case GridCellType::DropDown: f |= Qt::ItemIsEditable; break;
        default: break;
        }
        return f;
    }

    // Edits and check clicks of the user come through here.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override {
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        Cell* c = cell(col, row);
        // The lock holds for the user only: setText and the other writers of Grid go to the cell
        // without passing here.
        if (!c || locked(col)) return false;
        const ColumnStyle s = style(col);
        QString text;
        if (role == Qt::CheckStateRole && s.type() == GridCellType::CheckBox) {
            text = value.toInt() == Qt::Checked ? QStringLiteral("1") : QStringLiteral("0");
        } else if (role == Qt::EditRole && s.type() == GridCellType::Number) {
            // A typo must not become a blank or a 0 that a save sends: the cell keeps its value.
            const std::optional<QString> typed = TypedGridNumber(value.toString(), TypedGridRule(s));
            if (!typed) {
                refuseNumber();
                return false;
            }
            text = *typed;
        } else if (role == Qt::EditRole) {
            text = normalised(s, value.toString());
        } else {
            return false;
        }
        // An editor closed without a change ends here, so it causes no repaint and no cellChanged.
        if (text == c->text) return true;
        c->text = text;
        changed(col, row);
        // The cell is written and the views are told before the handler runs, so it reads the new
        // value. Do not use c after this call, since a handler may change the rows.
        if (onUserChange) onUserChange(col, row, role == Qt::CheckStateRole);
        return true;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) return QAbstractTableModel::headerData(section, orientation, role);
        if (orientation == Qt::Horizontal) return heading(section + 1);
        return rowHeading(section + 1);
    }

    QString rowHeading(int row) const {
        if (row < 1 || row > rowCount()) return QString();
        return m_rowHeadings[row - 1].value_or(QString::number(row));
    }
    void setRowHeading(int row, const QString& text) {
        if (row < 1 || row > rowCount()) return;
        m_rowHeadings[row - 1] = text;
        Q_EMIT headerDataChanged(Qt::Vertical, row - 1, row - 1);
    }

private:
    // The box takes the focus from the editor, whose commit would otherwise come again.
    void refuseNumber() {
        // While the box is open the repeated commit is refused silently: setData still returns
        // false and the cell keeps its value.
        if (m_refusing) return;
        m_refusing = true;
        MsgBox(kTypedNumberRefused);
        m_refusing = false;
    }

    bool m_refusing = false;
    int m_cols = 0;
    std::vector<std::vector<Cell>> m_cells;
    std::vector<ColumnStyle> m_styles;
    std::vector<std::optional<QString>> m_headings;
    std::vector<std::optional<QString>> m_rowHeadings;
    // Kept apart from the styles, so giving a column a new style neither locks nor unlocks it.
    std::vector<bool> m_locked;
    std::vector<bool> m_byPosition;
    GridColours m_colours;
};

namespace {

// Paints check and picture cells, and gives each column its editor and its word wrap.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(GridModel* model, QObject* parent) : QStyledItemDelegate(parent), m_model(model) {}

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const ColumnStyle s = m_model->style(index.column() + 1);
        if (s.wordWrap.value_or(false)) option->features |= QStyleOptionViewItem::WrapText;
        else option->features &= ~QStyleOptionViewItem::WrapText;
        // Without a selection text colour of its own, a selected cell keeps its text colour.
        if (!m_model->colours().selFore.isValid())
            option->palette.setColor(QPalette::HighlightedText, m_model->fore(index.column() + 1, index.row() + 1));
        // data() answers with a check state, so the base turns the indicator on; it is taken off
        // because paint draws the box or its picture itself.
        option->features &= ~QStyleOptionViewItem::HasCheckIndicator;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        const ColumnStyle s = m_model->style(col);
        const GridCellType type = s.type();
        if (type != GridCellType::CheckBox && type != GridCellType::Picture) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const bool selected = opt.state & QStyle::State_Selected;
        // The base painting is skipped for these two types, so the background or the selection
        // colour has to be filled in here first.
        painter->fillRect(opt.rect, selected ? opt.palette.brush(QPalette::Highlight) : QBrush(m_model->back(col, row)));
        const Cell* c = m_model->cell(col, row);
        if (!c) return;
        if (type == GridCellType::Picture) {
            paintPicture(painter, opt.rect, c->picture(), s);
            return;
        }
        const bool checked = c->text == u'1';
        // Element 0 is the picture position for an unchecked cell and element 1 for a checked one;
        // this painting reads no other element. Position 0 gives a null pixmap, and the style's
        // own box is drawn instead, 16 by 16.
        const std::array<int, 4> slots = s.checkPictures.value_or(std::array<int, 4>{0, 0, 0, 0});
        const QPixmap pic = Grid::checkPicture(slots[checked ? 1 : 0]);
        const QSize size = pic.isNull() ? QSize(16, 16) : pic.size();
        QRect box(QPoint(0, 0), size);
        if (s.checkCenter.value_or(false)) box.moveCenter(opt.rect.center());
        else box.moveTopLeft(QPoint(opt.rect.left() + 2, opt.rect.center().y() - size.height() / 2));
        if (!pic.isNull()) {
            painter->drawPixmap(box.topLeft(), pic);
            return;
        }
        QStyleOptionViewItem check = opt;
        check.rect = box;
        check.state = (opt.state & ~(QStyle::State_On | QStyle::State_Off)) | (checked ? QStyle::State_On : QStyle::State_Off);
        const QWidget* w = opt.widget;
        QStyle* style = w ? w->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, w);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const ColumnStyle s = m_model->style(index.column() + 1);
        if (s.type() == GridCellType::DropDown) {
            auto* combo = new QComboBox(parent);
            combo->setEditable(s.dropEditable.value_or(false));
            combo->addItems(s.dropItems.value_or(QStringList()));
            combo->setMaxVisibleItems(s.dropMaxRows.value_or(15));
            // Choosing an item is the change: it goes into the cell at once.
            auto* self = const_cast<GridDelegate*>(this);
            // The editor may be closed and deleted before the work runs (another cell clicked).
            QObject::connect(combo, &QComboBox::activated, self, HandedOn(self, [self, combo = QPointer<QComboBox>(combo)] {
                if (!combo) return;
                // The value is committed before the editor closes, since closing gives up the
                // combo box it is read from.
                Q_EMIT self->commitData(combo);
                Q_EMIT self->closeEditor(combo);
            }));
            return combo;
        }
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) line->setAlignment(alignmentOf(s));
        return editor;
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString value = index.data(Qt::EditRole).toString();
            combo->setCurrentIndex(m_model->byPosition(index.column() + 1) ? value.toInt() : combo->findText(value));
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }

    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // The counterpart of setEditorData: the index as text for a position column, else the
            // text, typed text included when the box is editable. It goes through
            // GridModel::setData, so the lock and cellChanged apply.
            model->setData(index,
                           m_model->byPosition(index.column() + 1) ? QString::number(combo->currentIndex())
                                                                    : combo->currentText(),
                           Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override {
        const int col = index.column() + 1;
        if (m_model->style(col).type() != GridCellType::CheckBox)
            return QStyledItemDelegate::editorEvent(event, model, option, index);
        // Mouse events go on to the view, so a click on a check cell is a click like any other.
        bool toggle = false;
        bool consumed = false;
        // A check cell toggles when the left button is released inside it, not on the press, and
        // the release is left unconsumed. Space and Select toggle too but are consumed, so the
        // view does not also act on the key; that holds for a locked column as well, where nothing
        // toggles.
        switch (event->type()) {
        case QEvent::MouseButtonRelease: {
            const auto* me = static_cast<QMouseEvent*>(event);
            toggle = me->button() == Qt::LeftButton && option.rect.contains(me->position().toPoint());
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            toggle = consumed = key == Qt::Key_Space || key == Qt::Key_Select;
            break;
        }
        default:
            return false;
        }
        if (toggle && !m_model->locked(col)) {
            const bool checked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
            // Written through setData like any edit, so the new state reaches cellChanged and
            // buttonClicked by the same path.
            model->setData(index, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        }
        return consumed;
    }

private:
    static void paintPicture(QPainter* painter, const QRect& rect, const QImage& picture, const ColumnStyle& s) {
        if (picture.isNull()) return;
        QSize size = picture.size();
        // A 100 x 50 picture in a 60 x 60 cell becomes 60 x 30 with the scale kept and 60 x 60
        // without; not stretched, it keeps its 100 x 50.
        if (s.pictStretch.value_or(false))
            size = size.scaled(rect.size(), s.pictMaintainScale.value_or(false) ? Qt::KeepAspectRatio : Qt::IgnoreAspectRatio);
        QRect target(QPoint(0, 0), size);
        if (s.pictCenter.value_or(false)) target.moveCenter(rect.center());
        else target.moveTopLeft(rect.topLeft());
        painter->save();
        // A picture larger than the cell would otherwise run over its neighbours.
        painter->setClipRect(rect);
        painter->setRenderHint(QPainter::SmoothPixmapTransform, true);
        painter->drawImage(target, picture);
        painter->restore();
    }

    GridModel* m_model;
};

// Column headings drawn by the grid itself: a solid fill (the menu-settings windows) or the
// order boards' gradient, one pixel line at a time; the text in black, centred on one line,
// in the header's own font.
class PaintedHeader : public QHeaderView {
public:
    PaintedHeader(GridHeaderPaint paint, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_paint(paint) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (!rect.isValid()) return;
        painter->save();
        if (m_paint == GridHeaderPaint::Solid) {
            painter->fillRect(rect, HeaderFillColour(m_paint));
        } else {
            const int h = rect.height();
            for (int y = 0; y < h; ++y)
                painter->fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1), HeaderLineColour(m_paint, y, h));
        }
        painter->setPen(Qt::black);
        painter->setFont(font());
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
    }

private:
    GridHeaderPaint m_paint;
};

// The heading of the row-heading column, over the grid's corner button, painted in the grid's
// heading style; it follows the corner's size.
class CornerHeading : public QWidget {
public:
    CornerHeading(QWidget* corner, const Grid* grid) : QWidget(corner), m_grid(grid) {
        setObjectName(QStringLiteral("cornerHeading"));
        // Clicks fall through to the corner button, whose double-click Grid::eventFilter turns
        // into that of cell (0, 0).
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(corner->rect());
        corner->installEventFilter(this);
    }
    QString text;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::Resize) setGeometry(static_cast<QWidget*>(watched)->rect());
        return QWidget::eventFilter(watched, e);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        if (const Grid::HeadingPainter& owner = m_grid->headingPainter()) {
            const Grid::HeadingCell corner{0, 1, 1, std::max(1, m_grid->headerRows())};
            p.save();
            owner(p, corner, rect(), text);
            p.restore();
            return;
        }
        const GridHeaderPaint paint = m_grid->headerPaint();
        const int h = height();
        if (paint == GridHeaderPaint::Solid || paint == GridHeaderPaint::StyleSheet)
            p.fillRect(rect(), paint == GridHeaderPaint::Solid ? HeaderFillColour(paint) : palette().button().color());
        else
            for (int y = 0; y < h; ++y) p.fillRect(QRect(0, y, width(), 1), HeaderLineColour(paint, y, h));
        p.setPen(Qt::black);
        p.setFont(m_grid->horizontalHeader()->font());
        p.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text);
    }

private:
    const Grid* m_grid;
};

// Heading rows drawn cell by cell: a span is one rectangle over its columns (those this
// header shows) and heading rows, painted by the owning window or, without its painter,
// flat in the button colour with the text centred.
class SpanHeader : public QHeaderView {
public:
    SpanHeader(const Grid* grid, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), m_grid(grid) {
        // A header made directly is not clickable, and without this the sectionClicked that
        // wireHeading listens to would not come.
        setSectionsClickable(true);
        setHighlightSections(false);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(viewport());
        const int rows = std::max(1, m_grid->headerRows());
        const int h = viewport()->height();
        // Each shown column goes through the heading rows and paints a span only from its top row
        // and first shown column; the other cells it covers are left out by the two tests that
        // continue.
        for (int s = 0; s < count(); ++s) {
            if (isSectionHidden(s)) continue;
            const int col = s + 1;
            for (int hr = 1; hr <= rows; ++hr) {
                const Grid::HeadingCell cell = m_grid->headingCell(col, hr);
                if (cell.row != hr) continue;  // covered by the span above
                int first = -1, left = 0, right = 0;
                for (int c = cell.col; c < cell.col + cell.cols; ++c) {
                    const int sec = c - 1;
                    // Hidden columns add no width. In the frozen view the unfrozen columns are
                    // hidden, so it draws just its own part of a span that crosses the border.
                    if (sec < 0 || sec >= count() || isSectionHidden(sec)) continue;
                    if (first < 0) {
                        first = c;
                        left = sectionViewportPosition(sec);
                    }
                    right = sectionViewportPosition(sec) + sectionSize(sec);
                }
                // For a span over columns 3 to 5 with 3 hidden, first is 4, so it is painted once,
                // when the loop is at column 4.
                if (first != col) continue;  // painted from the span's first shown column
                // Multiplying before dividing lets the rows meet without a gap: 41 pixels in two
                // rows give 0 to 20 and 20 to 41. A span reaching below the last heading row is
                // cut off there.
                const int top = (hr - 1) * h / rows;
                const int bottom = std::min(rows, hr - 1 + cell.rows) * h / rows;
                const QRect rect(left, top, right - left, bottom - top);
                const QString text = m_grid->columnHeading(cell.col, cell.row);
                p.save();
                p.setClipRect(rect);
                if (const Grid::HeadingPainter& owner = m_grid->headingPainter()) {
                    owner(p, cell, rect, text);
                } else {
                    p.fillRect(rect, palette().button());
                    p.setPen(palette().mid().color());
                    p.drawRect(rect.adjusted(0, 0, -1, -1));
                    p.setPen(palette().buttonText().color());
                    p.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
                }
                p.restore();
            }
        }
    }

private:
    const Grid* m_grid;
};

}  // namespace

void Grid::setCornerHeading(const QString& text) {
    m_corner = text;
    auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (!corner) return;
    // The cast relies on CornerHeading being the one widget under the corner with this object
    // name; nothing else there may take it.
    auto* heading = static_cast<CornerHeading*>(corner->findChild<QWidget*>(QStringLiteral("cornerHeading")));
    if (!heading) heading = new CornerHeading(corner, this);
    heading->text = text;
    heading->update();
}

Grid::Grid(QWidget* parent) : QTableView(parent), m_model(new GridModel(this)) {
    setModel(m_model);
    setItemDelegate(new GridDelegate(m_model, this));
    m_model->m_font = [this] { return font(); };
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    setWordWrap(true);
    m_model->onUserChange = [this](int col, int row, bool check) {
        // The click of a check is handed on with the row's key, while cellChanged goes out at
        // once. If a handler reloads or sorts the list in between, buttonClicked still names the
        // row that was clicked, or is dropped when that row is gone.
        if (check)
            HandOn(this, [this, clicked = clickedCell(col, row)] {
                if (const std::optional<int> now = rowNow(clicked)) Q_EMIT buttonClicked(clicked.col, *now);
            });
        Q_EMIT cellChanged(col, row);
    };
    wireClicks(this);
    wireHeading(horizontalHeader());
    const auto rowHeading = [this](int s) { return clickedCell(0, s + 1); };
    connect(verticalHeader(), &QHeaderView::sectionClicked, this,
            HandedOn(this, rowHeading, [this](const ClickedCell& c) {
                if (const std::optional<int> now = rowNow(c)) Q_EMIT cellClicked(0, *now);
            }));
    connect(verticalHeader(), &QHeaderView::sectionDoubleClicked, this,
            HandedOn(this, rowHeading, [this](const ClickedCell& c) {
                if (const std::optional<int> now = rowNow(c)) Q_EMIT cellDoubleClicked(0, *now);
            }));
    // The corner over the row headings is a command of its own in some windows (a double-click
    // exports the list), so its double-click reaches the window as that of cell (0, 0).
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) corner->installEventFilter(this);
    setColours(GridColours{});
}

bool Grid::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonDblClick && static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton &&
        qobject_cast<QAbstractButton*>(watched) && watched->parent() == this)
        HandOn(this, [this] { Q_EMIT cellDoubleClicked(0, 0); });
    return QTableView::eventFilter(watched, e);
}

// A column heading's clicks are those of row 0 of its column.
void Grid::wireHeading(QHeaderView* header) {
    connect(header, &QHeaderView::sectionClicked, this, HandedOn(this, [this](int s) { Q_EMIT cellClicked(s + 1, 0); }));
    connect(header, &QHeaderView::sectionDoubleClicked, this,
            HandedOn(this, [this](int s) { Q_EMIT cellDoubleClicked(s + 1, 0); }));
}

void Grid::wireClicks(QTableView* view) {
    // The cell is recorded with its key when the click comes and turned into a row when the
    // handed-on work runs. The frozen view is wired through here too, so both views give the same
    // signals.
    const auto cell = [this](const QModelIndex& i) { return clickedCell(i.column() + 1, i.row() + 1); };
    connect(view, &QTableView::clicked, this, HandedOn(this, cell, [this](const ClickedCell& c) {
                if (const std::optional<int> now = rowNow(c)) Q_EMIT cellClicked(c.col, *now);
            }));
    connect(view, &QTableView::doubleClicked, this, HandedOn(this, cell, [this](const ClickedCell& c) {
                if (const std::optional<int> now = rowNow(c)) Q_EMIT cellDoubleClicked(c.col, *now);
            }));
}

// Remembers the key text beside the row when a key column is set. Headings, with row 0, and rows
// outside the grid carry no key.
Grid::ClickedCell Grid::clickedCell(int col, int row) const {
    ClickedCell c{col, row, std::nullopt};
    if (m_keyCol > 0 && row >= 1 && row <= maxRows()) c.key = text(m_keyCol, row);
    return c;
}

// Finds where a clicked row is now. If row 3 was clicked with key K7 and a new row 1 then pushes
// it down, row 3 holds another key and findRow gives 4. A row whose key is gone gives nothing, so
// its click is dropped. A cell without a key keeps its old number.
std::optional<int> Grid::rowNow(const ClickedCell& cell) const {
    if (!cell.key) return cell.row;
    if (cell.row <= maxRows() && text(m_keyCol, cell.row) == *cell.key) return cell.row;
    // A blank key would match the first blank row, so it counts only while its row still stands in
    // place.
    const int row = cell.key->isEmpty() ? 0 : findRow(m_keyCol, *cell.key);
    return row > 0 ? std::optional<int>(row) : std::nullopt;
}

void Grid::setHeaderRows(int rows) {
    rows = std::clamp(rows, 1, 2);
    const int oneRow = std::max(horizontalHeader()->sizeHint().height() / std::max(1, m_headerRows), 20);
    m_headerRows = rows;
    // The span header goes in first, since the fixed height belongs to the header object in place
    // at that moment.
    installSpanHeader(this);
    horizontalHeader()->setFixedHeight(oneRow * rows);
    updateFrozen();
}

void Grid::setColumnHeading(int col, int headerRow, const QString& text) {
    // Heading row 1 lives in the model, its column 0 in m_corner, and the second row in
    // m_headings2. The model knows nothing of that second row and sends no change signal for it,
    // hence the explicit update.
    if (headerRow == 1 && col == 0) setCornerHeading(text);
    else if (headerRow == 1) setColumnHeading(col, text);
    else m_headings2.insert(col, text);
    horizontalHeader()->viewport()->update();
}

QString Grid::columnHeading(int col, int headerRow) const {
    if (headerRow == 1) return col == 0 ? m_corner : columnHeading(col);
    return m_headings2.value(col);
}

void Grid::addHeadingSpan(int col, int headerRow, int cols, int rows) {
    m_spans.append(HeadingCell{col, headerRow, std::max(1, cols), std::max(1, rows)});
    horizontalHeader()->viewport()->update();
}

Grid::HeadingCell Grid::headingCell(int col, int headerRow) const {
    // Spans are tried in the order they were added, so the earlier of two overlapping ones wins.
    // Any covered cell gives the whole span; a cell in none is a span of its own.
    for (const HeadingCell& s : m_spans)
        if (col >= s.col && col < s.col + s.cols && headerRow >= s.row && headerRow < s.row + s.rows) return s;
    return HeadingCell{col, headerRow, 1, 1};
}

void Grid::setHeadingPainter(HeadingPainter painter) {
    m_headingPainter = std::move(painter);
    // Only a span header and the corner heading call the painter, so the headers of both views are
    // replaced and the corner's heading is made if it was not there.
    installSpanHeader(this);
    if (m_frozen) installSpanHeader(m_frozen);
    if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!corner->findChild<QWidget*>(QStringLiteral("cornerHeading"))) setCornerHeading(m_corner);
        corner->update();
    }
}

// The heading of a view becomes a span header; section sizes and the hidden ones are kept.
void Grid::installSpanHeader(QTableView* view) {
    QHeaderView* old = view->horizontalHeader();
    if (dynamic_cast<SpanHeader*>(old)) return;
    auto* header = new SpanHeader(this, view);
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setFont(old->font());
    QList<int> widths;
    QList<bool> hidden;
    for (int i = 0; i < old->count(); ++i) {
        // Read before the swap, because setHorizontalHeader lets go of the old header, and applied
        // after it, because the new header has no sections until the view gives it the model.
        widths << old->sectionSize(i);
        hidden << old->isSectionHidden(i);
    }
    header->setHidden(old->isHidden());
    // Equal limits mean the height was fixed; a header free to size itself stays free.
    if (old->minimumHeight() == old->maximumHeight()) header->setFixedHeight(old->height());
    view->setHorizontalHeader(header);
    for (int i = 0; i < widths.size(); ++i) {
        header->resizeSection(i, widths[i]);
        header->setSectionHidden(i, hidden[i]);
    }
    wireHeading(header);
    // Widths are led by the main view: resizing one of its frozen columns sets the same column in
    // the overlay, and the overlay's edge moves along.
    if (view == this) {
        connect(header, &QHeaderView::sectionResized, this, [this](int i, int, int size) {
            if (m_frozen && i < m_frozenCols) m_frozen->setColumnWidth(i, size);
            updateFrozen();
        });
    }
}

void Grid::setFrozenCols(int cols) {
    m_frozenCols = std::max(0, cols);
    if (!m_frozen && m_frozenCols > 0) {
        m_frozen = new QTableView(this);
        m_frozen->setObjectName(QStringLiteral("frozenColumns"));
        m_frozen->setModel(m_model);
        m_frozen->setItemDelegate(new GridDelegate(m_model, m_frozen));
        QItemSelectionModel* own = m_frozen->selectionModel();
        m_frozen->setSelectionModel(selectionModel());  // one current cell and selection for both
        // setSelectionModel does not delete the model it replaces, so the view's first one is
        // removed here.
        delete own;
        m_frozen->verticalHeader()->hide();
        m_frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_frozen->setVerticalScrollMode(verticalScrollMode());
        m_frozen->setFrameShape(QFrame::NoFrame);
        m_frozen->setWordWrap(wordWrap());
        m_frozen->setStyleSheet(styleSheet());
        m_frozen->setFont(font());
        if (dynamic_cast<SpanHeader*>(horizontalHeader()))
            installSpanHeader(m_frozen);
        else
            matchFrozenHeader();
        wireClicks(m_frozen);
        connect(verticalHeader(), &QHeaderView::sectionResized, m_frozen,
                [this](int i, int, int size) { m_frozen->setRowHeight(i, size); });
        // Each bar follows the other. setValue sends valueChanged only for a new value, so the
        // exchange comes to rest by itself.
        connect(m_frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
                &QAbstractSlider::setValue);
        connect(verticalScrollBar(), &QAbstractSlider::valueChanged, m_frozen->verticalScrollBar(),
                &QAbstractSlider::setValue);
        viewport()->stackUnder(m_frozen);
    }
    if (m_frozen) {
        // Taken over on every call, since the main view's settings may have changed after the
        // overlay was made.
        m_frozen->setSelectionBehavior(selectionBehavior());
        m_frozen->setEditTriggers(editTriggers());
        m_frozen->setVisible(m_frozenCols > 0);
    }
    syncFrozenColumns();
    updateFrozen();
}

void Grid::syncFrozenColumns() {
    if (!m_frozen) return;
    for (int i = 0; i < maxCols(); ++i) {
        // With 2 frozen columns of 5 the overlay hides 3 to 5, and also hides 1 or 2 when the main
        // view does.
        m_frozen->setColumnHidden(i, i >= m_frozenCols || isColumnHidden(i));
        if (i < m_frozenCols) m_frozen->setColumnWidth(i, columnWidth(i));
    }
}

void Grid::updateFrozen() {
    if (!m_frozen || m_frozenCols == 0) return;
    int width = 0;
    for (int i = 0; i < m_frozenCols && i < maxCols(); ++i)
        if (!isColumnHidden(i)) width += columnWidth(i);
    m_frozen->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    m_frozen->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    // Starts right of the frame and the row headings and covers the column heading plus the
    // viewport in height. With a frame of 1 and row headings 40 wide, the left edge is 41.
    m_frozen->setGeometry(frameWidth() + (verticalHeader()->isHidden() ? 0 : verticalHeader()->width()), frameWidth(),
                          width, viewport()->height() + (horizontalHeader()->isHidden() ? 0 : horizontalHeader()->height()));
    m_frozen->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void Grid::resizeEvent(QResizeEvent* e) {
    QTableView::resizeEvent(e);
    updateFrozen();
}

// The base goes first here and in resizeEvent, so the overlay is measured against the new
// viewport. Qt also calls this when headings or scroll bars change, without a resize of the grid.
void Grid::updateGeometries() {
    QTableView::updateGeometries();
    updateFrozen();
}

void Grid::setRowSelectMode(bool on) {
    m_rowSelect = on;
    // Whole-row selection and editing exclude each other: the row mode takes away every trigger
    // that opens an editor, in both views.
    const auto triggers = on ? QAbstractItemView::NoEditTriggers
                             : (QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                QAbstractItemView::AnyKeyPressed);
    for (QTableView* v : {static_cast<QTableView*>(this), m_frozen}) {
        if (!v) continue;
        v->setSelectionBehavior(on ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
        v->setEditTriggers(triggers);
    }
}

void Grid::setRowVisible(int row, bool visible) {
    if (row < 1 || row > maxRows()) return;
    setRowHidden(row - 1, !visible);
    // Hidden rows belong to each view, not to the model, so the overlay has to be told too, or its
    // rows would slip out of line.
    if (m_frozen) m_frozen->setRowHidden(row - 1, !visible);
}

bool Grid::isRowVisible(int row) const { return row >= 1 && row <= maxRows() && !isRowHidden(row - 1); }

void Grid::setColVisible(int col, bool visible) {
    if (col < 1 || col > maxCols()) return;
    setColumnHidden(col - 1, !visible);
    syncFrozenColumns();
    updateFrozen();
}

bool Grid::isColVisible(int col) const { return col >= 1 && col <= maxCols() && !isColumnHidden(col - 1); }

void Grid::sortRows(const QList<SortKey>& keys) { m_model->sortRows(keys.mid(0, 3)); }

void Grid::setRowFore(int row, const QColor& fore) { m_model->setRowFore(row, fore); }

void Grid::setDropDownByPosition(int col, bool on) { m_model->setByPosition(col, on); }
bool Grid::dropDownByPosition(int col) const { return m_model->byPosition(col); }

int Grid::maxCols() const { return m_model->columnCount(); }
void Grid::setMaxCols(int cols) { m_model->setCols(cols); }
int Grid::maxRows() const { return m_model->rowCount(); }
void Grid::setMaxRows(int rows) { m_model->setRows(rows); }
// Columns with their styles and headings stay; headings set for single rows go with the rows.
void Grid::clearRows() { m_model->setRows(0); }
void Grid::moveRow(int from, int to) { m_model->moveRow(from, to); }

// A write by the program: it ignores the lock and sends no cellChanged, so filling a grid does not
// set off the handlers of user edits. Text that is no number blanks a number cell without the
// message a user would get.
void Grid::setText(int col, int row, const QString& text) {
    Cell* c = m_model->cell(col, row);
    if (!c) return;
    c->text = GridModel::normalised(m_model->style(col), text);
    m_model->changed(col, row);
}

QString Grid::text(int col, int row) const {
    const Cell* c = m_model->cell(col, row);
    return c ? c->text : QString();
}

void Grid::setNumber(int col, int row, double value) { setText(col, row, QString::number(value, 'g', 15)); }

std::optional<double> Grid::number(int col, int row) const { return ParseGridNumber(text(col, row)); }

void Grid::setChecked(int col, int row, bool checked) {
    setText(col, row, checked ? QStringLiteral("1") : QStringLiteral("0"));
}

bool Grid::isChecked(int col, int row) const { return text(col, row) == u'1'; }

void Grid::setPicture(int col, int row, const QImage& picture) {
    Cell* c = m_model->cell(col, row);
    if (!c) return;
    // Clearing a cell that has no extras is already done; going on would allocate some for
    // nothing.
    if (picture.isNull() && !c->extra) return;
    c->extras().picture = picture;
    m_model->changed(col, row);
}

QImage Grid::picture(int col, int row) const {
    const Cell* c = m_model->cell(col, row);
    return c ? c->picture() : QImage();
}

QString Grid::displayText(int col, int row) const { return m_model->display(col, row); }

void Grid::setCellColours(int col, int row, const QColor& back, const QColor& fore) {
    Cell* c = m_model->cell(col, row);
    // Equal colours send no repaint, so a list that colours its cells again on each reload stays
    // still.
    if (!c || (c->back() == back && c->fore == fore)) return;
    // The extras are made only for a real background, but existing ones are also given an invalid
    // colour, which clears the old background.
    if (back.isValid() || c->extra) c->extras().back = back;
    c->fore = fore;
    m_model->changed(col, row);
}

void Grid::setRowFontSize(int row, qreal points) {
    for (int col = 1; col <= maxCols(); ++col) {
        Cell* c = m_model->cell(col, row);
        // Cells already at that size are left alone, so 0 on a plain row allocates nothing; on an
        // enlarged row it returns the cells to the grid's font.
        if (!c || c->pointSize() == points) continue;
        c->extras().pointSize = points;
        m_model->changed(col, row);
    }
}

qreal Grid::rowFontSize(int row) const {
    const Cell* c = m_model->cell(1, row);
    return c && c->pointSize() > 0 ? c->pointSize() : font().pointSizeF();
}

QColor Grid::cellBack(int col, int row) const { return m_model->back(col, row); }
QColor Grid::cellFore(int col, int row) const { return m_model->fore(col, row); }

// Writes a whole row and sends one signal for it, or none if nothing differs. With 3 texts in a
// grid of 5 columns, columns 4 and 5 keep their texts, yet the colours are set in all 5. Like
// setText it passes the lock by and reports no cellChanged.
bool Grid::writeRow(int row, const QStringList& texts, const QColor& fore, const QHash<int, QColor>& cellFore) {
    if (row < 1 || row > maxRows()) return false;
    bool changed = false;
    for (int col = 1; col <= maxCols(); ++col) {
        Cell* c = m_model->cell(col, row);
        if (col <= texts.size()) {
            const QString text = GridModel::normalised(m_model->style(col), texts.at(col - 1));
            if (c->text != text) {
                c->text = text;
                changed = true;
            }
        }
        const QColor f = cellFore.value(col, fore);
        if (c->fore != f) {
            c->fore = f;
            changed = true;
        }
    }
    if (changed) m_model->rowChanged(row);
    return changed;
}

// Looks from the top through the stored texts, hidden rows included, and gives the first match or
// 0. For a number column the key has to be in stored form, 1500 and not 1,500.
int Grid::findRow(int col, const QString& key) const {
    for (int r = 1; r <= maxRows(); ++r) {
        const Cell* c = m_model->cell(col, r);
        if (c && c->text == key) return r;
    }
    return 0;
}

int Grid::activeRow() const {
    const QModelIndex i = currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

void Grid::setActiveRow(int row) {
    if (row < 1 || row > maxRows()) {
        setCurrentIndex(QModelIndex());
        return;
    }
    // Read before selectRow, which can move the current cell; the new current cell keeps this
    // column, or takes the first when there was none.
    const QModelIndex now = currentIndex();
    selectRow(row - 1);
    setCurrentIndex(m_model->index(row - 1, now.isValid() ? now.column() : 0));
}

void Grid::setCellTips(std::function<QString(int col, int row)> provider) { m_model->tips = std::move(provider); }

void Grid::setGradientHeader(bool on) {
    if (on == gradientHeader()) return;
    setHeaderPaint(on ? GridHeaderPaint::BoardGradient : GridHeaderPaint::StyleSheet);
}

void Grid::setColumnHeading(int col, const QString& text) { m_model->setHeading(col, text); }
QString Grid::columnHeading(int col) const { return m_model->heading(col); }
void Grid::setRowHeading(int row, const QString& text) { m_model->setRowHeading(row, text); }
QString Grid::rowHeading(int row) const { return m_model->rowHeading(row); }

void Grid::setHeaderPaint(GridHeaderPaint paint) {
    m_headerPaint = paint;
    // The look is part of the header's class, so changing it means a new header object that takes
    // over font, widths, visibility and a fixed height from the old one.
    QHeaderView* old = horizontalHeader();
    QHeaderView* header = paint == GridHeaderPaint::StyleSheet ? new QHeaderView(Qt::Horizontal, this)
                                                               : new PaintedHeader(paint, this);
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setFont(old->font());
    QList<int> widths;
    for (int i = 0; i < old->count(); ++i) widths << old->sectionSize(i);
    header->setHidden(old->isHidden());
    // A heading given a fixed height keeps it.
    if (old->minimumHeight() == old->maximumHeight()) header->setFixedHeight(old->maximumHeight());
    header->setHighlightSections(false);
    setHorizontalHeader(header);
    for (int i = 0; i < widths.size(); ++i) header->resizeSection(i, widths[i]);
    wireHeading(header);
    if (m_frozen && !dynamic_cast<SpanHeader*>(m_frozen->horizontalHeader())) matchFrozenHeader();
}

// The frozen columns sit over the grid's own heading, so their heading takes the same look;
// otherwise the first columns' headings would show the plain style while the rest are painted.
void Grid::matchFrozenHeader() {
    QHeaderView* old = m_frozen->horizontalHeader();
    QHeaderView* header = m_headerPaint == GridHeaderPaint::StyleSheet ? new QHeaderView(Qt::Horizontal, m_frozen)
                                                                       : new PaintedHeader(m_headerPaint, m_frozen);
    header->setDefaultSectionSize(old->defaultSectionSize());
    // The font comes from the main heading, not from the replaced frozen one, so both parts of the
    // heading match.
    header->setFont(horizontalHeader()->font());
    header->setHighlightSections(false);
    header->setHidden(old->isHidden());
    if (old->minimumHeight() == old->maximumHeight()) header->setFixedHeight(old->height());
    QList<int> widths;
    QList<bool> hidden;
    for (int i = 0; i < old->count(); ++i) {
        widths << old->sectionSize(i);
        hidden << old->isSectionHidden(i);
    }
    m_frozen->setHorizontalHeader(header);
    for (int i = 0; i < widths.size(); ++i) {
        header->resizeSection(i, widths[i]);
        header->setSectionHidden(i, hidden[i]);
    }
    wireHeading(header);
    // Comes last, because the widths just carried over are the old frozen ones; the main view's
    // have the final word.
    syncFrozenColumns();
}

ColumnStyle Grid::columnStyle(int col) const { return m_model->style(col); }

void Grid::setColumnStyle(int col, const ColumnStyle& style) {
    // Values already in the column are kept as the new type keeps them.
    if (m_model->style(col).type() != style.type()) {
        // Converted in place without a signal per cell; setStyle below repaints the column. The
        // change is one-way: text made blank by a number style does not return with the old type.
        for (int r = 1; r <= maxRows(); ++r)
            if (Cell* c = m_model->cell(col, r)) c->text = GridModel::normalised(style, c->text);
    }
    m_model->setStyle(col, style);
}

// Gives a column width at which the texts are drawn whole on one line, found by asking the style
// and a text layout instead of adding up fixed margins. An empty list gives 0.
int Grid::wholeTextWidth(int col, const QStringList& texts) const {
    QStyleOptionViewItem option;
    initViewItemOption(&option);
    const ColumnStyle s = columnStyle(col);
    option.features |= QStyleOptionViewItem::HasDisplay;
    if (s.wordWrap.value_or(false)) option.features |= QStyleOptionViewItem::WrapText;
    option.displayAlignment = alignmentOf(s);
    const QStyle* look = style();
    // The style takes its focus-frame margin off each side of the text rectangle before it lays
    // the text out, and cuts a line (or wraps it, in a wrapping column) that its layout finds
    // wider than what is left, fractions of a pixel included.
    const int margin = look->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int gridLine = showGrid() ? 1 : 0;
    const auto drawnWhole = [&](const QString& text, int width) {
        option.rect = QRect(0, 0, width - gridLine, verticalHeader()->defaultSectionSize());
        option.text = text;
        const int room = look->subElementRect(QStyle::SE_ItemViewItemText, &option, this).width() - 2 * margin;
        QTextOption wrap;
        // Only a wrapping column breaks between words; in others a second line can come from a
        // line break in the text alone.
        wrap.setWrapMode(option.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
        QTextLayout layout(text, option.font);
        layout.setTextOption(wrap);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (first.isValid()) first.setLineWidth(room);
        const bool oneLine = !layout.createLine().isValid();
        layout.endLayout();
        return oneLine && (!first.isValid() || first.naturalTextWidth() <= room);
    };
    // The widest texts first: a text no wider than the widest found less what the style took
    // beyond any text's own width so far cannot need more, and is not laid out.
    const QFontMetricsF metrics(option.font);
    std::vector<std::pair<int, qsizetype>> least;  // each text's width before the style's own part
    least.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        least.emplace_back(int(std::ceil(metrics.horizontalAdvance(texts.at(i)))) + 2 * margin + gridLine, i);
    std::sort(least.begin(), least.end(), std::greater<>());
    int widest = 0, styleTook = 0;
    for (const auto& [from, i] : least) {
        // With widest at 62 and styleTook at 4, a text starting from 50 needs about 54; as the
        // list is falling, neither it nor the rest is tried.
        if (widest > 0 && from + styleTook < widest) break;
        // From the text's own width up, a pixel at a time: the style's rectangle may take more
        // than its margins at some widths. A text no width holds on one line (a line break in
        // it) stops the search soon.
        int width = from;
        // With margin 3 and a grid line, a text 50.2 wide starts at 51 + 6 + 1 = 58. If the style
        // takes 4 pixels more, the loop stops at 62 and styleTook becomes 4. After 64 tries it
        // gives up and the width reached is used.
        for (int tries = 0; tries < 64 && !drawnWhole(texts.at(i), width); ++tries) ++width;
        widest = std::max(widest, width);
        styleTook = std::max(styleTook, width - from);
    }
    return widest;
}

void Grid::setColumnLocked(int col, bool locked) { m_model->setLocked(col, locked); }
bool Grid::isColumnLocked(int col) const { return m_model->locked(col); }

void Grid::setReDraw(bool on) {
    // A plain switch, not a counter: one call with true turns painting on again however often it
    // was turned off. Code that holds it for a while has to put back the state it found, as
    // applyScheme does.
    if (on == m_reDraw) return;
    m_reDraw = on;
    setUpdatesEnabled(on);
    if (on) viewport()->update();
}

const GridColours& Grid::colours() const { return m_model->colours(); }

void Grid::setColours(const GridColours& colours) {
    // The model needs the colours for cells without their own, and the view for its style sheet;
    // the overlay is a view of its own and gets the same sheet.
    m_model->setColours(colours);
    setStyleSheet(GridStyleSheet(colours));
    if (m_frozen) m_frozen->setStyleSheet(styleSheet());
}

void Grid::setCheckPictureSource(std::function<QPixmap(int)> source) { checkPictureSource() = std::move(source); }

QPixmap Grid::checkPicture(int position) {
    // The source is shared by all grids. Without one, or at position 0 and below, the null pixmap
    // makes the delegate draw the style's box.
    const auto& source = checkPictureSource();
    return (source && position > 0) ? source(position) : QPixmap();
}

void SpreadSetColumn(Grid* grid, int col, int kind, const QString& items) {
    if (!grid) return;
    // The current row is put back at the end, while the current column stays at col.
    const int row = grid->row();
    grid->setRow(-1);
    grid->setCol(col);
    // Starts from the column's present style; when ApplyColumnKind returns false the column stays
    // as it was.
    ColumnStyle style = grid->columnStyle(col);
    if (ApplyColumnKind(style, kind, items)) grid->setColumnStyle(col, style);
    grid->setRow(row);
}

namespace {

void applyScheme(Grid* grid, const QString& routine, const GridColours& colours) {
    if (!grid) {
        // The grid's name cannot be read either; the line goes out without it.
        WriteLog(GridSchemeErrorLine(routine, QString(), 1, 91,
                                     QStringLiteral("Object variable or With block variable not set")),
                 QStringLiteral("1"));
        return;
    }
    // Painting is held while the colours and the style sheet change, then returned to the state
    // found: a caller that had it off keeps it off.
    const bool reDraw = grid->reDraw();
    if (reDraw) grid->setReDraw(false);
    grid->setColours(colours);
    grid->setReDraw(reDraw);
}

}  // namespace

// This and the next routine differ only in their colours; the name is passed on for the log line
// written when there is no grid.
void 스프레드_색상초기화41_F(Grid* grid) {
    applyScheme(grid, QStringLiteral("스프레드_색상초기화41_F"), GeneralGridColours());
}

void 스프레드_색상초기화7(Grid* grid) {
    applyScheme(grid, QStringLiteral("스프레드_색상초기화7"), MenuEditorGridColours());
}

