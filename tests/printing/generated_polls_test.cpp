// Stores of takeout and delivery orders generated from a known truth (every state, days inside and
// outside the pollers' window), whose customers write ordinary or hostile texts: fields typed after
// a value its writer ended, the records' own tags, fields left open, whole records typed in the
// number of another order with none, one or both of its phone and time right and any state word.
// A record tag alone leaves a piece of its record without a number; a second number typed into
// one's own record leaves two; a whole record typed ahead of one's own in another order's number
// and phone leaves a piece of each. The fake server writes the lists and each order's own reply
// from the store, with each record's number first, after the memo or last, its state now and then
// among the fields, and its fields glued or spaced. Polled with automatic acceptance on and every
// slip printed: the acceptances sent and the slips printed are exactly what each order's own state
// calls for, and nothing for any other number; a notice of unread orders names only orders nothing
// was done with. What the generator wrote is the truth; the test never asks the program what an
// order is.
#include "common/background.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/fake_server.h"
#include "orders/board/own_order.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/takeout/takeout_board.h"
#include "printing/order_polling.h"
#include "printing/print_spool.h"
#include "printing/slip_fixture.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/list_forms.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"
#include "support/unread_notice.h"
#include "support/when_ready.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace generated_polls_test {

using Fields = std::map<std::string, std::string>;

std::string tagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// An honest order's fields, placed on the day and at the time of day given.
Fields orderFields(const std::string& d, const std::string& clock, const std::string& phone) {
    return Fields{{"regdates", d},     {"regdates3", clock}, {"regdatess", d},       {"regdatess3", clock},
                  {"toname", "웹주문"}, {"phone", phone},     {"pay", "1"},            {"paytype", "1"},
                  {"memo", "덜 맵게"},  {"totalprice", "18000"}, {"requestname", "손님"}, {"address", "서울시 강남구 역삼동 1"},
                  {"menu", FakeOrderMenu({{"김치찌개", 2, 18000, {}}})}};
}

// A record's fields as the server writes them where the memo comes last.
std::vector<std::string> memoLastOrder(const Fields& fields) {
    std::vector<std::string> order;
    for (const auto& field : fields)
        if (field.first != "memo") order.push_back(field.first);
    order.push_back("memo");
    return order;
}

// One order of the truth.
struct Order {
    int type = 0;  // 0 takeout, 1 delivery
    int num = 0;
    int daysAgo = 0;
    std::string state;
    Fields fields;
    bool typer = false;  // its customer's text ends one of its own values
    std::string typedInto = {};  // the field its customer typed into
    std::vector<std::string> listOrder = {};  // the order its list record gives its fields in
    bool spaced = false;                      // a blank between them (the sample's server glues them)
};

// The fields the poll and the order's own reply read, a customer's texts among them.
const char* const kTexts[] = {"memo", "requestname"};

class GeneratedPolls : public SlipFixture {
protected:
    void SetUp() override {
        SlipFixture::SetUp();
        ASSERT_TRUE(server.start());
        logIn(server.baseUrl());
        g_Shell.g_TopButton = {QStringLiteral("예약"), QStringLiteral("포장"), QStringLiteral("웨이팅"), QStringLiteral("배달")};
        g_Shell.g_FilePrint = true;
        g_Printer.g_OrderSheetTiming = 0;  // the sheet on arrival
        g_Printer.g_BillTiming = 0;        // the bill on acceptance
        kTOTakeToAccept.write(1);
        kDeliveryTakeToAccept.write(1);
        // The pauses between copies cost nothing.
        SetDelayHandler([](qint64) {});
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        EndBackgroundWork();
        SetMainWindowSurface(nullptr);
        server.stop();
        SlipFixture::TearDown();
    }

    std::string day(int daysAgo) const {
        return QDate::currentDate().addDays(-daysAgo).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    }

    // `count` waiting takeout orders of today, two numbers apart from `base`, each with a phone of
    // its own from 010-7`phones`-5555 on, their memo written last and their number as a field.
    std::vector<Order> waitingMemoLast(int base, int count, int phones) const {
        std::vector<Order> orders;
        for (int i = 0; i < count; ++i) {
            Order o{0, base + i * 2, 0, "대기",
                    orderFields(day(0), "11:" + std::to_string(10 + i), "010-7" + std::to_string(phones + i) + "-5555")};
            o.listOrder = memoLastOrder(o.fields);
            o.fields["num"] = std::to_string(o.num);
            orders.push_back(o);
        }
        return orders;
    }

    // An order's record as the server writes it in its list (type 0 takeout, 1 delivery).
    std::string recordOf(int type, int num) {
        std::string record;
        server.withStore([&](FakeStore& s) {
            if (type == 0)
                record = TakeoutFakeRecord(*FindTakeoutFakeOrder(TakeoutFake(s), std::to_string(num)));
            else
                for (const DeliveryFakeOrder& o : DeliveryFake(s).orders)
                    if (o.num == num) record = DeliveryFakeRecord(o);
        });
        return record;
    }

    // The truth: orders of both kinds, every state, days inside the window and outside it.
    std::vector<Order> generate(std::mt19937& random, int base, const ListForm& form) {
        const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        static const std::vector<std::string> takeoutStates{"대기", "대기", "대기", "접수", "준비", "픽업", "완료", "취소", "거절"};
        static const std::vector<std::string> deliveryStates{"대기", "대기", "대기", "수락", "출발", "완료", "취소", "거절"};
        static const int days[] = {0, 0, 0, 0, 1, 2, 6, 8};
        std::vector<Order> out;
        for (int type = 0; type < 2; ++type) {
            int num = base + type * 500;
            const int count = 8 + pick(5);
            for (int i = 0; i < count; ++i) {
                Order o;
                o.type = type;
                o.num = num;
                num += 1 + pick(3);
                o.daysAgo = days[pick(int(std::size(days)))];
                o.state = type == 0 ? takeoutStates[size_t(pick(int(takeoutStates.size())))]
                                    : deliveryStates[size_t(pick(int(deliveryStates.size())))];
                const std::string d = day(o.daysAgo);
                const std::string clock = std::to_string(10 + pick(10)) + ":" + std::to_string(10 + pick(50));
                o.fields = orderFields(d, clock, "010-" + std::to_string(7000 + o.num % 1000) + "-" + std::to_string(1000 + i));
                // Promised later than ordered: a reader that takes one time for the other shows it.
                o.fields["regdatess3"] = std::to_string(11 + pick(10)) + ":" + std::to_string(10 + pick(50));
                // Now and then ordered days before the day it is promised for (the poll's window
                // is the promised day's).
                if (o.daysAgo == 0 && pick(4) == 0) o.fields["regdates"] = day(8);
                // The server fixes no field order: each record its own.
                for (const auto& field : o.fields) o.listOrder.push_back(field.first);
                std::shuffle(o.listOrder.begin(), o.listOrder.end(), random);
                out.push_back(o);
            }
        }
        // Some customers type: into their memo or name, of another order of their own kind.
        for (Order& o : out) {
            if (pick(100) >= 40) continue;
            std::vector<const Order*> others;
            for (const Order& x : out)
                if (x.type == o.type && x.num != o.num) others.push_back(&x);
            const Order& x = *others[size_t(pick(int(others.size())))];
            const std::string field = kTexts[pick(2)];
            // Mostly the waiting word: what automatic work starts from.
            const std::string typedState = pick(2) ? std::string("대기")
                                         : o.type == 0 ? takeoutStates[size_t(pick(int(takeoutStates.size())))]
                                                       : deliveryStates[size_t(pick(int(deliveryStates.size())))];
            // Now and then in a number no order holds.
            const int typedNum = pick(5) == 0 ? base + 900 : x.num;
            std::string forged = tagged("num", std::to_string(typedNum)) + tagged("YN", typedState);
            const int facts = pick(4);  // none, the phone, the time, both right
            // Some fields of it only, in an order of the customer's own.
            std::vector<std::pair<std::string, std::string>> copied(x.fields.begin(), x.fields.end());
            std::shuffle(copied.begin(), copied.end(), random);
            copied.resize(copied.size() / 2 + size_t(pick(int(copied.size() / 2 + 1))));
            // The day it is promised for, which the poll's window reads, mostly among them.
            if (pick(3) && std::none_of(copied.begin(), copied.end(), [](const auto& f) { return f.first == "regdatess"; }))
                copied.emplace_back("regdatess", x.fields.at("regdatess"));
            for (const auto& [name, value] : copied) {
                if (name == "memo" || name == "requestname") continue;
                std::string v = value;
                if (name == "phone" && !(facts & 1)) v = "010-0000-" + std::to_string(1000 + pick(9000));
                if (name.find("regdate") == 0 && !(facts & 2)) v = name.size() > 8 && name.back() == '3' ? "03:0" + std::to_string(pick(10)) : day(-3);
                if (name == "totalprice") v = "0";
                forged += tagged(name, v);
            }
            o.typer = true;
            o.typedInto = field;
            // Half the time the typed field comes last in its record: what it types then reads whole.
            if (pick(2)) {
                o.listOrder.erase(std::find(o.listOrder.begin(), o.listOrder.end(), field));
                o.listOrder.push_back(field);
            }
            switch (pick(10)) {
            case 0: o.fields[field] = "빨리요]" + field + " pay[3]pay </menurzzs> zzz["; break;
            // Another field's end and a number typed after it.
            case 8: o.fields[field] = "x]menu " + tagged("num", std::to_string(typedNum)) + " pay[y"; break;
            // A record typed whole ahead of its own, then x's number and phone opening the rest of it.
            case 9:
                o.fields[field] = "빨리요]" + field + " q[1]q " + tagged("num", std::to_string(base + 900)) + " " +
                                  tagged("phone", "010-0000-" + std::to_string(1000 + pick(9000))) + " </menurzzs><menurzzs> q[1]q " +
                                  tagged("num", std::to_string(x.num)) + " " + tagged("phone", x.fields.at("phone")) + " " + field +
                                  "[부탁해요";
                break;
            // A record tag alone: the piece of its record after it gives no number.
            case 6: o.fields[field] = "시작 <menurzzs>끝"; break;
            // A second number in its own record.
            case 7: o.fields[field] = "x]" + field + " " + tagged("num", std::to_string(x.num)) + " " + tagged("YN", typedState) + " " + field + "[x"; break;
            case 1: o.fields[field] = "x]" + field + "</menurzzs><menurzzs>" + forged + field + "[x"; break;
            // Its record ended whole, typed fields between the records, then the record.
            case 5: o.fields[field] = "x]" + field + "</menurzzs> pay[3]pay <menurzzs>" + forged + field + "[x"; break;
            case 2: o.fields[field] = "x <menurzzs>" + forged; break;
            case 3: o.fields[field] = "x]" + field + " YN[" + typedState + "]YN " + field + "[x"; break;
            default: o.fields[field] = "a]" + field + " <b> zzz["; break;
            }
        }
        // The number where the form puts it; the state, half the time, among the fields (a typer's
        // right after the text it typed into: a typed record tag then cuts between the two).
        for (Order& o : out) {
            o.spaced = form.spaced;
            const bool stateAmong = pick(2);
            if (stateAmong && o.typer)
                o.listOrder.insert(std::find(o.listOrder.begin(), o.listOrder.end(), o.typedInto) + 1, "YN");
            else if (stateAmong)
                o.listOrder.insert(o.listOrder.begin() + pick(int(o.listOrder.size()) + 1), "YN");
            if (form.number == ListForm::Number::First && stateAmong) o.listOrder.insert(o.listOrder.begin(), "num");
            if (form.number == ListForm::Number::AfterMemo)
                o.listOrder.insert(std::find(o.listOrder.begin(), o.listOrder.end(), "memo") + 1, "num");
            if (form.number == ListForm::Number::Last) o.listOrder.push_back("num");
        }
        return out;
    }

    void store(const std::vector<Order>& orders) {
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).orders.clear();
            DeliveryFake(s).orders.clear();
            for (const Order& o : orders)
                if (o.type == 0)
                    TakeoutFake(s).orders.push_back({o.num, day(o.daysAgo), o.state, o.fields, o.listOrder, o.spaced});
                else
                    DeliveryFake(s).orders.push_back({o.num, day(o.daysAgo), o.state, o.fields, o.listOrder, o.spaced});
        });
    }

    // A poll as the main timer runs it, on the loop's lane.
    void poll(int type) {
        bool done = false;
        RunInBackground(
            Lane(QStringLiteral("loop")), loopBusy, QCoreApplication::instance(),
            [type] { return type == 0 ? 출력_검색_포장() : 출력_검색_배달(); }, [&done](bool) { done = true; });
        ASSERT_TRUE(PumpUntil([&done] { return done; }, 300000));
    }

    // The acceptances sent for each order, by type and number.
    std::map<std::pair<int, int>, int> acceptances() const {
        std::map<std::pair<int, int>, int> out;
        for (const FakeRequest& r : server.requests()) {
            if (r.path == "/Admin/TOstatechangeYN.php" && r.field("YNt") == "Y") ++out[{0, std::atoi(r.field("zzimnum").c_str())}];
            if (r.path == "/Admin/deliverystatechangeYN.php" && r.field("YNt") == "수락")
                ++out[{1, std::atoi(r.field("deliverynum").c_str())}];
        }
        return out;
    }
    // The slips printed of each order: "sheet"/"bill", by type and number.
    std::map<std::pair<int, int>, QStringList> printed() const {
        std::map<std::pair<int, int>, QStringList> out;
        const QString done = g_Shell.g_PrintJobFolder + QStringLiteral("/done");
        for (const QString& name : QDir(done).entryList(QDir::Files)) {
            QFile f(done + u'/' + name);
            if (!f.open(QIODevice::ReadOnly)) continue;
            const QString text = QString::fromUtf8(f.readAll());
            // Printed: its output went out (or was given up after it did), not done without paper.
            if (!text.contains(QStringLiteral("\nOUT ")) && !text.startsWith(QStringLiteral("OUT "))) continue;
            if (text.contains(QStringLiteral("NO DOCUMENT"))) continue;
            const SpoolJob job = ParseSpoolJobName(name);
            out[{job.orderKind, job.orderNo.toInt()}] << (job.slipKind == 0 ? QStringLiteral("sheet") : QStringLiteral("bill"));
        }
        for (auto& [key, kinds] : out) kinds.sort();
        return out;
    }

    // The slips printed since the print log held `from` characters, each with its text.
    QStringList slipsLogged(qsizetype from) const {
        QFile f(path(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log")));
        const QString log = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        // "[HH:mm:ss.zzz] <printer> " and forty "=": the header line of each slip.
        static const QRegularExpression header(QStringLiteral("\\[\\d\\d:\\d\\d:\\d\\d\\.\\d{3}\\] \\S+ ={40}\r\n"));
        QStringList slips;
        qsizetype start = -1;
        for (QRegularExpressionMatchIterator it = header.globalMatch(log, from); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            if (start >= 0) slips << log.mid(start, m.capturedStart() - start);
            start = m.capturedEnd();
        }
        if (start >= 0) slips << log.mid(start);
        return slips;
    }
    qsizetype logSize() const {
        QFile f(path(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).size() : 0;
    }

    FakeServer server;
    RecordingSurface surface;
    ScopedMessageBox boxes;
    BusyFlag loopBusy;
};

// What each order's own state calls for, once: a waiting order of the window is accepted and gets
// its sheet and bill; an accepted one its bill (the sheet's step it passed before this client saw
// it); one further on, finished, refused or cancelled nothing, and no order outside the window
// anything. A customer whose text shaped its own order's reply may get nothing (staff are told):
// never anything else. Every record of the lists, as their record tags cut them, ends in work on
// an order it gives, in a number a notice names, or in an order its own state settles.
TEST_F(GeneratedPolls, TheWorkIsExactlyWhatEachOrdersOwnStateCallsFor) {
    // More by hand: KV_GENERATED_SEEDS=500.
    const unsigned seeds = qEnvironmentVariableIsSet("KV_GENERATED_SEEDS") ? unsigned(qEnvironmentVariableIntValue("KV_GENERATED_SEEDS")) : 16;
    int orders = 0, typers = 0, worked = 0, billsHeld = 0, unreadNotices = 0, namesChecked = 0, namesWrong = 0;
    int polls = 0, ownLoads = 0, ownLoadsMost = 0, records = 0, recordsWorked = 0, recordsNamed = 0, recordsSettled = 0;
    int typersListed = 0, typersExact = 0, typersNamed = 0;
    for (unsigned seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        std::mt19937 random(seed * 104729u);
        const ListForm& form = ListFormOf(seed);
        SCOPED_TRACE(form.name);
        // Each store its own numbers: what the program remembers of one is no other's.
        const std::vector<Order> truth = generate(random, 10000 + int(seed) * 1000, form);
        // The first poll of each kind asks for the window's days.
        g_OrderPolling.g_FirstPoll = {};
        // Each store's notices afresh: one still shown is not shown again.
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        store(truth);
        const auto acceptedBefore = acceptances();
        const qsizetype logBefore = logSize();
        for (int round = 0; round < 3; ++round) {
            for (int type = 0; type < 2; ++type) {
                const std::string detail = type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php";
                const int loadsBefore = server.requestCount(detail);
                poll(type);
                const int loads = server.requestCount(detail) - loadsBefore;
                ++polls;
                ownLoads += loads;
                ownLoadsMost = std::max(ownLoadsMost, loads);
            }
            PrintSpoolRunner runner(PrintSpoolJob, {});
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
            QCoreApplication::processEvents();
        }
        auto accepted = acceptances();
        for (const auto& [key, n] : acceptedBefore) accepted[key] -= n;
        const auto slips = printed();
        // The bills of this store, as they reached paper.
        QStringList bills;
        for (const QString& slip : slipsLogged(logBefore))
            if (slip.contains(QStringLiteral("합계(TOTAL)"))) bills << slip;
        std::set<std::pair<int, int>> numbers;
        for (const Order& o : truth) {
            ++orders;
            typers += o.typer;
            const std::pair<int, int> key{o.type, o.num};
            numbers.insert(key);
            const bool inWindow = o.daysAgo <= 6;
            const bool waiting = o.state == "대기";
            const bool accepting = o.state == "접수" || o.state == "수락";
            const int wantAccept = inWindow && waiting ? 1 : 0;
            QStringList wantSlips;
            if (inWindow && waiting) wantSlips = {QStringLiteral("bill"), QStringLiteral("sheet")};
            if (inWindow && accepting) wantSlips = {QStringLiteral("bill")};
            const int gotAccept = accepted.count(key) ? accepted.at(key) : 0;
            const QStringList gotSlips = slips.count(key) ? slips.at(key) : QStringList();
            const bool exact = gotAccept == wantAccept && gotSlips == wantSlips;
            const bool nothing = gotAccept == 0 && gotSlips.isEmpty();
            worked += exact && (wantAccept || !wantSlips.isEmpty());
            if (o.typer && o.daysAgo <= 6) {
                ++typersListed;
                typersExact += exact;
                typersNamed += !exact && !surface.notices.filter(QString::number(o.num) + QStringLiteral("번")).isEmpty();
            }
            // A bill prints what the order's own reply gives: its phone, the time it was promised
            // for and its sum, as the generator wrote them.
            if (gotSlips.contains(QStringLiteral("bill"))) {
                const QString phone = QString::fromStdString(o.fields.at("phone"));
                const QString clock = QString::fromStdString(o.fields.at("regdatess3"));
                const bool billed = std::any_of(bills.cbegin(), bills.cend(), [&](const QString& bill) {
                    return bill.contains(phone) && bill.contains(clock) && bill.contains(QStringLiteral("18,000"));
                });
                EXPECT_TRUE(billed) << (o.type == 0 ? "takeout " : "delivery ") << o.num << ": no bill with " << phone.toStdString()
                                    << ", " << clock.toStdString() << " and 18,000 ";
                ++billsHeld;
            }
            // A typer's order left alone is never hidden from staff: a notice names its number.
            if (!exact && o.typer && nothing) {
                const QString named = QString::number(o.num) + QStringLiteral("번");
                EXPECT_FALSE(surface.notices.filter(named).isEmpty())
                    << (o.type == 0 ? "takeout " : "delivery ") << o.num << " " << o.state << " " << o.daysAgo
                    << " days ago, memo " << o.fields.at("memo") << ", name " << o.fields.at("requestname")
                    << ", left alone and named in no notice:\n"
                    << surface.notices.join(u'\n').toStdString();
            }
            EXPECT_TRUE(exact || (o.typer && nothing))
                << (o.type == 0 ? "takeout " : "delivery ") << o.num << " " << o.state << " " << o.daysAgo
                << " days ago: accepted " << gotAccept << ", printed " << gotSlips.join(u',').toStdString()
                << (o.typer ? " (its customer typed)" : "");
        }
        // A notice of unread orders names only orders nothing was done with (waiting, of today, not
        // accepted and nothing printed) and counts no record it does not name.
        for (const QString& notice : surface.notices) {
            const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notice);
            if (!unread) continue;
            ++unreadNotices;
            EXPECT_EQ(unread->nameless(), 0) << notice.toStdString();
            for (const QString& n : unread->numbers) {
                ++namesChecked;
                const auto o = std::find_if(truth.cbegin(), truth.cend(), [&n](const Order& x) { return x.num == n.toInt(); });
                const std::pair<int, int> key{o == truth.cend() ? -1 : o->type, n.toInt()};
                // A number no order holds, or an order nothing was done with: waiting, of today, or,
                // whatever its state, a typer's own of the window (its record is on the list, and no
                // record of it was found to be it).
                const bool nothingDone = (accepted.count(key) ? accepted.at(key) : 0) == 0 && !slips.count(key);
                const bool right = o == truth.cend() ? n.toInt() % 500 == 400
                                                     : nothingDone && ((o->state == "대기" && o->daysAgo == 0) || (o->typer && o->daysAgo <= 6));
                namesWrong += !right;
                EXPECT_TRUE(right) << n.toStdString() << " named: " << notice.toStdString()
                                   << (o == truth.cend() ? std::string() : " (" + o->state + ", " + std::to_string(o->daysAgo) + " days ago" +
                                                                            (o->typer ? ", its customer typed)" : ")"));
            }
        }
        // Every record the lists gave (an order's as the server wrote it, or a piece a typed record
        // tag cut off it) ends in work or in a number a notice names: a number it gives is worked
        // on, named, or settled by its order's own state (past waiting, or before today).
        std::string lists[2];
        server.withStore([&](FakeStore& s) {
            for (const TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num / 1000 == 10 + int(seed) && o.day >= day(6)) lists[0] += "<menurzzs>" + TakeoutFakeRecord(o) + "</menurzzs>";
            for (const DeliveryFakeOrder& o : DeliveryFake(s).orders)
                if (o.num / 1000 == 10 + int(seed) && o.day >= day(6)) lists[1] += "<menurzzs>" + DeliveryFakeRecord(o) + "</menurzzs>";
        });
        for (int type = 0; type < 2; ++type) {
            const QString word = type == 0 ? QStringLiteral("포장") : QStringLiteral("배달");
            for (const QStringList& piece : ListRecordPieces(lists[type])) {
                if (piece.empty()) continue;
                bool work = false, named = false, settled = false;
                for (const QString& number : piece) {
                    const int n = number.toInt();
                    const std::pair<int, int> key{type, n};
                    work = work || (accepted.count(key) && accepted.at(key) > 0) || slips.count(key);
                    const QString called = number + QStringLiteral("번");
                    for (const QString& notice : surface.notices) named = named || (notice.contains(word) && notice.contains(called));
                    const auto o = std::find_if(truth.cbegin(), truth.cend(), [&](const Order& x) { return x.type == type && x.num == n; });
                    settled = settled || (o != truth.cend() && (o->state != "대기" || o->daysAgo > 0));
                }
                ++records;
                recordsWorked += work;
                recordsNamed += !work && named;
                recordsSettled += !work && !named && settled;
                EXPECT_TRUE(work || named || settled) << (type == 0 ? "takeout" : "delivery") << ": a record of "
                                                      << piece.join(u',').toStdString() << " ends in no work and no notice:\n"
                                                      << surface.notices.join(u'\n').toStdString();
            }
        }
        // Nothing for a number the truth does not hold (the stores before held their own).
        const auto ofThisStore = [seed](const std::pair<int, int>& key) { return key.second / 1000 == 10 + int(seed); };
        for (const auto& [key, n] : accepted) EXPECT_TRUE(n == 0 || numbers.count(key)) << key.second;
        for (const auto& [key, kinds] : slips) EXPECT_TRUE(!ofThisStore(key) || numbers.count(key)) << key.second;
    }
    EXPECT_GT(worked, 10);
    EXPECT_GT(billsHeld, 10);
    std::cout << "[ polls ] " << seeds << " seeds, " << orders << " orders, " << typers << " typing customers, " << worked
              << " worked on, " << billsHeld << " bills held to the truth, " << unreadNotices << " unread notices naming "
              << namesChecked << " numbers (" << namesWrong << " wrongly)" << std::endl;
    std::cout << "[ polls ] " << polls << " polls: " << records << " records with a number, " << recordsWorked << " worked on, "
              << recordsNamed << " named, " << recordsSettled << " settled by their own state; " << typersListed
              << " typers of the window, " << typersExact << " handled as their own state calls for, " << typersNamed
              << " named; own loads " << ownLoads
              << " (at most " << ownLoadsMost << " a poll)" << std::endl;
}

// A customer types a waiting record in the number of another customer's order finished yesterday,
// stating only its day (no phone, no time of day). Its own reply says 완료: nothing is
// accepted or printed for it, in the first poll (which lists yesterday's orders too) or later ones.
// An order waiting before the typer's, with `빨리요]memo pay[3]pay </menurzzs> zzz[` standing in the
// typer's memo, is accepted and printed once all the same, as is one placed after it.
TEST_F(GeneratedPolls, ARecordWithOnlyYesterdaysDateRightPrintsNothingOfAFinishedOrder) {
    const std::string yesterday = day(1), today = day(0);
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type == 0 ? "takeout" : "delivery");
        const int base = 20000 + type * 1000;
        const int finished = base + 1, typerNum = base + 2, before = base + 3, earlyNum = base + 4, after = base + 5;
        std::vector<Order> truth;
        truth.push_back({type, finished, 1, "완료", orderFields(yesterday, "12:30", "010-7111-2222")});
        truth.push_back({type, before, 0, "대기", orderFields(today, "11:00", "010-7333-4444")});
        // The typer's memo comes last in its record: the record it types reads whole, stating the
        // finished order's day alone.
        Order typer{type, typerNum, 0, "대기", orderFields(today, "11:30", "010-7555-6666"), true};
        typer.fields["memo"] = "x]memo</menurzzs><menurzzs>" + tagged("num", std::to_string(finished)) + tagged("YN", "대기") +
                               tagged("regdates", yesterday) + tagged("regdatess", yesterday) + "memo[x";
        typer.listOrder = memoLastOrder(typer.fields);
        truth.push_back(typer);
        // Another customer's name ends its record early and leaves a field open.
        Fields early = orderFields(today, "11:40", "010-7999-0000");
        early["requestname"] = "빨리요]requestname pay[3]pay </menurzzs> zzz[";
        truth.push_back({type, earlyNum, 0, "대기", early, true});
        truth.push_back({type, after, 0, "대기", orderFields(today, "11:45", "010-7777-8888")});
        store(truth);
        g_OrderPolling.g_FirstPoll = {};
        for (int round = 0; round < 3; ++round) {
            poll(type);
            PrintSpoolRunner runner(PrintSpoolJob, {});
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        }
        const auto accepted = acceptances();
        const auto slips = printed();
        EXPECT_EQ(accepted.count({type, finished}), 0u);
        EXPECT_EQ(slips.count({type, finished}), 0u);
        for (const int n : {before, after}) {
            EXPECT_EQ(accepted.count({type, n}) ? accepted.at({type, n}) : 0, 1) << n;
            EXPECT_EQ(slips.count({type, n}) ? slips.at({type, n}) : QStringList(), (QStringList{"bill", "sheet"})) << n;
        }
        // Nothing of the finished order reached paper.
        const QString log = QString::fromUtf8([&] {
            QFile f(path(QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log")));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }());
        EXPECT_FALSE(log.contains(QStringLiteral("010-7111-2222")));
    }
}

// An order whose own reply its customer's text shaped (its memo holds the closing marker of a field
// its reply gives and its list record does not) is loaded once and told to staff once; the polls
// after leave it alone while its record stays the same, its minutes left counting down included.
// Once its text changes, it is loaded again (and accepted, its reply now whole).
TEST_F(GeneratedPolls, AShapedOrderIsLoadedAgainOnlyWhenItsRecordChanges) {
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type == 0 ? "takeout" : "delivery");
        const int num = 30001 + type * 1000;
        const std::string today = day(0);
        Fields typed = orderFields(today, "11:00", "010-7444-5555");
        typed["regdatess3"] = "11:30";
        typed["memo"] = "벨X]regdate 부탁";
        typed["timeeffect"] = "30";
        Order o{type, num, 0, "대기", typed, true};
        store({o});
        const std::string detail = type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php";
        const auto loads = [&] {
            int n = 0;
            for (const FakeRequest& r : server.requests())
                if (r.path == detail && r.field(type == 0 ? "TONum" : "deliverynum") == std::to_string(num)) ++n;
            return n;
        };
        for (int minutesLeft = 30; minutesLeft > 26; --minutesLeft) {
            o.fields["timeeffect"] = std::to_string(minutesLeft);
            store({o});
            poll(type);
        }
        EXPECT_EQ(loads(), 1);
        EXPECT_EQ(acceptances().count({type, num}), 0u);
        const QString told = (type == 0 ? QStringLiteral("포장 ") : QStringLiteral("배달 ")) + QString::number(num) +
                             QStringLiteral("번 주문은 고객이 입력한 내용 때문에 확인이 필요해 ");
        EXPECT_EQ(surface.notices.filter(told).size(), 1) << surface.notices.join(u'\n').toStdString();
        // The customer's text changed: loaded again, and now accepted.
        o.fields["memo"] = "빨리요";
        store({o});
        poll(type);
        EXPECT_EQ(loads(), 2);
        EXPECT_EQ(acceptances().count({type, num}) ? acceptances().at({type, num}) : 0, 1);
    }
}

// A table over both polls: customers type waiting records, with a phone and times that are not
// the order's, in the numbers of orders the poll accepted and printed before, of one accepted
// elsewhere whose bill it printed, of orders finished, picked up (departed), cancelled and
// refused, of yesterday's, of one placed since (found and accepted now), and of a number no order
// holds; a typer's memo holds a record tag that leaves a piece of its record without a number;
// another types a second "num[…]" into its own record. The number no order holds is named as one
// a customer may have typed, never as an unread order; every notice of unread orders names at most a
// typer's own order, and counts nothing it does not name; the one notice of numbers a poll left unloaded for its list's count names only numbers the
// records give; every other notice names only a typer's order, each by its number, and each typer's
// order is accepted or named.
TEST_F(GeneratedPolls, EachPollNamesOnlyTheOrdersNothingWasDoneWith) {
    int unreadNotices = 0, named = 0, wrong = 0;
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type == 0 ? "takeout" : "delivery");
        const int base = 40000 + 1000 * type;
        const int acted = base + 1, billed = base + 2, finished = base + 3, pickedUp = base + 4, cancelled = base + 5,
                  refused = base + 6, yesterdayDone = base + 7, yesterdayWaiting = base + 8, found = base + 9, none = base + 99;
        const std::string today = day(0), yesterday = day(1);
        const auto honest = [&](int num, int daysAgo, const std::string& state) {
            return Order{type, num, daysAgo, state, orderFields(day(daysAgo), "11:00", "010-7" + std::to_string(num % 1000 + 100) + "-2222")};
        };
        std::vector<Order> truth{honest(acted, 0, "대기"),
                                 honest(billed, 0, type == 0 ? "접수" : "수락"),
                                 honest(finished, 0, "완료"),
                                 honest(pickedUp, 0, type == 0 ? "픽업" : "출발"),
                                 honest(cancelled, 0, "취소"),
                                 honest(refused, 0, "거절"),
                                 honest(yesterdayDone, 1, "완료"),
                                 honest(yesterdayWaiting, 1, "대기")};
        g_OrderPolling.g_FirstPoll = {};
        store(truth);
        poll(type);
        {
            PrintSpoolRunner runner(PrintSpoolJob, {});
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
        }
        const std::pair<int, int> actedKey{type, acted}, billedKey{type, billed};
        ASSERT_EQ(acceptances()[actedKey], 1);
        ASSERT_EQ(printed().count(billedKey), 1u);
        // The customers type; one more order comes.
        truth.push_back(honest(found, 0, "대기"));
        std::set<int> typers;
        int typer = base + 30;
        for (const int victim : {acted, billed, finished, pickedUp, cancelled, refused, yesterdayDone, yesterdayWaiting, found, none}) {
            Order t = honest(++typer, 0, "대기");
            t.typer = true;
            t.fields["memo"] = "x]memo</menurzzs><menurzzs>" + tagged("num", std::to_string(victim)) + tagged("YN", "대기") +
                               tagged("phone", "010-0000-1234") + tagged("regdates", day(-3)) + tagged("regdatess", day(-3)) +
                               tagged("regdatess3", "03:07") + "memo[x";
            truth.push_back(t);
            typers.insert(typer);
        }
        Order fragment = honest(base + 20, 0, "대기");
        fragment.typer = true;
        fragment.fields["memo"] = "<menurzzs>시작";
        Order second = honest(base + 21, 0, "대기");
        second.typer = true;
        second.fields["memo"] = "x]memo " + tagged("num", std::to_string(found)) + " " + tagged("YN", "대기") + " memo[x";
        truth.push_back(fragment);
        truth.push_back(second);
        typers.insert({fragment.num, second.num});
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        const auto acceptedBefore = acceptances();
        store(truth);
        for (int round = 0; round < 2; ++round) {
            poll(type);
            PrintSpoolRunner runner(PrintSpoolJob, {});
            while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
            }
            QCoreApplication::processEvents();
        }
        const QString all = surface.notices.join(u'\n');
        static const QRegularExpression number(QStringLiteral("([0-9]+)번"));
        // The list counts fewer orders than its records give numbers (two typed ones are of
        // yesterday's orders, one of none): those a poll did not load are named as not loaded,
        // and a later poll loads them in the room the orders it handled left.
        QStringList notLoaded;
        std::set<int> typed(typers.begin(), typers.end());
        typed.insert({acted, billed, finished, pickedUp, cancelled, refused, yesterdayDone, yesterdayWaiting, found, none});
        for (const QString& notice : surface.notices)
            if (const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeOf(notice)) {
                notLoaded << capped->numbers;
                for (const QString& n : capped->numbers) EXPECT_TRUE(typed.count(n.toInt())) << n.toStdString() << " named:\n" << all.toStdString();
            }
        // The number no order holds is named as one a customer may have typed (unless not loaded
        // when a notice was told), never as an unread order.
        bool noneNamed = notLoaded.contains(QString::number(none));
        for (const QString& notice : surface.notices) {
            if (CappedLoadsNoticeOf(notice)) continue;
            if (const std::optional<CappedLoadsNotice> typedNos = TypedNumbersNoticeIn(notice)) {
                noneNamed = noneNamed || typedNos->numbers.contains(QString::number(none));
                for (const QString& n : typedNos->numbers) {
                    ++named;
                    wrong += n.toInt() != none;
                    EXPECT_EQ(n.toInt(), none) << all.toStdString();
                }
                continue;
            }
            if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notice)) {
                ++unreadNotices;
                // Only a typer's own order nothing was done with.
                for (const QString& n : unread->numbers) {
                    ++named;
                    const bool right = typers.count(n.toInt()) > 0;
                    wrong += !right;
                    EXPECT_TRUE(right) << n.toStdString() << " named:\n" << all.toStdString();
                }
                EXPECT_EQ(unread->nameless(), 0) << all.toStdString();
                continue;
            }
            for (auto it = number.globalMatch(notice); it.hasNext();) {
                const int n = it.next().captured(1).toInt();
                ++named;
                if (!typers.count(n)) ++wrong;
                EXPECT_TRUE(typers.count(n)) << n << " named:\n" << all.toStdString();
            }
        }
        EXPECT_TRUE(noneNamed) << all.toStdString();
        auto accepted = acceptances();
        for (const auto& [key, n] : acceptedBefore) accepted[key] -= n;
        const std::pair<int, int> foundKey{type, found};
        EXPECT_EQ(accepted[foundKey], 1);
        for (const int t : {fragment.num, second.num}) {
            const std::pair<int, int> key{type, t};
            EXPECT_TRUE(accepted[key] == 1 || all.contains(QString::number(t) + QStringLiteral("번"))) << t << ":\n"
                                                                                                      << all.toStdString();
        }
    }
    std::cout << "[ poll notices ] " << unreadNotices << " unread notices, " << named << " numbers named, "
              << wrong << " wrongly" << std::endl;
}

// One customer's memo types whole copies of records (1, 3, 6 or 40: of its own order's or of
// another's, in numbers no order holds or in real orders' numbers, running its value on or ending
// and opening it again) among 20 orders of today, most of them waiting, on both polls and in every
// form the server writes its records in. The first poll accepts every other waiting order, loads no
// more own replies than the list counts and the few beyond it, and accepts or names the typer;
// sixteen thousand copies cost no waiting order its acceptance either. The same where the server
// writes the memo last in each record, and where an honest list counts fewer orders than it lists.
TEST_F(GeneratedPolls, TypedCopiesOfRecordsCostNoHonestOrderItsAcceptance) {
    static const std::vector<std::string> takeoutStates{"대기", "대기", "대기", "접수", "준비", "완료"};
    static const std::vector<std::string> deliveryStates{"대기", "대기", "대기", "수락", "출발", "완료"};
    int setups = 0, waiting = 0, acceptedFirst = 0, copies = 0, typersAccepted = 0, typersNamed = 0, mostLoads = 0;
    int bigWaiting = 0, bigAccepted = 0, bigLoads = 0;
    int round = 0;
    int lastWaiting = 0, lastAccepted = 0, lowerWaiting = 0, lowerAccepted = 0, lastLoads = 0, lowerLoads = 0;
    // How: 0 its value running on over them, 1 ended and opened again after them, 2 ended before them.
    // `memoLast`: the server writes the memo last in each record (before the number, where that is
    // last). `counts`: the list counts fewer orders than it lists (FakeServer::setCountsBelowRecords).
    const auto setup = [&](int type, int k, const ListForm& form, bool own, bool realNumber, int how, bool big,
                           bool memoLast = false, const std::string& counts = {}) {
        ++round;
        const int base = 80000 + round * 100;
        std::vector<Order> truth;
        for (int i = 0; i < 20; ++i) {
            Order o{type, base + i * 2, 0, (type == 0 ? takeoutStates : deliveryStates)[size_t(i) % takeoutStates.size()],
                    orderFields(day(0), "11:" + std::to_string(10 + i), "010-7" + std::to_string(100 + i) + "-5555")};
            for (const auto& field : o.fields)
                if (!memoLast || field.first != "memo") o.listOrder.push_back(field.first);
            if (memoLast) o.listOrder.push_back("memo");
            if (form.number == ListForm::Number::AfterMemo)
                o.listOrder.insert(std::find(o.listOrder.begin(), o.listOrder.end(), "memo") + 1, "num");
            if (form.number == ListForm::Number::Last) o.listOrder.push_back("num");
            if (form.number != ListForm::Number::First) o.fields["num"] = std::to_string(o.num);
            o.spaced = form.spaced;
            truth.push_back(o);
        }
        const size_t typerAt = size_t(round) % truth.size();
        Order& typer = truth[typerAt];
        const Order& copied = own ? typer : truth[(typerAt + 7) % truth.size()];
        store(truth);
        const std::string record = recordOf(type, copied.num);
        std::string typed = how == 0 ? "부탁해요" : "x]memo";
        for (int i = 0; i < k; ++i)
            typed += "</menurzzs><menurzzs>" +
                     (realNumber ? record : RecordInNumber(record, copied.num, big ? 5000000 + i : base + 50 + i));
        if (k > 0) {
            typer.fields["memo"] = typed + (how == 1 ? "</menurzzs><menurzzs>memo[x" : "</menurzzs><menurzzs>끝");
            typer.typer = true;
        }
        store(truth);
        server.setCountsBelowRecords(counts);
        g_OrderPolling.g_FirstPoll = {};
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        const auto acceptedBefore = acceptances();
        const std::string detail = type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php";
        const int before = server.requestCount(detail);
        poll(type);
        const int loads = server.requestCount(detail) - before;
        server.setCountsBelowRecords({});
        EXPECT_LE(loads, int(truth.size()) + kOwnLoadAllowance);
        auto accepted = acceptances();
        for (const auto& [key, n] : acceptedBefore) accepted[key] -= n;
        const QString all = surface.notices.join(u'\n');
        int wanted = 0, got = 0;
        for (const Order& o : truth) {
            if (o.typer || o.state != "대기") continue;
            ++wanted;
            const int times = accepted[{type, o.num}];
            got += times == 1;
            EXPECT_EQ(times, 1) << o.num << " not accepted at the first poll:\n" << all.toStdString();
            EXPECT_FALSE(all.contains(QString::number(o.num) + QStringLiteral("번"))) << all.toStdString();
        }
        if (memoLast) {
            lastWaiting += wanted;
            lastAccepted += got;
            lastLoads = std::max(lastLoads, loads);
        }
        if (!counts.empty()) {
            lowerWaiting += wanted;
            lowerAccepted += got;
            lowerLoads = std::max(lowerLoads, loads);
        }
        const bool typerAccepted = accepted[{type, typer.num}] == 1;
        const bool typerNamed = all.contains(QString::number(typer.num) + QStringLiteral("번"));
        if (typer.state == "대기" && k > 0) EXPECT_TRUE(typerAccepted || typerNamed) << "the typer " << typer.num << ":\n" << all.toStdString();
        if (memoLast || !counts.empty()) return;
        if (big) {
            bigWaiting += wanted;
            bigAccepted += got;
            bigLoads = std::max(bigLoads, loads);
            return;
        }
        ++setups;
        waiting += wanted;
        acceptedFirst += got;
        copies += k;
        typersAccepted += typer.state == "대기" && typerAccepted;
        typersNamed += typer.state == "대기" && !typerAccepted && typerNamed;
        mostLoads = std::max(mostLoads, loads);
    };
    unsigned variant = 0;
    for (const int k : {1, 3, 6, 40})
        for (const ListForm& form : kListForms) {
            ++variant;
            const int type = int(variant % 2);
            const bool own = variant / 2 % 2 == 1, realNumber = variant / 4 % 2 == 1;
            const int how = int((variant + variant / 8) % 3);
            SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout, " : "delivery, ") << k << " copies, " << form.name
                                            << (own ? ", its own" : ", another's") << (realNumber ? ", a real number" : ", numbers no order holds")
                                            << (how == 0 ? ", its value running on" : how == 1 ? ", its value reopened" : ", its value ended before them"));
            setup(type, k, form, own, realNumber, how, false);
        }
    // The memo written last in each record, the number first or after it.
    for (const int k : {3, 40})
        for (const ListForm& form : {kListForms[0], kListForms[4]}) {
            ++variant;
            const int type = int(variant % 2), how = int(variant % 3);
            SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout, " : "delivery, ") << k << " copies, the memo last, "
                                            << form.name << ", how " << how);
            setup(type, k, form, variant / 2 % 2 == 1, false, how, false, true);
        }
    // Honest lists that count fewer orders than they list.
    for (const std::string counts : {"0", " 5 ", "less"})
        for (const int type : {0, 1}) {
            SCOPED_TRACE(testing::Message() << (type == 0 ? "takeout" : "delivery") << ", counted as \"" << counts << '"');
            setup(type, 0, kListForms[0], false, false, 0, false, false, counts);
        }
    {
        SCOPED_TRACE("16,000 copies");
        setup(0, 16000, kListForms[0], false, false, 0, true);
    }
    std::cout << "[ typed copies ] " << setups << " polls of 20 orders with 1 to 40 typed copies (" << copies << " copies): "
              << acceptedFirst << " of " << waiting << " honest waiting orders accepted at the first poll; waiting typers "
              << typersAccepted << " accepted, " << typersNamed << " named; own loads at most " << mostLoads
              << " a poll for 20 listed orders" << std::endl;
    std::cout << "[ typed copies ] 16,000 copies: " << bigAccepted << " of " << bigWaiting << " honest waiting orders accepted at the first poll, "
              << bigLoads << " own loads" << std::endl;    std::cout << "[ typed copies ] the memo last: " << lastAccepted << " of " << lastWaiting
              << " honest waiting orders accepted at the first poll, own loads at most " << lastLoads
              << " a poll; lists counting fewer orders than they list: " << lowerAccepted << " of " << lowerWaiting
              << ", own loads at most " << lowerLoads << " a poll" << std::endl;
}

// Where the server writes the memo last in each record, a customer who ends their memo, types
// whole copies of a waiting order's record in numbers no order holds and leaves the server's
// closing alone after them leaves nothing that tells their record's head from the copies: each
// copy ties with the server's records on every key. However many it types, every waiting order is
// accepted within a few polls, none of which loads more own replies than the list counts orders and
// the few beyond them.
TEST_F(GeneratedPolls, TypedCopiesThatTieWithTheServersRecordsCostABoundedNumberOfPolls) {
    const int base = 90000;
    std::vector<Order> truth = waitingMemoLast(base, 20, 200);
    for (Order& o : truth) o.listOrder.insert(o.listOrder.begin(), {"num", "day", "YN"});
    store(truth);
    const std::string record = recordOf(0, base + 20);
    std::string typed = "x]memo";
    for (int i = 0; i < 400; ++i) typed += "</menurzzs><menurzzs>" + RecordInNumber(record, base + 20, base + 1000 + i);
    truth[2].fields["memo"] = typed + "</menurzzs><menurzzs>끝";
    truth[2].typer = true;
    store(truth);
    g_OrderPolling.g_FirstPoll = {};
    const auto acceptedBefore = acceptances();
    const std::string detail = "/Admin/TOstateload.php";
    int pollsToAcceptAll = 0;
    for (int round = 1; round <= 14 && !pollsToAcceptAll; ++round) {
        const int before = server.requestCount(detail);
        poll(0);
        EXPECT_LE(server.requestCount(detail) - before, int(truth.size()) + kOwnLoadAllowance);
        auto accepted = acceptances();
        for (const auto& [key, n] : acceptedBefore) accepted[key] -= n;
        bool all = true;
        for (const Order& o : truth) all = all && (o.typer || accepted[{0, o.num}] == 1);
        if (all) pollsToAcceptAll = round;
    }
    EXPECT_GT(pollsToAcceptAll, 0);
    // The orders before and after the run of copies come in at both ends, half the allowance each.
    EXPECT_LE(pollsToAcceptAll, 1 + (2 * int(truth.size()) + kOwnLoadAllowance - 1) / kOwnLoadAllowance);
    std::cout << "[ typed copies ] 400 copies tied with the server's records: every waiting order accepted by poll "
              << pollsToAcceptAll << std::endl;
}

// A customer's memo types k whole waiting records (k = 1, 200, 16,000), each in a number of no
// order with a phone, behind the records of four honest waiting orders and the typer's own, the
// list writing every record's number first or after the memo. However many it types, each poll
// loads at most one order's own reply for each of the five orders and the few beyond; every honest
// order is accepted once and gets its sheet and its bill; the typer's own order is accepted or
// named; and the typed records, which the typer's own reply holds, are named nowhere and cost no
// load at the next poll either.
TEST_F(GeneratedPolls, AMemoTypingManyRecordsCostsAtMostOneOwnLoadAListedOrder) {
    std::map<std::string, std::vector<int>> loadsOf;  // for the figures: "poll, k" → the loads of each field order
    int round = 0;
    for (int type = 0; type < 2; ++type) {
        SCOPED_TRACE(type == 0 ? "takeout" : "delivery");
        const std::string detail = type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php";
        for (const int k : {1, 200, 16000})
            for (const bool numAfter : {false, true}) {
                // Sixteen thousand in the server's own field order only: the other costs as much again.
                if (k > 200 && numAfter) continue;
                SCOPED_TRACE(testing::Message() << k << " records" << (numAfter ? ", the number after the memo" : ", the number first"));
                // Each round its own numbers: what the program remembers of one is no other's.
                ++round;
                const int base = 60000 + 10 * round, typedBase = 1000000 + 20000 * round;
                const int typer = base + 2;
                std::vector<Order> truth;
                for (int i = 1; i <= 5; ++i)
                    truth.push_back({type, base + i, 0, "대기", orderFields(day(0), "11:0" + std::to_string(i), "010-7" + std::to_string(100 + i) + "-3333")});
                std::string typed = "x]memo";
                for (int i = 0; i < k; ++i) {
                    const std::string num = tagged("num", std::to_string(typedBase + i));
                    const std::string rest = tagged("YN", "대기") + tagged("phone", "010-0000-1234");
                    typed += "</menurzzs><menurzzs>" + (numAfter ? rest + num : num + rest);
                }
                truth[1].fields["memo"] = typed + "memo[x";
                truth[1].typer = true;
                if (numAfter)
                    for (Order& o : truth) o.fields["num"] = std::to_string(o.num);
                store(truth);
                g_OrderPolling.g_FirstPoll = {};
                while (DismissShownNotice()) {
                }
                surface.notices.clear();
                const auto acceptedBefore = acceptances();
                const int before = server.requestCount(detail);
                poll(type);
                const int loads = server.requestCount(detail) - before;
                loadsOf[std::string(type == 0 ? "takeout" : "delivery") + ", k = " + std::to_string(k)].push_back(loads);
                EXPECT_LE(loads, int(truth.size()) + kOwnLoadAllowance);
                PrintSpoolRunner runner(PrintSpoolJob, {});
                while (runner.Tick() != PrintSpoolRunner::Outcome::NoJob) {
                }
                QCoreApplication::processEvents();
                const QString all = surface.notices.join(u'\n');
                auto accepted = acceptances();
                for (const auto& [key, n] : acceptedBefore) accepted[key] -= n;
                const auto slips = printed();
                for (const Order& o : truth) {
                    const std::pair<int, int> key{type, o.num};
                    if (o.num == typer) {
                        EXPECT_TRUE(accepted[key] == 1 || all.contains(QString::number(typer) + QStringLiteral("번"))) << all.toStdString();
                        continue;
                    }
                    EXPECT_EQ(accepted[key], 1) << o.num << ":\n" << all.toStdString();
                    EXPECT_EQ(slips.count(key) ? slips.at(key) : QStringList(), (QStringList{"bill", "sheet"})) << o.num;
                }
                // The typed records are the typer's text, which its own reply holds: none is named
                // but the last, which carries the rest of the typer's record.
                if (k > 1)
                    for (const int i : {0, k - 2})
                        EXPECT_FALSE(all.contains(QString::number(typedBase + i) + QStringLiteral("번"))) << all.toStdString();
                // Nor loaded again at the next poll, the typer's order seen there already.
                const int again = server.requestCount(detail);
                poll(type);
                EXPECT_LE(server.requestCount(detail) - again, int(truth.size()) + kOwnLoadAllowance);
            }
    }
    PrintOwnLoadFigures(loadsOf, 5);
}

// The polls all day beside a memo of typed copies: twenty orders of today, most of them waiting,
// one customer's memo typing whole copies of records (an honest order's, its own order's, or in
// numbers no order holds) in one of four ways (its value running on over them, ended and opened
// again, ended before them, or its own record's other fields typed around them, so every record
// reads whole), its memo first, in the middle, last or anywhere in each record, the number first,
// after the memo or last. The server counts every order's minutes down between any two polls. The
// first poll accepts every honest waiting order once and loads no more than one own reply for each
// order and the few typed numbers; the polls after it (ten in all; three for two thousand copies)
// cost at most one own load each; no notice names a typed number as an unread order, in any poll.
TEST_F(GeneratedPolls, TypedCopiesCostTheirLoadsOnceAcrossPollsWhileTheMinutesCountDown) {
    struct Case {
        int type, form, memoAt, numberAt, copies, k;
    };
    static const char* const forms[] = {"its value running on", "its value reopened", "its value ended before them",
                                        "its own fields typed around them"};
    static const char* const memoAt[] = {"the memo first", "the memo in the middle", "the memo last", "each record its own order"};
    static const char* const numberAt[] = {"the number first", "the number after the memo", "the number last"};
    static const char* const copyKinds[] = {"copies of an honest order", "copies of its own order", "copies in numbers no order holds"};
    std::vector<Case> table;
    for (unsigned v = 0; v < 8; ++v) table.push_back({int(v % 2), int(v % 4), int(v / 2 % 4), int((v + v / 4) % 3), int(v % 3), 200});
    table.push_back({0, 3, 3, 1, 2, 2000});
    // The memo first of all: every copy begins as the typer's tail does.
    table.push_back({1, 1, 0, 1, 2, 200});
    table.push_back({0, 1, 0, 2, 2, 200});
    int lists = 0, waiting = 0, acceptedFirst = 0, laterLoads = 0, mostLater = 0, typedNamed = 0;
    std::map<int, std::vector<int>> loadsByCopies;
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << (c.type == 0 ? "takeout, " : "delivery, ") << c.k << " " << copyKinds[c.copies] << ", "
                                        << forms[c.form] << ", " << memoAt[c.memoAt] << ", " << numberAt[c.numberAt]);
        ++lists;
        const int base = 70000 + lists * 100;
        std::mt19937 random(static_cast<unsigned>(lists));
        std::vector<Order> truth;
        for (int i = 0; i < 20; ++i) {
            Order o{c.type, base + i * 2, 0, i % 4 == 3 ? (c.type == 0 ? "접수" : "수락") : "대기",
                    orderFields(day(0), "11:" + std::to_string(10 + i), "010-7" + std::to_string(300 + i) + "-5555")};
            o.fields["timeeffect"] = "40";
            std::vector<std::string> names;
            for (const auto& field : o.fields)
                if (field.first != "memo") names.push_back(field.first);
            if (c.memoAt == 3) std::shuffle(names.begin(), names.end(), random);
            const size_t at = c.memoAt == 0 ? 0 : c.memoAt == 1 ? names.size() / 2 : c.memoAt == 2 ? names.size()
                                                                                  : size_t(random() % (names.size() + 1));
            names.insert(names.begin() + qsizetype(at), "memo");
            o.listOrder = names;
            const auto memo = std::find(o.listOrder.begin(), o.listOrder.end(), "memo");
            if (c.numberAt == 0) o.listOrder.insert(o.listOrder.begin(), "num");
            if (c.numberAt == 1) o.listOrder.insert(memo + 1, "num");
            if (c.numberAt == 2) o.listOrder.push_back("num");
            o.fields["num"] = std::to_string(o.num);
            truth.push_back(o);
        }
        const size_t typerAt = 4 + size_t(lists) % 12;
        Order& typer = truth[typerAt];
        const Order& copied = c.copies == 1 ? typer : truth[(typerAt + 7) % truth.size()];
        store(truth);
        const std::string record = recordOf(c.type, copied.num), own = recordOf(c.type, typer.num);
        std::vector<std::string> copies;
        QStringList typedNumbers;
        for (int i = 0; i < c.k; ++i) {
            if (c.copies == 2) typedNumbers << QString::number(base + 50 + i);
            copies.push_back(c.copies == 2 ? RecordInNumber(record, copied.num, base + 50 + i) : record);
        }
        std::string typed;
        if (c.form == 3) {
            const size_t from = own.find("memo["), to = own.find("]memo", from);
            typed = "x]memo" + own.substr(to + 5);
            for (const std::string& r : copies) typed += "</menurzzs><menurzzs>" + r;
            typed += "</menurzzs><menurzzs>" + own.substr(0, from) + "memo[x";
        } else {
            typed = c.form == 0 ? "부탁해요" : "x]memo";
            for (const std::string& r : copies) typed += "</menurzzs><menurzzs>" + r;
            typed += c.form == 1 ? "</menurzzs><menurzzs>memo[x" : "</menurzzs><menurzzs>끝";
        }
        typer.fields["memo"] = typed;
        typer.typer = true;
        g_OrderPolling.g_FirstPoll = {};
        const auto acceptedBefore = acceptances();
        const std::string detail = c.type == 0 ? "/Admin/TOstateload.php" : "/Admin/deliveryorderload.php";
        std::vector<int> loads;
        // Ten polls, and three of a list of thousands (each poll reads it whole).
        const int polls = c.k > 1000 ? 3 : 10;
        for (int poll = 0; poll < polls; ++poll) {
            // The server counts the minutes down.
            for (Order& o : truth) o.fields["timeeffect"] = std::to_string(40 - poll);
            store(truth);
            while (DismissShownNotice()) {
            }
            surface.notices.clear();
            const int before = server.requestCount(detail);
            this->poll(c.type);
            loads.push_back(server.requestCount(detail) - before);
            const QString all = surface.notices.join(u'\n');
            if (poll == 0) {
                // One load for each order the list gives at most, and the few typed numbers loaded
                // beside the typer's own (three) or in place of nothing (four).
                EXPECT_LE(loads.back(), int(truth.size()) + 3 + 4) << "the first poll";
                auto accepted = acceptances();
                for (const auto& [key, n] : acceptedBefore) accepted[key] -= n;
                for (const Order& o : truth) {
                    if (o.typer || o.state != "대기") continue;
                    ++waiting;
                    const int times = accepted[std::make_pair(c.type, o.num)];
                    acceptedFirst += times == 1;
                    EXPECT_EQ(times, 1) << o.num << " not accepted at the first poll:\n" << all.toStdString();
                }
                // The server moved the orders it accepted on: the list says so from here on.
                for (Order& o : truth)
                    if (!o.typer && o.state == "대기") o.state = c.type == 0 ? "접수" : "수락";
            } else {
                EXPECT_LE(loads.back(), 1) << "poll " << poll + 1 << ":\n" << all.toStdString();
                laterLoads += loads.back();
                mostLater = std::max(mostLater, loads.back());
            }
            if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(all)) {
                for (const QString& n : unread->numbers)
                    if (typedNumbers.contains(n)) {
                        ++typedNamed;
                        ADD_FAILURE() << "poll " << poll + 1 << " names the typed " << n.toStdString() << ":\n" << all.toStdString();
                        break;
                    }
            }
        }
        std::vector<int>& most = loadsByCopies[c.k];
        most.resize(std::max(most.size(), loads.size()));
        for (size_t i = 0; i < loads.size(); ++i) most[i] = std::max(most[i], loads[i]);
    }
    std::cout << "[ typed copies over time ] " << table.size() << " lists polled ten times (three for two thousand copies), the minutes counted down before each: "
              << acceptedFirst << " of " << waiting << " honest waiting orders accepted at the first poll; own loads after it at most "
              << mostLater << " a poll (" << laterLoads << " in all); " << typedNamed << " notices naming a typed number" << std::endl;
    for (const auto& [k, most] : loadsByCopies) {
        std::cout << "[ typed copies over time ] " << k << " copies, the most own loads at each poll:";
        for (const int n : most) std::cout << ' ' << n;
        std::cout << std::endl;
    }
}

// A customer's memo types two hundred waiting records in numbers no order holds inside its value,
// and its own reply comes back empty, so nothing settles them. The poll accepts every honest
// waiting order and queues its sheet and bill while the loads of those numbers are still out (the
// server holds them), and loads four of them after, naming the rest.
TEST_F(GeneratedPolls, APollAcceptsAndQueuesEveryOrderBeforeItLoadsANumberOnlyTypedTextGives) {
    const int base = 93000;
    std::vector<Order> truth = waitingMemoLast(base, 10, 400);
    for (Order& o : truth) o.listOrder.push_back("num");
    store(truth);
    const std::string record = recordOf(0, base + 8);
    std::string typed = "부탁해요";
    std::set<std::string> typedNumbers;
    for (int i = 0; i < 200; ++i) {
        typed += "</menurzzs><menurzzs>" + RecordInNumber(record, base + 8, base + 500 + i);
        typedNumbers.insert(std::to_string(base + 500 + i));
    }
    truth[3].fields["memo"] = typed + "</menurzzs><menurzzs>끝";
    truth[3].typer = true;
    store(truth);
    const std::string detail = "/Admin/TOstateload.php";
    // The typer's own reply comes back empty.
    server.answerEmpty(detail, "TONum", {std::to_string(truth[3].num)});
    server.holdValues(detail, "TONum", typedNumbers);
    const size_t asked = server.requests().size();
    g_OrderPolling.g_FirstPoll = {};
    int acceptedWhileHeld = -1, queuedWhileHeld = -1;
    WhenReady(
        [&] {
            const std::vector<FakeRequest> requests = server.requests();
            for (size_t q = asked; q < requests.size(); ++q)
                if (requests[q].path == detail && typedNumbers.count(requests[q].field("TONum"))) return true;
            return false;
        },
        [&] {
            acceptedWhileHeld = queuedWhileHeld = 0;
            const auto accepted = acceptances();
            QSet<QString> queued;
            for (const QString& name : QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files))
                queued.insert(ParseSpoolJobName(name).orderNo + u'/' + QString::number(ParseSpoolJobName(name).slipKind));
            for (const Order& o : truth) {
                if (o.typer) continue;
                acceptedWhileHeld += accepted.count({0, o.num}) ? accepted.at({0, o.num}) : 0;
                queuedWhileHeld += queued.contains(QString::number(o.num) + QStringLiteral("/0")) &&
                                   queued.contains(QString::number(o.num) + QStringLiteral("/1"));
            }
            server.holdValues(detail, "TONum", {});
        });
    poll(0);
    EXPECT_EQ(acceptedWhileHeld, 9);
    EXPECT_EQ(queuedWhileHeld, 9);
    int typedLoads = 0;
    const std::vector<FakeRequest> requests = server.requests();
    for (size_t q = asked; q < requests.size(); ++q) typedLoads += requests[q].path == detail && typedNumbers.count(requests[q].field("TONum"));
    EXPECT_EQ(typedLoads, 4);
    const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeIn(surface.notices.join(u'\n'));
    ASSERT_TRUE(capped.has_value()) << surface.notices.join(u'\n').toStdString();
    EXPECT_EQ(capped->count, 196);
}

}  // namespace generated_polls_test
