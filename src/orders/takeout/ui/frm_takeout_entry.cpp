/*
 * Builds the window in which staff type in a takeout order by hand, and runs it from the order
 * board. The constructor lays out the rows, and Load_설정 then fetches the store's two person
 * settings. These settings and the chosen order kind decide which person frame kindChosen shows
 * and whether 수기등록 demands head counts. Both the sending and enteredFacts read the widgets through
 * shownEntry and add the persons themselves. OpenTakeoutManualEntry keeps the board's refresh
 * timer stopped while the dialog runs, then reloads the list.
 */
#include "orders/takeout/ui/frm_takeout_entry.h"

#include "common/message_box.h"
#include "common/server_request.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/entry/entry_times.h"
#include "orders/entry/person_count.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_entry.h"
#include "pickers/menu_selection.h"
#include "state/program_state.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

#include <optional>

namespace {

OrderEntryForm::Shape takeoutEntryShape() {
    OrderEntryForm::Shape s;
    s.formName = QStringLiteral("frm포장_수기등록");
    s.title = QStringLiteral("포장 수기등록");
    s.caller = QStringLiteral("포장");
    s.notMemberLine = QStringLiteral("포장정보를 입력해주세요.");
    s.lookupIndex = 2;
    s.optionCaption = OptionCaption::Colon;
    s.failureIcon = MsgIcon::Exclamation;
    return s;
}

// The parent matters: boxes made inside frDT are disabled and enabled together with that frame.
QLineEdit* takeoutEntryBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setAlignment(Qt::AlignCenter);
    return box;
}

}  // namespace

// Rows sit at fixed places, 40 apart from y 190 to 350. The car frame follows at 390 and ends at
// 502, and the request box starts at 508, so a taller or added row means moving those below it.
frm포장_수기등록::frm포장_수기등록(QWidget* parent) : OrderEntryForm(takeoutEntryShape(), parent) {
    // Pick-up date and time.
    dtp포장일 = new QDateEdit(QDate::currentDate(), this);
    dtp포장일->setObjectName(QStringLiteral("dtp포장일"));
    dtp포장일->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtp포장일->setCalendarPopup(true);
    QFrame* when = addRow(QStringLiteral("포장일시"), dtp포장일, QRect(20, 190, 382, 32), 125);
    // Both time boxes are children of the row frame that addRow returned, so their places count
    // from its corner: the hour ends at 207 + 95 = 302, and the minute runs from 304 to 380 in a
    // row 382 wide.
    cob포장시 = new QComboBox(when);
    cob포장시->setObjectName(QStringLiteral("cob포장시"));
    cob포장시->addItems(EntryHourItems());
    cob포장시->setGeometry(207, 2, 95, 28);
    cob포장분 = new QComboBox(when);
    cob포장분->setObjectName(QStringLiteral("cob포장분"));
    cob포장분->addItems(EntryMinuteItems());
    cob포장분->setGeometry(304, 2, 76, 28);

    cob유형 = new QComboBox(this);
    cob유형->setObjectName(QStringLiteral("cob유형"));
    cob유형->addItems(TakeoutKindItems());
    addRow(QStringLiteral("주문유형"), cob유형, QRect(20, 230, 382, 32), 147);

    addPaymentRows(QRect(20, 270, 382, 32), QRect(20, 310, 382, 32));

    // Persons: three frames on one spot, at most one shown.
    const PersonBoxEdits persons = PersonBoxEdits::make(this);
    txt인원_총인원 = persons.total;
    txt인원_남성 = persons.men;
    txt인원_여성 = persons.women;
    txt인원_대인 = persons.adults;
    txt인원_소인 = persons.children;
    const QString personCaption = QStringLiteral("인     원");
    const QRect personPlace(20, 350, 382, 32);
    fr총인원 = addPersonRow(personCaption, {{QStringLiteral("총인원:"), txt인원_총인원}}, personPlace);
    fr남여 = addPersonRow(personCaption, {{QStringLiteral("남자:"), txt인원_남성}, {QStringLiteral("여자:"), txt인원_여성}},
                          personPlace);
    fr대소 = addPersonRow(personCaption, {{QStringLiteral("대인:"), txt인원_대인}, {QStringLiteral("소인:"), txt인원_소인}},
                          personPlace);

    // The car of a drive-through customer.
    frDT = new QFrame(this);
    frDT->setObjectName(QStringLiteral("frDT"));
    frDT->setGeometry(20, 390, 382, 112);
    // QLabel derives from QFrame, so the rule names #frDT; a plain QFrame rule would draw the
    // border round the captions inside as well.
    frDT->setStyleSheet(QStringLiteral("QFrame#frDT { background: white; border: 1px solid #C8CED8; }"));
    auto* dtCaption = new QLabel(QStringLiteral("드라이브\r\n쓰루"), frDT);
    dtCaption->setGeometry(2, 2, 77, 108);
    dtCaption->setAlignment(Qt::AlignCenter);
    dtCaption->setStyleSheet(QStringLiteral("background: #E5ECF4; color: rgb(80, 80, 80);"));
    txt차량번호 = takeoutEntryBox(frDT, "txt차량번호");
    txt차종 = takeoutEntryBox(frDT, "txt차종");
    txt차량색상 = takeoutEntryBox(frDT, "txt차량색상");
    const QList<std::pair<QString, QLineEdit*>> car{{QStringLiteral("차량번호"), txt차량번호},
                                                    {QStringLiteral("차     종"), txt차종},
                                                    {QStringLiteral("차량색상"), txt차량색상}};
    // Lines are 36 apart: the third (i = 2) starts at 4 + 72 = 76 and ends at 108, just inside the
    // frame's height of 112.
    for (int i = 0; i < car.size(); ++i) {
        auto* label = new QLabel(car[i].first, frDT);
        label->setGeometry(84, 4 + 36 * i, 70, 32);
        car[i].second->setGeometry(156, 4 + 36 * i, 222, 32);
    }

    txt요청사항 = new QPlainTextEdit(this);
    txt요청사항->setObjectName(QStringLiteral("txt요청사항"));
    // Tab moves to the next field instead of typing a tab character into the request.
    txt요청사항->setTabChangesFocus(true);
    addRow(QStringLiteral("요청사항"), txt요청사항, QRect(20, 508, 382, 100));
    setLineBreakBoxes({txt요청사항});

    // The window's load: the first items, today, the car frame disabled, the person frames
    // and the depositor hidden.
    connect(cob유형, &QComboBox::currentIndexChanged, this, [this](int i) { kindChosen(i); });
    ComboDisplayNo2(this, cob포장시, 25);
    cob포장시->setCurrentIndex(0);
    cob포장분->setCurrentIndex(0);
    cob유형->setCurrentIndex(0);
    // Set directly rather than left to kindChosen: a combo box selects its first item when it is
    // filled, so choosing index 0 again emits no change signal.
    frDT->setEnabled(false);
    fr총인원->hide();
    fr남여->hide();
    fr대소->hide();
}

void frm포장_수기등록::kindChosen(int index) {
    frDT->setEnabled(index == kTakeoutKindDriveThrough);
    if (index != kTakeoutKindEatIn || m_PersonYN != QStringLiteral("Y")) return;
    // The person type picks the frame: 0 the total, 1 men and women, 2 adults and children. Any
    // other result shows none.
    switch (PersonFrameOf(m_PersonTypeT)) {
    case 0: fr총인원->show(); break;
    case 1: fr남여->show(); break;
    case 2: fr대소->show(); break;
    default: break;
    }
}

void frm포장_수기등록::Load_설정() {
    fr총인원->hide();
    fr남여->hide();
    fr대소->hide();
    ServerReply reply;
    // A false result ends the load before the reply is looked at, so both settings keep their
    // earlier values, as they do after a failed reply.
    if (!withWait([&] {
            reply = ServerPost(QStringLiteral("Load_설정"), QStringLiteral("/program/toloading.php"), RequestBody(),
                               QStringLiteral("_WinHttp"));
        }))
        return;
    if (!reply.ok()) return;
    // Starts from the present values, so whatever read() leaves untouched is written back
    // unchanged.
    TakeoutPersonSettings settings{m_PersonYN, m_PersonTypeT};
    settings.read(reply.text);
    m_PersonYN = settings.personYN;
    m_PersonTypeT = settings.personType;
}

// Checks run from the phone number to the head counts, and staff are asked to confirm only once
// these pass. Each early return leaves the window open for correction with nothing sent.
void frm포장_수기등록::수기등록() {
    if (txt연락처->text().isEmpty()) {
        MsgBox(QStringLiteral("연락처는 빈칸이 될 수 없습니다."), MsgIcon::Exclamation);
        return;
    }
    TakeoutEntry entry;
    entry.pay = cob결제->currentIndex();
    entry.kind = cob유형->currentIndex();

    // The five boxes go in as total, men, women, adults, children; enteredFacts uses the same
    // order.
    PersonBoxEdits edits{txt인원_총인원, txt인원_남성, txt인원_여성, txt인원_대인, txt인원_소인};
    // The counts are read only where they are sent: an eat-in order of a store that counts persons.
    const std::optional<PersonBoxes> boxes = TakeoutCountsPersons(TakeoutKindWord(entry.kind), m_PersonYN)
                                                 ? edits.typed()
                                                 : std::optional<PersonBoxes>(edits.fillEmpty());
    // No counts could be taken from the boxes, so the registration stops here without a further
    // message from this method.
    if (!boxes) return;
    const TakeoutPersons persons = TakeoutPersonsOf(TakeoutKindWord(entry.kind), m_PersonYN, m_PersonTypeT, *boxes);
    if (!persons.passes) {
        MsgBox(QStringLiteral("인원수는 최소 1명 이상이여야합니다!"), MsgIcon::Exclamation);
        return;
    }
    if (!confirmRegistration()) return;

    // This replaces the whole entry with a fresh reading of the window, so the persons must be
    // assigned after it or they would be lost.
    entry = shownEntry();
    entry.persons = persons.value;
    sendRegistration(QStringLiteral("/vbPHP/TOorder.php"), TakeoutOrderBody(entry), TakeoutBoardKind(), entry.day,
                     TakeoutOrderFacts(entry));
}

TakeoutEntry frm포장_수기등록::shownEntry() const {
    TakeoutEntry entry;
    entry.pay = cob결제->currentIndex();
    entry.kind = cob유형->currentIndex();
    entry.day = dtp포장일->date();
    entry.hour = cob포장시->currentText();
    entry.minute = cob포장분->currentText();
    entry.phone = txt연락처->text();
    // The menu comes from the shared g_Selection, not from a widget of this window.
    entry.selection = g_Selection.g_MenuSelection;
    entry.depositor = txt입금자명->text();
    entry.carNumber = txt차량번호->text();
    entry.carKind = txt차종->text();
    entry.carColour = txt차량색상->text();
    entry.request = txt요청사항->toPlainText();
    return entry;
}

std::optional<RegistrationFacts> frm포장_수기등록::enteredFacts() const {
    TakeoutEntry entry = shownEntry();
    const PersonBoxEdits edits{txt인원_총인원, txt인원_남성, txt인원_여성, txt인원_대인, txt인원_소인};
    // Takes the value without looking at passes, so an entry with too few persons still yields its
    // facts and no message appears here.
    entry.persons = TakeoutPersonsOf(TakeoutKindWord(entry.kind), m_PersonYN, m_PersonTypeT, edits.shown()).value;
    return TakeoutOrderFacts(entry);
}

void OpenTakeoutManualEntry(OrderBoardForm* board) {
    if (!board->mayOpenDialog()) return;
    // The dialog runs its own event loop, in which the board may be destroyed; the pointer then
    // turns null, and the board is not touched again.
    QPointer<OrderBoardForm> opener(board);
    board->Timer_Refresh->stop();
    // Held in an optional so that it can be removed before the reload; on an early return it goes
    // at the end of the scope.
    std::optional<ShadowBackdrop> backdrop(std::in_place, board);
    ShowCurrentWork(QStringLiteral("[ 포장 - 수기등록 ]"));

    auto* dialog = new frm포장_수기등록(board->window());
    dialog->m_FirstActivated = true;
    board->execDialog(dialog);
    dialog->deleteLater();

    if (!opener) return;
    backdrop.reset();
    ShowCurrentWork(QStringLiteral("[ 포장 ]"));
    // The filter is put back to its first item before the load.
    board->cob상태->setCurrentIndex(0);
    board->forceLoad(0);
    // Tested a second time because the board may also have gone during the reload.
    if (!opener) return;
    board->Timer_Refresh->start();
}
