#include "login_fixture.h"

#include "fake_server/sample_store.h"
#include "shell/startup.h"
#include "shell/ui/startup_main.h"
#include "support/ended_background.h"
#include "support/settled_window.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include <cstdio>

namespace sample_store_run_test {

// One entry of the print log: the printer it went to and the slip's text.
struct PrintedSlip {
    QString printer;
    QString text;
};

QList<PrintedSlip> PrintedSlips(const QString& log) {
    static const QRegularExpression head(QStringLiteral("^\\[[0-9:.]+\\] (\\S+) ={40}\\r?$"),
                                         QRegularExpression::MultilineOption);
    QList<PrintedSlip> slips;
    qsizetype end = log.size();
    QList<QRegularExpressionMatch> heads;
    for (auto it = head.globalMatch(log); it.hasNext();) heads.append(it.next());
    for (qsizetype i = heads.size() - 1; i >= 0; --i) {
        slips.prepend({heads[i].captured(1), log.mid(heads[i].capturedEnd(), end - heads[i].capturedEnd())});
        end = heads[i].capturedStart();
    }
    return slips;
}

// The dishes of the sample's orders.
bool NamesASampleDish(const QString& slip) {
    for (const char* dish : {"짜장면", "짬뽕", "탕수육", "볶음밥", "치킨", "피자", "족발"})
        if (slip.contains(QString::fromUtf8(dish))) return true;
    return false;
}

// The client started on the live sample store as scripts/run.sh starts it: the fake server's
// sample made live (--sample), the program folder given the sample's printers
// (--sample-printers), the client with -fileprint; the login typed in as a newcomer does.
class SampleStoreRun : public LoginFixture {
protected:
    void TearDown() override {
        EndBackgroundWork();
        ReleaseSingleInstance();
        LoginFixture::TearDown();
    }
};

TEST_F(SampleStoreRun, TheFirstMinutesPrintKitchenSheetsAndBillsOfTheSampleOrders) {
    server.withStore([](FakeStore& s) {
        MakeSampleStoreLive(s);
        // Started at noon, so the orders of the hours before stand on today whenever the test
        // runs: a start just after midnight would put them on yesterday, out of today's lists.
        s.liveSince = QDateTime(QDate::currentDate(), QTime(12, 0));
    });
    ASSERT_TRUE(SeedSamplePrinterSettings(m_dir.path()));
    ScopedMessageBox boxes;
    QElapsedTimer started;
    started.start();
    ASSERT_TRUE(Main({QStringLiteral("-fileprint")}));
    frmLogin* login = LoginWindow();
    ASSERT_TRUE(login->isVisible());
    if (login->m_FirstActivated) login->Form_Activate();
    QTest::keyClicks(login->ID, QStringLiteral("sample"));
    QTest::keyClicks(login->PW, QStringLiteral("sample"));
    QTest::mouseClick(login->lblLogin, Qt::LeftButton);

    const QString logName = QDate::currentDate().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log");
    bool sheet = false, bill = false;
    const QDeadlineTimer bound(120'000);
    while (!(sheet && bill) && !bound.hasExpired()) {
        PumpOnce(10);
        for (const PrintedSlip& s : PrintedSlips(readAll(logName))) {
            sheet = sheet || (s.printer == QStringLiteral("주방") && s.text.contains(QStringLiteral("주문서")) &&
                              NamesASampleDish(s.text));
            bill = bill || (s.printer == QStringLiteral("카운터") && s.text.contains(QStringLiteral("[ 영 수 증 ]")) &&
                            NamesASampleDish(s.text));
        }
    }
    if (sheet && bill)
        std::printf("The sample's first kitchen sheet and bill were in the print log %.1f s after the start.\n",
                    started.elapsed() / 1000.0);
    EXPECT_TRUE(sheet) << readAll(logName).toStdString();
    EXPECT_TRUE(bill) << readAll(logName).toStdString();
    // Every line of the sample's orders reached a printer, and every slip a printer by name.
    EXPECT_FALSE(readAll(logName).contains(QStringLiteral("출력할 프린터가 없는 메뉴")));
    EXPECT_FALSE(readAll(logName).contains(QStringLiteral("프린터이름이 없어")));
    EXPECT_TRUE(server.violations().empty());
}

}  // namespace sample_store_run_test
