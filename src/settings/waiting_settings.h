#pragma once
#include "common/server_request.h"
#include "common/setting_key.h"
#include "settings/settings_fields.h"

#include <QString>

#include <optional>

// The waiting-list options ("/program/waitloading.php", "/program/waitsave.php") without the
// page. Three options are read and sent under different names (WaitSCM / waitscm, WaitYN /
// waituse1, WaitYN2 / waituse2). A text or list field that a reply lacks keeps its control;
// a Y/N field that it lacks clears its box.

// The reception type at the last save: "Y" with seat assignment and payment, else "N".
// The waiting board and the waiting detail dialog read it.
inline const TextSetting kWaittingTableYN{"Set", "WaittingTableYN", "N"};

struct WaitingOptions {
    QString waitText;      // waitText
    QString doneText;      // waitscm
    int personType = -1;   // persontype: the item's index, -1 for none
    QString noShow;        // waitnoshow
    QString teamMinutes;   // WaitMinute
    bool seatAndPay = false;   // WaitTableYN: "좌석배정 / 계산하기 기능 사용"
    bool noPersons = false;    // waitnotpersonuseYN
    bool alarm = false;        // waitalramYN
    QString alarmTeams;        // waitalramNum
    bool atStore = false;      // waituse1
    bool inApp = false;        // waituse2
    QString changeTeams;       // WaitEdit
    QString shareFrom;         // WaitTableCount
    bool shareChoice = false;  // WaitTableCountYN
    bool menuChoice = false;   // WaitMenu
};

struct WaitingOptionsRead {
    std::optional<QString> waitText, doneText, noShow, teamMinutes, alarmTeams, changeTeams, shareFrom;
    std::optional<int> personType;  // only 0, 1 and 2
    bool seatAndPay = false, noPersons = false, alarm = false, atStore = false, inApp = false,
         shareChoice = false, menuChoice = false;
    bool anyField = false;
    // Whether every field the save sends was in the reply: only then may the page be saved.
    bool allFields = false;
};
WaitingOptionsRead ReadWaitingOptions(const QString& reply);

// The save body after the login pair: the 15 keys in their order.
RequestBody WaitingOptionsBody(const WaitingOptions& options);

using WaitingOptionsLoad = SettingsLoad<WaitingOptionsRead>;
WaitingOptionsLoad LoadWaitingOptions();                        // traced as Load_설정
ServerReply SaveWaitingOptions(const WaitingOptions& options);  // Save_설정
