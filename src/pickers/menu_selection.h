#pragma once
#include <QString>
#include <QStringList>

// The shared selection state between an order form and the menu picker: the form puts its
// current choice into g_MenuSelection before it opens the picker; the picker writes the
// confirmed choice back and sets g_MenuSelectionDone, or only clears the flag when it was
// cancelled or closed itself.
struct MenuSelectionGlobals {
    QString g_MenuSelection;
    bool g_MenuSelectionDone = false;
};
extern MenuSelectionGlobals g_Selection;

// Edits of a SelectionString (see catalogue/order_text.h): lines joined by "◈◈◈", groups
// by "◈◈", fields by "◈".

// A selection holds at most this many lines: the picker has as many line frames.
constexpr int kMaxSelectionLines = 20;
// The count of a line runs from 1 to 99.
constexpr int kMinLineCount = 1;
constexpr int kMaxLineCount = 99;

// A whole amount read from a field ("#,##0" separators allowed); 64 bits, so no sum of
// counts and prices overflows; unreadable text gives 0.
qint64 AmountOf(const QString& text);

// The lines of a selection; the empty selection has none.
QStringList SelectionLines(const QString& selection);
QString JoinSelectionLines(const QStringList& lines);
// The selection with the line appended (the line alone when the selection is empty).
QString AppendSelectionLine(const QString& selection, const QString& line);
// The selection without line `index`; unchanged when there is no such line.
QString DeleteSelectionLine(const QString& selection, int index);
// Line `index` with its count set and its total recomputed as count x unit price; the
// option groups stay as they are. False (selection unchanged) when the line or its first
// group is out of form (fewer than two fields).
bool SetSelectionLineCount(QString& selection, int index, const QString& count, const QString& unitPrice);

// One line as the picker draws it.
struct SelectionLineView {
    bool shown = false;     // the first group has at least two fields
    QString name;
    QString count;          // field 2 as it stands
    QString unitPrice;      // field 3 as it stands
    qint64 total = 0;       // field 4
    QString optionText;     // "title:name,name / title:name"
    bool hasOptions = false;
};
SelectionLineView ViewOfLine(const QString& line);
// The sum of the line totals (lines out of form count 0).
qint64 SelectionAmount(const QString& selection);

// The next count after a press of "-" (direction -1) or "+" (+1): unchanged below the
// lowest count or above 99.
int SteppedCount(int count, int direction, int lowest = kMinLineCount);
