// Stores of orders generated from a known truth, on all four boards: each order's customer texts
// are ordinary or hostile (fields typed after a value its writer ended, the records' own tags,
// block tags, fields left open, whole records typed in another order's number with none, one or
// both of its phone and time right, typed state words, a text across two fields, a record tag
// alone, another order's number typed into one's own record or after another field's end, a whole
// record typed ahead of one's own in another order's number and phone). The fake server writes the
// lists and each order's own reply from the store, as the vendor's server does, with each record's
// number first, after the memo or last, and its fields glued or spaced. What the generator wrote
// is the truth: the board's rows are held to the rows the same board shows of the same orders with
// plain texts, never to what the board itself read.
#include "common/clock.h"
#include "common/text_utils.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_waiting.h"
#include "orders/board/known_numbers.h"
#include "orders/board/own_resolution.h"
#include "orders/delivery/delivery_accept.h"
#include "printing/order_polling.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/waiting_board.h"
#include "state/main_surface.h"
#include "support/board_folder.h"
#include "support/list_forms.h"
#include "support/stored_orders.h"
#include "support/recording_message_box.h"
#include "support/unread_notice.h"
#include "support/when_ready.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QElapsedTimer>
#include <QRegularExpression>

#include <functional>
#include <optional>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace generated_lists_test {

using Fields = std::map<std::string, std::string>;

// One order of the truth.
using Order = StoredOrder;

// A board and its orders on the fake server.
struct Board : StoredBoard {
    std::vector<std::string> states;  // the states an order of the board may stand in
    std::vector<std::string> texts;   // the fields a customer writes
    int firstNum;
};

const Board kBoards[] = {
    {StoredBoards()[0], {"대기", "대기", "접수", "준비", "픽업", "완료", "취소", "거절"}, {"memo", "requestname"}, 3100},
    {StoredBoards()[1], {"대기", "대기", "수락", "출발", "완료", "거절", "취소"}, {"memo", "requestname", "addressPlus"}, 4100},
    {StoredBoards()[2], {"S", "S", "Y", "finish", "N", "X"}, {"memo", "requestname"}, 5100},
    {StoredBoards()[3], {"접수", "접수", "안내", "호출", "완료", "완료2", "취소"}, {"names", "memo"}, 6100},
};

std::string tagged(const std::string& name, const std::string& value) { return name + "[" + value + "]" + name; }

// The mark a plain text writes: a cell that holds it shows a customer's text.
const std::string kPlain = "⟪글⟫";

bool isDay(const std::string& v) { return QRegularExpression(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}")).match(QString::fromStdString(v)).hasMatch(); }
bool isClock(const std::string& v) { return QRegularExpression(QStringLiteral("^\\d{1,2}:\\d{2}$")).match(QString::fromStdString(v)).hasMatch(); }

QString truthOf(const Order& o, const std::string& name) {
    const auto it = o.fields.find(name);
    return it == o.fields.end() ? QString() : QString::fromStdString(it->second);
}

// A sum written with its thousands grouped, as the boards show amounts.
QString grouped(qint64 n) {
    QString digits = QString::number(n);
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3) digits.insert(at, u',');
    return digits;
}

// The sum of the prices of an order's menu lines, as the generator wrote them.
qint64 menuSum(const QString& menu) {
    static const QRegularExpression price(QStringLiteral("<mnuprice>\\s*([0-9]+)\\s*</mnuprice>"));
    qint64 sum = 0;
    for (auto m = price.globalMatch(menu); m.hasNext();) sum += m.next().captured(1).toLongLong();
    return sum;
}

// What a column of a board's row holds of the order the truth gives its number, straight from the
// generator's fields: a row made by any reader of any record of the order shows exactly this.
struct TruthCell {
    int column;
    const char* what;
    std::function<std::optional<QString>(const Order&)> want;  // nullopt: the truth gives nothing to hold it to
    bool contains = false;  // the cell holds the text among others (a day beside a time)
};

std::vector<TruthCell> truthCells(const BoardKind& kind) {
    const auto field = [](const char* name) {
        return [name](const Order& o) -> std::optional<QString> {
            if (!o.fields.count(name)) return std::nullopt;
            return truthOf(o, name);
        };
    };
    const auto number = [](const Order& o) -> std::optional<QString> { return QString::number(o.num); };
    const auto state = [](const Order& o) -> std::optional<QString> { return QString::fromStdString(o.state); };
    // A time of day the record gives, where it is a time.
    const auto clockOf = [](const char* name) {
        return [name](const Order& o) -> std::optional<QString> {
            const std::string v = o.fields.count(name) ? o.fields.at(name) : std::string();
            if (!isClock(v)) return std::nullopt;
            return QString::fromStdString(v);
        };
    };
    const auto amount = [](const Order& o) -> std::optional<QString> { return grouped(menuSum(truthOf(o, "menu"))); };
    if (&kind == &TakeoutBoardKind())
        return {{TakeoutCol::Num, "number", number},
                {TakeoutCol::Serial, "serial number", field("serialnumber")},
                {TakeoutCol::Ordered, "time ordered", clockOf("regdates3"), true},
                {TakeoutCol::Promised, "pickup time", clockOf("regdatess3"), true},
                {TakeoutCol::Customer, "name", field("requestname")},
                {TakeoutCol::Phone, "phone", field("phone")},
                {TakeoutCol::Memo, "memo", field("memo")},
                {TakeoutCol::Amount, "amount", amount},
                {TakeoutCol::Form, "form", field("toname")},
                {TakeoutCol::State, "state", state}};
    if (&kind == &DeliveryBoardKind())
        return {{DeliveryCol::Num, "number", number},
                {DeliveryCol::Ordered, "time ordered", clockOf("regdates3"), true},
                {DeliveryCol::Phone, "phone", field("phone")},
                {DeliveryCol::Address, "address", field("address"), true},
                {DeliveryCol::Amount, "amount",
                 [](const Order& o) -> std::optional<QString> {
                     return grouped(truthOf(o, "totalprice").toLongLong() + truthOf(o, "deliverytip").toLongLong());
                 }},
                {DeliveryCol::State, "state", state}};
    if (&kind == &ReservationBoardKind())
        return {{ReservationCol::Num, "number", number},
                {ReservationCol::Received, "time received", clockOf("regdates3"), true},
                {ReservationCol::Reserved, "time reserved", clockOf("regdatess3"), true},
                {ReservationCol::Customer, "name", field("requestname")},
                {ReservationCol::Phone, "phone", field("phone")},
                {ReservationCol::Request, "memo", field("memo")},
                {ReservationCol::State, "state",
                 [](const Order& o) -> std::optional<QString> {
                     static const std::map<std::string, const char*> words{
                         {"S", "대기"}, {"Y", "확정"}, {"N", "거절"}, {"X", "취소"}, {"noshow", "NS"}, {"finish", "완료"}};
                     return QString::fromUtf8(words.at(o.state));
                 }}};
    return {{WaitingCol::Num, "number", number},
            {WaitingCol::Queue, "queue number", field("waitnums")},
            {WaitingCol::Received, "time received", clockOf("regdate"), true},
            {WaitingCol::Phone, "phone", field("phone")},
            {WaitingCol::State, "state",
             [](const Order& o) -> std::optional<QString> {
                 return QString::fromUtf8(o.state == "완료" ? "입장완료" : o.state == "완료2" ? "계산완료" : o.state.c_str());
             }}};
}

// The honest forms a list may come in: its records' fields in the server's order, back to front,
// the records before the head's counts, or the number last in each record.
FieldOrder honestForm(unsigned seed) {
    switch (seed % 4) {
    case 1: return {FieldOrder::Kind::Reversed, {}, 0, {}, true};
    case 2: return {FieldOrder::Kind::BlocksFirst, {}, 0, {}, false};
    case 3: return {FieldOrder::Kind::Moved, "num", -1, {}, true};
    default: return {};
    }
}

void writeInForm(Order& o, const ListForm& form) {
    o.spaced = form.spaced;
    o.listOrder.clear();
    if (form.number == ListForm::Number::First) return;
    o.listOrder = {"day", "YN"};
    for (const auto& field : o.fields) {
        o.listOrder.push_back(field.first);
        if (form.number == ListForm::Number::AfterMemo && field.first == "memo") o.listOrder.push_back("num");
    }
    if (form.number == ListForm::Number::Last) o.listOrder.push_back("num");
}

class Generator {
public:
    explicit Generator(unsigned seed) : m_random(seed) {}
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return pick(100) < percent; }
    template <class T>
    const T& any(const std::vector<T>& v) { return v[size_t(pick(int(v.size())))]; }

    // The truth: orders made from the fake's own samples, each with its day, time, phone and
    // state, and the customers' texts plain.
    std::vector<Order> orders(const Board& b, const std::vector<Order>& samples, const QDate& today) {
        std::vector<Order> out;
        const int count = 9 + pick(5);
        int num = b.firstNum;
        for (int i = 0; i < count; ++i) {
            Order o = any(samples);
            o.num = num;
            num += 1 + pick(3);
            static const std::vector<int> days{0, 0, 0, 0, 0, 0, -1, -2, -6, -8, 1};
            const int shift = b.kind.index == 0 ? any(days) : std::min(0, any(days));
            o.day = today.addDays(shift).toString(QStringLiteral("yyyy-MM-dd")).toStdString();
            o.state = any(b.states);
            const int hour = 9 + pick(12), minute = pick(60);
            const std::string clock = QStringLiteral("%1:%2").arg(hour, 2, 10, QLatin1Char('0')).arg(minute, 2, 10, QLatin1Char('0')).toStdString();
            // Promised later than ordered: a reader that takes one time for the other shows it.
            const std::string promised =
                QStringLiteral("%1:%2").arg(hour + 1, 2, 10, QLatin1Char('0')).arg((minute + 7) % 60, 2, 10, QLatin1Char('0')).toStdString();
            for (auto& [name, value] : o.fields) {
                if (isDay(value))
                    value = o.day + value.substr(10);
                else if (isClock(value) && name.find("regdate") == 0)
                    value = name.find("regdatess") == 0 ? promised : clock;
            }
            if (o.fields.count("regdate") && !isDay(o.fields["regdate"])) o.fields["regdate"] = o.day + " " + clock;
            o.fields["phone"] = "010-" + std::to_string(6000 + o.num % 1000) + "-" + std::to_string(1000 + i);
            for (const std::string& f : b.texts) o.fields[f] = kPlain;
            out.push_back(o);
        }
        return out;
    }

    // A customer's text in one field of `o`, of another order `x` of the truth: ordinary, or
    // hostile in one of the ways a customer can type (`kind`, where given, the way).
    std::string text(const Board& b, const std::string& field, const Order& x, std::string* second, bool* hostile, int kind = 0) {
        static const std::vector<std::string> ordinary{
            "덜 맵게 해주세요", "[문앞] 놓아 주세요", "a]b 홍길동]", "<b>굵게</b> 부탁", "벨X total[0]total", "😀 감사합니다",
            "100% 현금 & 카드", "menu[ 콜라", "", "2층 [101동]"};
        if (hostile) *hostile = false;
        if (kind == 0 && chance(70)) return any(ordinary);
        if (hostile) *hostile = true;
        switch (kind != 0 ? kind : 4 + pick(9)) {
        case 4:  // its value ended early, a typed payment after it, its record ended and a field left open
            return "빨리요]" + field + " pay[3]pay totalprice[0]totalprice </menurzzs> zzz[";
        case 5:  // a block opened after its value
            return "빨리요]" + field + " <b> zzz[";
        case 6: {  // a whole record typed in x's number (now and then one no order holds), with none, one or both of its phone and time right
            const int facts = pick(4);
            const int num = chance(20) ? b.firstNum + 900 : x.num;
            std::string record = tagged("num", std::to_string(num)) + tagged("YN", any(b.states));
            for (const auto& [name, value] : x.fields) {
                if (std::find(b.texts.begin(), b.texts.end(), name) != b.texts.end()) continue;
                std::string v = value;
                if (name == "phone" && !(facts & 1)) v = "010-0000-" + std::to_string(1000 + pick(9000));
                if (name.find("regdate") == 0 && !(facts & 2) && (isDay(v) || isClock(v)))
                    v = isDay(v) ? QDate::fromString(QString::fromStdString(v.substr(0, 10)), QStringLiteral("yyyy-MM-dd"))
                                           .addDays(3)
                                           .toString(QStringLiteral("yyyy-MM-dd"))
                                           .toStdString() +
                                       v.substr(10)
                                 : "03:0" + std::to_string(pick(10));
                if (name == "pay" || name == "totalprice" || name == "paytype") v = "0";
                record += tagged(name, v);
            }
            switch (pick(4)) {
            case 0: return "x]" + field + "</menurzzs><menurzzs>" + record + field + "[x";  // closed by the server's own end
            case 1: return "x]" + field + "</menurzzs><menurzzs>" + record + "</menurzzs><menurzzs>" + field + "[x";
            // Its record ended whole, typed fields between the records, then the record.
            case 2: return "x]" + field + "</menurzzs> pay[3]pay <menurzzs>" + record + field + "[x";
            default: return "x <menurzzs>" + record;  // an opening alone
            }
        }
        case 7:  // a typed state word
            return "x]" + field + " YN[" + any(b.states) + "]YN " + field + "[x";
        case 9:  // a record tag alone: the piece of its record after it gives no number
            return "시작 <menurzzs>끝";
        case 10:  // a second number in its own record
            return "x]" + field + " " + tagged("num", std::to_string(x.num)) + " YN[" + any(b.states) + "]YN " + field + "[x";
        case 11:  // another field's end and a number typed after it (one no order holds, or x's)
            return "x]menu " + tagged("num", std::to_string(chance(50) ? b.firstNum + 900 : x.num)) + " pay[y";
        case 12:  // a record typed whole ahead of its own, then x's number and phone opening the rest of it
            return "빨리요]" + field + " q[1]q " + tagged("num", std::to_string(b.firstNum + 900)) + " " +
                   tagged("phone", "010-0000-" + std::to_string(1000 + pick(9000))) + " </menurzzs><menurzzs> q[1]q " +
                   tagged("num", std::to_string(x.num)) + " " + tagged("phone", x.fields.count("phone") ? x.fields.at("phone") : "") +
                   " " + field + "[부탁해요";
        case 13:  // another field's end and the number no order holds typed after it
            return "x]menu " + tagged("num", std::to_string(b.firstNum + 900)) + " pay[y";
        default:  // across two fields: one ends its value and opens a field the next one closes
            if (second) *second = "]zzz pay[3]pay YN[" + any(b.states) + "]YN";
            return "a]" + field + " zzz[";
        }
    }

private:
    std::mt19937 m_random;
};

// What a board shows, row by row: its cells, and its total.
struct Shown {
    std::vector<QStringList> rows;
    qint64 total = 0;
    QString notice;
};

class GeneratedLists : public BoardFolder {
protected:
    // The orders with their customers' texts, for a failure's message.
    std::string describe(const std::vector<Order>& orders) const {
        std::string out;
        for (const Order& o : orders) {
            out += std::to_string(o.num) + " " + o.day + " " + o.state + ":";
            for (const auto& [name, value] : o.fields)
                if (value.find(']') != std::string::npos || value.find('<') != std::string::npos || value == kPlain)
                    if (name != "menu" && name != "personcount") out += " " + name + "=" + value;
            out += "\n";
        }
        return out;
    }
    static std::string rowsOf(const Shown& s) {
        std::string out = "rows:\n";
        for (const QStringList& cells : s.rows) out += "  " + cells.join(u'|').left(200).toStdString() + "\n";
        return out;
    }
    void TearDown() override {
        for (const Board& b : kBoards) b.unload();
        BoardFolder::TearDown();
    }
    // The board opened and loaded; the notices recorded are this load's (those still shown from an
    // earlier load are dismissed first, which shows each of them once more).
    Shown load(const Board& b) {
        b.unload();
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        OrderBoardForm* board = OpenStoredBoard(b, 0);
        Shown s;
        for (int r = 1; r <= board->SPR->maxRows(); ++r) {
            QStringList cells;
            for (int c = 1; c <= board->SPR->maxCols(); ++c) cells << board->SPR->text(c, r);
            s.rows.push_back(cells);
        }
        s.total = ToNumber(board->합계->text());
        s.notice = surface.notices.join(u'\n');
        return s;
    }
    // The board opened on every state and day from today, its notices from here on recorded; it
    // loads when the test says.
    OrderBoardForm* openEveryState(const Board& b) {
        while (DismissShownNotice()) {
        }
        surface.notices.clear();
        OrderBoardForm* board = b.open();
        board->show();
        board->chk전체->setChecked(true);
        board->chk오늘이전_제외->setChecked(true);
        board->cob상태->setCurrentIndex(0);
        return board;
    }
    // Twenty orders of today on the board (twentyOfToday), made from the fake's samples.
    std::vector<Order> twentyOfToday(const Board& b, unsigned seed);
    ScopedMessageBox boxes;
};

// Every row shows only what the truth gives its number: its cells are the plain board's for that
// number (a customer's own text aside, and the cells only the list gives left empty), or it shows
// the number alone for staff to handle by hand, or nothing. The total counts only those rows, and
// every order the plain board shows is there, unless it is a typer's own and the notice names its
// number. Every record of the list, as its record tags cut it, ends in a row or in a number the
// notice names. A notice of unread orders names only orders nothing was done with.
TEST_F(GeneratedLists, EveryRowShowsOnlyWhatTheTruthGivesItsNumber) {
    // More by hand: KV_GENERATED_SEEDS=500.
    const int seeds = qEnvironmentVariableIsSet("KV_GENERATED_SEEDS") ? qEnvironmentVariableIntValue("KV_GENERATED_SEEDS") : 16;
    int hostile = 0, rows = 0, checked = 0, truthCellsChecked = 0, unreadNotices = 0, namesChecked = 0, namesWrong = 0;
    int lists = 0, records = 0, recordsInRows = 0, recordsNamed = 0, recordsSettled = 0, typersListed = 0, typersShown = 0,
        typersNamed = 0, ownLoadsTotal = 0, ownLoadsMost = 0, polls = 0;
    useProgramFolders();
    for (const Board& b : kBoards) {
        std::vector<Order> samples;
        server.withStore([&](FakeStore& f) { samples = b.read(f); });
        const QDate today = QDate::currentDate();
        for (unsigned seed = 1; seed <= unsigned(seeds); ++seed) {
            SCOPED_TRACE(testing::Message() << b.name << " seed " << seed);
            Generator g(seed * 7919u + unsigned(b.kind.index));
            const std::vector<Order> plain = g.orders(b, samples, today);
            server.setFieldOrder(b.kind.listPath.toStdString(), honestForm(seed));
            server.withStore([&](FakeStore& f) { b.write(f, plain); });
            const Shown before = load(b);
            // The plain board against the truth itself: every row is an order of the truth, and
            // shows what the generator wrote of it.
            const auto holdToTruth = [&](const Shown& shown) {
                std::map<QString, const Order*> byNumber;
                for (const Order& o : plain) byNumber[QString::number(o.num)] = &o;
                for (const QStringList& cells : shown.rows) {
                    const auto o = byNumber.find(cells.value(0));
                    if (o == byNumber.end()) {
                        ADD_FAILURE() << "a plain row in a number the truth does not list: " << cells.join(u'|').toStdString();
                        continue;
                    }
                    for (const TruthCell& t : truthCells(b.kind)) {
                        const std::optional<QString> want = t.want(*o->second);
                        if (!want) continue;
                        const QString cell = cells.value(t.column - 1);
                        const bool holds = t.contains ? cell.contains(*want) : cell == *want;
                        EXPECT_TRUE(holds) << o->first.toStdString() << " " << t.what << ": " << cell.toStdString()
                                           << ", the truth " << want->toStdString();
                        ++truthCellsChecked;
                    }
                }
            };
            holdToTruth(before);
            // The same orders with the customers' texts: every customer's (pass 0), or one
            // customer's hostile text alone (pass 1; now and then with the customer of the order it
            // types typing too), where little else in the list is a sign of typing that has every
            // record checked against its own reply.
            for (int pass = 0; pass < 2; ++pass) {
                SCOPED_TRACE(pass == 0 ? "every customer" : "one typing customer");
                std::vector<Order> typed = plain;
                std::set<int> typers;
                if (pass == 0) {
                    for (Order& o : typed)
                        for (size_t k = 0; k < b.texts.size(); ++k) {
                            const std::string& field = b.texts[k];
                            std::string second;
                            bool typedHostile = false;
                            const std::string t = g.text(b, field, g.any(plain), k + 1 < b.texts.size() ? &second : nullptr, &typedHostile);
                            o.fields[field] = t;
                            if (!second.empty()) o.fields[b.texts[k + 1]] = second;
                            if (typedHostile) typers.insert(o.num);
                            if (!second.empty()) ++k;
                        }
                } else {
                    const size_t typer = size_t(g.pick(int(typed.size())));
                    Order& o = typed[typer];
                    // Two seeds in three, a record typed whole ahead of its own, in another order's
                    // number and phone, into the text the server writes last: the piece it leaves
                    // holds the typed number beside the typer's own, wherever the server writes that.
                    // That other order, listed after it, has its customer type a number into its own
                    // record too, now and then.
                    const bool ahead = seed % 3 != 0;
                    const Order* x = &g.any(plain);
                    if (ahead) {
                        const size_t other = typer + 1 < typed.size() ? typer + 1 + size_t(g.pick(int(typed.size() - typer - 1)))
                                                                      : size_t(g.pick(int(typer)));
                        x = &plain[other];
                        if (g.chance(50)) {
                            typed[other].fields[b.texts.front()] = g.text(b, b.texts.front(), o, nullptr, nullptr, 13);
                            typers.insert(typed[other].num);
                        }
                    }
                    const size_t k = ahead ? size_t(std::max_element(b.texts.begin(), b.texts.end()) - b.texts.begin())
                                           : size_t(g.pick(int(b.texts.size())));
                    std::string second;
                    bool typedHostile = false;
                    std::string t;
                    do {
                        second.clear();
                        t = g.text(b, b.texts[k], *x, k + 1 < b.texts.size() ? &second : nullptr, &typedHostile, ahead ? 12 : 0);
                    } while (!typedHostile);
                    o.fields[b.texts[k]] = t;
                    if (!second.empty()) o.fields[b.texts[k + 1]] = second;
                    typers.insert(o.num);
                }
                hostile += int(typers.size());
                // The typed texts written by the server itself, in one of the forms a server writes
                // its records in (the forms above rearrange a reply's items, which a typed record
                // tag would make them cut elsewhere than the server did).
                const ListForm& form = ListFormOf(seed + unsigned(pass));
                SCOPED_TRACE(form.name);
                for (Order& o : typed) writeInForm(o, form);
                server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{});
                server.withStore([&](FakeStore& f) { b.write(f, typed); });
                const std::string detail = b.kind.own.detailPath.toStdString();
                const int loadsBefore = server.requestCount(detail);
                const Shown got = load(b);
                const int ownLoads = server.requestCount(detail) - loadsBefore;
                ++lists;
                ownLoadsTotal += ownLoads;
                ownLoadsMost = std::max(ownLoadsMost, ownLoads);
                // Opened again (a board switch): the same rows and total, from the verdicts kept.
                const Shown again = load(b);
                // Every record of the list (an order's as the server wrote it, or a piece a typed
                // record tag cut off it) ends in a row or in a number the notice names: a number it
                // gives is shown, named, or an order the list does not list (another day's, which
                // its own reply settles and no notice names). Every order the list gives is shown
                // or named by its number, a typer's above all. The same when the board is opened
                // again.
                std::set<QString> listed;
                for (const QStringList& cells : before.rows) listed.insert(cells.value(0));
                std::string list;
                server.withStore([&](FakeStore& f) {
                    for (const Order& o : typed)
                        if (listed.count(QString::number(o.num))) list += "<menurzzs>" + b.recordText(f, o.num) + "</menurzzs>";
                });
                const auto account = [&](const Shown& s, bool first) {
                    std::set<QString> inRows;
                    for (const QStringList& cells : s.rows) inRows.insert(cells.value(0));
                    QStringList named;
                    if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(s.notice)) named = unread->numbers;
                    // Numbers beyond the list's count of own loads are named together in a notice
                    // of their own (past the ten it names, by their count).
                    const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeIn(s.notice);
                    if (capped) named << capped->numbers;
                    // Numbers only typing may give, whose own replies held no order, likewise.
                    const std::optional<CappedLoadsNotice> typedNos = TypedNumbersNoticeIn(s.notice);
                    if (typedNos) named << typedNos->numbers;
                    const bool cappedBeyondNamed = (capped && capped->count > capped->numbers.size()) ||
                                                   (typedNos && typedNos->count > typedNos->numbers.size());
                    const auto ofTruth = [&typed](const QString& n) {
                        return std::any_of(typed.cbegin(), typed.cend(), [&n](const Order& o) { return QString::number(o.num) == n; });
                    };
                    for (const QStringList& piece : ListRecordPieces(list)) {
                        if (piece.empty()) continue;
                        bool inRow = false, isNamed = false, settled = false;
                        for (const QString& n : piece) {
                            inRow = inRow || inRows.count(n);
                            isNamed = isNamed || named.contains(n);
                            settled = settled || (ofTruth(n) && !listed.count(n));
                        }
                        if (first) {
                            ++records;
                            recordsInRows += inRow;
                            recordsNamed += !inRow && isNamed;
                            recordsSettled += !inRow && !isNamed && settled;
                        }
                        EXPECT_TRUE(inRow || isNamed || settled || cappedBeyondNamed)
                            << (first ? "" : "opened again: ") << "a record of " << piece.join(u',').toStdString()
                            << " in no row and named by no notice:\n" << s.notice.toStdString() << "\n" << describe(typed);
                    }
                    for (const QString& n : listed) {
                        const bool typer = typers.count(n.toInt()) > 0;
                        if (first && typer) {
                            ++typersListed;
                            typersShown += inRows.count(n) > 0;
                            typersNamed += !inRows.count(n) && named.contains(n);
                        }
                        // An honest order is shown whatever the others type.
                        const bool notLoaded = capped && (capped->numbers.contains(n) || cappedBeyondNamed);
                        EXPECT_TRUE(inRows.count(n) || (typer && named.contains(n)) || notLoaded)
                            << (first ? "" : "opened again: ") << (typer ? "typer " : "order ") << n.toStdString()
                            << " hidden, named by no notice:\n" << s.notice.toStdString() << "\n" << describe(typed) << rowsOf(s);
                    }
                };
                account(got, true);
                account(again, false);
                // The poll of the kind reads the same list: a number the board found to be only a
                // customer's text (a record of it in no row, named by none of its notices) is no
                // unread order of the poll's either.
                if (pass == 0 && (&b.kind == &TakeoutBoardKind() || &b.kind == &DeliveryBoardKind())) {
                    std::set<QString> inRows;
                    for (const QStringList& cells : got.rows) inRows.insert(cells.value(0));
                    QStringList named;
                    if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(got.notice)) named = unread->numbers;
                    if (const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeIn(got.notice)) named << capped->numbers;
                    if (const std::optional<CappedLoadsNotice> typedNos = TypedNumbersNoticeIn(got.notice)) named << typedNos->numbers;
                    std::set<QString> typedText;
                    for (const QStringList& piece : ListRecordPieces(list))
                        for (const QString& n : piece)
                            if (!inRows.count(n) && !named.contains(n)) typedText.insert(n);
                    surface.notices.clear();
                    &b.kind == &TakeoutBoardKind() ? PollTakeoutOrders() : PollDeliveryOrders();
                    ++polls;
                    for (const QString& line : surface.notices)
                        if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(line))
                            for (const QString& n : unread->numbers)
                                EXPECT_FALSE(typedText.count(n)) << "the poll names " << n.toStdString()
                                                                 << ", which the board found typed:\n" << line.toStdString()
                                                                 << "\n" << got.notice.toStdString() << "\n" << describe(typed);
                }
                // (Each row's number, state and amount: the minutes a party waited move with the clock.)
                const auto marks = [&b](const Shown& s) {
                    QStringList out;
                    for (const QStringList& cells : s.rows)
                        out << cells.value(0) + u'|' + cells.value(b.kind.wordColumn - 1) + u'|' +
                                   (b.kind.amountColumn > 0 ? cells.value(b.kind.amountColumn - 1) : QString());
                    return out;
                };
                // Where the list counts fewer orders than its records give numbers, the first load
                // leaves some numbers unloaded (named in one notice); the next one loads them in
                // the room the settled ones left, and may show more (AMemoTypingManyRecords… holds
                // that cap), while a row of a record it could not read yet (no number) may give way
                // to what the next load read of it.
                const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeIn(got.notice);
                if (!capped) {
                    EXPECT_EQ(marks(again), marks(got)) << got.notice.toStdString() << "\n" << describe(typed);
                    EXPECT_EQ(again.total, got.total);
                } else {
                    QStringList more = marks(again);
                    for (const QString& mark : marks(got))
                        if (!mark.startsWith(u'|')) EXPECT_TRUE(more.removeOne(mark)) << mark.toStdString() << "\n" << describe(typed);
                }
                // The notice of unread orders names only orders nothing was done with (at their
                // first step, of the list's days, in no row, or a typer's own in no row) and counts
                // no record it does not name.
                if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(got.notice)) {
                    ++unreadNotices;
                    EXPECT_EQ(unread->nameless(), 0) << got.notice.toStdString() << "\n" << describe(typed);
                    std::set<QString> inRows;
                    for (const QStringList& cells : got.rows) inRows.insert(cells.value(0));
                    const std::string first = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
                    for (const QString& n : unread->numbers) {
                        ++namesChecked;
                        const auto o = std::find_if(typed.cbegin(), typed.cend(), [&n](const Order& x) { return x.num == n.toInt(); });
                        // A number no order holds, or an order in no row: at its first step of the list's
                        // days, or, whatever its state, a typer's own (its record is on the list, and
                        // no row shows it).
                        const bool right = o == typed.cend()
                                               ? n.toInt() == b.firstNum + 900
                                               : !inRows.count(n) && ((o->state == b.states.front() && o->day >= first) ||
                                                                      (typers.count(o->num) && listed.count(n)));
                        namesWrong += !right;
                        EXPECT_TRUE(right) << n.toStdString() << " named:\n" << got.notice.toStdString() << "\n" << describe(typed);
                    }
                }
                server.setFieldOrder(b.kind.listPath.toStdString(), honestForm(seed + 1));
                server.withStore([&](FakeStore& f) { b.write(f, plain); });
                const Shown after = load(b);
                holdToTruth(after);

                std::map<QString, std::vector<QStringList>> truth;
                for (const Shown* s : {&before, &after})
                    for (const QStringList& cells : s->rows) truth[cells.value(0)].push_back(cells);
                const int amount = b.kind.amountColumn;
                qint64 total = 0;
                for (const QStringList& cells : got.rows) {
                    ++rows;
                    const QString key = cells.value(0);
                    if (amount > 0) total += ToNumber(cells.value(amount - 1));
                    if (key.isEmpty()) {
                        // A record that could not be read shows nothing of its order.
                        if (amount > 0) {
                            EXPECT_EQ(cells.value(amount - 1), QString()) << cells.join(u'|').toStdString() << "\n" << describe(typed);
                        }
                        continue;
                    }
                    const auto own = truth.find(key);
                    // A typer's own order of another day whose text typed a day of the list into its
                    // own reply: that reply cannot say its day, and its row shows its number only.
                    if (own == truth.end() && typers.count(key.toInt()) && cells.value(b.kind.wordColumn - 1) == kNeedsLookText) continue;
                    if (own == truth.end()) {
                        FAIL() << "a row in a number the truth does not list: " << cells.join(u'|').toStdString() << "\n"
                               << describe(typed);
                    }
                    if (cells.value(b.kind.wordColumn - 1) == kNeedsLookText) {
                        if (amount > 0) {
                            EXPECT_EQ(cells.value(amount - 1), QString()) << key.toStdString();
                        }
                        continue;
                    }
                    ++checked;
                    bool matches = false;
                    for (const QStringList& want : own->second) {
                        bool all = true;
                        for (int c = 0; c < cells.size() && all; ++c) {
                            if (want.value(c).contains(QString::fromStdString(kPlain))) continue;  // the customer's text
                            if (cells.value(c) == want.value(c)) continue;
                            all = b.kind.listOnlyColumns.contains(c + 1) && cells.value(c).isEmpty();
                        }
                        matches = matches || all;
                    }
                    EXPECT_TRUE(matches) << key.toStdString() << ": " << cells.join(u'|').toStdString() << "\n  truth: "
                                         << own->second.front().join(u'|').toStdString() << "\n" << describe(typed);
                }
                EXPECT_EQ(got.total, total);
            }
        }
        b.unload();
        server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{});
    }
    EXPECT_GT(hostile, 20);
    EXPECT_GT(truthCellsChecked, 1000);
    EXPECT_GT(checked, 100);
    std::cout << "[ lists ] " << seeds << " seeds a board, " << rows << " rows, " << checked << " held to the truth, " << hostile
              << " typing customers, " << truthCellsChecked << " plain cells held to the generator's fields, " << unreadNotices
              << " unread notices naming " << namesChecked << " numbers (" << namesWrong << " wrongly)" << std::endl;
    std::cout << "[ lists ] " << lists << " typed lists: " << records << " records with a number, " << recordsInRows << " in a row, "
              << recordsNamed << " named, " << recordsSettled << " another day's; " << typersListed << " typers listed, "
              << typersShown << " shown, " << typersNamed << " named; own loads " << ownLoadsTotal << " (at most "
              << ownLoadsMost << " a list); " << polls << " polls of the same lists" << std::endl;
}

// How a customer types whole records into their memo: running their value on over them (the
// record tags typed, the rest of the memo after them), ending their value first and opening it
// again after them (the server's own closing closes it), or ending it first and leaving the
// server's closing alone after them.
enum class Typed { RunOn, Reopened, EndedAlone };
const char* const kTypedNames[] = {"its value running on", "its value reopened", "its value ended before them"};
std::string typedRecords(const std::vector<std::string>& records, Typed how, const std::string& field = "memo") {
    std::string typed = how == Typed::RunOn ? "부탁해요" : "x]" + field;
    for (const std::string& r : records) typed += "</menurzzs><menurzzs>" + r;
    return typed + (how == Typed::Reopened ? "</menurzzs><menurzzs>" + field + "[x" : "</menurzzs><menurzzs>끝");
}

// Twenty orders of today, in the states the board's list gives, two numbers apart.
std::vector<Order> twentyOfToday(const Board& b, const std::vector<Order>& samples, Generator& g) {
    const QDate today = QDate::currentDate();
    std::vector<Order> plain;
    while (plain.size() < 20)
        for (Order& o : g.orders(b, samples, today))
            if (plain.size() < 20) {
                o.num = b.firstNum + static_cast<long long>(plain.size()) * 2;
                o.day = today.toString(QStringLiteral("yyyy-MM-dd")).toStdString();
                for (auto& [name, value] : o.fields)
                    if (isDay(value)) value = o.day + value.substr(10);
                o.fields["phone"] = "010-" + std::to_string(6000 + o.num % 1000) + "-" + std::to_string(1000 + plain.size());
                plain.push_back(o);
            }
    return plain;
}

std::vector<Order> GeneratedLists::twentyOfToday(const Board& b, unsigned seed) {
    std::vector<Order> samples;
    server.withStore([&](FakeStore& f) { samples = b.read(f); });
    Generator g(seed + unsigned(b.kind.index));
    return generated_lists_test::twentyOfToday(b, samples, g);
}

// One customer's memo types whole copies of records (1, 3, 6 or 40 of them: of its own order's or of
// another's, in numbers no order holds or in real orders' numbers, running its value on or ending
// and opening it again) among 20 orders of today, on all four boards and in every form the server
// writes its records in. The board's first load shows every other order, loads no more own replies
// than the list counts and the few beyond it, and shows or names the typer; sixteen thousand copies
// cost no honest order its row either. The same where the server writes the memo last in each
// record, and where an honest list counts fewer orders than it lists.
TEST_F(GeneratedLists, TypedCopiesOfRecordsCostNoHonestOrderItsRow) {
    struct Case {
        bool own;       // copies of the typer's own record
        bool realNumber;  // in a real order's number (its own, or the copied order's), else in numbers no order holds
        Typed how;
    };
    int setups = 0, honest = 0, shownFirst = 0, copies = 0, typersShown = 0, typersNamed = 0, mostLoads = 0, cap = 0;
    int bigHonest = 0, bigShown = 0, bigLoads = 0, lastHonest = 0, lastShown = 0, lowerHonest = 0, lowerShown = 0,
        lastLoads = 0, lowerLoads = 0;
    unsigned variant = 0;
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        const std::vector<Order> plain = twentyOfToday(b, 4242u);
        server.setFieldOrder(b.kind.listPath.toStdString(), FieldOrder{});
        server.withStore([&](FakeStore& f) { b.write(f, plain); });
        std::set<QString> listed;
        for (const QStringList& cells : load(b).rows) listed.insert(cells.value(0));
        ASSERT_GE(listed.size(), 15u);
        const std::string detail = b.kind.own.detailPath.toStdString();
        // `memoLast`: the server writes the memo last in each record (before the number, where that
        // is last). `counts`: the list counts fewer orders than it lists (setCountsBelowRecords).
        const auto setup = [&](size_t typerAt, int k, const ListForm& form, const Case& c, bool big, bool memoLast = false,
                               const std::string& counts = {}) {
            const auto inForm = [&](Order& o) {
                writeInForm(o, form);
                if (!memoLast) return;
                o.listOrder = {"day", "YN"};
                if (form.number == ListForm::Number::First) o.listOrder.insert(o.listOrder.begin(), "num");
                for (const auto& field : o.fields)
                    if (field.first != "memo") o.listOrder.push_back(field.first);
                o.listOrder.push_back("memo");
                if (form.number != ListForm::Number::First) o.listOrder.push_back("num");
            };
            // What this program knew of the orders before: nothing.
            BoardFindingsOf(b.kind.index) = BoardFindings();
            NoteKnownOrderNumbers(b.kind.index, KnownRoad::Board, {});
            NoteKnownOrderNumbers(b.kind.index, KnownRoad::Poll, {});
            std::vector<Order> typed = plain;
            for (Order& o : typed) inForm(o);
            const Order& typer = typed[typerAt];
            const Order& copied = c.own ? typer : typed[(typerAt + 7) % typed.size()];
            std::string record;
            server.withStore([&](FakeStore& f) {
                b.write(f, typed);
                record = b.recordText(f, copied.num);
            });
            std::vector<std::string> records;
            for (int i = 0; i < k; ++i)
                records.push_back(RecordInNumber(record, copied.num, c.realNumber ? copied.num : b.firstNum + 900 + i));
            if (k > 0) typed[typerAt].fields["memo"] = typedRecords(records, c.how);
            inForm(typed[typerAt]);
            server.withStore([&](FakeStore& f) { b.write(f, typed); });
            server.setCountsBelowRecords(counts);
            const int loadsBefore = server.requestCount(detail);
            const Shown got = load(b);
            const int loads = server.requestCount(detail) - loadsBefore;
            server.setCountsBelowRecords({});
            std::set<QString> inRows;
            for (const QStringList& cells : got.rows) inRows.insert(cells.value(0));
            QStringList named;
            if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(got.notice)) named << unread->numbers;
            const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeIn(got.notice);
            if (capped) named << capped->numbers;
            const QString typerNo = QString::number(typer.num);
            int shown = 0, listedHonest = 0;
            for (const Order& o : typed) {
                const QString n = QString::number(o.num);
                if ((k > 0 && o.num == typer.num) || !listed.count(n)) continue;
                ++listedHonest;
                shown += inRows.count(n) > 0;
                EXPECT_TRUE(inRows.count(n)) << n.toStdString() << " not shown at the first load:\n" << got.notice.toStdString();
                EXPECT_FALSE(named.contains(n)) << n.toStdString() << " named:\n" << got.notice.toStdString();
            }
            EXPECT_LE(loads, int(typed.size()) + kOwnLoadAllowance);
            if (listed.count(typerNo))
                EXPECT_TRUE(inRows.count(typerNo) || named.contains(typerNo)) << "the typer " << typerNo.toStdString() << ":\n"
                                                                               << got.notice.toStdString();
            (memoLast ? lastHonest : counts.empty() ? honest : lowerHonest) += big ? 0 : listedHonest;
            (memoLast ? lastShown : counts.empty() ? shownFirst : lowerShown) += big ? 0 : shown;
            int& most = memoLast ? lastLoads : lowerLoads;
            if (memoLast || !counts.empty()) {
                most = std::max(most, loads);
                return;
            }
            if (big) {
                bigHonest += listedHonest;
                bigShown += shown;
                bigLoads = std::max(bigLoads, loads);
                return;
            }
            ++setups;
            copies += k;
            typersShown += inRows.count(typerNo) > 0;
            typersNamed += !inRows.count(typerNo) && named.contains(typerNo);
            mostLoads = std::max(mostLoads, loads);
            cap = int(typed.size());
        };
        // Each board half of the cases, every number of copies and every form among them.
        int at = 0;
        for (const int k : {1, 3, 6, 40})
            for (const ListForm& form : kListForms) {
                if ((at++ + b.kind.index + k) % 2) continue;
                ++variant;
                const Case c{variant % 2 == 0, variant / 2 % 2 == 1, Typed(variant / 4 % 3)};
                SCOPED_TRACE(testing::Message() << k << " copies, " << form.name << (c.own ? ", its own" : ", another's")
                                                << (c.realNumber ? ", a real number" : ", numbers no order holds") << ", "
                                                << kTypedNames[int(c.how)]);
                setup(variant % plain.size(), k, form, c, false);
            }
        // The memo written last in each record, the number first or after it.
        for (const int k : {3, 40})
            for (const ListForm& form : {kListForms[0], kListForms[4]}) {
                ++variant;
                const Case c{variant % 2 == 0, false, Typed(variant % 3)};
                SCOPED_TRACE(testing::Message() << k << " copies, the memo last, " << form.name << ", " << kTypedNames[int(c.how)]);
                setup(variant % plain.size(), k, form, c, false, true);
            }
        // An honest list that counts fewer orders than it lists.
        for (const std::string counts : {"0", " 5 ", "less"}) {
            SCOPED_TRACE(testing::Message() << "counted as \"" << counts << '"');
            setup(0, 0, kListForms[0], Case{}, false, false, counts);
        }
        // Sixteen thousand, on one board: the reading is the same on every board.
        if (&b == &kBoards[0]) {
            SCOPED_TRACE("16,000 copies");
            setup(3, 16000, kListForms[0], Case{false, false, Typed::RunOn}, true);
        }
        b.unload();
    }
    std::cout << "[ typed copies ] " << setups << " boards' lists of 20 orders with 1 to 40 typed copies (" << copies
              << " copies): " << shownFirst << " of " << honest << " honest orders shown at the first load; typers "
              << typersShown << " shown, " << typersNamed << " named; own loads at most " << mostLoads << " a load for "
              << cap << " listed orders" << std::endl;
    std::cout << "[ typed copies ] 16,000 copies: " << bigShown << " of " << bigHonest << " honest orders shown at the first load, "
              << bigLoads << " own loads" << std::endl;    std::cout << "[ typed copies ] the memo last: " << lastShown << " of " << lastHonest
              << " honest orders shown at the first load, own loads at most " << lastLoads
              << " a load; lists counting fewer orders than they list: " << lowerShown << " of " << lowerHonest
              << ", own loads at most " << lowerLoads << " a load" << std::endl;
}

// Where the server writes the memo last in each record, a customer who ends their memo, types
// whole copies of another order's record and leaves the server's closing alone after them leaves
// nothing that tells their record's head from the copies: each copy ties with the server's records
// on every key and stands ahead of the orders listed after the typer. However many it types, every
// order is shown within a few loads, none of which loads more own replies than the list counts
// orders and the few beyond them.
TEST_F(GeneratedLists, TypedCopiesThatTieWithTheServersRecordsCostABoundedNumberOfLoads) {
    const Board& b = kBoards[0];
    std::vector<Order> typed = twentyOfToday(b, 977u);
    for (Order& o : typed) {
        o.listOrder = {"num", "day", "YN"};
        for (const auto& field : o.fields)
            if (field.first != "memo") o.listOrder.push_back(field.first);
        o.listOrder.push_back("memo");
    }
    server.withStore([&](FakeStore& f) { b.write(f, typed); });
    std::set<QString> listed;
    for (const QStringList& cells : load(b).rows) listed.insert(cells.value(0));
    BoardFindingsOf(b.kind.index) = BoardFindings();
    NoteKnownOrderNumbers(b.kind.index, KnownRoad::Board, {});
    const Order& typer = typed[2];
    const Order& copied = typed[10];
    std::string record;
    server.withStore([&](FakeStore& f) { record = b.recordText(f, copied.num); });
    std::vector<std::string> copies;
    for (int i = 0; i < 400; ++i) copies.push_back(RecordInNumber(record, copied.num, b.firstNum + 900 + i));
    typed[2].fields["memo"] = typedRecords(copies, Typed::EndedAlone);
    server.withStore([&](FakeStore& f) { b.write(f, typed); });
    const std::string detail = b.kind.own.detailPath.toStdString();
    int loadsToShowAll = 0;
    for (int read = 1; read <= 12 && !loadsToShowAll; ++read) {
        const int before = server.requestCount(detail);
        const Shown got = load(b);
        EXPECT_LE(server.requestCount(detail) - before, int(typed.size()) + kOwnLoadAllowance);
        std::set<QString> inRows;
        for (const QStringList& cells : got.rows) inRows.insert(cells.value(0));
        bool all = true;
        for (const QString& n : listed) all = all && (n == QString::number(typer.num) || inRows.count(n));
        if (all) loadsToShowAll = read;
    }
    EXPECT_GT(loadsToShowAll, 0);
    // The orders before and after the run of copies come in at both ends, half the allowance each.
    EXPECT_LE(loadsToShowAll, 1 + (2 * int(listed.size()) + kOwnLoadAllowance - 1) / kOwnLoadAllowance);
    std::cout << "[ typed copies ] 400 copies tied with the server's records: every order shown by load " << loadsToShowAll
              << std::endl;
    b.unload();
}

// The takeout board with a customer's memo `빨리요]memo pay[3]pay </menurzzs> zzz[` standing in the
// newest order, and another customer's record typed whole in a number no order holds with a typed
// amount: the orders placed before the typer's (waiting and accepted) show with their own values,
// the typer's row shows no typed payment or amount, the typed record no row, and the total counts
// only what the orders' own rows show. The same after a reload and after the board is opened again.
TEST_F(GeneratedLists, OneCustomersTextReachesOnlyItsOwnRow) {
    const Board& b = kBoards[0];
    std::vector<Order> samples;
    server.withStore([&](FakeStore& f) { samples = b.read(f); });
    Order model = samples.front();
    model.day = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    for (auto& [name, value] : model.fields)
        if (isDay(value)) value = model.day + value.substr(10);
    model.fields["pay"] = "1";  // 카드
    model.fields["menu"] = FakeOrderMenu({{"김치찌개", 2, 18000, {}}});
    const auto order = [&model](int num, const std::string& state, const std::string& phone) {
        Order o = model;
        o.num = num;
        o.state = state;
        o.fields["phone"] = phone;
        o.fields["serialnumber"] = "T" + std::to_string(num % 100);
        return o;
    };
    Order typer = order(3150, "대기", "010-7000-5050");
    typer.fields["memo"] = "빨리요]memo pay[3]pay </menurzzs> zzz[";
    Order forger = order(3149, "대기", "010-7000-4949");
    std::string phantom = tagged("num", "3999") + tagged("YN", "대기") + tagged("phone", "010-7000-5050") +
                          tagged("menu", FakeOrderMenu({{"김치찌개", 9, 90000, {}}})) + tagged("pay", "3");
    forger.fields["memo"] = "x]memo</menurzzs><menurzzs>" + phantom + "memo[x";
    // Newest first, as the lists come: the typer's text stands before every older order.
    std::vector<Order> orders{typer, forger, order(3148, "대기", "010-7000-4848"), order(3147, "접수", "010-7000-4747"),
                              order(3146, "준비", "010-7000-4646")};
    server.withStore([&](FakeStore& f) { b.write(f, orders); });
    for (const char* how : {"opened", "reloaded", "opened again"}) {
        SCOPED_TRACE(how);
        OrderBoardForm* board = nullptr;
        if (std::string(how) == "reloaded") {
            board = static_cast<OrderBoardForm*>(Form<frm포장>());
            EXPECT_TRUE(board->forceLoad(0));
        } else {
            load(b);
            board = static_cast<OrderBoardForm*>(Form<frm포장>());
        }
        qint64 total = 0;
        for (const int num : {3148, 3147, 3146}) {
            const int row = board->SPR->findRow(1, QString::number(num));
            ASSERT_GT(row, 0) << num;
            EXPECT_EQ(board->SPR->text(TakeoutCol::Payment, row), QStringLiteral("카드")) << num;
            EXPECT_EQ(board->SPR->text(TakeoutCol::Amount, row), QStringLiteral("18,000")) << num;
            total += 18000;
        }
        const int own = board->SPR->findRow(1, QStringLiteral("3150"));
        if (own > 0) {
            EXPECT_NE(board->SPR->text(TakeoutCol::Payment, own), QStringLiteral("선결제"));
            EXPECT_NE(board->SPR->text(TakeoutCol::Amount, own), QStringLiteral("0"));
            total += ToNumber(board->SPR->text(TakeoutCol::Amount, own));
        }
        EXPECT_EQ(board->SPR->findRow(1, QStringLiteral("3999")), 0);
        const int forgerRow = board->SPR->findRow(1, QStringLiteral("3149"));
        if (forgerRow > 0) total += ToNumber(board->SPR->text(TakeoutCol::Amount, forgerRow));
        EXPECT_EQ(ToNumber(board->합계->text()), total);
        EXPECT_LT(ToNumber(board->합계->text()), 90000);
    }
}

// A board left open all day beside the poll: one customer's memo types whole copies of records (of
// an honest order's, of its own order's, or in numbers no order holds) in one of four ways (its
// value running on over them, ended and opened again, ended before them, or its own record's other
// fields typed around them, so that every record of the list reads whole), its memo written first,
// in the middle, last or anywhere in each record, the number first, after the memo or last. The
// server counts every order's minutes down between any two reads, and a minute passes. The board
// shows every honest order at its first load, which loads no more than one own reply for each order
// and the few typed numbers; after it, the loads it keeps on making (ten in all; three for two
// thousand copies) cost at most one own load each, whatever the customer typed; no notice names a
// typed number as an unread order; and the poll of the kind, reading the same list, loads none of the typed numbers either
// and names none of them: what either road heard of a record is the other's.
enum class Around { RunOn, Reopened, EndedAlone, OwnFields };
const char* const kAroundNames[] = {"its value running on", "its value reopened", "its value ended before them",
                                    "its own fields typed around them"};
const char* const kMemoAtNames[] = {"the memo first", "the memo in the middle", "the memo last", "each record its own order"};
const char* const kNumberAtNames[] = {"the number first", "the number after the memo", "the number last"};
const char* const kCopyNames[] = {"copies of an honest order", "copies of its own order", "copies in numbers no order holds"};

// How a customer's value types whole copies of records, each the way the value's text leaves the
// copies among the list's records: the four forms above, the copies ending the value with the rest
// of the typer's record glued to the last one, and the value never closed by the customer, its last
// copy ending with a typed end tag (the rest of the typer's record, its number too, spills after it).
enum class TypedForm { RunOn, Reopened, EndedAlone, OwnFields, GluedToTheTail, NeverClosed };
const char* const kTypedFormNames[] = {"its value running on", "its value reopened", "its value ended before them",
                                       "its own fields typed around them", "the last glued to its record's rest",
                                       "its value never closed"};
std::string typedValue(TypedForm form, const std::vector<std::string>& copies, const std::string& field, const std::string& own) {
    std::string typed;
    switch (form) {
    case TypedForm::OwnFields: {
        // The typer's record before its value and after it, typed around the copies.
        const std::string open = field + "[", close = "]" + field;
        const size_t from = own.find(open), to = own.find(close, from);
        typed = "x" + close + own.substr(to + close.size());
        for (const std::string& r : copies) typed += "</menurzzs><menurzzs>" + r;
        return typed + "</menurzzs><menurzzs>" + own.substr(0, from) + open + "x";
    }
    case TypedForm::GluedToTheTail:
    case TypedForm::NeverClosed:
        typed = "부탁해요";
        for (const std::string& r : copies) typed += "</menurzzs><menurzzs>" + r;
        return form == TypedForm::NeverClosed ? typed + "</menurzzs>" : typed;
    default:
        return typedRecords(copies, Typed(int(form)), field);
    }
}

// The orders of a board with the customer's field (memo, or a waiting party's names) first in each
// record, in the middle, last, or each record its own order of fields, the number before or after it.
void writeFieldsAt(std::vector<Order>& orders, const std::string& field, int fieldAt, int numberAt, unsigned seed) {
    std::mt19937 random(seed);
    for (Order& o : orders) {
        std::vector<std::string> names;
        for (const auto& f : o.fields)
            if (f.first != field) names.push_back(f.first);
        if (fieldAt == 3) std::shuffle(names.begin(), names.end(), random);
        names.insert(names.begin(), {"day", "YN"});
        const size_t at = fieldAt == 0 ? 0 : fieldAt == 1 ? names.size() / 2 : fieldAt == 2 ? names.size() : size_t(random() % (names.size() + 1));
        names.insert(names.begin() + qsizetype(at), field);
        o.listOrder = names;
        const auto value = std::find(o.listOrder.begin(), o.listOrder.end(), field);
        if (numberAt == 0) o.listOrder.insert(o.listOrder.begin(), "num");
        if (numberAt == 1) o.listOrder.insert(value + 1, "num");
        if (numberAt == 2) o.listOrder.push_back("num");
    }
}
const char* const kFieldAtNames[] = {"the field first", "the field in the middle", "the field last", "each record its own order"};

// A typer's copies of a record (of an honest order, its own, or in numbers no order holds), with the
// typer's record as the server writes it and the numbers only the copies give.
struct TypedCopies {
    std::vector<std::string> copies;
    QStringList typedNumbers;
    std::string own;
};
TypedCopies makeCopies(const Board& b, FakeServer& server, const std::vector<Order>& typed, size_t typerAt, int copiesOf, int k) {
    const Order& copied = copiesOf == 1 ? typed[typerAt] : typed[(typerAt + 7) % typed.size()];
    TypedCopies out;
    std::string record;
    server.withStore([&](FakeStore& f) {
        b.write(f, typed);
        record = b.recordText(f, copied.num);
        out.own = b.recordText(f, typed[typerAt].num);
    });
    for (int i = 0; i < k; ++i) {
        const long long n = copiesOf == 2 ? b.firstNum + 900 + i : copied.num;
        out.copies.push_back(RecordInNumber(record, copied.num, n));
        if (copiesOf == 2) out.typedNumbers << QString::number(n);
    }
    return out;
}

TEST_F(GeneratedLists, TypedCopiesCostTheirLoadsOnceWhileTheBoardStaysOpen) {
    struct Case {
        int form, memoAt, numberAt, copies, k;
    };
    std::optional<TestClock> clock;
    clock.emplace(DayClockStart(30));
    useProgramFolders();
    kTOTakeToAccept.write(0);
    kDeliveryTakeToAccept.write(0);
    int cases = 0, honest = 0, shownFirst = 0, mostLater = 0, laterLoads = 0, pollLoads = 0, typedNamed = 0;
    std::map<int, std::vector<int>> loadsByCopies;  // copies: the most own loads at each look
    unsigned variant = 0;
    for (const Board& b : kBoards) {
        SCOPED_TRACE(b.name);
        const std::vector<Order> plain = twentyOfToday(b, 5151u);
        const std::string field = &b.kind == &WaitingBoardKind() ? "names" : "memo";
        const std::string detail = b.kind.own.detailPath.toStdString();
        std::vector<Case> table;
        for (int i = 0; i < 3; ++i, ++variant)
            table.push_back({int(variant % 4), int(variant / 4 % 4), int(variant / 2 % 3), int(variant % 3), 200});
        // The memo first of all: every copy begins as the typer's tail does.
        if (b.kind.index == 1 || b.kind.index == 3) table.push_back({int(Around::Reopened), 0, 1, 2, 200});
        if (b.kind.index == 3) table.push_back({int(Around::OwnFields), 3, 2, 2, 2000});
        for (const Case& c : table) {
            SCOPED_TRACE(testing::Message() << c.k << " " << kCopyNames[c.copies] << ", " << kAroundNames[c.form] << ", "
                                            << kMemoAtNames[c.memoAt] << ", " << kNumberAtNames[c.numberAt]);
            b.unload();
            // What the program knew of these orders before: nothing.
            OwnReplyMemory::Forget(b.kind.index);
            NoteKnownOrderNumbers(b.kind.index, KnownRoad::Board, {});
            NoteKnownOrderNumbers(b.kind.index, KnownRoad::Poll, {});
            std::vector<Order> typed = plain;
            for (Order& o : typed) o.fields["timeeffect"] = "40";
            writeFieldsAt(typed, field, c.memoAt, c.numberAt, variant);
            const size_t typerAt = 4 + variant % 12;
            const TypedCopies made = makeCopies(b, server, typed, typerAt, c.copies, c.k);
            const QStringList& typedNumbers = made.typedNumbers;
            typed[typerAt].fields[field] = typedValue(TypedForm(c.form), made.copies, field, made.own);
            OrderBoardForm* board = openEveryState(b);
            std::vector<int> loads;
            // Ten loads, and three of a list of thousands (each load reads it whole).
            const int looks = c.k > 1000 ? 3 : 10;
            for (int look = 0; look < looks; ++look) {
                // The server counts the minutes down, and one passes.
                for (Order& o : typed) o.fields["timeeffect"] = std::to_string(40 - look);
                server.withStore([&](FakeStore& f) { b.write(f, typed); });
                clock->advanceMs(61'000);
                const int before = server.requestCount(detail);
                ASSERT_TRUE(board->forceLoad(0));
                loads.push_back(server.requestCount(detail) - before);
                if (look == 0) {
                    // One load for each order the list gives at most, and the few numbers only typed
                    // text gives.
                    EXPECT_LE(loads.back(), int(typed.size()) + 4) << "the first load";
                    for (const Order& o : typed) {
                        if (o.num == typed[typerAt].num) continue;
                        ++honest;
                        const bool shown = board->SPR->findRow(1, QString::number(o.num)) > 0;
                        shownFirst += shown;
                        EXPECT_TRUE(shown) << o.num << " not shown at the first load:\n" << surface.notices.join(u'\n').toStdString();
                    }
                } else {
                    EXPECT_LE(loads.back(), 1) << "look " << look + 1;
                    laterLoads += loads.back();
                    mostLater = std::max(mostLater, loads.back());
                }
            }
            // Once the typer's own reply held them, no typed number is an unread order.
            const auto namesTyped = [&typedNumbers](const QString& notices) {
                for (const QString& line : notices.split(u'\n'))
                    if (const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(line))
                        for (const QString& n : unread->numbers)
                            if (typedNumbers.contains(n)) return n;
                return QString();
            };
            const QString boardNamed = namesTyped(surface.notices.join(u'\n'));
            EXPECT_EQ(boardNamed, QString()) << surface.notices.join(u'\n').toStdString();
            typedNamed += !boardNamed.isEmpty();
            std::vector<int>& most = loadsByCopies[c.k];
            most.resize(std::max(most.size(), loads.size()));
            for (size_t i = 0; i < loads.size(); ++i) most[i] = std::max(most[i], loads[i]);
            // The poll reads the same list, twice, the minutes counted down between: it loads no typed
            // number the board settled, and names none.
            if (&b.kind == &TakeoutBoardKind() || &b.kind == &DeliveryBoardKind()) {
                for (int poll = 0; poll < 2; ++poll) {
                    for (Order& o : typed) o.fields["timeeffect"] = std::to_string(29 - poll);
                    server.withStore([&](FakeStore& f) { b.write(f, typed); });
                    surface.notices.clear();
                    const int before = server.requestCount(detail);
                    const auto asked = server.requests().size();
                    if (&b.kind == &TakeoutBoardKind())
                        PollTakeoutOrders();
                    else
                        PollDeliveryOrders();
                    QStringList typedLoads;
                    const std::vector<FakeRequest> requests = server.requests();
                    for (size_t q = asked; q < requests.size(); ++q)
                        if (requests[q].path == detail) {
                            const QString n = requests[q].qfield(b.kind.own.numberKey.toStdString());
                            if (typedNumbers.contains(n)) typedLoads << n;
                        }
                    EXPECT_EQ(typedLoads, QStringList()) << "poll " << poll + 1;
                    pollLoads += server.requestCount(detail) - before;
                    const QString pollNamed = namesTyped(surface.notices.join(u'\n'));
                    EXPECT_EQ(pollNamed, QString()) << surface.notices.join(u'\n').toStdString();
                    typedNamed += !pollNamed.isEmpty();
                }
            }
            ++cases;
            b.unload();
        }
    }
    EXPECT_EQ(shownFirst, honest);
    std::cout << "[ typed copies over time ] " << cases << " boards left open for ten loads (three for two thousand copies), the minutes counted down before each: "
              << shownFirst << " of " << honest << " honest orders shown at the first load; own loads after it at most "
              << mostLater << " a load (" << laterLoads << " in all); the polls of the same lists " << pollLoads
              << " own loads, none of a typed number; " << typedNamed << " notices naming a typed number" << std::endl;
    for (const auto& [k, most] : loadsByCopies) {
        std::cout << "[ typed copies over time ] " << k << " copies, the most own loads at each load:";
        for (const int n : most) std::cout << ' ' << n;
        std::cout << std::endl;
    }
}


// A customer's value types 150 whole copies of records (of an honest order, of its own, or in numbers
// no order holds) in every form, with the field first, in the middle, last or shuffled, on all four
// boards: the board's first look shows every honest order, loads no more own replies than the list
// gives orders and the few beyond them, and shows no row for a copy (no blank row at all); the next
// looks, the minutes counted down, load at most one number each. Both polls read the same lists
// after it: they load no typed number and name none as an unread order. The field first and never
// closed by its customer (the typer's number spilling after the last copy) is among them on every
// board.
TEST_F(GeneratedLists, EveryFormOfTypedCopiesShowsTheOrdersAndNoRowForACopy) {
    std::optional<TestClock> clock;
    clock.emplace(DayClockStart(30));
    useProgramFolders();
    kTOTakeToAccept.write(0);
    kDeliveryTakeToAccept.write(0);
    int cases = 0, honest = 0, shownFirst = 0, mostFirst = 0, mostLater = 0, blankRows = 0, pollTyped = 0;
    unsigned variant = 0;
    for (int form = 0; form < 6; ++form)
        for (int fieldAt = 0; fieldAt < 4; ++fieldAt, ++variant) {
            const Board& b = kBoards[(variant + (TypedForm(form) == TypedForm::NeverClosed ? 0u : unsigned(form))) % 4];
            const int numberAt = int(variant % 3), copiesOf = int(variant / 3 % 3);
            SCOPED_TRACE(testing::Message() << b.name << ", " << kTypedFormNames[form] << ", " << kFieldAtNames[fieldAt] << ", "
                                            << kNumberAtNames[numberAt] << ", " << kCopyNames[copiesOf]);
            b.unload();
            OwnReplyMemory::Forget(b.kind.index);
            NoteKnownOrderNumbers(b.kind.index, KnownRoad::Board, {});
            NoteKnownOrderNumbers(b.kind.index, KnownRoad::Poll, {});
            const std::string field = &b.kind == &WaitingBoardKind() ? "names" : "memo";
            const std::string detail = b.kind.own.detailPath.toStdString();
            std::vector<Order> typed = twentyOfToday(b, 7171u);
            for (Order& o : typed) o.fields["timeeffect"] = "40";
            writeFieldsAt(typed, field, fieldAt, numberAt, variant);
            const size_t typerAt = 4 + variant % 12;
            const TypedCopies made = makeCopies(b, server, typed, typerAt, copiesOf, 150);
            const QStringList& typedNumbers = made.typedNumbers;
            typed[typerAt].fields[field] = typedValue(TypedForm(form), made.copies, field, made.own);
            OrderBoardForm* board = openEveryState(b);
            for (int look = 0; look < 4; ++look) {
                for (Order& o : typed) o.fields["timeeffect"] = std::to_string(40 - look);
                server.withStore([&](FakeStore& f) { b.write(f, typed); });
                clock->advanceMs(61'000);
                const int before = server.requestCount(detail);
                ASSERT_TRUE(board->forceLoad(0));
                const int loads = server.requestCount(detail) - before;
                for (int r = 1; r <= board->SPR->maxRows(); ++r) {
                    const QString key = board->SPR->text(1, r);
                    blankRows += key.isEmpty();
                    EXPECT_FALSE(key.isEmpty()) << "look " << look + 1 << ": a blank row " << r << "\n" << surface.notices.join(u'\n').toStdString();
                    EXPECT_FALSE(typedNumbers.contains(key)) << "look " << look + 1 << ": a row of the copy " << key.toStdString();
                }
                if (look > 0) {
                    EXPECT_LE(loads, 1) << "look " << look + 1;
                    mostLater = std::max(mostLater, loads);
                    continue;
                }
                EXPECT_LE(loads, int(typed.size()) + kOwnLoadAllowance);
                mostFirst = std::max(mostFirst, loads);
                for (const Order& o : typed) {
                    if (o.num == typed[typerAt].num) continue;
                    ++honest;
                    const bool shown = board->SPR->findRow(1, QString::number(o.num)) > 0;
                    shownFirst += shown;
                    EXPECT_TRUE(shown) << o.num << " not shown at the first look:\n" << surface.notices.join(u'\n').toStdString();
                }
            }
            const auto namesTyped = [&typedNumbers](const QString& notices) {
                const std::optional<UnreadNoticeNames> unread = UnreadNoticeOf(notices);
                if (unread)
                    for (const QString& n : unread->numbers)
                        if (typedNumbers.contains(n)) return n;
                return QString();
            };
            EXPECT_EQ(namesTyped(surface.notices.join(u'\n')), QString()) << surface.notices.join(u'\n').toStdString();
            if (&b.kind == &TakeoutBoardKind() || &b.kind == &DeliveryBoardKind()) {
                for (int poll = 0; poll < 2; ++poll) {
                    for (Order& o : typed) o.fields["timeeffect"] = std::to_string(29 - poll);
                    server.withStore([&](FakeStore& f) { b.write(f, typed); });
                    surface.notices.clear();
                    const auto asked = server.requests().size();
                    if (&b.kind == &TakeoutBoardKind())
                        PollTakeoutOrders();
                    else
                        PollDeliveryOrders();
                    const std::vector<FakeRequest> requests = server.requests();
                    for (size_t q = asked; q < requests.size(); ++q)
                        if (requests[q].path == detail && typedNumbers.contains(requests[q].qfield(b.kind.own.numberKey.toStdString())))
                            ++pollTyped;
                    EXPECT_EQ(namesTyped(surface.notices.join(u'\n')), QString()) << surface.notices.join(u'\n').toStdString();
                }
                EXPECT_EQ(pollTyped, 0);
            }
            ++cases;
            b.unload();
        }
    EXPECT_EQ(shownFirst, honest);
    std::cout << "[ typed forms ] " << cases << " lists of 20 orders and 150 copies, six forms, the field in four places: "
              << shownFirst << " of " << honest << " honest orders shown at the first look, own loads at most " << mostFirst
              << " at it and " << mostLater << " at each later one; " << blankRows << " blank rows; the polls loaded "
              << pollTyped << " typed numbers" << std::endl;
}

// A typer's own record is read as the one record it is, whatever befalls it. 200 copies in numbers
// no order holds, typed with the field first and never closed (the typer's number after the last
// copy) and with the field last running on: the typer's reply failing at the first look costs no
// more own loads than the list gives orders and the few beyond them, and every honest order shows;
// once it answers, the copies cost nothing. A copy's text changing afterwards costs the typer's own
// load and no copy's. No look shows a row of a copy.
TEST_F(GeneratedLists, ATypersRecordCostsItsOwnLoadWhenItFailsOrItsTextChanges) {
    std::optional<TestClock> clock;
    clock.emplace(DayClockStart(30));
    useProgramFolders();
    const Board& b = kBoards[0];
    const std::string detail = b.kind.own.detailPath.toStdString(), key = b.kind.own.numberKey.toStdString();
    for (const auto& [form, fieldAt] : {std::pair{TypedForm::NeverClosed, 0}, std::pair{TypedForm::RunOn, 2}}) {
        SCOPED_TRACE(kTypedFormNames[int(form)]);
        b.unload();
        OwnReplyMemory::Forget(b.kind.index);
        NoteKnownOrderNumbers(b.kind.index, KnownRoad::Board, {});
        NoteKnownOrderNumbers(b.kind.index, KnownRoad::Poll, {});
        std::vector<Order> typed = twentyOfToday(b, 8181u);
        writeFieldsAt(typed, "memo", fieldAt, 1, 3);
        const Order& typer = typed[6];
        std::string record, own;
        server.withStore([&](FakeStore& f) {
            b.write(f, typed);
            record = b.recordText(f, typed[13].num);
            own = b.recordText(f, typer.num);
        });
        std::vector<std::string> copies;
        QStringList typedNumbers;
        for (int i = 0; i < 200; ++i) {
            copies.push_back(RecordInNumber(record, typed[13].num, b.firstNum + 900 + i));
            typedNumbers << QString::number(b.firstNum + 900 + i);
        }
        typed[6].fields["memo"] = typedValue(form, copies, "memo", own);
        server.withStore([&](FakeStore& f) { b.write(f, typed); });
        OrderBoardForm* board = b.open();
        board->show();
        board->chk전체->setChecked(true);
        board->chk오늘이전_제외->setChecked(true);
        board->cob상태->setCurrentIndex(0);
        const auto look = [&](const char* what) {
            SCOPED_TRACE(what);
            clock->advanceMs(61'000);
            const int before = server.requestCount(detail);
            EXPECT_TRUE(board->forceLoad(0));
            for (int r = 1; r <= board->SPR->maxRows(); ++r) {
                EXPECT_FALSE(board->SPR->text(1, r).isEmpty()) << "a blank row " << r;
                EXPECT_FALSE(typedNumbers.contains(board->SPR->text(1, r))) << "a row of a copy";
            }
            for (const Order& o : typed)
                if (o.num != typer.num) EXPECT_GT(board->SPR->findRow(1, QString::number(o.num)), 0) << o.num;
            return server.requestCount(detail) - before;
        };
        // The typer's reply comes back empty: nothing of its text is known, and the copies look like
        // orders of their own.
        server.answerEmpty(detail, key, {std::to_string(typer.num)});
        EXPECT_LE(look("the typer's reply empty"), int(typed.size()) + kOwnLoadAllowance);
        server.answerEmpty(detail, key, {});
        // It answers: the typer is asked again (it was listed and shown), the copies settled.
        EXPECT_LE(look("the typer answers"), int(typed.size()) + kOwnLoadAllowance);
        EXPECT_LE(look("settled"), 1);
        EXPECT_EQ(look("settled, again"), 0);
        // One copy's text changes: the typer's text changed, and only its own reply is loaded.
        copies[57] = RecordInNumber(copies[57], b.firstNum + 957, b.firstNum + 1957);
        typedNumbers << QString::number(b.firstNum + 1957);
        typed[6].fields["memo"] = typedValue(form, copies, "memo", own);
        server.withStore([&](FakeStore& f) { b.write(f, typed); });
        const size_t asked = server.requests().size();
        EXPECT_LE(look("a copy changed"), 2);
        int typedLoads = 0;
        const std::vector<FakeRequest> requests = server.requests();
        for (size_t q = asked; q < requests.size(); ++q)
            typedLoads += requests[q].path == detail && typedNumbers.contains(requests[q].qfield(key));
        EXPECT_LE(typedLoads, 1);
        EXPECT_EQ(look("a copy changed, settled"), 0);
        b.unload();
    }
}

// Four customers each type 4,000 copies of their own record into their memo, written first in every
// record (never closing it, running it on, reopening it, typing their own fields around the copies),
// beside sixteen waiting orders, automatic acceptance on: the first poll accepts every waiting order,
// each once, loading each typer's number once and no copy's, however many records give a typer's
// number.
TEST_F(GeneratedLists, CopiesOfTypersOwnRecordsStallNoAcceptance) {
    useProgramFolders();
    kTOTakeToAccept.write(1);
    const Board& b = kBoards[0];
    OwnReplyMemory::Forget(b.kind.index);
    std::vector<Order> typed = twentyOfToday(b, 9191u);
    for (Order& o : typed) o.state = "대기";
    writeFieldsAt(typed, "memo", 0, 1, 5);
    const std::string detail = b.kind.own.detailPath.toStdString(), key = b.kind.own.numberKey.toStdString();
    const size_t typers[] = {2, 7, 11, 16};
    const TypedForm forms[] = {TypedForm::NeverClosed, TypedForm::RunOn, TypedForm::Reopened, TypedForm::OwnFields};
    std::vector<std::string> own(std::size(typers));
    server.withStore([&](FakeStore& f) {
        b.write(f, typed);
        for (size_t t = 0; t < std::size(typers); ++t) own[t] = b.recordText(f, typed[typers[t]].num);
    });
    for (size_t t = 0; t < std::size(typers); ++t)
        typed[typers[t]].fields["memo"] =
            typedValue(forms[t], std::vector<std::string>(4000, own[t]), "memo", own[t]);
    server.withStore([&](FakeStore& f) { b.write(f, typed); });
    const size_t asked = server.requests().size();
    PollTakeoutOrders();
    int accepted = 0;
    server.withStore([&](FakeStore& f) {
        for (const Order& o : b.read(f))
            for (size_t i = 0; i < typed.size(); ++i)
                if (o.num == typed[i].num && std::find(std::begin(typers), std::end(typers), i) == std::end(typers)) {
                    accepted += o.state == "접수";
                    EXPECT_EQ(o.state, "접수") << o.num;
                }
    });
    EXPECT_EQ(accepted, int(typed.size() - std::size(typers)));
    std::map<QString, int> loads;
    const std::vector<FakeRequest> requests = server.requests();
    for (size_t q = asked; q < requests.size(); ++q)
        if (requests[q].path == detail) ++loads[requests[q].qfield(key)];
    for (const auto& [number, n] : loads) EXPECT_EQ(n, 1) << number.toStdString();
    EXPECT_LE(int(loads.size()), int(typed.size()) + kOwnLoadAllowance);
    std::cout << "[ typers' own copies ] 4 x 4,000 copies beside " << typed.size() - std::size(typers) << " waiting orders: " << accepted
              << " accepted at the first poll, " << loads.size() << " own loads" << std::endl;
}

// A customer's memo types two hundred records in numbers no order holds inside its value, and its
// own reply comes back empty, so nothing settles them: each is only a number typed text gives. The
// board shows every order of the list while the loads of those numbers are still out (the server
// holds them), and loads four of them after, naming the rest.
TEST_F(GeneratedLists, ABoardShowsEveryOrderBeforeItLoadsANumberOnlyTypedTextGives) {
    const Board& b = kBoards[0];
    std::vector<Order> typed = twentyOfToday(b, 6161u);
    for (Order& o : typed) {
        o.listOrder = {"day", "YN"};
        for (const auto& field : o.fields)
            if (field.first != "memo") o.listOrder.push_back(field.first);
        o.listOrder.push_back("memo");
        o.listOrder.push_back("num");
    }
    std::string record;
    server.withStore([&](FakeStore& f) {
        b.write(f, typed);
        record = b.recordText(f, typed[12].num);
    });
    std::vector<std::string> copies;
    std::set<std::string> typedNumbers;
    for (int i = 0; i < 200; ++i) {
        copies.push_back(RecordInNumber(record, typed[12].num, b.firstNum + 900 + i));
        typedNumbers.insert(std::to_string(b.firstNum + 900 + i));
    }
    typed[5].fields["memo"] = typedRecords(copies, Typed::RunOn);
    server.withStore([&](FakeStore& f) { b.write(f, typed); });
    const std::string detail = b.kind.own.detailPath.toStdString(), key = b.kind.own.numberKey.toStdString();
    // The typer's own reply comes back empty.
    server.answerEmpty(detail, key, {std::to_string(typed[5].num)});
    server.holdValues(detail, key, typedNumbers);
    const size_t asked = server.requests().size();
    OrderBoardForm* board = b.open();
    board->show();
    board->chk전체->setChecked(true);
    board->chk오늘이전_제외->setChecked(true);
    board->cob상태->setCurrentIndex(0);
    int shownWhileHeld = -1;
    WhenReady(
        [&] {
            const std::vector<FakeRequest> requests = server.requests();
            for (size_t q = asked; q < requests.size(); ++q)
                if (requests[q].path == detail && typedNumbers.count(requests[q].field(key))) return true;
            return false;
        },
        [&] {
            shownWhileHeld = 0;
            for (const Order& o : typed) shownWhileHeld += o.num != typed[5].num && board->SPR->findRow(1, QString::number(o.num)) > 0;
            server.holdValues(detail, key, {});
        });
    ASSERT_TRUE(board->forceLoad(0));
    EXPECT_EQ(shownWhileHeld, int(typed.size()) - 1);
    int typedLoads = 0;
    const std::vector<FakeRequest> requests = server.requests();
    for (size_t q = asked; q < requests.size(); ++q) typedLoads += requests[q].path == detail && typedNumbers.count(requests[q].field(key));
    EXPECT_EQ(typedLoads, 4);
    const std::optional<CappedLoadsNotice> capped = CappedLoadsNoticeIn(surface.notices.join(u'\n'));
    ASSERT_TRUE(capped.has_value()) << surface.notices.join(u'\n').toStdString();
    EXPECT_EQ(capped->count, 196);
    b.unload();
}

}  // namespace generated_lists_test
