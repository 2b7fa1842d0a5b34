#pragma once
#include "common/setting_key.h"
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"

#include <QString>

#include <array>

// The takeout board's place on the shared order board: its endpoints, filters, count boxes,
// its record-to-row formatter, its columns and its command enabling.
const BoardKind& TakeoutBoardKind();

// Grid columns of the takeout board (column 1, the order number, is hidden).
namespace TakeoutCol {
constexpr int Num = 1, Serial = 2, Ordered = 3, Promised = 4, Remaining = 5, Accepted = 6, Ready = 7, PickedUp = 8,
              InOut = 9, Persons = 10, Customer = 11, Phone = 12, Memo = 13, Payment = 14, PaymentMemo = 15,
              Amount = 16, Menu = 17, Form = 18, State = 19;
constexpr int Count = 19;
}  // namespace TakeoutCol

// Columns 0 (row numbers) to 19.
const std::array<BoardColumn, 20>& TakeoutColumns();

// One record of the list reply (the text between "<menurzzs>" and "</menurzzs>") as its grid
// row. personYN: the store's person-count switch ("Y" shows persons for eat-in orders).
// keepPersons: the persons cell a rewritten row keeps when the record shows none.
BoardRow FormatTakeoutRow(const QString& record, const QString& personYN, const QString& keepPersons = QString());

// The phone as the board shows it: a counter slip ("--" as its fourth and fifth characters)
// without its first five characters.
QString TakeoutPhoneCell(const QString& phone);

// The person-count switch "TOPersonYN" of the settings reply; `before` when it has none.
QString TakeoutPersonSwitch(const QString& settingsReply, const QString& before);

// Which of the seven state commands (CMD 3 to 9: refuse, accept, ready, paid, picked up,
// cancel, no-show) fit an order in this state.
std::array<bool, 7> TakeoutCommandsFor(const QString& stateWord);

// Switch "포장 대기시 수락으로 처리": waiting orders are accepted automatically.
inline const IntSetting kTOTakeToAccept{"Set", "TOTakeToAccept", 0};
