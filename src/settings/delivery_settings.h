#pragma once
#include "common/server_request.h"
#include "settings/settings_fields.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// The delivery page's two loads and two saves, without the page: what a reply says, field by
// field, and the bodies that the page's values make.
//
// A field that a reply lacks is not read as empty: its value stays std::nullopt and the
// control that shows it keeps what it showed. Only the lists (fee rows, time rows) are
// emptied whatever the reply holds.

// ---- Fee rules (deliveryloading / deliverysave) ----

struct FeeRow {
    QString dong;
    QString fee;
    bool operator==(const FeeRow&) const = default;
};

// "<plusdong>name</plusdong><plusprice>fee</plusprice>" per row. Rows are counted by
// "<plusprice>"; names pair with fees by position, missing names stay empty.
QList<FeeRow> ReadFeeList(const QString& value);
QString WriteFeeList(const QList<FeeRow>& rows);

// The row that "추가" makes from the two boxes: the name trimmed, the fee as the number that
// ToNumber reads. error is set when there is no name.
struct FeeRowInput {
    FeeRow row;
    bool missingName = false;
};
FeeRowInput MakeFeeRow(const QString& dongBox, const QString& feeBox);

// Fee mode: 0 by dong, 1 by order amount, 2 paid on delivery.
struct DeliveryTariff {
    int mode = 2;
    QString freeFrom;  // the free-delivery threshold, in plain digits (empty as loaded)
    QString feeBelow;  // the fee below it, likewise
    QList<FeeRow> fees;
};

// The page's values, as the save sends them.
struct DeliveryOptions {
    bool bankUse = false;
    QString bankText;
    bool payTypeNo = false;
    QString info, plus, where, order;
    bool departStage = false;    // DeliverySetting1: the stage "배달출발" is used
    bool quickParcelCheck = false;  // DeliveryQuickSetting
    QString minOrder;               // as typed; sent as ToNumber's number
    QString header1, etc1, header2, etc2;
    QString transferPopup;
    std::array<DeliveryTariff, 2> tariffs;  // 0 quick, 1 parcel
};

// A load reply, field by field (nullopt: absent, or for a mode a value other than 0-2).
struct DeliveryOptionsRead {
    std::optional<bool> bankUse;
    std::optional<QString> bankText;
    std::optional<bool> payTypeNo;
    std::optional<QString> info, plus, where, order;
    std::optional<QString> header1, etc1, header2, etc2, transferPopup, minOrder;
    std::optional<bool> quickParcelCheck, departStage;
    struct Tariff {
        std::optional<int> mode;
        std::optional<QString> freeFrom, feeBelow;
        QList<FeeRow> fees;  // empty when the field is absent
    };
    std::array<Tariff, 2> tariffs;
    // Whether any of the 22 fields was in the reply.
    bool anyField = false;
    // Whether every field the save sends was in the reply: only then may the page be saved.
    bool allFields = false;
};
DeliveryOptionsRead ReadDeliveryOptions(const QString& reply);

// The save body after the login pair: the 22 keys in their order.
RequestBody DeliveryOptionsBody(const DeliveryOptions& options);

// ---- Delivery hours (deliverytimeloading / deliverytimesave) ----

struct TimeRow {
    QString shown;  // "오후 2시 30분"
    QString clock;  // "14:30"; "24:00" for "오후 12시"
    bool operator==(const TimeRow&) const = default;
};

// The 25 hour items ("오전 0시" … "오후 12시") and the six minute items ("00분" … "50분").
QStringList HourItems();
QStringList MinuteItems();
// The row for hour item h (0-24) and minute item m (0-5).
TimeRow MakeTimeRow(int hourIndex, int minuteIndex);
// Ascending by the clock text, compared as text; equal clocks keep their order.
void SortTimeRows(QList<TimeRow>& rows);

// One set's values (0 quick, 1 parcel).
struct DeliveryHoursSet {
    bool designatedDay = false;   // "지정일 배송" rather than "당일 배송"
    bool noDateChoice = true;     // "날짜선택 없음"
    bool sameDayAtOnce = true;    // "주문 즉시" rather than batches
    QList<TimeRow> sameDayRows;
    bool designatedAtOnce = true;  // "영업 시간내 즉시배송" rather than batches
    QString days = QStringLiteral("0");  // the days box
    QList<TimeRow> designatedRows;
};

struct DeliveryHoursRead {
    struct Set {
        std::optional<bool> designatedDay, noDateChoice, sameDayAtOnce, designatedAtOnce;
        std::optional<QString> days;
        QList<TimeRow> sameDayRows, designatedRows;  // sorted; empty when absent
    };
    std::array<Set, 2> sets;
    bool anyField = false;
    // Whether every field the save sends was in the reply: only then may the page be saved.
    bool allFields = false;
};
DeliveryHoursRead ReadDeliveryHours(const QString& reply);

// The days box as the save sends it and shows it afterwards: ToNumber's number ("3일" → "3").
QString DaysBoxValue(const QString& box);
// "SettingText[…]SettingText " + rows; the designated-day text with its SettingTime part.
QString SameDayText(bool atOnce, const QList<TimeRow>& rows);
QString DesignatedDayText(bool atOnce, const QString& days, const QList<TimeRow>& rows);
// The save body after the login pair: the 8 keys in their order (days sent as DaysBoxValue).
RequestBody DeliveryHoursBody(const std::array<DeliveryHoursSet, 2>& sets);

// ---- Requests, traced on "_WinHttp" ----

using DeliveryOptionsLoad = SettingsLoad<DeliveryOptionsRead>;
DeliveryOptionsLoad LoadDeliveryOptions();  // traced as Load_설정
ServerReply SaveDeliveryOptions(const DeliveryOptions& options);  // Save_설정

using DeliveryHoursLoad = SettingsLoad<DeliveryHoursRead>;
DeliveryHoursLoad LoadDeliveryHours();  // Load_배달시간
ServerReply SaveDeliveryHours(const std::array<DeliveryHoursSet, 2>& sets);  // Save_배달시간
