#pragma once
#include "common/server_request.h"
#include "settings/settings_fields.h"

#include <QString>

#include <array>
#include <optional>

// The takeout options ("/program/toloading.php", "/program/tosave.php") without the page.
// A text field that a reply lacks keeps its box; a Y/N field that it lacks clears its box.

// TODTKitchen: "1[Y]1" for 먹고가기, "2[N]2" for 포장하기, "3[Y]3" for 드라이브 쓰루, in this order.
QString KitchenPartsText(const std::array<bool, 3>& parts);
std::array<bool, 3> ReadKitchenParts(const std::optional<QString>& value);

struct TakeoutOptions {
    QString text;          // TakeOutText
    QString text2;         // TakeOutText2
    QString receiptText;   // TakeOutPCText
    QString teamMinutes;   // TakeOutTimes
    QString carText;       // TakeOutCarText
    QString transferPopup; // TOBankInfoAlramTEXT
    QString noShow;        // tonoshow
    QString prepMinutes;   // TOTime
    bool carNumber = false;   // TakeOutCarYN
    bool eatIn = false;       // TOWhereYN
    bool payType = false;     // TOPayTypeS
    bool driveThru = false;   // TODTYN
    bool eatInPersons = false;  // TOPersonYN
    bool todayOnly = false;   // TOTodayYN
    QString dtText;           // TODTText
    QString dtWhere;          // TODTWhere: as typed, its line breaks sent raw
    std::array<bool, 3> kitchen{};  // TODTKitchen
    bool lockAfterReady = false;    // TOEditState "준비" rather than "접수"
};

struct TakeoutOptionsRead {
    std::optional<QString> text, text2, noShow, prepMinutes, receiptText, teamMinutes, carText, transferPopup,
        dtText, dtWhere;
    bool eatInPersons = false, todayOnly = false, driveThru = false, carNumber = false, eatIn = false,
         payType = false;
    std::array<bool, 3> kitchen{};
    bool lockAfterReady = false;  // only for exactly "준비"
    bool anyField = false;
    // Whether every field the save sends was in the reply: only then may the page be saved.
    bool allFields = false;
};
TakeoutOptionsRead ReadTakeoutOptions(const QString& reply);

// The save body after the login pair: the 18 keys in their order.
RequestBody TakeoutOptionsBody(const TakeoutOptions& options);

using TakeoutOptionsLoad = SettingsLoad<TakeoutOptionsRead>;
TakeoutOptionsLoad LoadTakeoutOptions();                        // traced as Load_설정
ServerReply SaveTakeoutOptions(const TakeoutOptions& options);  // Save_설정
