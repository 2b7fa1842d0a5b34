// Typed numbers in the full list's number columns and the stored sold-out times that the full
// list sends back.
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
#include "support/typed_numbers.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

namespace menu_number_cell_test {

QString mu(const char* s) { return QString::fromUtf8(s); }

const char* const kEditPath = "/Admin/menuaddedit.php";

// Adds typing through the real cell editor, so the number rule runs as it does at the keyboard;
// edit() of the base class writes to the model directly.
class MenuNumberCell : public MenuListWindow {
protected:
    // Types into the cell's own editor and leaves it with Enter, as staff do.
    void type(int col, int row, const QString& text) { TypeIntoCell(form->SPR, col, row, text); }

    // Records the messages shown during a test, so a refusal can be checked by its text.
    ScopedMessageBox boxes;
};

TEST_F(MenuNumberCell, EachNumberColumnTakesOnlyANumberByTheRule) {
    // The price goes out with the row's save; the two order columns sort the list.
    for (const int col : {MenuListCol::Price, MenuListCol::CategoryOrder, MenuListCol::MenuOrder}) {
        for (const TypedNumberTry& t : kTypedNumberTries) {
            SCOPED_TRACE(std::to_string(col) + ": \"" + t.typed + "\"");
            // Each try gets a new window, so a value or row mark left by the previous try cannot
            // affect it. On the first pass the pointer is null and the delete does nothing.
            delete form;
            open();
            const int row = rowOf("101");
            const QString before = form->SPR->text(col, row);
            boxes.box.reset();
            type(col, row, mu(t.typed));
            // A try without a number is one that must be refused: the cell keeps its old text, one
            // message appears and the row stays unmarked.
            if (!t.number) {
                EXPECT_EQ(form->SPR->text(col, row), before);
                EXPECT_EQ(boxes.box.texts(), QStringList{kTypedNumberRefused});
                EXPECT_FALSE(form->isRowMarked(row));
            } else {
                EXPECT_EQ(form->SPR->text(col, row), mu(t.number));
                EXPECT_TRUE(boxes.box.texts().isEmpty());
            }
            if (col != MenuListCol::Price) continue;
            // The save sends marked rows, so after a refused entry it must send nothing, and after
            // an accepted one exactly one request.
            form->CMD_Click(1);
            if (!t.number) {
                EXPECT_EQ(server.requestCount(kEditPath), 0);
            } else {
                // Stops here on a wrong count, since back() on an empty request list would be
                // undefined.
                ASSERT_EQ(server.requestCount(kEditPath), 1);
                EXPECT_EQ(server.requests().back().qfield("price"), mu(t.number));
            }
        }
    }
}

TEST_F(MenuNumberCell, AStoredSoldOutTimeOutsideTheListsIsSentAsTheirFirstEntry) {
    // Item 101 sold out from 13:30 to a stored hour and minute the lists do not offer.
    server.withStore([](FakeStore& s) {
        FakeCatalogue& catalogue = CatalogueOf(s);
        const QString record = QString::fromStdString(catalogue.itemRecord("101"));
        QString changed = record;
        // Start hour 13 and minute position 3 are values the lists offer and must survive; 30 is
        // outside both the hour and the minute list.
        const QPair<QString, QString> values[] = {{mu("soldoutYN"), mu("Y")},      {mu("soldoutTO"), mu("Y")},
                                                  {mu("SOregdate1num"), mu("13")}, {mu("SOregdate1num2"), mu("3")},
                                                  {mu("SOregdate2num"), mu("30")}, {mu("SOregdate2num2"), mu("30")}};
        // The pattern needs "[" straight after the name, so "SOregdate1num" does not touch
        // "SOregdate1num2". The lookahead leaves the space after the field in place.
        for (const auto& [name, value] : values)
            changed.replace(QRegularExpression(name + mu("\\[[^\\]]*\\]") + name + mu("(?=\\s|$)")),
                            name + QLatin1Char('[') + value + QLatin1Char(']') + name);
        // If the record's format no longer matched the patterns, nothing would be replaced and the
        // checks below would run on the unchanged item.
        ASSERT_NE(changed, record);
        catalogue.menuReply = QString::fromStdString(catalogue.menuReply).replace(record, changed).toStdString();
    });
    open();
    const int row = rowOf("101");
    // Both end lists fall back to their first entry already on loading, before anything is saved.
    EXPECT_EQ(form->SPR->text(MenuListCol::EndMinute, row), "0");
    EXPECT_EQ(form->SPR->text(MenuListCol::EndHour, row), "0");
    // The price change is there to mark the row; without a mark the save would not send it.
    type(MenuListCol::Price, row, mu("9,000"));
    form->CMD_Click(1);
    ASSERT_EQ(server.requestCount(kEditPath), 1) << boxes.box.texts().join(mu(" | ")).toStdString();
    const FakeRequest sent = server.requests().back();
    // The valid start keeps its time, with minute position 3 sent as 30, while the end goes out as
    // 00:00:00 to match what the cells show.
    EXPECT_EQ(sent.qfield("SORegdate1"), mu("2020-01-01 13:30:00"));
    EXPECT_EQ(sent.qfield("SORegdate2"), mu("2050-12-31 00:00:00"));
    EXPECT_EQ(sent.field("MinuteText2num"), "0");
    EXPECT_EQ(sent.field("HourText2num"), "0");
}

}  // namespace menu_number_cell_test
