#pragma once
// The takeout board's side of the fake server: the store's takeout settings and its takeout
// orders, which the list filters by period, "before today" and state, and which the state
// changes move. Tests change them with
//     server.withStore([](FakeStore& s) { TakeoutFake(s).orders[0].state = "접수"; });
#include "fake_server/fake_server.h"

#include <map>
#include <string>
#include <vector>

struct TakeoutFakeOrder {
    long long num = 0;  // as wide as a test needs: a number past what an order number holds too
    std::string day;    // "yyyy-MM-dd"
    std::string state;  // 대기, 접수, 준비, 픽업, 거절, 취소, noshow, 완료
    // Further record fields as the reply carries them (serialnumber, requestname, menu, …).
    // A field "num" among them (its value the number) puts the list's number there, among the fields
    // in their order, in place of the first field of the record: a server that writes it later.
    std::map<std::string, std::string> fields;
    // The order the list writes its record's fields in, as far as it names them (the rest after,
    // by name): the vendor's server fixes none.
    std::vector<std::string> listOrder = {};
    // The list writes a blank between the record's fields (the sample's server glues them).
    bool spaced = false;
};

struct TakeoutFakeState {
    // The takeout settings record: TOPersonYN, which the board and the entry dialogs read,
    // the preparation time TOTime, which lives in the function check (LoginFake(s).toTime),
    // and the other options of the settings page, kept as sent (decoded).
    std::string personYN = "Y";
    std::map<std::string, std::string> settings{
        {"TakeOutText", "매장에서 직접 받아가세요.!줄바꿈!주차 가능"},
        {"TakeOutText2", "포장 용기는 재활용됩니다."},
        {"tonoshow", "3"},
        {"TakeOutPCText", "주문 확인 후 준비합니다."},
        {"TakeOutTimes", "5"},
        {"TakeOutCarText", "차량번호를 적어주세요."},
        {"TOBankInfoAlramTEXT", "입금 후 알려주세요."},
        {"TODTText", "드라이브 쓰루 안내"},
        {"TODTWhere", "정문 앞\r\n주차장 입구"},
        {"TOTodayYN", "N"},
        {"TODTYN", "Y"},
        {"TODTKitchen", "1[Y]12[N]23[Y]3"},
        {"TakeOutCarYN", "Y"},
        {"TOWhereYN", "Y"},
        {"TOPayTypeS", "N"},
        {"TOEditState", "준비"},
    };
    // The settings load answers status 200 with "성공" and no field (an unusable page).
    bool emptySettingsLoad = false;
    // The store's person type ("0" total, "1" men and women, "2" adults and children).
    std::string personType = "1";
    // "yyyy-MM-dd"; empty: the machine's date.
    std::string today;
    // The list leaves out its count of all orders (it gives the others).
    bool listWithoutAllCount = false;
    std::vector<TakeoutFakeOrder> orders;
    bool sampled = false;  // the sample orders were put in
    // Non-empty: every state change is answered with this and changes nothing (a refusal,
    // a payment gateway's message).
    std::string stateChangeReply;
};

// The order's record in the list's form (num, day, YN, then its fields), or nullptr.
const TakeoutFakeOrder* FindTakeoutFakeOrder(const TakeoutFakeState& s, const std::string& num);
std::string TakeoutFakeRecord(const TakeoutFakeOrder& o);

// The state, with the sample orders of today when nobody set any.
TakeoutFakeState& TakeoutFake(FakeStore& store);
// The serial a new order of the day gets: "T" and one more than the day's highest.
std::string TakeoutFakeNextSerial(const TakeoutFakeState& s, const std::string& day);
// An order menu in the server's form: lines of (name, count, price), each with option
// groups of (title, options).
struct FakeMenuLine {
    std::string name;
    int count = 1;
    int price = 0;
    std::vector<std::pair<std::string, std::vector<std::string>>> groups;
};
std::string FakeOrderMenu(const std::vector<FakeMenuLine>& lines);
// The Korean weekday letter the server sends beside a "yyyy-MM-dd" day ("" for no day).
std::string FakeWeekday(const std::string& day);
