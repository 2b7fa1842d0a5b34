#pragma once
#include "common/server_request.h"
#include "orders/delivery/address_search.h"
#include "orders/delivery/delivery_fee.h"
#include "orders/entry/registration_check.h"

#include <QDate>
#include <QString>
#include <QStringList>

// What the delivery telephone-order entry loads and sends: the store's delivery settings, the
// delivery-time frame they call for and the registration request.

// The store's delivery settings ("/vbPHP/DeliveryLoad.php").
struct DeliveryEntrySettings {
    bool quickDelivery = false;  // staff choose the delivery type ("퀵", "택배")
    DeliveryFeeRule fee;
    QString timeType;  // "0" the same day; any other text a designated day
    QString timeMode;  // "0" immediate; any other text one of the store's fixed times
    QStringList times;  // the fixed times of the chosen time block, none with an empty shown text
    QDate earliest;     // the first day a designated day may be

    // Reads a reply that holds the success word; a field missing from it leaves its value.
    // The time block is the designated day's when the reply names a time type other than "0",
    // the same day's otherwise.
    void read(const QString& reply);
};

// Loads the settings; false (nothing read) when the reply failed or lacks the success word.
bool LoadDeliveryEntrySettings(DeliveryEntrySettings& settings);

// The four delivery-time frames of the entry window; None until the settings were read.
enum class DeliveryTimeFrame { None, SameDayNow, SameDayFixed, DayFree, DayFixed };
DeliveryTimeFrame DeliveryTimeFrameOf(const QString& timeType, const QString& timeMode);
inline bool IsFixedTimeFrame(DeliveryTimeFrame f) {
    return f == DeliveryTimeFrame::SameDayFixed || f == DeliveryTimeFrame::DayFixed;
}
inline bool IsDesignatedDayFrame(DeliveryTimeFrame f) {
    return f == DeliveryTimeFrame::DayFree || f == DeliveryTimeFrame::DayFixed;
}

struct DeliveryEntry {
    QString phone;      // as typed
    QString selection;  // SelectionString of the picked lines
    DeliveryTimeFrame frame = DeliveryTimeFrame::None;
    QString timeType;
    QString timeMode;
    QDate day;          // the designated day
    QString time;       // the fixed-time item, or the hour and minute items joined by a blank
    int pay = 0;
    QString depositor;
    QString orderAmount;
    QString deliveryType;  // "" when the store offers no choice
    QString tip;
    DeliveryAddressParts address;
    QString request;  // multi-line
};

// The registration's pairs, in the server's order: the phone without dashes, the menu escaped
// for the server, "today" (and the fixed time, or no time) for the same day or the designated
// day as "yyyy-MM-dd" with its time (no day and no time without a frame), the address as six pairs and its list, and the request's
// line breaks as "!줄바꿈!"; every other value as typed.
RequestBody DeliveryOrderBody(const DeliveryEntry& entry);
// What it sends that its list record states: the menu, the amount and the fee, the time type and
// mode, on a designated day that day, and the time as sent (compared with the record's
// `deliverytime`). "today" is the server's day: it is not compared, but the order is for the
// program's day it is entered on. And what staff typed into 요청사항, and what they typed that a
// reply would read as fields (RegistrationFacts::typed).
RegistrationFacts DeliveryOrderFacts(const DeliveryEntry& entry);
