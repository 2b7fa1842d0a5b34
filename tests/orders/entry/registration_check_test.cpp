#include "orders/entry/registration_check.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QString>

namespace registration_check_test {

QString record(const char* fields) { return QStringLiteral("<menurzzs>") + QString::fromUtf8(fields) + QStringLiteral("</menurzzs>"); }

TEST(RegistrationCheck, AnOrderOfTheNumberStampedSinceThePressMinuteCounts) {
    const QDateTime pressed(QDate(2026, 3, 5), QTime(12, 30, 40));
    const struct {
        const char* name;
        QString reply;
        bool found;
    } cases[] = {
        {"board list, same minute", record("num[101]num phone[01012345678]phone regdates[2026-03-05]regdates regdates3[12:30]regdates3"),
         true},
        {"dashes and blanks in the stored number",
         record("phone[010-1234 5678]phone regdates[2026-03-05]regdates regdates3[12:31]regdates3"), true},
        {"the day from regdates1 when regdates is empty",
         record("phone[01012345678]phone regdates[]regdates regdates1[2026-03-05]regdates1 regdates3[12:40]regdates3"), true},
        {"waiting list", record("phone[01012345678]phone regdate[2026-03-05 12:30:59]regdate"), true},
        // An earlier order of the same customer is not this registration.
        {"a minute before the press", record("phone[01012345678]phone regdates[2026-03-05]regdates regdates3[12:29]regdates3"),
         false},
        {"another number", record("phone[01099998888]phone regdates[2026-03-05]regdates regdates3[12:31]regdates3"), false},
        {"no stamp", record("phone[01012345678]phone"), false},
        {"no records", QStringLiteral("allcount[0]allcount"), false},
        {"one of two records",
         record("phone[01012345678]phone regdates[2026-03-04]regdates regdates3[18:00]regdates3") +
             record("phone[01012345678]phone regdates[2026-03-05]regdates regdates3[12:32]regdates3"),
         true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ListHoldsRegistration(c.reply, QStringLiteral("010-1234-5678"), pressed), c.found) << c.name;
    // A number without digits names nobody.
    EXPECT_FALSE(ListHoldsRegistration(cases[0].reply, QStringLiteral("--"), pressed));
}

}  // namespace registration_check_test
