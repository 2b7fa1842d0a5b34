/*
 * Handlers here read and change two shared areas of the fake store: the customer area holds the
 * messages and the switches that force failures, while the seller code lives in the login area.
 * The message and seller-code handlers check the login first, then the forced replies, and only
 * then touch data, so a refused save leaves the state as it was. An answer saved through one
 * request shows up in the list and the detail of later ones. The picture handler draws its QR code
 * afresh from the current seller code on each request.
 */
#include "fake_server/endpoints_customer.h"

#include "fake_server/endpoints_login.h"

#include <QBuffer>
#include <QImage>

#include <qrencode.h>

CustomerFakeState& CustomerFake(FakeStore& store) { return store.area<CustomerFakeState>("customer"); }

namespace {

std::string customerField(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// Only the two known words filter by answered state; another value, or an empty one, lets both
// kinds through. An empty category or "전체" matches every type.
bool voiceListed(const VoiceMessageFake& m, const std::string& answered, const std::string& category) {
    if (answered == "답변" && !m.answered) return false;
    if (answered == "미답변" && m.answered) return false;
    return category.empty() || category == "전체" || category == m.type;
}

// Returns a pointer into the vector so that the answer save can edit the message in place; it
// holds only until messages are added or removed. Null when no number matches.
VoiceMessageFake* findVoiceMessage(CustomerFakeState& s, const std::string& num) {
    for (VoiceMessageFake& m : s.messages)
        if (m.num == num) return &m;
    return nullptr;
}

// The QR code of the text as a PNG picture: black modules on white, a quiet zone of four
// modules, each module 4 pixels.
std::string qrPicturePng(const std::string& text) {
    // Version 0 lets the library pick the smallest symbol that fits, and the final 1 keeps the
    // case of the text.
    QRcode* code = QRcode_encodeString(text.c_str(), 0, QR_ECLEVEL_M, QR_MODE_8, 1);
    if (!code) return std::string();
    const int scale = 4;
    const int quiet = 4;
    // The quiet zone counts on both sides: a code 21 modules wide gives (21 + 2 * 4) * 4 = 116
    // pixels.
    const int side = (code->width + 2 * quiet) * scale;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Only the lowest bit of a module's byte tells black from white; the other bits describe its
    // role in the symbol.
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1)
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel((x + quiet) * scale + dx, (y + quiet) * scale + dy, qRgb(0, 0, 0));
    QRcode_free(code);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes.toStdString();
}

}  // namespace

KVFAKE_ENDPOINTS(customer) {
    // The message list by answered state (type1) and category (type2), highest number last
    // (the client orders it).
    server.on("/vbPHP/qnaloading.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        const CustomerFakeState& s = CustomerFake(store);
        std::string records;
        int count = 0;
        for (const VoiceMessageFake& m : s.messages) {
            if (!voiceListed(m, req.field("type1"), req.field("type2"))) continue;
            ++count;
            records += "<menurzz>" + customerField("num", m.num) + " " + customerField("type", m.type) + " " + customerField("title", m.title) +
                       " " + customerField("regdate", m.regdate) + (m.answered ? " " + customerField("comment", m.comment) : "") +
                       "</menurzz>";
        }
        // Counts the messages that passed the filter, not all stored ones, unless a test forces
        // another total.
        const std::string total = s.totalOverride.empty() ? std::to_string(count) : s.totalOverride;
        return FakeResponse::text("성공<totalrow>" + total + "</totalrow>" + records);
    });
    server.on("/Admin/qnaloading2.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        CustomerFakeState& s = CustomerFake(store);
        if (!s.messageReply.empty()) return FakeResponse::text(s.messageReply);
        const VoiceMessageFake* m = findVoiceMessage(s, req.field("num"));
        if (!m) return FakeResponse::text("없음");
        // Unlike the list, the detail carries the comment field for unanswered messages too, with
        // whatever text is stored.
        return FakeResponse::text("성공 " + customerField("regdate", m->regdate) + " " + customerField("anony", m->anony) + " " +
                                  customerField("name", m->name) + " " + customerField("sex", m->sex) + " " + customerField("phone", m->phone) +
                                  " " + customerField("content", m->content) + " " + customerField("comment", m->comment));
    });
    server.on("/Admin/qnaeditcomment.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        CustomerFakeState& s = CustomerFake(store);
        VoiceMessageFake* m = findVoiceMessage(s, req.field("num"));
        if (s.refuseAnswer || !m) return FakeResponse::text("실패");
        m->comment = req.field("comment");
        m->answered = true;
        return FakeResponse::text("성공");
    });
    // The seller-code settings of the store record.
    server.on("/program/BusinessSettingEdit.php", [](const FakeRequest& req, FakeStore& store) {
        if (!req.loginMatches(store)) return FakeResponse::text("로그인 실패");
        if (CustomerFake(store).refuseSellerSave) return FakeResponse::text("실패");
        SellerCodeFake& s = LoginFake(store).sellerCode;
        s.qrcYN = req.field("QRCYN");
        s.qrcSet = req.field("QRCSet");
        s.codeInfoText = req.field("CodeInfoText");
        s.giftInfoText = req.field("GiftInfoText");
        // "<numt>11</numt><check>Y</check>..." ticks the levels it names.
        const std::string sendText = req.field("sendText");
        size_t pos = 0;
        while ((pos = sendText.find("<numt>", pos)) != std::string::npos) {
            const size_t end = sendText.find("</numt>", pos);
            if (end == std::string::npos) break;
            // For "<numt>11</numt>" at pos 0, end is 8, so 8 - 0 - 6 = 2 characters from index 6
            // give "11".
            const std::string num = sendText.substr(pos + 6, end - pos - 6);
            // The check must follow its number directly: 7 skips "</numt>" and 16 is the length of
            // "<check>Y</check>". Anything else there unticks the level, while levels not named
            // keep their value.
            const std::string check = sendText.substr(end + 7, 16) == "<check>Y</check>" ? "Y" : "N";
            for (SellerLevelFake& l : s.levels)
                if (l.num == num) l.codeYN = check;
            pos = end;
        }
        return FakeResponse::text("성공");
    });
    // The QR picture of the store's order link: "/result/result" + seller code + ".png".
    server.onFolder("/result/", [](const FakeRequest& req, FakeStore& store) {
        const std::string qrc = LoginFake(store).sellerCode.qrc;
        if (CustomerFake(store).qrErrorPage)
            return FakeResponse::text("<html><body><h1>500 Internal Server Error</h1></body></html>", 500);
        // Compared with the seller code as it stands now, so a picture path built from an earlier
        // code gets the 404.
        if (req.path != "/result/result" + qrc + ".png") return FakeResponse::text("<html>404 Not Found</html>", 404);
        FakeResponse r;
        r.body = qrPicturePng("http://" + req.host + "/" + qrc);
        r.contentType = "image/png";
        return r;
    });
}
