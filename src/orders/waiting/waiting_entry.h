#pragma once
#include "catalogue/order_text.h"
#include "common/server_request.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/entry/person_count.h"

#include <QString>

#include <optional>

// One waiting entry as "/Admin/WaittingLoad.php" returns it for the number sent as "WaitNum".
// A field the reply lacks stays nullopt: the step that shows it is skipped, and the control it
// fills keeps what it showed. No window here; the detail and the edit dialogs read the same
// record.
struct WaitingEntry {
    std::optional<QString> regdate;     // when the entry was registered, as received
    std::optional<QString> names;       // the customer's name
    std::optional<QString> phone;
    std::optional<QString> timeeffect;  // the minutes waited, as the server counts them
    std::optional<QString> state;       // the state word "YN"
    std::optional<QString> paytype;     // "현금" or "카드" on a paid entry
    std::optional<QString> seat;        // "SelectTable"
    std::optional<QString> persons;     // "personcounts", a PersonCount value
    std::optional<QString> sharing;     // "CheckTable"
    // A reply came back with status 200 and some text (LoadWaitingEntry); false: the entry did not load.
    bool received = false;
    // The reply has the field "personcounts": the edit dialog fills nothing without it.
    bool carriesPersons = false;
    // The menu and the verdict on the reply by WaitingEntryReply: a cut entry shows no sum as
    // the entry's.
    OrderMenuField menuField;
    // The verdict by WaitingEditReply, whose persons and sharing fields the edit sends back: an
    // edit of a cut entry would overwrite it with what the cut lost.
    OrderReplyVerdict editCheck = OrderReplyVerdict::Cut;
    // The menu as a selection (TOKEN_Order of the whole reply), "" when it holds no line.
    QString selection;
    // The menu as the detail dialog's rows, options as "  title - option".
    OrderMenuRows menu;
    // The reply as it came (LoadWaitingEntry): shown as text when a customer's text shaped it.
    QString text;

    // The minutes shown: timeeffect + "분"; nullopt without the field.
    std::optional<QString> minutesText() const;
    // The state shown: "완료" as "입장완료", "완료2" as "계산완료(" + paytype + ")" (left as
    // "완료2" when the payment is missing), any other word as it is; nullopt without "YN".
    std::optional<QString> stateText() const;
    // Whether the entry may still be edited: not once seated, paid, cancelled or deleted;
    // nullopt without "YN".
    std::optional<bool> editable() const;
    // "총 3명", "남 : 2명, 여: 1명", "대 : 2명, 소: 1명"; "" for another type or no persons.
    QString personsText() const;
    // The persons' form ("0", "1", "2"; "" without persons).
    QString personType() const;
    // Only an exact "Y": the party must sit together.
    bool mustSitTogether() const;
    QString sharingText() const;
    // The sum of the lines' totals as "#,##0원"; "" without lines (whether the entry came whole
    // is the caller's to show).
    QString totalText() const;
};

// What the edit holds back from an entry whose reply a customer's text shaped (NeedsLookSentence):
// it shows and sends back the entry's persons and menu, of which such a reply gives none for sure.
inline const QString kWaitingEditHeldBack = QStringLiteral("수정할 수 없습니다.");

// What the entry's reply must hold for the detail's amount: the entry's state, so that a reply
// without the entry (an error text) is not taken for one without lines, and the menu in its
// field menu[...]menu.
const OrderReplyShape& WaitingEntryReply();
// The same for the edit, which sends the persons and the sharing choice back with the menu.
const OrderReplyShape& WaitingEditReply();

// Reads the record from a reply's text (the text of a failed request reads as one without fields).
WaitingEntry ReadWaitingEntry(const QString& reply);

// The entry's detail request: the detail and the edit dialogs load it alike.
inline const QString kWaitingEntryPath = QStringLiteral("/Admin/WaittingLoad.php");
// The pairs after the login: "WaitNum" as a plain decimal number.
RequestBody WaitingLoadBody(qint32 entry);
// Loads the entry, traced as "Load_웨이팅데이터() ... " on "_WinHttp". A reply without status 200
// reads as one without fields.
WaitingEntry LoadWaitingEntry(qint32 entry);
