#pragma once
#include "common/server_request.h"
#include "common/text_utils.h"
#include "settings/settings_fields.h"

#include <QString>

#include <optional>

// The reservation options ("/program/zzimloading.php", "/program/zzimsave.php") without the
// page: the reply field by field, the change deadline in hours and minutes, and the body.
// A field that a reply lacks stays std::nullopt: the control it feeds keeps what it showed.

// The change deadline as the two boxes show it: minutes 150 are hours "2" and minutes "30";
// a negative deadline keeps its sign in the minutes (−5: "0" and "-5").
struct DeadlineBoxes {
    QString hours;
    QString minutes;
    bool operator==(const DeadlineBoxes&) const = default;
};
// value: the field as read. A fraction goes to the nearest whole number (a half to the even
// one); a value that is no number or lies outside 16 bits counts as 0.
DeadlineBoxes DeadlineFromMinutes(const QString& value);

// The fixed part of the acceptance notice, built from the two boxes.
QString FixedNoticeText(const QString& hoursBox, const QString& minutesBox);

// The two deadline boxes as staff type them: hours with at most one decimal place (1.5 hours
// are 90 minutes, always whole minutes) and minutes, each within what 16 bits carry.
inline const TypedNumberRule kDeadlineHoursRule{0, 546, 1};
inline const TypedNumberRule kDeadlineMinutesRule{0, 32767, 0};
// What the save sends for the two boxes: zzimedittime = hours × 60 + minutes and
// zzimedittime2 = "hours × 60:minutes" (120:30 for 2 and 30), from the numbers the boxes hold
// (each taken to the nearest whole number in 16 bits, a half to the even one). std::nullopt when
// hours × 60, the minutes or the sum lies outside the 16-bit range.
struct DeadlineSave {
    QString total;
    QString text2;
};
std::optional<DeadlineSave> DeadlineToSave(double hours, double minutes);

// The deadline as a load left it: the stored value (zzimedittime, and zzimedittime2 when the
// reply had it closed) and what the two boxes were given.
struct LoadedDeadline {
    QString value;
    std::optional<QString> value2;
    QString hoursBox;
    QString minutesBox;
};
// A deadline staff left alone goes back as it was loaded, whatever the store holds there ("-5",
// "Y", ""): the stored value, and the second field as loaded or, when the reply lacked it, as
// the boxes' numbers give it.
DeadlineSave DeadlineAsLoaded(const LoadedDeadline& loaded);

// The page's values, as the save sends them.
struct ReservationOptions {
    QString howTo;      // ZZimText2
    QString benefits;   // zzimServiceT
    QString guide;      // ZZimText
    QString menu;       // ZZimText3
    QString url;        // zzimurl, as typed
    DeadlineSave deadline;
    QString bookFrom;   // zzimtime: the number in the box of the chosen option
    bool daysAfterToday = false;  // zzimtimeselect: "당일 이후" rather than "현재시간"
    bool seatKinds = false;       // standshit
    bool menuChoice = false;      // zzimMenu
    bool deposit = false;         // ZZimBookingYN
    QString depositText;          // ZZimBookingText
    bool noGroupName = false;     // ZZimPersonSetting
    bool smsOnAccept = false;     // ZZimSMSSetting1
    bool sendChangeLink = false;  // ZZimSMSSetting2
    QString smsText;              // ZZimSMSText
    int personType = -1;          // persontype: the item's index, -1 for none
    QString noShow;               // zzimnoshow
    bool urlGuide = false;        // zzimselect: "url 안내사용" rather than booking in the app
};

struct ReservationOptionsRead {
    std::optional<QString> howTo, benefits, guide, menu, noShow, url, depositText, smsText;
    std::optional<bool> daysAfterToday;
    std::optional<QString> bookFrom;  // "0" for an empty value
    std::optional<bool> urlGuide;
    std::optional<DeadlineBoxes> deadline;  // absent also for an empty value
    bool deadlineEmpty = false;             // present but empty: only the minutes box gets "0"
    std::optional<QString> deadlineValue;   // zzimedittime as the reply has it
    std::optional<QString> deadlineValue2;  // zzimedittime2, shown nowhere; absent unless closed
    std::optional<int> personType;          // only 0, 1 and 2
    std::optional<bool> seatKinds, deposit, noGroupName, smsOnAccept, sendChangeLink, menuChoice;
    bool anyField = false;
    // Whether every field the save sends was in the reply: only then may the page be saved.
    bool allFields = false;
};
ReservationOptionsRead ReadReservationOptions(const QString& reply);

// The save body after the login pair: the 20 keys in their order.
RequestBody ReservationOptionsBody(const ReservationOptions& options);

using ReservationOptionsLoad = SettingsLoad<ReservationOptionsRead>;
ReservationOptionsLoad LoadReservationOptions();                         // traced as Load_설정
ServerReply SaveReservationOptions(const ReservationOptions& options);  // Save_설정
