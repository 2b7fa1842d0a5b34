#include "orders/board/own_load_order.h"
#include "support/qstring_printer.h"

#include <gtest/gtest.h>

#include <QString>
#include <QStringList>

namespace own_load_order_test {

// A list of `count` records, each "<menurzzs>…</menurzzs>", and where each stands in it.
struct List {
    QString text;
    QList<QStringView> records;
    explicit List(int count) {
        std::vector<std::pair<qsizetype, qsizetype>> at;
        for (int i = 0; i < count; ++i) {
            text += QStringLiteral("<menurzzs>");
            const QString record = QStringLiteral("num[%1]num").arg(i);
            at.emplace_back(text.size(), record.size());
            text += record + QStringLiteral("</menurzzs>");
        }
        for (const auto& [from, size] : at) records.append(QStringView(text).sliced(from, size));
    }
};

// Whatever one record a customer shaped gives (any number of numbers only it gives), those at its
// edges go first as its typer's pieces (the server writes its own number at one of them), every
// order of the list's other records loads before the rest, and the loads of the read stay within
// the list's records and the allowance: the others are named for a later read.
TEST(OwnLoadOrder, NumbersTypedIntoOneRecordWaitBehindTheOrdersAndWithinTheList) {
    constexpr int kOrders = 20, kAllowance = 4;
    for (const int typed : {1, 3, 200}) {
        SCOPED_TRACE(typed);
        const List list(kOrders + 1);
        OwnLoadOrder plan(list.text, list.records, {}, kAllowance);
        // The shaped record first in the list, then the orders' records.
        for (int t = 0; t < typed; ++t) plan.add({QString::number(9000 + t), {0}, true, false, false});
        for (int o = 0; o < kOrders; ++o) plan.add({QString::number(5000 + o), {o + 1}, false, false, false});
        QStringList loaded, beyond;
        while (const std::optional<OwnLoadOrder::Step> step = plan.next()) {
            ASSERT_NE(step->what, OwnLoadOrder::What::Held);
            (step->what == OwnLoadOrder::What::Load ? loaded : beyond) << plan[step->number].number;
        }
        const int edges = std::min(typed, 2);
        ASSERT_GE(loaded.size(), kOrders + edges);
        EXPECT_EQ(loaded.front(), QStringLiteral("9000"));
        if (typed > 1) EXPECT_EQ(loaded.at(1), QString::number(9000 + typed - 1));
        for (int o = 0; o < kOrders; ++o) EXPECT_EQ(loaded.at(edges + o), QString::number(5000 + o));
        EXPECT_LE(loaded.size(), kOrders + 1 + kAllowance);
        EXPECT_EQ(loaded.size() + beyond.size(), kOrders + typed);
        EXPECT_EQ(plan.notLoaded(), beyond);
    }
}

}  // namespace own_load_order_test
