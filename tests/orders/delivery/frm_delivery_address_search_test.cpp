/*
 * Drives the address search window against a fake server, with message boxes answered by a hook. A
 * search typed in the box fills the grid, and choosing asks first, then hands the active row to
 * the caller and closes the window. Most tests show the form themselves through open(); the last
 * goes through OpenAddressSearch, which returns only once the window is closed. The caller is a
 * recorder, so a test can tell a choice from a plain close by what it received.
 */
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "fake_server/endpoints_delivery_entry.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/qstring_printer.h"
#include "support/question_hook_box.h"
#include "support/screenshot.h"
#include "support/when_ready.h"
#include "support/settled_window.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace frm_delivery_address_search_test {

QString u(const char* s) { return QString::fromUtf8(s); }

const std::string kAddressSearchPath = "/vbPHP/searchAddressp.php";

// A dialog that opens the search: it notes what it was handed.
class RecordingCaller : public AddressSearchCaller {
public:
    QString start;
    QList<FoundAddress> chosen;
    QString addressSearchStart() const override { return start; }
    void addressChosen(const FoundAddress& address) override { chosen << address; }
};

// The search while it is shown.
frm배달_주소검색* shownSearch() {
    // A window that was closed but still exists is skipped, so a null result means that no search
    // is on screen.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = dynamic_cast<frm배달_주소검색*>(w); d && d->isVisible()) return d;
    return nullptr;
}

class AddressSearchTest : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        // The handler before is kept, because box belongs to the fixture and must not be used once
        // the test is over.
        before = SetMessageBoxHandler(&box);
    }
    void TearDown() override {
        // The order matters: background work ends while the form still exists, then the form goes,
        // and the old handler returns before the fixture and its box do. The last test never calls
        // open(), and deleting the null form does nothing.
        EndBackgroundWork();
        delete form;
        SetMessageBoxHandler(before);
        FakeServerFolder::TearDown();
    }
    // The search shown for the caller, its first activation done.
    frm배달_주소검색* open() {
        form = new frm배달_주소검색();
        // Set before show(), because the form clears it once its first activation is done and the
        // wait below looks for exactly that. A test that went on earlier could type into a form
        // that is still starting up.
        form->m_FirstActivated = true;
        form->m_Caller = &caller;
        form->show();
        PumpUntil([this] { return !form->m_FirstActivated; });
        // EXPECT and not ASSERT, since ASSERT can only be used in a function that returns void.
        EXPECT_FALSE(form->m_FirstActivated);
        return form;
    }
    void search(const QString& text) {
        form->txt검색어->setText(text);
        // Return searches only from this box; elsewhere it moves the focus on, as a test below
        // shows. The tests look at the grid right after this call, so the key press has to carry
        // the search through to its end.
        form->txt검색어->setFocus();
        QTest::keyClick(form->txt검색어, Qt::Key_Return);
    }
    QStringList row(int r) const {
        QStringList cells;
        // Columns 2 to 6 are the five parts in the order address, new address, dong, X, Y. The
        // grid counts from 1 and takes the column before the row.
        for (int c = 2; c <= 6; ++c) cells << form->SPR->text(c, r);
        return cells;
    }

    QuestionHookBox box;
    MessageBoxHandler* before = nullptr;
    RecordingCaller caller;
    frm배달_주소검색* form = nullptr;
};

TEST_F(AddressSearchTest, ASearchListsItsRowsWithRowOneActiveAndChooseHandsTheFivePartsBack) {
    open();
    // Opened from the entry: nothing is searched until staff search.
    EXPECT_EQ(server.requestCount(kAddressSearchPath), 0);
    EXPECT_EQ(form->lblTitle->text(), u("주소 검색"));
    // Choose stays disabled until a search has brought at least one row.
    EXPECT_FALSE(form->CMD[1]->isEnabled());

    search(u("역삼"));
    EXPECT_EQ(last(kAddressSearchPath).rawBody, "ID=sample&PassWord=sample&optiontype=지번&searchText=역삼");
    ASSERT_EQ(form->SPR->maxRows(), 2);
    EXPECT_EQ(row(1), (QStringList{u("서울 강남구 역삼동 823"), u("서울 강남구 테헤란로 201"), u("역삼동"), u("127.0366"),
                                   u("37.5006")}));
    EXPECT_EQ(form->SPR->activeRow(), 1);
    EXPECT_TRUE(form->CMD[1]->isEnabled());
    // Only the two addresses show.
    for (int c = 1; c <= 6; ++c) EXPECT_EQ(form->SPR->isColVisible(c), c == 2 || c == 3) << c;
    ShootWindow(form, QStringLiteral("address_search"));

    // No: the dialog stays with its list; Yes: row 1 goes to the caller and the dialog closes.
    box.answers = {MsgResult::No};
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_EQ(box.texts(), QStringList{u("서울 강남구 역삼동 823\r\n\r\n위의 주소로 설정하시겠습니까?")});
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->CMD[1]->isEnabled());
    EXPECT_TRUE(caller.chosen.isEmpty());
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    ASSERT_EQ(caller.chosen.size(), 1);
    const FoundAddress& a = caller.chosen[0];
    // Also compares the dong and both coordinates, which are in hidden columns: hiding them must
    // not keep them from the caller.
    EXPECT_EQ((QStringList{a.address, a.addressnew, a.addressdong, a.addressX, a.addressY}), row(1));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(server.violations().empty());
}

TEST_F(AddressSearchTest, AFailedSearchKeepsTheListAndAnEmptyResultKeepsChooseDisabled) {
    open();
    search(u("역삼"));
    form->SPR->setActiveRow(2);
    // This answer has no success word, so the reply counts as failed. The search text differs from
    // the first one, so rows that are still there were kept and not fetched again.
    server.withStore([](FakeStore& s) { DeliveryEntryFake(s).searchAnswer = "실패"; });
    search(u("삼성"));
    ASSERT_EQ(form->SPR->maxRows(), 2);
    EXPECT_EQ(form->SPR->text(2, 1), u("서울 강남구 역삼동 823"));
    server.setForcedStatus(500);
    search(u("삼성"));
    // Has to be put back before the next search, which is expected to get a proper, if empty,
    // answer.
    server.setForcedStatus(0);
    EXPECT_EQ(form->SPR->maxRows(), 2);
    // Neither the refused search nor the server error brings up a message; staff just keep the
    // list they had.
    EXPECT_TRUE(box.shown.isEmpty());

    // The text goes as typed: blanks, "&" and "+" arrive unchanged.
    server.withStore([](FakeStore& s) { DeliveryEntryFake(s).searchAnswer.clear(); });
    search(u(" 역삼 & 1+2 "));
    EXPECT_EQ(last(kAddressSearchPath).field("searchText"), " 역삼 & 1+2 ");
    EXPECT_EQ(form->SPR->maxRows(), 0);
    EXPECT_FALSE(form->CMD[1]->isEnabled());
    // Calls the handler directly, past the disabled button, so the handler itself must cope with
    // an empty list. The mouse click after it covers the button.
    form->CMD_Click(1);
    QTest::mouseClick(form->CMD[1], Qt::LeftButton);
    EXPECT_TRUE(box.shown.isEmpty());
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(caller.chosen.isEmpty());

    // An empty box still searches (everything matches here); choose takes the row staff picked.
    search(QString());
    EXPECT_EQ(last(kAddressSearchPath).field("searchText"), "");
    ASSERT_EQ(form->SPR->maxRows(), 4);
    // A new list starts on row 1 again, so the choice of row 3 below is clearly the one that was
    // set by hand.
    EXPECT_EQ(form->SPR->activeRow(), 1);
    form->SPR->setActiveRow(3);
    form->CMD_Click(1);
    ASSERT_EQ(caller.chosen.size(), 1);
    EXPECT_EQ(caller.chosen[0].addressdong, u("삼성동"));
}

TEST_F(AddressSearchTest, EnterOutsideTheBoxMovesOnAndTheCloseLabelHandsNothingBack) {
    open();
    search(u("역삼"));
    form->activateWindow();
    // Only an active window gives a widget the keyboard focus, so without this wait the focus
    // check below would prove nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->SPR->setFocus();
    QTest::keyClick(form->SPR, Qt::Key_Return);
    QTest::keyClick(form->SPR, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(box.shown.isEmpty());
    EXPECT_TRUE(form->isVisible());
    // Return left the grid for another control, and Escape did not close the window. The request
    // count of 1 is from the search above, so neither key started another.
    EXPECT_NE(QApplication::focusWidget(), form->SPR);
    EXPECT_EQ(server.requestCount(kAddressSearchPath), 1);

    QTest::mouseClick(form->lblTerminate, Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_TRUE(caller.chosen.isEmpty());
}

TEST_F(AddressSearchTest, ACallerWithAStartTextIsSearchedAtOnce) {
    caller.start = u("서교");
    QWidget opener;
    opener.show();
    // Ready once the first search is done.
    WhenReady([] { return shownSearch() && !shownSearch()->m_FirstActivated && shownSearch()->CMD[0]->isEnabled(); },
              [] {
                  // Runs while OpenAddressSearch below is still waiting. The start text is
                  // selected, so typing replaces it, and choosing here is what closes the window
                  // and lets the call return.
                  frm배달_주소검색* d = shownSearch();
                  EXPECT_EQ(d->txt검색어->text(), u("서교"));
                  EXPECT_EQ(d->txt검색어->selectedText(), u("서교"));
                  EXPECT_EQ(d->SPR->maxRows(), 1);
                  d->CMD_Click(1);
              });
    // True reports that an address was chosen. What to do with the open window has to be arranged
    // before this call, since nothing after it runs until the window closes.
    EXPECT_TRUE(OpenAddressSearch(&opener, &caller));
    EXPECT_EQ(last(kAddressSearchPath).field("searchText"), "서교");
    ASSERT_EQ(caller.chosen.size(), 1);
    EXPECT_EQ(caller.chosen[0].address, u("서울 마포구 서교동 12-3"));
    EXPECT_EQ(shownSearch(), nullptr);
}

}  // namespace frm_delivery_address_search_test
