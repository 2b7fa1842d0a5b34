// The store settings window's lists: the days off and closures ("/Admin/shopholiday*.php"),
// the customer app's buttons ("/Admin/button*.php"), the manager-app devices
// ("/program/TokenAdmin*.php") and the logo upload and delete ("/logoimag/").
#include "fake_server/endpoints_store_days.h"

#include "fake_server/endpoints_printing.h"

#include <algorithm>

// Plays the server side of several store settings lists, keeping holidays, app buttons and devices
// in one StoreDaysFakeState per store. Load handlers write the records out as bracketed fields,
// and edit handlers check the sent fields before changing the same records, so a later load shows
// the result. The holiday, button and device handlers check the login first; where a test has set
// a reply text for the request, that text then goes back as it stands and the records stay
// untouched. Logo pictures are kept apart, in PrintingFake's pictures, under the path they are
// uploaded to.
StoreDaysFakeState& StoreDaysFake(FakeStore& store) { return store.area<StoreDaysFakeState>("store_days"); }

namespace {

// daysField("num", "5") gives "num[5]num". The value goes in unescaped.
std::string daysField(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// An empty text is refused. The length limit also lets callers pass the text to std::stoi without
// overflow.
bool daysDigits(const std::string& s, size_t maxLength = 12) {
    return !s.empty() && s.size() <= maxLength && s.find_first_not_of("0123456789") == std::string::npos;
}

bool daysOneOf(const std::string& v, std::initializer_list<const char*> options) {
    for (const char* o : options)
        if (v == o) return true;
    return false;
}

// "15" and "30" as the server writes a time: "15:30".
std::string daysTime(const std::string& hour, const std::string& minute) {
    // Only the hour is padded: "9" and "30" give "09:30". The minute must already have two digits,
    // which the add handler's list of allowed minutes ensures.
    return (hour.size() == 1 ? "0" + hour : hour) + ":" + minute;
}

// The records of a buttonlist value, in order; empty when it is not well formed.
std::vector<AppButtonFake> parseButtonList(const std::string& list) {
    // One bad record discards the whole list, so a caller never sees a partly read one.
    std::vector<AppButtonFake> out;
    const std::string open = " buttonlist[", close = "]buttonlist ";
    size_t pos = 0;
    while (pos < list.size()) {
        // Each record must start exactly where the previous one ended. Both markers carry their
        // own space, so two neighbouring records are separated by two spaces; any other text
        // between or after them empties the result.
        if (list.compare(pos, open.size(), open) != 0) return {};
        const size_t end = list.find(close, pos);
        if (end == std::string::npos) return {};
        const std::string record = list.substr(pos + open.size(), end - pos - open.size());
        // Cuts the value out between "name[" and "]name". For "name[Menu]name" a is 0 and b is 9,
        // so 4 characters are taken from position 5. A missing field gives an empty string and
        // does not make the record invalid.
        const auto get = [&record](const std::string& name) {
            const size_t a = record.find(name + "[");
            const size_t b = record.find("]" + name, a == std::string::npos ? 0 : a);
            if (a == std::string::npos || b == std::string::npos) return std::string();
            return record.substr(a + name.size() + 1, b - a - name.size() - 1);
        };
        // The key "funtion" must keep this spelling, since the button load writes the same one.
        out.push_back({get("funtion"), get("name"), get("color1"), get("color2")});
        pos = end + close.size();
    }
    return out;
}

}  // namespace

KVFAKE_ENDPOINTS(store_days) {
    server.on("/Admin/shopholidayloading.php", [](const FakeRequest& req, FakeStore& store) {
        const StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // Replaces the entire reply, leading "성공" included, so a test can send any text here.
        if (!s.holidayReply.empty()) return FakeResponse::text(s.holidayReply);
        std::string reply = "성공 ";
        for (const HolidayFake& h : s.holidays) {
            reply += "<holiday>" + daysField("num", h.num) + " " + daysField("type", h.type) + " " +
                     daysField("reason", h.reason) + " ";
            // A "holiday" record carries check1 and check2, while the others carry start, end and
            // day. The fields a type does not use are left out, not sent empty.
            if (h.type == "holiday")
                reply += daysField("check1", h.check1) + " " + daysField("check2", h.check2);
            else
                reply += daysField("start", h.start) + " " + daysField("end", h.end) + " " + daysField("day", h.day);
            reply += "</holiday>";
        }
        return FakeResponse::text(reply);
    });
    server.on("/Admin/shopholidayadd.php", [](const FakeRequest& req, FakeStore& store) {
        StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.holidayEditReply.empty()) return FakeResponse::text(s.holidayEditReply);
        HolidayFake h;
        h.type = req.field("type");
        h.reason = req.field("reason");
        h.check1 = req.field("check1");
        h.check2 = req.field("check2");
        // These checks run for both types, so an "add" closure must also send a valid check1 and
        // check2 as well as a reason.
        if (!daysOneOf(h.check1, {"0", "1", "2", "3", "4", "5"}) ||
            !daysOneOf(h.check2, {"월", "화", "수", "목", "금", "토", "일"}) || h.reason.empty())
            return FakeResponse::text("실패");
        if (h.type == "add") {
            const std::string sh = req.field("starthour"), sm = req.field("startminute");
            const std::string eh = req.field("endhour"), em = req.field("endminute");
            // The order matters: the digit checks come before std::stoi, which would throw on an
            // empty or non-numeric hour. Hour 24 is accepted and 25 refused.
            if (!daysDigits(req.field("day"), 8) || req.field("day").size() != 8 || !daysDigits(sh, 2) ||
                !daysDigits(eh, 2) || std::stoi(sh) > 24 || std::stoi(eh) > 24 ||
                !daysOneOf(sm, {"00", "10", "20", "30", "40", "50"}) || !daysOneOf(em, {"00", "10", "20", "30", "40", "50"}))
                return FakeResponse::text("실패");
            h.day = req.field("day");
            h.start = daysTime(sh, sm);
            h.end = daysTime(eh, em);
        } else if (h.type != "holiday") {
            return FakeResponse::text("실패");
        }
        // The number is taken only after all checks have passed, so a refused add does not use one
        // up.
        h.num = std::to_string(s.nextHolidayNum++);
        s.holidays.push_back(h);
        return FakeResponse::text("성공");
    });
    server.on("/Admin/shopholidaydelete.php", [](const FakeRequest& req, FakeStore& store) {
        StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.holidayEditReply.empty()) return FakeResponse::text(s.holidayEditReply);
        const std::string num = req.field("numt");
        const auto it = std::find_if(s.holidays.begin(), s.holidays.end(), [&](const HolidayFake& h) { return h.num == num; });
        // An unknown number must stop here, because erasing the end iterator is undefined.
        if (num.empty() || it == s.holidays.end()) return FakeResponse::text("실패");
        s.holidays.erase(it);
        return FakeResponse::text("성공");
    });

    server.on("/Admin/buttonloading.php", [](const FakeRequest& req, FakeStore& store) {
        const StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.buttonReply.empty()) return FakeResponse::text(s.buttonReply);
        std::string reply = "성공 ";
        for (const AppButtonFake& b : s.buttons) {
            const std::string fields = daysField("funtion", b.function) + " " + daysField("name", b.name) + " " +
                                       daysField("color1", b.color1) + " " + daysField("color2", b.color2);
            // The buttonlist form is the one parseButtonList can read back; the other wraps the
            // same fields in menurzzs tags.
            reply += s.buttonsAsList ? " buttonlist[" + fields + " ]buttonlist " : "<menurzzs>" + fields + "</menurzzs>";
        }
        return FakeResponse::text(reply);
    });
    server.on("/Admin/buttonedit.php", [](const FakeRequest& req, FakeStore& store) {
        StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.buttonEditReply.empty()) return FakeResponse::text(s.buttonEditReply);
        std::vector<AppButtonFake> buttons = parseButtonList(req.field("buttonlist"));
        // The buttons are replaced as a full set of nine. A malformed list parses to zero records
        // and is refused here too, leaving the old set in place.
        if (buttons.size() != 9) return FakeResponse::text("실패");
        s.buttons = std::move(buttons);
        return FakeResponse::text("성공");
    });

    server.on("/program/TokenAdminLoading.php", [](const FakeRequest& req, FakeStore& store) {
        const StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // The types field has to be sent, but with an empty value; leaving it out fails as well.
        if (!req.has("types") || !req.field("types").empty()) return FakeResponse::text("실패");
        // Unlike the holiday and button loads, this reply has no "성공" in front, so a store without
        // devices answers with an empty text.
        std::string reply;
        for (const ManagerDeviceFake& d : s.devices)
            reply += daysField("num", d.num) + " " + daysField("memo", d.memo) + " " + daysField("ph", d.ph) + " " +
                     daysField("YN", d.yn) + " ";
        return FakeResponse::text(reply);
    });
    server.on("/program/TokenAdminStateEdit.php", [](const FakeRequest& req, FakeStore& store) {
        StoreDaysFakeState& s = StoreDaysFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.deviceEditReply.empty()) return FakeResponse::text(s.deviceEditReply);
        const std::string yn = req.field("YNt");
        for (ManagerDeviceFake& d : s.devices) {
            // A YNt other than Y or N, or an absent memot, skips every device and ends in "실패". An
            // empty memot is accepted and clears the memo.
            if (d.num != req.field("numt") || (yn != "Y" && yn != "N") || !req.has("memot")) continue;
            d.memo = req.field("memot");
            d.yn = yn;
            return FakeResponse::text("성공");
        }
        return FakeResponse::text("실패");
    });

    // A multipart body with one part "file" named "logo" N "_1.png".
    server.on("/logoimag/index.php", [](const FakeRequest& req, FakeStore& store) {
        if (StoreDaysFake(store).refuseLogo) return FakeResponse::text("실패");
        for (const FakeRequest::File& f : req.files) {
            const std::string& n = f.filename;
            // The shortest valid name is 11 characters: "logo", one digit and "_1.png". Testing
            // the size first keeps the subtractions below from wrapping around. For
            // "logo12_1.png", 12 long, the digits are the 2 characters from position 4.
            if (f.name != "file" || n.size() < 11 || n.compare(0, 4, "logo") != 0 || n.compare(n.size() - 6, 6, "_1.png") != 0 ||
                !daysDigits(n.substr(4, n.size() - 10)))
                continue;
            // Uploading the same number again replaces its picture. Only the first file that fits
            // is stored.
            PrintingFake(store).pictures["/logoimag/" + n] = {f.content};
            return FakeResponse::text("업로드 완료");
        }
        return FakeResponse::text("파일 없음", 400);
    });
    server.on("/logoimag/deletefile.php", [](const FakeRequest& req, FakeStore& store) {
        if (StoreDaysFake(store).refuseLogo) return FakeResponse::text("실패");
        // The same digit limit as in the upload applies, so any number that could be stored can
        // also be deleted.
        if (!req.loginMatches(store) || !daysDigits(req.field("nums"))) return FakeResponse::text("실패");
        // The result of the erase is not looked at, so deleting a logo that was never uploaded
        // also answers "삭제".
        PrintingFake(store).pictures.erase("/logoimag/logo" + req.field("nums") + "_1.png");
        return FakeResponse::text("삭제");
    });
}
