/*
 * Shows one reservation in a dialog and sends the changes made there to the server. A load
 * normally hands its reply to applyReply, which fills the widgets and lets applyState open or lock
 * them by state code. Field, seat, person and date saves meet in saveEdit, state buttons in
 * changeState; both check the order against what the window shows, post behind the wait sign and
 * then act on the outcome. The window can go away during a wait, so methods test a guard or the
 * result of withWait before touching members again.
 */
#include "orders/reservation/ui/frm_reservation_detail.h"

#include "catalogue/order_menu_save.h"
#include "catalogue/order_text.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/order_identity.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "orders/board/pos_handoff.h"
#include "orders/entry/member_requests.h"
#include "orders/entry/person_count.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_history.h"
#include "orders/takeout/takeout_detail.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/comment_picker.h"
#include "state/link_mode.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QShowEvent>

namespace {
// The log channel for this dialog's traffic; the load, the edits, the memo look-up and the state
// changes all pass it on.
const QString kZzimDetailChannel = QStringLiteral("_WinHttp");
const QString kZzimSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");
const QString kZzimStateFailed = QStringLiteral("상태변경 실패, 잠시후 다시 이용해주세요.");
const QString kZzimStatePath = QStringLiteral("/Admin/zzimstatechangeYN.php");
const QString kZzimEditPath = QStringLiteral("/Admin/zzimedit.php");
// The seat, which its own save and every state change write back.
const SentField kSeatSent{QStringLiteral("좌석"), {QStringLiteral("table")}};
// buildFields advances 35 pixels for a row of this height, which leaves a gap of 3 between rows.
constexpr int kZzimRowHeight = 32;

OrderDetailForm::Shape zzimDetailShape() {
    return {QStringLiteral("frm예약_수정"), QStringLiteral("예약"), IntSetting("Set", "AutoCancelWait", 0),
            QStringLiteral("Booking2"), CloseSwitchRule::WrittenBack, &ReservationBoardKind()};
}

// The height is taken from the parent, so the row must have its final size before this is called:
// a row of 32 gives a box of 28 with a margin of 2 above and below.
QLineEdit* zzimDetailLine(QWidget* parent, const char* name, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setGeometry(4, 2, width, parent->height() - 4);
    return box;
}

QLabel* zzimDetailHint(QWidget* parent, const char* name, const QString& text, const QRect& place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setGeometry(place);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: rgb(80, 80, 80);"));
    return label;
}

// The phone box takes digits and backspace as typed; every other typed character is dropped.
// (Editing keys without text, such as the arrows and delete, pass.)
class ZzimPhoneKeys : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows the key before the box sees it. Only key presses are examined, so
    // text set by a load passes unfiltered and may hold dashes; Command12_Click strips those
    // before saving.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            const QString text = key->text();
            if (!text.isEmpty() && key->key() != Qt::Key_Backspace && !IsDigitsOnly(text)) return true;
        }
        return QObject::eventFilter(watched, event);
    }
};
}  // namespace

frm예약_수정::frm예약_수정(QWidget* parent) : OrderDetailForm(zzimDetailShape(), parent) {
    // The widget pointers have no value until the two builders run. wireCommands connects buttons
    // from both, and Check2 and Check3 come from buildStatePanels, so this order has to stay.
    buildFields();
    buildStatePanels();
    wireCommands();
    addCloseSwitchBox(Check2);
    addCloseSwitchBox(Check3);
    // The pop-up panels and the wait sign stay above everything the fields added.
    picShadow->raise();
    fra인원->raise();
    fra예약일시->raise();
    picWait->raise();
}

void frm예약_수정::buildFields() {
    constexpr int left = 35, width = 490, h = kZzimRowHeight, step = 35;
    int top = 62;
    // Places one row and moves the running top past it. A plain row adds 35, so the first two sit
    // at 62 and 97; the request row of 68 adds 35 + 68 - 32 = 71, which keeps the same gap of 3
    // below it.
    auto row = [&](const char* caption, int height = kZzimRowHeight) {
        QFrame* value = addRow(QString::fromUtf8(caption), QRect(left, top, width, height));
        top += step + height - h;
        return value;
    };
    // Puts a button 70 wide at the right end of a row, 4 pixels from the edge, whatever width the
    // row frame has.
    auto save = [this](QFrame* frame, const char* name, const char* caption = "저장") {
        return addButton(frame, name, QString::fromUtf8(caption), QRect(frame->width() - 74, 2, 70, frame->height() - 4));
    };
    접수일시 = addValueLabel(row("접수일시"), "접수일시");
    {
        QFrame* when = row("예약일시");
        예약일시 = addValueLabel(when, "예약일시");
        cmd예약일시_수정 = save(when, "cmd예약일시_수정", "수정");
    }
    {
        QFrame* kind = row("좌석종류");
        Combo1 = new QComboBox(kind);
        Combo1->setObjectName(QStringLiteral("Combo1"));
        Combo1->addItems(ReservationSeatKindItems());
        Combo1->setCurrentIndex(-1);  // until a load names the reservation's
        Combo1->setGeometry(4, 2, 160, h - 4);
        Command10 = save(kind, "Command10");
    }
    Label7 = addValueLabel(row("총 예약수"), "Label7");
    Label9 = addValueLabel(row("직전예약"), "Label9");
    {
        QFrame* seat = row("좌      석");
        Text1 = zzimDetailLine(seat, "Text1", 300);
        Command2 = save(seat, "Command2");
    }
    {
        QFrame* name = row("고 객 명");
        txt고객명 = zzimDetailLine(name, "txt고객명", 300);
        Command11 = save(name, "Command11");
    }
    {
        QFrame* phone = row("연 락 처");
        txt연락처 = zzimDetailLine(phone, "txt연락처", 300);
        // The text box is the filter's parent, so the filter is deleted together with it and needs
        // no member.
        txt연락처->installEventFilter(new ZzimPhoneKeys(txt연락처));
        Command12 = save(phone, "Command12");
    }
    {
        QFrame* group = row("모 임 명");
        txt모임명 = zzimDetailLine(group, "txt모임명", 300);
        Command13 = save(group, "Command13");
    }
    {
        QFrame* persons = row("인      원");
        Label20 = addValueLabel(persons, "Label20");
        Command14 = save(persons, "Command14", "수정");
    }
    {
        QFrame* request = row("요청사항", 68);
        Text7 = addTextBox(request, "Text7", QRect(4, 2, 310, 64));
        Command15 = save(request, "Command15");
    }
    {
        QFrame* place = row("위치설명");
        Text13 = zzimDetailLine(place, "Text13", 300);
        Command24 = save(place, "Command24");
    }

    // The menu, its total and the deposit beside the fields.
    auto* menuCaption = new QLabel(QStringLiteral("예 약 메 뉴"), this);
    menuCaption->setObjectName(QStringLiteral("lblLabel"));
    menuCaption->setGeometry(540, 70, 200, 34);
    menuCaption->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 13));
    cmd메뉴수정 = addButton(this, "cmd메뉴수정", QStringLiteral("메뉴수정"), QRect(870, 70, 120, 34));
    Label12 = new QLabel(QStringLiteral("합계금액"), this);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->setGeometry(540, 416, 120, 30);
    Label36 = new QLabel(this);
    Label36->setObjectName(QStringLiteral("Label36"));
    Label36->setGeometry(660, 416, 330, 30);
    Label36->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Label36->setFont(QFont(QStringLiteral("나눔고딕 ExtraBold"), 14));
    int right = 452;
    // The same running layout as the left column, but counted from 452 so that the rows start
    // below the total line, which ends at 446.
    auto side = [&](const char* caption, int height = kZzimRowHeight) {
        QFrame* value = addRow(QString::fromUtf8(caption), QRect(540, right, 450, height));
        right += step + height - h;
        return value;
    };
    lbl예약금 = addValueLabel(side("예 약 금"), "lbl예약금");
    lbl입금자명 = addValueLabel(side("입금자명"), "lbl입금자명");
    lbl접수자명 = addValueLabel(side("접수자명"), "lbl접수자명");
    {
        QFrame* memo = side("메     모", 40);
        lbl메모 = addValueLabel(memo, "lbl메모");
        lbl메모->setWordWrap(true);
        Command23 = addButton(this, "Command23", QStringLiteral("수정내역"), QRect(820, 14, 120, 34));
    }

    // Until a load says otherwise only the seat kind and the location can be edited.
    for (QWidget* w : std::initializer_list<QWidget*>{Text1, Command2, cmd예약일시_수정, Command10, txt고객명, Command11,
                                                      txt연락처, Command12, txt모임명, Command13, Command14, Text7,
                                                      Command15})
        w->setEnabled(false);
}

// All three panels are filled once here. Which one is visible is decided later by applyState,
// through showStatePanel, so handlers may read a box on a panel that is not showing.
void frm예약_수정::buildStatePanels() {
    // Panel 0: accept or refuse a waiting reservation.
    QFrame* p0 = picFrame[kPanelAcceptRefuse];
    cmd예약수락 = addButton(p0, "cmd예약수락", QStringLiteral("예약 수락"), QRect(10, 10, 180, 60));
    cmd예약거절 = addButton(p0, "cmd예약거절", QStringLiteral("예약 거절"), QRect(10, 76, 180, 60));
    zzimDetailHint(p0, "Label2", QStringLiteral("수락/거절 답변:"), QRect(205, 8, 200, 24));
    Text2 = addTextBox(p0, "Text2", QRect(205, 34, 450, 100));
    cmd예약거절_상용구 = addButton(p0, "cmd예약거절_상용구", QStringLiteral("상용구"), QRect(665, 34, 110, 40));
    zzimDetailHint(p0, "Label25", QStringLiteral("답변을 먼저 작성후\n수락/거절을 눌러주세요."), QRect(785, 30, 165, 60));
    Check2 = addCloseSwitchCheck(p0, "Check2", QRect(785, 100, 165, 30));

    // Panel 1: cancel an accepted reservation or complete its visit.
    QFrame* p1 = picFrame[kPanelCancelVisit];
    cmd예약취소 = addButton(p1, "cmd예약취소", QStringLiteral("예약 취소"), QRect(10, 10, 140, 60));
    cmd계산완료 = addButton(p1, "cmd계산완료", QStringLiteral("방문완료"), QRect(10, 76, 140, 60));
    Check1 = new QCheckBox(QStringLiteral("NO SHOW 처리"), p1);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setGeometry(160, 14, 140, 28);
    Label29 = zzimDetailHint(p1, "Label29", QStringLiteral("NOSHOW : 0회"), QRect(160, 46, 140, 28));
    zzimDetailHint(p1, "Label6", QStringLiteral("취소 답변:"), QRect(310, 8, 200, 24));
    Text3 = addTextBox(p1, "Text3", QRect(310, 34, 345, 100));
    Command21 = addButton(p1, "Command21", QStringLiteral("상용구"), QRect(665, 34, 110, 40));
    zzimDetailHint(p1, "Label26", QStringLiteral("취소 답변을 먼저 작성후\n취소를 눌러주세요."), QRect(785, 30, 165, 60));
    Check3 = addCloseSwitchCheck(p1, "Check3", QRect(785, 100, 165, 30));

    // Panel 2: a refused or cancelled reservation goes back to waiting.
    QFrame* p2 = picFrame[kPanelBackToWaiting];
    Command7 = addButton(p2, "Command7", QStringLiteral("대기 상태"), QRect(10, 10, 180, 60));
    zzimDetailHint(p2, "Label28", QStringLiteral("상태를 대기상태로 변경하시려면\n버튼을 클릭하시면 됩니다."),
                   QRect(205, 10, 500, 60));
}

// Binds each button to a method without arguments. The confirm buttons of the persons and date
// panels (cmd총원_확정, Command18, Command19, cmd예약일시_확정) are inherited, not built in this class.
void frm예약_수정::wireCommands() {
    const auto on = [this](QPushButton* b, void (frm예약_수정::*f)()) {
        wirePress(b, [this, f] { (this->*f)(); });
    };
    on(Command10, &frm예약_수정::Command10_Click);
    on(Command11, &frm예약_수정::Command11_Click);
    on(Command12, &frm예약_수정::Command12_Click);
    on(Command13, &frm예약_수정::Command13_Click);
    on(Command15, &frm예약_수정::Command15_Click);
    on(Command24, &frm예약_수정::Command24_Click);
    on(Command2, &frm예약_수정::Command2_Click);
    on(cmd총원_확정, &frm예약_수정::Command16_Click);
    on(Command18, &frm예약_수정::Command18_Click);
    on(Command19, &frm예약_수정::Command19_Click);
    on(cmd예약일시_확정, &frm예약_수정::cmd예약일시_확정_Click);
    on(cmd메뉴수정, &frm예약_수정::cmd메뉴수정_Click);
    on(Command23, &frm예약_수정::Command23_Click);
    on(cmd예약거절_상용구, &frm예약_수정::cmd예약거절_상용구_Click);
    on(Command21, &frm예약_수정::Command21_Click);
    on(cmd예약수락, &frm예약_수정::cmd예약수락_Click);
    on(cmd예약거절, &frm예약_수정::cmd예약거절_Click);
    on(cmd예약취소, &frm예약_수정::cmd예약취소_Click);
    on(cmd계산완료, &frm예약_수정::cmd계산완료_Click);
    on(Command7, &frm예약_수정::Command7_Click);
    // These two buttons only open a panel and send nothing; the save comes from the confirm
    // buttons inside it.
    connect(Command14, &QPushButton::clicked, this, HandedOn(this, [this] { openPersons(); }));
    connect(cmd예약일시_수정, &QPushButton::clicked, this, HandedOn(this, [this] { openDateTime(); }));
}

void frm예약_수정::showEvent(QShowEvent* e) {
    // A spontaneous show comes from the window system, for example when a minimised window is
    // restored, and is not a new opening. The flag is set before the base handler so that a load
    // started from there would already find it.
    if (!e->spontaneous()) m_reasonPending = true;
    OrderDetailForm::showEvent(e);
}

// ---------------------------------------------------------------------------------------
// Loading

bool frm예약_수정::Load_예약데이터() {
    // An empty result means there is no reply to show, and the window keeps what it had.
    const std::optional<QString> loaded =
        requestOrder(QStringLiteral("Load_예약데이터"), QStringLiteral("/Admin/zzimstateload.php"), QStringLiteral("zzimnum"),
                     g_MemberID, kZzimDetailChannel, PosBoard::Reservation, ReservationDetailReply());
    if (!loaded) return false;
    const QString& reply = *loaded;
    // applyReply ends with a second request, for the memo, and the window may be gone when that
    // returns. The guard lets this method notice without reading a member.
    const WindowGuard<frm예약_수정> self(this);
    if (needsLook()) {
        // The old code must not survive here: cmd계산완료_Click compares it with "finish" and would
        // otherwise act on a state that this reply did not confirm.
        m_StateCode.clear();
        const BoardKind& kind = ReservationBoardKind();
        showNeedsLook(kind.listWord, kind.entryWord, g_MemberID, reply,
                      {QStringLiteral("수락 / 거절"), QStringLiteral("취소 / 방문완료"), QStringLiteral("대기 상태로 되돌리기")});
        SPR->setReDraw(true);
        return true;
    }
    applyReply(reply);
    if (!self) return false;
    SPR->setReDraw(true);
    return true;
}

// Opens what the state allows. A code that the view does not know leaves the panel and these
// widgets as they were; only the group name and persons are decided again. Text13 and Command24
// are in none of the lists, so the location stays editable in every state.
void frm예약_수정::applyState(const QString& code) {
    const ReservationStateView view = ReservationStateViewOf(code, g_Shell.g_LinkTavok);
    if (view.known) {
        showStatePanel(view.panel);
        for (QWidget* w : std::initializer_list<QWidget*>{Text1, Command2, cmd예약일시_수정}) w->setEnabled(view.seatAndDate);
        for (QWidget* w : std::initializer_list<QWidget*>{Combo1, Command10, txt고객명, Command11, txt연락처, Command12,
                                                          Text7, Command15})
            w->setEnabled(view.fields);
        for (QWidget* w : std::initializer_list<QWidget*>{Check1, cmd예약취소, Text3, Command21}) w->setEnabled(view.cancel);
        // Completing the visit has its own flag, apart from cancelling, and cmd계산완료_Click has a
        // branch for a reservation that is already completed.
        cmd계산완료->setEnabled(view.visited);
    }
    // The group name and the persons follow the store's setting, within what the state allows.
    const bool group = ReservationEditOpen(ReservationEdit::GroupAndPersons, code, m_TeamPersonNotView);
    for (QWidget* w : std::initializer_list<QWidget*>{Command14, Command13, txt모임명}) w->setEnabled(group);
}

// Fills the window from one reply. For most fields a missing tag leaves the widget as it was,
// while a tag that is present overwrites it, so unsaved typing in such a box is replaced by a
// reload.
void frm예약_수정::applyReply(const QString& reply) {
    const auto field = [&reply](const char* name) { return TakeoutDetailField(reply, QString::fromUtf8(name)); };

    m_StateCode = ReservationDetailState(reply);
    // Both answer boxes are emptied by each load, so an answer typed before a field save has to be
    // typed again after the reload.
    Text2->clear();
    Text3->clear();
    // The last cancel answer is offered once per opening, after the first load.
    if (m_reasonPending) {
        m_reasonPending = false;
        Text3->setPlainText(rememberedReason());
    }

    const auto day = field("day");
    const auto time = field("time");
    if (day) {
        const QDate date = QDate::fromString(*day, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid()) {
            // The reservation's own day stays pickable even when it has passed.
            DTPicker1->setMinimumDate(ReservationEarliestDay(date, WallNow().date()));
            DTPicker1->setDate(date);
        }
    }
    if (time) showTimeWords(*time);
    if (const auto v = field("regdate")) 접수일시->setText(*v);
    if (day && time) {
        예약일시->setText(*day + QLatin1Char(' ') + *time);
        // Ten characters are exactly "yyyy-MM-dd", so anything after the day is cut off.
        // cmd계산완료_Click uses this day to word its question.
        m_ReservedDay = day->left(10);
    }
    if (const auto v = field("counts")) Label7->setText(*v + QStringLiteral("회"));
    if (const auto v = field("yester")) Label9->setText(*v);
    if (const auto v = field("nscount")) Label29->setText(QStringLiteral("NOSHOW : ") + *v + QStringLiteral("회"));
    if (const auto v = field("changet")) m_ChangeText = *v;
    if (const auto v = field("table")) Text1->setText(*v);
    if (const auto v = field("xytext")) Text13->setText(*v);
    // Unlike the other fields this one is set even when the tag is missing: the optional itself is
    // passed on, so the kind from an earlier load does not linger.
    Combo1->setCurrentIndex(ReservationSeatKindIndex(field("standshit")));

    const QString personCount = field("personcount").value_or(QString());
    const TakeoutPersonsView persons = TakeoutPersonsViewOf(PersonCount::parse(personCount).type(), personCount);
    const auto n = [](const QString& count) { return QString::number(ToNumber(count)); };
    // The frame number selects the boxes: 1 for men and women, 2 for adults and children, any
    // other for the plain total. typedPersons is called with the same numbers when the panel is
    // confirmed. Only the chosen frame is refilled; the boxes of the others keep their text.
    switch (persons.frame) {
    case 1:
        Text9->setText(n(persons.boxes.men));
        Text10->setText(n(persons.boxes.women));
        break;
    case 2:
        Text11->setText(n(persons.boxes.adults));
        Text12->setText(n(persons.boxes.children));
        break;
    default: Text8->setText(n(persons.boxes.total)); break;
    }
    showPersonsFrame(persons.frame);

    const OrderMenuRows menu = ReadOrderMenuRows(reply);
    showOrderMenu(menu, TOKEN_Order(reply));
    // A menu without rows passes an empty text instead of its total, so amountShown can tell "no
    // menu" from a menu that adds up to zero.
    Label36->setText(amountShown(menu.rows.isEmpty() ? QString() : WonAmount(menu.total)));

    if (const auto v = field("requestname")) txt고객명->setText(*v);
    // The title names the reservation by its own reply, every load: nothing of a list row
    // stays in it.
    lblTitle->setText(field("requestname").value_or(QString()));
    if (const auto v = field("phone")) txt연락처->setText(*v);
    if (const auto v = field("memo")) Text7->setPlainText(ReservationMemoShown(*v));
    if (const auto v = field("ZZimBookingOrderT1")) lbl예약금->setText(*v);
    if (const auto v = field("ZZimBookingOrderT2")) lbl입금자명->setText(*v);
    if (const auto v = field("ZZimBookingOrderT3")) lbl접수자명->setText(*v);

    // This must come before applyState, which reads the flag to decide on the group name and
    // persons. A reply without the setting keeps the earlier value.
    if (const auto v = field("ZZimPersonSetting")) m_TeamPersonNotView = *v == QStringLiteral("Y");
    applyState(m_StateCode);
    // A store that does not use these fields gets an empty grey box and no persons text, even when
    // the reply carries values for them.
    if (m_TeamPersonNotView) {
        txt모임명->clear();
        txt모임명->setStyleSheet(QStringLiteral("background: rgb(206, 206, 206);"));
        Label20->clear();
    } else {
        // When the reply has no group name, the box is given its own text back and so stays
        // unchanged.
        txt모임명->setText(field("requestoz").value_or(txt모임명->text()));
        txt모임명->setStyleSheet(QStringLiteral("background: white;"));
        Label20->setText(persons.text);
    }
    // Kept last for two reasons: the phone box must already hold this reply's number, and the
    // window may be gone after the wait, so no member may be used below this line.
    Load_메모(txt연락처->text());
}

// Looks the phone number up and shows the member's memo. On false lbl메모 keeps its previous text;
// that covers a window that went away during the wait as well as a reply without a usable memo.
bool frm예약_수정::Load_메모(const QString& phone) {
    ServerReply reply;
    if (!withWait([&] {
            RequestBody body;
            body.add(QStringLiteral("phonet"), PhoneForLookup(phone));
            reply = ServerPost(QStringLiteral("Load_메모"), QStringLiteral("/program/SearchMember1DetailPhone.php"), body,
                               kZzimDetailChannel);
        }))
        return false;
    // Read as the entry windows read the same look-up: a reply a value's text shaped shows nothing.
    const MemberLookup member = ReadMemberLookup(reply.text, reply.ok(), phone);
    if (member.unread || !member.memoGiven) return false;
    lbl메모->setText(member.memo);
    return true;
}

// ---------------------------------------------------------------------------------------
// Field edits

FreshEditRule frm예약_수정::editRule(std::optional<ReservationEdit> edit) const {
    if (!edit) return {};
    return [edit = *edit, team = m_TeamPersonNotView](const QString& reply) {
        // The store's setting as the reply gives it; a reply without it decides nothing.
        const std::optional<QString> setting = TakeoutDetailField(reply, QStringLiteral("ZZimPersonSetting"));
        // The fresh setting wins over the window's: if the window loaded "Y" and the reply now
        // says "N", the edit is judged with "N". Only when the tag is missing does the loaded flag
        // count.
        return ReservationEditOpen(edit, ReservationDetailState(reply), setting ? *setting == QStringLiteral("Y") : team);
    };
}

// The common path of the field edits: check at the press, post, then finishEdit with the outcome.
// The caller builds the body before this runs, so it holds the values from the moment of the
// click. The lambda uses the parameters by reference and therefore relies on command running it
// before it returns.
void frm예약_수정::saveEdit(const QString& label, const QString& path, const RequestBody& body,
                           std::optional<ReservationEdit> edit, const SentField& sends, bool closesPanels) {
    command([&] {
        const auto closeAll = [this] {
            fra인원->hide();
            fra예약일시->hide();
            hideShadow();
        };
        // An edit refused at its press closes its panel: the reloaded window may not open it.
        if (!fieldEditAllowed(g_MemberID, {.allows = editRule(edit), .sends = {sends}}, closeAll)) return;
        ServerReply reply;
        // False means that the window is gone, so nothing after it may touch a member.
        if (!withWait([&] { reply = ServerPost(label, path, body, kZzimDetailChannel); })) return;
        // Stays empty for edits made outside the pop-up panels, which tells finishEdit that there
        // is nothing to close.
        std::function<void()> closePanels;
        if (closesPanels) closePanels = closeAll;
        finishEdit(WriteOutcomeOf(reply), closePanels);
    });
}

// Derives everything saveEdit needs from the field's name: the body, the rule for the state and
// the tag to compare with the fresh reply. Only "personcount" is typed in a pop-up panel, so only
// it asks for the panels to close.
void frm예약_수정::saveField(const QString& label, const QString& field, const QString& value) {
    saveEdit(label, kZzimEditPath, ReservationFieldBody(g_MemberID, field, value), ReservationFieldEdit(field),
             {ReservationFieldWord(field), {field}}, field == QStringLiteral("personcount"));
}

void frm예약_수정::Command10_Click() {
    saveField(QStringLiteral("Command10"), QStringLiteral("standshit"), ReservationSeatKindValue(Combo1->currentIndex()));
}
void frm예약_수정::Command11_Click() {
    saveField(QStringLiteral("Command11"), QStringLiteral("requestname"), txt고객명->text());
}
void frm예약_수정::Command12_Click() {
    // Dashes are dropped from the copy that is sent, so "12-34" is saved as "1234"; the box itself
    // keeps them until the next load.
    saveField(QStringLiteral("Command12"), QStringLiteral("phone"), txt연락처->text().remove(QLatin1Char('-')));
}
void frm예약_수정::Command13_Click() {
    saveField(QStringLiteral("Command13"), QStringLiteral("requestoz"), txt모임명->text());
}
void frm예약_수정::Command15_Click() {
    // The counterpart of ReservationMemoShown in applyReply: the request text is converted on its
    // way out and back again on its way in, so the two must stay a matching pair.
    saveField(QStringLiteral("Command15"), QStringLiteral("memo"), ReservationMemoStored(Text7->toPlainText()));
}
void frm예약_수정::Command24_Click() {
    saveField(QStringLiteral("Command24"), QStringLiteral("xytext"), Text13->text());
}

// An empty seat is turned away before any request. This holds for the seat's own save only;
// changeState sends the box as it stands, even when empty.
void frm예약_수정::Command2_Click() {
    if (Text1->text().isEmpty()) {
        MsgBox(QStringLiteral("빈칸은 저장할수 없습니다."));
        return;
    }
    saveEdit(QStringLiteral("Command2"), QStringLiteral("/Admin/zzimedittable.php"), ReservationSeatBody(g_MemberID, Text1->text()),
             ReservationEdit::SeatAndDate, kSeatSent);
}

void frm예약_수정::Command16_Click() {
    // typedPersons gives nothing when the boxes yield no usable count, and then nothing is sent.
    // The argument is the frame: 0 is the total, 1 men and women, 2 adults and children.
    if (const auto persons = typedPersons(0)) saveField(QStringLiteral("Command16"), QStringLiteral("personcount"), persons->text());
}

void frm예약_수정::Command18_Click() {
    if (const auto persons = typedPersons(1)) saveField(QStringLiteral("Command18"), QStringLiteral("personcount"), persons->text());
}

void frm예약_수정::Command19_Click() {
    if (const auto persons = typedPersons(2)) saveField(QStringLiteral("Command19"), QStringLiteral("personcount"), persons->text());
}

void frm예약_수정::cmd예약일시_확정_Click() {
    saveEdit(QStringLiteral("cmd예약일시_확정"), QStringLiteral("/Admin/zzimedittime.php"),
             ReservationTimeBody(g_MemberID, DTPicker1->date(), Combo3->currentText(), Combo4->currentText()),
             ReservationEdit::SeatAndDate, {QStringLiteral("예약일시"), {QStringLiteral("day"), QStringLiteral("time")}}, true);
}

// The menu goes its own way instead of through saveEdit, since the new menu comes from a picker.
// Leaving the picker without a menu ends the command before anything is sent.
void frm예약_수정::cmd메뉴수정_Click() {
    command([&] {
        const WindowGuard<frm예약_수정> self(this);
        const std::optional<QString> menu = pickMenuAsShown(g_MemberID, QStringLiteral("예약"), {.wholeMenu = true});
        if (!menu) return;
        WriteOutcome outcome = WriteOutcome::Refused;
        if (!withWait([&] { outcome = Save_예약메뉴(g_MemberID, XML_Order(*menu)); })) return;
        // With an unknown outcome the command stops here and does not reload by itself. Done and
        // Refused both go on to the reload, so the window shows the menu that the server really
        // holds.
        if (settleWrite(outcome, QStringLiteral("메뉴 수정")) == WriteOutcome::Unknown) return;
        if (outcome == WriteOutcome::Done) ownCommandWent({.menu = true});
        reload();
        if (!self) return;
        // The refusal is told after the reload, when the window already shows the stored menu
        // behind the message. The guard comes first because the reload waits on the server.
        if (outcome == WriteOutcome::Refused) MsgBox(kZzimSaveFailed, MsgIcon::Exclamation);
    });
}

void frm예약_수정::Command23_Click() {
    // The history text was left by the last load, so opening it sends no request.
    if (m_ChangeText.isEmpty()) {
        MsgBox(QStringLiteral("수정내역이 없습니다."));
        return;
    }
    const WindowGuard<frm예약_수정> self(this);
    showShadow();
    auto* history = new frm예약_수정내역(this);
    history->m_FirstActivated = true;
    history->EditCaption->setText(m_ChangeText);
    history->exec();
    delete history;
    if (self) hideShadow();
}

// ---------------------------------------------------------------------------------------
// Stock phrases

void frm예약_수정::pickPhrase(const QString& title) {
    const WindowGuard<frm예약_수정> self(this);
    showShadow();
    const std::optional<PhraseChoice> choice = PickPhrase(this, QStringLiteral("예약"), title);
    if (!self) return;
    if (choice && choice->target == PhraseTarget::Cancel) Text3->setPlainText(choice->phrase);
    if (choice && choice->target == PhraseTarget::Answer) Text2->setPlainText(choice->phrase);
    hideShadow();
}

void frm예약_수정::cmd예약거절_상용구_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (예약)")); });
}
void frm예약_수정::Command21_Click() {
    command([&] { pickPhrase(QStringLiteral("상용구 (예약취소)")); });
}

// ---------------------------------------------------------------------------------------
// State commands

bool frm예약_수정::changeState(const QString& label, const QString& code, const QString& reason) {
    // The seat box goes with every state change: as staff saw it.
    if (!orderAsShown(g_MemberID, {kSeatSent}, ReservationHandStep(code))) return false;
    ServerReply reply;
    const RequestBody body = ReservationStateBody(g_MemberID, code, reason, Text1->text());
    const bool alive = withWait([&] {
        // The label is the whole routine name here ("cmd예약취소(1)"), so the lines are written
        // as the server's other traces are, without the "()" that TraceRequest adds.
        const QString address = CurrentServerAccount().serverURL + kZzimStatePath;
        WriteLog(label + QStringLiteral(" ... ") + address + QLatin1Char('?') + body.logText(), kZzimDetailChannel);
        reply = GetWinHttp(address, body);
        WriteLog(label + QStringLiteral(" ... ResponseStr:\r\n") + reply.text, kZzimDetailChannel);
    });
    if (!alive) return false;
    const WriteOutcome outcome = WriteOutcomeOf(reply);
    if (outcome == WriteOutcome::Done) {
        // Reports the step and the seat as this window's own change before the caller reloads or
        // closes.
        ownCommandWent({.step = ReservationHandStep(code), .fields = kSeatSent.names});
        return true;
    }
    if (outcome == WriteOutcome::Refused) {
        MsgBox(kZzimStateFailed, MsgIcon::Exclamation);
        return false;
    }
    // Names the step for settleWrite when the outcome is neither done nor refused. "X" gives "취소"
    // and "noshow" gives "노쇼"; a code that is not listed falls back to the general "상태변경", the
    // same word as for "S".
    static const QHash<QString, QString> words{{QStringLiteral("Y"), QStringLiteral("수락")},
                                               {QStringLiteral("N"), QStringLiteral("거절")},
                                               {QStringLiteral("X"), QStringLiteral("취소")},
                                               {QStringLiteral("noshow"), QStringLiteral("노쇼")},
                                               {QStringLiteral("finish"), QStringLiteral("방문완료")},
                                               {QStringLiteral("S"), QStringLiteral("상태변경")}};
    settleWrite(outcome, words.value(code, QStringLiteral("상태변경")));
    return false;
}

void frm예약_수정::cmd예약수락_Click() {
    command([&] {
        if (!changeState(QStringLiteral("cmd예약수락()"), QStringLiteral("Y"), Text2->toPlainText())) return;
        // Accepting hands the reservation to the POS program only in link mode with at least one
        // of the two automatic sheets on. With link mode on and both sheets off, the window closes
        // or reloads as usual.
        if (g_Shell.g_LinkTavok && (g_Link.g_AutoKitchenSheet || g_Link.g_AutoOutSheet)) {
            LeavePosAction(2, true);
            closeDialog();
            return;
        }
        closeOrReload();
    });
}

void frm예약_수정::cmd예약거절_Click() {
    command([&] {
        const WindowGuard<frm예약_수정> self(this);
        if (MsgBox(QStringLiteral("주문건을 거절하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
        // An empty answer opens the phrase picker first. The picker is an offer and not a
        // condition: if it is left without a choice, the refusal still goes out with an empty
        // answer.
        if (Text2->toPlainText().isEmpty()) pickPhrase(QStringLiteral("상용구 (예약)"));
        if (!self) return;
        if (!changeState(QStringLiteral("cmd예약거절()"), QStringLiteral("N"), Text2->toPlainText())) return;
        closeOrReload();
    });
}

void frm예약_수정::cmd예약취소_Click() {
    command([&] {
        const WindowGuard<frm예약_수정> self(this);
        if (MsgBox(QStringLiteral("주문건을 취소하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) != MsgResult::Yes) return;
        if (Text3->toPlainText().isEmpty()) pickPhrase(QStringLiteral("상용구 (예약취소)"));
        if (!self) return;
        // The box and the answer are read once, before the wait, so the code, the log label and
        // the remembered answer all belong to the same press. Ticked sends "noshow" under label
        // (1), unticked sends "X" under label (2).
        const bool noShow = Check1->isChecked();
        const QString reason = Text3->toPlainText();
        if (!changeState(noShow ? QStringLiteral("cmd예약취소(1)") : QStringLiteral("cmd예약취소(2)"),
                         noShow ? QStringLiteral("noshow") : QStringLiteral("X"), reason))
            return;
        // Reached only after the server took the cancel, so a failed attempt does not replace the
        // remembered answer. applyReply puts it into Text3 at the next opening.
        rememberReason(reason);
        closeOrReload();
    });
}

void frm예약_수정::cmd계산완료_Click() {
    command([&] {
        // Read once, so the repeat branch and the hand-over after a completion go by the same
        // value even if the setting changes during the wait.
        const bool link = g_Shell.g_LinkTavok;
        if (link && m_StateCode == QStringLiteral("finish")) {
            // Already completed: the visit is only handed to the POS program again.
            if (MsgBox(ReservationVisitQuestion(m_ReservedDay, WallNow().date()), MsgIcon::None, MsgButtons::YesNo) !=
                MsgResult::Yes)
                return;
            // No state is written on this branch, but the order is still compared with the server
            // before the window hands it over.
            if (!orderAsShown(g_MemberID)) return;
            // The second argument is false here, where the state was already "finish", and true on
            // the paths where this press has just changed it.
            LeavePosAction(1, false);
            closeDialog();
            return;
        }
        // Completing has no answer box of its own, so a fixed text goes in the place of the
        // reason.
        if (!changeState(QStringLiteral("cmd계산완료()"), QStringLiteral("finish"), QStringLiteral("완료"))) return;
        if (link) {
            LeavePosAction(1, true);
            closeDialog();
            return;
        }
        closeOrReload();
    });
}

// Puts the reservation back to waiting. It reloads instead of calling closeOrReload, so the window
// stays open and can show the panel for the new state. The guard is tested because the message box
// runs before the reload.
void frm예약_수정::Command7_Click() {
    command([&] {
        const WindowGuard<frm예약_수정> self(this);
        if (!changeState(QStringLiteral("Command7()"), QStringLiteral("S"), Text2->toPlainText())) return;
        MsgBox(QStringLiteral("상태변경완료!"));
        if (self) reload();
    });
}
