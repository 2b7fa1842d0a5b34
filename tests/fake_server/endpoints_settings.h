#pragma once
#include <map>
#include <string>
#include <vector>

struct FakeStore;

// The store's delivery settings as the delivery page last saved them: the 22 option values
// and the 8 hour values, each kept as sent (decoded), and answered as key[value]key.
//     server.withStore([](FakeStore& s) { FakeDeliverySettings::of(s).options["DeliveryMinP"] = "9000"; });
struct FakeDeliverySettings {
    std::map<std::string, std::string> options;
    std::map<std::string, std::string> hours;
    bool emptyLoads = false;  // both loads answer status 200 with an empty text

    FakeDeliverySettings();  // the sample store's settings
    static FakeDeliverySettings& of(FakeStore& store);
    static const std::vector<std::string>& optionKeys();  // in the save's order
    static const std::vector<std::string>& hourKeys();
};
