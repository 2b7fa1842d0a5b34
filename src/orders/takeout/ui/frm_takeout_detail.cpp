/*
 * Runs the detail dialog of one takeout order, from building its widgets to sending the staff's
 * commands to the server. The constructor lays out the fields and state panels and then wires the
 * buttons; a load fetches settings and order, and applyReply spreads the reply over the widgets
 * and keeps state, pickup day and phone for later commands. Field edits check the order against a
 * rule, write inside withWait and pass the outcome to finishEdit. State commands go through
 * changeState, then close, reload or leave an action for the POS program. Questions, pickers and
 * waits can outlive the window, so code that goes on after them tests a WindowGuard.
 */
#include "orders/takeout/ui/frm_takeout_detail.h"

#include "catalogue/order_menu_save.h"
#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "orders/board/pos_handoff.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_detail.h"
#include "orders/takeout/takeout_entry.h"
#include "orders/takeout/takeout_state_change.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "points/ui/frm_member_saving_use.h"
#include "state/link_mode.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

#include <algorithm>

namespace {
// The settings read, the order read and the writes sent directly from this dialog share this one
// channel name.
const QString kTakeoutDetailChannel = QStringLiteral("_WinHttp");

// Evaluated for each new dialog, so the AutoCancelTO setting is asked for again every time, with 0
// as the value passed beside it.
OrderDetailForm::Shape takeoutDetailShape() {
    return {QStringLiteral("frm포장_수정"), QStringLiteral("포장 주문"), IntSetting("Set", "AutoCancelTO", 0),
            QStringLiteral("Takeout2"), CloseSwitchRule::Plain, &TakeoutBoardKind()};
}

}  // namespace

// The three build steps depend on their order: wireCommands takes the button pointers, and the
// lines after it take Check2, Check3 and Text3, all of which are unset until buildFields and
// buildStatePanels have run.
frm포장_수정::frm포장_수정(QWidget* parent) : OrderDetailForm(takeoutDetailShape(), parent) {
    buildFields();
    buildStatePanels();
    wireCommands();
    addCloseSwitchBox(Check2);
    addCloseSwitchBox(Check3);
    // The cancel answer is the registered reason box, not the accept/refuse answer Text2;
    // cmd포장취소_Click hands the same text to rememberReason once the cancellation went through.
    setReasonBox(Text3);
    // The pop-up panels and the wait sign stay above everything the fields added.
    picShadow->raise();
    fra인원->raise();
    fra예약일시->raise();
    // Each raise puts its widget above those raised before it, so the wait sign has to come last
    // to cover the shadow and both pop-up panels.
    picWait->raise();
}

// Places the field rows from top to bottom by a running offset, so the order of the blocks is the
// order on screen. Nine ordinary rows take 38 pixels each: the first lies at 70, the second at
// 108, and the drive-through row at 70 + 9 * 38 = 412. That row is 60 high and moves the offset by
// 64, which puts the request box at 476.
void frm포장_수정::buildFields() {
    // The badge, the place and the payment show nothing until a load fills them: an order that
    // never loaded shows no place or payment of its own.
    Label8 = new QLabel(this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setGeometry(640, 16, 120, 32);
    Label8->setAlignment(Qt::AlignCenter);
    Label8->setStyleSheet(QStringLiteral("background: #2F6FD0; color: white; border-radius: 6px;"));
    Label8->hide();

    constexpr int left = 35, width = 490, h = 34, step = 38;
    int top = 70;
    // Returns the frame at the current offset and then moves the offset on. A row that calls
    // addRow itself has to advance `top` on its own, or the next row lands on it.
    auto row = [&](const char* caption) {
        QFrame* value = addRow(QString::fromUtf8(caption), QRect(left, top, width, h));
        top += step;
        return value;
    };
    접수일시 = addValueLabel(row("접수일시"), "접수일시");
    Label9 = addValueLabel(row("고 객 명"), "Label9");
    {
        // This row goes round the helper because its heading must stay reachable: element 1 is the
        // heading and element 0 the value, and applyReply rewrites both according to what the
        // phone field holds.
        QFrame* phone = addRow(QStringLiteral("전화번호"), QRect(left, top, width, h), 90, &lbl전화번호[1]);
        lbl전화번호[1]->setObjectName(QStringLiteral("lbl전화번호_1"));
        lbl전화번호[0] = addValueLabel(phone, "lbl전화번호_0");
        top += step;
    }
    Label19 = addValueLabel(row("차량번호"), "Label19");
    {
        QFrame* kind = row("주문유형");
        cob유형 = new QComboBox(kind);
        cob유형->setObjectName(QStringLiteral("cob유형"));
        // The position in this list carries meaning: 포장여부수정 passes the index on to the request
        // body, and applyReply treats index 1 as the place that can have a person count.
        cob유형->addItems(TakeoutDetailPlaceItems());
        // A combo box selects its first entry when an empty list is filled, so the selection is
        // cleared after addItems, not before.
        cob유형->setCurrentIndex(-1);
        cob유형->setGeometry(4, 2, 200, h - 4);
        Command12 = addButton(kind, "Command12", QStringLiteral("수정"), QRect(kind->width() - 84, 2, 80, h - 4));
    }
    {
        QFrame* when = row("예약일시");
        예약일시 = addValueLabel(when, "예약일시");
        cmd예약일시_수정 = addButton(when, "cmd예약일시_수정", QStringLiteral("수정"), QRect(when->width() - 84, 2, 80, h - 4));
    }
    {
        QFrame* pay = row("결제방법");
        cob결제 = new QComboBox(pay);
        cob결제->setObjectName(QStringLiteral("cob결제"));
        // Here too the index is the value: 결제방법수정 passes it on, and the pickup and completion
        // commands compare it with kDetailPrepaid.
        cob결제->addItems(TakeoutDetailPaymentItems());
        cob결제->setCurrentIndex(-1);
        cob결제->setGeometry(4, 2, 140, h - 4);
        lbl입금자 = new QLabel(pay);
        lbl입금자->setObjectName(QStringLiteral("lbl입금자"));
        lbl입금자->setGeometry(150, 2, 150, h - 4);
        Command11 = addButton(pay, "Command11", QStringLiteral("수정"), QRect(pay->width() - 84, 2, 80, h - 4));
    }
    Label7 = addValueLabel(row("남은시간"), "Label7");
    {
        QFrame* persons = row("인     원");
        lbl인원 = addValueLabel(persons, "lbl인원");
        cmd인원_수정 = addButton(persons, "cmd인원_수정", QStringLiteral("수정"), QRect(persons->width() - 84, 2, 80, h - 4));
    }
    {
        QFrame* car = addRow(QStringLiteral("드라이브쓰루"), QRect(left, top, width, 60));
        static const char* const names[] = {"lbl드라이브쓰루_0", "lbl드라이브쓰루_1", "lbl드라이브쓰루_2"};
        for (int i = 0; i < 3; ++i) {
            lbl드라이브쓰루[i] = new QLabel(car);
            lbl드라이브쓰루[i]->setObjectName(QString::fromUtf8(names[i]));
            lbl드라이브쓰루[i]->setGeometry(8 + 130 * i, 2, 128, 56);
            lbl드라이브쓰루[i]->setWordWrap(true);
        }
        // applyReply writes these captions again together with the values, so a change of wording
        // has to be made in both places.
        lbl드라이브쓰루[0]->setText(QStringLiteral("차량번호: "));
        lbl드라이브쓰루[1]->setText(QStringLiteral("차량종류: "));
        lbl드라이브쓰루[2]->setText(QStringLiteral("차랑색상: "));
        top += 64;
    }
    {
        QFrame* request = addRow(QStringLiteral("요청사항"), QRect(left, top, width, 100));
        lbl요청사항 = addValueLabel(request, "lbl요청사항");
        lbl요청사항->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lbl요청사항->setWordWrap(true);
    }

    // The menu beside the fields.
    auto* menuCaption = new QLabel(QStringLiteral("포장 메뉴"), this);
    menuCaption->setGeometry(540, 70, 200, 34);
    menuCaption->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 13));
    Label16 = new QLabel(this);
    Label16->setObjectName(QStringLiteral("Label16"));
    Label16->setGeometry(740, 70, 120, 34);
    Command14 = addButton(this, "Command14", QStringLiteral("메뉴수정"), QRect(870, 70, 120, 34));
    Label12 = new QLabel(QStringLiteral("합계금액"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(540, 416, 120, 30);
    Label13 = new QLabel(this);
    Label13->setObjectName(QStringLiteral("Label13"));
    Label13->setGeometry(660, 416, 330, 30);
    Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label13->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 14));

    auto* urgent = new QLabel(QStringLiteral("긴급 안내 메세지 입니다."), this);
    urgent->setObjectName(QStringLiteral("Label15"));
    urgent->setGeometry(540, 452, 250, 28);
    Text1 = addTextBox(this, "Text1", QRect(540, 482, 450, 80));
    Command8 = addButton(this, "Command8", QStringLiteral("상용구"), QRect(540, 566, 120, 36));
    Command10 = addButton(this, "Command10", QStringLiteral("메세지 전달"), QRect(850, 566, 140, 36));
}

// Fills the three panels, of which showStatePanel is told the one to show after each load. The
// widgets live on when another panel is shown, and their text can still be read from there.
void frm포장_수정::buildStatePanels() {
    // Panel 0: accept or refuse a waiting order.
    QFrame* p0 = picFrame[0];
    cmd포장수락 = addButton(p0, "cmd포장수락", QStringLiteral("포장 수락"), QRect(10, 10, 180, 60));
    cmd포장거절 = addButton(p0, "cmd포장거절", QStringLiteral("포장 거절"), QRect(10, 76, 180, 60));
    auto* answer = new QLabel(QStringLiteral("수락/거절 답변:"), p0);
    answer->setObjectName(QStringLiteral("Label4"));
    answer->setGeometry(205, 8, 200, 24);
    // Besides accepting and refusing, the commands for call, ready, pickup, completion and back to
    // waiting also send this box's text as their reason, although their buttons sit on other
    // panels.
    Text2 = addTextBox(p0, "Text2", QRect(205, 34, 560, 100));
    Command20 = addButton(p0, "Command20", QStringLiteral("상용구"), QRect(775, 34, 170, 40));
    Check2 = addCloseSwitchCheck(p0, "Check2", QRect(775, 100, 175, 30));

    // Panel 1: the commands of an accepted order.
    QFrame* p1 = picFrame[1];
    Command13 = addButton(p1, "Command13", QStringLiteral("호출"), QRect(10, 10, 110, 60));
    cmd준비완료 = addButton(p1, "cmd준비완료", QStringLiteral("준비 완료"), QRect(126, 10, 110, 60));
    cmd포장픽업 = addButton(p1, "cmd포장픽업", QStringLiteral("포장 픽업"), QRect(242, 10, 110, 60));
    cmd계산완료 = addButton(p1, "cmd계산완료", QStringLiteral("계산 완료"), QRect(358, 10, 110, 60));
    cmd포장취소 = addButton(p1, "cmd포장취소", QStringLiteral("포장 취소"), QRect(10, 76, 110, 60));
    // Ticked, it turns the cancel command from state 5 into state 6, the no-show.
    chk노쇼처리 = new QCheckBox(QStringLiteral("NO SHOW 처리"), p1);
    chk노쇼처리->setObjectName(QStringLiteral("chk노쇼처리"));
    chk노쇼처리->setGeometry(126, 76, 130, 28);
    auto* noshows = new QLabel(QStringLiteral("NOSHOW : 0회"), p1);
    noshows->setObjectName(QStringLiteral("Label29"));
    noshows->setGeometry(126, 106, 130, 28);
    cmd픽업시간요청 = addButton(p1, "cmd픽업시간요청", QStringLiteral("픽업시간\n요     청"), QRect(358, 76, 110, 60));
    lbl상태 = new QLabel(p1);
    lbl상태->setObjectName(QStringLiteral("lbl상태"));
    lbl상태->setGeometry(262, 76, 90, 60);
    lbl상태->setWordWrap(true);
    auto* cancel = new QLabel(QStringLiteral("취소 답변:"), p1);
    cancel->setObjectName(QStringLiteral("Label10"));
    cancel->setGeometry(480, 8, 200, 24);
    Text3 = addTextBox(p1, "Text3", QRect(480, 34, 290, 100));
    Command21 = addButton(p1, "Command21", QStringLiteral("상용구"), QRect(780, 34, 165, 40));
    Check3 = addCloseSwitchCheck(p1, "Check3", QRect(780, 100, 170, 30));

    // Panel 2: a refused, cancelled or no-show order goes back to waiting.
    QFrame* p2 = picFrame[2];
    Command7 = addButton(p2, "Command7", QStringLiteral("대기 상태"), QRect(10, 10, 180, 60));
    auto* back = new QLabel(QStringLiteral("주문을 대기 상태로 되돌립니다."), p2);
    back->setObjectName(QStringLiteral("Label28"));
    back->setGeometry(205, 10, 500, 60);
}

// Ties each button to a method through one helper that takes a member pointer.
void frm포장_수정::wireCommands() {
    const auto on = [this](QPushButton* b, void (frm포장_수정::*f)()) {
        wirePress(b, [this, f] { (this->*f)(); });
    };
    on(cmd총원_확정, &frm포장_수정::cmd총원_확정_Click);
    on(Command18, &frm포장_수정::cmd남여_확정_Click);
    on(Command19, &frm포장_수정::cmd대소_확정_Click);
    on(cmd예약일시_확정, &frm포장_수정::cmd예약일시_확정_Click);
    on(Command10, &frm포장_수정::메세지전달);
    on(Command11, &frm포장_수정::결제방법수정);
    on(Command12, &frm포장_수정::포장여부수정);
    on(Command14, &frm포장_수정::Command14_Click);
    on(Command8, &frm포장_수정::Command8_Click);
    on(Command20, &frm포장_수정::Command20_Click);
    on(Command21, &frm포장_수정::Command21_Click);
    on(cmd포장수락, &frm포장_수정::cmd포장수락_Click);
    on(cmd포장거절, &frm포장_수정::cmd포장거절_Click);
    on(Command13, &frm포장_수정::Command13_Click);
    on(cmd준비완료, &frm포장_수정::cmd준비완료_Click);
    on(cmd포장픽업, &frm포장_수정::cmd포장픽업_Click);
    on(cmd포장취소, &frm포장_수정::cmd포장취소_Click);
    on(Command7, &frm포장_수정::Command7_Click);
    on(cmd픽업시간요청, &frm포장_수정::cmd픽업시간요청_Click);
    on(cmd계산완료, &frm포장_수정::cmd계산완료_Click);
    // These two only open a pop-up panel, so they use a plain clicked connection; the confirm
    // buttons inside the panels do the writing.
    connect(cmd인원_수정, &QPushButton::clicked, this, HandedOn(this, [this] { openPersons(); }));
    connect(cmd예약일시_수정, &QPushButton::clicked, this, HandedOn(this, [this] { openDateTime(); }));
}

// ---------------------------------------------------------------------------------------
// Loading

bool frm포장_수정::Load_포장데이터() {
    const WindowGuard<frm포장_수정> self(this);
    ServerReply settings;
    // The settings come before the order because applyReply needs m_PersonYN and m_PersonTypeT to
    // choose and enable the person fields. When withWait returns false the load ends before the
    // order is asked for.
    if (!withWait([&] {
            settings = ServerPost(QStringLiteral("Load_설정"), QStringLiteral("/program/toloading.php"), RequestBody(),
                                  kTakeoutDetailChannel);
        }))
        return false;
    // A failed settings reply does not stop the load: the person settings keep their former values
    // and the order is still fetched.
    if (settings.ok()) {
        // The reader starts from the current values, so a setting it does not touch is written
        // back as it was.
        TakeoutPersonSettings person{m_PersonYN, m_PersonTypeT};
        person.read(settings.text);
        m_PersonYN = person.personYN;
        m_PersonTypeT = person.personType;
    }

    const std::optional<QString> loaded =
        requestOrder(QStringLiteral("Load_포장데이터"), QStringLiteral("/Admin/TOstateload.php"), QStringLiteral("TONum"),
                     g_MemberID, kTakeoutDetailChannel, PosBoard::Takeout, TakeoutOrderReply());
    if (!loaded) return false;
    const QString& reply = *loaded;
    if (needsLook()) {
        // This reply is not spread over the fields, so the tags of an earlier load must go. Left
        // in place, the old state would travel as the starting state of the next change, and the
        // old phone number could still bring up the points question.
        m_StateTag.clear();
        m_PhoneTag.clear();
        const BoardKind& kind = TakeoutBoardKind();
        showNeedsLook(kind.listWord, kind.entryWord, g_MemberID, reply,
                      {QStringLiteral("수락 / 거절"), QStringLiteral("호출 / 준비 완료 / 픽업 / 계산 완료 / 취소"),
                       QStringLiteral("대기 상태로 되돌리기")});
        SPR->setReDraw(true);
        return true;
    }
    applyReply(reply);
    SPR->setReDraw(true);
    return true;
}

// Spreads one reply over the widgets, and fields missing from it fall into two groups. Those read
// with `if (const auto v = ...)` keep what the last load showed, for example the customer name,
// while those read with value_or fall back to an empty value, for example the title. Choose
// deliberately when adding a field. The place must be set before the person count is judged, since
// that step reads the place box.
void frm포장_수정::applyReply(const QString& reply) {
    const auto field = [&reply](const char* name) { return TakeoutDetailField(reply, QString::fromUtf8(name)); };
    if (const auto v = field("mnums")) m_mnums = *v;
    // The title is the order's own, every load: nothing of a list row stays in it.
    lblTitle->setText(field("requestname").value_or(QString()));
    if (const auto v = field("requestname")) Label9->setText(*v);
    // The server's marker for a line break becomes a real one. The copy is needed because replace
    // changes the string it is called on and `v` is const.
    if (const auto v = field("memo")) lbl요청사항->setText(QString(*v).replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n")));
    if (const auto v = field("regdate")) 접수일시->setText(*v);
    const QString state = TakeoutDetailState(reply);
    m_StateTag = state;
    if (const auto v = field("daytimes")) {
        예약일시->setText(*v);
        // Keeps the date part only: from "2030-05-17 18:30" the first ten characters give
        // "2030-05-17". paymentCompletion uses it to word the question about an order that is
        // already finished.
        m_PickupDayTag = v->left(10);
    }

    if (const auto v = field("phone")) {
        // The number is kept as the reply gave it, because the label shows a caption derived from
        // it; offerPointSaving works from the kept one.
        m_PhoneTag = *v;
        const TakeoutPhoneRow phone = TakeoutPhoneRowOf(*v);
        lbl전화번호[0]->setText(phone.caption);
        lbl전화번호[1]->setText(phone.heading);
    }
    if (const auto v = field("CARnumber")) Label19->setText(*v);
    lbl드라이브쓰루[0]->setText(QStringLiteral("차량번호: ") + field("tocarNumber").value_or(QString()));
    lbl드라이브쓰루[1]->setText(QStringLiteral("차량종류: ") + field("tocarKind").value_or(QString()));
    lbl드라이브쓰루[2]->setText(QStringLiteral("차랑색상: ") + field("tocarColor").value_or(QString()));

    // An empty or missing TOWhereYNs gives the badge 포장. Otherwise the text of TOWhereYN is shown,
    // and when only that field is missing the badge keeps its text.
    if (field("TOWhereYNs").value_or(QString()).isEmpty())
        Label8->setText(QStringLiteral("포장"));
    else if (const auto v = field("TOWhereYN"))
        Label8->setText(*v);
    Label8->setVisible(!Label8->text().isEmpty());

    // A locking payment disables both the box and its edit button, yet the index is still set so
    // that staff can see how the order is paid.
    const TakeoutPayment payment = TakeoutPaymentOf(field("pay").value_or(QString()), g_Shell.g_OptDevA);
    Command11->setEnabled(!payment.locks);
    cob결제->setEnabled(!payment.locks);
    cob결제->setCurrentIndex(payment.index);
    if (const auto v = field("buyerbankt")) lbl입금자->setText(*v);
    if (const auto remaining = TakeoutRemainingTime(reply)) Label7->setText(*remaining);

    // The pickup editor. A pickup day before today is shown as it is, not moved to today.
    const QDate day = QDate::fromString(field("day").value_or(QString()), QStringLiteral("yyyy-MM-dd"));
    if (day.isValid()) {
        // The minimum has to be set before the date, since the picker does not accept a day below
        // its minimum. With today the 10th, an order for the 8th gets the 8th as minimum and shows
        // it; an order for the 12th gets the 10th, so it can be moved forward to today but not
        // into the past.
        DTPicker1->setMinimumDate(std::min(day, WallNow().date()));
        DTPicker1->setDate(day);
    }
    showTimeWords(field("time").value_or(QString()));

    const TakeoutPlace place = TakeoutPlaceOf(field("where").value_or(QString()));
    // A negative index means the place was not matched: the box and the menu caption keep their
    // values, while the command buttons below still take the word that came back.
    if (place.index >= 0) {
        cob유형->setCurrentIndex(place.index);
        Label16->setText(place.caption);
    }
    cmd포장거절->setText(place.word + QStringLiteral(" 거절"));
    cmd포장수락->setText(place.word + QStringLiteral(" 수락"));
    cmd포장취소->setText(place.word + QStringLiteral(" 취소"));
    cmd포장픽업->setText(place.word + QStringLiteral(" 픽업"));

    // The person type and the stored count decide which input frame applies: 1 for men and women,
    // 2 for adults and children, anything else for a single total. The confirm buttons pass the
    // same numbers to typedPersons.
    const TakeoutPersonsView persons = TakeoutPersonsViewOf(m_PersonTypeT, field("personcount").value_or(QString()));
    switch (persons.frame) {
    case 1:
        Text9->setText(persons.boxes.men);
        Text10->setText(persons.boxes.women);
        break;
    case 2:
        Text11->setText(persons.boxes.adults);
        Text12->setText(persons.boxes.children);
        break;
    default: Text8->setText(persons.boxes.total); break;
    }
    showPersonsFrame(persons.frame);
    // A person count exists only for place index 1 in a store whose switch is "Y". In any other
    // case the text is blanked and the edit button disabled, even if the reply carried a count.
    const bool counted = cob유형->currentIndex() == 1 && m_PersonYN == QStringLiteral("Y");
    cmd인원_수정->setEnabled(counted);
    lbl인원->setText(counted ? persons.text : QString());

    // The state panel and its commands, set afresh by every load.
    const TakeoutStatePanel panel = TakeoutStatePanelOf(state, g_Shell.g_OptDevA);
    // The panel choice rests on the state in the reply and on g_OptDevA, not on what was shown
    // before, so a reload after a command moves the dialog to the matching panel.
    lbl상태->setText(QStringLiteral("상태: ") + state);
    Command14->setVisible(panel.menuEdit);
    Text1->setEnabled(panel.messageAndPickup);
    cmd포장픽업->setEnabled(panel.messageAndPickup);
    cmd계산완료->setEnabled(panel.payment);
    // A finished order loses these five controls. The completion button is left out on purpose of
    // the list: it follows panel.payment, and paymentCompletion has a branch of its own for
    // finished orders.
    for (QWidget* w : std::initializer_list<QWidget*>{chk노쇼처리, cmd포장취소, cmd준비완료, cmd포장픽업, cmd픽업시간요청})
        w->setVisible(!panel.finished);
    showStatePanel(panel.panel);

    const OrderMenuRows menu = ReadOrderMenuRows(reply);
    showOrderMenu(menu, TOKEN_Order(reply));
    // offerPointSaving reads the amount back from this label and strips the 원, so the label's
    // format matters beyond display.
    Label13->setText(amountShown(WonAmount(menu.total)));
}

// ---------------------------------------------------------------------------------------
// Field edits

FreshEditRule frm포장_수정::editRule(TakeoutEdit edit) const {
    // The rule is run later against a fresh reply. It holds its own copies of the edit kind and
    // the person switch and so does not depend on the window, whereas g_OptDevA is read at the
    // moment the rule runs.
    return [edit, personYN = m_PersonYN](const QString& reply) {
        return TakeoutEditOpen(edit, reply, g_Shell.g_OptDevA, personYN);
    };
}

// Shared by the three person-count buttons, which differ only in the label and the way the count
// was typed. The panel closer is given to the check as well as to finishEdit, so either step can
// close the panel.
void frm포장_수정::savePersons(const QString& label, const PersonCount& persons) {
    command([&] {
        // Names the reply field this edit is about to overwrite, under the caption staff know it
        // by.
        const SentField sent{QStringLiteral("인원"), {QStringLiteral("personcount")}};
        if (!fieldEditAllowed(g_MemberID, {.allows = editRule(TakeoutEdit::Persons), .sends = {sent}}, [this] { closePersons(); }))
            return;
        // Starting from Refused means that an outcome nobody set can never count as a completed
        // write.
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(label, QStringLiteral("/Admin/toedit.php"), TakeoutPersonsBody(g_MemberID, persons),
                                      kTakeoutDetailChannel)
                              .outcome;
            }))
            return;
        finishEdit(outcome, [this] { closePersons(); });
    });
}

// The number given to typedPersons selects the input frame: 0 total, 1 men and women, 2 adults and
// children. When it yields nothing, no command is started and nothing is sent.
void frm포장_수정::cmd총원_확정_Click() {
    if (const auto persons = typedPersons(0)) savePersons(QStringLiteral("cmd총원_확정"), *persons);
}

void frm포장_수정::cmd남여_확정_Click() {
    if (const auto persons = typedPersons(1)) savePersons(QStringLiteral("cmd남여_확정"), *persons);
}

void frm포장_수정::cmd대소_확정_Click() {
    if (const auto persons = typedPersons(2)) savePersons(QStringLiteral("cmd대소_확정"), *persons);
}

void frm포장_수정::cmd예약일시_확정_Click() {
    command([&] {
        // One pickup time appears in the reply three ways, as the display text and as separate day
        // and time, so all three fields are named for this single edit.
        const SentField sent{QStringLiteral("예약일시"), {QStringLiteral("daytimes"), QStringLiteral("day"), QStringLiteral("time")}};
        if (!fieldEditAllowed(g_MemberID, {.allows = editRule(TakeoutEdit::PickupTime), .sends = {sent}}, [this] { closeDateTime(); }))
            return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                // The date and both time boxes are read while the request is being built, after
                // the check has let the edit through.
                outcome = ServerWrite(QStringLiteral("cmd예약일시_확정"), QStringLiteral("/Admin/toedittime.php"),
                                      TakeoutPickupBody(g_MemberID, DTPicker1->date(), Combo3->currentText(),
                                                        Combo4->currentText()),
                                      kTakeoutDetailChannel)
                              .outcome;
            }))
            return;
        finishEdit(outcome, [this] { closeDateTime(); });
    });
}

// Goes from the cheapest test to the dearest: an empty text, then the repeat guard, then the
// question to staff, and only then the check of the order on the server side of the write.
void frm포장_수정::메세지전달() {
    command([&] {
        if (Text1->toPlainText().isEmpty()) {
            MsgBox(QStringLiteral("메세지를 작성후 클릭해주세요."));
            return;
        }
        // The guard is keyed by order number. The call to settled after the write must use the
        // same key, or the outcome is booked to another order.
        if (!m_message.mayGo(QString::number(g_MemberID))) return;
        if (MsgBox(QStringLiteral("메세지를 전송 하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        if (!editAsShown(g_MemberID, {.allows = editRule(TakeoutEdit::Message),
                                      .notDone = QStringLiteral("메세지를 보내지 않았습니다."),
                                      .send = true}))
            return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(QStringLiteral("메세지전달"), QStringLiteral("/Admin/to119msg.php"),
                                      TakeoutMessageBody(g_MemberID, Text1->toPlainText()), kTakeoutDetailChannel)
                              .outcome;
            }))
            return;
        m_message.settled(outcome, QString::number(g_MemberID));
        // A message that may have gone out is not offered as failed: staff would send it twice.
        if (settleWrite(outcome, QStringLiteral("메세지 전송")) == WriteOutcome::Refused)
            MsgBox(QStringLiteral("전송실패, 잠시후 다시 이용해주세요."), MsgIcon::Exclamation);
    });
}

void frm포장_수정::결제방법수정() {
    command([&] {
        const SentField sent{QStringLiteral("결제방법"), {QStringLiteral("pay")}};
        if (!fieldEditAllowed(g_MemberID, {.allows = editRule(TakeoutEdit::Payment), .sends = {sent}})) return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(QStringLiteral("결제방법수정"), QStringLiteral("/Admin/toeditpay.php"),
                                      TakeoutPaymentBody(g_MemberID, cob결제->currentIndex()), kTakeoutDetailChannel)
                              .outcome;
            }))
            return;
        finishEdit(outcome);
    });
}

void frm포장_수정::포장여부수정() {
    // The edits of place and payment have no pop-up panel, so no closer is passed to the check or
    // to finishEdit.
    command([&] {
        const SentField sent{QStringLiteral("주문유형"), {QStringLiteral("where")}};
        if (!fieldEditAllowed(g_MemberID, {.allows = editRule(TakeoutEdit::Place), .sends = {sent}})) return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(QStringLiteral("포장여부수정"), QStringLiteral("/Admin/toeditwhere.php"),
                                      TakeoutPlaceBody(g_MemberID, cob유형->currentIndex()), kTakeoutDetailChannel)
                              .outcome;
            }))
            return;
        finishEdit(outcome);
    });
}

void frm포장_수정::Command14_Click() {
    command([&] {
        // pickMenuAsShown takes the place of fieldEditAllowed here: it applies the edit rule and
        // lets staff choose the menu in one step. An empty result means there is nothing to save.
        const std::optional<QString> menu =
            pickMenuAsShown(g_MemberID, QStringLiteral("포장"), {.allows = editRule(TakeoutEdit::Menu), .wholeMenu = true});
        if (!menu) return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] { outcome = Save_포장메뉴(g_MemberID, XML_Order(*menu)); })) return;
        finishEdit(outcome);
    });
}

// ---------------------------------------------------------------------------------------
// Stock phrases

void frm포장_수정::pickPhrase(const QString& title) {
    // Shows the phrase picker over the shadow and puts the choice into a text box. The window can
    // be gone when the picker returns, so the guard is tested before any box or the shadow is
    // touched.
    const WindowGuard<frm포장_수정> self(this);
    showShadow();
    const std::optional<PhraseChoice> choice = PickPhrase(this, QStringLiteral("포장"), title);
    if (!self) return;
    if (choice) {
        // The target comes from the chosen phrase, not from the button that opened the picker. The
        // phrase replaces the box's text, and AnswerAndCancel fills the boxes of both panels at
        // once.
        switch (choice->target) {
        case PhraseTarget::Urgent: Text1->setPlainText(choice->phrase); break;
        case PhraseTarget::AnswerAndCancel:
            Text2->setPlainText(choice->phrase);
            Text3->setPlainText(choice->phrase);
            break;
        case PhraseTarget::Answer: Text2->setPlainText(choice->phrase); break;
        case PhraseTarget::Cancel: Text3->setPlainText(choice->phrase); break;
        case PhraseTarget::None: break;
        }
    }
    hideShadow();
}

void frm포장_수정::Command8_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (포장긴급)")); });
}
void frm포장_수정::Command20_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (포장)")); });
}
void frm포장_수정::Command21_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (포장)")); });
}

// ---------------------------------------------------------------------------------------
// State commands

bool frm포장_수정::changeState(int state, const QString& reason, const QString& label) {
    // Common path of the state commands. The callers here pass 0 refuse, 1 accept, 2 call or
    // ready, 3 completed, 4 picked up, 5 cancel, 6 no-show and 9 back to waiting. A false result
    // can also mean that the window no longer exists, so a caller must return at once without
    // touching members.
    const WindowGuard<frm포장_수정> self(this);
    if (!orderAsShown(g_MemberID, {}, TakeoutHandStep(state))) return false;
    TakeoutStateChangeView view;
    // The callback captures the guard instead of relying on `this`, so a wait signal that arrives
    // after the window has closed does nothing.
    view.wait = [self](bool on) {
        if (self) self->showWait(on);
    };
    // The state the dialog was showing travels along as the starting point of the change.
    view.from = m_StateTag;
    const TakeoutStateChangeOutcome out =
        상태_변경(state, g_MemberID, ChangeStarter::Staff, view, TakeoutDialogChange{reason, label});
    if (!self) return false;
    showWait(false);
    // An unknown outcome is neither success nor refusal: it is reported through settleWrite, and
    // false keeps the caller from closing the dialog as if the change had gone through.
    if (out.unknown) {
        settleWrite(WriteOutcome::Unknown, out.word);
        return false;
    }
    // The change is noted even when a gateway message came with it. With changed and gateway both
    // true, the step is recorded here, but the result is false and the dialog stays open.
    if (out.changed) ownCommandWent({.step = TakeoutHandStep(state)});
    // A refused change, and one that came back with the gateway's message, leave the dialog as it is.
    return out.changed && !out.gateway;
}

void frm포장_수정::cmd포장수락_Click() {
    command([&] {
        if (!changeState(1, Text2->toPlainText(), QStringLiteral("포장수락"))) return;
        // Only a linked POS with at least one of the automatic sheets switched on gets action 2;
        // otherwise accepting ends like the other commands.
        if (g_Shell.g_LinkTavok && (g_Link.g_AutoKitchenSheet || g_Link.g_AutoOutSheet)) {
            LeavePosAction(2, true);
            closeDialog();
            return;
        }
        closeOrReload();
    });
}

void frm포장_수정::cmd포장거절_Click() {
    command([&] {
        const WindowGuard<frm포장_수정> self(this);
        if (MsgBox(QStringLiteral("주문건을 거절하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
        // Staff are offered a phrase when no answer was typed. Choosing none does not stop the
        // refusal, which then goes out with an empty answer.
        if (Text2->toPlainText().isEmpty()) pickPhrase(QStringLiteral("상용구 (포장)"));
        if (!self) return;
        if (!changeState(0, Text2->toPlainText(), QStringLiteral("포장거절"))) return;
        closeOrReload();
    });
}

// Sends the same state 2 as cmd준비완료_Click, but asks first and goes out under a different label.
void frm포장_수정::Command13_Click() {
    command([&] {
        if (MsgBox(QStringLiteral("호출/준비완료 하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
        if (!changeState(2, Text2->toPlainText(), QStringLiteral("호출/준비완료"))) return;
        closeOrReload();
    });
}

void frm포장_수정::cmd준비완료_Click() {
    command([&] {
        if (!changeState(2, Text2->toPlainText(), QStringLiteral("포장 픽업"))) return;
        closeOrReload();
    });
}

void frm포장_수정::cmd포장픽업_Click() {
    // An order paid in advance is completed, not picked up.
    if (cob결제->currentIndex() == kDetailPrepaid) {
        // Called before command() is entered, because cmd계산완료_Click opens a command of its own and
        // the two would otherwise be nested.
        cmd계산완료_Click();
        return;
    }
    command([&] {
        if (!changeState(4, Text2->toPlainText(), QStringLiteral("포장픽업"))) return;
        if (g_Shell.g_LinkTavok) {
            LeavePosAction(1, true);
            closeDialog();
            return;
        }
        reload();
    });
}

void frm포장_수정::cmd포장취소_Click() {
    command([&] {
        const WindowGuard<frm포장_수정> self(this);
        if (MsgBox(QStringLiteral("주문건을 취소하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
        if (Text3->toPlainText().isEmpty()) pickPhrase(QStringLiteral("상용구 (포장)"));
        if (!self) return;
        const bool noShow = chk노쇼처리->isChecked();
        // Taken before the change so that the text sent and the text remembered afterwards are the
        // same, whatever happens to the box meanwhile.
        const QString reason = Text3->toPlainText();
        if (!changeState(noShow ? 6 : 5, reason, noShow ? QStringLiteral("포장취소(노쇼)") : QStringLiteral("포장취소")))
            return;
        // Reached only after a successful change, so the reason of a failed cancellation is not
        // remembered.
        rememberReason(reason);
        closeOrReload();
    });
}

void frm포장_수정::Command7_Click() {
    command([&] {
        if (MsgBox(QStringLiteral("주문건을 대기처리 하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes)
            return;
        if (!changeState(9, Text2->toPlainText(), QStringLiteral("대기상태"))) return;
        reload();
    });
}

void frm포장_수정::cmd픽업시간요청_Click() {
    command([&] {
        if (!m_pickupRequest.mayGo(QString::number(g_MemberID))) return;
        if (!editAsShown(g_MemberID, {.allows = editRule(TakeoutEdit::PickupRequest),
                                      .notDone = QStringLiteral("픽업시간 요청을 보내지 않았습니다."),
                                      .send = true}))
            return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(QStringLiteral("픽업시간요청"), QStringLiteral("/Admin/TOTimeEditAdmin.php"),
                                      TakeoutPickupTimeRequestBody(g_MemberID), kTakeoutDetailChannel)
                              .outcome;
            }))
            return;
        m_pickupRequest.settled(outcome, QString::number(g_MemberID));
        // Unknown has to be sorted out first: settleWrite has dealt with it, and the failure
        // message below would invite staff to send the request a second time.
        if (settleWrite(outcome, QStringLiteral("픽업시간 요청")) == WriteOutcome::Unknown) return;
        if (outcome == WriteOutcome::Refused) {
            MsgBox(QStringLiteral("요청실패, 잠시후 다시 이용해주세요."), MsgIcon::Exclamation);
            return;
        }
        closeOrReload();
    });
}

void frm포장_수정::cmd계산완료_Click() {
    command([&] { paymentCompletion(); });
}

// Decides between handing the payment to the POS program and completing the order here. Linked,
// not prepaid and without g_OdbcCustomer, the order is handed over with its state unchanged. In
// the other cases an unfinished order moves to state 3; a linked dialog then closes, and an
// unlinked one offers point saving first.
void frm포장_수정::paymentCompletion() {
    const WindowGuard<frm포장_수정> self(this);
    const bool link = g_Shell.g_LinkTavok;
    const bool finished = m_StateTag == QStringLiteral("완료");
    // The question appears only for a finished order with the POS link on; without the link a
    // finished order falls through to the plain return further down.
    if (finished && link &&
        MsgBox(TakeoutFinishedHandOffQuestion(m_PickupDayTag, WallNow().date()), MsgIcon::None, MsgButtons::YesNo) !=
            MsgResult::Yes)
        return;
    if (!self) return;
    const bool prepaid = cob결제->currentIndex() == kDetailPrepaid;
    if (!prepaid && link && !g_Link.g_OdbcCustomer) {
        // The payment is taken at the POS program, for the order as the window showed it.
        if (!orderAsShown(g_MemberID)) return;
        // The second argument is false where no state change was made here; the calls that follow
        // a successful changeState pass true.
        LeavePosAction(1, false);
        closeDialog();
        return;
    }
    if (finished) return;
    if (!changeState(3, Text2->toPlainText(), QStringLiteral("계산완료"))) return;
    if (link) {
        // Only a prepaid order leaves an action at this point. A linked order that is not prepaid
        // gets here only with g_OdbcCustomer set, and the dialog just closes.
        if (prepaid) LeavePosAction(1, true);
        closeDialog();
        return;
    }
    offerPointSaving();
    if (!self) return;
    closeOrReload();
}

// Runs after an unlinked completion. Each early return leaves the order completed, and
// paymentCompletion goes on to close or reload.
void frm포장_수정::offerPointSaving() {
    // Points go to a member found by a phone number; a counter slip number names nobody.
    if (m_PhoneTag.isEmpty() || TakeoutPhoneRowOf(m_PhoneTag).heading != QStringLiteral("전화번호")) return;
    const WindowGuard<frm포장_수정> self(this);
    if (MsgBox(QStringLiteral("적립을 하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
    if (!self) return;
    // The title holds the order's requestname, set by applyReply, so this recognises a walk-in
    // order by its customer name.
    if (lblTitle->text() == QStringLiteral("현장접수")) {
        MsgBox(QStringLiteral("비회원 현장접수일경우 적립이 불가능합니다."));
        return;
    }
    showShadow();
    auto* points = new frmMemberSavingUSE(QStringLiteral("포장"), this);
    points->m_FirstActivated = true;
    points->Label29->setText(QStringLiteral("포장"));
    // Built from the number kept by the load, not from the caption shown in the phone row.
    points->txt번호->setText(PhoneForLookup(m_PhoneTag));
    // A cut order offers no amount: staff type the one they were paid.
    if (loadedWhole()) points->txt금액->setText(Label13->text().remove(QStringLiteral("원")));
    points->Label27->setText(m_mnums);
    points->exec();
    delete points;
    if (!self) return;
    hideShadow();
}
