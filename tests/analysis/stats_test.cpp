/*
 * Tests the visit statistics from the database up to the window. A fixture writes order rows into
 * the analysis database, RunVisitSearch groups a period of them by customer, and StatsFigures
 * turns the result into captions. SendCouponMessage is tried first by itself and then through the
 * window, against a fake server that keeps the requests and with message boxes whose answers are
 * set beforehand. The window reads g_Analysis and g_Points, so the fixtures set these before it
 * opens, and they end background work before the server and folder go away.
 */
#include "analysis/analysis_db.h"
#include "analysis/analysis_state.h"
#include "analysis/coupon_message.h"
#include "analysis/stats_export.h"
#include "analysis/stats_queries.h"
#include "analysis/ui/frm_stats.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/ui/grid.h"
#include "common/ui/picture_button.h"
#include "fake_server/endpoints_analysis.h"
#include "fake_server/endpoints_login.h"
#include "points/coupons.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/grid_mouse.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"
#include "support/request_waits.h"
#include "support/screenshot.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <climits>

#include <sys/stat.h>

namespace stats_test {

// One order row of a fixture table, in insertion order.
struct StatsOrder {
    const char* day;
    // Its first character decides what fill() writes: with a leading 0 the row belongs to a
    // regular member, otherwise to an unregistered customer.
    const char* phone;  // the customer key (an order number when the order had no phone)
    const char* name;
    // Stored just for 포장 and 배달; the tables of the other kinds get no amount.
    qint64 amount = 0;
    // A stem to which fill() appends 1, 2 and 3, so 라 becomes the regions 라1, 라2 and 라3. It is
    // used for 배달 alone.
    const char* region = "";
};

// The analysis database of the program folder, filled with fixture rows; the first visit
// and the visit count of each key derived as the start-up copy derives them.
class StatsDbFixture : public FakeServerFolder {
protected:
    // The base class comes first because the database is created inside the folder it sets up. The
    // globals are reset so that counts left by an earlier test can't leak in.
    void SetUp() override {
        FakeServerFolder::SetUp();
        SetHttpTimeoutsOverride(kPatientRequestWaits);
        // Creates the tables that fill() inserts into; it makes no order rows.
        ASSERT_TRUE(EnsureAnalysisTemplate(AnalysisDatabasePath()));
        g_Analysis = AnalysisGlobals{};
    }
    void TearDown() override {
        // Background work has to end while the server and the folder still exist, so the base
        // class is torn down last.
        EndBackgroundWork();
        SetHttpTimeoutsOverride(std::nullopt);
        FakeServerFolder::TearDown();
    }
    // Inserts the rows in the order given, which matters because a search takes a customer's
    // details from the first row inserted within the period. The derived columns are filled
    // afterwards, once the customers' rows are all there.
    void fill(const QString& table, const QList<StatsOrder>& orders) {
        {
            // The block around the connection makes db and q go out of scope before removeDatabase
            // is called; Qt wants no open handle on a connection that is being removed.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("stats-fixture"));
            db.setDatabaseName(AnalysisDatabasePath());
            ASSERT_TRUE(db.open());
            QSqlQuery q(db);
            // These two flags steer the column list, the placeholders and the bound values alike.
            // Values are bound by position, so the three places must keep the same conditions in
            // the same order: 11 values as a base, 12 for 포장 and 15 for 배달.
            const bool amount = table == QStringLiteral("포장") || table == QStringLiteral("배달");
            const bool regions = table == QStringLiteral("배달");
            int n = 0;
            for (const StatsOrder& o : orders) {
                const QString phone = QString::fromUtf8(o.phone);
                // A customer's number begins with 0; an order number keys an order without one.
                const bool member = phone.startsWith(u'0');
                // Member rows are numbered 9001, 9002 and so on within one call. A row without a
                // phone uses its order number for both NUM and the key.
                const QString num = member ? QString::number(9000 + ++n) : phone;
                QString sql = QStringLiteral(
                    "INSERT INTO %1 (NUM, 방문일, cPhoneT, cNum, cNameT, cLevelT, cSexT, cAgeT, cBirthdayT, cMemoT, cKindT");
                if (amount) sql += QStringLiteral(", 금액");
                if (regions) sql += QStringLiteral(", 지역1, 지역2, 지역3");
                sql += QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?");
                if (amount) sql += QStringLiteral(", ?");
                if (regions) sql += QStringLiteral(", ?, ?, ?");
                // The table name is put in as text, since SQL placeholders can stand for values
                // but not for names.
                ASSERT_TRUE(q.prepare(sql.arg(table) + QLatin1Char(')')));
                q.addBindValue(num);
                q.addBindValue(QString::fromUtf8(o.day));
                q.addBindValue(phone);
                // The member number is 1000 plus the last two digits of the phone, so 01011112222
                // belongs to member 1022. Unregistered customers get a null.
                q.addBindValue(member ? QVariant(1000 + phone.right(2).toInt()) : QVariant());
                q.addBindValue(QString::fromUtf8(o.name));
                q.addBindValue(member ? QStringLiteral("VIP") : QStringLiteral("(미)"));
                q.addBindValue(QStringLiteral("여"));
                q.addBindValue(QStringLiteral("33"));
                q.addBindValue(QStringLiteral("0101"));
                q.addBindValue(QString::fromUtf8(o.name) + QStringLiteral("메모"));
                q.addBindValue(member ? QStringLiteral("정회원") : QStringLiteral("미등록"));
                if (amount) q.addBindValue(o.amount);
                if (regions)
                    for (int i = 1; i <= 3; ++i) q.addBindValue(QString::fromUtf8(o.region) + QString::number(i));
                ASSERT_TRUE(q.exec()) << q.lastError().text().toStdString();
            }
            // The alias o keeps the inner rows apart from the row being updated; arg() replaces
            // each %1 with the table name. For 01033334444 in fillMarch this gives 2024-01-01 as
            // the first visit and 3 as the count.
            ASSERT_TRUE(q.exec(QStringLiteral("UPDATE %1 SET 최초방문일 = (SELECT MIN(방문일) FROM %1 AS o WHERE o.cPhoneT = "
                                              "%1.cPhoneT), 총방문수 = (SELECT COUNT(*) FROM %1 AS o WHERE o.cPhoneT = %1.cPhoneT)")
                                   .arg(table)));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("stats-fixture"));
    }
    // Customers of March 2024: a returning one, one whose first row of the period is not its
    // earliest day (and who came before the period too), a new one without a name, and an
    // order without a phone number.
    void fillMarch(const QString& table) {
        // Five of the eight rows lie in March and belong to four customers. The rows on 31 March
        // and 1 April stand on either side of the period's end, and the amounts 7000 and 9999 from
        // before March would show up in a sum that ignored the period.
        fill(table, {{"2024-03-05", "01011112222", "하나", 1000, "가"},
                     {"2024-02-01", "01011112222", "하나전", 7000, "나"},
                     {"2024-01-01", "01033334444", "기간전", 9999, "다"},
                     {"2024-03-10", "01033334444", "나중날", 1000, "라"},
                     {"2024-03-03", "01033334444", "앞날", 2500, "마"},
                     {"2024-03-20", "050755556666", "", 400, "바"},
                     {"2024-03-31", "3000123", "손님", 800, "사"},
                     {"2024-04-01", "01077778888", "다음달", 100, "아"}});
    }
    // readAll() wants a file name, so the folder is cut off the log path.
    QString mainLog() const { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
    // Takes the place of real message boxes: a test queues the answers and reads back the texts
    // shown.
    ScopedMessageBox boxes;
};

const QDate kMarchFirst(2024, 3, 1);
const QDate kMarchLast(2024, 3, 31);

// ---- The searches ----

TEST_F(StatsDbFixture, EachKindGroupsThePeriodByCustomerWithFirstRowsAndFigures) {
    struct Case {
        const char* kind;
        const char* info;
    } cases[] = {{"예약", "검색된 회원 (확정, 완료 중): 4명"},
                 {"포장", "검색된 회원 (접수, 완료 중): 4명"},
                 {"웨이팅", "검색된 회원 (호출, 완료 중): 4명"},
                 {"배달", "검색된 회원 (수락, 완료 중): 4명"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const StatsKind* kind = FindStatsKind(QString::fromUtf8(c.kind));
        ASSERT_NE(kind, nullptr);
        fillMarch(QString::fromUtf8(kind->table));
        // The three numbers are the regular members, the associate members and the unregistered
        // customers. Their sum, 8, is the base of the percentages below.
        const VisitSearch s = RunVisitSearch(*kind, kMarchFirst, kMarchLast, AnalysisDatabasePath(), {5, 2, 1});
        ASSERT_TRUE(s.ok);
        ASSERT_EQ(s.rows.size(), 4);
        // The four customers stand in the order of their first March row. That is also the order
        // of their keys as text, so this data does not tell the two apart.
        const VisitRow& returning = s.rows[0];
        EXPECT_EQ(returning.phoneShown, QStringLiteral("010-1111-2222"));
        EXPECT_EQ(returning.name, QStringLiteral("하나"));
        EXPECT_TRUE(returning.returning);
        // One visit in March against two in total is what makes visitedOutside() true.
        EXPECT_EQ(returning.visits, QStringLiteral("1"));
        EXPECT_EQ(returning.totalVisits, QStringLiteral("2"));
        EXPECT_TRUE(returning.visitedOutside());
        // The first row of the period in insertion order, not the earliest day nor the
        // customer's row before the period.
        const VisitRow& first = s.rows[1];
        EXPECT_EQ(first.name, QStringLiteral("나중날"));
        EXPECT_EQ(first.memo, QStringLiteral("나중날메모"));
        EXPECT_EQ(first.memberNum, QStringLiteral("1044"));
        EXPECT_EQ(first.visits, QStringLiteral("2"));
        EXPECT_EQ(first.totalVisits, QStringLiteral("3"));
        EXPECT_TRUE(first.returning);
        // The March rows of 1000 and 2500 make 3500; the 9999 from January stays out. Kinds
        // without amounts give an empty text, not a zero.
        EXPECT_EQ(first.amount, kind->amount ? QStringLiteral("3500") : QString());
        // Like the name and the memo, the regions come from the first row of the period: 라, not 마.
        EXPECT_EQ(first.regions[0], kind->regions ? QStringLiteral("라1") : QString());
        EXPECT_EQ(first.regions[2], kind->regions ? QStringLiteral("라3") : QString());
        const VisitRow& fresh = s.rows[2];
        EXPECT_EQ(fresh.name, QStringLiteral("-"));
        EXPECT_FALSE(fresh.returning);
        EXPECT_FALSE(fresh.visitedOutside());
        EXPECT_FALSE(fresh.keyIsOrderNumber);
        EXPECT_EQ(fresh.phoneShown, QStringLiteral("0507-5555-6666"));  // a virtual number, every digit
        const VisitRow& orderKey = s.rows[3];
        EXPECT_EQ(orderKey.phoneShown, QStringLiteral("3000123"));
        EXPECT_TRUE(orderKey.keyIsOrderNumber);
        EXPECT_EQ(orderKey.memberNum, QString());

        // The six figures are regular members, the others (2 + 1 = 3), customers found, visits,
        // new customers and returning ones. Five visits over the base of 8 give 62.5%, and two
        // customers give 25%.
        const auto f = StatsFigures(s);
        const QString captions[6] = {QStringLiteral("5 명"),         QStringLiteral("3 명"),
                                     QStringLiteral("4 명"),         QStringLiteral("5회 (62.5%)"),
                                     QStringLiteral("2명 (25%)"),    QStringLiteral("2명 (25%)")};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(f[size_t(i)].caption, captions[i]) << i;
        // The tag holds the bare number behind the caption, without unit or rate.
        EXPECT_EQ(f[3].tag, QStringLiteral("5"));
        EXPECT_EQ(StatsInfoLine(*kind, int(s.rows.size())), QString::fromUtf8(c.info));
    }
    EXPECT_EQ(FindStatsKind(QStringLiteral("주문")), nullptr);
}

TEST(StatsFiguresTest, RatesOverTheKnownCustomers) {
    // The rates are taken over the base and may pass 100%: 12 visits over 8 give 150%. One decimal
    // is kept unless it is zero, so 1234 over 5000, which is 24.68%, shows as 24.7% and 120 over
    // 200 as 60%. A base of 0 gives the spaced form ( 0% ) instead of a division.
    struct Case {
        qint32 base, rows, visits, fresh, returning;
        const char* visitCaption;
        const char* freshCaption;
        const char* rowsCaption;
    } cases[] = {
        {0, 2, 3, 1, 1, "3회 ( 0% )", "1명 ( 0% )", "2 명"},
        {8, 10, 12, 0, 10, "12회 (150%)", "0명 (0%)", "10 명"},
        {3, 1, 1, 1, 0, "1회 (33.3%)", "1명 (33.3%)", "1 명"},
        {200, 50, 120, 20, 30, "120회 (60%)", "20명 (10%)", "50 명"},
        {16, 1, 1, 1, 0, "1회 (6.3%)", "1명 (6.3%)", "1 명"},  // 6.25: the tie rounds away from zero
        {5000, 1234, 1234, 1234, 0, "1,234회 (24.7%)", "1,234명 (24.7%)", "1,234 명"},
    };
    for (const Case& c : cases) {
        VisitSearch s;
        s.ok = true;
        s.regular = c.base;
        s.associateFigure = 0;
        s.base = c.base;
        // The rows stay blank because just their number goes into the figures.
        s.rows.resize(c.rows);
        s.visitTotal = c.visits;
        s.newCount = c.fresh;
        s.returningCount = c.returning;
        const auto f = StatsFigures(s);
        EXPECT_EQ(f[2].caption, QString::fromUtf8(c.rowsCaption));
        EXPECT_EQ(f[3].caption, QString::fromUtf8(c.visitCaption));
        EXPECT_EQ(f[4].caption, QString::fromUtf8(c.freshCaption));
    }
    EXPECT_EQ(StatsRateText(50), QStringLiteral("50"));
    EXPECT_EQ(StatsRateText(12.5), QStringLiteral("12.5"));
}

TEST_F(StatsDbFixture, AnEmptyPeriodAndAnOverflowingBaseStillEndInTheSummary) {
    fillMarch(QStringLiteral("웨이팅"));
    const StatsKind& waiting = *FindStatsKind(QStringLiteral("웨이팅"));
    // The search succeeds with no rows, and the base of 4 is above zero, so the rate reads (0%)
    // without the inner spaces.
    const VisitSearch none = RunVisitSearch(waiting, QDate(2023, 1, 1), QDate(2023, 1, 31), AnalysisDatabasePath(), {4, 0, 0});
    EXPECT_TRUE(none.ok);
    const auto f = StatsFigures(none);
    EXPECT_EQ(f[2].caption, QStringLiteral("0 명"));
    EXPECT_EQ(f[3].caption, QStringLiteral("0회 (0%)"));
    EXPECT_EQ(f[5].caption, QStringLiteral("0명 (0%)"));

    // INT_MAX + 1 doesn't fit the 32-bit sum that forms the base. The search gives up with a log
    // line and leaves the figures unset, which is why the first caption is empty and the rates use
    // the form for a zero base.
    const VisitSearch over = RunVisitSearch(waiting, kMarchFirst, kMarchLast, AnalysisDatabasePath(), {INT_MAX, 1, 0});
    EXPECT_FALSE(over.ok);
    EXPECT_TRUE(over.rows.isEmpty());
    const auto g = StatsFigures(over);
    EXPECT_EQ(g[0].caption, QString());
    EXPECT_EQ(g[3].caption, QStringLiteral("0회 ( 0% )"));
    EXPECT_TRUE(mainLog().contains(QStringLiteral("e)frm통계->Load_웨이팅검색결과[Erl:=2, Eno:=6]\r\n   오버플로")));
}

TEST_F(StatsDbFixture, AMissingDatabaseIsLoggedAndGivesNoRows) {
    QFile::remove(AnalysisDatabasePath());
    const StatsKind& delivery = *FindStatsKind(QStringLiteral("배달"));
    const VisitSearch s = RunVisitSearch(delivery, kMarchFirst, kMarchLast, AnalysisDatabasePath(), {7, 1, 1});
    EXPECT_FALSE(s.ok);
    EXPECT_TRUE(s.rows.isEmpty());
    EXPECT_TRUE(mainLog().contains(QStringLiteral("E)frm통계->Load_배달검색결과 DB OPEN Error: '") + AnalysisDatabasePath() +
                                   QStringLiteral("'")));
    // The customer counts are filled in before the database is opened, so they survive the
    // failure: 7 regular members and 1 + 1 = 2 others. This differs from the overflow above, where
    // the counts are lost too.
    const auto f = StatsFigures(s);
    EXPECT_EQ(f[0].caption, QStringLiteral("7 명"));
    EXPECT_EQ(f[1].caption, QStringLiteral("2 명"));
    EXPECT_EQ(f[4].caption, QStringLiteral("0명 (0%)"));
}

TEST(StatsPeriodTest, OneMonthStartsTheDayAfterTheSameDayAMonthEarlier) {
    // A month back is clamped to the length of the shorter month: 31 March 2024 goes back to 29
    // February and one day on is 1 March. 15 May goes back to 15 April and so starts on 16 April.
    const std::pair<QDate, QDate> cases[] = {{QDate(2024, 3, 31), QDate(2024, 3, 1)},
                                             {QDate(2024, 5, 15), QDate(2024, 4, 16)},
                                             {QDate(2024, 1, 1), QDate(2023, 12, 2)},
                                             {QDate(2023, 3, 29), QDate(2023, 3, 1)}};
    for (const auto& [today, start] : cases) EXPECT_EQ(OneMonthPeriodStart(today), start) << today.toString().toStdString();
}

// ---- The coupon message ----

class CouponSendTest : public StatsDbFixture {
protected:
    // Of these six rows the first, second and last can be recipients. The third isn't ticked,
    // 123456789 is not accepted as a phone number, and the fifth is keyed by an order number. The
    // last phone also has nine digits, so the length alone doesn't decide.
    QList<CouponGridRow> rows() const {
        return {{QStringLiteral("1"), QStringLiteral("1001"), QStringLiteral("010-1234-5678"), false},
                {QStringLiteral("1"), QStringLiteral("1002"), QStringLiteral("010-2222-3333"), false},
                {QStringLiteral("0"), QStringLiteral("1003"), QStringLiteral("010-4444-5555"), false},
                {QStringLiteral("1"), QStringLiteral("1004"), QStringLiteral("123456789"), false},
                {QStringLiteral("1"), QStringLiteral(""), QStringLiteral("20240315000123"), true},
                {QStringLiteral("1"), QStringLiteral("1006"), QStringLiteral("02-555-6666"), false}};
    }
    // Stands in for the window: the label text and the switching of the wait sign are recorded
    // instead of shown, and alive answers true throughout, as if the window stayed open.
    bool send(const CouponSendInput& input) {
        CouponSendWindow window;
        window.showSelected = [this](const QString& t) { selected = t; };
        window.showWait = [this](bool on) { waits << on; };
        window.alive = [] { return true; };
        return SendCouponMessage(input, window);
    }
    // Sets the message credit that the fake server reports when SendCouponMessage asks for it.
    void credit(const char* points) {
        server.withStore([&](FakeStore& s) { LoginFake(s).smsPoint = points; });
    }
    QString selected;
    QList<bool> waits;
};

TEST_F(CouponSendTest, TheBodyCarriesRecipientsCouponAndTextOnce) {
    credit("1000");
    boxes.box.answers = {MsgResult::Yes};
    CouponSendInput in;
    in.rows = rows();
    in.text = QStringLiteral("안녕\r\nHi & bye");
    in.kindText = QStringLiteral("LMS");
    in.couponNumber = QStringLiteral("77");
    // The line ends differ from those of the message on purpose. In the coupon text just the line
    // feed becomes !줄!, so the carriage return stays, and one more !줄! is added at the end; in the
    // message the pair becomes a single !줄!.
    in.couponDescription = QStringLiteral("첫줄\r\n둘째줄\n");
    in.info = QStringLiteral("검색된 회원 (접수, 완료 중): 6명");
    EXPECT_TRUE(send(in));
    EXPECT_EQ(selected, QStringLiteral("선택된 회원: 3명"));
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("전송하시겠습니까?"), QStringLiteral("성공!")}));
    EXPECT_EQ(server.requestCount("/program/sendCouponSMS.php"), 1);
    const FakeRequest r = last("/program/sendCouponSMS.php");
    // The order and the number of the fields are part of the comparison. The 14 bytes are 4 for
    // the two Hangul syllables, 2 for the line break and 8 for Hi & bye, counted before the break
    // is replaced.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"ID", "sample"},
        {"PassWord", "sample"},
        {"bytec", "14"},
        {"sendphonetext", "b[1001]ba[01012345678]ab[1002]ba[01022223333]ab[1006]ba[025556666]a"},
        {"groupText", "검색된 회원 (접수, 완료 중): 6명"},
        {"couponNum", "77"},
        {"couponText", "첫줄\r!줄!둘째줄!줄!!줄!"},
        {"sendTEXT", "안녕!줄!Hi & bye"}};
    EXPECT_EQ(r.fields, expected);
    // Looks at the body as sent, where the coupon text is percent-encoded UTF-8; 첫 is EC B2 AB.
    EXPECT_TRUE(QString::fromStdString(r.rawBody).contains(QStringLiteral("&couponNum=77&couponText=%EC%B2%AB")));
    // The wait sign goes on once and is taken off again once the reply is in.
    EXPECT_EQ(waits, (QList<bool>{true, false}));
    EXPECT_TRUE(readAll(QFileInfo(LogFilePath(QStringLiteral("_WinHttp"))).fileName())
                    .contains(QStringLiteral("Send_문자() ... ResponseStr:\r\n성공")));
}

TEST_F(CouponSendTest, ChecksStopInOrderBeforeAnythingIsSent) {
    // The checks run in the order recipients, text, credit, question. The credit is not asked for
    // until the first two have passed, and the user is not asked until the credit is enough.
    struct Case {
        const char* name;
        QList<int> ticked;  // rows of rows() kept ticked
        const char* text;
        const char* kind;
        const char* points;
        QList<MsgResult> answers;
        QStringList boxesShown;
        bool creditAsked;
        bool sent;
    };
    const QString none = QStringLiteral("선택된 회원이 없습니다!");
    const QString noText = QStringLiteral("보낼 문자를 작성해 주세요!");
    const QString shortCredit = QStringLiteral("남은 문자가 모자랍니다!\r\n충전해 주세요.");
    const QString ask = QStringLiteral("전송하시겠습니까?");
    const QString ok = QStringLiteral("성공!");
    // With three recipients an SMS needs 60 points, 20 each, and an LMS 135, 45 each. The pairs
    // 60/59 and 135/134 mark the exact limits. In the first case both ticked rows are ones that
    // can't be recipients.
    const Case cases[] = {
        {"nobody", {3, 4}, "글", "SMS", "1000", {}, {none}, false, false},
        {"blanks", {0}, "   ", "SMS", "1000", {}, {noText}, false, false},
        {"SMS 60", {0, 1, 5}, "글", "SMS", "60", {MsgResult::Yes}, {ask, ok}, true, true},
        {"SMS 59", {0, 1, 5}, "글", "SMS", "59", {}, {shortCredit}, true, false},
        {"LMS 135", {0, 1, 5}, "글", "LMS", "135", {MsgResult::Yes}, {ask, ok}, true, true},
        {"LMS 134", {0, 1, 5}, "글", "LMS", "134", {}, {shortCredit}, true, false},
        {"no", {0}, "글", "SMS", "1000", {MsgResult::No}, {ask}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests, boxes and wait signs are cleared so that the counts below belong to this case
        // alone.
        server.clearRequests();
        boxes.box.reset();
        waits.clear();
        boxes.box.answers = c.answers;
        credit(c.points);
        CouponSendInput in;
        in.rows = rows();
        for (int i = 0; i < in.rows.size(); ++i) in.rows[i].tick = c.ticked.contains(i) ? QStringLiteral("1") : QStringLiteral("0");
        in.text = QString::fromUtf8(c.text);
        in.kindText = QString::fromUtf8(c.kind);
        in.couponNumber = QStringLiteral("x");
        EXPECT_EQ(send(in), c.sent);
        EXPECT_EQ(boxes.box.texts(), c.boxesShown);
        // One request for the credit is expected, also when the credit turns out short or the user
        // answers no.
        EXPECT_EQ(server.requestCount("/program/alramsavingLoading.php"), c.creditAsked ? 1 : 0);
        EXPECT_EQ(server.requestCount("/program/sendCouponSMS.php"), c.sent ? 1 : 0);
        if (!c.sent) {
            EXPECT_FALSE(waits.contains(true));
        }
    }
}

TEST_F(CouponSendTest, AReplyWithoutSuccessIsShownAsAFailure) {
    credit("1000");
    server.withStore([](FakeStore& s) { AnalysisFake(s).couponReply = ""; });
    boxes.box.answers = {MsgResult::Yes};
    CouponSendInput in;
    in.rows = rows();
    in.text = QStringLiteral("글");
    in.kindText = QStringLiteral("SMS");
    in.couponNumber = QStringLiteral("x");
    // The request does go out and is not repeated; the failure is judged from the reply.
    EXPECT_FALSE(send(in));
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("전송하시겠습니까?"), QStringLiteral("실패! 잠시후 다시 시도해주세요.")}));
    const FakeRequest r = last("/program/sendCouponSMS.php");
    EXPECT_EQ(r.field("couponNum"), "x");
    // With an empty description the added !줄! is what remains, and the coupon number x is passed
    // on unchanged.
    EXPECT_EQ(r.field("couponText"), "!줄!");
    EXPECT_EQ(server.requestCount("/program/sendCouponSMS.php"), 1);
}

// ---- The window ----

class StatsWindowTest : public StatsDbFixture {
protected:
    // The base class resets g_Analysis, so the counts have to be set after it. They give 5 + 2 + 1
    // = 8 as the base, the same as in the search test.
    void SetUp() override {
        StatsDbFixture::SetUp();
        g_Points = PointsGlobals{};
        // The second coupon has no description, so it must not appear in the box. The box entry
        // after 생일쿠폰 is therefore 음료쿠폰, the third of this list.
        g_Points.g_CouponList = {{QStringLiteral("생일쿠폰"), QString(), QStringLiteral("11"), QStringLiteral("생일\r\n축하\n")},
                                 {QStringLiteral("중지쿠폰"), QString(), QStringLiteral("12"), QString()},
                                 {QStringLiteral("음료쿠폰"), QString(), QStringLiteral("13"), QStringLiteral("음료 1잔\n")}};
        g_Analysis.g_RegularMemberCount = 5;
        g_Analysis.g_AssociateMemberCount = 2;
        g_Analysis.g_UnregisteredCount = {1, 1, 1, 1};
    }
    // The window goes first and pending events are run before the globals it reads are cleared and
    // the folder is removed.
    void TearDown() override {
        EndBackgroundWork();
        UnloadForm<frm통계>();
        QApplication::processEvents();
        g_Points = PointsGlobals{};
        StatsDbFixture::TearDown();
    }
    // The kind has to be set before show(), because the window takes its title from it while
    // opening. Running the events lets the activation finish before the test looks at the window.
    frm통계* open(const QString& kind) {
        frm통계* w = Form<frm통계>();
        w->m_FirstActivated = true;
        w->m_Kind = kind;
        w->show();
        QApplication::processEvents();
        return w;
    }
    // Button 3 starts the search over the two dates; it reads m_Kind anew, so a test can change
    // the kind between searches.
    void search(frm통계* w) {
        w->기간[0]->setDate(kMarchFirst);
        w->기간[1]->setDate(kMarchLast);
        w->CMD_Click(3);
    }
    // Holds today at 31 March 2024, on which the default period and the one-month button depend.
    TestClock clock{QDateTime(QDate(2024, 3, 31), QTime(12, 0))};
};

TEST_F(StatsWindowTest, OpensEmptyAndTheSearchFillsRowsColoursAndColumnsByKind) {
    // Both tables are filled because the window later changes from one kind to the other without
    // being opened again.
    fillMarch(QStringLiteral("배달"));
    fillMarch(QStringLiteral("예약"));
    frm통계* w = open(QStringLiteral("배달"));
    EXPECT_EQ(w->lblTitle->text(), QStringLiteral("배달 통계"));
    EXPECT_EQ(w->SPR->maxRows(), 0);
    EXPECT_EQ(w->SPR->maxCols(), 16);
    EXPECT_EQ(w->SPR->frozenCols(), 3);
    EXPECT_FALSE(w->SPR->isColVisible(1));
    EXPECT_EQ(w->SPR->headerPaint(), GridHeaderPaint::BoardGradient);
    // The default period is seven days with today included, 25 to 31 March.
    EXPECT_EQ(w->기간[0]->date(), QDate(2024, 3, 25));
    EXPECT_EQ(w->기간[1]->date(), QDate(2024, 3, 31));
    EXPECT_EQ(w->cob쿠폰->count(), 3);  // the coupon without a description is not offered
    EXPECT_EQ(w->cob쿠폰->itemText(2), QStringLiteral("음료쿠폰"));
    for (QLabel* l : w->lblNO) EXPECT_EQ(l->text(), QString());
    EXPECT_TRUE(mainLog().contains(QStringLiteral("  [frm통계→Form_Activate] Enter")));

    // "1달" on 31 March starts on 1 March; the list stays as it was.
    w->CMD_Click(2);
    EXPECT_EQ(w->기간[0]->date(), QDate(2024, 3, 1));
    EXPECT_EQ(w->SPR->maxRows(), 0);

    search(w);
    ASSERT_EQ(w->SPR->maxRows(), 4);
    // Cells are addressed by column, then row, counted from 1.
    EXPECT_EQ(w->SPR->text(5, 1), QStringLiteral("010-1111-2222"));
    EXPECT_EQ(w->SPR->text(10, 1), QStringLiteral("O"));
    EXPECT_EQ(w->SPR->text(10, 3), QString());
    // text() gives the stored value and displayText() the one with the thousands separator, so the
    // number stays usable for the export.
    EXPECT_EQ(w->SPR->text(9, 2), QStringLiteral("3500"));
    EXPECT_EQ(w->SPR->displayText(9, 2), QStringLiteral("3,500"));
    EXPECT_EQ(w->SPR->text(13, 2), QStringLiteral("라1"));
    // The two visit counts are coloured when they differ, as with 1 and 2 here. The third row has
    // the same count in both and stays black.
    EXPECT_EQ(w->SPR->cellFore(11, 1), QColor(0xC0, 0x00, 0xC0));
    EXPECT_EQ(w->SPR->cellFore(12, 1), QColor(0xC0, 0x00, 0xC0));
    EXPECT_EQ(w->SPR->cellFore(11, 3), QColor(Qt::black));
    EXPECT_TRUE(w->SPR->isColVisible(9));
    EXPECT_TRUE(w->SPR->isColVisible(14));
    EXPECT_EQ(w->lblNO[3]->text(), QStringLiteral("5회 (62.5%)"));
    EXPECT_EQ(w->lblNO[1]->property("tag").toString(), QStringLiteral("3"));
    EXPECT_EQ(w->lblInfo->text(), QStringLiteral("검색된 회원 (수락, 완료 중): 4명"));
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 0명"));
    ShootWindow(w, QStringLiteral("stats_search"));

    // Ticks: column 2 only, twice undoes; select all counts every ticked row.
    w->SPR_Click(2, 1);
    w->SPR_Click(2, 3);
    w->SPR_Click(2, 3);
    w->SPR_Click(3, 2);
    w->SPR_Click(2, 0);
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 1명"));
    // setChecked() doesn't emit clicked(), so the handler is called by hand.
    w->Chk전체선택->setChecked(true);
    w->Chk전체선택_Click();
    // The label counts ticks, so the customer keyed by an order number is included here although
    // no message can go to it.
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 4명"));
    w->SPR_Click(2, 4);
    // Unticking one row also clears the select-all box, since it would no longer be true.
    EXPECT_FALSE(w->Chk전체선택->isChecked());
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 3명"));

    // Another kind hides the sales and region columns.
    w->m_Kind = QStringLiteral("예약");
    // A new search replaces the list and drops the ticks, so the count returns to 0.
    search(w);
    EXPECT_FALSE(w->SPR->isColVisible(9));
    EXPECT_FALSE(w->SPR->isColVisible(13));
    EXPECT_EQ(w->SPR->text(9, 2), QString());
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 0명"));
    // An unknown kind searches nothing.
    w->m_Kind = QStringLiteral("기타");
    // This tick is the probe: it would be gone if the search below had refilled the list.
    w->SPR_Click(2, 1);
    search(w);
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 1명"));
}

TEST_F(StatsWindowTest, TheMessageCounterFollowsTextAndCoupon) {
    frm통계* w = open(QStringLiteral("포장"));
    // Up to 90 bytes a Hangul syllable counts 2 and a letter 1, so 45 syllables or 90 letters are
    // still an SMS. Beyond that the counter shows an escaped size of 5 per letter, hence 91
    // letters give 455 and 600 give 3000.
    struct Case {
        QString text;
        const char* counter;
        const char* kind;
    } cases[] = {
        {QString(45, QChar(0xAC00)), "90 Byte", "SMS"},
        {QString(90, QLatin1Char('a')), "90 Byte", "SMS"},
        {QString(91, QLatin1Char('a')), "455 Byte", "LMS"},
        {QString(600, QLatin1Char('a')), "3000 Byte", "LMS"},
    };
    for (const Case& c : cases) {
        w->txtSMS->setPlainText(c.text);
        EXPECT_EQ(w->lblSMS_Len->text(), QString::fromUtf8(c.counter));
        EXPECT_EQ(w->lblSMS_LMS->text(), QString::fromUtf8(c.kind));
    }
    EXPECT_TRUE(boxes.box.texts().isEmpty());
    // 601 letters come to 3005, over the limit. The message appears and the text stands at 600
    // letters again.
    w->txtSMS->setPlainText(QString(601, QLatin1Char('a')));
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("3000 Byte 이상은 작성하실 수 없습니다.")});
    EXPECT_EQ(w->txtSMS->toPlainText(), QString(600, QLatin1Char('a')));
    EXPECT_EQ(w->lblSMS_Len->text(), QStringLiteral("3000 Byte"));

    // A coupon makes even one letter a long message.
    w->txtSMS->setPlainText(QStringLiteral("A"));
    w->cob쿠폰->setCurrentIndex(1);
    EXPECT_EQ(w->lblSMS_LMS->text(), QStringLiteral("LMS"));
    EXPECT_EQ(w->lbl쿠폰내용->text(), QStringLiteral("생일\r\n축하\n"));
    w->txtSMS->setPlainText(QStringLiteral("AB"));
    EXPECT_EQ(w->lblSMS_LMS->text(), QStringLiteral("LMS"));
    // Back to "선택안함" with an escaped size between 2001 and 3000: the 2000 message, the
    // text and the counter stay.
    boxes.box.reset();
    // 500 letters make 2500, which is allowed while a coupon is chosen; the lower limit comes into
    // play when the coupon is taken away.
    w->txtSMS->setPlainText(QString(500, QLatin1Char('a')));
    w->cob쿠폰->setCurrentIndex(0);
    EXPECT_EQ(boxes.box.texts(), QStringList{QStringLiteral("2000 Byte 이상은 작성하실 수 없습니다.")});
    EXPECT_EQ(w->txtSMS->toPlainText(), QString(500, QLatin1Char('a')));
    EXPECT_EQ(w->lblSMS_Len->text(), QStringLiteral("2500 Byte"));
    EXPECT_EQ(w->lbl쿠폰내용->text(), QString());
}

TEST_F(StatsWindowTest, TheCornerDoubleClickExportsTheVisibleListAndNothingElseDoes) {
    fillMarch(QStringLiteral("포장"));
    frm통계* w = open(QStringLiteral("포장"));
    search(w);
    // Column 3 stands in the frozen columns, 4 beside them; column 0 is the row headings.
    for (const auto& [col, row] : {std::pair{3, 1}, {4, 1}, {3, 0}, {4, 0}, {0, 1}}) DoubleClickGridCell(w->SPR, col, row);
    EXPECT_FALSE(QFileInfo::exists(StatsExportPath()));
    DoubleClickGridCell(w->SPR, 0, 0);
    ASSERT_TRUE(QFileInfo::exists(StatsExportPath()));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(StatsExportPath()).constData(), &st), 0);
    // The workbook holds customer names and phone numbers, so its owner alone may read and write
    // it.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // An xlsx file is a zip archive; unzip -p prints one member of it to the standard output.
    const auto unzip = [&](const QString& member) {
        QProcess p;
        p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), StatsExportPath(), member});
        EXPECT_TRUE(p.waitForFinished(10000));
        return QString::fromUtf8(p.readAllStandardOutput());
    };
    EXPECT_TRUE(unzip(QStringLiteral("xl/workbook.xml")).contains(QStringLiteral("name=\"Sheet1\"")));
    // Text cells keep their words in sharedStrings.xml, while numbers stand in the sheet itself.
    // That is why 3500 is looked for there, without the separator shown in the grid.
    const QString strings = unzip(QStringLiteral("xl/sharedStrings.xml"));
    for (const QString& s : {QStringLiteral("고객명"), QStringLiteral("휴대번호"), QStringLiteral("매출"),
                             QStringLiteral("나중날"), QStringLiteral("010-3333-4444")})
        EXPECT_TRUE(strings.contains(s)) << s.toStdString();
    // 포장 has no region columns, so their headings must be absent from the file.
    EXPECT_FALSE(strings.contains(QStringLiteral("지역1")));  // hidden columns stay out
    EXPECT_FALSE(strings.contains(QStringLiteral(">AN<")));
    EXPECT_TRUE(unzip(QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("<v>3500</v>")));
    EXPECT_TRUE(readAll(QStringLiteral("테마분석_결과.log")).contains(QStringLiteral("] 4행 저장 완료")));
    // Under Xvfb the workbook is kept beside the pictures, to be opened in a spreadsheet program.
    const QString keep = qEnvironmentVariable("KV_SCREENSHOT_DIR");
    if (!keep.isEmpty()) QFile::copy(StatsExportPath(), QDir(keep).filePath(QStringLiteral("테마분석_결과.xlsx")));
}

TEST_F(StatsWindowTest, TheSendButtonSendsTheTickedCustomersWithTheChosenCoupon) {
    fillMarch(QStringLiteral("포장"));
    frm통계* w = open(QStringLiteral("포장"));
    search(w);
    w->Chk전체선택->setChecked(true);
    w->Chk전체선택_Click();
    w->txtSMS->setPlainText(QStringLiteral("쿠폰 드려요"));
    // Entry 0 stands for no coupon and the one without a description is skipped, so entry 2 is
    // coupon 13.
    w->cob쿠폰->setCurrentIndex(2);
    boxes.box.answers = {MsgResult::Yes};
    w->CMD_Click(5);
    EXPECT_EQ(boxes.box.texts(), (QStringList{QStringLiteral("전송하시겠습니까?"), QStringLiteral("성공!")}));
    const FakeRequest r = last("/program/sendCouponSMS.php");
    // The row keyed by an order number is no recipient.
    EXPECT_EQ(r.field("sendphonetext"),
              "b[1022]ba[01011112222]ab[1044]ba[01033334444]ab[1066]ba[050755556666]a");
    EXPECT_EQ(r.field("couponNum"), "13");
    // The line feed of the description gives the first !줄! and the added end gives the second.
    EXPECT_EQ(r.field("couponText"), "음료 1잔!줄!!줄!");
    EXPECT_EQ(r.field("groupText"), "검색된 회원 (접수, 완료 중): 4명");
    // Four rows were ticked, but sending recounts the real recipients and the label now shows 3.
    EXPECT_EQ(w->lbl전송대상->text(), QStringLiteral("선택된 회원: 3명"));
    // After the send the button works again and the wait picture is gone, so the window is ready
    // for another message.
    EXPECT_TRUE(w->CMD[5]->isEnabled());
    EXPECT_TRUE(w->picWait->isHidden());
}

}  // namespace stats_test
