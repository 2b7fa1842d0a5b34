/*
 * Builds the window for entering a reservation by hand and turns its boxes into a registration
 * request. The constructor stacks the rows below the shared window's phone box, and
 * applyPersonSettings fits the person boxes to the store's settings, again on each show.
 * Registering checks the persons first, then phone or name, then asks for confirmation, and only
 * after that reads the entry and sends it. enteredFacts takes the same path through shownEntry and
 * ReservationPersonsOf, but refuses nothing.
 */
#include "orders/reservation/ui/frm_reservation_entry.h"

#include "common/message_box.h"
#include "common/ui/window_effects.h"
#include "orders/entry/entry_times.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/reservation_entry.h"
#include "pickers/menu_selection.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>

namespace {

// A free function, because its result goes to the base constructor, before any member of this
// window exists.
OrderEntryForm::Shape reservationEntryShape() {
    OrderEntryForm::Shape s;
    s.formName = QStringLiteral("frm예약_수기등록");
    s.title = QStringLiteral("예약 수기등록");
    s.caller = QStringLiteral("예약");
    s.notMemberLine = QStringLiteral("예약정보를 입력해주세요.");
    s.lookupIndex = 2;
    s.lookupFromPhoneBox = false;
    // The member's name goes into the name boxes; the caption stays.
    s.memberCaption = false;
    s.optionCaption = OptionCaption::Colon;
    return s;
}

QLineEdit* reservationEntryBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

QPlainTextEdit* reservationEntryLines(QWidget* parent, const char* name) {
    auto* box = new QPlainTextEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    // Tab moves to the next box instead of typing a tab character; without it the tab order set in
    // the constructor would end here.
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    return box;
}

// Rows of the left column, top to bottom.
constexpr int kReservationRowLeft = 20;
constexpr int kReservationRowWidth = 382;
constexpr int kReservationRowHeight = 32;
constexpr int kReservationLinesHeight = 60;
constexpr int kReservationRowGap = 6;
// The person and group boxes of a store that collects neither.
const QColor kReservationGreyed(0xCE, 0xCE, 0xCE);

}  // namespace

frm예약_수기등록::frm예약_수기등록(QWidget* parent) : OrderEntryForm(reservationEntryShape(), parent) {
    // QRect::bottom() is the last row of pixels inside the rectangle, hence the + 1. A phone row
    // at y 100 with height 32 has bottom 131, so the first row here starts at 131 + 1 + 6 = 138.
    int top = txt연락처->parentWidget()->geometry().bottom() + 1 + kReservationRowGap;
    // Each call uses up space: it returns the current place and moves top on by height plus gap,
    // 38 for a normal row and 66 for a tall one. The order of the calls below is therefore the
    // order on screen.
    const auto nextRow = [&top](int height) {
        const QRect place(kReservationRowLeft, top, kReservationRowWidth, height);
        top += height + kReservationRowGap;
        return place;
    };

    // Day and time.
    dtp예약일 = new QDateEdit(QDate::currentDate(), this);
    dtp예약일->setObjectName(QStringLiteral("dtp예약일"));
    dtp예약일->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    dtp예약일->setCalendarPopup(true);
    QFrame* when = addRow(QStringLiteral("예약일시"), dtp예약일, nextRow(kReservationRowHeight), 125);
    cob예약시 = new QComboBox(when);
    cob예약시->setObjectName(QStringLiteral("cob예약시"));
    // shownEntry sends the list position as the hour, so the position of an item matters, not its
    // text.
    cob예약시->addItems(ReservationHourItems());
    // Positions count from the row's frame, not the window. The hour box ends at 207 + 95 = 302
    // and the minute box at 304 + 76 = 380, just inside the row's width of 382.
    cob예약시->setGeometry(207, 2, 95, 28);
    cob예약분 = new QComboBox(when);
    cob예약분->setObjectName(QStringLiteral("cob예약분"));
    cob예약분->addItems(EntryMinuteItems());
    cob예약분->setGeometry(304, 2, 76, 28);

    // Persons: three panels on one spot, at most one shown.
    const PersonPanels persons = addPersonPanels(nextRow(kReservationRowHeight));
    // One row is used up for all three panels. The members below only point at the frames and
    // boxes that addPersonPanels made.
    fr총인원 = persons.total;
    fr남여 = persons.sexes;
    fr대소 = persons.ages;
    txt인원_총인원 = persons.boxes.total;
    txt인원_남성 = persons.boxes.men;
    txt인원_여성 = persons.boxes.women;
    txt인원_대인 = persons.boxes.adults;
    txt인원_소인 = persons.boxes.children;

    txt성함 = reservationEntryBox(this, "txt성함");
    addRow(QStringLiteral("성     함"), txt성함, nextRow(kReservationRowHeight));
    txt모임명 = reservationEntryBox(this, "txt모임명");
    addRow(QStringLiteral("모 임 명"), txt모임명, nextRow(kReservationRowHeight));
    txt테이블 = reservationEntryBox(this, "txt테이블");
    addRow(QStringLiteral("테 이 블"), txt테이블, nextRow(kReservationRowHeight));
    txt요청사항 = reservationEntryLines(this, "txt요청사항");
    addRow(QStringLiteral("요청사항"), txt요청사항, nextRow(kReservationLinesHeight));
    txt위치설명 = reservationEntryLines(this, "txt위치설명");
    addRow(QStringLiteral("위치설명"), txt위치설명, nextRow(kReservationLinesHeight));
    // The customer memo of the shared window takes its place in the column here.
    frMemo->setGeometry(nextRow(kReservationLinesHeight));
    // The caption ends at 2 + 77 = 79, so the memo starts at 80; its width of 382 - 83 = 299 ends
    // it at 379, inside the frame.
    txt메모->setGeometry(80, 2, kReservationRowWidth - 83, kReservationLinesHeight - 4);
    lbl고객정보특성->setGeometry(2, 2, 77, kReservationLinesHeight - 4);
    txt메모->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt예약금 = reservationEntryBox(this, "txt예약금");
    addRow(QStringLiteral("예 약 금"), txt예약금, nextRow(kReservationRowHeight));
    txt입금자명 = reservationEntryBox(this, "txt입금자명");
    addRow(QStringLiteral("입금자명"), txt입금자명, nextRow(kReservationRowHeight));
    txt접수자명 = reservationEntryBox(this, "txt접수자명");
    addRow(QStringLiteral("접수자명"), txt접수자명, nextRow(kReservationRowHeight));
    setLineBreakBoxes({txt요청사항, txt위치설명});
    setMemberNameBoxes({txt성함, txt모임명, txt입금자명, txt접수자명});

    // The tab order is the column's order, top to bottom.
    const QList<QWidget*> order{txt연락처,     dtp예약일,  cob예약시,   cob예약분,   txt인원_총인원, txt인원_남성,
                                txt인원_여성,  txt인원_대인, txt인원_소인, txt성함,     txt모임명,     txt테이블,
                                txt요청사항,   txt위치설명, txt메모,     txt예약금,   txt입금자명,   txt접수자명};
    // Each call links one box to the one before it, so the loop starts at 1. All five person boxes
    // are in the chain; Qt passes over those that are hidden or disabled.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

    ComboDisplayNo2(this, cob예약시, 25);
    cob예약시->setCurrentIndex(kReservationFirstHour);
    cob예약분->setCurrentIndex(0);
    // Here the settings still have their defaults, type 0 and persons collected; showEvent applies
    // the real ones.
    applyPersonSettings();
}

void frm예약_수기등록::showEvent(QShowEvent* e) {
    // The opener sets the person settings between creating and showing the window.
    applyPersonSettings();
    OrderEntryForm::showEvent(e);
}

// May run any number of times: every value is set outright for both settings, so boxes greyed once
// turn white and usable again when the switch is off.
void frm예약_수기등록::applyPersonSettings() {
    // A temporary PersonPanels made of the frames alone. Its boxes stay empty, so showType has
    // only the frames to work with here.
    PersonPanels{fr총인원, fr남여, fr대소, {}}.showType(m_PersonType);
    const QColor background = m_TeamPersonNotView ? kReservationGreyed : QColor(Qt::white);
    QList<QLineEdit*> boxes{txt인원_총인원, txt인원_남성, txt인원_여성, txt인원_대인, txt인원_소인, txt모임명};
    for (QLineEdit* box : boxes) {
        box->setEnabled(!m_TeamPersonNotView);
        QPalette colours = box->palette();
        colours.setColor(QPalette::Base, background);
        box->setPalette(colours);
    }
}

// Asks by the number that was looked up, not by the text now in the phone box. m_associates is a
// member, so what it remembers ends with this window object.
void frm예약_수기등록::준회원등록() {
    if (!m_associates.takeRegistration(m_lookedUpPhone)) return;
    OrderEntryForm::준회원등록();
}

// Leaves the persons out because the callers read them differently: enteredFacts takes the boxes
// as shown, while 수기등록 needs typed(), which can yield nothing.
ReservationEntry frm예약_수기등록::shownEntry() const {
    ReservationEntry entry;
    entry.hour = cob예약시->currentIndex();
    entry.day = dtp예약일->date();
    entry.minute = cob예약분->currentText();
    entry.phone = txt연락처->text();
    entry.name = txt성함->text();
    entry.group = txt모임명->text();
    // Comes from the global menu selection, not from a box here, so the entry carries what is
    // selected at the moment of the call.
    entry.selection = g_Selection.g_MenuSelection;
    entry.table = txt테이블->text();
    entry.location = txt위치설명->toPlainText();
    entry.deposit = txt예약금->text();
    entry.depositor = txt입금자명->text();
    entry.takenBy = txt접수자명->text();
    entry.request = txt요청사항->toPlainText();
    return entry;
}

std::optional<RegistrationFacts> frm예약_수기등록::enteredFacts() const {
    ReservationEntry entry = shownEntry();
    const PersonBoxEdits edits{txt인원_총인원, txt인원_남성, txt인원_여성, txt인원_대인, txt인원_소인};
    // Takes the value without looking at passes, so the facts can describe an entry that 수기등록
    // would still refuse.
    entry.persons = ReservationPersonsOf(m_PersonType, m_TeamPersonNotView, edits.shown()).value;
    return ReservationOrderFacts(entry);
}

void frm예약_수기등록::수기등록() {
    const std::optional<PersonBoxes> boxes =
        PersonBoxEdits{txt인원_총인원, txt인원_남성, txt인원_여성, txt인원_대인, txt인원_소인}.typed();
    // No result from typed() ends the registration before anything is asked or sent.
    if (!boxes) return;
    const ReservationPersons persons = ReservationPersonsOf(m_PersonType, m_TeamPersonNotView, *boxes);
    if (!persons.passes) {
        MsgBox(QStringLiteral("인원을 확인해주세요. 0명이상이여야 합니다."));
        return;
    }
    // Either one is enough; only an entry with both boxes empty is refused.
    if (txt연락처->text().isEmpty() && txt성함->text().isEmpty()) {
        MsgBox(QStringLiteral("연락처 또는 성함은 빈칸이 될수 없습니다."));
        return;
    }
    if (!confirmRegistration()) return;

    // Read after the confirmation, while the persons are the ones checked above. Body, day and
    // facts all come from this one entry, so they agree with each other.
    ReservationEntry entry = shownEntry();
    entry.persons = persons.value;
    sendRegistration(QStringLiteral("/vbPHP/zzimorder.php"), ReservationOrderBody(entry), ReservationBoardKind(), entry.day,
                     ReservationOrderFacts(entry));
}
