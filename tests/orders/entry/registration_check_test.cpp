#include "orders/entry/registration_check.h"

#include <gtest/gtest.h>

#include <QString>

namespace registration_check_test {

QString record(const char* fields) { return QStringLiteral("<menurzzs>") + QString::fromUtf8(fields) + QStringLiteral("</menurzzs>"); }

TEST(RegistrationCheck, TheListGivesTheOrderNumbersOfThePhoneWhateverTheirStampsAndDigits) {
    const QString reply = QStringLiteral("allcount[7]allcount ") +
                          record("num[101]num phone[01012345678]phone regdates[2026-03-05]regdates regdates3[12:30]regdates3") +
                          record("num[102]num phone[010-1234 5678]phone") +  // dashes and blanks in the stored number
                          record("num[103]num phone[01099998888]phone") +
                          record("phone[01012345678]phone") +  // no number: never told from another
                          record("num[104]num phone[01012345678]phone regdate[2026-03-05 12:30:59]regdate") +
                          record("num[105]num phone[]phone") + record("num[106]num phone[-]phone");  // taken without a number
    EXPECT_EQ(PhoneOrderNumbers(reply, QStringLiteral("010-1234-5678")),
              (QSet<QString>{QStringLiteral("101"), QStringLiteral("102"), QStringLiteral("104")}));
    // A phone typed without digits finds the orders taken without any.
    EXPECT_EQ(PhoneOrderNumbers(reply, QStringLiteral("--")), (QSet<QString>{QStringLiteral("105"), QStringLiteral("106")}));
}

TEST(RegistrationCheck, OnlyANumberNotListedBeforeIsTheRegistration) {
    using S = std::optional<QSet<QString>>;
    const S earlier = QSet<QString>{QStringLiteral("101")};
    const struct {
        const char* name;
        S before, after;
        RegistrationSeen seen;
    } cases[] = {
        {"a new number", earlier, QSet<QString>{QStringLiteral("101"), QStringLiteral("107")}, RegistrationSeen::Registered},
        {"the first order of the phone", QSet<QString>{}, QSet<QString>{QStringLiteral("107")}, RegistrationSeen::Registered},
        // The earlier order of the same customer, however close in time, is not this one.
        {"only the earlier order", earlier, earlier, RegistrationSeen::NotRegistered},
        {"the earlier order gone meanwhile", earlier, QSet<QString>{}, RegistrationSeen::NotRegistered},
        {"no list before the send", std::nullopt, QSet<QString>{QStringLiteral("107")}, RegistrationSeen::Unread},
        {"no list after the send", earlier, std::nullopt, RegistrationSeen::Unread},
    };
    for (const auto& c : cases) EXPECT_EQ(RegistrationSeenIn(c.before, c.after), c.seen) << c.name;
}

}  // namespace registration_check_test
