// A logout while the poll's list and a slip's order load are held by the server: from the 예
// on nothing goes to the server with the store's login, the list that arrives afterwards
// accepts nothing and queues nothing, and the slip whose load the logout cut stays queued. At
// the next login the slips print, each once, and the order that waited is accepted then.
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_login.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "support/program_child.h"

#include <QDate>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <iostream>
#include <vector>

namespace logout_test {

const std::string kListPath = "/vbPHP/toorderload.php";
const std::string kSlipLoadPath = "/Admin/TOstateload.php";
const std::string kCreditPath = "/program/alramsavingLoading.php";
const std::string kAcceptPath = "/Admin/TOstatechangeYN.php";

int countIn(const QString& log, const QString& text) { return int(log.count(text)); }

TEST(Logout, EndsTheStoresWorkBeforeItClearsTheLogin) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakeServer server;
    TakeoutFakeOrder sample;
    server.withStore([&sample](FakeStore& s) {
        LoginFakeState& login = LoginFake(s);
        login.zzimYN = login.takeoutYN = login.waitYN = login.deliveryYN = "N";
        login.buttonHideYN = "Y";
        sample = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
        sample.fields["toname"] = "웹주문";
        sample.day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        TakeoutFake(s).orders.clear();
    });
    ASSERT_TRUE(server.start());
    const auto state = [&server](int num) {
        std::string found;
        server.withStore([&](FakeStore& s) {
            if (const TakeoutFakeOrder* o = FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num))) found = o->state;
        });
        return found;
    };
    const auto addOrder = [&](int num, const std::string& orderState) {
        TakeoutFakeOrder o = sample;
        o.num = num;
        o.state = orderState;
        server.withStore([&o](FakeStore& s) { TakeoutFake(s).orders.push_back(o); });
    };

    // Order 1003, already accepted, gets its two slips queued at the first poll; the spool's
    // load of it is held.
    addOrder(1003, "접수");
    server.holdPath(kSlipLoadPath, true);

    ProgramChild p(folder.path());
    p.logInAsSampleStore(server.baseUrl());
    p.answerBox(QStringLiteral("로그아웃 하시겠습니까?"), QStringLiteral("예"));
    // Both slips when an order is accepted; web orders accepted by themselves.
    p.printIntoLog(1, 0);
    p.setSetting(QStringLiteral("Set"), QStringLiteral("TOTakeToAccept"), 1);
    ASSERT_TRUE(p.start()) << p.describe().toStdString();
    ASSERT_TRUE(p.waitForLog(ProgramChild::kRunning)) << p.describe().toStdString();

    ASSERT_TRUE(p.waitFor([&] { return server.requestCount(kSlipLoadPath) > 0; })) << p.describe().toStdString();
    // A poll's list is held next, and order 1004 comes in waiting for its acceptance meanwhile.
    // (The start-up copy of the order history asks the same path; the poll's later lists ask
    // for the no-shows as well.)
    server.holdPath(kListPath, true);
    const size_t beforeHold = server.requests().size();
    const auto pollHeld = [&] {
        const std::vector<FakeRequest> all = server.requests();
        for (size_t i = beforeHold; i < all.size(); ++i)
            if (all[i].path == kListPath && all[i].field("noshowt") == "Y") return true;
        return false;
    };
    ASSERT_TRUE(p.waitFor(pollHeld)) << p.describe().toStdString();
    addOrder(1004, "대기");

    ASSERT_TRUE(p.click(QStringLiteral("lbl로그아웃"))) << p.describe().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.drive(QStringLiteral("text lbl로그아웃")) == QStringLiteral("로그인"); }))
        << p.describe().toStdString();
    const size_t atLogout = server.requests().size();
    const int creditsAtLogout = server.requestCount(kCreditPath);

    // The held replies arrive after the logout. The loop's work ends with the message credit:
    // once that was sent or refused, whatever the list would have brought about has happened.
    server.holdPath(kListPath, false);
    server.holdPath(kSlipLoadPath, false);
    const QRegularExpression creditNotSent(QStringLiteral("<로그아웃> 보내지 않음: \\S*alramsavingLoading"));
    ASSERT_TRUE(p.waitFor([&] {
        return server.requestCount(kCreditPath) > creditsAtLogout ||
               p.log(QStringLiteral("_WinHttp")).contains(creditNotSent);
    })) << p.describe().toStdString();
    // The poll's held list was dropped, not read.
    EXPECT_TRUE(p.waitForLog(QStringLiteral("<로그아웃> 응답 버림"), 60000, QStringLiteral("_WinHttp")))
        << p.describe().toStdString();
    const std::vector<FakeRequest> all = server.requests();
    for (size_t i = atLogout; i < all.size(); ++i)
        EXPECT_TRUE(!all[i].has("ID") || all[i].field("ID").empty()) << all[i].path << " " << all[i].rawBody;
    EXPECT_EQ(state(1004), "대기");
    EXPECT_EQ(server.requestCount(kAcceptPath), 0);
    EXPECT_EQ(countIn(p.log(QStringLiteral("_PRN")), QStringLiteral("< 포장 주문서 >")), 0);

    // The next login: 1003's slips, queued before the logout, print once; 1004 is accepted now
    // and its slips follow.
    ASSERT_TRUE(p.click(QStringLiteral("lbl로그아웃"))) << p.describe().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return p.drive(QStringLiteral("shown frmLogin/ID")) == QStringLiteral("yes"); }))
        << p.describe().toStdString();
    EXPECT_EQ(p.drive(QStringLiteral("type frmLogin/ID\tsample")), QStringLiteral("ok"));
    EXPECT_EQ(p.drive(QStringLiteral("type frmLogin/PW\tsample")), QStringLiteral("ok"));
    ASSERT_TRUE(p.waitFor([&] { return p.drive(QStringLiteral("enabled lblLogin")) == QStringLiteral("yes"); }))
        << p.describe().toStdString();
    // The slips wait until the login's loads are over: the printers route by the catalogue
    // that the login loads again.
    server.holdPath(kSlipLoadPath, true);
    const QString lastLoad = QStringLiteral("Load_미사용기능_버튼숨기기() ... ResponseStr");
    const int loadsBefore = countIn(p.log(QStringLiteral("_WinHttp")), lastLoad);
    ASSERT_TRUE(p.click(QStringLiteral("lblLogin"))) << p.describe().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return countIn(p.log(QStringLiteral("_WinHttp")), lastLoad) > loadsBefore; }))
        << p.describe().toStdString();
    server.holdPath(kSlipLoadPath, false);
    EXPECT_EQ(p.drive(QStringLiteral("text lbl로그아웃")), QStringLiteral("로그아웃"));
    const auto sheets = [&p] { return countIn(p.log(QStringLiteral("_PRN")), QStringLiteral("< 포장 주문서 >")); };
    const auto bills = [&p] { return countIn(p.log(QStringLiteral("_PRN")), QStringLiteral("[ 영 수 증 ]")); };
    EXPECT_TRUE(p.waitFor([&] { return state(1004) == "접수" && sheets() >= 2 && bills() >= 2; }))
        << p.describe().toStdString();
    EXPECT_EQ(state(1004), "접수");
    EXPECT_EQ(sheets(), 2) << p.describe().toStdString();
    EXPECT_EQ(bills(), 2) << p.describe().toStdString();

    p.sendSignal(SIGTERM);
    EXPECT_TRUE(p.waitForEnd()) << p.describe().toStdString();
    server.stop();
}

// Slips queued under one store wait while another store logs in on the same counter: none of
// their orders is loaded with the other store's login, they are named once, and they print once
// at their own store's next login.
TEST(Logout, SlipsOfOneStoreWaitForItsLoginWhileAnotherStoreWorks) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    FakeServer server;
    std::vector<TakeoutFakeOrder> sampleOrders;
    server.withStore([&sampleOrders](FakeStore& s) {
        LoginFakeState& login = LoginFake(s);
        login.zzimYN = login.takeoutYN = login.waitYN = login.deliveryYN = "N";
        login.buttonHideYN = "Y";
        TakeoutFakeOrder o = *FindTakeoutFakeOrder(TakeoutFake(s), "1003");
        o.fields["toname"] = "웹주문";
        o.day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
        o.state = "접수";
        for (const int num : {1003, 1005}) {
            o.num = num;
            sampleOrders.push_back(o);
        }
        TakeoutFake(s).orders = sampleOrders;
        DeliveryFake(s).orders.clear();
    });
    ASSERT_TRUE(server.start());
    // The fake server keeps one store: a login of the other store finds it in the other's place,
    // with none of the first store's orders.
    const auto becomeStore = [&server, &sampleOrders](const std::string& id, const std::string& number, bool orders) {
        server.withStore([&](FakeStore& s) {
            s.id = s.password = id;
            s.storeNo = number;
            TakeoutFake(s).orders = orders ? sampleOrders : std::vector<TakeoutFakeOrder>{};
        });
    };
    const auto logIn = [](ProgramChild& p, const QString& id) {
        if (!p.click(QStringLiteral("lbl로그아웃")) ||
            !p.waitFor([&] { return p.drive(QStringLiteral("shown frmLogin/ID")) == QStringLiteral("yes"); }))
            return false;
        return p.drive(QStringLiteral("type frmLogin/ID\t") + id) == QStringLiteral("ok") &&
               p.drive(QStringLiteral("type frmLogin/PW\t") + id) == QStringLiteral("ok") &&
               p.waitFor([&] { return p.drive(QStringLiteral("enabled lblLogin")) == QStringLiteral("yes"); }) &&
               p.click(QStringLiteral("lblLogin")) &&
               p.waitFor([&] { return p.drive(QStringLiteral("text lbl로그아웃")) == QStringLiteral("로그아웃"); });
    };
    const auto logOut = [](ProgramChild& p) {
        return p.click(QStringLiteral("lbl로그아웃")) &&
               p.waitFor([&] { return p.drive(QStringLiteral("text lbl로그아웃")) == QStringLiteral("로그인"); });
    };
    // The requests that load one of the first store's orders with another login.
    const auto loadsUnderOtherLogin = [&server](size_t from) {
        int found = 0;
        const std::vector<FakeRequest> all = server.requests();
        for (size_t i = from; i < all.size(); ++i) {
            const std::string num = all[i].field("TONum");
            if (all[i].path == kSlipLoadPath && all[i].field("ID") != "sample" &&
                (num == "1003" || num == "1005"))
                ++found;
        }
        return found;
    };
    const QDir jobs(folder.filePath(QStringLiteral("prn_job")));

    // The two orders' four slips are queued at the first poll; their loads are held.
    server.holdPath(kSlipLoadPath, true);
    ProgramChild p(folder.path());
    p.logInAsSampleStore(server.baseUrl());
    p.answerBox(QStringLiteral("로그아웃 하시겠습니까?"), QStringLiteral("예"));
    p.printIntoLog(1, 0);
    ASSERT_TRUE(p.start()) << p.describe().toStdString();
    ASSERT_TRUE(p.waitForLog(ProgramChild::kRunning)) << p.describe().toStdString();
    const auto queued = [&jobs] {
        return int(jobs.entryList(QDir::Files).filter(QRegularExpression(QStringLiteral("^\\d{6}_.*_[01]_0_100[35]_"))).size());
    };
    ASSERT_TRUE(p.waitFor([&] { return queued() == 4 && server.requestCount(kSlipLoadPath) > 0; }))
        << p.describe().toStdString();
    ASSERT_TRUE(logOut(p)) << p.describe().toStdString();
    server.holdPath(kSlipLoadPath, false);

    // Store02 logs in on the same counter; its spool's first pass names the waiting slips (the
    // one that would have loaded them).
    becomeStore("store02", "2", false);
    const size_t atOtherLogin = server.requests().size();
    ASSERT_TRUE(logIn(p, QStringLiteral("store02"))) << p.describe().toStdString();
    const QString named = QStringLiteral("전표 4건은 다른 매장(sample)의 주문이라");
    ASSERT_TRUE(p.waitFor([&] { return p.log().contains(named) || loadsUnderOtherLogin(atOtherLogin) > 0; }))
        << p.describe().toStdString();
    ASSERT_TRUE(logOut(p)) << p.describe().toStdString();
    const int otherLoads = loadsUnderOtherLogin(atOtherLogin);
    EXPECT_EQ(otherLoads, 0);
    EXPECT_EQ(queued(), 4);
    const auto sheets = [&p] { return countIn(p.log(QStringLiteral("_PRN")), QStringLiteral("< 포장 주문서 >")); };
    const auto bills = [&p] { return countIn(p.log(QStringLiteral("_PRN")), QStringLiteral("[ 영 수 증 ]")); };
    const int printedUnderOther = sheets() + bills();
    EXPECT_EQ(printedUnderOther, 0);

    // Their own store's next login prints each once.
    becomeStore("sample", "1", true);
    ASSERT_TRUE(logIn(p, QStringLiteral("sample"))) << p.describe().toStdString();
    EXPECT_TRUE(p.waitFor([&] { return sheets() >= 2 && bills() >= 2; })) << p.describe().toStdString();
    ASSERT_TRUE(p.waitFor([&] { return queued() == 0; })) << p.describe().toStdString();
    EXPECT_EQ(sheets(), 2);
    EXPECT_EQ(bills(), 2);
    EXPECT_EQ(countIn(p.log(), named), 1) << p.log().toStdString();
    EXPECT_EQ(loadsUnderOtherLogin(0), 0);
    std::cout << "[ stores ] " << 4 << " slips queued under sample; under store02: " << otherLoads
              << " loads of their orders, " << printedUnderOther << " printed; at sample's next login: " << sheets()
              << " sheets and " << bills() << " bills printed" << std::endl;

    p.sendSignal(SIGTERM);
    EXPECT_TRUE(p.waitForEnd()) << p.describe().toStdString();
    server.stop();
}

}  // namespace logout_test
