#include "orders/delivery/ui/frm_delivery_detail.h"

#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/server_request.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "orders/board/pos_handoff.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/delivery/delivery_board.h"
#include "orders/detail/detail_fields.h"
#include "orders/detail/pickup_items.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "printing/print_guard.h"
#include "state/link_mode.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

#include <algorithm>

namespace {
const QString kDeliveryDetailChannel = QStringLiteral("_WinHttp");
const QString kDeliveryStatePath = QStringLiteral("/Admin/deliverystatechangeYN.php");
constexpr int kDeliveryDetailPrepaid = 3;
// Whether the departure completes the order at once (0/1), through the settings store.
const IntSetting kDeliveryPickupToDone{"Set", "DeliveryPickupToDone", 0};

OrderDetailForm::Shape deliveryDetailShape() {
    return {QStringLiteral("frm배달_수정"), QStringLiteral("배달 주문"), IntSetting("Set", "AutoCancelDe", 0),
            QStringLiteral("Delivery2"), CloseSwitchRule::WrittenBack, &DeliveryBoardKind()};
}

QLabel* deliveryDetailCaption(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    return label;
}
}  // namespace

frm배달_수정::frm배달_수정(QWidget* parent) : OrderDetailForm(deliveryDetailShape(), parent) {
    buildFields();
    buildStatePanels();
    buildAddressPanel();
    wireCommands();
    setReasonBox(Text3);
    // The pop-up panels and the wait sign stay above everything the fields added.
    picShadow->raise();
    fra예약일시->raise();
    fra주소->raise();
    picWait->raise();
}

void frm배달_수정::buildFields() {
    constexpr int left = 35, width = 490, h = 34, step = 38;
    int top = 70;
    const auto row = [&](const char* caption, int height) {
        QFrame* value = addRow(QString::fromUtf8(caption), QRect(left, top, width, height));
        top += height + step - h;
        return value;
    };
    접수일시 = addValueLabel(row("접수일시", h), "접수일시");
    {
        QFrame* pay = row("결    제", h);
        Combo1 = new QComboBox(pay);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->addItems(DetailPaymentItems());
        // No payment until a load names the order's.
        Combo1->setCurrentIndex(-1);
        Combo1->setGeometry(4, 2, 140, h - 4);
        lbl입금자 = deliveryDetailCaption(pay, "lbl입금자", QString(), QRect(150, 2, 240, h - 4));
    }
    Label7 = addValueLabel(row("남은시간", h), "Label7");
    lbl배달타입 = addValueLabel(row("배달타입", h), "lbl배달타입");
    {
        QFrame* when = row("예약일시", h);
        예약일시 = addValueLabel(when, "예약일시");
        cmd예약일시_수정 = addButton(when, "cmd예약일시_수정", QStringLiteral("수정"), QRect(when->width() - 84, 2, 80, h - 4));
    }
    {
        QFrame* where = row("주      소", 64);
        lbl주소 = addValueLabel(where, "lbl주소");
        lbl주소->setGeometry(8, 2, where->width() - 100, 60);
        lbl주소->setWordWrap(true);
        cmd주소_수정 = addButton(where, "cmd주소_수정", QStringLiteral("수정"), QRect(where->width() - 84, 2, 80, 60));
    }
    {
        QFrame* request = row("요      청", 150);
        Label15 = addValueLabel(request, "Label15");
        Label15->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        Label15->setWordWrap(true);
    }

    // The menu beside the fields.
    auto* menuCaption = deliveryDetailCaption(this, "Label11", QStringLiteral("배달 메뉴"), QRect(540, 70, 200, 34));
    menuCaption->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 13));
    Command14 = addButton(this, "Command14", QStringLiteral("메뉴수정"), QRect(870, 70, 120, 34));
    Command14->hide();
    SPR->setGeometry(540, 110, 450, 380);
    SPR->setColumnWidth(1, 230);
    SPR->setColumnWidth(2, 70);
    SPR->setColumnWidth(3, 110);
    B1->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 3, SPR->height() + 3);
    Label12 = deliveryDetailCaption(this, "Label12", QStringLiteral("합계금액"), QRect(540, 500, 120, 30));
    Label13 = deliveryDetailCaption(this, "Label13", QString(), QRect(660, 500, 330, 30));
    Label13->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label13->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 14));
}

void frm배달_수정::buildStatePanels() {
    // Panel 0: accept or refuse.
    fra수락거절 = picFrame[0];
    fra수락거절->setObjectName(QStringLiteral("fra수락거절"));
    fra수락거절->setStyleSheet(QStringLiteral("QFrame#fra수락거절 { background: white; border: 1px solid #C8CED8; }"));
    cmd배달수락 = addButton(fra수락거절, "cmd배달수락", QStringLiteral("배달 수락"), QRect(10, 10, 170, 60));
    cmd배달거절 = addButton(fra수락거절, "cmd배달거절", QStringLiteral("배달 거절"), QRect(10, 76, 170, 60));
    Text1 = new QLineEdit(QStringLiteral("30"), fra수락거절);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(190, 10, 80, 34);
    Text1->setAlignment(Qt::AlignCenter);
    MakeNumberBox(Text1, QStringLiteral("배달 시간"), kDeliveryMinutesRule);
    deliveryDetailCaption(fra수락거절, "Label10", QStringLiteral("분"), QRect(276, 10, 30, 34));
    Check2 = addCloseSwitchCheck(fra수락거절, "Check2", QRect(190, 50, 190, 28));
    addCloseSwitchBox(Check2);
    deliveryDetailCaption(fra수락거절, "Label25", QStringLiteral("답변을 먼저 작성후\r\n수락/거절을 눌러주세요."),
                          QRect(190, 84, 200, 50));
    fra수락거절답변 = new QFrame(fra수락거절);
    fra수락거절답변->setObjectName(QStringLiteral("fra수락거절답변"));
    fra수락거절답변->setGeometry(400, 2, 550, 140);
    deliveryDetailCaption(fra수락거절답변, "Label4", QStringLiteral("수락/거절 답변:"), QRect(0, 6, 200, 24));
    Text2 = addTextBox(fra수락거절답변, "Text2", QRect(0, 32, 370, 100));
    cmd배달거절_상용구 = addButton(fra수락거절답변, "cmd배달거절_상용구", QStringLiteral("상용구"), QRect(380, 32, 165, 40));

    // Panel 1: depart, complete or cancel; it stands where panel 0 does.
    fra취소 = picFrame[1];
    fra취소->setObjectName(QStringLiteral("fra취소"));
    fra취소->setStyleSheet(QStringLiteral("QFrame#fra취소 { background: white; border: 1px solid #C8CED8; }"));
    cmd배달출발 = addButton(fra취소, "cmd배달출발", QStringLiteral("배달 출발"), QRect(10, 10, 120, 60));
    cmd배달완료 = addButton(fra취소, "cmd배달완료", QStringLiteral("배달 완료"), QRect(136, 10, 120, 60));
    cmd배달취소 = addButton(fra취소, "cmd배달취소", QStringLiteral("배달 취소"), QRect(10, 76, 120, 60));
    chk배달출발완료 =
        new QCheckBox(QStringLiteral("배달출발시 배달완료로 처리\r\n(선결제이외 적용)"), fra취소);
    chk배달출발완료->setObjectName(QStringLiteral("chk배달출발완료"));
    chk배달출발완료->setGeometry(136, 76, 255, 60);
    deliveryDetailCaption(fra취소, "Label9", QStringLiteral("취소 답변:"), QRect(400, 8, 200, 24));
    Text3 = addTextBox(fra취소, "Text3", QRect(400, 34, 370, 70));
    deliveryDetailCaption(fra취소, "Label26", QStringLiteral("취소 답변을 먼저 작성 후 취소를 눌러주세요."),
                          QRect(400, 108, 370, 28));
    cmd배달취소_상용구 = addButton(fra취소, "cmd배달취소_상용구", QStringLiteral("상용구"), QRect(780, 34, 165, 40));
    Check3 = addCloseSwitchCheck(fra취소, "Check3", QRect(780, 100, 170, 30));
    addCloseSwitchBox(Check3);
    showStatePanel(0);
}

void frm배달_수정::buildAddressPanel() {
    fra주소 = popupPanel("fra주소", QStringLiteral("주소 수정"), lbl주소Close);
    lbl주소Close->setObjectName(QStringLiteral("lbl주소Close"));
    deliveryDetailCaption(fra주소, "Label16", QStringLiteral("주     소"), QRect(20, 80, 80, 36));
    txt주소 = new QLineEdit(fra주소);
    txt주소->setObjectName(QStringLiteral("txt주소"));
    txt주소->setGeometry(100, 80, 270, 36);
    cmd주소검색 = addButton(fra주소, "cmd주소검색", QStringLiteral("검색"), QRect(378, 80, 82, 36));
    deliveryDetailCaption(fra주소, "Label17", QStringLiteral("추가주소"), QRect(20, 130, 80, 36));
    txt주소2 = new QLineEdit(fra주소);
    txt주소2->setObjectName(QStringLiteral("txt주소2"));
    txt주소2->setGeometry(100, 130, 360, 36);
    cmd주소_확정 = addButton(fra주소, "cmd주소_확정", QStringLiteral("주소 수정"), QRect(40, 220, 400, 60));
}

void frm배달_수정::wireCommands() {
    const auto on = [this](QPushButton* b, void (frm배달_수정::*f)()) {
        wirePress(b, [this, f] { (this->*f)(); });
    };
    on(cmd예약일시_확정, &frm배달_수정::cmd예약일시_확정_Click);
    on(cmd주소_수정, &frm배달_수정::cmd주소_수정_Click);
    on(cmd주소검색, &frm배달_수정::cmd주소검색_Click);
    on(cmd주소_확정, &frm배달_수정::cmd주소_확정_Click);
    on(cmd배달거절_상용구, &frm배달_수정::cmd배달거절_상용구_Click);
    on(cmd배달취소_상용구, &frm배달_수정::cmd배달취소_상용구_Click);
    on(cmd배달수락, &frm배달_수정::cmd배달수락_Click);
    on(cmd배달거절, &frm배달_수정::cmd배달거절_Click);
    on(cmd배달취소, &frm배달_수정::cmd배달취소_Click);
    on(cmd배달출발, &frm배달_수정::cmd배달출발_Click);
    on(cmd배달완료, &frm배달_수정::cmd배달완료_Click);
    connect(cmd예약일시_수정, &QPushButton::clicked, this, HandedOn(this, [this] { openDateTime(); }));
    connect(lbl주소Close, &ClickLabel::clicked, this, [this] { closePanel(fra주소); });
    connect(Text1, &QLineEdit::textChanged, this, [this] { Text1_Change(); });
    // Leaving the box with a number makes it the box's own (a refusal later puts it back) and
    // shows it plainly; a text that is no number stays for the acceptance to refuse, so staff
    // are told.
    connect(Text1, &QLineEdit::editingFinished, this, HandedOn(this, [this] {
        if (ValidDeliveryMinutes(Text1->text()) && TypedNumberOf(Text1)) Text1->setText(m_Minutes);
    }));
    connect(chk배달출발완료, &QCheckBox::clicked, this, HandedOn(this, [](bool on) { kDeliveryPickupToDone.write(on ? 1 : 0); }));
}

// ---------------------------------------------------------------------------------------
// Opening and loading

void frm배달_수정::showEvent(QShowEvent* e) {
    if (!e->spontaneous()) prepareDeliveryOpening();
    OrderDetailForm::showEvent(e);
}

void frm배달_수정::prepareDeliveryOpening() {
    // Each opening starts as a newly loaded window: the options as stored, no address chosen.
    fra주소->hide();
    m_SearchedAddress.reset();
    txt주소->clear();
    txt주소2->clear();
    chk배달출발완료->setChecked(kDeliveryPickupToDone.read() == 1);
    m_Minutes = DetailDeliveryMinutes();
    Text1->setText(m_Minutes);
}

bool frm배달_수정::Load_배달데이터() {
    const std::optional<QString> loaded =
        requestOrder(QStringLiteral("Load_배달데이터"), QStringLiteral("/Admin/deliveryorderload.php"), QStringLiteral("deliverynum"),
                     g_MemberID, kDeliveryDetailChannel, PosBoard::Delivery, DeliveryOrderReply());
    if (!loaded) return false;
    const QString& reply = *loaded;
    if (needsLook()) {
        m_StateTag.clear();
        const BoardKind& kind = DeliveryBoardKind();
        fra수락거절답변->setVisible(true);
        showNeedsLook(kind.listWord, kind.entryWord, g_MemberID, reply,
                      {QStringLiteral("수락 / 거절"), QStringLiteral("출발 / 완료 / 취소")});
        SPR->setReDraw(true);
        return true;
    }
    applyReply(reply);
    SPR->setReDraw(true);
    return true;
}

void frm배달_수정::prefillTime(const QString& reply) {
    const QDate today = WallNow().date();
    const std::optional<DeliveryTimePrefill> time = DeliveryTimePrefillOf(reply, today);
    if (!time) return;
    DTPicker1->setMinimumDate(std::min(time->day, today));
    DTPicker1->setDate(time->day);
    selectHourItem(time->hour);
    selectMinuteItem(time->minute);
}

void frm배달_수정::applyReply(const QString& reply) {
    prefillTime(reply);
    const DeliveryDetail d = ReadDeliveryDetail(reply);
    if (d.deliveryType) lbl배달타입->setText(*d.deliveryType);
    // The title is the order's own, every load: nothing of a list row stays in it.
    lblTitle->setText(d.title.value_or(QString()));
    if (d.received) 접수일시->setText(*d.received);
    m_StateTag = d.state;
    if (d.request) Label15->setText(*d.request);
    예약일시->setText(d.reserved);
    m_DeliveryDayTag = d.reservedDay;
    Label7->setText(d.remaining);
    lbl주소->setText(d.address);
    if (d.payment) Combo1->setCurrentIndex(*d.payment);
    if (d.depositor) lbl입금자->setText(*d.depositor);
    cmd배달출발->setEnabled(d.departEnabled);

    showOrderMenu(d.menu, TOKEN_Order(reply));
    // Every load replaces the sum the last one showed.
    Label13->setText(amountShown(d.total.value_or(QString())));
    cmd배달수락->setVisible(true);
    Command14->setVisible(false);

    // The panels of the state, set afresh by every load that names a known state.
    if (const std::optional<DeliveryStatePanels> panels = DeliveryStatePanelsOf(d.state, g_Shell.g_OptDevA)) {
        fra수락거절답변->setVisible(panels->answer);
        showStatePanel(panels->acceptRefuse ? 0 : panels->departCancel ? 1 : -1);
        cmd배달출발->setVisible(panels->departAndCancel);
        cmd배달취소->setVisible(panels->departAndCancel);
    }
}

void frm배달_수정::Text1_Change() {
    if (const std::optional<QString> minutes = ValidDeliveryMinutes(Text1->text())) {
        if (*minutes == m_Minutes) return;
        m_Minutes = *minutes;
        SaveDeliveryMinutes(m_Minutes);
    }
}

// ---------------------------------------------------------------------------------------
// Edits

void frm배달_수정::cmd예약일시_확정_Click() {
    command([&] {
        const SentField time{QStringLiteral("예약일시"), {QStringLiteral("deliveryregdate"), QStringLiteral("deliverytime"),
                                                       QStringLiteral("type1"), QStringLiteral("type2")}};
        if (!fieldEditAllowed(g_MemberID, {.sends = {time}}, [this] { closeDateTime(); })) return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(QStringLiteral("cmd예약일시_확정"), QStringLiteral("/Admin/deliveryedittime.php"),
                                      DeliveryTimeEditBody(g_MemberID, DTPicker1->date(), Combo3->currentText(),
                                                           Combo4->currentText()),
                                      kDeliveryDetailChannel)
                              .outcome;
            }))
            return;
        finishEdit(outcome, [this] { closeDateTime(); });
    });
}

void frm배달_수정::cmd주소_수정_Click() {
    const QStringList lines = lbl주소->text().split(QStringLiteral("\r\n"));
    if (!lbl주소->text().isEmpty() && lines.size() <= 2) {
        txt주소->setText(lines[0]);
        txt주소2->setText(lines.value(1));
    }
    openPanel(fra주소);
}

QString frm배달_수정::addressSearchStart() const { return lbl주소->text().split(QStringLiteral("\r\n")).value(0); }

void frm배달_수정::addressChosen(const FoundAddress& address) {
    m_SearchedAddress = address;
    txt주소->setText(address.address);
}

void frm배달_수정::cmd주소검색_Click() {
    if (!OpenAddressSearch(this, this)) return;
    txt주소2->setFocus();
}

void frm배달_수정::cmd주소_확정_Click() {
    command([&] {
        // Only an address from the search carries the parts the server needs.
        if (!m_SearchedAddress) {
            MsgBox(QStringLiteral("주소를 검색후 신청해주세요."));
            return;
        }
        const SentField address{QStringLiteral("주소"), {QStringLiteral("address"), QStringLiteral("addressPlus")}};
        if (!fieldEditAllowed(g_MemberID, {.sends = {address}}, [this] { closePanel(fra주소); })) return;
        const RequestBody body = DeliveryAddressEditBody(g_MemberID, m_SearchedAddress->withExtra(txt주소2->text()));
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] {
                outcome = ServerWrite(QStringLiteral("cmd주소_확정"), QStringLiteral("/Admin/deliveryeditaddress.php"), body,
                                      kDeliveryDetailChannel)
                              .outcome;
            }))
            return;
        finishEdit(outcome, [this] { closePanel(fra주소); });
    });
}

// ---------------------------------------------------------------------------------------
// Stock phrases

void frm배달_수정::pickPhrase(const QString& title) {
    const WindowGuard<frm배달_수정> self(this);
    showShadow();
    const std::optional<PhraseChoice> choice = PickPhrase(this, QStringLiteral("배달"), title);
    if (!self) return;
    if (choice) {
        if (choice->target == PhraseTarget::Answer || choice->target == PhraseTarget::AnswerAndCancel)
            Text2->setPlainText(choice->phrase);
        if (choice->target == PhraseTarget::Cancel || choice->target == PhraseTarget::AnswerAndCancel)
            Text3->setPlainText(choice->phrase);
    }
    hideShadow();
}

void frm배달_수정::cmd배달거절_상용구_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (수락/거절)")); });
}

void frm배달_수정::cmd배달취소_상용구_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (취소)")); });
}

// ---------------------------------------------------------------------------------------
// State commands

bool frm배달_수정::changeState(DeliveryCommand command, const QString& reason, bool checked) {
    const WindowGuard<frm배달_수정> self(this);
    if (!checked && !orderAsShown(g_MemberID, {}, DeliveryHandStep(command))) return false;
    // Where the press found the order is kept for the polls before the command goes.
    HandMoveNote note(1, g_MemberID, m_StateTag, DeliveryHandStep(command).to);
    ServerReply reply;
    if (!withWait([&] {
            reply = ServerPost(DeliveryCommandLabel(command), kDeliveryStatePath,
                               DeliveryStateBody(command, g_MemberID, m_Minutes, reason), kDeliveryDetailChannel);
        }))
        return false;
    const DeliveryChangeResult result = JudgeDeliveryChange(reply);
    if (result.unknown) {
        settleWrite(WriteOutcome::Unknown, DeliveryCommandWord(command));
        return false;
    }
    if (result.taken)
        ownCommandWent({.step = DeliveryHandStep(command)});
    else
        note.refused();
    if (result.gatewayMessage)
        MsgBox(*result.gatewayMessage, result.taken ? MsgIcon::None : MsgIcon::Exclamation);
    else if (!result.taken)
        MsgBox(DeliveryCommandFailure(command));
    return self && result.taken;
}

bool frm배달_수정::minutesKept() {
    // A refused number brings back the minutes the box had before the typing, and with them
    // the minutes that count.
    return TypedNumberOf(Text1).has_value();
}

void frm배달_수정::cmd배달수락_Click() {
    command([&] {
        if (!minutesKept()) return;
        if (!changeState(DeliveryCommand::Accept, Text2->toPlainText())) return;
        if (g_Shell.g_LinkTavok && (g_Link.g_AutoKitchenSheet || g_Link.g_AutoOutSheet)) {
            LeavePosAction(2, true);
            closeDialog();
            return;
        }
        closeOrReload();
    });
}

void frm배달_수정::refuseOrCancel(DeliveryCommand command) {
    const bool cancel = command == DeliveryCommand::Cancel;
    const WindowGuard<frm배달_수정> self(this);
    if (MsgBox(cancel ? QStringLiteral("주문건을 취소하시겠습니까?") : QStringLiteral("주문건을 거절하시겠습니까?"), MsgIcon::None,
               MsgButtons::YesNo) != MsgResult::Yes)
        return;
    QPlainTextEdit* reasonBox = cancel ? Text3 : Text2;
    if (reasonBox->toPlainText().isEmpty())
        pickPhrase(cancel ? QStringLiteral("상용구 (취소)") : QStringLiteral("상용구 (수락/거절)"));
    if (!self) return;
    const QString reason = reasonBox->toPlainText();
    if (!changeState(command, reason)) return;
    if (cancel) rememberReason(reason);
    closeOrReload();
}

void frm배달_수정::cmd배달거절_Click() {
    command([&] { refuseOrCancel(DeliveryCommand::Refuse); });
}

void frm배달_수정::cmd배달취소_Click() {
    command([&] { refuseOrCancel(DeliveryCommand::Cancel); });
}

void frm배달_수정::cmd배달출발_Click() {
    // An order paid in advance is completed, not sent out.
    if (Combo1->currentIndex() == kDeliveryDetailPrepaid) {
        cmd배달완료_Click();
        return;
    }
    command([&] {
        if (!changeState(DeliveryCommand::Depart, Text3->toPlainText())) return;
        if (chk배달출발완료->isChecked()) {
            completion(true);
            return;
        }
        closeOrReload();
    });
}

void frm배달_수정::cmd배달완료_Click() {
    command([&] { completion(false); });
}

void frm배달_수정::completion(bool departed) {
    const WindowGuard<frm배달_수정> self(this);
    const bool link = g_Shell.g_LinkTavok;
    const bool finished = m_StateTag == QStringLiteral("완료");
    if (finished && link &&
        MsgBox(DeliveryFinishedHandOffQuestion(m_DeliveryDayTag, WallNow().date()), MsgIcon::None, MsgButtons::YesNo) !=
            MsgResult::Yes)
        return;
    if (!self) return;
    const bool prepaid = Combo1->currentIndex() == kDeliveryDetailPrepaid;
    if (link && !prepaid) {
        // The POS program takes the order over and completes it there: as the window showed it.
        if (!departed && !orderAsShown(g_MemberID)) return;
        LeavePosAction(1, departed);
        closeDialog();
        return;
    }
    if (!finished && !changeState(DeliveryCommand::Complete, Text3->toPlainText(), departed)) return;
    // A finished order handed over again is checked as any command is.
    if (finished && link && !orderAsShown(g_MemberID)) return;
    if (link) {
        LeavePosAction(1, departed || !finished);
        closeDialog();
        return;
    }
    closeOrReload();
}
