// What each board's phone column shows of a customer's number, as the cell draws it: staff and
// drivers dial what they read, so every digit stands on the row, on one line.
#include "orders/board/ui/order_board_form.h"
#include "support/board_folder.h"
#include "support/drawn_text.h"
#include "support/stored_orders.h"

#include <QAbstractItemModel>

#include <string>
#include <vector>

namespace phone_column_test {

class PhoneColumn : public BoardFolder {
protected:
    void TearDown() override {
        for (const StoredBoard& b : StoredBoards()) b.unload();
        BoardFolder::TearDown();
    }
};

// Each board lists orders whose phones the server writes in every way a number of eleven to
// thirteen digits comes (plain, as the server groups it, with hyphens or blanks between groups
// of four), all of them at once; every row's phone cell draws its whole text on one line.
TEST_F(PhoneColumn, EveryBoardDrawsTheLongestNumbersWholeOnOneLine) {
    const std::vector<std::string> phones = {
        "01012345678",    "010-1234-5678",    "010 1234 5678",   "050712345678",    "0507-1234-5678",
        "0507 1234 5678", "021234567886",     "02-1234-5678-86", "0101234567897",   "0101-2345-6789-7",
        "0101 2345 6789 7", "01012-3456-7897",
    };
    for (const StoredBoard& b : StoredBoards()) {
        std::vector<StoredOrder> orders;
        server.withStore([&](FakeStore& f) {
            const StoredOrder model = b.read(f).front();
            for (size_t i = 0; i < phones.size(); ++i) {
                StoredOrder o = model;
                o.num = 7001 + static_cast<long long>(i);
                o.fields["phone"] = phones[i];
                orders.push_back(o);
            }
            b.write(f, orders);
        });
        OrderBoardForm* board = OpenStoredBoard(b, 0);
        Grid* grid = board->SPR;
        const int column = b.kind.own.phoneColumn;
        for (const StoredOrder& o : orders) {
            SCOPED_TRACE(testing::Message() << b.name << ": " << o.fields.at("phone") << " in a column "
                                            << grid->columnWidth(column - 1) << " px wide");
            const int row = grid->findRow(1, QString::number(o.num));
            ASSERT_GT(row, 0);
            const QString shown = grid->text(column, row);
            ASSERT_FALSE(shown.isEmpty());
            EXPECT_EQ(DrawnCellLines(grid, grid->model()->index(row - 1, column - 1)), QStringList{shown});
        }
        b.unload();
    }
}

}  // namespace phone_column_test
