/*
 * Builds the manual registration of a waiting party on the shared OrderEntryForm: a shape record
 * configures the window, and the constructor adds the person panels, the sharing choice and a new
 * place for the memo. The person settings are applied at construction and again at each show,
 * because the opener sets them in between. A registration goes from the typed counts through the
 * refusals and the confirmation to one post, and the reply decides which ending of the base form
 * is called.
 */
#include "orders/waiting/ui/frm_waiting_entry.h"

#include "common/clock.h"
#include "common/message_box.h"
#include "orders/waiting/ui/waiting_order_grid.h"
#include "orders/waiting/waiting_board.h"
#include "pickers/menu_selection.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

OrderEntryForm::Shape waitingEntryShape() {
    return {.formName = QStringLiteral("frm웨이팅_수기등록"),
            .title = QStringLiteral("웨이팅 수기등록"),
            .caller = QStringLiteral("웨이팅"),
            .notMemberLine = QStringLiteral("웨이팅정보를 입력해주세요."),
            .lookupIndex = 2,
            .lookupFromPhoneBox = true,
            .optionCaption = kWaitingOptionCaption};
}

// The left column below the phone row.
constexpr int kWaitingRowLeft = 20;
constexpr int kWaitingRowWidth = 382;
// The three rows share one left edge and width and stand 8 pixels apart: the persons end at 110 +
// 32 = 142, the sharing choice runs from 150 to 214 and the memo starts at 222. A taller row must
// push down those below it.
const QRect kWaitingPersonPlace(kWaitingRowLeft, 110, kWaitingRowWidth, 32);
const QRect kWaitingSharingPlace(kWaitingRowLeft, 150, kWaitingRowWidth, 64);
const QRect kWaitingMemoPlace(kWaitingRowLeft, 222, kWaitingRowWidth, 120);

}  // namespace

frm웨이팅_수기등록::frm웨이팅_수기등록(QWidget* parent) : OrderEntryForm(waitingEntryShape(), parent) {
    // Persons: three panels on one spot, at most one shown; counts are whole numbers of
    // persons, typed or pasted, nothing else gets in.
    m_persons = addPersonPanels(kWaitingPersonPlace);
    fr총인원 = m_persons.total;
    fr남여 = m_persons.sexes;
    fr대소 = m_persons.ages;
    txt인원_총인원 = m_persons.boxes.total;
    txt인원_남성 = m_persons.boxes.men;
    txt인원_여성 = m_persons.boxes.women;
    txt인원_대인 = m_persons.boxes.adults;
    txt인원_소인 = m_persons.boxes.children;
    // One box from each panel is enough, because the captions are found through its parent. Only
    // direct children are taken, so a label nested deeper would not be hidden with the counts.
    for (QLineEdit* box : {txt인원_총인원, txt인원_남성, txt인원_대인})
        lblPerson += box->parentWidget()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);

    auto* sharing = new QWidget(this);
    auto* options = new QVBoxLayout(sharing);
    options->setContentsMargins(8, 2, 4, 2);
    // Both buttons have the same parent, which makes them exclusive in Qt, so reading the first
    // alone tells the choice.
    opt합석여부[0] = new QRadioButton(QStringLiteral("붙여서 앉아야 돼요"), sharing);
    opt합석여부[1] = new QRadioButton(QStringLiteral("떨어져 앉아도 돼요"), sharing);
    for (QRadioButton* option : opt합석여부) options->addWidget(option);
    ctFrame1 = addRow(QStringLiteral("합석여부"), sharing, kWaitingSharingPlace);
    // Hiding the choice does not clear this tick, so a store that counts no persons registers its
    // parties as sitting together.
    opt합석여부[0]->setChecked(true);

    // The customer memo takes its place in the column below the sharing choice.
    frMemo->setGeometry(kWaitingMemoPlace);
    lbl고객정보특성->setGeometry(2, 2, 77, kWaitingMemoPlace.height() - 4);
    // The memo box starts right of its caption at 80 and is 382 - 83 = 299 wide, so it ends at
    // 379, inside the frame.
    txt메모->setGeometry(80, 2, kWaitingMemoPlace.width() - 83, kWaitingMemoPlace.height() - 4);
    txt메모->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The chain takes in the boxes of all three panels, as Qt passes over hidden widgets when
    // tabbing; it need not be rebuilt when the person type changes.
    QList<QWidget*> order;
    order << txt연락처 << CMD[2];
    for (QLineEdit* box : m_persons.boxes.all()) order << box;
    order << opt합석여부[0] << opt합석여부[1] << txt메모;
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));
    applyPersonSettings();
}

void frm웨이팅_수기등록::showEvent(QShowEvent* e) {
    // The opener sets the person type and switch between creating and showing the window.
    applyPersonSettings();
    OrderEntryForm::showEvent(e);
}

void frm웨이팅_수기등록::applyPersonSettings() {
    m_persons.showType(m_PersonType);
    // Without persons counted the panels show only their captions.
    for (QLineEdit* box : m_persons.boxes.all()) box->setVisible(m_UsePerson);
    for (QLabel* label : lblPerson) label->setVisible(m_UsePerson);
    for (QRadioButton* option : opt합석여부) option->setVisible(m_UsePerson);
}

std::optional<RegistrationFacts> frm웨이팅_수기등록::enteredFacts() const {
    WaitingRegistration entry;
    entry.persons = WaitingPersonsOf(m_PersonType, m_persons.boxes.shown()).value;
    entry.selection = g_Selection.g_MenuSelection;
    entry.together = opt합석여부[0]->isChecked();
    return WaitingRegistrationFacts(entry);
}

void frm웨이팅_수기등록::수기등록() {
    const std::optional<PersonBoxes> boxes = m_persons.boxes.typed();
    if (!boxes) return;
    const WaitingPersons persons = WaitingPersonsOf(m_PersonType, *boxes);
    // A total of 0 is refused only where persons are counted; elsewhere the boxes are hidden and
    // staff could not fill them.
    if (m_UsePerson && persons.total == 0) {
        MsgBox(QStringLiteral("인원을 확인해주세요. 0명이상이여야 합니다."));
        return;
    }
    if (txt연락처->text().isEmpty()) {
        MsgBox(QStringLiteral("연락처는 빈칸이 될수 없습니다."));
        return;
    }
    if (!confirmRegistration()) return;

    WaitingRegistration entry;
    // The persons come from the count checked above, not from a second reading, so what was
    // checked is what is sent.
    entry.persons = persons.value;
    entry.phone = txt연락처->text();
    entry.selection = g_Selection.g_MenuSelection;
    entry.together = opt합석여부[0]->isChecked();
    const std::optional<ServerReply> reply =
        postRegistration(QStringLiteral("/vbPHP/Waittingorder.php"), WaitingRegistrationBody(entry), WaitingBoardKind(),
                         WallNow().date(), WaitingRegistrationFacts(entry));
    if (!reply) return;
    // Unknown is kept apart from Failed, whose message asks staff to try again: the server may
    // already hold the entry.
    switch (ReadWaitingRegistrationReply(*reply)) {
    case WaitingRegistrationResult::Accepted: registrationDone(); break;
    case WaitingRegistrationResult::AlreadyWaiting:
        registrationRefused();
        MsgBox(QStringLiteral("이미 신청된 번호입니다!"));
        break;
    case WaitingRegistrationResult::Failed:
        registrationRefused();
        MsgBox(QStringLiteral("실패! 다시 시도해주세요."));
        break;
    case WaitingRegistrationResult::Unknown: registrationUnknown(); break;
    }
}

void frm웨이팅_수기등록::준회원등록() {
    if (!m_associates.takeRegistration(m_lookedUpPhone)) return;
    OrderEntryForm::준회원등록();
}
