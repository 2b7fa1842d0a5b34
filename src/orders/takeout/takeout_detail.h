#pragma once
#include "catalogue/order_text.h"
#include "common/server_request.h"
#include "orders/entry/person_count.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// What the takeout detail dialog reads from one order's detail reply and sends back: the
// state word and the panel it chooses, the phone or counter slip, payment, place, persons,
// the pickup editor's items and the bodies of its edits. No window here.

// What the order's reply ("/Admin/TOstateload.php") must hold for its readers: the detail's
// amount and menu edit, the slips (the customer line, the times, the payment and the request)
// and the POS hand-off, all by the one check of ReadOrderMenuField.
const OrderReplyShape& TakeoutOrderReply();

// A field of the reply: name + "[" … "]" + name; nullopt when the reply lacks it.
std::optional<QString> TakeoutDetailField(const QString& reply, const QString& name);

// The order's state word: the field "YN" itself, never the tail of a longer name that ends
// in "YN" (such as "TOWhereYN"), wherever the fields stand. "" when the reply has none.
QString TakeoutDetailState(const QString& reply);

// The phone row: a value whose fourth and fifth characters are "--" carries a counter slip
// number from its sixth character on.
struct TakeoutPhoneRow {
    QString caption;
    QString heading;  // "전화번호" or "전표번호"
};
TakeoutPhoneRow TakeoutPhoneRowOf(const QString& phone);

// The payment list's position for the code; codes "3" and "4" lock the payment edit unless
// the development switch is on.
struct TakeoutPayment {
    int index = 0;
    bool locks = false;
};
TakeoutPayment TakeoutPaymentOf(const QString& pay, bool devA);
// "현금", "카드", "기타", "선결제", "계좌이체".
QStringList TakeoutDetailPaymentItems();
constexpr int kDetailPrepaid = 3;

// The place: the list position, the caption beside the grid and the word before the state
// buttons' captions; index -1 for an unknown place (the controls keep what they show). An
// eat-in order reads as "매장" whether the reply says "매장" or, as the lists do, "매장식사".
struct TakeoutPlace {
    int index = -1;
    QString caption;
    QString word;
};
TakeoutPlace TakeoutPlaceOf(const QString& where);
// "포장", "매장", "드라이브쓰루".
QStringList TakeoutDetailPlaceItems();
// What the place edit sends for a list position: "포장", "매장식사", "드라이브쓰루", else "".
QString TakeoutPlaceWord(int index);

// The persons: the frame of the store's person type (0 total, 1 men and women, 2 adults and
// children), the boxes as received and the text of the persons row.
struct TakeoutPersonsView {
    int frame = 0;
    PersonBoxes boxes;
    QString text;
};
TakeoutPersonsView TakeoutPersonsViewOf(const QString& personType, const QString& personCount);

// The remaining-time text, or nullopt when the reply has no field "timeeffect".
std::optional<QString> TakeoutRemainingTime(const QString& reply);

// Which state panel a state word shows and which commands it opens.
struct TakeoutStatePanel {
    int panel = -1;                // 0 waiting, 1 accepted and later, 2 refused or cancelled, -1 none
    bool messageAndPickup = false; // the message box and the pickup command
    bool payment = false;          // the payment-completion command
    bool menuEdit = false;
    bool finished = false;         // "완료": no-show, cancel, ready, pickup and pickup-time hidden
};
TakeoutStatePanel TakeoutStatePanelOf(const QString& state, bool devA);

// What staff change or send from the window besides its state commands.
enum class TakeoutEdit {
    Persons,        // the persons of an eat-in order, where the store counts them
    PickupTime,
    Payment,
    Place,
    Menu,
    Message,        // the urgent message to the customer
    PickupRequest,  // asking the customer for a pickup time
};
// Whether a window opened on the order's reply lets staff make the edit, as its load opens the
// controls: by the state (TakeoutStatePanelOf), the payment's lock, the place and the store's
// persons switch (`personYN`, "Y": persons are counted).
bool TakeoutEditOpen(TakeoutEdit edit, const QString& reply, bool devA, const QString& personYN);

// The edits' pairs after the login pairs, in the server's order.
RequestBody TakeoutPersonsBody(qint32 orderNo, const PersonCount& persons);
RequestBody TakeoutPickupBody(qint32 orderNo, const QDate& day, const QString& hour, const QString& minute);
RequestBody TakeoutMessageBody(qint32 orderNo, const QString& message);
RequestBody TakeoutPaymentBody(qint32 orderNo, int paymentIndex);
RequestBody TakeoutPlaceBody(qint32 orderNo, int placeIndex);
RequestBody TakeoutPickupTimeRequestBody(qint32 orderNo);

// The question of a payment completion handed to the POS program for a finished order.
QString TakeoutFinishedHandOffQuestion(const QString& pickupDay, const QDate& today);
