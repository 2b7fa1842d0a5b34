#pragma once
// The takeout detail dialog's side of the fake server: the detail reply of a board order and
// the edits of one order ("/Admin/toedit.php", "/Admin/toedittime.php", "/Admin/to119msg.php",
// "/Admin/toeditpay.php", "/Admin/toeditwhere.php", "/Admin/TOTimeEditAdmin.php"), which
// change the takeout board's orders (endpoints_takeout.h).
#include "fake_server/endpoints_takeout.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct TakeoutDetailFakeState {
    // (order number, message) of every urgent message sent.
    std::vector<std::pair<std::string, std::string>> messages;
    // Order numbers whose customer was asked for a pickup time.
    std::vector<std::string> pickupTimeRequests;
    // Non-empty: every edit is answered with this and changes nothing.
    std::string editReply;
};
TakeoutDetailFakeState& TakeoutDetailFake(FakeStore& store);

// The detail reply's fields of a board order (without the leading success word): each field
// " name[value]name" with a blank before it, the state as " YN[…]YN ", the place as the
// lists write it ("매장식사" for an eat-in order, "포장" for none), the pickup time as the
// words the last time edit sent, else as the twelve-hour clock writes them ("오후 12시 50분"
// for 12:50), then the list record's other fields, and last the menu " menu[…]menu ".
std::string TakeoutFakeDetail(const TakeoutFakeOrder& order);

// The time words of a clock time ("13:20" -> "오후 1시 20분", "12:50" -> "오후 12시 50분"; ""
// for no clock time) and back
// ("" when the words are not an hour and a minute item); the reservation detail uses them too.
std::string FakeTimeWords(const std::string& hhmm);
std::string FakeClockOf(const std::string& words);
// The clock time a registration sent as its time: the words of the hour and minute items, or a
// fixed time that starts with its clock ("11:00~12:00"); "" for anything else.
std::string FakeSentClock(const std::string& sent);
// An entry's last hour item, "오후 12시", is hour 24, the end of the day: a registration's time of
// "오후 12시 30분" on a day is stored as 00:30 of the next day, or, with dayEndAsTwentyFour, as
// 24:30 of that day.
struct FakeEntryTimeState {
    bool dayEndAsTwentyFour = false;
};
FakeEntryTimeState& FakeEntryTime(FakeStore& store);
// The day ("yyyy-MM-dd") and clock time a registration's day and time are stored as: the day, and
// FakeSentClock of the time, but at the end of the day as FakeEntryTimeState says.
std::pair<std::string, std::string> FakeEntryMoment(FakeStore& store, const std::string& day, const std::string& time);
// Whole minutes from now to the day ("yyyy-MM-dd") at the clock time, 0 when that has passed or
// does not read as a time: the remaining time the lists show.
int FakeMinutesUntil(const std::string& day, const std::string& hhmm);
// Sets "timeeffect" of a record to the minutes left until its "regdatess" day and "regdatess3"
// time, followed by `unit` (a record without them is left alone).
void FakeCountMinutesLeft(std::map<std::string, std::string>& fields, const std::string& unit = std::string());
