/*
 * Moves a takeout order to another state in two stages: a request that the server must accept,
 * then, in link mode, a hand-off to the POS program. Both 상태_변경 overloads feed changeTakeoutState,
 * which takes the server's code from TakeoutStateRowFor, notes the move before posting and judges
 * the reply before it reloads or hands over. Paying in link mode can skip the request altogether.
 * The board's registered view is shared state: the board sets it, and the poller's view looks it
 * up on the interface thread at each call.
 */
#include "orders/takeout/takeout_state_change.h"

#include "common/background.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "orders/board/polled_reloads.h"
#include "orders/board/pos_handoff.h"
#include "orders/takeout/takeout_board.h"
#include "printing/print_guard.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"

namespace {
const QString kStateChannel = QStringLiteral("_WinHttp");
const QString kPrepaid = QStringLiteral("선결제");

// Held as a function-local static so that it is built on first use, whatever order the globals are
// initialised in.
TakeoutStateChangeView& takeoutBoardView() {
    static TakeoutStateChangeView view;
    return view;
}
const GlobalReset resetTakeoutBoardView("takeoutBoardView", [] { takeoutBoardView() = TakeoutStateChangeView{}; });

// A box for the person at the counter; for the poller a log line and a notice that waits for
// nobody. The poller tries a failing acceptance again every tick: its notice stays, shown
// once, until the order's change goes through.
void tellStarter(ChangeStarter starter, qint32 orderNo, const QString& text, MsgIcon icon) {
    if (starter == ChangeStarter::Staff) {
        MsgBox(text, icon);
        return;
    }
    WriteLog(QStringLiteral("상태_변경() ... ") + text);
    ShowNotice(text, PollerChangeNoticeKey(orderNo));
}
}  // namespace

QString PollerChangeNoticeKey(qint32 orderNo) { return QStringLiteral("takeout poller change ") + QString::number(orderNo); }

void SetTakeoutBoardView(TakeoutStateChangeView view) { takeoutBoardView() = std::move(view); }

// `checked` stays null and `from` empty: a hand-off through this view loads the order itself, and
// the move note names no step that the order left.
TakeoutStateChangeView TakeoutBoardViewForPoller() {
    TakeoutStateChangeView view;
    view.wait = RelayToInterfaceThread<bool>([] { return takeoutBoardView().wait; });
    view.reload = [relay = RelayToInterfaceThread<qint32>([] { return takeoutBoardView().reload; })](qint32 orderNo) {
        PolledReloads::ask(TakeoutBoardKind().index, relay, orderNo);
    };
    return view;
}

std::optional<TakeoutStateRow> TakeoutStateRowFor(int state, const QString& payment, bool linkMode) {
    switch (state) {
    case 0: return TakeoutStateRow{QStringLiteral("거절"), QStringLiteral("N"), QStringLiteral("주문을 거절합니다"), true};
    case 1: return TakeoutStateRow{QStringLiteral("수락"), QStringLiteral("Y"), QStringLiteral("주문을 수락합니다"), false};
    case 2:
        return TakeoutStateRow{QStringLiteral("준비완료"), QStringLiteral("H"), QStringLiteral("준비완료 되었습니다"), false};
    case 3:
        return TakeoutStateRow{QStringLiteral("계산완료"), QStringLiteral("finish"), QStringLiteral("계산완료 되었습니다"),
                               false};
    case 4:
        // The only case that looks at `payment` and `linkMode`: with link mode on, "선결제" sends
        // "finish", while another payment, or link mode off, sends "PU".
        if (linkMode && payment == kPrepaid)
            return TakeoutStateRow{QStringLiteral("계산완료"), QStringLiteral("finish"),
                                   QStringLiteral("계산완료 되었습니다"), false};
        return TakeoutStateRow{QStringLiteral("픽업완료"), QStringLiteral("PU"), QStringLiteral("픽업완료 되었습니다"), false};
    case 5: return TakeoutStateRow{QStringLiteral("취소"), QStringLiteral("X"), QStringLiteral("주문을 취소합니다"), true};
    case 6:
        return TakeoutStateRow{QStringLiteral("취소(노쇼)"), QStringLiteral("noshow"), QStringLiteral("주문을 NOSHOW합니다"),
                               true};
    case 9: return TakeoutStateRow{QStringLiteral("대기"), QStringLiteral("SB"), QStringLiteral("대기상태로 변경"), false};
    // States 7 and 8 end up here too; the change is then logged and nothing is sent.
    default: return std::nullopt;
    }
}

HandStep TakeoutHandStep(int state) {
    // Looked up with no payment and link mode off, so state 4 gets the word "픽업완료" here even for
    // an order whose change is sent as "finish"; an unlisted state gives an empty word instead of
    // failing.
    const QString word = TakeoutStateRowFor(state, QString(), false).value_or(TakeoutStateRow{}).word;
    switch (state) {
    case 1: return {HandStep::Kind::To, QStringLiteral("접수"), word};
    case 2: return {HandStep::Kind::To, QStringLiteral("준비"), word};
    case 3: return {HandStep::Kind::To, QStringLiteral("완료"), word};
    case 4: return {HandStep::Kind::To, QStringLiteral("픽업"), word};
    case 0: case 5: case 6: return {HandStep::Kind::Leave, {}, word};
    case 9: return {HandStep::Kind::Return, QStringLiteral("대기"), word};
    default: return {};
    }
}

std::optional<QString> GatewayMessage(const QString& reply) {
    QString block;
    if (!ReadTaggedField(reply, QStringLiteral("<rzz>"), QStringLiteral("</rzz>"), block)) return std::nullopt;
    const QString head = QStringLiteral("resultMsg\":\"");
    const qsizetype at = block.indexOf(head);
    if (at < 0) return std::nullopt;
    const qsizetype msgFrom = at + head.size();
    const qsizetype msgEnd = block.indexOf(QStringLiteral("\",\"pgResultCode"), msgFrom);
    // For a block with resultMsg":"취소 성공","pgResultCode this returns 취소 성공. Without the closing
    // part the length is -1, which makes mid() take everything to the end of the block.
    return block.mid(msgFrom, msgEnd < 0 ? -1 : msgEnd - msgFrom);
}

namespace {
// `ran` stays false only for a state missing from the table; a refused or unknown change still
// returns with it true, so callers must read `changed` and `unknown` for the result.
TakeoutStateChangeOutcome changeTakeoutState(int state, qint32 orderNo, const QString& payment, ChangeStarter starter,
                                             const TakeoutStateChangeView& view,
                                             const std::optional<TakeoutDialogChange>& dialog) {
    TakeoutStateChangeOutcome out;
    // A dialog's change is judged as any other, but the link-mode shortcuts are its board's.
    const bool linkMode = g_Shell.g_LinkTavok && !dialog;
    const std::optional<TakeoutStateRow> row = TakeoutStateRowFor(state, payment, linkMode);
    if (!row) {
        LogError(QStringLiteral("frm포장"), QStringLiteral("상태_변경"), 0, 5,
                 QStringLiteral("알 수 없는 상태 ") + QString::number(state));
        return out;
    }
    // A view may come without a wait picture, and calling an empty std::function throws.
    const auto wait = [&view](bool on) {
        if (view.wait) view.wait(on);
    };
    wait(true);

    bool handOver = false;
    bool changeSent = false;
    // With g_OdbcCustomer set, paying takes the other branch: "finish" is posted first, and the
    // hand-off follows only once the server took it.
    if (state == 3 && linkMode && !g_Link.g_OdbcCustomer) {
        // Paying is the POS program's work: no request, the order goes straight to it.
        out.changed = true;
        handOver = true;
    } else {
        RequestBody body;
        body.add(QStringLiteral("YNt"), row->code).add(QStringLiteral("reason"), dialog ? dialog->reason : row->reason);
        if (row->cancelPassword) body.addSecret(QStringLiteral("cancelpw"), g_Shell.g_PgCancelPW);
        body.add(QStringLiteral("zzimnum"), orderNo);
        // Noted before it goes: should the server take it and the program end before the next
        // poll, that poll still owes the order the slips of the step it left.
        HandMoveNote note(0, orderNo, view.from, TakeoutHandStep(state).to);
        const ServerReply reply =
            ServerPost(dialog ? dialog->traceLabel : QStringLiteral("상태_변경"), QStringLiteral("/Admin/TOstatechangeYN.php"),
                       body, kStateChannel);
        // Taken down before the exits below, because a staff box holds this thread until it is
        // answered.
        wait(false);
        out.ran = true;
        const WriteOutcome outcome = WriteOutcomeOf(reply);
        // The note is not marked refused here, since the server may have moved the order after
        // all.
        if (outcome == WriteOutcome::Unknown) {
            out.unknown = true;
            out.word = row->word;
            if (starter == ChangeStarter::Poller)
                tellStarter(starter, orderNo, UnknownWriteText(row->word, QStringLiteral("주문 목록을")), MsgIcon::None);
            return out;
        }
        if (outcome == WriteOutcome::Refused) {
            note.refused();
            tellStarter(starter, orderNo, row->word + QStringLiteral(" 실패, 잠시후 다시 이용해주세요."), MsgIcon::None);
            return out;
        }
        const std::optional<QString> message = GatewayMessage(reply.text);
        // A reply already judged a success can still carry a gateway failure: a message without
        // "성공" marks the note refused and leaves `changed` false, so neither reload nor hand-off
        // happens.
        if (message && !message->contains(QStringLiteral("성공"))) {
            note.refused();
            tellStarter(starter, orderNo, *message, MsgIcon::Exclamation);
            out.gateway = true;
            return out;
        }
        out.changed = true;
        if (starter == ChangeStarter::Poller) ClearNotice(PollerChangeNoticeKey(orderNo));
        if (message) {
            // Link mode keeps a successful message off the screen; `linkMode` is false for a
            // dialog's change, so there it is shown.
            if (!linkMode) tellStarter(starter, orderNo, *message, MsgIcon::None);
            out.gateway = true;
        }
        if (view.reload) view.reload(orderNo);
        handOver = linkMode && (state == 3 || state == 4);
        changeSent = true;
    }

    if (handOver) {
        // The caller's earlier load may be reused only when no request went out; after a change it
        // would still describe the order as it was before.
        PosHandoffLoad load =
            !changeSent && view.checked
                ? *view.checked
                : LoadPosHandoff(PosBoard::Takeout, orderNo, QStringLiteral("상태_변경(Load_포장데이터)"), kStateChannel);
        // Once the change went through the command is not pressed again for the order: a load
        // that was not whole is followed by one more, and only then are staff told.
        if (changeSent) load = LoadPosHandoffAfterChange(PosBoard::Takeout, orderNo, load, kStateChannel);
        wait(false);
        if (load.whole()) {
            const bool raise = !g_Link.g_OdbcCustomer && payment != kPrepaid;
            out.handedOver = WritePosHandoff(PosBoard::Takeout, PosTarget::OrderScreen, orderNo, load.text, raise);
        } else {
            // Nothing changed, the command hands the order over when it runs again; after a change
            // only the print commands are left.
            tellStarter(starter, orderNo, changeSent ? kPosChangedNotHanded : kPosLoadFailed, MsgIcon::Exclamation);
        }
    }
    out.ran = true;
    return out;
}
}  // namespace

TakeoutStateChangeOutcome 상태_변경(int state, qint32 orderNo, const QString& payment, ChangeStarter starter,
                                const TakeoutStateChangeView& view) {
    return changeTakeoutState(state, orderNo, payment, starter, view, std::nullopt);
}

TakeoutStateChangeOutcome 상태_변경(int state, qint32 orderNo, ChangeStarter starter, const TakeoutStateChangeView& view,
                                const TakeoutDialogChange& dialog) {
    // The empty payment makes no difference: `payment` counts only in link mode and in the
    // hand-off, and a dialog's change has neither.
    return changeTakeoutState(state, orderNo, QString(), starter, view, dialog);
}
