#pragma once
// The store settings window's lists on the fake server: the days off and closures, the
// customer app's buttons and the manager-app devices. The logo lives with the other
// pictures (PrintingFake, "/logoimag/logo" N "_1.png"). Tests change it with
//     server.withStore([](FakeStore& s) { StoreDaysFake(s).devices.clear(); });
#include "fake_server/fake_server.h"

#include <string>
#include <vector>

struct HolidayFake {
    std::string num, type, reason, check1, check2, start, end, day;
};

struct AppButtonFake {
    std::string function, name, color1, color2;
};

struct ManagerDeviceFake {
    std::string num, memo, ph, yn;
};

struct StoreDaysFakeState {
    std::vector<HolidayFake> holidays;
    int nextHolidayNum = 101;
    // Non-empty: the days-off load is answered with this as it stands.
    std::string holidayReply;
    // Non-empty: every add and delete is answered with this and changes nothing.
    std::string holidayEditReply;

    // The app's buttons in display order (the load writes them in this order).
    std::vector<AppButtonFake> buttons{{"포장", "포장주문", "#FF0000", "#00FF00"},
                                       {"예약", "예약하기", "rgb(1, 2, 3)", ""},
                                       {"웨이팅", "줄서기", "#123", "#456"},
                                       {"배달", "배달주문", "red", "blue"},
                                       {"포인트 만들기", "포인트", "#A", "#B"},
                                       {"고객의소리", "고객의 소리", "#C", "#D"},
                                       {"매장추천", "추천", "#E", "#F"},
                                       {"이벤트공지", "이벤트", "#G", "#H"},
                                       {"영업코드 만들기", "셀러코드", "#I", "#J"}};
    // The load writes each button as the save sends it (" buttonlist[funtion[…]funtion …]buttonlist ")
    // instead of in a "<menurzzs>" record.
    bool buttonsAsList = false;
    std::string buttonReply;      // non-empty: the button load's reply as it stands
    std::string buttonEditReply;  // non-empty: the save's reply; nothing changes

    std::vector<ManagerDeviceFake> devices{{"31", "사장님 폰", "01011112222", "Y"}, {"32", "주방", "01033334444", "N"}};
    std::string deviceEditReply;  // non-empty: the approval's reply; nothing changes

    // The logo upload and delete answer with status 500 and change nothing.
    bool refuseLogo = false;
};

StoreDaysFakeState& StoreDaysFake(FakeStore& store);
