#pragma once
#include <QSet>
#include <QString>

#include <memory>

struct BoardSnapshot;

// The numbers of a board's kind that the program knows an order by, by any road: the rows the
// board last showed from records or own replies it checked, and the orders a poll of the kind last
// found or acted on. A number only records inside another record's value give is no typed copy
// where the program knows it so (ResolveListedNumbers): it loads with the list's other orders.
// Each road replaces only what it told before. Any thread.
enum class KnownRoad { Board, Poll };
void NoteKnownOrderNumbers(int board, KnownRoad road, QSet<QString> numbers);
// The board's road told by its rows as a whole load made them (each row that shows an order, by
// its number). Every refresh tells it, and only a list with records inside values asks: the rows
// are kept as they are (the board keeps the same rows) and their numbers gathered at the first
// question after them, or when the board goes (KeepKnownBoardNumbers), so a closed board keeps no
// rows here.
void NoteKnownBoardRows(int board, std::shared_ptr<const BoardSnapshot> rows);
void KeepKnownBoardNumbers(int board);
bool KnownOrderNumber(int board, const QString& orderNo);
// Whether the program knows an order by the number, by any road: a row a board showed, an order a
// poll found, or one a poll or staff acted on (its step seen, a hand move noted). Such an order whose
// own load came back empty or failed is asked again at the next read (AskedAgain).
bool ProgramKnowsOrder(int board, const QString& orderNo);
