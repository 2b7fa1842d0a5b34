#pragma once
#include "catalogue/order_text.h"
#include "common/server_request.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// How a board loads one of its orders by itself (its detail reply, which no other customer's text
// reaches) and how its row shows what that reply holds: a number read from the list is only a
// pointer, and a command goes only when this reply agrees with the row it was given from.
struct OwnOrderRoad {
    QString detailPath;
    QString numberKey;      // the order's number in the request
    QString traceRoutine;   // the trace lines' routine
    QString channel;
    const OrderReplyShape& (*shape)() = nullptr;  // the kind's one check of its detail reply
    QString numberField;    // the reply's own number field, compared where the reply names it ("": never)
    int phoneColumn = 0;    // the row's phone, and its time (compared by day and minute)
    int timeColumn = 0;
    // The cells the board's row makes of the reply's state word and phone (empty: as they stand).
    std::function<QString(const QString&)> stateCell;
    std::function<QString(const QString&)> phoneCell;
    // The reply's field of the day the list filters by ("yyyy-MM-dd…"): the order's own day, or a
    // reservation's reserved day.
    QString listDayField = QStringLiteral("regdate");
};

// The field the server rewrites by itself in every record of the boards' lists: the minutes it
// counts to or since an order's change. A record that changed only there is the same record at rest
// (RecordAtRest), and a row kept from it shows the list's minutes (BoardKind::countdownColumn).
inline constexpr char kCountdownField[] = "timeeffect";

// What one order board (reservation, takeout, waiting list, delivery) fills into the shared
// board: its endpoints, its filter words, its count boxes and its timings. Each board's
// area declares one.
struct BoardKind {
    int index = 0;                 // 0 reservation, 1 takeout, 2 waiting, 3 delivery: top button and reply slot
    QString formName;              // "frm포장": the prefix of every log line
    QString settingsPath;          // asked before the list ("" for none)
    QString listPath;
    QStringList selectWords;       // the `select` value of each state filter entry
    QStringList countTags;         // the reply tag of each count box
    QStringList headFields;        // the other fields the board reads from the list's head (its switches)
    QList<int> boxFilter;          // the state filter entry each count box selects
    QList<int> entryBox;           // the count box framed for each filter entry (empty: the box that selects it)
    int newCountBox = 1;           // the counts shown on the top button: new / all
    int allCountBox = 0;
    qint64 refreshMs = 1000;       // the refresh timer
    qint64 minIntervalMs = 15000;  // least time between unforced loads (0: none)
    int stateColumn = 0;           // turned blue after a whole load (0: none)
    int wordColumn = 0;            // the state word the commands follow (0: none)
    bool keepStateColour = false;  // a row rewritten outside a whole load keeps its state cell's colour
    int amountColumn = 16;         // summed into the total (0: the board shows no total)
    int sortColumn = 0;            // rows stand in ascending order of this column's text (0: reply order)
    QList<int> alertColumns;       // written in red in every row (times that call for attention)
    QList<int> staffColumns;       // cells staff change in the grid (ticks): a whole load writes them back
    QString listWord;              // "포장": the board as staff name it in a notice
    QString entryWord;             // "주문": what its rows are
    int lookColumn = 0;            // where a row known by its number only shows "N번" (0: none)
    // Cells only the list gives, not the order's own reply (the serial, the step times): a row
    // made from the own reply shows those that every record of the order gives alike.
    QList<int> listOnlyColumns;
    // The column of kCountdownField, the minutes the server counts to or since the order in its
    // record, which change the record every minute and nothing of the order (0: none).
    int countdownColumn = 0;
    // The cell that names an order to staff where the board shows one (the serial, a waiting
    // entry's 순번) and its heading; a box names it beside the server's number (0: none).
    int nameColumn = 0;
    QString nameWord;
    OwnOrderRoad own;
};

// The longest texts the board's phone cell may show, one of each shape: a number of nine to
// thirteen digits as the server may write it (plain, as FormatPhone groups it, in groups of four
// split by hyphens or by blanks), through the board's own phone cell, in each of `digits` (the
// widest of the font's: its digits need not be equally wide), for Seoul's two-digit area code and
// for the others.
QStringList LongestPhoneCells(const BoardKind& kind, const QString& digits = QStringLiteral("0123456789"));

// One grid column of a board: heading, width in pixels, cell kind (ColKind).
struct BoardColumn {
    QString heading;
    int width;
    int kind;
};

// The board's filters as its controls hold them.
struct BoardFilter {
    bool allDates = true;
    QDate from;
    QDate to;
    bool skipBeforeToday = true;
    int state = 0;  // entry of the state list; -1 none
};

// The list request's pairs after the login: day, day2, noshowt, select.
RequestBody BoardListBody(const BoardKind& kind, const BoardFilter& filter);
// The `select` word of a filter entry; "all" for none and for an entry out of range.
QString BoardSelectWord(const BoardKind& kind, int entry);

// The counts of a list reply, one per count box (0 for a missing tag or no number), read
// outside its records.
QList<qint32> ReadBoardCounts(const BoardKind& kind, const QString& reply);
// A count label: "#,###" (0 shows nothing).
QString BoardCountLabel(qint32 count);
// The count box marked for a filter entry: the board's own table when it has one, else the
// box that selects it; box 0 for none.
int BoardMarkedBox(const BoardKind& kind, int entry);

// The frame colours of the count boxes.
inline const QColor kBoxMarked{255, 0, 0};
inline const QColor kBoxPlain{153, 153, 240};
