#include "fake_server/endpoints_messaging.h"

#include <algorithm>
#include <cstdio>

MessagingFakeState& MessagingFake(FakeStore& store) { return store.area<MessagingFakeState>("messaging"); }

namespace {

std::string messagingField(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

std::string replaceAllIn(std::string text, const std::string& from, const std::string& to) {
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
    m.num = int(s.sent.size()) + 1;
    m.phone = phone;
    m.regdate = messagingStamp(m.num);
    m.text = text;
    s.sent.push_back(m);
}

}  // namespace

void AddSentMessages(FakeStore& store, int count) {
    MessagingFakeState& s = MessagingFake(store);
    for (int i = 0; i < count; ++i) recordSent(s, "0101234" + std::to_string(1000 + int(s.sent.size())), "문자 " + std::to_string(s.sent.size() + 1));
}

KVFAKE_ENDPOINTS(messaging) {
    // One message to one number: the text arrives UTF-8 percent-encoded, "!줄!" between lines.
    server.on("/program/sendSMS2.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (s.sendEmptyReply) return FakeResponse::text("");
        if (!s.sendReply.empty()) return FakeResponse::text(s.sendReply);
        const std::string phone = req.field("sendphonetext");
        const std::string text = req.field("sendTEXT");
        if (phone.empty() || text.empty()) return FakeResponse::text("실패");
        recordSent(s, phone, replaceAllIn(text, "!줄!", "\r\n"));
        return FakeResponse::text("전송 성공");
    });
    // The sent messages of a range (day and day2 "all", or two days), latest first, 30 a page.
    server.on("/vbPHP/smsload.php", [](const FakeRequest& req, FakeStore& store) {
        const MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const std::string day = req.field("day");
        const std::string day2 = req.field("day2");
        std::vector<const SentMessageFake*> listed;
        for (const SentMessageFake& m : s.sent) {
            const std::string date = m.regdate.substr(0, 10);
            if (day == "all" || (date >= day && date <= day2)) listed.push_back(&m);
        }
        std::sort(listed.begin(), listed.end(), [](auto* a, auto* b) { return a->num > b->num; });
        int page = std::max(1, std::atoi(req.field("page").c_str()));
        std::string reply = "<totalrow>" + std::to_string(listed.size()) + "</totalrow>";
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
        if (!req.loginMatches(store) || s.refuseSave || !req.has("smskakaoSetting") || !req.has("smskakaoSettingText"))
            return FakeResponse::text("실패");
        s.switchText = req.field("smskakaoSetting");
        s.phraseText = req.field("smskakaoSettingText");
        ++s.saves;
        return FakeResponse::text("성공");
    });
    server.on("/program/shopkakaotemplateLoad.php", [](const FakeRequest& req, FakeStore& store) {
        const MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (!s.templateReply.empty()) return FakeResponse::text(s.templateReply);
        const auto it = s.templates.find({req.field("typetext"), req.field("typetext2")});
        const auto texts = it == s.templates.end() ? std::pair<std::string, std::string>{} : it->second;
        return FakeResponse::text(messagingField("toptext", texts.first) + " " + messagingField("bottomtext", texts.second));
    });
    server.on("/program/shopkakaotemplateEdit.php", [](const FakeRequest& req, FakeStore& store) {
        MessagingFakeState& s = MessagingFake(store);
        if (!req.loginMatches(store) || !req.has("toptext") || !req.has("bottomtext")) return FakeResponse::text("실패");
        s.templates[{req.field("typetext"), req.field("typetext2")}] = {req.field("toptext"), req.field("bottomtext")};
        return FakeResponse::text("성공");
    });
}
