#pragma once
#include "common/grid_style.h"
#include "common/ui/child_form.h"
#include "common/message_box.h"
#include "common/server_request.h"
#include "orders/entry/member_requests.h"
#include "orders/entry/order_lines.h"
#include "orders/entry/person_count.h"
#include "orders/entry/registration_check.h"

#include <QDialog>
#include <QList>
#include <QSet>
#include <QSize>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <utility>

class ClickLabel;
class Grid;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The five person boxes of an entry window.
struct PersonBoxEdits {
    QLineEdit* total = nullptr;
    QLineEdit* men = nullptr;
    QLineEdit* women = nullptr;
    QLineEdit* adults = nullptr;
    QLineEdit* children = nullptr;

    // Makes the five boxes, named after the window's boxes.
    static PersonBoxEdits make(QWidget* parent);
    // The boxes as typed, every empty one set to "0" (in the window too).
    PersonBoxes fillEmpty();
    // The same, each count then read by the rule for typed numbers (digits, commas between groups
    // of three, within what a request carries) and given in plain digits ("02" typed over the
    // shown zero is 2); none when a box refused what was typed (it shows its previous value and
    // staff were told "숫자만 입력해주세요."): nothing may be sent.
    std::optional<PersonBoxes> typed();
    // The counts as typed() reads them, the window left as it is: what a press would send.
    PersonBoxes shown() const;
    QList<QLineEdit*> all() const { return {total, men, women, adults, children}; }
};

// The look the telephone-order windows and the dialogs they open share: a borderless modal
// window with rounded corners (920 x 620, 10 pixels below the main window's centre, unless the
// look says otherwise); the skin background (plain when the picture is missing); the title; the
// close label in the top-right corner, which rejects the window; the wait sign, centred and hidden.
struct EntryWindowParts {
    QLabel* background = nullptr;  // lower it below frames added later
    QLabel* title = nullptr;
    ClickLabel* terminate = nullptr;
    QLabel* wait = nullptr;
};
struct EntryWindowLook {
    QString skin = QStringLiteral("0414.gif");
    QSize size{920, 620};
    int titleWidth = 410;
    int closeLeft = 855;
    // Centred over this window; none: 10 pixels below the main window's centre.
    QWidget* over = nullptr;
};
EntryWindowParts DressEntryWindow(QDialog* window, const QString& title, const EntryWindowLook& look = {});
// A command button of these windows, named "CMD_" + its index; it never reacts to Enter.
QPushButton* MakeEntryCommand(QWidget* parent, int index, const QString& caption, const QRect& place);

// The shape every telephone-order entry window shares: a borderless 920 x 620 window with
// rounded corners over the main window; the title and the close label; the phone row with
// its member look-up and the customer memo (locked until a look-up finds no member, then
// sent with the associate-member registration); the menu command with the order-line grid;
// the register command; the wait sign, which holds all input of the window while a request
// runs. Enter moves to the next field, except in the boxes the window names as line-break
// boxes and, where the window's shape asks for it, in the phone box (look-up).
//
// The command frame: CMD(0) opens the menu picker and redraws the grid, CMD(1) registers
// (register(), then the associate registration while the memo is unlocked, then closes when
// m_Registered), the look-up command runs Load_검색; other indexes go to otherCommand().
//
// Opening: set m_FirstActivated, then exec(); the first activation calls firstActivation().
class OrderEntryForm : public QDialog {
public:
    struct Shape {
        QString formName;      // "frm포장_수기등록": the window's name in its log lines
        QString title;         // "포장 수기등록"
        QString caller;        // the order kind the menu picker is opened for
        QString notMemberLine; // the second line of the not-a-member message
        int lookupIndex = 2;   // the command index of the phone look-up
        // Enter in the phone box looks the number up, and the look-up then moves on to the
        // next field; otherwise Enter there moves on like everywhere else.
        bool lookupFromPhoneBox = true;
        // A member's look-up names the member in the caption beside the memo.
        bool memberCaption = true;
        OptionCaption optionCaption = OptionCaption::Colon;
        MsgIcon failureIcon = MsgIcon::None;  // of "실패! 다시 시도해주세요."
    };
    OrderEntryForm(const Shape& shape, QWidget* parent);

    bool m_FirstActivated = false;

    QLabel* lblTitle;
    ClickLabel* lblTerminate;
    QLineEdit* txt연락처;
    QLabel* lbl고객정보특성;
    QPlainTextEdit* txt메모;
    Grid* SPR;
    QFrame* B1;
    QList<QPushButton*> CMD;  // by index; an index a window does not use holds nullptr
    QLabel* picWait;
    // The payment list and the depositor of a bank transfer, for a window that adds them.
    QComboBox* cob결제 = nullptr;
    QFrame* fr입금자명 = nullptr;
    QLineEdit* txt입금자명 = nullptr;

    // The activation after a show or a return from a dialog; only the first after an
    // opening does the window's loading.
    void Form_Activate();
    void CMD_Click(int index);
    // The member look-up by the phone box as typed. True when a member was found.
    bool Load_검색();
    // Shows the lines of a selection in the grid.
    bool Disp_메뉴(const QString& selection);
    // The associate-member registration, with the memo box, of the number last looked up.
    virtual void 준회원등록();
    bool registered() const { return m_Registered; }
    const Shape& shape() const { return m_shape; }

protected:
    // The loading of the first activation.
    virtual void firstActivation() {}
    // Validates, asks and sends the registration; sets m_Registered on the server's success.
    virtual void 수기등록() = 0;
    virtual void otherCommand(int /*index*/) {}
    // After Disp_메뉴 wrote the grid: a window that shows the order amount takes it here.
    virtual void orderLinesShown(const OrderLines& /*lines*/) {}
    // The look-up found a member for the number: the caption beside the memo, the name boxes,
    // the member's memo, locked.
    void memberFound(const QString& phone, const MemberLookup& member);
    // The look-up found no member: the neutral caption, the memo unlocked for the number.
    void memberNotFound();
    // Takes the values of the member last looked up back out of the window: the caption, the
    // member's memo, and every name box that still holds the member's name (a box staff typed
    // over since keeps their text). Nothing when no member's values stand.
    void forgetMember();

    // A row of the left column: a caption cell 77 pixels wide and the input beside it.
    QFrame* addRow(const QString& caption, QWidget* input, const QRect& frame, int inputWidth = -1);
    QPushButton* addCommand(int index, const QString& caption, const QRect& place);
    // The payment row ("결제형태", the payment list) and below it the depositor's row
    // ("입금자명"), shown only while the bank transfer is chosen; its text stays when hidden.
    void addPaymentRows(const QRect& payment, const QRect& depositor);
    // A persons row: a caption, then per box its label, the box and "명".
    QFrame* addPersonRow(const QString& caption, const QList<std::pair<QString, QLineEdit*>>& boxes, const QRect& frame);
    // The three persons panels on one spot, all hidden: the total ("인     원"), men and women
    // and adults and children ("인      원"), each count taking digits only.
    struct PersonPanels {
        QFrame* total = nullptr;
        QFrame* sexes = nullptr;
        QFrame* ages = nullptr;
        PersonBoxEdits boxes;
        // The panel of a person type (0, 1, 2) is shown, the others hidden.
        void showType(int type) const;
    };
    PersonPanels addPersonPanels(const QRect& place);
    // Enter in these boxes is a line break.
    void setLineBreakBoxes(const QList<QWidget*>& boxes);
    // A member's look-up puts the member's name into these boxes.
    void setMemberNameBoxes(const QList<QLineEdit*>& boxes) { m_memberNameBoxes = boxes; }
    void setMemoLocked(bool locked);
    // Runs the request with the wait sign shown and the window's input held. False when the
    // window was unloaded meanwhile: the caller then touches nothing of it.
    bool withWait(const std::function<void()>& request);
    // Asks "주문 건을 등록하시겠습니까?": false on No, or when the window was unloaded meanwhile.
    bool confirmRegistration();
    // Posts the registration ("수기등록") behind the wait sign, for the order's day (the lists of
    // that day are read too): m_Registered on the server's success, "실패! 다시 시도해주세요." on its
    // refusal (the window stays as it is), and an unknown outcome kept and looked for in the
    // board's lists (registrationUnknown).
    void sendRegistration(const QString& path, const RequestBody& body, const BoardKind& board, const QDate& day,
                          const RegistrationFacts& facts);
    // Reads the board's orders of the number typed (each list asked again while it does not come
    // back whole), then posts the registration ("수기등록"), both behind the wait sign, and hands
    // the reply back. Nothing is sent while the lists cannot be read: without them nothing could
    // tell a lost registration from none, and staff are told (RegistrationListUnreadText). None
    // then, and when the window was unloaded meanwhile. A registration of the phone whose outcome
    // is unknown, kept from a window closed since or an earlier run (of the store logged in), is
    // settled first (settleKept): this entry's order goes where it is not that order. Nothing goes
    // while no store is logged in (staff are told).
    std::optional<ServerReply> postRegistration(const QString& path, const RequestBody& body, const BoardKind& board,
                                                const QDate& day, const RegistrationFacts& facts);
    // The server took the registration sent last: m_Registered, and its order's number read from
    // the lists after it for the kitchen's sheet (printing/phone_registrations.h) and for what
    // staff typed into it that a reply would read as fields (printing/print_guard.h).
    void registrationDone();
    // The server refused it: nothing was registered.
    void registrationRefused();
    // The facts the order the window holds now would be sent with (RegistrationFacts), without
    // asking or checking anything; none where the window cannot tell them.
    virtual std::optional<RegistrationFacts> enteredFacts() const { return std::nullopt; }
    // A store is logged in; otherwise staff are told nothing goes (NoStoreLoggedInText).
    bool storeLoggedIn();
    // Its outcome is unknown: it stays kept by its phone, beyond this window, and the board's
    // lists are read again at once behind the wait sign (registrationLooked).
    void registrationUnknown();
    void showWait(bool on);

    QFrame* frMemo;
    bool m_Registered = false;
    // The phone number as the last look-up sent it: the memo is unlocked for this number.
    QString m_lookedUpPhone;
    // The registration sent last: its board, phone and day, the lists just before it, its mark
    // for the kitchen (printing/print_guard.h; "" for a board the polls do not print) and what it
    // sent, by which its order is told from the phone's others; the store whose login sent it
    // (null: the one logged in now) and the key what staff typed into it is kept under.
    struct SentRegistration {
        const BoardKind* board = nullptr;
        QString phone;
        QDate day;
        PhoneOrders before;
        QString mark;
        RegistrationFacts facts;
        QString store;
        QString ownKey;
    };
    std::optional<SentRegistration> m_sent;
    // A registration whose outcome is still unknown (m_sent): nothing is sent again before the
    // lists show it was not registered.
    bool m_unsettled = false;

    // Closing while a registration's outcome is unknown tells staff it is still being checked.
    void reject() override;
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // A press that finds a registration of this window with its outcome unknown looks for it
    // first (settleKept): true when the press may register the order the window holds.
    bool lookForUnsettledRegistration();
    // The lists read now and what they say of the registration sent last (m_sent), which is
    // settled where they tell: registered (its kitchen mark settled to its order, whose sheet is
    // owed as for any registration) or not there (its mark dropped). None when the window was
    // unloaded meanwhile.
    std::optional<RegistrationLook> lookAgain();
    // After an unknown outcome: what the lists say of it, told to staff.
    void registrationLooked();
    // A press of an entry that finds a registration of its phone kept with its outcome unknown
    // (m_sent): the lists settle it, and the entry goes on with its own order by its own facts
    // (`entered`; none: the kept one's). The same facts are that order (registered: staff told,
    // nothing sent; one finished or taken off its road since is no longer what staff enter, except
    // in the window that sent it); other facts are another order, registered as usual once staff
    // were told the kept one is there. Where several orders agree with it, the same facts ask
    // staff: 예 registers again, 아니오 leaves it one of them (nothing sent); either way it is
    // settled and never asked again; other facts are told of it and go on. True when the press
    // goes on to register; false when the lists cannot tell (staff told), when the entry is the
    // kept order (m_Registered), or when the window was unloaded.
    bool settleKept(const std::optional<RegistrationFacts>& entered, bool ownWindow);
    // Kept by its phone (printing/print_guard.h) from just before it is sent until it is settled
    // (its reply, found, not there, or staff chose): no longer kept then.
    void keepUnsettled(const SentRegistration& sent);
    void forgetUnsettled(const SentRegistration& sent);
    bool m_closingTold = false;
    void Func_ReadSkin();
    void runCommand(int index);
    void paymentChosen(int index);
    void menuCommand();
    void registerCommand();
    void scheduleActivation();
    void watchKeys();

    Shape m_shape;
    QSet<QWidget*> m_lineBreakBoxes;
    QList<QLineEdit*> m_memberNameBoxes;
    LookedUpMember m_member;
    bool m_activationPending = false;
    OpeningActivation m_opening;
};

// The order-line grid of the entry and detail windows: row numbers, then the hidden "AN",
// "메뉴", "갯수", "가격" and the hidden "구분", static centred cells, one row selected at a time.
void SetUpOrderLineGrid(Grid* grid, const std::array<int, 5>& widths, int rowHeadingWidth, GridHeaderPaint header);

// The entry windows' order-line grid as their skin routine lays it out: widths 35, 230, 100,
// 100 and 40 beside a row-heading column of 35, the boards' gradient headings, both scroll
// bars, the menu column current.
void SetUpEntryOrderGrid(Grid* grid);
// Shows the lines of a selection in an order-line grid: menu rows black at size 11, option
// rows grey at size 10; earlier rows never remain. Gives the lines shown (`complete` false when
// a line was out of form).
OrderLines ShowOrderLines(Grid* grid, const QString& selection, OptionCaption caption);

// A row of an entry window's left column: a white frame, a caption cell 77 pixels wide and
// the input beside it (as wide as the frame leaves, or `inputWidth`).
QFrame* AddEntryRow(QWidget* window, const QString& caption, QWidget* input, const QRect& frame, int inputWidth = -1);

// The border line around an order-line grid: one pixel out at the left and top, three wider
// and higher than the grid, under it.
QFrame* AddGridBorder(Grid* grid);

// The box takes digits only: a typed or pasted text with anything else is refused.
void AcceptDigitsOnly(QLineEdit* box);

// A skin picture of the entry and detail windows, or "" when the file is missing.
QString EntrySkinFile(const QString& name);
// The colours of the memo box: locked (no associate registration) and open.
inline constexpr unsigned kMemoLockedRgb = 0xF8F8F8;
inline constexpr unsigned kMemoOpenRgb = 0xFFFFC0;
