#pragma once
#include "orders/board/board_kind.h"
#include "orders/board/own_order.h"

#include <QString>
#include <QtGlobal>

// A detail window's state command is checked at its press, as a board row's is: the order is
// loaded by itself again, and the command goes only when that reply still shows the order where
// the window showed it. Another device may have moved it on, sent it back, refused or cancelled
// it meanwhile; nothing goes then, and staff are told where it stands. No window here.

enum class DetailPress {
    Go,          // the order stands as the window showed it
    Moved,       // the same order, standing elsewhere now: `text` says where
    Refused,     // the answer holds no such order, or another one
    LoadFailed,  // no answer that tells where the order stands: staff may try again
};

struct DetailPressVerdict {
    DetailPress press = DetailPress::LoadFailed;
    QString text;  // what staff are told ("" for Go)
};

// `shown`: the reply the window shows; `shownLook`: that reply was shaped by a customer's text,
// so the window showed no state and staff choose the command by hand (it goes while the server
// answers for the number, as a board's needs-look row does); `now`: the load at the press, judged
// by the boards' one check (JudgeOwnLoad). Where the order stands is what the press asks: a reply
// cut after its state tells it, unless a customer's text shaped the reply.
DetailPressVerdict JudgeDetailPress(const BoardKind& kind, qint32 orderNo, const QString& shown, bool shownLook,
                                    const OwnOrderLoad& now);
