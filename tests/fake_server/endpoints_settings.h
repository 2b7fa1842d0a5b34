#pragma once
#include <map>
#include <string>
#include <vector>

struct FakeStore;

// The store's delivery settings as the delivery page last saved them: the 22 option values
// and the 8 hour values, each kept as sent (decoded), and answered as key[value]key. The one
// record serves the settings page and the delivery entry's settings ("/vbPHP/DeliveryLoad.php":
// the quick set's fee rule and hours), so both show the same fees and times.
//     server.withStore([](FakeStore& s) { FakeDeliverySettings::of(s).options["DeliveryMinP"] = "9000"; });
struct FakeDeliverySettings {
    std::map<std::string, std::string> options;
    std::map<std::string, std::string> hours;
    bool emptyLoads = false;  // both loads of the settings page answer status 200 with an empty text

    FakeDeliverySettings();  // the sample store's settings
    static FakeDeliverySettings& of(FakeStore& store);
    static const std::vector<std::string>& optionKeys();  // in the save's order
    static const std::vector<std::string>& hourKeys();
    // An hours text as the page saves it: "SettingText[mode]SettingText ", for a designated day
    // "SettingTime[days]SettingTime ", then each time as <time1>shown</time1><time2>clock</time2>.
    static std::string sameDayText(const std::string& mode, const std::vector<std::string>& times);
    static std::string dayText(const std::string& mode, const std::string& days, const std::vector<std::string>& times);
    // The delivery entry's settings reply.
    std::string entryReply() const;
};

// The store's reservation options as the reservation page last saved them, kept as sent
// (decoded) and answered as key[value]key.
struct FakeReservationSettings {
    std::map<std::string, std::string> values;
    bool emptyLoads = false;  // the load answers status 200 with an empty text

    FakeReservationSettings();  // the sample store's options
    static FakeReservationSettings& of(FakeStore& store);
    static const std::vector<std::string>& keys();  // in the save's order
};

// The store's waiting-list options, kept under the save's names. Two of them are the
// waiting switches of the function check (LoginFake(s).waitYN for waituse1, waitYN2 for
// waituse2), which the waiting board switches too; the load answers them as WaitYN and
// WaitYN2, and waitscm as WaitSCM.
struct FakeWaitingSettings {
    std::map<std::string, std::string> values;
    bool emptyLoads = false;

    FakeWaitingSettings();
    static FakeWaitingSettings& of(FakeStore& store);
    static const std::vector<std::string>& keys();  // the save's 15 names, in order
};

// The periods without reservations ("<holiday>") and without takeout orders ("<holidayd>"),
// carried by the function check's reply after the switches.
struct FakeUnavailablePeriod {
    std::string num, reason, type, start, end, day;
};
struct FakeUnavailablePeriods {
    std::vector<FakeUnavailablePeriod> reservation;
    std::vector<FakeUnavailablePeriod> takeout;
    int nextNum = 100;
    bool refuseChanges = false;  // adds and deletes are answered "실패" and change nothing

    FakeUnavailablePeriods();
    static FakeUnavailablePeriods& of(FakeStore& store);
    // Both lists as the function check writes them.
    static std::string records(FakeStore& store);
};
