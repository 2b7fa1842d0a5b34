#pragma once
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"

#include <QColor>
#include <QString>

#include <array>

// The reservation board's place on the shared order board: its endpoints, state filters and
// count tiles, its record-to-row formatter and its columns.
const BoardKind& ReservationBoardKind();

// Grid columns of the reservation board (column 1, the reservation number, is hidden;
// column 17, the sort key, has no heading).
namespace ReservationCol {
constexpr int Num = 1, Received = 2, Reserved = 3, State = 4, Visits = 5, Customer = 6, Phone = 7, Group = 8,
              Persons = 9, Seat = 10, Request = 11, Menu = 12, Location = 13, TakenBy = 14, Deposit = 15,
              Depositor = 16, SortKey = 17;
constexpr int Count = 17;
}  // namespace ReservationCol

// Columns 0 (row numbers) to 17.
const std::array<BoardColumn, 18>& ReservationColumns();

// The state shown for a reservation's state code ("S" → "대기", "noshow" → "NS", …); "" for
// any other code.
QString ReservationStateText(const QString& code);
// The persons of a reservation's person count: "총 4명", "남 : 2명, 여: 3명", "대 : 2명, 소: 1명";
// "" for a value of no known type.
QString ReservationPersonsText(const QString& personCount);

// One record of the list reply as its grid row. Every cell comes from this record alone: a
// field the record lacks shows empty.
BoardRow FormatReservationRow(const QString& record);

// The text colour of a row under the seat highlight: with the highlight on, a row without a
// seat stands out from the seated ones; with it off every row is grey.
QColor ReservationRowColour(bool highlight, const QString& seat);
inline const QColor kNoSeatColour{192, 0, 192};
inline const QColor kSeatedColour{24, 92, 160};
inline const QColor kPlainRowColour{64, 64, 64};

// The state filter entry a click on count tile `tile` chooses; -1 for no tile.
int ReservationTileFilter(int tile);
