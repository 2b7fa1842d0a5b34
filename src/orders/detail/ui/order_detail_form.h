#pragma once
#include "catalogue/order_text.h"
#include "common/grid_style.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"
#include "common/setting_key.h"
#include "orders/board/board_kind.h"
#include "orders/board/pos_handoff.h"
#include "orders/detail/close_switch.h"
#include "orders/detail/detail_press.h"
#include "orders/detail/order_menu_rows.h"
#include "orders/detail/ui/detail_held_presses.h"
#include "orders/entry/person_count.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class ClickLabel;
class Grid;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// The shape every order detail dialog shares: a 1 024 x 768 window over the main window
// with its title and close label; the wait sign, which holds all input of the window while a
// request runs; the darkened shadow behind a panel or a picker; the close-after-change switch
// (one settings key, any number of check boxes showing it); the remembered cancel reason
// (one registry key of the application kvOrder); the persons panel with its three frames; the
// date and time panel; the state panels, of which a load shows at most one; and the order's
// menu grid with its drawn header row.
//
// Opening: set m_FirstActivated and the order, then exec(). Each opening reads the switch and
// the remembered reason afresh; the first activation loads the order (load()).
class OrderDetailForm : public QDialog {
public:
    struct Shape {
        QString formName;          // the window's name in its log lines
        QString title;
        IntSetting closeSwitch;    // the close-after-change switch
        QString reasonKey;         // the remembered cancel reason, section "AutoText"
        CloseSwitchRule closeRule = CloseSwitchRule::Plain;
        // The board whose orders the window shows: how a state command loads its order to check
        // it at the press (orderAsShown).
        const BoardKind* board = nullptr;
    };
    OrderDetailForm(const Shape& shape, QWidget* parent);

    bool m_FirstActivated = false;
    // 1: a state change closes the dialog; any other value: the order is reloaded.
    qint32 m_AutoCancel = 0;

    QLabel* lblTitle;
    ClickLabel* lblTerminate;
    QLabel* picWait;
    QLabel* picShadow;
    std::array<QFrame*, 3> picFrame{};

    // The persons panel.
    QFrame* fra인원;
    ClickLabel* lbl인원Close;
    QFrame* fra총인원;
    QFrame* fra남여;
    QFrame* fra대소;
    QLineEdit* Text8;   // total
    QLineEdit* Text9;   // men
    QLineEdit* Text10;  // women
    QLineEdit* Text11;  // adults
    QLineEdit* Text12;  // children
    QPushButton* cmd총원_확정;
    QPushButton* Command18;
    QPushButton* Command19;

    // The date and time panel.
    QFrame* fra예약일시;
    ClickLabel* lbl예약일시Close;
    QDateEdit* DTPicker1;
    QComboBox* Combo3;
    QComboBox* Combo4;
    QPushButton* cmd예약일시_확정;

    // The order's menu: NO, AN (hidden), 메뉴, 갯수, 가격, 구분 (hidden).
    Grid* SPR;
    QFrame* B1;

    // The activation after a show or a return from a dialog; only the first after an opening loads.
    void Form_Activate();
    // Loads the order; its result is not used by the commands.
    virtual bool load() = 0;
    // A load (the opening's or after a change): when the order did not come back, the window
    // then says so and holds every command (showLoadFailed).
    void reload();

    void showWait(bool on);
    void showShadow();
    void hideShadow();
    void openPersons();
    void closePersons();
    void openDateTime();
    void closeDateTime();
    // The date and time panel's lists take time words ("오후 3시 20분"): the hour item the
    // hour words name (noon and midnight in either form) and the order's minute; an hour list
    // without such an item keeps its selection.
    void showTimeWords(const QString& time);
    void selectHourItem(const QString& hourWords);
    // The minute list with the order's own minute (DetailMinuteItemsWith), that minute chosen;
    // no minute word keeps the list and its choice.
    void selectMinuteItem(const QString& minuteWord);
    // Shows the persons frame of a type (0 total, 1 men and women, 2 adults and children).
    void showPersonsFrame(int frame);
    // The persons of a frame as staff typed them, every count read by the rule for typed
    // numbers (an empty box counts 0); nothing once a count was refused: nothing may be sent.
    std::optional<PersonCount> typedPersons(int frame);
    // Hides every state panel, then shows panel `index` (none for -1).
    void showStatePanel(int index);
    // The menu rows of an order, one grid row each: main rows black in size 11, sub rows grey in 10.
    void fillMenuGrid(const OrderMenuRows& menu);
    // What a load shows of the order's menu: its rows in the grid and its lines as the menu
    // selection. A cut load shows none: the lines that came before the break are not the order's
    // menu, and an edit must never start from them.
    void showOrderMenu(const OrderMenuRows& menu, const QString& selection);

    // The close-after-change switch as the boxes show it; a click in one sets all and stores it.
    void setCloseSwitch(int value);
    // After a state change: closes the dialog when the switch is on, else reloads the order.
    void closeOrReload();
    void closeDialog();
    // The remembered cancel reason.
    QString rememberedReason() const;
    void rememberReason(const QString& reason);

    // Runs the request with the wait sign shown. False when the window was unloaded meanwhile:
    // the caller then touches nothing of it.
    bool withWait(const std::function<void()>& request);
    // The first half of every dialog's load: the order asked for under the wait sign, the POS
    // program's copy of the reply kept with the verdict on it (a lost reply and another status
    // than 200 are cut ones: the board hands nothing of them over), then the menu grid emptied
    // with its drawing held (the caller draws it again once the reply is applied) and the menu
    // selection cleared. The verdict is the shape of its kind's (loadedWhole). An empty reply
    // marks the load failed. std::nullopt when the load failed, or the window was unloaded
    // meanwhile: the caller applies nothing and sends nothing more.
    std::optional<QString> requestOrder(const QString& routine, const QString& path, const QString& numberField,
                                        qint32 orderNo, const QString& channel, PosBoard board,
                                        const OrderReplyShape& shape);
    // The order did not load (no reply, a failed status or an empty text): the message, and
    // every command and box of the window disabled, so nothing is changed, sent or printed for
    // an order the window never showed. Only the close label still works.
    void showLoadFailed();
    // A load notes that its order did not come back; reload() then shows it.
    void markLoadFailed() { m_loadFailed = true; }
    // The verdict on the last load's reply by its kind's shape (ReadOrderMenuField). A loader
    // of its own (the waiting detail) notes it with noteLoad.
    bool loadedWhole() const { return m_loadVerdict == OrderReplyVerdict::Whole; }
    // Whether the order's first load has come back (whole or not).
    bool loadAnswered() const { return m_loadAnswered; }
    void noteLoad(const OrderMenuField& load);
    // What the amount beside "합계금액" shows: the order's sum after a whole load; after any other
    // (a cut one, or one without the menu field, which is no order without lines) that the order
    // could not be loaded whole, never a sum of what it left.
    QString amountShown(const QString& sum) const;
    // A menu edit sends the order's whole menu back, so it starts only from a whole load: a cut
    // one, or one without the menu field, would drop the lines it lacked on the server.
    // Otherwise it says "불러오기 실패, 잠시후 다시 이용해주세요." and gives false; nothing is
    // opened or sent then.
    bool menuEditAllowed();
    // Runs a command with the window's input held from its first question to its last
    // request, so a second click sends nothing twice. False when another command is running.
    bool command(const std::function<void()>& work);
    // Connects a command button: a press while the window waits (on its load, a command's check,
    // write or reload) is carried out once the wait ended, in turn, on the order as the window
    // showed it when pressed, or named to staff where it cannot be (DetailHeldPresses).
    void wirePress(QAbstractButton* button, std::function<void()> press) { m_held.wire(button, std::move(press)); }
    // The command running now went through on the order (the server took it), and set `set`: a
    // press held behind it goes from where it left the order, as no move made elsewhere, and what
    // else its reload shows moved was moved elsewhere (DetailHeldPresses).
    void ownCommandWent(const OwnCommandSet& set) { m_held.noteOwnMove(set); }
    // A write's outcome on the one road of every write: an unknown one is told (the command's
    // word, "수정" say) and the order is loaded again before the window takes input; done and
    // refused come back for the dialog's own texts.
    WriteOutcome settleWrite(WriteOutcome outcome, const QString& command);
    // After a field edit's write: an unknown outcome closes the panel and is settled as
    // settleWrite does; otherwise the order is loaded again, the panel closed and a refusal
    // said. `closePanels` closes the edit's panel and the shadow (none for an edit without one).
    // An edit done set the fields its check at the press named (editAsShown).
    void finishEdit(WriteOutcome outcome, const std::function<void()>& closePanels = {});
    // A field edit sends a box as the load filled it unless staff changed it: from a load that
    // was not whole (cut, or shaped by a customer's text) nothing goes, and staff are told
    // ("불러오기 실패, 잠시후 다시 이용해주세요."). Otherwise the edit is checked at its press
    // (editAsShown). Called right before the edit sends.
    bool fieldEditAllowed(qint32 orderNo, const DetailEdit& edit, const std::function<void()>& closePanels = {});
    // A menu edit up to its send: from a whole load only (menuEditAllowed), checked at its press
    // before the picker opens, so the picker starts from the menu the server holds now (a menu
    // another device changed since is shown and said first), and again once staff confirmed it.
    // The menu staff chose, or nothing when nothing may be sent (the picker cancelled, a check
    // refused, the window gone).
    std::optional<QString> pickMenuAsShown(qint32 orderNo, const QString& caller, const DetailEdit& edit);
    // An edit's check at its press, made right before it sends (after its panel, picker or
    // question): the order is loaded by itself under the wait sign, and the edit goes only where
    // a window opened on it now would take it (JudgeDetailEdit). Otherwise nothing is sent: a
    // load that failed is said; an order changed elsewhere is loaded again, the edit's panel
    // closed (`closePanels`) and staff told what changed. False when nothing may be sent, or the
    // window went meanwhile.
    bool editAsShown(qint32 orderNo, const DetailEdit& edit, const std::function<void()>& closePanels = {});

    // A state command's check at its press, made right before it sends (after its questions):
    // the order is loaded by itself under the wait sign and must still stand where the window
    // showed it. Another device may have moved it on, sent it back, refused or cancelled it: then
    // nothing is sent, the window loads the order again and staff are told where it stands. A
    // load that did not come whole sends nothing either, nor a command that writes back a field
    // (`sends`) another device changed since. False when nothing may be sent, or the window went
    // meanwhile. From a view that shows the order by its number only, where staff choose the
    // command by hand, a step that cannot follow the state the order's reply gives (`step`: a
    // cancelled order accepted, one sent back a step) goes only once staff confirmed it, told the
    // state (HandStepQuestion).
    bool orderAsShown(qint32 orderNo, const QList<SentField>& sends = {}, const HandStep& step = {});

    // Whether the last load's reply was shaped by a customer's text: none of its values is
    // taken (any may be the customer's typing), nothing prints or goes to the POS program from
    // it, and its state is changed by hand from the panel staff choose (showNeedsLook).
    bool needsLook() const { return m_needsLook; }
    // Notes whether a load's reply (non-empty) was so shaped; a whole one hides the look again.
    // The reply is what the window shows from then on, which a command's check compares with.
    void noteShaped(const QString& reply);

    const Shape& shape() const { return m_shape; }

    // The note, the reply's text and the choice of state panels of such an order (showNeedsLook);
    // made at its first such load.
    QLabel* lblLook = nullptr;
    QPlainTextEdit* txtLook = nullptr;
    QComboBox* cobLookPanel = nullptr;

protected:
    // The number of the order the window shows (its opener set it).
    virtual qint32 shownOrderNo() const { return 0; }
    // What the window shows of such an order: the title and a note with its number (the one the
    // board's row gave, which the commands go to), the reply as plain text in place of its
    // fields, and a choice of the state panels (`panels`, one caption each, in panel order);
    // the first stands until staff choose another.
    void showNeedsLook(const QString& listWord, const QString& entryWord, qint32 orderNo, const QString& reply,
                       const QStringList& panels);
    // A check box that shows the close-after-change switch.
    void addCloseSwitchBox(QCheckBox* box);
    // The box that takes the remembered reason at each opening.
    void setReasonBox(QPlainTextEdit* box) { m_reasonBox = box; }
    void setReasonBox(QLineEdit* box) { m_reasonLine = box; }
    // Moves the menu grid (and its frame) and gives it the column widths of columns 1 to 5,
    // the row heading's width and the header's paint of the dialog.
    void shapeMenuGrid(const QRect& place, const std::array<int, 5>& widths, int rowHeadingWidth, GridHeaderPaint header);
    // A caption cell and a value frame of a row of the order's fields.
    QFrame* addRow(const QString& caption, const QRect& place, int captionWidth = 90, QLabel** captionLabel = nullptr);
    QPushButton* addButton(QWidget* parent, const char* name, const QString& caption, const QRect& place);
    // A value label filling a row's value frame; a multi-line box; a check box showing the
    // close-after-change switch (add it with addCloseSwitchBox).
    static QLabel* addValueLabel(QWidget* frame, const char* name, const QString& text = QString());
    static QPlainTextEdit* addTextBox(QWidget* parent, const char* name, const QRect& place);
    static QCheckBox* addCloseSwitchCheck(QWidget* parent, const char* name, const QRect& place);
    // A pop-up panel centred in the window, hidden, with its title and close label; open it
    // with openPanel (the shadow behind it) and close it with closePanel.
    QFrame* popupPanel(const char* name, const QString& title, ClickLabel*& close);
    void openPanel(QFrame* panel);
    void closePanel(QFrame* panel);

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The order loaded by itself at a press, under the wait sign; none when the window went.
    std::optional<OwnOrderLoad> loadAtPress(qint32 orderNo);
    // A press that may not go: an order changed elsewhere is loaded again first (its panel
    // closed), then staff are told; a load that failed is only said. Nothing when the window
    // went meanwhile.
    void refuseAtPress(qint32 orderNo, const DetailPressVerdict& verdict, const QString& what,
                       const std::function<void()>& closePanels);
    // A press held behind the window's own commands, judged by what they should have left before
    // its own load (JudgeBehindOwnCommands): false, staff told, where something else moved.
    bool behindOwnCommandsLeft(qint32 orderNo, bool state, const DetailEdit& edit, const QString& what,
                               const std::function<void()>& closePanels);
    void buildPersonsPanel();
    void buildDateTimePanel();
    void buildGrid();
    void prepareOpening();
    void scheduleActivation();

    Shape m_shape;
    QList<QCheckBox*> m_switchBoxes;
    QPlainTextEdit* m_reasonBox = nullptr;
    QLineEdit* m_reasonLine = nullptr;
    bool m_activationPending = false;
    bool m_loadFailed = false;
    OrderReplyVerdict m_loadVerdict = OrderReplyVerdict::Cut;
    bool m_loadAnswered = false;
    bool m_needsLook = false;
    QString m_shownReply;
    // The loads that set the two.
    quint64 m_shownLoads = 0;
    // What the last edit checked at its press sends back, which it set once done.
    OwnCommandSet m_editSets;
    DetailHeldPresses m_held;
    OpeningActivation m_opening;
};
