/*
 * Writes the detail reply of one reservation and applies the detail dialog's changes to it. The
 * records belong to ReservationFake, so a change made here shows in the next board list as well as
 * in the next detail; the state kept here holds only a test's reply switches. All four change
 * requests run through zzimChange, which settles the login, a forced reply and the look-up before
 * it calls the request's own change. Field, seat and time edits are also noted in the history and
 * mark the record edited, while a state change is not.
 */
#include "fake_server/endpoints_reservation_detail.h"

#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"

#include <QDate>

#include <cstdlib>
#include <set>
#include <utility>
#include <vector>

namespace {

// The fallback stands in only for a field that is absent; one stored as "" comes back as "".
std::string zzimFieldOf(const ReservationFakeRecord& r, const std::string& name, const std::string& fallback = "") {
    const auto it = r.fields.find(name);
    return it == r.fields.end() ? fallback : it->second;
}

// Compares the numbers as text, so a number too large for an int is found too, while one sent with
// leading zeros is not. The pointer leads into the store's own list and holds only until
// reservations are added or removed.
ReservationFakeRecord* zzimRecord(FakeStore& store, const std::string& num) {
    for (ReservationFakeRecord& r : ReservationFake(store).reservations)
        if (std::to_string(r.num) == num) return &r;
    return nullptr;
}

// One change of one reservation: the login, the forced reply of a test, the reservation,
// then the change, which answers "" when it takes the request or the reply of a refusal.
template <class Change>
FakeResponse zzimChange(const FakeRequest& req, FakeStore& store, const std::string& forced, Change change) {
    if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
    if (!forced.empty()) return FakeResponse::text(forced);
    ReservationFakeRecord* r = zzimRecord(store, req.field("zzimnum"));
    if (!r) return FakeResponse::text("실패 예약 없음");
    // The change works on the stored record itself and nothing is rolled back, so each change must
    // make its checks before its first write.
    const std::string refused = change(*r);
    return FakeResponse::text(refused.empty() ? "성공" : refused);
}

// Appends to the history: a seat edit followed by a memo edit leaves "table; memo". The edited
// mark puts the reservation under the board's "edits" filter and into editcount.
void zzimNoteEdit(ReservationFakeRecord& r, const std::string& what) {
    std::string& history = r.fields["changet"];
    history += (history.empty() ? "" : "; ") + what;
    r.edited = true;
}

}  // namespace

ReservationDetailFakeState& ReservationDetailFake(FakeStore& store) {
    return store.area<ReservationDetailFakeState>("reservation_detail");
}

std::string ReservationFakeDetailText(FakeStore& store, int num) {
    const ReservationFakeState& s = ReservationFake(store);
    const ReservationFakeRecord* found = nullptr;
    // The loop runs to the end, so if a test gives two reservations the same number, the later one
    // is shown.
    for (const ReservationFakeRecord& r : s.reservations)
        if (r.num == num) found = &r;
    if (!found) return std::string();
    const ReservationFakeRecord& r = *found;
    // The time is given in the words kept from a registration or edit; a sample has none, so they
    // are made from its clock time. Without values of their own, counts reads "1" and nscount "0",
    // while yester and changet are sent empty.
    std::vector<std::pair<std::string, std::string>> detail = {
        {"num", std::to_string(r.num)},
        {"YN", r.state},
        {"day", r.day},
        {"time", zzimFieldOf(r, "time", FakeTimeWords(zzimFieldOf(r, "regdatess3")))},
        {"regdate", zzimFieldOf(r, "regdates") + " " + zzimFieldOf(r, "regdates3")},
        {"counts", zzimFieldOf(r, "counts", "1")},
        {"yester", zzimFieldOf(r, "yester")},
        {"nscount", zzimFieldOf(r, "nscount", "0")},
        {"changet", zzimFieldOf(r, "changet")},
    };
    static const char* const listed[] = {"table", "xytext", "personcount", "requestname", "phone", "memo", "requestoz",
                                         "ZZimBookingOrderT1", "ZZimBookingOrderT2", "ZZimBookingOrderT3"};
    for (const char* name : listed) detail.emplace_back(name, zzimFieldOf(r, name));
    // Unlike the fields above, which are sent even when empty, this one appears only once a test
    // or an edit has set it.
    if (r.fields.count("standshit")) detail.emplace_back("standshit", zzimFieldOf(r, "standshit"));
    std::string out;
    // Each field starts with a blank, which also parts the first one from the success word the
    // caller puts in front.
    for (const auto& [name, value] : detail) out += " " + name + "[" + value + "]" + name;
    const std::string menu = zzimFieldOf(r, "menu");
    out += ReservationDetailFake(store).bareMenu ? " " + menu : " menu[" + menu + "]menu";
    // The reply always ends with the store's group-and-persons setting, after the menu.
    return out + " ZZimPersonSetting[" + ReservationDetailFake(store).personSetting + "]ZZimPersonSetting ";
}

KVFAKE_ENDPOINTS(reservation_detail) {
    server.on("/Admin/zzimedit.php", [](const FakeRequest& req, FakeStore& store) {
        // Capturing the request by reference works because zzimChange calls the change before it
        // returns and does not keep it.
        return zzimChange(req, store, ReservationDetailFake(store).editReply, [&req](ReservationFakeRecord& r) {
            static const std::set<std::string> fields{"standshit", "requestname", "phone",      "requestoz",
                                                      "memo",      "xytext",      "personcount"};
            const std::string field = req.field("checks1");
            // Only the listed names may be written, so this request cannot alter the seat, the
            // dates or the history. The value has to be sent but its content is not checked.
            if (!fields.count(field) || !req.has("checks2")) return std::string("실패");
            r.fields[field] = req.field("checks2");
            zzimNoteEdit(r, field);
            return std::string();
        });
    });
    server.on("/Admin/zzimedittable.php", [](const FakeRequest& req, FakeStore& store) {
        return zzimChange(req, store, ReservationDetailFake(store).editReply, [&req](ReservationFakeRecord& r) {
            // An empty seat is refused here, although a state change may store one.
            if (req.field("table").empty()) return std::string("실패");
            r.fields["table"] = req.field("table");
            zzimNoteEdit(r, "table");
            return std::string();
        });
    });
    server.on("/Admin/zzimedittime.php", [](const FakeRequest& req, FakeStore& store) {
        return zzimChange(req, store, ReservationDetailFake(store).editReply, [&req](ReservationFakeRecord& r) {
            const std::string day = req.field("day"), time = req.field("time");
            const std::string clock = FakeClockOf(time);
            // Day and time are both checked before either is stored, so a bad time does not leave
            // the reservation moved to the new day only.
            if (!QDate::fromString(QString::fromStdString(day), QStringLiteral("yyyy-MM-dd")).isValid() || clock.empty())
                return std::string("실패");
            // The day lives in two places that must change together: the list filters by `day` but
            // shows "regdatess".
            r.day = day;
            r.fields["regdatess"] = day;
            r.fields["regdatess2"] = FakeWeekday(day);
            r.fields["regdatess3"] = clock;
            // The detail prefers these words to the clock time, so without this line it would go
            // on showing the old time.
            r.fields["time"] = time;
            // Noted as "day" even when only the time has changed.
            zzimNoteEdit(r, "day");
            return std::string();
        });
    });
    server.on("/Admin/zzimstatechangeYN.php", [](const FakeRequest& req, FakeStore& store) {
        return zzimChange(req, store, ReservationDetailFake(store).stateReply, [&req](ReservationFakeRecord& r) {
            static const std::set<std::string> states{"Y", "N", "X", "noshow", "finish", "S"};
            const std::string state = req.field("YNt");
            // The reason and the seat must be part of the request but may be empty; an empty seat
            // then replaces the one stored.
            if (!states.count(state) || !req.has("reason") || !req.has("table")) return std::string("실패");
            // Any listed state may follow any other; the present one is not looked at.
            r.state = state;
            r.fields["reason"] = req.field("reason");
            r.fields["table"] = req.field("table");
            return std::string();
        });
    });
}
