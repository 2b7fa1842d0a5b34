#include "common/order_identity.h"
#include "orders/board/own_order.h"
#include "orders/board/known_numbers.h"
#include "orders/board/own_reply_memory.h"
#include "orders/board/own_resolution.h"
#include "common/server_request.h"
#include "orders/delivery/delivery_board.h"
#include "orders/reservation/reservation_board.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_detail.h"
#include "orders/waiting/waiting_board.h"
#include "support/order_identity_cases.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QDate>
#include <functional>
#include <map>

namespace own_order_test {

const QString kMenu = QStringLiteral(
    "menu[<menuliner>\r\n<mnuname>김치찌개</mnuname>\r\n<mnucount>1</mnucount>\r\n<mnuprice>9000</mnuprice>\r\n"
    "</menuliner>\r\n]menu");

// A takeout row as the board shows order 1003 (waiting, phone 010-1111-2222, ordered 12-13 10:15).
QStringList takeoutRow(const QString& num = QStringLiteral("1003"), const QString& state = QStringLiteral("대기")) {
    QStringList cells(TakeoutCol::Count);
    cells[TakeoutCol::Num - 1] = num;
    cells[TakeoutCol::Ordered - 1] = QStringLiteral("2026-12-13(일) 10:15");
    cells[TakeoutCol::Phone - 1] = QStringLiteral("010-1111-2222");
    cells[TakeoutCol::State - 1] = state;
    return cells;
}

// A waiting record of the list giving one number, as the list reader leaves it for the board's
// resolution (`tail` tells two records of one number apart).
ListedRecord waitingRecord(const QString& number, const QString& tail = QString()) {
    ListedRecord r;
    r.digest = RecordDigest(QStringLiteral("<menurzzs>num[") + number + QStringLiteral("]num</menurzzs>") + tail);
    r.row.cells = QStringList{number, QStringLiteral("대기")};
    r.number = number;
    r.givesOne = number;
    return r;
}

QString takeoutReply(const QString& num, const QString& state, const QString& phone, const QString& regdate,
                     const QString& tail = QString()) {
    return QStringLiteral("성공 num[") + num + QStringLiteral("]num requestname[홍길동]requestname regdate[") + regdate +
           QStringLiteral("]regdate YN[") + state + QStringLiteral("]YN daytimes[2026-12-13 10:45:00]daytimes phone[") +
           phone + QStringLiteral("]phone pay[1]pay memo[]memo ") + tail + kMenu + u' ';
}

// A command goes only on a whole reply of the order that shows what its row showed.
TEST(OwnOrder, TheOrdersOwnReplyMustShowTheRow) {
    const BoardKind& kind = TakeoutBoardKind();
    const QString phone = QStringLiteral("010-1111-2222");
    const QString at = QStringLiteral("2026-12-13 10:15:00");
    const struct {
        const char* name;
        QString reply;
        bool agrees;
    } cases[] = {
        {"the same order", takeoutReply("1003", "대기", phone, at), true},
        {"its fields in another order", QStringLiteral("성공 ") + kMenu + QStringLiteral(" phone[") + phone +
                                            QStringLiteral("]phone YN[대기]YN regdate[") + at +
                                            QStringLiteral("]regdate num[1003]num requestname[a]requestname pay[1]pay "
                                                           "daytimes[x]daytimes memo[]memo"),
         true},
        {"another number", takeoutReply("1004", "대기", phone, at), false},
        {"no number of its own (it was asked for by the number)",
         takeoutReply("1003", "대기", phone, at).replace(QStringLiteral("num[1003]num "), QString()), true},
        {"refused already", takeoutReply("1003", "거절", phone, at), false},
        {"finished", takeoutReply("1003", "완료", phone, at), false},
        {"another phone", takeoutReply("1003", "대기", "010-1111-2223", at), false},
        {"another day", takeoutReply("1003", "대기", phone, "2026-12-05 10:15:00"), false},
        {"another minute", takeoutReply("1003", "대기", phone, "2026-12-13 10:16:00"), false},
        {"no such order", QString(), false},
        {"a failure text", QStringLiteral("실패"), false},
        {"cut in its menu", takeoutReply("1003", "대기", phone, at).left(takeoutReply("1003", "대기", phone, at).size() - 12),
         false},
        {"a field given twice", takeoutReply("1003", "대기", phone, at, QStringLiteral("YN[대기]YN ")), false},
        {"a closing marker among the words", takeoutReply("1003", "대기", phone, at, QStringLiteral("x]memo ")), false},
    };
    const OwnOrderPointer row = OwnOrderPointerOf(kind, takeoutRow());
    EXPECT_EQ(row.orderNo, 1003);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OwnReplyAgrees(kind, row, c.reply), c.agrees);
    }
    // A row without its number points nowhere, whatever the reply says.
    EXPECT_FALSE(OwnReplyAgrees(kind, OwnOrderPointerOf(kind, takeoutRow(QString())), takeoutReply("0", "대기", phone, at)));
    EXPECT_FALSE(OwnReplyAgrees(kind, OwnOrderPointerOf(kind, takeoutRow(QStringLiteral("１００３"))),
                                takeoutReply("1003", "대기", phone, at)));
}

// One decider for every press, from a board row or a detail window: a load that does not agree
// is the server's word against the row (another order, or none), an order moved elsewhere (the
// same order at another state), or it failed or broke off after the order's state (staff may try
// again). An empty answer, or one a customer's text shaped, lets no press go, but one staff chose
// by hand on an order shown by its number (a blank answer not even then); a window's state
// command needs only the state of a reply cut after it.
TEST(OwnOrder, OnePressDeciderForTheBoardsAndTheWindows) {
    const BoardKind& kind = TakeoutBoardKind();
    const OwnOrderPointer row = OwnOrderPointerOf(kind, takeoutRow());
    const QString whole = takeoutReply("1003", "대기", "010-1111-2222", "2026-12-13 10:15:00");
    const OwnOrderPointer window = OwnOrderPointerOfReply(kind, 1003, whole);
    using P = OwnPress;
    const struct {
        const char* name;
        QString reply;
        bool answered;
        P row, window, byHand;
    } cases[] = {
        {"whole and the same", whole, true, P::Go, P::Go, P::Go},
        {"whole, refused already", takeoutReply("1003", "거절", "010-1111-2222", "2026-12-13 10:15:00"), true, P::MovedOn,
         P::MovedOn, P::Go},
        {"an empty answer", QString(), true, P::NoOrder, P::NoOrder, P::NoOrder},
        {"a blank answer", QStringLiteral(" \r\n "), true, P::NoOrder, P::NoOrder, P::NoOrder},
        {"no such order", QStringLiteral("실패 예약 없음"), true, P::NoOrder, P::NoOrder, P::NoOrder},
        {"shaped before its state", QStringLiteral("성공 memo[a]memo x]memo YN[대기]YN"), true, P::Shaped, P::Shaped, P::Go},
        {"shaped, its fields all closed", takeoutReply("1003", "대기", "010-1111-2222", "2026-12-13 10:15:00",
                                                        QStringLiteral("YN[대기]YN ")),
         true, P::Shaped, P::Shaped, P::Go},
        {"no answer", QString(), false, P::LoadFailed, P::LoadFailed, P::LoadFailed},
        {"cut after its state", whole.left(whole.indexOf(QStringLiteral("<mnuname>"))), true, P::LoadFailed, P::Go,
         P::LoadFailed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OwnOrderLoad now;
        now.reply = c.reply;
        now.answered = c.answered;
        now.whole = ReadOrderMenuField(c.reply, TakeoutOrderReply()).whole();
        EXPECT_EQ(JudgeOwnPress(kind, row, now).press, c.row);
        EXPECT_EQ(JudgeOwnPress(kind, window, now, {.window = true, .read = OwnPressRead::State}).press, c.window);
        EXPECT_EQ(JudgeOwnPress(kind, row, now, {.byHand = true}).press, c.byHand);
        EXPECT_EQ(JudgeOwnPress(kind, window, now, {.window = true, .byHand = true}).press, c.byHand);
    }
}

// A command chosen by hand on an order shown by its number (its own reply shaped by a customer's
// text) rests on where that reply stood when the view was made: one the server moved since
// (cancelled here) sends nothing and is told in its state words, whether its reply is still
// shaped or whole again; an order standing where it stood goes. Where the reply gives its state
// twice (a customer typed one), a move is still seen, though its state cannot be told.
TEST(OwnOrder, AChoiceByHandIsJudgedAgainstWhereTheViewStood) {
    const BoardKind& kind = TakeoutBoardKind();
    const QString phone = QStringLiteral("010-1111-2222"), at = QStringLiteral("2026-12-13 10:15:00");
    const QString shapedTail = QStringLiteral("x]memo "), typedState = QStringLiteral("x]memo YN[대기]YN ");
    const auto reply = [&](const char* state, const QString& tail) { return takeoutReply("1003", QString::fromUtf8(state), phone, at, tail); };
    using P = OwnPress;
    const struct {
        const char* name;
        QString shown, now;
        P press;
        const char* state;
    } cases[] = {
        {"shaped, standing where it stood", reply("대기", shapedTail), reply("대기", shapedTail), P::Go, ""},
        {"shaped, cancelled since", reply("대기", shapedTail), reply("취소", shapedTail), P::MovedOn, "취소"},
        {"whole again, where it stood", reply("대기", shapedTail), reply("대기", {}), P::Go, ""},
        {"whole again, cancelled since", reply("대기", shapedTail), reply("취소", {}), P::MovedOn, "취소"},
        {"its state typed twice, standing", reply("대기", typedState), reply("대기", typedState), P::Go, ""},
        {"its state typed twice, cancelled since", reply("대기", typedState), reply("취소", typedState), P::MovedOn, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(OwnReplyNeedsLook(true, c.shown));
        OwnOrderLoad now;
        now.reply = c.now;
        now.answered = true;
        now.whole = ReadOrderMenuField(c.now, TakeoutOrderReply()).whole();
        // A detail window showing the reply as text, and a board's row by its number alike.
        const OwnOrderPointer window = OwnOrderPointerOfReply(kind, 1003, c.shown);
        OwnOrderPointer row = OwnOrderPointerOf(kind, takeoutRow(QStringLiteral("1003"), kNeedsLookText));
        row.lookStates = OwnReplyStates(c.shown);
        for (const OwnPressVerdict& v : {JudgeOwnPress(kind, window, now, {.window = true, .byHand = true, .read = OwnPressRead::State}),
                                         JudgeOwnPress(kind, row, now, {.byHand = true})}) {
            EXPECT_EQ(v.press, c.press);
            EXPECT_EQ(v.state, QString::fromUtf8(c.state));
        }
    }
    EXPECT_EQ(OwnOrderMovedOnText(kind, 1003, QString()), QStringLiteral("포장 1003번 주문은 다른 곳에서 상태가 바뀌었습니다."));
}

// A step chosen by hand is held against every state the view's reply gives: moving an order that
// left the road or finished on along it, or sending one back a step, cannot follow; a step forward,
// a step off the road before the end, and a return from off the road can. A state a customer typed
// beside the server's is named too.
TEST(OwnOrder, AStepByHandThatCannotFollowTheStateShownIsNamed) {
    const BoardKind& takeout = TakeoutBoardKind();
    const QString phone = QStringLiteral("010-1111-2222"), at = QStringLiteral("2026-12-13 10:15:00");
    const auto reply = [&](const char* state, const char* typed = "") {
        return takeoutReply("1003", QString::fromUtf8(state), phone, at, QStringLiteral("x]memo ") + QString::fromUtf8(typed));
    };
    using K = HandStep::Kind;
    const struct {
        const char* name;
        QString reply;
        HandStep step;
        QStringList blocked;
    } cases[] = {
        {"a cancelled order accepted", reply("취소"), {K::To, QStringLiteral("접수"), {}}, {QStringLiteral("취소")}},
        {"a refused order made ready", reply("거절"), {K::To, QStringLiteral("준비"), {}}, {QStringLiteral("거절")}},
        {"a finished order accepted", reply("완료"), {K::To, QStringLiteral("접수"), {}}, {QStringLiteral("완료")}},
        {"an order ready accepted again", reply("준비"), {K::To, QStringLiteral("접수"), {}}, {QStringLiteral("준비")}},
        {"a waiting order accepted", reply("대기"), {K::To, QStringLiteral("접수"), {}}, {}},
        {"an accepted order picked up", reply("접수"), {K::To, QStringLiteral("픽업"), {}}, {}},
        {"a finished order paid again", reply("완료"), {K::To, QStringLiteral("완료"), {}}, {}},
        {"an accepted order cancelled", reply("접수"), {K::Leave, {}, {}}, {}},
        {"a finished order cancelled", reply("완료"), {K::Leave, {}, {}}, {QStringLiteral("완료")}},
        {"a cancelled order back to waiting", reply("취소"), {K::Return, QStringLiteral("대기"), {}}, {}},
        {"an order ready back to waiting", reply("준비"), {K::Return, QStringLiteral("대기"), {}}, {QStringLiteral("준비")}},
        {"a state typed beside the server's", reply("대기", "YN[취소]YN "), {K::To, QStringLiteral("접수"), {}},
         {QStringLiteral("취소")}},
        {"no state command", reply("취소"), {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(HandStepBlockedBy(takeout, c.reply, c.step), c.blocked);
    }
    // A reservation's codes, read as its board shows them.
    const QString cancelled = QStringLiteral("성공 YN[X]YN requestname[x]phone]requestname");
    EXPECT_EQ(HandStepBlockedBy(ReservationBoardKind(), cancelled, {K::To, QStringLiteral("Y"), {}}), QStringList{QStringLiteral("취소")});
    EXPECT_EQ(HandStepQuestion(takeout, 1104, {QStringLiteral("취소")}, QStringLiteral("수락")),
              QStringLiteral("포장 1104번 주문은 지금 취소 상태입니다.\r\n\r\n그래도 수락 처리하시겠습니까?"));
    // Of a shaped reply, whose states may be typed, none is named.
    EXPECT_EQ(HandStepQuestion(takeout, 1101, {}, QStringLiteral("준비완료")),
              QStringLiteral("포장 1101번 주문은 고객이 입력한 내용 때문에 지금 상태를 읽을 수 없습니다.\r\n\r\n그래도 준비완료 처리하시겠습니까?"));
}

// A board row's press on a load that came back with `reply` (whole by the caller's word).
OwnPress judged(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply, bool whole = true) {
    OwnOrderLoad now;
    now.reply = reply;
    now.answered = true;
    now.whole = whole;
    return JudgeOwnPress(kind, row, now).press;
}

// Each board compares the reply as its own row shows it: its state words, its phone, its time.
TEST(OwnOrder, EachBoardReadsTheReplyAsItsRowShowsIt) {
    const QString tail = QStringLiteral(" menu[]menu ");
    const struct {
        const char* name;
        const BoardKind& kind;
        int stateColumn, phoneColumn, timeColumn, count;
        QString rowState, rowPhone, rowTime;
        QString reply;
        bool agrees;
    } cases[] = {
        {"takeout counter slip", TakeoutBoardKind(), TakeoutCol::State, TakeoutCol::Phone, TakeoutCol::Ordered,
         TakeoutCol::Count, "접수", "0042", "12-13(일) 9:05",
         "성공 num[7]num YN[접수]YN phone[010--0042]phone regdate[2026-12-13 09:05:00]regdate" + kMenu, true},
        {"delivery phone as shown", DeliveryBoardKind(), DeliveryCol::State, DeliveryCol::Phone, DeliveryCol::Ordered,
         DeliveryCol::Count, "대기", "010-1234-5678", "12-13(일) 18:30",
         "성공 num[7]num YN[대기]YN phone[01012345678]phone regdate[2026-12-13 18:30:00]regdate address[a]address"
         " requestname[b]requestname addressPlus[]addressPlus paytype[1]paytype totalprice[1]totalprice"
         " memo[]memo deliveryregdate[x]deliveryregdate" + kMenu,
         true},
        {"reservation state word", ReservationBoardKind(), ReservationCol::State, ReservationCol::Phone,
         ReservationCol::Received, ReservationCol::Count, "확정", "010", "12-13(일) 09:30",
         "성공 num[7]num YN[Y]YN phone[010]phone regdate[2026-12-13 09:30]regdate" + tail, true},
        {"reservation refused", ReservationBoardKind(), ReservationCol::State, ReservationCol::Phone,
         ReservationCol::Received, ReservationCol::Count, "대기", "010", "12-13(일) 09:30",
         "성공 num[7]num YN[N]YN phone[010]phone regdate[2026-12-13 09:30]regdate" + tail, false},
        {"waiting without a number", WaitingBoardKind(), WaitingCol::State, WaitingCol::Phone, WaitingCol::Received,
         WaitingCol::Count, "입장완료", "010", "12-13 11:05",
         "성공 regdate[2026-12-13 11:05]regdate phone[010]phone YN[완료]YN" + tail, true},
        {"waiting finished", WaitingBoardKind(), WaitingCol::State, WaitingCol::Phone, WaitingCol::Received,
         WaitingCol::Count, "접수", "010", "12-13 11:05",
         "성공 regdate[2026-12-13 11:05]regdate phone[010]phone YN[완료]YN" + tail, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList cells(c.count);
        cells[0] = QStringLiteral("7");
        cells[c.stateColumn - 1] = c.rowState;
        cells[c.phoneColumn - 1] = c.rowPhone;
        cells[c.timeColumn - 1] = c.rowTime;
        EXPECT_EQ(OwnReplyShowsRow(c.kind, OwnOrderPointerOf(c.kind, cells), c.reply), c.agrees);
    }
}

TEST(OwnOrder, MomentsCompareByDayAndMinute) {
    EXPECT_TRUE(SameShownMoment(QStringLiteral("12-13(일) 10:15"), QStringLiteral("2026-12-13 10:15:00")));
    EXPECT_TRUE(SameShownMoment(QStringLiteral("2026-01-05(월) 9:05"), QStringLiteral("2026-01-05 09:05:59")));
    EXPECT_TRUE(SameShownMoment(QString(), QString()));
    EXPECT_FALSE(SameShownMoment(QStringLiteral("12-13(일) 10:15"), QStringLiteral("2026-12-14 10:15:00")));
    // A side that states no time of day, or nothing at all, is no witness of it.
    EXPECT_TRUE(SameShownMoment(QStringLiteral("12-13(일) 10:15"), QStringLiteral("2026-12-13")));
    EXPECT_TRUE(SameShownMoment(QString(), QStringLiteral("2026-12-13 10:15")));
    EXPECT_FALSE(SameShownMoment(QStringLiteral("12-13(일) 10:15"), QStringLiteral("2026/12/13 오전 10:16")));
}

// A row's cells and the reply of its order for each board, by what the table writes.
struct BoardWriting {
    const char* name;
    const BoardKind& kind;
    int stateColumn, phoneColumn, timeColumn, count;
};
const BoardWriting kBoardWritings[] = {
    {"takeout", TakeoutBoardKind(), TakeoutCol::State, TakeoutCol::Phone, TakeoutCol::Ordered, TakeoutCol::Count},
    {"delivery", DeliveryBoardKind(), DeliveryCol::State, DeliveryCol::Phone, DeliveryCol::Ordered, DeliveryCol::Count},
    {"reservation", ReservationBoardKind(), ReservationCol::State, ReservationCol::Phone, ReservationCol::Received,
     ReservationCol::Count},
    {"waiting", WaitingBoardKind(), WaitingCol::State, WaitingCol::Phone, WaitingCol::Received, WaitingCol::Count},
};
OwnOrderPointer writtenRow(const BoardWriting& b, const QString& state, const QString& phone, const QString& time) {
    QStringList cells(b.count);
    cells[0] = QStringLiteral("7");
    cells[b.stateColumn - 1] = state;
    cells[b.phoneColumn - 1] = phone;
    cells[b.timeColumn - 1] = time;
    return OwnOrderPointerOf(b.kind, cells);
}
QString writtenReply(const QString& state, const QString& phone, const QString& time) {
    return QStringLiteral("성공 num[7]num YN[") + state + QStringLiteral("]YN phone[") + phone +
           QStringLiteral("]phone regdate[") + time + QStringLiteral("]regdate menu[]menu ");
}

// The boards' check of a row against its order's own reply, by the table the pollers' check
// follows too: every writing of the same order lets the command go on each board, a fact both
// state and that differs refuses it.
TEST(OwnOrder, EveryBoardTakesEveryWritingOfTheOrderAndNoOtherOrder) {
    for (const BoardWriting& b : kBoardWritings) {
        const QString state = b.kind.index == 0 ? QStringLiteral("확정") : QStringLiteral("접수");
        const QString code = b.kind.index == 0 ? QStringLiteral("Y") : b.kind.index == 3 ? QStringLiteral("대기") : state;
        const QString rowState = b.kind.index == 3 ? QStringLiteral("대기") : state;
        for (const OrderWritingCase& c : OrderWritingCases()) {
            SCOPED_TRACE(testing::Message() << b.name << ": " << c.name);
            const OwnOrderPointer row = writtenRow(b, rowState, c.rowPhone, c.rowTime);
            const QString reply = writtenReply(code, c.ownPhone, c.ownTime);
            EXPECT_EQ(OwnReplyShowsRow(b.kind, row, reply), c.sameOrder);
            EXPECT_EQ(judged(b.kind, row, reply), c.sameOrder ? OwnPress::Go : OwnPress::NoOrder);
        }
    }
}

// A row as the board's own formatter makes it of a list record shows the customer's number whole,
// and is its order by the digits the order gave, however the record and the reply write them; a
// reply one digit off is another order.
TEST(OwnOrder, ARowShowsItsPhoneWholeAndIsItsOrderByItsDigits) {
    const QString at = QStringLiteral("2026-12-13 18:30:00");
    const auto record = [](const QString& phone) {
        return QStringLiteral("num[7]num YN[대기]YN regdates[2026-12-13]regdates regdates2[일]regdates2 "
                              "regdates3[18:30]regdates3 phone[") +
               phone + QStringLiteral("]phone ");
    };
    struct Board {
        const char* name;
        const BoardKind& kind;
        std::function<BoardRow(const QString&)> row;
    };
    const Board boards[] = {
        {"takeout", TakeoutBoardKind(), [](const QString& r) { return FormatTakeoutRow(r, QString()); }},
        {"delivery", DeliveryBoardKind(), [](const QString& r) { return FormatDeliveryRow(r, QDate(2026, 12, 13)); }},
    };
    const struct {
        const char* listed;
        const char* own;
        const char* shown;  // as the delivery board and the slips show it
    } phones[] = {
        {"021234567", "02-123-4567", "02-123-4567"},
        {"02-1234-5678", "0212345678", "02-1234-5678"},
        {"0311234567", "031-123-4567", "031-123-4567"},
        {"010-1234-5678", "01012345678", "010-1234-5678"},
        {"050712345678", "0507-1234-5678", "0507-1234-5678"},
        {"0507-1234-5678", "050712345678", "0507-1234-5678"},
        {"+82 507-1234-5678", "0507 1234 5678", "0507-1234-5678"},
        {"0501234567890", "05012-3456-7890", "05012-3456-7890"},
    };
    for (const Board& b : boards) {
        for (const auto& p : phones) {
            SCOPED_TRACE(testing::Message() << b.name << ": " << p.listed << " / " << p.own);
            const QString listed = QString::fromUtf8(p.listed), own = QString::fromUtf8(p.own);
            const BoardRow row = b.row(record(listed));
            const QString cell = row.cells.value(b.kind.own.phoneColumn - 1);
            if (b.kind.index == 3) EXPECT_EQ(cell, QString::fromUtf8(p.shown));
            EXPECT_EQ(ComparablePhone(cell), ComparablePhone(listed));
            const OwnOrderPointer pointer = OwnOrderPointerOf(b.kind, row.cells);
            EXPECT_TRUE(OwnReplyShowsRow(b.kind, pointer, writtenReply(QStringLiteral("대기"), own, at)));
            QString other = own;
            other.back() = other.back() == u'0' ? u'1' : u'0';
            EXPECT_FALSE(OwnReplyShowsRow(b.kind, pointer, writtenReply(QStringLiteral("대기"), other, at)));
        }
    }
}

// An order another device moved since the row was read (on, back, refused, cancelled) is no
// forgery: the board is told the state it stands at now, as its rows show it. The moved order with
// another phone or time is still refused.
TEST(OwnOrder, AnOrderMovedSinceTheRowIsToldItsStateNotRefused) {
    const QString phone = QStringLiteral("010-1234-5678"), at = QStringLiteral("12-13(일) 18:30");
    const QString ownAt = QStringLiteral("2026-12-13 18:30:00");
    const struct {
        size_t board;
        const char* row;
        const char* own;
        OwnPress press;
        const char* shown;
    } cases[] = {
        {0, "접수", "준비", OwnPress::MovedOn, "준비"},
        {0, "준비", "픽업", OwnPress::MovedOn, "픽업"},
        {0, "준비", "완료", OwnPress::MovedOn, "완료"},
        {0, "준비", "접수", OwnPress::MovedOn, "접수"},
        {0, "접수", "거절", OwnPress::MovedOn, "거절"},
        {0, "접수", "취소", OwnPress::MovedOn, "취소"},
        {1, "수락", "출발", OwnPress::MovedOn, "출발"},
        {1, "대기", "완료", OwnPress::MovedOn, "완료"},
        {2, "대기", "Y", OwnPress::MovedOn, "확정"},
        {2, "확정", "finish", OwnPress::MovedOn, "완료"},
        {2, "확정", "N", OwnPress::MovedOn, "거절"},
        {2, "확정", "S", OwnPress::MovedOn, "대기"},
        {3, "접수", "호출", OwnPress::MovedOn, "호출"},
        {3, "호출", "완료", OwnPress::MovedOn, "입장완료"},
        {3, "호출", "noshow", OwnPress::MovedOn, "noshow"},
    };
    for (const auto& c : cases) {
        const BoardWriting& b = kBoardWritings[c.board];
        SCOPED_TRACE(testing::Message() << b.name << " " << c.row << " -> " << c.own);
        const OwnOrderPointer row = writtenRow(b, QString::fromUtf8(c.row), phone, at);
        const QString reply = writtenReply(QString::fromUtf8(c.own), QStringLiteral("01012345678"), ownAt);
        EXPECT_FALSE(OwnReplyShowsRow(b.kind, row, reply));
        OwnOrderLoad load;
        load.reply = reply;
        load.answered = load.whole = true;
        const OwnPressVerdict verdict = JudgeOwnPress(b.kind, row, load);
        EXPECT_EQ(verdict.press, c.press);
        EXPECT_EQ(verdict.state, QString::fromUtf8(c.shown));
        // The same state from another order: refused, and told as an order that differs from its
        // row rather than one the server does not hold.
        const QString other = writtenReply(QString::fromUtf8(c.own), QStringLiteral("01012345679"), ownAt);
        EXPECT_EQ(judged(b.kind, row, other), OwnPress::NoOrder);
        OwnOrderLoad otherLoad;
        otherLoad.reply = other;
        otherLoad.answered = otherLoad.whole = true;
        EXPECT_TRUE(JudgeOwnPress(b.kind, row, otherLoad).differs);
        otherLoad.reply = QStringLiteral(" ");
        EXPECT_FALSE(JudgeOwnPress(b.kind, row, otherLoad).differs);
        // A load cut after its state says nothing of the row yet.
        EXPECT_EQ(judged(b.kind, row, reply, false), OwnPress::LoadFailed);
    }
    EXPECT_EQ(OwnOrderMovedOnText(TakeoutBoardKind(), 1003, QStringLiteral("준비")),
              QStringLiteral("포장 1003번 주문은 이미 준비 상태입니다."));
    EXPECT_EQ(OwnOrderMovedOnText(WaitingBoardKind(), 508, QStringLiteral("입장완료")),
              QStringLiteral("웨이팅 508번 웨이팅은 이미 입장완료 상태입니다."));
}

// Records that gave no number.
UnreadOrders unreadOf(int nameless) {
    UnreadOrders unread;
    unread.add(nameless);
    return unread;
}

TEST(OwnOrder, StaffAreToldWithTheBoardAndTheNumber) {
    EXPECT_EQ(OwnOrderRefusedText(TakeoutBoardKind(), 1999),
              QStringLiteral("포장 1999번 주문을 불러오지 못해 명령을 보내지 않았습니다. 주문 목록을 확인해주세요."));
    EXPECT_EQ(OwnOrderDiffersText(TakeoutBoardKind(), 1999),
              QStringLiteral("포장 1999번 주문을 불러온 내용이 목록과 달라 명령을 보내지 않았습니다. 주문 목록을 확인해주세요."));
    EXPECT_EQ(OwnOrderRefusedText(WaitingBoardKind(), 508),
              QStringLiteral("웨이팅 508번 웨이팅을 불러오지 못해 명령을 보내지 않았습니다. 웨이팅 목록을 확인해주세요."));
    // Named as the board shows it beside the server's number: the serial, a waiting entry's 순번.
    QStringList cells(TakeoutCol::Count);
    cells[TakeoutCol::Serial - 1] = QStringLiteral("T101");
    EXPECT_EQ(OwnOrderMovedOnText(TakeoutBoardKind(), 1101, QStringLiteral("준비"), OwnOrderShownName(TakeoutBoardKind(), cells)),
              QStringLiteral("포장 1101번(주문번호 T101) 주문은 이미 준비 상태입니다."));
    QStringList entry(WaitingCol::Count);
    entry[WaitingCol::Queue - 1] = QStringLiteral("8");
    EXPECT_EQ(OwnOrderRefusedText(WaitingBoardKind(), 508, OwnOrderShownName(WaitingBoardKind(), entry)),
              QStringLiteral("웨이팅 508번(순번 8) 웨이팅을 불러오지 못해 명령을 보내지 않았습니다. 웨이팅 목록을 확인해주세요."));
    EXPECT_EQ(OwnOrderShownName(DeliveryBoardKind(), QStringList(DeliveryCol::Count, QStringLiteral("7"))), QString());
    EXPECT_EQ(UnreadRecordsText(ReservationBoardKind(), unreadOf(2)),
              QStringLiteral("예약 목록에서 읽지 못한 예약이 2건 있습니다. 목록을 확인해주세요."));
    EXPECT_EQ(UnreadRecordsText(DeliveryBoardKind(), unreadOf(1)),
              QStringLiteral("배달 목록에서 읽지 못한 주문이 1건 있습니다. 목록을 확인해주세요."));
}

// A row made from an order's own reply shows when the order came and when it is due as its
// record's row does, whichever words the reply gives them in; what the reply gives as the list
// does stands, and a time it does not give readably adds nothing.
TEST(OwnOrder, AnOwnReplysTimesShowAsTheListWritesThem) {
    const QString regdate = QStringLiteral(" regdate[2026-12-16 09:30:00]regdate");
    const struct {
        const char* reply;
        const char* received;  // the reservation row's 접수 and 예약
        const char* reserved;
    } cases[] = {
        {" day[2026-12-18]day time[오후 6시 30분]time", "2026-12-16(수) 09:30", "2026-12-18(금) 18:30"},
        {" day[2026-12-18]day time[오후 12시 5분]time", "2026-12-16(수) 09:30", "2026-12-18(금) 12:05"},
        {" day[2026-12-18]day time[오전 12시]time", "2026-12-16(수) 09:30", "2026-12-18(금) 00:00"},
        {" day[2026-12-18]day time[18:30]time", "2026-12-16(수) 09:30", "2026-12-18(금) 18:30"},
        {" daytimes[2026-12-19 11:05:00]daytimes day[2026-12-18]day", "2026-12-16(수) 09:30", "2026-12-19(토) 11:05"},
        {" deliveryregdate[2026-12-17 19:10:00]deliveryregdate", "2026-12-16(수) 09:30", "2026-12-17(목) 19:10"},
        {" day[2026-12-18]day time[곧 갈게요]time", "2026-12-16(수) 09:30", "2026-12-18(금) "},
        {" day[]day time[오후 6시 30분]time", "2026-12-16(수) 09:30", "() "},
        {" regdatess[2026-12-18]regdatess regdatess2[금]regdatess2 regdatess3[18:31]regdatess3 day[2026-12-18]day time[오후 6시 30분]time",
         "2026-12-16(수) 09:30", "2026-12-18(금) 18:31"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        const BoardRow row = FormatReservationRow(OwnReplyAsListRecord(QStringLiteral("성공 num[2001]num") + regdate + QString::fromUtf8(c.reply)));
        EXPECT_EQ(row.cells.value(ReservationCol::Received - 1), QString::fromUtf8(c.received));
        EXPECT_EQ(row.cells.value(ReservationCol::Reserved - 1), QString::fromUtf8(c.reserved));
    }
    // A reply without its own time adds nothing.
    EXPECT_EQ(OwnReplyAsListRecord(QStringLiteral("성공 num[2001]num")), QStringLiteral("성공 num[2001]num"));
}

// An unread notice counts what it names: each number once however many records gave it, each
// record without one, in the same order whichever came first; a number found to be an order's is
// named by no record in it.
TEST(OwnOrder, AnUnreadNoticeCountsWhatItNames) {
    UnreadOrders unread;
    unread.add(2, QStringLiteral("1999"));
    unread.add(1, QStringLiteral("1101"));
    unread.add(1, QStringLiteral("987"));
    unread.add(1, QStringLiteral("1999"));
    unread.found(QStringLiteral("1101"));
    unread.add(0, QStringLiteral("1500"));
    EXPECT_EQ(UnreadRecordsText(TakeoutBoardKind(), unread),
              QStringLiteral("포장 목록에서 읽지 못한 주문이 2건 있습니다 (987번, 1999번). 목록을 확인해주세요."));
    unread.add(2);
    EXPECT_EQ(unread.count(), 4);
    EXPECT_EQ(unread.named(), QStringLiteral(" (987번, 1999번 외 2건)"));
    UnreadOrders many;
    for (int n = 1012; n > 1000; --n) many.add(1, QString::number(n));
    EXPECT_EQ(many.named(), QStringLiteral(" (1001번, 1002번, 1003번, 1004번, 1005번, 1006번, 1007번, 1008번, 1009번, 1010번 외 2건)"));
    EXPECT_EQ(unreadOf(3).named(), QString());
    EXPECT_EQ(UnreadOrders().count(), 0);
}

// The one account of a load: a record dropped for another record whose number no row shows, no
// row names, no own reply settled and the capped notice does not name (nothing took it) becomes an
// unread row of its own that names its number, and its verdict is kept so; a record a row of its
// number took adds nothing, and one whose number was settled stays dropped.
TEST(OwnOrder, ARecordNoRowTookBecomesAnUnreadRowNamingItsNumber) {
    const BoardKind& kind = TakeoutBoardKind();
    const auto record = [](const QString& number, bool dropped) {
        ListedRecord r = waitingRecord(number, dropped ? QStringLiteral("dropped") : QString());
        r.dropped = dropped;
        return r;
    };
    std::vector<ListedRecord> records{record(QStringLiteral("5000"), false), record(QStringLiteral("5000"), true),
                                      record(QStringLiteral("5001"), true), record(QStringLiteral("5002"), true)};
    KeptVerdicts keep;
    AccountListedRecords(kind, records, SettledNumbers{QStringLiteral("5002")}, keep);
    EXPECT_TRUE(records[1].dropped);
    EXPECT_FALSE(records[2].dropped);
    EXPECT_TRUE(records[2].row.unread);
    EXPECT_EQ(records[2].row.pointer, QStringLiteral("5001"));
    EXPECT_EQ(records[2].row.key(), QString());
    ASSERT_TRUE(keep.contains(VerdictKey(records[2].digest)));
    EXPECT_EQ(keep.value(VerdictKey(records[2].digest)).kind, KeptVerdict::Forged);
    EXPECT_TRUE(records[3].dropped);
    EXPECT_TRUE(records[0].row.leftNumbers().isEmpty());
}

// A board's read loads every number a record outside other records' values gives, in the list's
// order, a number a poll found among them wherever its records stand; then, of the numbers only
// records inside a value give, four (the allowance, a figure of its own: a test written with its
// name would pass with any), and at the next read those it left out first. A whole load's first
// step loads none of them: it shows what stands outside values, and names none of them as not
// loaded (a second step loads them).
TEST(OwnOrder, ABoardLoadsEveryNumberOutsideValuesAndAFewInsideThemThoseLeftOutFirst) {
    const BoardKind& kind = TakeoutBoardKind();
    constexpr int inside = 7;  // 5000 on, the last of them one the poll found
    const auto records = [] {
        std::vector<ListedRecord> out;
        for (int n = 5000; n < 5000 + inside + 3; ++n) {
            ListedRecord r = waitingRecord(QString::number(n));
            r.enclosed = n < 5000 + inside;
            out.push_back(r);
        }
        return out;
    };
    QStringList loaded;
    const OwnOrderLoader load = [&loaded](const OwnOrderPointer& p) {
        loaded << QString::number(p.orderNo);
        return OwnOrderLoad{};
    };
    const QString found = QString::number(5000 + inside - 1);
    NoteKnownOrderNumbers(kind.index, KnownRoad::Poll, {found});
    const auto numbers = [](int from, int count) {
        QStringList out;
        for (int n = from; n < from + count; ++n) out << QString::number(n);
        return out;
    };
    ListResolution by;
    const auto typedList = [&kind] {
        ListRead read(kind.index, ListRoad::Board);
        read.setTyping(true);
        return read;
    };
    // The first step of a whole load: the four outside values only.
    {
        by.insideNow = false;
        std::vector<ListedRecord> first = records();
        ListRead read = typedList();
        QStringList notLoaded, waiting;
        EXPECT_EQ(ResolveListedNumbers(kind, {}, first, read, load, by, &notLoaded, nullptr, &waiting), 4);
        EXPECT_EQ(loaded, numbers(5000 + inside - 1, 4));
        EXPECT_EQ(notLoaded, QStringList());
        EXPECT_EQ(waiting, numbers(5000, inside - 1));
        for (const ListedRecord& r : first) EXPECT_EQ(r.dropped, r.enclosed && r.number != found) << r.number.toStdString();
        loaded.clear();
        by.insideNow = true;
    }
    std::vector<ListedRecord> first = records();
    ListRead read = typedList();
    QStringList notLoaded;
    EXPECT_EQ(ResolveListedNumbers(kind, {}, first, read, load, by, &notLoaded), 8);
    EXPECT_EQ(loaded, numbers(5000 + inside - 1, 4) + numbers(5000, 4));
    EXPECT_EQ(notLoaded, numbers(5004, 2));
    // The next read: what was left out comes first of the few.
    loaded.clear();
    ListRead again = typedList();
    again.setLeftOut(QSet<QString>(notLoaded.cbegin(), notLoaded.cend()));
    std::vector<ListedRecord> next = records();
    QStringList notLoadedNext;
    EXPECT_EQ(ResolveListedNumbers(kind, {}, next, again, load, by, &notLoadedNext), 8);
    EXPECT_EQ(loaded.mid(4), numbers(5004, 2) + numbers(5000, 2));
    NoteKnownOrderNumbers(kind.index, KnownRoad::Poll, {});
}

// Numbers whose own replies held no order, whatever the clock. In a list that shows typing, the
// numbers the program knew an order by (7000-7002) are asked again at every read, all of them; those
// only typing gave (7003-7005) one a read at most, each after twice as many reads as the time before
// (a glitch costs an order a few reads, a typed number a handful of loads). In a list that shows no
// typing, every one is asked again at every read: an empty answer there is a load that failed.
TEST(OwnOrder, ANumberWhoseReplyHeldNoOrderIsAskedAgainByTheOneRule) {
    const BoardKind& kind = TakeoutBoardKind();
    std::vector<ListedRecord> records;
    KeptVerdicts first;
    for (int n = 7000; n < 7006; ++n) {
        const QString number = QString::number(n);
        records.push_back(waitingRecord(number));
        KeptVerdict v;
        v.said = KeptVerdict::Said::NoOrder;
        v.number = number;
        v.known = n < 7003;
        v.emptyAnswers = 1;
        first.insert(RecordKey(records.back()), v);
    }
    QStringList loaded;
    // The server answers, and holds no such order.
    const OwnOrderLoader load = [&loaded](const OwnOrderPointer& p) {
        loaded << QString::number(p.orderNo);
        OwnOrderLoad empty;
        empty.answered = true;
        return empty;
    };
    for (const bool typing : {true, false}) {
        SCOPED_TRACE(typing ? "a list that shows typing" : "a list that shows none");
        KeptVerdicts kept = first;
        std::map<QString, std::vector<int>> askedAt;
        constexpr int reads = 40;
        for (int read = 1; read <= reads; ++read) {
            ListRead listRead(kind.index, ListRoad::Board, {}, {}, quint64(read));
            listRead.setTyping(typing);
            listRead.setKept(kept);
            std::vector<ListedRecord> now = records;
            loaded.clear();
            const int loads = ResolveListedNumbers(kind, {}, now, listRead, load);
            int typed = 0;
            for (const QString& n : loaded) {
                askedAt[n].push_back(read);
                typed += n.toInt() >= 7003;
            }
            EXPECT_EQ(loads, int(loaded.size()));
            EXPECT_LE(typed, typing ? 1 : 3) << "read " << read;
            kept = listRead.keep();
        }
        for (int n = 7000; n < 7006; ++n) {
            const std::vector<int>& at = askedAt[QString::number(n)];
            SCOPED_TRACE(n);
            if (n < 7003 || !typing) {
                EXPECT_EQ(int(at.size()), reads);
                continue;
            }
            // Asked again within a few reads, then ever more rarely.
            ASSERT_GE(at.size(), 3u);
            EXPECT_LE(at.front(), 3);
            EXPECT_LE(int(at.size()), 7);
            for (size_t k = 2; k < at.size(); ++k) EXPECT_GE(at[k] - at[k - 1], at[k - 1] - at[k - 2]);
        }
    }
}

// What the program heard of own replies and the orders it knows belong to the store logged in: a
// logout or another store's login starts the next session with nothing of them, and a read begun
// before it keeps nothing after it.
TEST(OwnOrder, WhatOwnRepliesSaidGoesWithTheStoresSession) {
    const BoardKind& kind = TakeoutBoardKind();
    ListedRecord record = waitingRecord(QStringLiteral("7100"));
    KeptVerdicts said;
    KeptVerdict v;
    v.said = KeptVerdict::Said::NoOrder;
    v.number = QStringLiteral("7100");
    said.insert(RecordKey(record), v);
    OwnReplyMemory::Keep(kind.index, ListRoad::Board, said, true);
    OwnReplyMemory::SetLeftOut(kind.index, {QStringLiteral("7200")});
    NoteKnownOrderNumbers(kind.index, KnownRoad::Poll, {QStringLiteral("7100")});
    ASSERT_TRUE(OwnReplyMemory::Holds(kind.index));
    ASSERT_TRUE(KnownOrderNumber(kind.index, QStringLiteral("7100")));
    ServerAccount before;
    before.session = StoreSession();
    EndStoreSession();
    EXPECT_FALSE(OwnReplyMemory::Holds(kind.index));
    EXPECT_TRUE(OwnReplyMemory::LeftOut(kind.index).isEmpty());
    EXPECT_FALSE(KnownOrderNumber(kind.index, QStringLiteral("7100")));
    // A read of the session that ended keeps nothing in the next one.
    {
        const ScopedServerAccount old(before);
        OwnReplyMemory::Keep(kind.index, ListRoad::Poll, said, true);
    }
    EXPECT_FALSE(OwnReplyMemory::Holds(kind.index));
}

// A record that gives two numbers (a customer typed another order's number into it) keeps each
// one's word, whichever road heard it and in whichever order: neither is asked again because the
// other's reply was heard later, and the word of the order the record is comes first.
TEST(OwnOrder, EachNumberARecordGivesKeepsItsOwnWordOverBothRoads) {
    const BoardKind& kind = TakeoutBoardKind();
    const QString list = QStringLiteral("<menurzzs>num[7301]num memo[x]memo num[7302]num</menurzzs>");
    const QList<QStringView> records{QStringView(list).sliced(10, list.size() - 21)};
    using Said = KeptVerdict::Said;
    for (const bool orderFirst : {true, false}) {
        SCOPED_TRACE(orderFirst ? "the order's reply heard first" : "the order's reply heard last");
        OwnReplyMemory::Forget(kind.index);
        {
            ListRead poll(kind.index, ListRoad::Poll, list, records);
            const quint64 key = poll.key(0);
            const auto order = [&] { poll.say(key, Said::Order, QStringLiteral("7301"), QStringLiteral("대기"), true, OwnReplyMemory::NextStamp()); };
            const auto none = [&] { poll.say(key, Said::NoOrder, QStringLiteral("7302"), {}, false, OwnReplyMemory::NextStamp()); };
            if (orderFirst) {
                order();
                none();
            } else {
                none();
                order();
            }
            poll.store(true);
        }
        {
            ListRead board(kind.index, ListRoad::Board, list, records);
            const quint64 key = board.key(0);
            ASSERT_NE(board.of(key, QStringLiteral("7301")), nullptr);
            ASSERT_NE(board.of(key, QStringLiteral("7302")), nullptr);
            EXPECT_EQ(board.of(key, QStringLiteral("7301"))->said, Said::Order);
            EXPECT_EQ(board.of(key, QStringLiteral("7302"))->said, Said::NoOrder);
            EXPECT_EQ(board.keptOf(key)->number, QStringLiteral("7301"));
            // The board hears the typed number's reply again: the order's word stays.
            board.say(key, Said::NoOrder, QStringLiteral("7302"), {}, false, OwnReplyMemory::NextStamp());
            board.store(true);
        }
        ListRead again(kind.index, ListRoad::Poll, list, records);
        const quint64 key = again.key(0);
        ASSERT_NE(again.of(key, QStringLiteral("7302")), nullptr);
        EXPECT_EQ(again.of(key, QStringLiteral("7302"))->emptyAnswers, 2);
        ASSERT_NE(again.of(key, QStringLiteral("7301")), nullptr);
        EXPECT_EQ(again.of(key, QStringLiteral("7301"))->said, Said::Order);
    }
    OwnReplyMemory::Forget(kind.index);
}

}  // namespace own_order_test
