/*
 * Serves a test client's messaging, notification-setting, template and event requests from one
 * MessagingFakeState kept in the FakeStore. The handlers reply in plain text, with values held
 * between repeated field names, and the state's failure switches let a test replace the normal
 * answer. Both send endpoints store through recordSent, and the history endpoint reads those
 * messages back. Adds and changes of events share takeEventFields, while single entries are looked
 * up with findEventNotice. The seeding helpers at the top write to the same state, so seeded and
 * client-made records look alike to the handlers.
 */
#include "fake_server/endpoints_messaging.h"

#include <algorithm>
#include <cstdio>

// The area name "messaging" ties the handlers and the tests to the same state of a given store.
MessagingFakeState& MessagingFake(FakeStore& store) { return store.area<MessagingFakeState>("messaging"); }

namespace {

// Wraps a value in its name on both sides, so ("num", "7") becomes num[7]num. The value goes in as
// it is, with no escaping.
std::string messagingField(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

std::string replaceAllIn(std::string text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again. The searched text must not be empty, because an empty
    // string is found at every position and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// The n-th minute after 2026-12-01 09:00 as the server writes dates.
std::string messagingStamp(int minute) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "2026-12-%02d %02d:%02d:00", 1 + minute / 1440, (9 + minute / 60) % 24, minute % 60);
    return buf;
}

void recordSent(MessagingFakeState& s, const std::string& phone, const std::string& text) {
    SentMessageFake m;
    // The number follows the length of the list, so it starts at 1 and stays unique as long as
    // messages are only appended.
    m.num = int(s.sent.size()) + 1;
    m.phone = phone;
    // The number doubles as the minute, so the first message is stamped 09:01 and the 61st 10:01.
    m.regdate = messagingStamp(m.num);
    m.text = text;
    s.sent.push_back(m);
}

// Compares the numbers as text, so "0101" or an empty field does not match entry 101. The pointer
// leads into s.events and is good only until that vector grows or loses an entry.
EventNoticeFake* findEventNotice(MessagingFakeState& s, const std::string& num) {
    for (EventNoticeFake& e : s.events)
        if (std::to_string(e.num) == num) return &e;
    return nullptr;
}

// True only for one or more ASCII digits; the empty test is needed because all_of is true for an
// empty text.
bool eventDigits(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The fields a change and an add both carry.
void takeEventFields(EventNoticeFake& e, const FakeRequest& req) {
    // Some fields travel under other names: check1 fills type and states fills yn. The number is
    // left alone, so an add must set it itself and a change keeps it.
    e.type = req.field("check1");
    e.titles = req.field("titles");
    e.contents = req.field("contents");
    e.regdate1 = req.field("regdate1");
    e.regdate2 = req.field("regdate2");
    e.yn = req.field("states");
    e.imageYN = req.field("imageYN");
    e.imagePosition = req.field("imagePosition");
    e.imageText = req.field("imageText");
    // Without limitYN in the request the old value stays: "N" for a new entry, the stored one for
    // a change.
    if (req.has("limitYN")) e.limit = req.field("limitYN");
}

}  // namespace

EventNoticeFake& AddEventNotice(FakeStore& store, const std::string& type, const std::string& titles,
                                const std::string& regdate1, const std::string& regdate2) {
    MessagingFakeState& s = MessagingFake(store);
    EventNoticeFake e;
    // Uses the same counter as the add endpoint, so seeded entries and those a client adds get
    // different numbers.
    e.num = s.nextEventNum++;
    e.type = type;
    e.titles = titles;
    // The contents are derived from the title, so "휴무" gets "휴무 내용" and a test can predict them.
    e.contents = titles + " 내용";
    e.regdate1 = regdate1;
    e.regdate2 = regdate2;
    s.events.push_back(e);
    // The reference points into the vector, so a later add may leave it dangling; use it before
    // adding more.
    return s.events.back();
}

void AddSentMessages(FakeStore& store, int count) {
    MessagingFakeState& s = MessagingFake(store);
    // Both values come from the list's length before the append. On an empty list the first
    // message goes to 01012341000 with "문자 1", the second to 01012341001 with "문자 2". A further
    // call carries on from there, and a count of zero or less adds nothing.
    for (int i = 0; i < count; ++i) recordSent(s, "0101234" + std::to_string(1000 + int(s.sent.size())), "문자 " + std::to_string(s.sent.size() + 1));
}

KVFAKE_ENDPOINTS(messaging) {
    // One message to one number: the text arrives UTF-8 percent-encoded, "!줄!" between lines.
    server.on("/program/sendSMS2.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        // A separate switch is needed for an empty reply because an empty sendReply means normal
        // handling. Both overrides return before anything is recorded.
        if (s.sendEmptyReply) return FakeResponse::text("");
        if (!s.sendReply.empty()) return FakeResponse::text(s.sendReply);
        const std::string phone = req.field("sendphonetext");
        const std::string text = req.field("sendTEXT");
        if (phone.empty() || text.empty()) return FakeResponse::text("실패");
        // Stored with real line breaks, so "a!줄!b" is kept and later listed as "a", CR LF, "b".
        recordSent(s, phone, replaceAllIn(text, "!줄!", "\r\n"));
        return FakeResponse::text("전송 성공");
    });
    // The sent messages of a range (day and day2 "all", or two days), latest first, 30 a page.
    server.on("/vbPHP/smsload.php", [](const FakeRequest& req, FakeStore& store) {
        const MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const std::string day = req.field("day");
        const std::string day2 = req.field("day2");
        // Sorting pointers leaves the stored order untouched, which recordSent's numbering goes
        // with. They stay valid because the handler does not change s.sent.
        std::vector<const SentMessageFake*> listed;
        for (const SentMessageFake& m : s.sent) {
            // The first ten characters are the date as yyyy-MM-dd, where text order equals date
            // order. Both ends of the range are included, and day2 plays no part when day is
            // "all".
            const std::string date = m.regdate.substr(0, 10);
            if (day == "all" || (date >= day && date <= day2)) listed.push_back(&m);
        }
        std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->num > b->num; });
        // atoi gives 0 for an empty or non-numeric page, which max then raises to page 1.
        int page = std::max(1, std::atoi(req.field("page").c_str()));
        // Counts the whole range, not just this page, so a client can work out how many pages
        // there are.
        std::string reply = "<totalrow>" + std::to_string(listed.size()) + "</totalrow>";
        // Page 2 covers indexes 30 to 59. A page past the end still gives the total, but no
        // records.
        for (size_t i = size_t(page - 1) * 30; i < listed.size() && i < size_t(page) * 30; ++i) {
            const SentMessageFake& m = *listed[i];
            reply += "<menurzzs>" + messagingField("num", std::to_string(m.num)) + " " + messagingField("Phone", m.phone) +
                     " " + messagingField("regdate", m.regdate) + " " + messagingField("MSG", m.text) + "</menurzzs>";
        }
        return FakeResponse::text(reply);
    });
    server.on("/program/checkkakaosms.php", [](const FakeRequest& req, FakeStore& store) {
        const MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store) || s.refuseLoad) return FakeResponse::text("실패");
        return FakeResponse::text("성공 " + messagingField("smskakaoSetting", s.switchText) + " " +
                                  messagingField("smskakaoSettingText", s.phraseText));
    });
    server.on("/program/smskakaosettingedit.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        // Tests that the two fields are present, not that they hold text, so an empty setting can
        // be saved.
        if (!req.loginMatches(store) || s.refuseSave || !req.has("smskakaoSetting") || !req.has("smskakaoSettingText"))
            return FakeResponse::text("실패");
        s.switchText = req.field("smskakaoSetting");
        s.phraseText = req.field("smskakaoSettingText");
        // Counts accepted saves only, since refused ones have returned above.
        ++s.saves;
        return FakeResponse::text("성공");
    });
    server.on("/program/shopkakaotemplateLoad.php", [](const FakeRequest& req, FakeStore& store) {
        const MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.templateReply.empty()) return FakeResponse::text(s.templateReply);
        const auto it = s.templates.find({req.field("typetext"), req.field("typetext2")});
        // An unknown pair of types gives two empty fields instead of a failure. Using find keeps
        // the load from inserting an entry, which operator[] would do.
        const auto texts = it == s.templates.end() ? std::pair<std::string, std::string>{} : it->second;
        return FakeResponse::text(messagingField("toptext", texts.first) + " " + messagingField("bottomtext", texts.second));
    });
    server.on("/program/shopkakaotemplateEdit.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store) || !req.has("toptext") || !req.has("bottomtext")) return FakeResponse::text("실패");
        // Creates or overwrites the pair's entry. The texts are kept in the client's escape, so a
        // load returns them just as they were saved.
        s.templates[{req.field("typetext"), req.field("typetext2")}] = {req.field("toptext"), req.field("bottomtext")};
        return FakeResponse::text("성공");
    });
    // The composer: one message to one number; sendTEXT arrives UTF-8 percent-encoded with
    // "!줄!" between lines, bytec the message's ANSI size.
    server.on("/program/sendSMS.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        // Kept before the login check and the overrides, so a test can also inspect the body of a
        // refused send.
        s.composerBodies.push_back(req.rawBody);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (s.sendEmptyReply) return FakeResponse::text("");
        if (!s.sendReply.empty()) return FakeResponse::text(s.sendReply);
        const std::string phone = req.field("sendphonetext");
        // bytec must be all digits, but its value is not compared with the text. sendTEXT2 must be
        // exactly four bytes long.
        if (phone.empty() || !eventDigits(req.field("bytec")) || req.field("sendTEXT2").size() != 4)
            return FakeResponse::text("실패");
        recordSent(s, phone, replaceAllIn(req.field("sendTEXT"), "!줄!", "\r\n"));
        return FakeResponse::text("전송 성공");
    });
    // The entries of one kind ("이벤트", "공지") or of both ("all"); an empty kind lists none.
    server.on("/program/EventLoading.php", [](const FakeRequest& req, FakeStore& store) {
        const MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store) || s.refuseEvents) return FakeResponse::text("실패");
        const std::string types = req.field("types");
        std::string reply = "성공";
        for (const EventNoticeFake& e : s.events) {
            if (types != "all" && types != e.type) continue;
            // The period is one field, such as "2026-12-01 ~ 2026-12-31"; an entry with limit "Y"
            // shows "무기한" in place of its end date.
            reply += " " + messagingField("num", std::to_string(e.num)) + " " + messagingField("type", e.type) + " " +
                     messagingField("titles", e.titles) + " " +
                     messagingField("regdate", e.regdate1 + " ~ " + (e.limit == "Y" ? "무기한" : e.regdate2)) + " " +
                     messagingField("YN", e.yn);
        }
        return FakeResponse::text(reply);
    });
    server.on("/program/EventStateLoading.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store) || s.refuseEvents) return FakeResponse::text("실패");
        const EventNoticeFake* e = findEventNotice(s, req.field("nums"));
        if (!e) return FakeResponse::text("없음");
        // Only imageYN decides whether a picture name is given, such as event101_1.png; whether
        // such a picture was uploaded is not looked up.
        const bool picture = e->imageYN == "Y";
        // Unlike the list, this reply sends the two dates as separate fields, each with
        // eventDateTail appended.
        return FakeResponse::text(
            "성공 " + messagingField("type", e->type) + " " + messagingField("titles", e->titles) + " " +
            messagingField("regdate1", e->regdate1 + s.eventDateTail) + " " +
            messagingField("regdate2", e->regdate2 + s.eventDateTail) + " " + messagingField("contents", e->contents) + " " +
            messagingField("reglimit", e->limit) + " " + messagingField("YN", e->yn) + " " +
            messagingField("imageYNs", e->imageYN) + " " +
            messagingField("imageurl", picture ? "event" + std::to_string(e->num) + "_1.png" : "") + " " +
            messagingField("imagePosition", e->imagePosition));
    });
    server.on("/program/EventADD.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        // Logged before any refusal, so eventBodies also holds the bodies of requests that changed
        // nothing.
        s.eventBodies.push_back(req.rawBody);
        if (!req.loginMatches(store) || s.refuseEvents) return FakeResponse::text("실패");
        EventNoticeFake e;
        // The number is drawn after the refusal check, so a refused add does not use one up.
        e.num = s.nextEventNum++;
        takeEventFields(e, req);
        s.events.push_back(e);
        // The entry is already stored here; the switch only withholds its number from the client.
        if (s.addWithoutCodes) return FakeResponse::text("성공");
        return FakeResponse::text("성공 " + messagingField("codes", std::to_string(e.num)));
    });
    // A change ("수정") or a delete ("삭제") of the entry nums.
    server.on("/program/EventEdit.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        s.eventBodies.push_back(req.rawBody);
        if (!req.loginMatches(store) || s.refuseEvents) return FakeResponse::text("실패");
        EventNoticeFake* e = findEventNotice(s, req.field("nums"));
        if (!e) return FakeResponse::text("실패");
        const std::string mark = req.field("deletecheck");
        if (mark == "삭제") {
            // Vector storage is contiguous, so the pointer minus data() is the entry's index: the
            // third entry gives 2. After the erase e must not be used.
            s.events.erase(s.events.begin() + (e - s.events.data()));
            return FakeResponse::text("성공");
        }
        // Any other mark is refused before the entry is touched.
        if (mark != "수정") return FakeResponse::text("실패");
        takeEventFields(*e, req);
        return FakeResponse::text("성공");
    });
    // A multipart body with one part "file" named "event" N "_1.png"; the bytes are kept by name.
    server.on("/eventimag/index.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        // The first part that fits is stored and ends the request; parts that do not fit are
        // skipped.
        for (const FakeRequest::File& f : req.files) {
            const std::string& n = f.filename;
            // Twelve is "event" (5), at least one digit and "_1.png" (6). The length must be
            // tested first, or the unsigned subtractions below could wrap. For event101_1.png, 14
            // characters long, the middle is 14 - 11 = 3 characters, "101".
            if (f.name != "file" || n.size() < 12 || n.compare(0, 5, "event") != 0 || n.compare(n.size() - 6, 6, "_1.png") != 0 ||
                !eventDigits(n.substr(5, n.size() - 11)))
                continue;
            // A second upload under the same name replaces the first.
            s.eventPictures[n] = {f.content, f.contentType, req.userAgent, req.contentLength};
            return FakeResponse::text("업로드 완료");
        }
        return FakeResponse::text("파일 없음", 400);
    });
}
