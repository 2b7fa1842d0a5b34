#include "orders/board/pos_handoff.h"

#include "common/clock.h"
#include "common/files.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/timing.h"
#include "common/message_box.h"
#include "common/own_values.h"
#include "orders/delivery/delivery_detail.h"
#include "orders/reservation/reservation_detail.h"
#include "orders/takeout/takeout_detail.h"
#include "printing/print_guard.h"
#include "state/link_message.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QHash>

PosHandoffGlobals g_PosHandoff;

namespace {
// The timed name each extension used last in this run.
QHash<QString, QString>& lastHandoffStamps() {
    static QHash<QString, QString> stamps;
    return stamps;
}

const GlobalReset resetPosHandoff("g_PosHandoff", [] {
    g_PosHandoff = PosHandoffGlobals{};
    lastHandoffStamps().clear();
});

QString handoffStamp() { return WallNow().toString(QStringLiteral("yyyyMMdd-HHmmss")); }

// One load of the order's detail reply, traced as a hand-off's load: the reply of status 200
// (else "") and the verdict on it.
struct LoadedOrder {
    QString reply;
    OrderMenuField menu;
    bool answered = false;
};
LoadedOrder loadOrder(PosBoard board, qint32 orderNo, const QString& head, const QString& channel) {
    const PosHandoffKind& kind = PosHandoffKindOf(board);
    RequestBody body;
    body.add(kind.numberKey, orderNo);
    const QString address = CurrentServerAccount().serverURL + kind.detailPath;
    WriteLog(head + QStringLiteral(" ... ") + address + u'?' + body.logText(), channel);
    const ServerReply reply = GetWinHttp(address, body);
    WriteLogJoined(head + QStringLiteral(" ... ResponseStr:\r\n"), reply.text, channel);
    LoadedOrder loaded;
    loaded.answered = reply.ok();
    if (reply.ok()) loaded.reply = reply.text;
    // The partner gets the reply as the server wrote it; whether it came whole is judged with what
    // staff typed into a telephone order registered here read plain.
    const int boardIndex = board == PosBoard::Takeout ? 1 : board == PosBoard::Delivery ? 3 : 0;
    loaded.menu = ReadOrderMenuField(WithOwnValuesPlain(loaded.reply, OwnValuesOf(boardIndex, QString::number(orderNo))),
                                     PosOrderShape(board));
    return loaded;
}
}  // namespace

const PosHandoffKind& PosHandoffKindOf(PosBoard board) {
    static const PosHandoffKind kinds[] = {
        {QStringLiteral("/Admin/TOstateload.php"), QStringLiteral("TONum"), true, QStringLiteral("Z3.ZZ"),
         static_cast<qint32>(LinkCommand::HandOverTakeout), QStringLiteral(".Z0"),
         static_cast<qint32>(LinkCommand::PrintTakeoutSlip), QStringLiteral(".Z3"),
         static_cast<qint32>(LinkCommand::PrintTakeoutRelease)},
        {QStringLiteral("/Admin/deliveryorderload.php"), QStringLiteral("deliverynum"), true, QStringLiteral("Z4.ZZ"),
         static_cast<qint32>(LinkCommand::HandOverDelivery), QStringLiteral(".Z1"),
         static_cast<qint32>(LinkCommand::PrintDeliverySlip), QStringLiteral(".Z4"),
         static_cast<qint32>(LinkCommand::PrintDeliveryRelease)},
        {QStringLiteral("/Admin/zzimstateload.php"), QStringLiteral("zzimnum"), false, QStringLiteral("Z5.ZZ"),
         static_cast<qint32>(LinkCommand::HandOverReservation), QStringLiteral(".Z2"),
         static_cast<qint32>(LinkCommand::PrintReservationSlip), QStringLiteral(".Z5"),
         static_cast<qint32>(LinkCommand::PrintReservationRelease)},
    };
    return kinds[static_cast<int>(board)];
}

void NotePosText(const QString& text, OrderReplyVerdict verdict) {
    g_PosHandoff.g_PosText = text;
    g_PosHandoff.g_PosVerdict = verdict;
}

void LeavePosAction(qint32 action, bool afterChange) {
    g_PosHandoff.g_PosAction = action;
    g_PosHandoff.g_PosAfterChange = afterChange;
}

void ClearPosAction() { LeavePosAction(0, false); }

const OrderReplyShape& PosOrderShape(PosBoard board) {
    switch (board) {
    case PosBoard::Takeout: return TakeoutOrderReply();
    case PosBoard::Delivery: return DeliveryOrderReply();
    case PosBoard::Reservation: break;
    }
    return ReservationDetailReply();
}

QString PosHandoffFile(PosBoard board, const QString& reply, qint32 orderNo) {
    if (!PosHandoffKindOf(board).orderNumberPart) return reply;
    return reply + QStringLiteral(" PGNUM[") + QString::number(orderNo) + QStringLiteral("]PGNUM ");
}

PosHandoffLoad LoadPosHandoff(PosBoard board, qint32 orderNo, const QString& head, const QString& channel) {
    const LoadedOrder loaded = loadOrder(board, orderNo, head, channel);
    const PosHandoffLoad load{PosHandoffFile(board, loaded.reply, orderNo), loaded.menu.verdict, loaded.reply, loaded.answered};
    NotePosText(load.text, load.verdict);
    return load;
}

PosHandoffLoad LoadPosHandoffAfterChange(PosBoard board, qint32 orderNo, const PosHandoffLoad& first,
                                         const QString& channel) {
    if (first.whole()) return first;
    const PosHandoffLoad own = LoadPosHandoff(board, orderNo, QStringLiteral("POS전달_상태변경후()"), channel);
    if (!own.whole())
        WriteLog(QStringLiteral("POS 전달 안 함: 상태를 바꾼 주문을 끝까지 불러오지 못함 ") + QString::number(orderNo));
    return own;
}

QString PosHandoffPath(PosBoard board, PosTarget target) {
    const PosHandoffKind& kind = PosHandoffKindOf(board);
    if (target == PosTarget::OrderScreen) return JoinPath(g_Shell.g_LinkFolder, kind.screenFile);
    const QString extension = target == PosTarget::Slip ? kind.slipExtension : kind.releaseExtension;
    QString stamp = handoffStamp();
    // A few seconds at most: a name still taken after that is replaced, as it always was.
    for (int tries = 0; tries < 3; ++tries) {
        const bool used = lastHandoffStamps().value(extension) == stamp ||
                          FileExists(JoinPath(g_Shell.g_PrintFolder, stamp + extension));
        if (!used) break;
        DelayMs(qMax(1, 1000 - WallNow().time().msec()));
        stamp = handoffStamp();
    }
    lastHandoffStamps().insert(extension, stamp);
    return JoinPath(g_Shell.g_PrintFolder, stamp + extension);
}

QString PosHandoffWhat(PosBoard board, PosTarget target, qint32 orderNo) {
    static const QString boards[] = {QStringLiteral("포장"), QStringLiteral("배달"), QStringLiteral("예약")};
    const QString kind = target == PosTarget::OrderScreen ? QStringLiteral("주문")
                         : target == PosTarget::Slip      ? QStringLiteral("전표")
                                                          : QStringLiteral("출고증");
    return boards[static_cast<int>(board)] + u' ' + QString::number(orderNo) + QStringLiteral("번 ") + kind;
}

QString PosHandoffInFlightText(PosBoard board, qint32 orderNo) {
    return PosHandoffWhat(board, PosTarget::OrderScreen, orderNo) + QStringLiteral("은 아직 POS로 보내는 중입니다.");
}

bool WritePosHandoff(PosBoard board, PosTarget target, qint32 orderNo, const QString& text, bool raise) {
    const PosHandoffKind& kind = PosHandoffKindOf(board);
    // The same order sent to the order screen again before the partner took the first: one press
    // too many (a click on the next row that never reached it, say), never a second order there.
    if (target == PosTarget::OrderScreen && LinkHandoffInFlight(PosHandoffWhat(board, target, orderNo))) {
        WriteLog(QStringLiteral("POS 전달 안 함: 이미 보내는 중 ") + PosHandoffWhat(board, target, orderNo));
        MsgBox(PosHandoffInFlightText(board, orderNo), MsgIcon::Exclamation);
        return false;
    }
    g_PosHandoff.g_PosText = text;
    if (target == PosTarget::OrderScreen && raise) BringPosWindowToFront();
    const QString path = PosHandoffPath(board, target);
    // The file is written when its command goes: a command that waits its turn must not find
    // the file of the order screen already replaced by a later hand-off's.
    const LinkCommandStep writeFile = [text, path](bool late) {
        if (!late) {
            if (TextWrite(text, path)) return true;
        } else if (const QString failure = TextWriteFailure(text, path); failure.isEmpty()) {
            return true;
        } else {
            // Nobody waits on this hand-off any more: staff are told without a box.
            ShowNotice(failure);
        }
        WriteLog(QStringLiteral("POS 전달 파일을 쓰지 못해 명령을 보내지 않음: ") + path);
        return false;
    };
    // A command the program's end cannot send any more goes at the next start with this file.
    const LinkKeep keep{path, text, PosHandoffWhat(board, target, orderNo)};
    switch (target) {
    case PosTarget::OrderScreen: return SendLinkCommand(0, kind.screenCommand, writeFile, keep);
    case PosTarget::Slip: return SendLinkCommand(1, kind.slipCommand, writeFile, keep);
    case PosTarget::Release: return SendLinkCommand(1, kind.releaseCommand, writeFile, keep);
    }
    return false;
}

void ActOnPosAction(PosBoard board, qint32 orderNo, bool mayRaise) {
    QString text = g_PosHandoff.g_PosText;
    if (g_PosHandoff.g_PosAction != 1 && g_PosHandoff.g_PosAction != 2) return;
    if (g_PosHandoff.g_PosAction == 2 || g_PosHandoff.g_PosAfterChange) {
        // The dialog's own load cannot be had again by pressing its command a second time.
        const PosHandoffLoad load = LoadPosHandoffAfterChange(
            board, orderNo, {g_PosHandoff.g_PosText, g_PosHandoff.g_PosVerdict, QString(), false}, QStringLiteral("_WinHttp"));
        if (!load.whole()) {
            MsgBox(kPosChangedNotHanded, MsgIcon::Exclamation);
            return;
        }
        text = load.text;
    } else if (g_PosHandoff.g_PosVerdict != OrderReplyVerdict::Whole) {
        // A reply without its menu is no order without lines: it goes no more than a cut one.
        WriteLog(QStringLiteral("POS 전달 안 함: 주문을 끝까지 불러오지 못함 ") + QString::number(orderNo));
        MsgBox(kPosLoadFailed, MsgIcon::Exclamation);
        return;
    }
    if (g_PosHandoff.g_PosAction == 1) {
        WritePosHandoff(board, PosTarget::OrderScreen, orderNo, text, mayRaise);
    } else if (g_PosHandoff.g_PosAction == 2) {
        if (g_Link.g_AutoKitchenSheet) WritePosHandoff(board, PosTarget::Slip, orderNo, text, false);
        if (g_Link.g_AutoOutSheet) WritePosHandoff(board, PosTarget::Release, orderNo, text, false);
    }
}

void BringPosWindowToFront() { BringWindowToFront(QStringLiteral("누브 주문")); }
