#pragma once
#include "catalogue/separators.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <array>
#include <utility>

// A fresh number for every set of rows a table gets. Never reset: a cache keyed on it
// must never mistake a new set of rows for one it has seen.
inline quint64 NextCatalogueGeneration() {
    static quint64 counter = 0;
    return ++counter;
}

// A table of texts read by row first and column second, with a fixed number of columns.
// Readers get references into the one instance; only the loaders replace the rows. Column 0
// holds the record's number on the server, NameColumn the name it is known by.
template <int Columns, int NameColumn>
class CatalogueTable {
public:
    static constexpr int ColumnCount = Columns;
    static constexpr int NumberColumn = 0;
    using Row = std::array<QString, Columns>;

    // The record gives a name (UsableCatalogueName).
    static bool Named(const Row& row) { return UsableCatalogueName(row[NameColumn]); }

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // row in [0, rowCount()), column in [0, ColumnCount).
    const QString& at(int row, int column) const { return m_rows[row][column]; }
    const Row& row(int row) const { return m_rows[row]; }
    const QVector<Row>& rows() const { return m_rows; }

    // The loaders' writes: a whole new set of rows in one step, or none. whole: the reply
    // they came from held every row and field closed (see wholeLoad()).
    void replaceRows(QVector<Row>&& rows, bool whole = true) {
        m_rows = std::move(rows);
        m_loaded = true;
        m_whole = whole;
        m_generation = NextCatalogueGeneration();
        if (whole) replaceLastWholeRows(QVector<Row>(m_rows));
    }
    void clear() {
        m_rows.clear();
        m_generation = NextCatalogueGeneration();
    }
    // A load has filled the table since the program started (it may have left it empty).
    bool loaded() const { return m_loaded; }
    // The rows came from a reply that arrived whole: an editor may write a row's fields back.
    bool wholeLoad() const { return m_loaded && m_whole; }
    // Changes whenever the rows are replaced, so lookups built from them know when to rebuild.
    quint64 generation() const { return m_generation; }

    // The rows of the last load that came whole; null before the first. A load that is under
    // way (the table emptied first), failed or came cut never replaces them: the kitchen's
    // printers route by them, and a table that stood empty for a moment would send every
    // sheet nowhere.
    const QVector<Row>* lastWholeRows() const { return m_everWhole ? &m_lastWhole : nullptr; }
    // Changes only when lastWholeRows() does.
    quint64 lastWholeGeneration() const { return m_lastWholeGeneration; }
    // Rows of a whole load that the printers are to route by, leaving the rows the windows
    // read as they are (a load in the background must not change a list under staff's hands).
    // A record that came without a usable name (Named) is the server's fault, not a rename:
    // where the last whole rows hold a named record of its number, that record stays in its
    // place, so the lines of its items still reach their printers.
    void replaceLastWholeRows(QVector<Row>&& rows) {
        int nameless = 0;
        // Read through const references: the rows often share their data with the windows'
        // rows, and a load without a nameless record is kept without a copy.
        const QVector<Row>& last = std::as_const(m_lastWhole);
        QHash<QString, qsizetype> named;  // number -> its first named row in the last whole rows
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const QString number = std::as_const(rows)[i][NumberColumn];
            if (Named(std::as_const(rows)[i])) continue;
            if (nameless++ == 0) {
                for (qsizetype j = last.size() - 1; j >= 0; --j)
                    if (Named(last[j])) named.insert(last[j][NumberColumn], j);
            }
            const auto kept = named.constFind(number);
            if (!number.isEmpty() && kept != named.constEnd()) rows[i] = last[*kept];
        }
        m_lastWhole = std::move(rows);
        m_lastWholeNameless = nameless;
        m_lastWholeGeneration = NextCatalogueGeneration();
        m_everWhole = true;
    }
    // The records of the last whole load that came without a usable name, whether an earlier
    // record of their number stands in for them or none was ever read: until a load names them
    // the catalogue is worth loading again.
    int lastWholeNameless() const { return m_lastWholeNameless; }

private:
    QVector<Row> m_rows;
    bool m_loaded = false;
    bool m_whole = false;
    quint64 m_generation = NextCatalogueGeneration();
    QVector<Row> m_lastWhole;
    bool m_everWhole = false;
    int m_lastWholeNameless = 0;
    quint64 m_lastWholeGeneration = 0;
};

// The store's menu items, one row per item in the order the server sent them.
// No value of the 47 list columns holds "◈" (stored as "◇"), except the condensed option
// groups, which join their fields with it. The swap is for reading and routing only: a write
// sends the names back as the server wrote them, which the twin columns after the 47 keep.
class MenuTable : public CatalogueTable<58, 1> {
public:
    enum Column : int {
        Num = 0,                 // item number on the server
        Title = 1,               // item name (unescaped)
        Price = 2,               // base price
        Category = 3,            // category name (unescaped)
        Type = 4,                // "단품" or "인분"
        MenuMin = 5,             // minimum count
        Discount = 6,
        Saving = 7,              // points rate
        Round = 8,               // badge number
        Add1 = 9,                // option groups 1..5, condensed: nooption◈title◈mincount◈name◈price◈...
        Add2 = 10,
        Add3 = 11,
        Add4 = 12,
        Add5 = 13,
        MaxYN = 14,
        MaxCount = 15,
        SoldoutYN = 16,
        SoRegDate1 = 17,         // start of the sold-out period
        SoRegDate2 = 18,         // end of the sold-out period
        InfoText1 = 19,          // (unescaped)
        InfoText2 = 20,          // (unescaped)
        SoldoutYN2 = 21,         // same value as SoldoutYN
        SoldoutTO = 22,
        SoldoutZZim = 23,
        SoldoutWait = 24,
        SoldoutDelivery = 25,
        SoRegDate1b = 26,        // same value as SoRegDate1
        SoRegDate1Num = 27,
        SoRegDate1Num2 = 28,
        SoRegDate2b = 29,        // same value as SoRegDate2
        SoRegDate2Num = 30,
        SoRegDate2Num2 = 31,
        Printers = 32,           // three printer names joined by ";" (always two ";")
        HallCheck = 33,
        TOMenuYN = 34,
        ZZimMenuYN = 35,
        WaitMenuYN = 36,
        DeliveryMenuYN = 37,
        TaxCheck = 38,
        PosCategoryNumber = 39,
        PosItemNumber = 40,
        QRMenuYN = 41,
        SoldoutQR = 42,
        FirstOrderMinCount = 43, // "0" stored as "1"
        PlusOrderMinCount = 44,  // "0" stored as "1"
        PrinterFlags = 45,       // tib;tic;tid, "N;N;N" when none is sent
        CustomTitle = 46,        // (unescaped)
        // Twins of the texts a write sends back, as the server wrote them ("◈" kept), filled
        // only where the swap changed the text: empty, the list column is the server's text.
        // Read them through Written() and WrittenOptionElements().
        WrittenTitle = 47,
        WrittenCategory = 48,
        WrittenCustomTitle = 49,
        WrittenInfoText1 = 50,
        WrittenInfoText2 = 51,
        WrittenPrinters = 52,    // the "tia" part
        WrittenAdd1 = 53,        // option groups 1..5: the group's markup as the server sent it
        WrittenAdd2 = 54,
        WrittenAdd3 = 55,
        WrittenAdd4 = 56,
        WrittenAdd5 = 57,
    };

    // The twin of a column whose text a write sends back; -1 for any other column.
    static constexpr int WrittenTwin(int column) {
        switch (column) {
        case Title: return WrittenTitle;
        case Category: return WrittenCategory;
        case CustomTitle: return WrittenCustomTitle;
        case InfoText1: return WrittenInfoText1;
        case InfoText2: return WrittenInfoText2;
        case Printers: return WrittenPrinters;
        default: return column >= Add1 && column <= Add5 ? WrittenAdd1 + (column - Add1) : -1;
        }
    }
    // The text of Title, Category, CustomTitle, InfoText1, InfoText2 or Printers as the server
    // wrote it: what a write sends and what tells two categories apart.
    static const QString& Written(const Row& row, int column) {
        const QString& twin = row[WrittenTwin(column)];
        return twin.isEmpty() ? row[column] : twin;
    }
};

// The store's menu categories in the order the server sent them.
class CategoryTable : public CatalogueTable<11, 1> {
public:
    enum Column : int {
        Num = 0,          // category number on the server
        Name = 1,         // category name (unescaped), "◈" kept: compare with CatalogueText
        Discount = 2,
        Saving = 3,
        InUse = 4,        // "Y" in use, "N" hidden
        Unfolded = 5,     // "" shown folded, "O" otherwise
        TabletView = 6,
        OpenTime = 7,     // "N", "Y", "Y;start;end" or "Y;start1;end1;start2;end2"
        DisplayName = 8,  // custom display name (unescaped), the name when none is set
        // The name and display name exactly as the list gave them, filled only where escaping
        // the unescaped text again would not give them back (an older client's codes, a bare
        // "&"): a write of a name staff left sends this (CategoryTextReady).
        ListedName = 9,
        ListedDisplayName = 10,
    };
    // The column of a name's listed twin: ListedName for Name, ListedDisplayName for DisplayName.
    static constexpr int ListedTwin(int column) { return column == DisplayName ? ListedDisplayName : ListedName; }
};

static_assert(MenuTable::Num == MenuTable::NumberColumn && CategoryTable::Num == CategoryTable::NumberColumn);
static_assert(MenuTable::Title == 1 && CategoryTable::Name == 1, "the name columns the tables are declared with");

// The catalogue's shared state; a test resets it with `g_Catalogue = CatalogueGlobals{}`.
struct CatalogueGlobals {
    MenuTable g_MenuTable;
    CategoryTable g_CategoryTable;
};

extern CatalogueGlobals g_Catalogue;
