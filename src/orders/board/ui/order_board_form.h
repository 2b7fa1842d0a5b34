#pragma once
#include "common/ui/child_form.h"
#include "orders/board/board_kind.h"
#include "orders/board/board_list_load.h"
#include "orders/board/board_load_gate.h"
#include "orders/board/board_rows.h"
#include "orders/board/own_order.h"
#include "orders/board/own_resolution.h"
#include "orders/board/pos_handoff.h"
#include "orders/board/service_switch.h"

#include <QFrame>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <functional>
#include <optional>

class ClickLabel;
class Grid;
class HeldInput;
class QCheckBox;
class QDialog;
class QComboBox;
class QDateEdit;
class QLabel;
class QEventLoop;
class QPushButton;

// The statistics window of one order kind ("포장", "예약", …); before the start-up copy of
// past orders has finished it only says that it is not ready.
void OpenOrderStatistics(const QString& kind);

// A count box above a board's grid: two frames, a caption and a count. A click anywhere on
// it selects the box's state filter.
class CountBox : public QFrame {
    Q_OBJECT
public:
    CountBox(const QString& caption, QWidget* parent);
    QFrame* inner;
    QLabel* caption;
    QLabel* count;
    void setMarked(bool marked);
    bool marked() const { return m_marked; }
Q_SIGNALS:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool m_marked = false;
    bool m_painted = false;
};

// Stops a board's refresh timer for the time of a command and starts it again however the
// command ends.
class BoardRefreshPause {
public:
    explicit BoardRefreshPause(QTimer* timer);
    ~BoardRefreshPause();
    BoardRefreshPause(const BoardRefreshPause&) = delete;
    BoardRefreshPause& operator=(const BoardRefreshPause&) = delete;

private:
    QPointer<QTimer> m_timer;
};

// The board every order kind builds on: period and state filters, count boxes, the grid,
// a row of command panels and the total. Its list load runs through the board's load guard:
// the requests, the reading of the reply and the comparison with the rows shown run on the
// board's lane, and the window writes only the rows that changed. A load that staff start
// waits for its end (the board takes no input meanwhile, under its wait picture); the
// refresh timer's loads and the first load do not. What a record shows, which commands fit a
// row and what each command does come from the board itself.
class OrderBoardForm : public BoardForm {
public:
    OrderBoardForm(const BoardKind& kind, const QString& title, const QStringList& stateEntries,
                   const QStringList& boxCaptions, const QStringList& commandCaptions, QWidget* parent);
    ~OrderBoardForm() override;

    // Filters.
    QDateEdit* 기간[2];
    QCheckBox* chk전체;
    QComboBox* cob상태;
    QCheckBox* chk오늘이전_제외;
    QCheckBox* chk약속일시사용;
    // Count boxes.
    QList<CountBox*> fr건수;
    QList<QLabel*> lbl건수;
    Grid* SPR;
    QList<QPushButton*> CMD;
    QLabel* 합계;
    QLabel* picWait;

    bool Load_검색(int& n) override;
    // The refresh timer's load: handed to the lane, not waited for, no wait picture.
    void Timer_Refresh_Timer() override;
    void ForceNextLoad() override { m_gate.force(0); }
    void endWaits() override;
    int loadCount() const override { return m_gate.loadCount(); }
    // The last-load time of the load guard; a forcing caller sets it back by two intervals.
    qint64 m_LastLoadTick() const { return m_gate.lastLoadTick(); }
    bool loading() const { return m_gate.busy(); }
    // Forces the next load (queued once when a load is running) and runs it.
    bool forceLoad(int n);
    // An order that the poller accepted (0: several): the state filter back to its first
    // entry, then a load of that order, or of the whole list when the board does not show it
    // yet or a load is running (that load may still replace the rows). Nobody asked for it:
    // the load is the refresh timer's kind, handed to the lane and not waited for, and one
    // asked for while a load runs starts once that load ended.
    void showPolledOrder(qint32 orderNo);
    // What an open board lends to an acceptance started elsewhere: its wait picture (shown
    // and hidden without a pass of events) and showPolledOrder, both doing nothing once the
    // board is gone.
    template <class View>
    View lentView() {
        QPointer<OrderBoardForm> self(this);
        View view;
        view.wait = [self](bool on) {
            if (!self) return;
            if (on) self->picWait->raise();
            self->picWait->setVisible(on);
        };
        view.reload = [self](qint32 orderNo) {
            if (self) self->showPolledOrder(orderNo);
        };
        return view;
    }

    // What a press of a command acts on, read at the moment staff pressed it: the order selected
    // then (by its number), what its row and every ticked row showed, and whether the button took
    // the press (it was enabled). A click that comes after the press, handled before the press
    // runs or held back by its request, never changes it.
    struct Pressed {
        QString order;                      // "" when none was selected
        QHash<QString, QStringList> shown;  // by order number: the row's cells at the press
        QStringList ticked;                 // the ticked entries of a board that ticks
        bool taken = false;
        quint64 ownMovesSeen = 0;           // the board's own commands gone through before the press
        // Its ticks were taken when it was held: a tick shown at its run is staff's choice since.
        bool ticksTaken = false;
    };
    Pressed pressedNow(int index) const;
    // The command frame of the panels: logs, refuses a press its panel did not take, runs the
    // command with its panel disabled on what the press read, then re-applies the command
    // enabling. A press that comes while the board waits (handed on into a request of the board,
    // or behind input held meanwhile) waits for its turn and is carried out then, on what it read.
    // CMD_Click(index) is a press now.
    void runPress(int index, const Pressed& pressed);
    void CMD_Click(int index);
    // Enables the commands that fit the active row's state.
    virtual bool 버튼_활성화() { return true; }
    // Whether command `index` fits the order of `row` as the row stands now (what 버튼_활성화
    // enables for it).
    virtual bool commandFits(int /*index*/, int /*row*/) const { return true; }
    // Whether the board may open one of its dialogs (an order's detail, an entry): it is still
    // loaded and none of them is open. One opening at a time: a second one asked meanwhile (two
    // clicks handled in one pass) is dropped, and the shared detail window is never set up or
    // entered twice.
    bool mayOpenDialog() const;
    // Shows one of the board's dialogs modally; false, showing nothing, when the board may not
    // open one now. The board's unload (a logout, another board) ends it: it is hidden and
    // unloaded at once, and what it would still send goes nowhere.
    bool execDialog(QDialog* dialog);
    BoardFilter filter() const;
    // The row a command works on: the active row, or 0 when the grid has none.
    int commandRow() const;
    // The row of the order a command acts on: while a press runs, the row where the order
    // selected at the press stands now; else the active row. With none every board says so and
    // gives 0: the command sends nothing. Nothing selected at the press: "선택된 주문이 없습니다.";
    // the order pressed for left the list since: the box names the command and the order.
    int selectedOrderRow();
    // What a row shows of its order, as a command from it rests on it: while a press runs, what
    // the row showed at the press.
    OwnOrderPointer rowPointer(int row) const;
    // A cell of a row as the command running rests on it: as the row showed it at the press.
    QString shownText(int col, int row) const;
    // The ticked entries a command acts on: those ticked at its press.
    QStringList pressedTicks() const;
    // What the order's row showed at the press running now ({} when none ran, or it showed none).
    QStringList pressedCells(const QString& order) const { return m_press ? m_press->shown.value(order) : QStringList(); }
    // A command from a row goes only when the order loaded by itself (under the wait picture,
    // inside the command's request) is whole and shows what the row showed. Otherwise nothing
    // is sent. A whole reply that shows another order makes the row read as not readable until an
    // own reply agrees with its record again, and staff are told once with the board and the
    // number; an answer that holds no order, a load that failed or broke off, only says so, and
    // the row stays; an order another device moved (on, back, cancelled) is no forgery: the list
    // is loaded again and staff are told its state, unless the list still gives the row as it
    // was (its record then disagrees with its own reply). A row the board shows by its number
    // only goes by hand, unless its order moved since the board found it so (JudgeOwnPress).
    // False then, and when the board went meanwhile. A state command (`step`) on such a row that
    // cannot follow the state the order's reply gives goes only once staff confirmed it
    // (HandStepConfirmed).
    bool ownOrderAgrees(const OwnOrderPointer& row, const HandStep& step = {});
    // The same when the load was made already (the link-mode print's load serves as the check).
    bool ownReplyAgrees(const OwnOrderPointer& row, const QString& reply, bool answered, bool whole);
    // A state command of the board's own (`step`) went through on the order a row showed
    // (`pressed`, what the row showed at the press), and the reload after it ran: the board's own
    // command is no move made elsewhere, and is known by what it should leave (the step's state).
    // Where the reload left the row as it was (the list the board shows no longer gives the order,
    // say), the order is loaded by itself and the row shows where it stands now; a row shown by its
    // number keeps where its reply stands now, which the next command by hand is judged against.
    // False when the board went meanwhile.
    bool showOwnCommand(const OwnOrderPointer& pressed, const HandStep& step);
    // Whether the row is one the board itself shows by its number for staff to handle by hand
    // (its own verdict on the order, kept by number; never what a cell reads).
    bool needsLookRow(int row) const;
    // Lays out the grid: columns 1..n of `columns` (entry 0 is the row-number column) with
    // their headings, widths and kinds, locked; the hidden ones hidden; rows 35 and the
    // heading 20 pixels high; cell text in `cellPoints`, headings in 9 pt; the colour scheme.
    void layOutGrid(const BoardColumn* columns, int count, const QList<int>& hidden, qreal cellPoints);
    // Tips over the menu column: its items one per line, dark blue on yellow.
    void showMenuTips(int menuColumn);
    const BoardKind& kind() const { return m_kind; }

protected:
    // How the lane turns the records of the list reply into rows: made when a load is handed
    // over, from values (what readSettingsReply kept, the day), and given the load's settings
    // reply there. A whole load formats again only the records that changed since the last one.
    virtual BoardFormatterMaker rowFormatter() const = 0;
    // The settings reply asked for before the list, once the load is back.
    virtual void readSettingsReply(const QString& /*reply*/) {}
    // The head of the list reply before its first record (the store's switches a board
    // shows), read before its rows.
    virtual void readListHead(const QString& /*head*/) {}
    // The columns that the board's switches show or hide, run after every completed load.
    virtual void applyColumnSwitches() {}
    // A command of the panels other than the reload (0).
    virtual void runCommand(int /*index*/) {}
    // The text colour a row is written with; by default the one its formatter chose.
    virtual QColor rowFore(const BoardRow& row) const { return row.fore; }
    // The texts of columns 1..n of a grid row.
    QStringList rowCells(int row) const;
    // The same as the command running rests on them: as the row showed them at the press.
    QStringList shownCells(int row) const;
    // The entries ticked now, on a board whose commands act on ticked rows.
    virtual QStringList tickedNow() const { return {}; }
    // Whether command `index` acts on the ticked entries (and its run unticks them).
    virtual bool takesTicks(int /*index*/) const { return false; }
    // A click on a tick cell: ticked becomes clear, clear ticked.
    void toggleTick(int col, int row);
    void firstActivation() override;
    // The count box a click selected.
    void countBoxClicked(int box);
    // The wait picture over the board while a request runs (shown with one pass of events).
    void showWait(bool on);
    // The service switch and the settings and statistics buttons of a board; the switch stays
    // disabled until the store's state is known.
    struct ServiceControls {
        ClickLabel* onOff;
        QPushButton* settings;
        QPushButton* stats;
    };
    ServiceControls makeServiceControls();
    // Whether a click on a cell, handed on from the grid (which found the clicked order's row
    // again by its number), may act: the cell lies in the rows, and the board runs no request,
    // no load staff wait for, no dialog of its own and no message box is open (a question of the
    // main window, say).
    bool takesClick(int col, int row) const;
    // A click on a cell makes its row the active one; a click in `opensColumn` opens the row
    // as a double click does. False for a click the board does not take. A click on a row
    // while the board waits (handed on before a request of the board and run inside its wait, or
    // held back by it) selects and ticks at once, as with no wait, and returns false; an opening
    // waits for its turn and opens the order it chose, wherever its row stands then, in the order
    // the clicks and presses came. A command never goes for the row selected before a click.
    bool clickCell(int col, int row, int opensColumn, const std::function<void(int col, int row)>& doubleClick);
    // Opening a row's detail is an action on the row, checked as a command is (ownOrderAgrees):
    // the order loaded by itself must be whole and show what the row showed, or nothing opens and
    // the row reads as not readable. The order's row after the check (a load meanwhile may have
    // moved it), 0 when nothing may open.
    int checkedOpening(int row);
    // A double click on a cell opens its row while the board takes no input, then re-applies
    // the command enabling.
    void doubleClickCell(int col, int row, const std::function<void(int row)>& open);
    // How a board opens the detail dialog of one of its orders.
    struct DetailOpening {
        PosBoard board;
        int stateColumn;
        int paymentColumn;
        QString workTitle;   // the current-work caption while the dialog is open
        QString boardTitle;  // and after it
        std::function<void(qint32 orderNo)> open;  // shows the dialog modally
        // In link mode: whether the hand-over may bring the POS window to the front, by the
        // order's state before the dialog and its payment after the reload.
        std::function<bool(const QString& stateBefore, const QString& payment)> mayRaise;
    };
    // The detail sequence of a row: the order's number (column 1) and state are read, the
    // refresh timer rests (it runs again however the sequence ends), g_PosAction is cleared
    // in link mode, the dialog opens; then the state filter returns to all, the order is
    // reloaded at once and, in link mode, the hand-off the dialog asked for follows. The
    // payment is the opened order's, wherever its row stands after the reload. The order's
    // number, or 0 when the board went away.
    qint32 runDetailSequence(int row, const DetailOpening& how);
    // A print command on one order: outside link mode a job of the print spool (slip kind 0
    // the order sheet, 1 the bill); in link mode the order's detail is loaded again under the
    // wait picture (trace lines on `channel`) and handed to the POS program as its slip or
    // release sheet.
    void printOrder(PosBoard board, const OwnOrderPointer& row, bool slip, const QString& extra, const QString& channel);
    // The link-mode print: the order loaded again under the wait picture and handed over as its
    // slip or release sheet, only when it came whole; otherwise staff are told and nothing is
    // written or sent.
    void printThroughPos(PosBoard board, const OwnOrderPointer& row, bool slip, const QString& channel);
    // The next whole load formats every record again (what the formatter reads beside the
    // record, such as the day, has changed).
    void forgetFormattedRows() { m_reformat = true; }
    // Shows the store's switches of a state reply that is one (valid).
    virtual void showServiceState(const ServiceState& /*state*/) {}
    // The store's switches read under the wait picture and shown; false when the board closed
    // meanwhile.
    bool readServiceState();
    // The same on the board's lane, not waited for: the first activation reads them beside the
    // first list load (the same lane, before it), and the board opens without waiting.
    void readServiceStateInBackground();
    // A click on one of the board's service switches: `on` is inverted and saved as `checkT1`
    // under the wait picture, then `reread` shows what the server holds, whether the save went
    // through or not. The board takes no input meanwhile: a second click cannot toggle inside
    // the first.
    void toggleServiceSwitch(bool& on, const QString& checkT1, const std::function<void()>& reread);
    // Shows one of the board's modal dialogs: the refresh timer stops, the main window's work
    // caption names the dialog (`work`), a dark backdrop covers the board when `shadow`; after
    // it closed the caption names the board again (`back`), the board reloads `reload` (0 the
    // list, n the row of n) and the timer runs again. False when the board closed meanwhile, or
    // may not open a dialog (nothing is shown then).
    bool showBoardDialog(QDialog* dialog, const QString& work, const QString& back, int reload, bool shadow);

private:
    // How a load started: staff wait for it under the wait picture; the first load shows the
    // wait picture without waiting; the refresh timer's load shows nothing until rows change.
    enum class LoadStart { Waited, Shown, Quiet };
    void startLoad(int n, LoadStart how, BoardLoadGate::Done done);
    void applyLoad(int n, const BoardLoadResult& result);
    // A whole load's second step: the numbers only typed text gives, loaded over the list its first
    // step showed (BoardLoadResult::waiting); done once its rows are written.
    void loadTypedNumbers(BoardLoadJob job, const BoardLoadResult& first, BoardLoadGate::Done done,
                          std::shared_ptr<PendingBoardLoad> pending);
    // A load whose list failed or came cut: the board stays as it stood, and staff are told.
    void keepShownList(const BoardLoadResult& result, const QSet<QString>& doubts, bool reformat);
    // The cells staff change (ticks) of a row.
    QStringList staffCellsOf(int row) const;
    // Called before staff's cells of a row change, so the load out keeps what they chose.
    void noteStaffChange(int row);
    void closing(int n);
    void writeWholeList(const BoardLoadResult& result);
    void writeSomeRows(int n, const BoardLoadResult& result);
    void writeRow(int row, const BoardRow& r, bool stateBlue);
    // The grid shows the rows of m_shown, in their order.
    bool gridMatchesShown() const;
    void showTotal(qint64 total);
    // The total of the rows the grid shows.
    void showGridTotal();
    // The column summed into the total, when the grid has it (0: none).
    int amountColumn() const;
    // Selects the row of the order again, or nothing when it is no longer listed.
    void reselect(const QString& order);
    // Moves a rewritten row to its place in the board's order; the row it went to.
    int keepSorted(int row);
    // Waits with window events running until no load runs or is queued, or the board went.
    void waitForLoads();
    // The order loaded by itself under the wait picture; none when the board went meanwhile.
    std::optional<OwnOrderLoad> loadOwnOrderWaiting(const OwnOrderPointer& row);
    // A command refused on a row whose own reply shows another order: it reads as not readable
    // (its number settled again by its own reply at the next load), and staff are told.
    void refuseOwnOrder(const OwnOrderPointer& row);
    // Input while the board waits (held back by a request of the board, or handed on into it):
    // what staff choose shows at once, as with no wait (a click selects its row and sets or clears
    // its tick, the keys and the wheel move the grid's selection), and the board keeps it by the
    // order's number across the load that runs. What acts waits for its turn, in the order it came
    // (common/ui/held_input.h): a command's press on what was chosen when it was pressed (the order
    // selected then, the row's cells, the ticks, which it takes with it so no later press acts on
    // them), checked at its run like any press; an opening on the order clicked, wherever its row
    // stands then. Where the order left the list, or its state no longer takes the command, staff
    // are told which command did not go for which order; other input goes through the widgets.
    bool inputWaits() const;
    bool takeHeldInput(QWidget* target, const QEvent* e);
    void holdClick(int col, int row, bool doubleClick);
    void holdPress(int index, const Pressed& pressed);
    // Clears the ticks of the entries a press of a command on ticked entries acts on, once: a held
    // press took them when it was held.
    void untickTaken(int index, const Pressed& pressed);
    // What a press held now reads: the selection and ticks the grid shows.
    Pressed pressedHeld(int index) const;
    void carryOutClick(int col, const QString& order, bool doubleClick);
    void carryOutPress(int index, const Pressed& pressed);
    // The column whose one click opens its order (the phone's on every board).
    int openingColumn() const { return m_kind.own.phoneColumn; }
    // A command's own load that its customer's text shaped: the row shows the order by its number
    // for staff to handle by hand, and staff are told.
    void lookAtOwnOrder(const OwnOrderPointer& row, const QString& reply);
    // "… 확인이 필요해 " + heldBack: what a row that needs staff's look held back, and why.
    void tellNeedsLookHeld(const OwnOrderPointer& row, const QString& heldBack);
    // The order of the row stands elsewhere (another device moved it): the list is loaded again
    // and staff are told that state once; where the list still gives the row as it was, its
    // record disagrees with its own reply (refuseOwnOrder).
    void tellMovedOn(const OwnOrderPointer& row, const QString& shownState);
    // The rows that show no order (records that could not be read), counted in a notice that
    // stays until staff clicked it away; told again only when the count changes.
    void tellUnreadRecords();
    // The numbers inside other records' values a load did not load, named in one notice that stays
    // until staff clicked it away; told again only when what it says changes, gone after a whole
    // load that left none out.
    void tellNotLoaded(int n, const BoardLoadResult& result);
    // The poll found the number's own reply disowning its record, or shaped: the board settles it
    // by its own reply at a load it starts now.
    void takePolledDoubt(const QString& number);
    // Keeps m_needsLook in step with a row written for the order `key`.
    void noteRowVerdict(const QString& key, const BoardRow& row);

    const BoardKind& m_kind;
    BoardLoadGate m_gate;
    // Held while a switch's save and re-read run.
    BusyFlag m_switchBusy;
    // Held while a load's work is on the lane (the load guard lets one through at a time).
    BusyFlag m_laneBusy;
    // Held while the store's switches are read on the lane.
    BusyFlag m_stateBusy;
    LoadStart m_nextStart = LoadStart::Waited;
    // How a load queued behind the running one starts: shown when anyone who asked for it
    // started it so or staff wait for the loads to end, quiet when only the quiet kind did.
    LoadStart m_queuedStart = LoadStart::Quiet;
    // What the grid shows, with the digests of the records its rows were made from: a board
    // of a thousand orders keeps neither the records nor the reply.
    std::shared_ptr<const BoardSnapshot> m_shown;
    bool m_reformat = false;
    // Whether a load of this window applied a list: until one did, a failed load claims no list.
    bool m_listApplied = false;
    // The event loops of the calls waiting for the loads to end.
    std::vector<QEventLoop*> m_waits;
    // The board's dialog while it is open.
    QPointer<QDialog> m_dialog;
    // What this kind of board found of records and numbers (rows refused a command, rows whose
    // own reply a command found shaped, the own replies' verdicts, the poll's doubts): kept beside
    // the window, so a board opened again shows the same.
    BoardFindings& findings() const { return BoardFindingsOf(m_kind.index); }
    // The orders the grid shows by number for staff to handle by hand (BoardRow::needsLook), with
    // where each one's own reply stood when the board found it so (BoardRow::lookStates).
    QHash<QString, QString> m_needsLook;
    QString m_toldUnread;
    QString m_toldNotLoaded;
    QString m_toldTyped;  // the numbers only typing may give, as last told
    // Input held while the board waits, carried out at its turn.
    HeldInput* m_held = nullptr;
    // The cell a held press of the mouse went down on (its release makes the click), kept past the
    // click for the double click that comes in place of the next press.
    int m_heldDownCol = 0;
    QString m_heldDownOrder;
    // The order being opened now (its double click's second half is the same opening).
    QString m_openingNow;
    // The press running now, with what it read at the press, and its command.
    std::optional<Pressed> m_press;
    int m_pressIndex = -1;
    // The board's own commands that went through, counted, and by order the count at its last
    // one with its command and what it should leave: a press held while the board moved the order
    // itself is judged against the row as that command left it, not taken for a move made
    // elsewhere, and where the row shows another state than the command's, from that state.
    struct OwnMove {
        quint64 at = 0;
        int command = -1;
        HandStep step;
    };
    quint64 m_ownMoves = 0;
    QHash<QString, OwnMove> m_ownMovedAt;
    // By order, its staff cells as they stood when the load now out began, for the rows whose
    // cells staff (or a press taking its ticks) changed since: only these are kept over the
    // load's, so a load costs nothing for the rows nobody touched.
    QHash<QString, QStringList> m_staffChanged;
};

