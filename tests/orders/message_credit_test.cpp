/*
 * Checks the message credit read from the server: the number taken from its reply, the log lines
 * left by repeated calls, and zero for a wrong password.
 */
#include "../shell/login_fixture.h"

namespace message_credit_test {

class MessageCreditLoad : public LoginFixture {};

TEST_F(MessageCreditLoad, CreditIsReadAndEveryTenthCallLogsTheExchange) {
    // The numbers in the log count from this reset: the first read is 1, the loop makes 2 to 9,
    // and the read after it is 10.
    ResetMessageCreditCalls();
    g_Shell.g_ServerURL = server.baseUrl();
    g_Shell.g_LoginID = QStringLiteral("sample");
    g_Shell.g_LoginPW = QStringLiteral("sample");
    EXPECT_EQ(NUV_남은문자(), 22500);
    editFake([](LoginFakeState& s) { s.smsPoint = "1,234"; });
    for (int i = 2; i <= 9; ++i) NUV_남은문자();
    EXPECT_EQ(NUV_남은문자(), 1234);
    const QString log = readAll(QDateTime::currentDateTime().toString(QStringLiteral("yyMMdd")) + "_WinHttp_1.log");
    EXPECT_TRUE(log.contains(QStringLiteral("NUV_남은문자() ... (9)\r\n")));
    // The tenth line keeps the reply's raw "1,234", comma included, but masks the password.
    EXPECT_TRUE(log.contains(QStringLiteral("NUV_남은문자() ... (10) ") + server.baseUrl() +
                             QStringLiteral("/program/alramsavingLoading.php?ID=sample&PassWord=*** → smsPoint[1,234]smsPoint")))
        << log.toStdString();

    editFake([](LoginFakeState& s) { s.smsPoint.clear(); });
    server.setForcedStatus(0);
    g_Shell.g_LoginPW = QStringLiteral("wrong");
    // Zero also shows that the 1234 read earlier is not returned again.
    EXPECT_EQ(NUV_남은문자(), 0);
}

}  // namespace message_credit_test
