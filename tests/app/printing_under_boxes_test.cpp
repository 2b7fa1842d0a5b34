// A box left open on the counter PC holds back neither the acceptance of a new web order nor
// its slips: the update check's box after the login, and a box of the main window itself.
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "support/program_child.h"

#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace printing_under_boxes_test {

struct OpenBox {
    const char* name;
    QString text;  // the box left open
    bool answerUpdateBox;
    QString clicked;  // what opens it once the program runs ("" when the start shows it)
};

class PrintingUnderBoxes : public ::testing::TestWithParam<OpenBox> {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        m_server.withStore([this](FakeStore& s) {
            LoginFakeState& login = LoginFake(s);
            login.zzimYN = login.takeoutYN = login.waitYN = login.deliveryYN = "N";
            login.buttonHideYN = "Y";
            // Order 1003 of the sample store comes later, new and waiting.
            std::erase_if(TakeoutFake(s).orders, [](const TakeoutFakeOrder& o) { return o.num != 1003; });
            m_order = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
            m_order.state = "대기";
            m_order.fields["toname"] = "웹주문";
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
        });
        ASSERT_TRUE(m_server.start());
    }
    void TearDown() override { m_server.stop(); }

    std::string orderState() {
        std::string state;
        m_server.withStore([&state](FakeStore& s) {
            if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(s), "1003")) state = o->state;
        });
        return state;
    }

    QTemporaryDir m_folder;
    FakeServer m_server;
    TakeoutFakeOrder m_order;
};

TEST_P(PrintingUnderBoxes, ANewWebOrderIsAcceptedAndItsSlipsPrintWhileTheBoxIsOpen) {
    const OpenBox& box = GetParam();
    ProgramChild p(m_folder.path());
    p.setServer(m_server.baseUrl());
    p.rememberLogin(QStringLiteral("sample"), QStringLiteral("sample"));
    if (box.answerUpdateBox) p.answerBox(QStringLiteral("서버에 연결할 수 없습니다!"), QStringLiteral("확인"));
    p.printIntoLog(1, 0);
    p.setSetting(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept"), 1);
    ASSERT_TRUE(p.start()) << p.describe().toStdString();
    if (!box.clicked.isEmpty()) {
        ASSERT_TRUE(p.waitForLog(ProgramChild::kRunning)) << p.describe().toStdString();
        ASSERT_TRUE(p.click(box.clicked)) << p.describe().toStdString();
    }
    ASSERT_TRUE(p.waitFor([&] { return p.boxes().contains(box.text); })) << p.describe().toStdString();
    // A poll has begun under the box: the order comes after it.
    const int lists = m_server.requestCount("/vbPHP/toorderload.php");
    ASSERT_TRUE(p.waitFor([&] { return m_server.requestCount("/vbPHP/toorderload.php") > lists; }))
        << p.describe().toStdString();
    m_server.withStore([this](FakeStore& s) {
        m_order.day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        TakeoutFake(s).orders.push_back(m_order);
    });

    const auto printed = [&p] {
        const QString log = p.log(QStringLiteral("_PRN"));
        return log.count(QStringLiteral("< 포장 주문서 >")) + log.count(QStringLiteral("[ 영 수 증 ]"));
    };
    EXPECT_TRUE(p.waitFor([&] { return orderState() == "접수" && printed() >= 2; })) << p.describe().toStdString();
    EXPECT_EQ(orderState(), "접수");
    EXPECT_EQ(printed(), 2) << p.describe().toStdString();
    // The box was never answered: the last box shown is still the one left open.
    EXPECT_EQ(p.boxes().last(), box.text) << p.describe().toStdString();
    p.sendSignal(SIGTERM);
    EXPECT_TRUE(p.waitForEnd()) << p.describe().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, PrintingUnderBoxes,
    ::testing::Values(OpenBox{"UpdateCheck", QStringLiteral("서버에 연결할 수 없습니다!"), false, QString()},
                      OpenBox{"ExitQuestion", QStringLiteral("종료 하시겠습니까?"), true, QStringLiteral("lblTerminate")}),
    [](const ::testing::TestParamInfo<OpenBox>& info) { return std::string(info.param.name); });

}  // namespace printing_under_boxes_test
