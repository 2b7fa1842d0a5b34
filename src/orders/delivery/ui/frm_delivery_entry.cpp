/*
 * Builds the window for entering a delivery order by hand and turns its fields into a registration
 * request. The constructor lays out every input with the time frames hidden; Load_설정, run as the
 * first activation, then picks the frame and fills its times. Choosing an address or showing new
 * order lines updates the amount and fee held in m_OrderAmount and m_TipAmount. entry() gathers
 * the widgets, those two members, the settings and the global menu selection into one
 * DeliveryEntry, and 수기등록 derives both the request body and the registration facts from it.
 */
#include "orders/delivery/ui/frm_delivery_entry.h"

#include "common/clock.h"
#include "common/message_box.h"
#include "common/thousands.h"
#include "common/ui/grid.h"
#include "common/ui/window_effects.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/delivery/delivery_board.h"
#include "orders/entry/entry_times.h"
#include "pickers/menu_selection.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

OrderEntryForm::Shape deliveryEntryShape() {
    OrderEntryForm::Shape s;
    s.formName = QStringLiteral("frm배달_수기등록");
    s.title = QStringLiteral("배달 수기등록");
    s.caller = QStringLiteral("배달");
    s.notMemberLine = QStringLiteral("배달정보를 입력해주세요.");
    s.lookupIndex = 3;
    s.lookupFromPhoneBox = true;
    s.optionCaption = OptionCaption::Colon;
    return s;
}

// The command number given to addCommand for the search button, and the one number otherCommand
// acts on.
constexpr int kDeliveryAddressSearch = 2;
// Must stay the same text as the starting caption of DeliveryAddT1: 수기등록 compares the two to tell
// that no address was chosen.
const QString kNoAddressYet = QStringLiteral("address");
const QRect kDeliveryTimePlace(20, 110, 382, 57);
// The selector goes by object name because QLabel is itself a QFrame: a bare QFrame rule would
// draw the border around the labels inside as well.
const QString kDeliveryRowStyle = QStringLiteral("QFrame#entryRow { background: white; border: 1px solid #C8CED8; }");

// Placed at the top left of its parent, 25 high, so the time lists of the same frame start at y =
// 25.
QDateEdit* deliveryEntryDate(QWidget* parent, const char* name) {
    auto* d = new QDateEdit(WallNow().date(), parent);
    d->setObjectName(QString::fromUtf8(name));
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setGeometry(0, 0, 125, 25);
    return d;
}

QComboBox* deliveryEntryList(QWidget* parent, const char* name, const QStringList& items, const QRect& place) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QString::fromUtf8(name));
    c->addItems(items);
    c->setGeometry(place);
    return c;
}

// A hidden label used as storage: addressChosen writes its text, and addressParts reads it back.
// The caption given here is therefore the value held until an address is chosen.
QLabel* deliveryAddressPart(QWidget* parent, const char* name, const char* designCaption) {
    auto* l = new QLabel(QString::fromUtf8(designCaption), parent);
    l->setObjectName(QString::fromUtf8(name));
    l->hide();
    return l;
}

}  // namespace

frm배달_수기등록::frm배달_수기등록(QWidget* parent) : OrderEntryForm(deliveryEntryShape(), parent) {
    // The grid is shorter here: the amounts stand below it.
    SPR->setGeometry(415, 110, 487, 358);
    B1->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 3, SPR->height() + 3);

    // Delivery day and time: four frames on one spot, at most one shown.
    fr당일_즉시 = new QFrame(this);
    fr당일_즉시->setObjectName(QStringLiteral("entryRow"));
    fr당일_즉시->setStyleSheet(kDeliveryRowStyle);
    fr당일_즉시->setGeometry(kDeliveryTimePlace);
    // This frame has no input, so it is built by hand instead of through addTimeFrame. The notice
    // is inset by 2 on each side: 378 by 53 within 382 by 57.
    auto* notice = new QLabel(QStringLiteral("즉시 요청 주문 매장입니다."), fr당일_즉시);
    notice->setGeometry(2, 2, kDeliveryTimePlace.width() - 4, kDeliveryTimePlace.height() - 4);
    notice->setAlignment(Qt::AlignCenter);

    auto* sameDay = new QWidget(this);
    // Only shows the day: entry() passes no date for the SameDayFixed frame.
    dtp당일_일괄 = deliveryEntryDate(sameDay, "dtp당일_일괄");
    cob당일_일괄_시분 = deliveryEntryList(sameDay, "cob당일_일괄_시분", EntryHourItems(), QRect(0, 25, 297, 28));
    fr당일_일괄 = addTimeFrame(sameDay);

    auto* dayFree = new QWidget(this);
    dtp지정일_즉시 = deliveryEntryDate(dayFree, "dtp지정일_즉시");
    // Hour and minute are separate lists here, side by side (125 + 100 wide); entry() joins their
    // texts with a space.
    cob지정일_즉시_시 = deliveryEntryList(dayFree, "cob지정일_즉시_시", EntryHourItems(), QRect(0, 25, 125, 28));
    cob지정일_즉시_분 = deliveryEntryList(dayFree, "cob지정일_즉시_분", EntryMinuteItems(), QRect(125, 25, 100, 28));
    fr지정일_즉시 = addTimeFrame(dayFree);

    auto* dayFixed = new QWidget(this);
    dtp지정일_일괄 = deliveryEntryDate(dayFixed, "dtp지정일_일괄");
    cob지정일_일괄_시분 = deliveryEntryList(dayFixed, "cob지정일_일괄_시분", EntryHourItems(), QRect(0, 25, 297, 28));
    fr지정일_일괄 = addTimeFrame(dayFixed);

    txt요청사항 = new QPlainTextEdit(this);
    txt요청사항->setObjectName(QStringLiteral("txt요청사항"));
    txt요청사항->setTabChangesFocus(true);
    txt요청사항->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    addRow(QStringLiteral("요청사항"), txt요청사항, QRect(20, 175, 382, 102));
    setLineBreakBoxes({txt요청사항});

    frMemo->setGeometry(20, 285, 382, 72);
    txt메모->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    // The address: the box shows the chosen address, the labels carry its parts.
    frDT = new QFrame(this);
    frDT->setObjectName(QStringLiteral("frDT"));
    frDT->setGeometry(20, 365, 382, 122);
    frDT->setStyleSheet(QStringLiteral("QFrame#frDT { background: #F7F9FC; border: 1px solid #C8CED8; }"));
    txt주소 = new QPlainTextEdit(this);
    txt주소->setObjectName(QStringLiteral("txt주소"));
    txt주소->setReadOnly(true);
    txt주소->setTabChangesFocus(true);
    txt주소->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txt주소2 = new QLineEdit(this);
    txt주소2->setObjectName(QStringLiteral("txt주소2"));
    txt주소2->setAlignment(Qt::AlignCenter);
    const std::pair<QFrame*, QRect> addressRows[] = {
        {addRow(QStringLiteral("주     소"), txt주소, QRect(0, 0, 307, 62)), QRect(10, 10, 307, 62)},
        {addRow(QStringLiteral("추가주소"), txt주소2, QRect(0, 0, 362, 32)), QRect(10, 76, 362, 32)}};
    for (const auto& [row, place] : addressRows) {
        // setParent hides a widget and moves it to the new parent's corner, so the geometry is set
        // again and show() called after it. Without show() the row would stay hidden even when
        // frDT is visible. The search button below needs the same steps.
        row->setParent(frDT);
        row->setGeometry(place);
        row->show();
    }
    QPushButton* search = addCommand(kDeliveryAddressSearch, QStringLiteral("검 색"), QRect(0, 0, 52, 62));
    search->setParent(frDT);
    // Starts 3 past the address row (10 + 307 = 317) and ends at 372, level with the right edge of
    // the extra address row (10 + 362).
    search->setGeometry(320, 10, 52, 62);
    search->show();
    DeliveryAddT1 = deliveryAddressPart(frDT, "DeliveryAddT1", "address");
    DeliveryAddT2 = deliveryAddressPart(frDT, "DeliveryAddT2", "addressnew");
    DeliveryAddT4 = deliveryAddressPart(frDT, "DeliveryAddT4", "addressdong");
    DeliveryAddT5 = deliveryAddressPart(frDT, "DeliveryAddT5", "x");
    DeliveryAddT6 = deliveryAddressPart(frDT, "DeliveryAddT6", "y");

    addPaymentRows(QRect(20, 495, 382, 32), QRect(20, 526, 382, 32));
    cob배달타입 = new QComboBox(this);
    cob배달타입->setObjectName(QStringLiteral("cob배달타입"));
    cob배달타입->addItems({QStringLiteral("퀵"), QStringLiteral("택배")});
    fr배달타입 = addRow(QStringLiteral("배달타입"), cob배달타입, QRect(20, 565, 382, 32), 257);

    // The amounts below the grid.
    auto* amounts = new QFrame(this);
    amounts->setObjectName(QStringLiteral("entryRow"));
    amounts->setStyleSheet(kDeliveryRowStyle);
    amounts->setGeometry(413, 470, 491, 72);
    const QFont amountFont(QStringLiteral("나눔고딕"), 15);
    lbl배달팁 = new QLabel(QStringLiteral("배달팁: 0원"), amounts);
    lbl주문금액 = new QLabel(QStringLiteral("주문금액: 0원"), amounts);
    for (QLabel* l : {lbl배달팁, lbl주문금액}) {
        l->setFont(amountFont);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setStyleSheet(QStringLiteral("color: rgb(64, 64, 64);"));
    }
    lbl배달팁->setObjectName(QStringLiteral("lbl배달팁"));
    lbl주문금액->setObjectName(QStringLiteral("lbl주문금액"));
    lbl배달팁->setGeometry(140, 7, 328, 29);
    lbl주문금액->setGeometry(140, 38, 328, 29);

    const QList<QWidget*> order{txt연락처, dtp당일_일괄, cob당일_일괄_시분, dtp지정일_즉시, cob지정일_즉시_시,
                                cob지정일_즉시_분, dtp지정일_일괄, cob지정일_일괄_시분, txt요청사항, txt메모,
                                txt주소, txt주소2, cob결제, cob배달타입, txt입금자명};
    // Links each input to the one before it, in the order listed. Inputs of hidden frames can stay
    // in the chain, since Tab passes over widgets that are not visible.
    for (qsizetype i = 1; i < order.size(); ++i) setTabOrder(order.at(i - 1), order.at(i));

    // The window's load: the same-day batch day is today and fixed; the lists at their first
    // items; no time frame and no delivery type until the store's settings say which.
    dtp당일_일괄->setMinimumDate(WallNow().date());
    dtp당일_일괄->setEnabled(false);
    ComboDisplayNo2(this, cob지정일_즉시_시, 25);
    for (QFrame* f : {fr당일_즉시, fr당일_일괄, fr지정일_즉시, fr지정일_일괄}) f->hide();
    fr배달타입->hide();
}

QFrame* frm배달_수기등록::addTimeFrame(QWidget* inputs) {
    return addRow(QStringLiteral("배달일시"), inputs, kDeliveryTimePlace, 297);
}

// Follows m_Frame, so it has to be called after each change of that member. With None, all four
// frames are hidden.
void frm배달_수기등록::showTimeFrame() {
    fr당일_즉시->setVisible(m_Frame == DeliveryTimeFrame::SameDayNow);
    fr당일_일괄->setVisible(m_Frame == DeliveryTimeFrame::SameDayFixed);
    fr지정일_즉시->setVisible(m_Frame == DeliveryTimeFrame::DayFree);
    fr지정일_일괄->setVisible(m_Frame == DeliveryTimeFrame::DayFixed);
}

void frm배달_수기등록::Load_설정() {
    // The load fills a local copy, and m_Settings takes it over only when both the wait and the
    // load succeed. After a failure the window keeps its earlier settings, and m_Frame and the
    // shown frame do not change.
    DeliveryEntrySettings settings = m_Settings;
    bool loaded = false;
    if (!withWait([&] { loaded = LoadDeliveryEntrySettings(settings); })) return;
    if (!loaded) return;
    m_Settings = settings;
    fr배달타입->setVisible(m_Settings.quickDelivery);
    // Under the minimum-amount rule the small-order fee is shown at once, and Disp_배달팁 replaces it
    // later. Otherwise m_TipAmount stays empty until an address is chosen.
    if (m_Settings.fee.byMinimum()) {
        const DeliveryFee fee = DeliveryFeeFromText(m_Settings.fee.smallOrderFee);
        lbl배달팁->setText(fee.label);
        m_TipAmount = fee.amount;
    }
    m_Frame = DeliveryTimeFrameOf(m_Settings.timeType, m_Settings.timeMode);
    showTimeFrame();
    if (IsFixedTimeFrame(m_Frame)) {
        // Any fixed frame other than SameDayFixed is taken to be DayFixed, so a new fixed frame
        // would need its own list here. The store's times replace the hour items the constructor
        // put in.
        QComboBox* times = m_Frame == DeliveryTimeFrame::SameDayFixed ? cob당일_일괄_시분 : cob지정일_일괄_시분;
        times->clear();
        times->addItems(m_Settings.times);
        if (times->count() == 0) {
            // No order without a delivery time.
            QPointer<frm배달_수기등록> self(this);
            MsgBox(QStringLiteral("배달가능시간을 설정해주세요!"));
            // The window can be destroyed while the message is open, so self is checked before any
            // member is used.
            if (self) reject();
            return;
        }
        times->setCurrentIndex(0);
    }
    if (m_Settings.earliest.isValid()) {
        // A date edit moves its value up to a later minimum: opened on the 3rd with the 5th as
        // earliest, it shows the 5th. An earliest day already past leaves today shown but lets
        // staff pick back to that day.
        dtp지정일_즉시->setMinimumDate(m_Settings.earliest);
        dtp지정일_일괄->setMinimumDate(m_Settings.earliest);
    }
}

// The labels are filled first because Disp_배달팁 reads DeliveryAddT4; called earlier, it would work
// out the fee from the previous address. The extra address in txt주소2 is left as typed.
void frm배달_수기등록::addressChosen(const FoundAddress& address) {
    DeliveryAddT1->setText(address.address);
    DeliveryAddT2->setText(address.addressnew);
    DeliveryAddT4->setText(address.addressdong);
    DeliveryAddT5->setText(address.addressX);
    DeliveryAddT6->setText(address.addressY);
    txt주소->setPlainText(address.address);
    Disp_배달팁();
}

// Works from three things: the fee settings, the held order amount and the text of DeliveryAddT4.
// The label and m_TipAmount are set together, so the fee sent is the one shown.
void frm배달_수기등록::Disp_배달팁() {
    const DeliveryFee fee = DeliveryFeeOf(m_Settings.fee, m_OrderAmount, DeliveryAddT4->text());
    lbl배달팁->setText(fee.label);
    m_TipAmount = fee.amount;
}

DeliveryAddressParts frm배달_수기등록::addressParts() const {
    // The values go in by position; the typed extra address stands third, between the
    // DeliveryAddT2 and DeliveryAddT4 texts.
    return {DeliveryAddT1->text(), DeliveryAddT2->text(), txt주소2->text(),
            DeliveryAddT4->text(), DeliveryAddT5->text(), DeliveryAddT6->text()};
}

void frm배달_수기등록::orderLinesShown(const OrderLines& lines) {
    // Lines out of form keep the amount shown before.
    if (!lines.complete) return;
    lbl주문금액->setText(QStringLiteral("주문금액 : ") + FormatThousands(lines.amount) + QStringLiteral("원"));
    // Held as bare digits, without the label's separators: an amount of 12000 is kept as "12000".
    m_OrderAmount = QString::number(lines.amount);
    // By the minimum amount the fee depends on the order: the fee shown, and sent, is the one
    // for the order as it stands now.
    if (m_Settings.fee.byMinimum()) Disp_배달팁();
}

void frm배달_수기등록::otherCommand(int index) {
    if (index != kDeliveryAddressSearch) return;
    // A false result returns before any member is touched; otherwise the cursor goes to the extra
    // address, the part still typed by hand.
    if (!OpenAddressSearch(this, this)) return;
    txt주소2->setFocus();
}

DeliveryEntry frm배달_수기등록::entry() const {
    DeliveryEntry e;
    e.phone = txt연락처->text();
    e.selection = g_Selection.g_MenuSelection;
    e.frame = m_Frame;
    e.timeType = m_Settings.timeType;
    e.timeMode = m_Settings.timeMode;
    // The day is filled only for the two designated-day frames. SameDayNow and None set neither
    // day nor time.
    switch (m_Frame) {
    case DeliveryTimeFrame::SameDayFixed: e.time = cob당일_일괄_시분->currentText(); break;
    case DeliveryTimeFrame::DayFree:
        e.day = dtp지정일_즉시->date();
        e.time = cob지정일_즉시_시->currentText() + u' ' + cob지정일_즉시_분->currentText();
        break;
    case DeliveryTimeFrame::DayFixed:
        e.day = dtp지정일_일괄->date();
        e.time = cob지정일_일괄_시분->currentText();
        break;
    default: break;
    }
    e.pay = cob결제->currentIndex();
    e.depositor = txt입금자명->text();
    e.orderAmount = m_OrderAmount;
    // The hidden list still has "퀵" selected, so an empty text is sent when the store does not
    // offer the choice.
    e.deliveryType = m_Settings.quickDelivery ? cob배달타입->currentText() : QString();
    e.tip = m_TipAmount;
    e.address = addressParts();
    e.request = txt요청사항->toPlainText();
    return e;
}

std::optional<RegistrationFacts> frm배달_수기등록::enteredFacts() const { return DeliveryOrderFacts(entry()); }

void frm배달_수기등록::수기등록() {
    if (DeliveryAddT1->text() == kNoAddressYet) {
        MsgBox(QStringLiteral("주소를 검색후 신청해주세요."));
        return;
    }
    // Taken before the confirmation, and used for both the body and the facts, so the two describe
    // the same order even if a field changes in between.
    const DeliveryEntry e = entry();
    if (!confirmRegistration()) return;
    // A designated day may lie before today, and a same-day order is for the program's today,
    // which may be yesterday once the outcome is looked for: the lists of that day are read as well.
    const RegistrationFacts facts = DeliveryOrderFacts(e);
    // The day passed is facts.day when it is valid, otherwise facts.orderedOn.
    sendRegistration(QStringLiteral("/vbPHP/deliveryorder.php"), DeliveryOrderBody(e), DeliveryBoardKind(),
                     facts.day.isValid() ? facts.day : facts.orderedOn, facts);
}

void OpenDeliveryManualEntry(OrderBoardForm* board) {
    // Owned by the board's window: an unload of that window takes the dialog with it, and the
    // board's unload ends it.
    QPointer<frm배달_수기등록> dialog = new frm배달_수기등록(board->window());
    dialog->m_FirstActivated = true;
    board->execDialog(dialog);
    // If the owner already destroyed the dialog, the QPointer is null and this delete does
    // nothing.
    delete dialog.data();
}
