#pragma once
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

// The delivery board's place on the shared order board: its endpoints, filters, count boxes,
// its record-to-row formatter and its columns.
const BoardKind& DeliveryBoardKind();

// Grid columns of the delivery board (column 1, the order number, is hidden).
namespace DeliveryCol {
constexpr int Num = 1, Ordered = 2, Requested = 3, Remaining = 4, PickedUp = 5, Finished = 6, Type = 7, Phone = 8,
              Address = 9, Amount = 10, Payment = 11, PaymentMemo = 12, State = 13, Menu = 14;
constexpr int Count = 14;
}  // namespace DeliveryCol

// Columns 0 (row numbers) to 14.
const std::array<BoardColumn, 15>& DeliveryColumns();

// One record of the list reply as its grid row; `today` decides whether a requested time
// shows (only an order requested for today shows its time). The amount is the order's
// price plus its delivery tip.
BoardRow FormatDeliveryRow(const QString& record, const QDate& today);

// The head of the list reply: the store's switches, read outside its records wherever they
// stand. A field the reply lacks is nullopt; an empty or missing DeliveryYN counts as off.
struct DeliveryListHead {
    std::optional<bool> quickSetting;  // "DeliveryQuickSetting" is "Y": the delivery-type column shows
    bool deliveryOn = false;           // "DeliveryYN" is "Y"
};
DeliveryListHead ReadDeliveryListHead(const QString& reply);
