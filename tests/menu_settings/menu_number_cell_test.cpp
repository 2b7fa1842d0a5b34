// Typed numbers in the grids' number cells (the full list's price, the option prices) and the
// stored sold-out times that the full list sends back.
#include "catalogue/category_io.h"
#include "common/grid_style.h"
#include "common/ui/grid.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/fake_server.h"
#include "menu_settings/menu_list_fixture.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "state/program_state.h"
#include "support/recording_message_box.h"
#include "support/temp_program_folder.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace menu_number_cell_test {

QString mu(const char* s) { return QString::fromUtf8(s); }

const char* const kEditPath = "/Admin/menuaddedit.php";

class MenuNumberCell : public MenuListWindow {
protected:
    // Types into the cell's own editor and leaves it with Enter, as staff do.
    void type(int col, int row, const QString& text) {
        Grid* g = form->SPR;
        const QModelIndex at = g->model()->index(row - 1, col - 1);
        g->setCurrentIndex(at);
        g->edit(at);
        auto* line = g->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(line, nullptr);
        line->selectAll();
        line->del();
        QTest::keyClicks(line, text);
        QTest::keyClick(line, Qt::Key_Return);
        QCoreApplication::processEvents();
    }

    ScopedMessageBox boxes;
};

TEST_F(MenuNumberCell, APriceCellRefusesWhatIsNoNumberAndKeepsItsValue) {
    struct Case {
        const char* typed;
        const char* kept;  // the cell afterwards; nullptr: refused, the previous value stays
    };
    const Case cases[] = {
        {"3OOO", nullptr}, {"", nullptr},       {"1,2,3", nullptr}, {"-5", nullptr},
        {"3000", "3000"},  {"3,500", "3500"},   {" 12,500 ", "12500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        delete form;
        open();
        const int row = rowOf("101");
        const QString before = form->SPR->text(MenuListCol::Price, row);
        boxes.box.reset();
        type(MenuListCol::Price, row, mu(c.typed));
        form->CMD_Click(1);
        if (!c.kept) {
            EXPECT_EQ(form->SPR->text(MenuListCol::Price, row), before);
            EXPECT_EQ(boxes.box.texts(), QStringList{kGridNumberRefused});
            EXPECT_FALSE(form->isRowMarked(row));
            EXPECT_EQ(server.requestCount(kEditPath), 0);
        } else {
            EXPECT_EQ(form->SPR->text(MenuListCol::Price, row), mu(c.kept));
            EXPECT_TRUE(boxes.box.texts().isEmpty());
            ASSERT_EQ(server.requestCount(kEditPath), 1);
            EXPECT_EQ(server.requests().back().qfield("price"), mu(c.kept));
        }
    }
}

TEST_F(MenuNumberCell, AStoredSoldOutTimeOutsideTheListsIsSentAsTheirFirstEntry) {
    // Item 101 sold out from 13:30 to a stored hour and minute the lists do not offer.
    server.withStore([](FakeStore& s) {
        FakeCatalogue& catalogue = CatalogueOf(s);
        const QString record = QString::fromStdString(catalogue.itemRecord("101"));
        QString changed = record;
        const QPair<QString, QString> values[] = {{mu("soldoutYN"), mu("Y")},      {mu("soldoutTO"), mu("Y")},
                                                  {mu("SOregdate1num"), mu("13")}, {mu("SOregdate1num2"), mu("3")},
                                                  {mu("SOregdate2num"), mu("30")}, {mu("SOregdate2num2"), mu("30")}};
        for (const auto& [name, value] : values)
            changed.replace(QRegularExpression(name + mu("\\[[^\\]]*\\]") + name + mu("(?=\\s|$)")),
                            name + QLatin1Char('[') + value + QLatin1Char(']') + name);
        ASSERT_NE(changed, record);
        catalogue.menuReply = QString::fromStdString(catalogue.menuReply).replace(record, changed).toStdString();
    });
    open();
    const int row = rowOf("101");
    EXPECT_EQ(form->SPR->text(MenuListCol::EndMinute, row), "0");
    EXPECT_EQ(form->SPR->text(MenuListCol::EndHour, row), "0");
    type(MenuListCol::Price, row, mu("9,000"));
    form->CMD_Click(1);
    ASSERT_EQ(server.requestCount(kEditPath), 1) << boxes.box.texts().join(mu(" | ")).toStdString();
    const FakeRequest sent = server.requests().back();
    EXPECT_EQ(sent.qfield("SORegdate1"), mu("2020-01-01 13:30:00"));
    EXPECT_EQ(sent.qfield("SORegdate2"), mu("2050-12-31 00:00:00"));
    EXPECT_EQ(sent.field("MinuteText2num"), "0");
    EXPECT_EQ(sent.field("HourText2num"), "0");
}

}  // namespace menu_number_cell_test
