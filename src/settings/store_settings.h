#pragma once
#include "common/server_request.h"

#include <QString>

#include <array>
#include <optional>

// The store settings window's requests and values, without the window: the service
// switches, the hide-unused option, the two store links and the opening hours.

// ---- Service switches ----

// The window's eleven switch flags; 1 takeout, 2 reservation, 3 waiting, 4 delivery,
// 8 seller code; the others have no service behind them and stay on.
using ServiceFlags = std::array<bool, 11>;
ServiceFlags InitialServiceFlags();  // all on

// What "/Admin/functioncheck.php" says for the window. A reply without "zzimYN" is not
// used at all (usable false, nothing else set).
struct StoreSwitchesRead {
    bool usable = false;
    bool takeout = false, reservation = false, waiting = false, delivery = false;
    bool hideUnused = false;
    std::optional<QString> mapLink;     // absent: the box keeps its text
    bool mapLinkLoaded = false;         // mapLink came closed: only then may it be saved back
    std::optional<QString> buttonName;  // from maplinkb
    std::optional<QString> buttonLink;
    bool buttonUsed = false;            // absent counts as not used
    // The three parts of the link button all came, each closed: only then may the button be
    // saved back.
    bool buttonLoaded = false;
};
StoreSwitchesRead ReadStoreSwitches(const QString& reply);

// "DeliveryYN" of the delivery endpoint: on exactly when "Y".
bool ReadDeliverySwitch(const QString& reply);

// CheckT1 of a service switch (1 "TO", 2 "zzim", 3 "Wait", 4 "delivery"); empty for others.
QString ServiceSwitchCode(int index);

// The board buttons' enabled states from the window's hide box and flags: buttons 0-3
// follow flags 2, 1, 3 and 4.
std::array<bool, 4> UnusedButtonStates(bool hideTicked, const ServiceFlags& flags);

// ---- Store links ----

// " buttonnamed[name]buttonnamed buttonlinked[link]buttonlinked buttonlinkedYN[Y]buttonlinkedYN"
// without the blanks between the parts (each part starts with its own); texts as typed.
QString LinkButtonValue(const QString& name, const QString& link, bool used);

// ---- Opening hours ----

// The four lists hold the delivery page's items (HourItems: index = hour 0-24;
// MinuteItems: index × 10 = minutes).

// What the function check says of the hours. allDay: exactly "00", "24", "00", "00". For
// the lists: the entry index, or nullopt when the field is no number or has no entry (the
// list then keeps its choice).
struct OpeningHoursRead {
    bool allDay = false;
    std::optional<int> startHour, endHour, startMinute, endMinute;
    // The reply held the four fields the save sends, each closed: only then may the hours be
    // saved back.
    bool complete = false;
};
OpeningHoursRead ReadOpeningHours(const QString& reply);
// The minute entry of a minute value: value / 10, halves to the even entry; nullopt outside 0-5.
std::optional<int> MinuteEntry(int minutes);

// The body of the save after the login pair. With allDay the fixed "00", "24", "00", "00";
// otherwise the hour indexes unpadded and the minutes "00" or index × 10. nullopt when a
// list the save reads has no entry (index < 0): such a save must not be sent.
std::optional<RequestBody> OpeningHoursBody(bool allDay, int startHour, int endHour, int startMinute, int endMinute);

// ---- Business categories ----

// A click on a category tile: takes the caption out of the text when it is there (every
// occurrence), else appends a blank and the caption; then one pass turning double blanks
// into one, and the ends trimmed. An empty caption changes nothing.
QString ToggleCategory(const QString& text, const QString& caption);

// ---- Requests, traced on "_WinHttp" under the routine's name ----

struct StoreSwitchesLoad {
    ServerReply reply;
    StoreSwitchesRead read;  // read only from a reply that came back whole (status 200)
};
StoreSwitchesLoad LoadStoreSwitches();  // Load_설정
// Load_배달설정: the delivery switch, off when the request failed.
bool LoadDeliverySwitch();
ServerReply SaveServiceSwitch(int index, bool on);       // Save_OnOff
ServerReply SaveLinkButton(const QString& value);        // Save_매장링크
ServerReply SaveMapLink(const QString& link);            // Save_매장지도_링크
ServerReply SaveHideUnused(bool hide);                   // Save_미사용기능_버튼숨기기

struct OpeningHoursLoad {
    ServerReply reply;
    OpeningHoursRead read;
};
OpeningHoursLoad LoadOpeningHours();                     // Load_매장적용시간
ServerReply SaveOpeningHours(const RequestBody& body);   // Save_매장적용시간
