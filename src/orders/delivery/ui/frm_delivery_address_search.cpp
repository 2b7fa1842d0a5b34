/*
 * Shows a modal window in which staff search for an address and hand the chosen one to the caller.
 * OpenAddressSearch creates it and sets the caller and the first-activation flag before exec; the
 * first activation then searches for the caller's starting text. Searches and choices both go
 * through CMD_Click, which afterwards brings the choose button in line with the list. Message
 * boxes, searches and the caller can each outlast the window, so the code tests a QPointer before
 * it goes on.
 */
#include "orders/delivery/ui/frm_delivery_address_search.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/command_button.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "orders/entry/ui/order_entry_form.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace {

const QString kAddressSearchName = QStringLiteral("frm배달_주소검색");

// Qt reports the main Enter key as Key_Return and the one on the number pad as Key_Enter.
bool addressSearchEnter(const QKeyEvent* k) { return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter; }

}  // namespace

frm배달_주소검색::frm배달_주소검색(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(kAddressSearchName);
    const EntryWindowParts parts = DressEntryWindow(this, QStringLiteral("주소 검색"));
    lblTitle = parts.title;
    lblTerminate = parts.terminate;
    picWait = parts.wait;

    auto* row = new QFrame(this);
    row->setObjectName(QStringLiteral("frSearch"));
    row->setGeometry(20, 70, 775, 32);
    row->setStyleSheet(QStringLiteral("QFrame#frSearch { background: white; border: 1px solid #C8CED8; }"));
    lblLabel = new QLabel(QStringLiteral("검 색"), row);
    lblLabel->setObjectName(QStringLiteral("lblLabel"));
    lblLabel->setGeometry(2, 2, 77, 28);
    lblLabel->setAlignment(Qt::AlignCenter);
    lblLabel->setStyleSheet(QStringLiteral("background: #E5ECF4; color: rgb(80, 80, 80);"));
    txt검색어 = new QLineEdit(row);
    txt검색어->setObjectName(QStringLiteral("txt검색어"));
    txt검색어->setGeometry(80, 2, 692, 28);

    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR"));
    SPR->setGeometry(20, 112, 880, 420);

    CMD = {MakeEntryCommand(this, 0, QStringLiteral("검 색"), QRect(805, 70, 95, 32)),
           MakeEntryCommand(this, 1, QStringLiteral("선 택"), QRect(20, 545, 880, 57))};
    for (int i = 0; i < CMD.size(); ++i) connect(CMD[i], &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
    // Both were made before the search row and the grid, and Qt puts newer children on top. The
    // background therefore goes to the bottom and the wait picture above everything.
    parts.background->lower();
    picWait->raise();

    Func_ReadSkin();
    // There are no rows yet, so the window starts with the choose button disabled.
    syncChoose();
}

void frm배달_주소검색::Func_ReadSkin() {
    SPR->clearRows();
    SPR->setMaxCols(6);
    SPR->setRowSelectMode(true);
    // Tab (and so Enter) leaves the grid instead of walking its cells.
    SPR->setTabKeyNavigation(false);
    SPR->setSelectionBehavior(QAbstractItemView::SelectRows);
    SPR->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont cells = SPR->font();
    cells.setPointSize(10);
    SPR->setFont(cells);
    SPR->horizontalHeader()->setFont(cells);
    SPR->verticalHeader()->setFont(cells);
    SPR->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SPR->verticalHeader()->setDefaultSectionSize(30);
    SPR->verticalHeader()->setFixedWidth(35);
    SPR->horizontalHeader()->setFixedHeight(25);
    SPR->setCornerHeading(QStringLiteral("NO"));
    // The order of these columns is shared with Load_주소, which writes the rows, and choose, which
    // reads columns 2 to 6 back. The hidden dong, X and Y carry their values to the caller. The
    // two shown columns take 810 and the row header 35, which leaves 35 of the grid's 880 for the
    // scroll bar.
    const struct {
        const char* heading;
        int width;
        bool shown;
    } columns[] = {{"AN", 50, false}, {"구주소", 405, true}, {"신주소", 405, true},
                   {"동", 100, false}, {"X", 100, false},    {"Y", 100, false}};
    for (int c = 1; c <= 6; ++c) {
        SPR->setColumnHeading(c, QString::fromUtf8(columns[c - 1].heading));
        // Width counts columns from 0, while the calls around it count from 1.
        SPR->setColumnWidth(c - 1, columns[c - 1].width);
        SpreadSetColumn(SPR, c, ColKind::StaticCentre);
        SPR->setColumnLocked(c, true);
    }
    스프레드_색상초기화41_F(SPR);
    SPR->setHeaderPaint(GridHeaderPaint::BoardGradient);
    // After the header is in place: a new header shows every column again.
    for (int c = 1; c <= 6; ++c) SPR->setColVisible(c, columns[c - 1].shown);
}

// ---------------------------------------------------------------------------------------
// Activation and keys

bool frm배달_주소검색::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate) scheduleActivation();
    return QDialog::event(e);
}

void frm배달_주소검색::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Runs at each show, so the filter is removed before it is installed and each widget holds it
    // once. Widgets that take no focus get no keys and are passed over.
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus) continue;
        w->removeEventFilter(this);
        w->installEventFilter(this);
    }
    scheduleActivation();
}

// A show and the activation that follows it are one activation; the first search runs once
// the event that caused it is done, never inside a show.
void frm배달_주소검색::scheduleActivation() {
    if (m_activationPending) return;
    m_activationPending = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before the activation runs, so that one arriving during the search, for instance
        // after a message box, can be scheduled again; FirstActivation decides whether it does
        // anything. The timer is bound to the dialog and is dropped if the dialog is deleted
        // first.
        m_activationPending = false;
        if (isVisible()) Form_Activate();
    });
}

void frm배달_주소검색::Form_Activate() {
    if (!FirstActivation(kAddressSearchName, m_FirstActivated)) return;
    // Without a caller, or with an empty starting text, the window opens with no search.
    const QString start = m_Caller ? m_Caller->addressSearchStart() : QString();
    if (!start.isEmpty()) {
        txt검색어->setText(start);
        txt검색어->selectAll();
        CMD_Click(0);
    }
    picWait->hide();
}

bool frm배달_주소검색::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    auto* key = static_cast<QKeyEvent*>(e);
    // The window closes only by its close label or a choice.
    if (key->key() == Qt::Key_Escape) return true;
    // False lets the key go on to the widget, so typing works as usual.
    if (!addressSearchEnter(key)) return false;
    if (watched == txt검색어) {
        HandOn(this, [this] { CMD_Click(0); });
        return true;
    }
    // Enter on the grid or a button moves on; it never chooses a row.
    HandOn(this, [] {
        QCoreApplication::processEvents();
        SendKeysShell(QStringLiteral("{TAB}"), false);
    });
    return true;
}

void frm배달_주소검색::keyPressEvent(QKeyEvent* e) {
    // QDialog would close on Escape and press its default button on Enter. Keys that reach the
    // dialog itself are stopped here, as the filter does for its children.
    if (addressSearchEnter(e) || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------
// Commands

void frm배달_주소검색::CMD_Click(int index) {
    // An index outside the list gives a null pointer, and the click is ignored.
    QPushButton* b = CMD.value(index);
    if (!b) return;
    QPointer<frm배달_주소검색> self(this);
    RunCommandButton(b, index, [this, index] {
        UserRequestScope request(this);
        if (index == 0)
            Load_주소();
        else if (index == 1)
            choose();
    });
    // Either command can end with the dialog gone. Otherwise the choose button is set from the
    // rows now in the list, whatever state the command left it in.
    if (self) syncChoose();
}

bool frm배달_주소검색::Load_주소() {
    QPointer<frm배달_주소검색> self(this);
    // Without a store logged in the search would go nowhere: staff are told why nothing is found.
    if (CurrentServerAccount().loginID.isEmpty()) {
        WriteLog(kAddressSearchName + QStringLiteral(" 로그인된 매장이 없어 주소를 검색하지 않음"));
        MsgBox(NoStoreLoggedInText(), MsgIcon::Exclamation);
        return false;
    }
    const AddressSearchResult found = SearchAddresses(txt검색어->text());
    if (!self) return false;
    // A failed search keeps the rows of the one before, and they can still be chosen. A successful
    // search without results empties the list.
    if (found.succeeded) {
        SPR->setReDraw(false);
        SPR->clearRows();
        SPR->setMaxRows(static_cast<int>(found.rows.size()));
        int r = 1;
        for (const FoundAddress& a : found.rows)
            SPR->writeRow(r++, {QString(), a.address, a.addressnew, a.addressdong, a.addressX, a.addressY}, QColor());
        SPR->setReDraw(true);
    }
    // The first row is made active, so the choose button has a row to work on straight away.
    if (SPR->maxRows() > 0) SPR->setActiveRow(1);
    return true;
}

void frm배달_주소검색::choose() {
    // Without an active row the first one is meant. In an empty list that gives 1 against 0 rows,
    // and the next line ends the choice.
    const int row = SPR->activeRow() > 0 ? SPR->activeRow() : 1;
    if (row > SPR->maxRows()) return;
    // Copied before the question is shown, so staff confirm and the caller receives the same
    // values whatever happens to the grid meanwhile.
    const FoundAddress chosen{SPR->text(2, row), SPR->text(3, row), SPR->text(4, row), SPR->text(5, row),
                              SPR->text(6, row)};
    QPointer<frm배달_주소검색> self(this);
    const MsgResult answer =
        MsgBox(chosen.address + QStringLiteral("\r\n\r\n위의 주소로 설정하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo);
    if (!self || answer != MsgResult::Yes) return;
    // The caller gets the address while exec is still running, so it has to live at least that
    // long. It may close this window in turn, hence the second test before accept.
    if (m_Caller) m_Caller->addressChosen(chosen);
    if (!self) return;
    accept();
}

void frm배달_주소검색::syncChoose() {
    // Nothing to choose from an empty list.
    CMD[1]->setEnabled(SPR->maxRows() > 0);
}

// The result tells whether the opener still exists, not whether an address was chosen; a choice
// arrives through the caller's addressChosen. On false the opener must not touch its own members.
bool OpenAddressSearch(QWidget* opener, AddressSearchCaller* caller) {
    QPointer<QWidget> alive(opener);
    // Owned by the opener's window: an unload of that window takes the search with it.
    QPointer<frm배달_주소검색> dialog = new frm배달_주소검색(opener ? opener->window() : nullptr);
    dialog->m_FirstActivated = true;
    dialog->m_Caller = caller;
    dialog->exec();
    // If the opener's window was unloaded, it has deleted the dialog already; the pointer is then
    // null and the delete does nothing.
    delete dialog.data();
    if (!alive) return false;
    // Events still waiting may close the opener, so it is tested once more after they have run.
    QCoreApplication::processEvents();
    return !alive.isNull();
}
