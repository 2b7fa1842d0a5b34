#pragma once
// The messaging side of the fake server: the messages the store sent (which the history
// lists 30 to a page, latest first), the notification switches and phrases, and the
// KakaoTalk header and footer of each order event. Tests change it with
//     server.withStore([](FakeStore& s) { MessagingFake(s).refuseLoad = true; });
#include "fake_server/fake_server.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

struct SentMessageFake {
    int num = 0;
    std::string phone;
    std::string regdate;  // "yyyy-MM-dd hh:mm:ss"
    std::string text;     // lines separated by CR LF
};

// One event or notice as the store keeps it; texts as the client sent them ("!줄!" between lines).
struct EventNoticeFake {
    int num = 0;
    std::string type, titles, contents;
    std::string regdate1, regdate2;  // "yyyy-MM-dd"
    std::string limit = "N", yn = "Y";
    std::string imageYN = "N", imagePosition, imageText;
};

struct MessagingFakeState {
    std::vector<SentMessageFake> sent;
    // Non-empty: every send is answered with this and records nothing ("" answers an empty reply
    // when sendEmptyReply is set).
    std::string sendReply;
    bool sendEmptyReply = false;

    std::string switchText =
        " PC_1[Y]PC_1  PC_2[Y]PC_2  PC_3[N]PC_3  PC_4[Y]PC_4  PC_5[N]PC_5  PC_6[Y]PC_6  PC_7[N]PC_7 "
        " ZC_1[Y]ZC_1  ZC_2[Y]ZC_2  ZC_3[N]ZC_3  ZC_4[Y]ZC_4 "
        " TC_1[N]TC_1  TC_2[Y]TC_2  TC_3[Y]TC_3  TC_4[N]TC_4  TC_5[Y]TC_5  TC_6[N]TC_6  TC_7[Y]TC_7 "
        " TOK[Y]TOK "
        " WC_1[Y]WC_1  WC_2[Y]WC_2  WC_3[N]WC_3  WC_4[Y]WC_4 "
        " DC_1[Y]DC_1  DC_2[Y]DC_2  DC_3[N]DC_3  DC_4[Y]DC_4  DC_5[N]DC_5 ";
    std::string phraseText =
        " text[예약 감사합니다!줄바꿈!둘째 줄]text  position[T]position  text2[포장 안내]text2  position2[B]position2 "
        " text3[배달 안내]text3  position3[T]position3 ";
    // The switch load answers without "성공"; the switch save answers without "성공".
    bool refuseLoad = false;
    bool refuseSave = false;
    int saves = 0;

    // (typetext, typetext2) -> (toptext, bottomtext), as the client sent them (still in its escape).
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> templates{
        {{"예약", "예약접수"}, {"[매장] 예약이 접수되었습니다", "감사합니다"}},
        {{"포장", "포장접수"}, {"포장 주문 접수", "포장 꼬리말"}},
    };
    // Non-empty: every template load is answered with this.
    std::string templateReply;

    // The composer's sends ("/program/sendSMS.php"): the raw bodies in order. A send with
    // "성공" joins the sent messages; sendReply and sendEmptyReply answer it as they do the
    // instant message.
    std::vector<std::string> composerBodies;

    // The store's events and notices, the next number an add gets, and the raw bodies of the
    // adds, changes and deletes in order.
    std::vector<EventNoticeFake> events;
    int nextEventNum = 101;
    std::vector<std::string> eventBodies;
    // What follows a period's date in an entry's reply (a time of day, or nothing).
    std::string eventDateTail = " 00:00:00";
    // Every list, entry, add, change and delete is answered without "성공".
    bool refuseEvents = false;
    // An add answers "성공" without the field codes.
    bool addWithoutCodes = false;
    // The uploaded pictures by file name, with the declared content type and the user agent.
    struct Upload {
        std::string bytes, contentType, userAgent, contentLength;
    };
    std::map<std::string, Upload> eventPictures;
};

MessagingFakeState& MessagingFake(FakeStore& store);
// Adds `count` sent messages to number 0101234<n>, one a minute from 2026-12-01 09:00.
void AddSentMessages(FakeStore& store, int count);
// Adds an entry with the next number and returns it.
EventNoticeFake& AddEventNotice(FakeStore& store, const std::string& type, const std::string& titles,
                                const std::string& regdate1, const std::string& regdate2);
