#pragma once
#include "orders/board/board_kind.h"

#include <QString>
#include <QStringList>

// What staff are told of a press held while its window waited that was not carried out at its turn
// (common/ui/held_input.h): each names the command as its button reads (`caption`) and the order
// as the board's notices do ("포장 1106번", with the name a row shows beside it, `shownName`).

// The order left the list before the press's turn: "포장 1106번(주문번호 T6) 주문이 목록에 없어
// 포장픽업 명령을 보내지 않았습니다. 주문 목록을 확인해주세요."; an opening (empty caption): "… 주문이
// 목록에 없어 열지 않았습니다. …".
QString HeldPressGoneText(const BoardKind& kind, const QString& number, const QString& shownName, const QString& caption);
// The order stands where the command does not fit any more: "포장 1106번 주문은 지금 픽업 상태라
// 포장픽업 명령을 보내지 않았습니다." (without a state word: "… 주문에는 지금 포장픽업 명령을 쓸 수
// 없어 보내지 않았습니다.").
QString HeldPressUnfitText(const BoardKind& kind, const QString& number, const QString& shownName, const QString& state,
                           const QString& caption);
// A press as a list of presses not carried out names it: "포장픽업(포장 1106번)", or the caption
// alone for a press on no order.
QString HeldPressName(const BoardKind& kind, const QString& number, const QString& caption);
// The board went before their turn: "포장 목록이 닫혀 다음 명령을 보내지 않았습니다: 포장픽업(포장
// 1106번), 적용."
QString HeldBoardClosedText(const BoardKind& kind, const QStringList& presses);
// A detail window went first: "포장 주문 창이 닫혀 다음 명령을 보내지 않았습니다: 준비완료(포장 1104번),
// 포장픽업(포장 1104번)."
QString HeldDetailClosedText(const BoardKind& kind, const QStringList& presses);
// A detail window's button that no longer takes a press (the order's state moved, its panel
// closed): "포장 1104번 주문 창에서 지금 준비완료 명령을 쓸 수 없어 보내지 않았습니다."
QString HeldDetailUnfitText(const BoardKind& kind, qint32 orderNo, const QString& caption);
