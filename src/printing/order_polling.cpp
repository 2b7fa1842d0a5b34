#include "printing/order_polling.h"

#include "common/background.h"
#include "common/clock.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/order_identity.h"
#include "common/own_values.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/timing.h"
#include "orders/board/board_list_load.h"
#include "orders/board/known_numbers.h"
#include "orders/board/list_read.h"
#include "orders/board/own_load_order.h"
#include "orders/board/own_reply_memory.h"
#include "orders/board/polled_reloads.h"
#include "orders/delivery/delivery_accept.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_state_change.h"
#include "printing/own_order.h"
#include "printing/phone_registrations.h"
#include "printing/print_guard.h"
#include "printing/print_spool.h"
#include "printing/printer_settings.h"
#include "printing/slip_layout.h"
#include "printing/slip_settings.h"
#include "printing/slip_timing.h"
#include "state/main_surface.h"
#include "state/program_state.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

OrderPollingGlobals g_OrderPolling;

namespace {

const GlobalReset resetOrderPolling("g_OrderPolling", [] { g_OrderPolling = OrderPollingGlobals{}; });

// What sets the two polls apart.
struct OrderPollKind {
    int index;      // g_FirstPoll: 0 takeout, 1 delivery
    int board;      // top button, counts and last reply: 1 takeout, 3 delivery
    int orderType;  // print-once guard and job: 0 takeout, 1 delivery
    const char* routine;
    const char* doingName;
    const char* path;
    const char* acceptedWord;  // the state an accepted order shows
    const char* readyWord;     // the state that prints the bill at the later timing
    bool jobCarriesForm;       // the takeout job names the order's form ("웹주문")
};

const OrderPollKind kTakeoutPoll{0, 1, 0, "출력_검색_포장", "포장_Doing", "/vbPHP/toorderload.php", "접수", "준비", true};
const OrderPollKind kDeliveryPoll{1, 3, 1, "출력_검색_배달", "배달_Doing", "/vbPHP/deliveryorderload.php", "수락", "출발",
                                  false};

const QString kPollChannel = QStringLiteral("_WinHttp_2");
const QString kAcceptFailed = QStringLiteral("수락 실패, 잠시후 다시 이용해주세요.");

qint32 pollCount(const QString& reply, const QString& name) {
    QString value;
    ReadNamedField(reply, name, value);
    return ToNumber(value);
}

// The notice of an order's failing acceptance; it goes once the order is accepted, here or
// elsewhere.
QString acceptNoticeKey(const OrderPollKind& kind, qint32 orderNo) {
    if (kind.orderType == 0) return PollerChangeNoticeKey(orderNo);
    return QStringLiteral("delivery poller acceptance ") + QString::number(orderNo);
}

// The takeout change reports its own failure; the delivery acceptance tells nobody, so the
// poll does, once while the acceptance keeps failing.
bool acceptOrder(const OrderPollKind& kind, qint32 orderNo) {
    if (kind.orderType == 0)
        return 상태_변경(1, orderNo, QString(), ChangeStarter::Poller, TakeoutBoardViewForPoller()).changed;
    const bool accepted = 상태_변경_수락(orderNo);
    if (accepted)
        ClearNotice(acceptNoticeKey(kind, orderNo));
    else
        ShowNotice(kAcceptFailed, acceptNoticeKey(kind, orderNo));
    return accepted;
}

// The list of the kind: the first poll asks for the last six days by date, later ones
// for every order the server still shows. A telephone order registered here for a day before
// the server's today is in the first form only, one for a day after it in the second only:
// while one waits, the two forms take turns.
QString fetchOrderList(const OrderPollKind& kind, const QDate& today) {
    bool& askedPast = g_OrderPolling.g_AskedPastDays[static_cast<size_t>(kind.index)];
    const bool first = !g_OrderPolling.g_FirstPoll[static_cast<size_t>(kind.index)] ||
                       (PhoneRegistrationsWantPastDays(kind.orderType) && !askedPast);
    askedPast = first;
    const QString all = QStringLiteral("all");
    RequestBody body;
    body.add(QStringLiteral("day"), first ? today.addDays(-6).toString(QStringLiteral("yyyy-MM-dd")) : all)
        .add(QStringLiteral("day2"), first ? today.toString(QStringLiteral("yyyy-MM-dd")) : all)
        .add(QStringLiteral("noshowt"), first ? QStringLiteral("N") : QStringLiteral("Y"))
        .add(QStringLiteral("select"), all);
    const QString label = QString::fromUtf8(kind.routine) + QStringLiteral("(1) ... ");
    const QString text = PollTraced(label, QString::fromUtf8(kind.path), body, kPollChannel);
    if (NamedField(ListReplyHead(text), QStringLiteral("allcount")))
        g_OrderPolling.g_FirstPoll[static_cast<size_t>(kind.index)] = true;
    return text;
}

// An order of the list as the poll handles it.
struct PolledOrder {
    QString orderNo;
    QString form;
    ListedOrderRow row;
    OrderStep step = OrderStep::Waiting;
    // Its own reply, when the poll loaded it: the acceptance and the slips rest on it.
    std::optional<SlipOrder> own;
    size_t loadIndex = size_t(-1);  // in the order of own loads; none for an order seen at this step before
    bool accept = false;            // waiting, and the store accepts automatically
    bool disowned = false;          // its own reply said no such order, or another one
    bool unread = false;            // disowned, and counted with the list's unread records (OrderLeftUnread)
    qsizetype record = -1;          // the record that gave it, in PollList::records (none: a number its own reply resolved)
    bool notLoaded = false;         // beyond the loads one read takes (OwnLoadOrder): nothing is done with it
    // Its record stands inside the value of an order whose own reply holds it: that customer's
    // text, no order. Nothing is done with it and nothing names it.
    bool typed = false;
    bool maybeTail = false;  // its record may be a typer's tail or a copy typed before it (ListedNumbers::maybeTail)
    // A slip whose job file could not be written stays owed from its step on; the batch finds
    // that out when it writes the job, which may be after this order's step was remembered.
    std::shared_ptr<std::optional<OrderStep>> owed = std::make_shared<std::optional<OrderStep>>();
};

// Queues the slips due between the step remembered and the one seen now (the step its own reply
// states), by the two print timings, and remembers the step seen: an order that passed a slip's
// step between two polls gets that slip all the same, also across restarts; an order first met
// past a step gets nothing of that step. The number of slips queued now.
int queueDueSlips(const OrderPollKind& kind, PolledOrder& order, std::optional<OrderStep> from, OrderStep seen,
                   SlipQueueBatch& batch) {
    // On a lane the timings are the copy handed over with the job: the printer window may
    // save new ones meanwhile.
    const SlipTriggers triggers = SlipTriggersFor(SlipPrinter().g_OrderSheetTiming, SlipPrinter().g_BillTiming);
    const int orderType = kind.orderType;
    const DueSlips due = SlipsDue(from, seen, triggers);
    int queued = 0;
    const auto queue = [&](bool isDue, int slipKind, OrderStep trigger) {
        if (!isDue) return;
        queued += batch.queue(slipKind, orderType, order.orderNo, order.form,
                              [owed = order.owed, orderType, orderNo = order.orderNo, trigger] {
                                  *owed = std::min(owed->value_or(trigger), trigger);
                                  const std::optional<OrderStep> remembered = SeenOrderStep(orderType, orderNo);
                                  if (remembered && *remembered > trigger) RememberOrderStep(orderType, orderNo, trigger);
                              }) == SlipQueueResult::Queued;
    };
    queue(due.sheet, 0, triggers.sheet);
    queue(due.bill, 1, triggers.bill);
    RememberOrderStep(orderType, order.orderNo, *order.owed ? std::min(**order.owed, seen) : seen);
    return queued;
}

// Whether the own reply said there is no such order: the server answered with nothing at all.
// A reply cut on its way is no verdict: the next poll loads it again.
bool saysNoOrder(const SlipOrder& own) { return own.answered && own.empty; }

// Whether a number none of whose records was its order is left out of the notice of unread
// orders by the one rule the boards follow too (OrderLeftUnread): the poll acted on the order
// before (accepted it, queued its slips), or its own reply, whole, stands past waiting, left the
// road, or came and is due before today (yesterday's orders are on no later poll's list).
bool ownReplySettles(const OrderPollKind& kind, const QString& orderNo, const SlipOrder& own) {
    const QString today = WallNow().date().toString(QStringLiteral("yyyy-MM-dd"));
    UnreadNumberFacts facts;
    facts.whole = own.loaded && !own.shaped;
    facts.state = own.stateWord;
    facts.ofListDays = own.promisedTime.left(10) >= today || own.orderTime.left(10) >= today;
    // Every poll lists today's orders of every state: such an order's own record is on the list.
    facts.listed = facts.ofListDays;
    facts.actedOn = SeenOrderStep(kind.orderType, orderNo).has_value();
    return !OrderLeftUnread(PolledOrderRoad(kind.orderType), facts);
}

// A number given by more than one record, or by a record a value's text shaped: only the order's
// own reply tells which record (if any) is the order's.
struct ContestedNumber {
    QString orderNo;
    QStringList records;
    QList<bool> shaped;
    bool enclosed = true;  // every record of it stands inside another record's value (ListedNumbers::enclosed)
    std::vector<qsizetype> at;  // its records, in PollList::views
    size_t loadIndex = size_t(-1);  // in the order of own loads
    bool inside = false;            // only typed text gives it: it loads after the orders were acted on
    bool maybeTail = true;          // every record of it may be a typer's tail or a copy typed before it

    // Leaves out the records a typer's reply holds (`held`, by their places): that customer's text.
    template <typename Held>
    void dropHeld(Held held) {
        for (qsizetype k = qsizetype(at.size()) - 1; k >= 0; --k) {
            if (!held(at[size_t(k)], orderNo)) continue;
            at.erase(at.begin() + k);
            records.removeAt(k);
            shaped.removeAt(k);
        }
    }
};

// What a poll read of the list's records: the orders it may act on, in the list's order, the
// numbers their own replies resolve, and the records it could not read.
struct PollList {
    std::deque<PolledOrder> orders;
    std::vector<ContestedNumber> contested;
    QSet<QString> numbers;  // every number the list gave
    QHash<QString, QList<qsizetype>> given;  // the records that give each number, by their places
    // Numbers whose one readable record the poll leaves alone by what that record itself says (an
    // order promised before the window, or at a state the poll has nothing to do at).
    QSet<QString> passed;
    UnreadOrders unread;  // the records it could not read, and the numbers it found orders in
    QStringList records;  // every record's text
    // The list and where each record stands in it, and whether a customer's text shows in it (a
    // record a value shaped, a piece of one without a number, a number two records give, more
    // records than the list counts orders).
    QStringView list;
    QList<QStringView> views;
    bool typing = false;
};

// What own replies said of a record of the list, by its place in it (ListRead, which the board of
// the kind reads the same list through): none for a record that is no record of the list.
const KeptVerdict* saidOf(ListRead& read, qsizetype record, const QString& number) {
    // A list of a kind nobody heard a word of costs no key.
    return record < 0 || read.kept().isEmpty() ? nullptr : read.of(read.key(record), number);
}
void sayOf(ListRead& read, qsizetype record, KeptVerdict::Said said, const QString& number, const QString& state,
           bool settles, quint64 stamp) {
    if (record >= 0) read.say(read.key(record), said, number, state, settles, stamp);
}

// What was said of a number's records before, taken together: none where a record of it was not
// weighed for it (its text changed, or it is new), which its own reply then weighs.
struct NumberVerdict {
    std::optional<OrderStep> step;  // the order's, where a record was its and the reply named a step
    int agreeing = 0;               // the records that were the order's
    bool settled = false;           // the own reply settled the number: no notice names it
    bool noOrder = false;           // the reply held no order
    bool shaped = false;            // a customer's text shaped that reply
    quint64 stamp = 0;              // when it was said
    const KeptVerdict* said = nullptr;  // what was said of its first record
};
std::optional<NumberVerdict> numberVerdict(const OrderPollKind& kind, ListRead& read, const QString& number,
                                           const std::vector<qsizetype>& records) {
    NumberVerdict verdict;
    bool allNoOrder = true;
    for (const qsizetype i : records) {
        const KeptVerdict* v = saidOf(read, i, number);
        if (!v || v->said == KeptVerdict::Said::Nothing) return std::nullopt;
        if (!verdict.said) verdict.said = v;
        verdict.settled = verdict.settled || v->settles;
        verdict.shaped = verdict.shaped || v->said == KeptVerdict::Said::NeedsLook;
        verdict.stamp = std::max(verdict.stamp, v->stamp);
        allNoOrder = allNoOrder && v->said == KeptVerdict::Said::NoOrder;
        if (v->said == KeptVerdict::Said::Order) {
            ++verdict.agreeing;
            if (!verdict.step) verdict.step = OwnOrderStepOf(kind.orderType, v->state);
        }
    }
    verdict.noOrder = allNoOrder && !records.empty();
    // Named already: a shaped reply's records are not counted among the unread ones.
    if (verdict.shaped) {
        verdict.agreeing = int(records.size());
        verdict.step.reset();
    }
    return verdict;
}

// The value of a field that a record a value's text shaped gives once as it stands (the text
// between "name[" and the next "]name"); empty when it gives it not once.
QString shapedRecordValue(const QString& record, const QString& name) {
    const QString open = name + '[', close = ']' + name;
    QString value;
    int given = 0;
    for (qsizetype at = record.indexOf(open); at >= 0 && given < 2; ++given) {
        const qsizetype from = at + open.size();
        const qsizetype end = record.indexOf(close, from);
        if (end < 0) return QString();
        value = record.sliced(from, end - from);
        at = record.indexOf(open, end + close.size());
    }
    return given == 1 ? value : QString();
}

// What a record a value's text shaped states of its order: the phone and the time it gives once.
ListedOrderRow shapedRecordRow(const QString& record, const QString& orderNo) {
    ListedOrderRow row;
    row.orderNo = orderNo;
    row.phone = shapedRecordValue(record, QStringLiteral("phone"));
    QString day = shapedRecordValue(record, QStringLiteral("regdates"));
    if (day.isEmpty()) day = shapedRecordValue(record, QStringLiteral("regdates1"));
    row.time = (day.trimmed() + ' ' + shapedRecordValue(record, QStringLiteral("regdates3")).trimmed()).trimmed();
    return row;
}

// The step of a record's state the poll works from. The list takes no order past ready, but one staff
// moved on here by hand owes the slips of the steps it was moved through: its note is read before
// the order is passed as done, and its own reply decides what is done.
std::optional<OrderStep> polledStepOf(const OrderPollKind& kind, const QString& orderNo, const QString& stateWord) {
    if (const std::optional<OrderStep> step = OrderStepOf(kind.orderType, stateWord)) return step;
    if (OwnOrderStepOf(kind.orderType, stateWord) == OrderStep::Done && HandMoveFrom(kind.orderType, orderNo))
        return OrderStep::Done;
    return std::nullopt;
}

// An order of the list from its one readable record, when it is promised inside the window and
// stands on a step of the road; `passed` says whether the record itself leaves it alone (promised
// before the window, or at a state of the road the poll has nothing to do at).
std::optional<PolledOrder> listedOrder(const OrderPollKind& kind, const QString& orderNo, const QString& record,
                                       const QString& oldest, bool& passed) {
    QString promised;
    ReadNamedField(record, QStringLiteral("regdatess"), promised);
    passed = oldest > promised;
    if (passed) return std::nullopt;
    PolledOrder order;
    order.orderNo = orderNo;
    order.row = ListedOrderRowOf(record);
    order.row.orderNo = orderNo;
    if (kind.jobCarriesForm) ReadNamedField(record, QStringLiteral("toname"), order.form);
    const std::optional<OrderStep> step = polledStepOf(kind, orderNo, order.row.stateWord);
    if (step != OrderStep::Waiting) ClearNotice(acceptNoticeKey(kind, ToNumber(orderNo)));
    const OrderRoad road = PolledOrderRoad(kind.orderType);
    passed = !step && (OrderRoadStep(road, order.row.stateWord) || LeftOrderRoad(road, order.row.stateWord));
    if (!step) return std::nullopt;
    order.step = *step;
    return order;
}

// The orders of the list on a step of the road and promised inside the window. A number that
// one readable record gives is that record's order (its own reply still decides what is done
// with it). A number given twice, or by a record a value's text shaped or that lacks the day its
// order is promised for, is resolved by its own reply (resolveContested); a shaped record of
// several numbers, by each one's. A record without a number is a typer's fragment, part of that
// customer's record (ListRecordNumbers); only where no record gives a number is one counted.
PollList readPollList(const OrderPollKind& kind, const QString& reply, const QString& head, const QString& oldest) {
    PollList listed;
    QList<bool> shaped;
    QList<QStringView> views;
    ForEachListRecord(
        reply,
        [&views](QStringView r) {
            views.append(r);
            return true;
        },
        nullptr, &shaped);
    const std::vector<ListedNumbers> numbered = ListRecordNumbers(reply, views, shaped);
    listed.list = reply;
    listed.views = views;
    listed.typing = shaped.contains(true) || std::any_of(numbered.cbegin(), numbered.cend(), [](const ListedNumbers& n) { return n.fragment; });
    // More records than the list counts orders: a record may have been typed whole into a value.
    QString all;
    bool closed = false, counted = false;
    if (ReadNamedField(head, QStringLiteral("allcount"), all, &closed) && closed) {
        const int orders = all.trimmed().toInt(&counted);
        listed.typing = listed.typing || (counted && views.size() > orders);
    }
    QStringList& records = listed.records;
    records.reserve(views.size());
    for (const QStringView r : views) records.append(r.toString());
    QStringList numbers;  // in the order of their first record
    QHash<QString, QList<qsizetype>>& given = listed.given;
    QSet<QString> outside;  // numbers a record outside every other record's value gives
    const auto give = [&](const QString& orderNo, qsizetype i) {
        QList<qsizetype>& of = given[orderNo];
        if (of.isEmpty()) numbers << orderNo;
        of << i;
        if (!numbered[size_t(i)].enclosed) outside.insert(orderNo);
    };
    // A record that reads but lacks the day its order is promised for or its state, which every
    // record of the server's gives, may be the first part of one a value's text ended early: the
    // poll's window cannot place it, nor its state tell what to do, so its order's own reply does.
    QList<bool> inDoubt(records.size(), false);
    for (qsizetype i = 0; i < records.size(); ++i) {
        const ListedNumbers& n = numbered[size_t(i)];
        // A typer's fragment is part of the typer's record: no order of its own.
        if (n.fragment) continue;
        // A shaped record of several numbers is weighed by each one's own reply.
        for (qsizetype g = 0; g < n.several.size(); ++g) give(n.several.at(g), i);
        if (!n.several.isEmpty()) continue;
        if (n.number.isEmpty()) {
            listed.unread.add(1);
            listed.typing = true;
            continue;
        }
        QString orderNo = n.number;
        if (!shaped.value(i)) {
            // A number that is not all digits could accept or print some other order.
            orderNo = CheckedSlipOrderNumber(QString::fromUtf8(kind.routine), orderNo);
            if (orderNo.isEmpty()) continue;
            bool promised = false, stated = false;
            ReadRecordField(records[i], u"regdatess", &promised);
            ReadRecordField(records[i], u"YN", &stated);
            inDoubt[i] = !promised || !stated;
        }
        give(orderNo, i);
    }
    for (const QString& orderNo : numbers) {
        listed.numbers.insert(orderNo);
        const QList<qsizetype>& of = given[orderNo];
        // A number two records give is a sign of typing as a record a value shaped is.
        listed.typing = listed.typing || of.size() > 1;
        // A record inside another record's value is a customer's typing, whatever it claims: its
        // own reply settles its number, which is named where that finds no order.
        if (of.size() == 1 && !shaped.value(of[0]) && !inDoubt[of[0]] && !numbered[size_t(of[0])].enclosed) {
            bool passed = false;
            if (std::optional<PolledOrder> order = listedOrder(kind, orderNo, records[of[0]], oldest, passed)) {
                order->record = of[0];
                order->maybeTail = numbered[size_t(of[0])].maybeTail;
                listed.orders.push_back(std::move(*order));
            } else if (passed) {
                listed.passed.insert(orderNo);
            }
            continue;
        }
        ContestedNumber contested;
        contested.orderNo = orderNo;
        contested.enclosed = !outside.contains(orderNo);
        // A shaped record with the pieces a typed record tag cut off it: what it states once.
        for (const qsizetype i : of) {
            contested.records << (shaped.value(i) ? numbered[size_t(i)].whole.toString() : records[i]);
            contested.shaped << shaped.value(i);
            contested.at.push_back(i);
            contested.maybeTail = contested.maybeTail && (numbered[size_t(i)].maybeTail || numbered[size_t(i)].enclosed);
        }
        listed.contested.push_back(std::move(contested));
    }
    return listed;
}

// The orders to accept whose replies are stored with one flush, at least, when they come that
// quickly: a group waits no longer than this for each of its later replies, so a slow server's
// replies are accepted as they come.
constexpr size_t kAcceptGroup = 16;
constexpr int kAcceptGroupGapMs = 30;

// Loads running at once for one poll: each order's own reply, side by side. A slow server
// answers them side by side too; more lanes cost a quick server's poll more than they save.
constexpr int kPollLoads = 4;

// The own replies of a poll, loaded side by side on lanes of the poll's kind in the one order of own
// loads (OwnLoadOrder): each lane takes the next number that order gives, never more than a few
// ahead of the first reply still out, and a reply that holds records of the list in a value settles
// them before the lanes take them, so a customer's typed copies cost no load. The numbers only
// typed text gives wait for goInside(), once the orders outside values were acted on. The poll
// takes each reply as it comes; what did not come when the program ends counts as no reply. The
// waits are plain waits on the lanes' word: nothing of the interface thread's runs inside a poll.
class OwnLoads {
public:
    // `waves`: the list shows a customer's typing, so the lanes take the numbers a few at a time and
    // the next few only once those came: a reply that holds the records after it settles them first.
    // `since`: the read's mark (ListRead::since), whose loads a board's read of the list shares.
    OwnLoads(const OrderPollKind& kind, OwnLoadOrder plan, bool waves, quint64 since)
        : m_kind(kind), m_run(std::make_shared<Run>(std::move(plan))) {
        m_run->waves = waves;
        m_run->since = since;
        m_run->came.resize(m_run->plan.size());
        m_run->what.assign(m_run->plan.size(), -1);
        m_run->seq.assign(m_run->plan.size(), -1);
        start(false);
    }
    // The numbers only typed text gives load now, once every other came.
    void goInside() {
        {
            QMutexLocker locked(&m_run->lock);
            while (m_run->lanesLeft > 0 && !WorkStopped()) m_run->changed.wait(&m_run->lock, 20);
            if (!m_run->plan.insideToCome()) return;
        }
        start(true);
    }
    // What became of a number: its reply loaded, every record of it held as a customer's text, or
    // not loaded (past the allowance, or never reached).
    struct Taken {
        OwnLoadOrder::What what = OwnLoadOrder::What::Beyond;
        SlipOrder own;
    };
    // Whether that number's word came (or can no longer come), and every number before it in the
    // order's: what a reply holds is known before anything is done with a later number. Waits
    // until the deadline at most.
    bool came(size_t index, QDeadlineTimer until = QDeadlineTimer(0)) const {
        QMutexLocker locked(&m_run->lock);
        while (!settled(index) && !until.hasExpired() && !WorkStopped())
            m_run->changed.wait(&m_run->lock, QDeadlineTimer(std::min<qint64>(20, until.remainingTime())));
        return settled(index);
    }
    Taken take(size_t index) {
        QMutexLocker locked(&m_run->lock);
        // A stop of this poll's work is looked at now and then: the lanes' own stop may be another.
        while (!settled(index) && !WorkStopped()) m_run->changed.wait(&m_run->lock, 20);
        Taken taken;
        if (m_run->what[index] >= 0) taken.what = OwnLoadOrder::What(m_run->what[index]);
        if (m_run->came[index]) taken.own = std::move(*m_run->came[index]);
        m_run->came[index].reset();
        // A record loaded beside the reply that holds it is that customer's text all the same.
        if (m_run->plan.allHeld(index)) taken.what = OwnLoadOrder::What::Held;
        return taken;
    }
    // Whether a record is its typer's text, by what the replies so far held.
    bool held(qsizetype record, const QString& number) const {
        const QMutexLocker locked(&m_run->lock);
        return m_run->plan.heldFor(record, number);
    }
    // Whether the number's reply held text the list gives as it does.
    bool holdFound(const QString& number) const {
        const QMutexLocker locked(&m_run->lock);
        return m_run->plan.holdFound(number);
    }
    QStringList notLoaded() const {
        const QMutexLocker locked(&m_run->lock);
        return m_run->plan.notLoaded();
    }

private:
    struct Run {
        explicit Run(OwnLoadOrder p) : plan(std::move(p)) {}
        mutable QMutex lock;
        mutable QWaitCondition changed;
        OwnLoadOrder plan;
        std::vector<std::optional<SlipOrder>> came;  // by the number's index in the order
        std::vector<int> what;                       // OwnLoadOrder::What once known, else -1
        std::vector<qsizetype> seq;                  // when the lanes took it (-1: not yet)
        qsizetype taken = 0;                         // numbers the lanes took so far
        std::vector<bool> done;                      // by when taken: its word came
        qsizetype doneBefore = 0;                    // the first taken whose word did not come yet
        int lanesLeft = 0;
        bool waves = false;
        quint64 since = 0;
        int waveLoads = 0;                           // the loads taken since every earlier one came
    };
    // Its word and every earlier one came, or no lane is left to bring them.
    bool settled(size_t index) const {
        if (m_run->lanesLeft == 0) return true;
        const qsizetype s = m_run->seq[index];
        return s >= 0 && m_run->doneBefore > s;
    }
    static void settle(Run& run, size_t index, OwnLoadOrder::What what) {
        run.what[index] = int(what);
        run.done[size_t(run.seq[index])] = true;
        while (run.doneBefore < qsizetype(run.done.size()) && run.done[size_t(run.doneBefore)]) ++run.doneBefore;
        run.changed.wakeAll();
    }
    void start(bool inside) {
        const int lanes = int(std::min<size_t>(kPollLoads, m_run->plan.size()));
        if (lanes == 0) return;
        {
            const QMutexLocker locked(&m_run->lock);
            m_run->lanesLeft = lanes;
        }
        const QString traceName = QString::fromUtf8(m_kind.routine) + QStringLiteral("(주문 확인)");
        const int orderType = m_kind.orderType;
        for (int i = 0; i < lanes; ++i) {
            BackgroundLane& lane = Lane(QString::fromUtf8(m_kind.routine) + QStringLiteral(" load ") + QString::number(i));
            RunJobOnLane(lane, [run = m_run, orderType, traceName, inside]() -> std::function<void()> {
                const ExchangeLimitScope bounded(PrintSpoolRunner::CurrentLoadLimitMs());
                QMutexLocker locked(&run->lock);
                while (!WorkStopped()) {
                    // No lane runs more than a few numbers ahead of the first reply still out (where
                    // the list shows typing, none ahead of a reply still out of the last few): one
                    // that holds the records after it settles them before they are taken.
                    if (run->waves && run->waveLoads >= kPollLoads && run->doneBefore == run->taken) run->waveLoads = 0;
                    if (run->waves ? run->waveLoads >= kPollLoads : run->taken >= run->doneBefore + kPollLoads) {
                        run->changed.wait(&run->lock, 20);
                        continue;
                    }
                    const std::optional<OwnLoadOrder::Step> step = run->plan.next(inside);
                    if (!step) break;
                    run->seq[step->number] = run->taken++;
                    run->done.push_back(false);
                    if (step->what != OwnLoadOrder::What::Load) {
                        settle(*run, step->number, step->what);
                        continue;
                    }
                    const QString number = run->plan[step->number].number;
                    ++run->waveLoads;
                    locked.unlock();
                    SlipOrder own = Request_SlipOrder(orderType, number, traceName, run->since);
                    locked.relock();
                    if (!own.typedSpan.isEmpty()) run->plan.hold(own.typedSpan, run->plan[step->number].at, number);
                    run->came[step->number] = std::move(own);
                    settle(*run, step->number, OwnLoadOrder::What::Load);
                }
                --run->lanesLeft;
                run->changed.wakeAll();
                return {};
            });
        }
    }

    const OrderPollKind& m_kind;
    std::shared_ptr<Run> m_run;
};

// Acceptances: a quick server's are sent one by one by the poll itself. Once one took long (a
// slow server), the rest go side by side, each on a lane of the poll's kind: the server takes
// them at once as it takes the own loads, and the poll stores the slips of those it took as
// their words come. What they ask of the open boards comes back to the poll, which gathers it
// into one reload. A poll that runs on the interface thread (as a test may run it) sends every
// acceptance itself: what they tell staff is then shown at once.
constexpr int kAcceptLanes = 4;
constexpr qint64 kSlowAcceptMs = 250;

class Acceptances {
public:
    explicit Acceptances(const OrderPollKind& kind) : m_kind(kind), m_run(std::make_shared<Run>()) {}
    void send(PolledOrder* order) {
        if (!m_sideBySide || OnInterfaceThread()) {
            QElapsedTimer took;
            took.start();
            m_run->done.emplace_back(order, acceptOrder(m_kind, ToNumber(order->orderNo)));
            m_sideBySide = took.elapsed() >= kSlowAcceptMs;
            return;
        }
        BackgroundLane& lane = Lane(QString::fromUtf8(m_kind.routine) + QStringLiteral(" accept ") +
                                    QString::number(m_sent++ % kAcceptLanes));
        {
            const QMutexLocker locked(&m_run->lock);
            ++m_run->sending;
        }
        RunJobOnLane(lane, [run = m_run, kind = &m_kind, order, orderNo = ToNumber(order->orderNo)]() -> std::function<void()> {
            bool accepted = false;
            if (!WorkStopped()) {
                const BackgroundWork background;
                const PolledReloads gathered([run](int board, const PolledReloads::Reload& reload, qint32 n) {
                    const QMutexLocker locked(&run->lock);
                    run->reloads.push_back({board, reload, n});
                });
                accepted = acceptOrder(*kind, orderNo);
            }
            const QMutexLocker locked(&run->lock);
            run->done.emplace_back(order, accepted);
            --run->sending;
            run->changed.wakeAll();
            return {};
        });
    }
    // The acceptances that ended since, each with whether the server took it; with `wait`, once
    // at least one ended or none is left to end.
    std::vector<std::pair<PolledOrder*, bool>> ended(bool wait) {
        std::vector<std::pair<PolledOrder*, bool>> done;
        std::vector<AskedReload> reloads;
        {
            QMutexLocker locked(&m_run->lock);
            while (wait && m_run->done.empty() && m_run->sending > 0 && !WorkStopped())
                m_run->changed.wait(&m_run->lock, 20);
            done.swap(m_run->done);
            reloads.swap(m_run->reloads);
        }
        for (const AskedReload& r : reloads) PolledReloads::ask(r.board, r.reload, r.orderNo);
        return done;
    }
    bool sending() const {
        const QMutexLocker locked(&m_run->lock);
        return m_run->sending > 0;
    }

private:
    struct AskedReload {
        int board;
        PolledReloads::Reload reload;
        qint32 orderNo;
    };
    struct Run {
        mutable QMutex lock;
        QWaitCondition changed;
        std::vector<std::pair<PolledOrder*, bool>> done;  // pointers only handed back, never followed there
        std::vector<AskedReload> reloads;
        int sending = 0;
    };
    const OrderPollKind& m_kind;
    std::shared_ptr<Run> m_run;
    int m_sent = 0;
    bool m_sideBySide = false;
};

// Orders of the list that could not be read, or that their own replies disowned, said in one
// notice with their count while the list holds any, naming the numbers they gave where one could
// be read: they are not accepted and print nothing by themselves. A number whose order a record
// of it was found to be is never named, whatever other records in it say. Dozens of typed numbers
// stay one notice, naming the first of them.
void showUnreadOrders(const OrderPollKind& kind, const UnreadOrders& unread) {
    const QString key = QStringLiteral("unread orders ") + QString::number(kind.orderType);
    if (unread.count() == 0) {
        ClearNotice(key);
        return;
    }
    WriteLog(QString::fromUtf8(kind.routine) + QStringLiteral(" ... 읽을 수 없는 주문 ") + QString::number(unread.count()) +
                 QStringLiteral("건 ") + unread.numbers().join(u','),
             kPollChannel);
    ShowNotice(UnreadPolledOrdersText(kind.orderType, unread), key);
}

// The channel a takeout job names, which picks the slips' heading (a web order's pickup time): the
// order's own reply's where it gives one, as a customer's text may have cut it off its record.
void takeOwnForm(const OrderPollKind& kind, PolledOrder& order, const SlipOrder& own) {
    if (kind.jobCarriesForm && !own.form.isEmpty()) order.form = own.form;
}

// One order of the list, in the poll's transaction: the slips of the step its own reply states,
// when that reply agrees with the record that named it. The record's state only named a number to
// load: what is done with the order is what its own state calls for (a record claiming a waiting
// order over one its own reply calls finished starts nothing). True when it may be accepted now.
bool settleOrder(const OrderPollKind& kind, PolledOrder& order, bool wantsAcceptance, const QString& oldest,
                 quint64 handMark, PolledRegistrations& registrations, SlipQueueBatch& batch, ListRead& read) {
    std::optional<OrderStep> before = SeenOrderStep(kind.orderType, order.orderNo);
    bool acceptable = false;
    if (order.own) {
        QString why;
        const OwnOrderVerdict verdict =
            CheckOwnOrder(*order.own, {kind.orderType, order.orderNo, order.row, order.step, false, oldest}, &why);
        if (verdict == OwnOrderVerdict::NotWhole || verdict == OwnOrderVerdict::Disagrees) {
            // No step is remembered: a later poll looks at the order afresh, and loads it again
            // only once its record changed when the server said it holds no such order or
            // another one.
            WriteLog(QString::fromUtf8(kind.routine) + QStringLiteral(" ... ") + order.orderNo +
                         QStringLiteral("번 주문 확인 못함: ") + why,
                     kPollChannel);
            // A record its own reply disowns is counted with the list's unread ones; an order its
            // own customer's text shaped is named, and neither is loaded again while its record
            // stays the same. A reply that broke off is asked again at the next poll.
            order.disowned = !order.own->shaped && (verdict == OwnOrderVerdict::Disagrees || saysNoOrder(*order.own));
            order.unread = order.disowned && !ownReplySettles(kind, order.orderNo, *order.own) &&
                           !(saysNoOrder(*order.own) && read.typedNumber(order.orderNo));
            if (order.own->shaped)
                TellOrderShaped(kind.orderType, order.orderNo, wantsAcceptance);
            else if (!order.disowned)
                TellOrderNotChecked(kind.orderType, order.orderNo, wantsAcceptance);
            if (order.disowned || order.own->shaped)
                sayOf(read, order.record,
                           order.own->shaped                              ? KeptVerdict::Said::NeedsLook
                           : verdict == OwnOrderVerdict::Disagrees && !saysNoOrder(*order.own) ? KeptVerdict::Said::OtherOrder
                                                                                               : KeptVerdict::Said::NoOrder,
                           order.orderNo, QString(), !order.unread, OwnReplyMemory::NextStamp());
            // The board of the kind settles the number at once, by its own check of it: a reply
            // that holds no order's state at all may be the server's word that there is none.
            if (order.disowned || order.own->shaped || (order.own->answered && order.own->stateWord.isEmpty()))
                TellBoardsPolledDoubt(kind.board, order.orderNo);
            return false;
        }
        const std::optional<OrderStep> own = OwnOrderStepOf(kind.orderType, order.own->stateWord);
        if (verdict == OwnOrderVerdict::Agrees && !own) {
            // A reply that states no step of the road gives no work to do.
            WriteLog(QString::fromUtf8(kind.routine) + QStringLiteral(" ... ") + order.orderNo +
                         QStringLiteral("번 주문 확인 못함: 상태 ") + order.own->stateWord,
                     kPollChannel);
            TellOrderNotChecked(kind.orderType, order.orderNo, wantsAcceptance);
            return false;
        }
        if (verdict == OwnOrderVerdict::Agrees) {
            ClearOrderNotChecked(kind.orderType, order.orderNo);
            takeOwnForm(kind, order, *order.own);
            order.step = *own;
            order.row.stateWord = order.own->stateWord;
            acceptable = wantsAcceptance && *own == OrderStep::Waiting &&
                         CheckOwnOrder(*order.own, {kind.orderType, order.orderNo, order.row, order.step, true, oldest}) ==
                             OwnOrderVerdict::Agrees;
        } else {
            // The server did not answer: no acceptance without the order's own word. The slips
            // of the step the list claims wait for the server as any slip does, so an outage
            // costs none; the spool's load of the order's own reply decides whether they print
            // (nothing for an order that reply calls finished, refused or cancelled).
            if (wantsAcceptance) ShowNotice(kAcceptFailed, acceptNoticeKey(kind, ToNumber(order.orderNo)));
            order.own.reset();
        }
    }
    // A record past ready is met only for a hand move's note, and its slips rest on its own reply
    // alone (the spool prints none from such a record's word): without it, the note waits for the
    // next poll.
    if (order.step == OrderStep::Done && !order.own) return false;
    // A telephone order registered here came in at its registration, whatever state the
    // server gave it. Its mark goes in the transaction of the order's slips.
    if (!before && registrations.registeredHere(order.orderNo)) before = OrderStep::Waiting;
    // A command staff sent here moved the order on from a step no poll saw it at: its slips are
    // owed from there. Met there or before, the command did not move it. Either way the note is
    // used up in the transaction of the order's slips, unless staff moved the order again since the
    // poll began: its own reply may not show that move, so the next poll reads the note again.
    if (const std::optional<OrderStep> hand = HandMoveFrom(kind.orderType, order.orderNo)) {
        if (*hand < order.step && (!before || *hand < *before)) before = *hand;
        ForgetHandMove(kind.orderType, order.orderNo, *hand, handMark);
    }
    if (order.own)
        sayOf(read, order.record, KeptVerdict::Said::Order, order.orderNo, order.own->stateWord, true, OwnReplyMemory::NextStamp());
    if (const int slips = queueDueSlips(kind, order, before, order.step, batch)) {
        if (order.own)
            KeepCheckedOrder(kind.orderType, order.orderNo, *order.own, slips);
        else if (before != order.step)
            KeepQueuedRow(kind.orderType, order.orderNo, order.row);
    }
    return acceptable;
}

// A number given twice, or by a record a value's text shaped, by its own reply: the records
// that agree with it are the order's, which is then acted on as any other, one order whatever
// the records that agree (its step is the reply's); every other record in its number is a
// typed one and counts among those that could not be read. When the reply agrees with none of
// them, or says there is no such order, all of them stay unread, and the number is not loaded
// again while the list gives the same records. A reply a customer's text shaped too is no
// order to act on: staff are told its number. A record is held to the phone and time it states
// (a shaped one to those it gives once), and one that states neither is no record of the order.
std::optional<PolledOrder> resolveContested(const OrderPollKind& kind, const ContestedNumber& number, SlipOrder own,
                                            const QString& oldest, bool autoAccept, UnreadOrders& unread,
                                            ListRead& read) {
    const QString& orderNo = number.orderNo;
    const qsizetype count = number.records.size();
    // What the reply said of each record, kept for the boards and the later polls.
    const quint64 stamp = OwnReplyMemory::NextStamp();
    std::vector<KeptVerdict::Said> said(size_t(count), KeptVerdict::Said::OtherOrder);
    const auto keepSaid = [&](bool settled, const QString& state = QString()) {
        for (qsizetype i = 0; i < count; ++i) sayOf(read, number.at[size_t(i)], said[size_t(i)], orderNo, state, settled, stamp);
    };
    const auto log = [&kind, &orderNo](const QString& what) {
        WriteLog(QString::fromUtf8(kind.routine) + QStringLiteral(" ... ") + orderNo + QStringLiteral("번 ") + what,
                 kPollChannel);
    };
    // The records that are not the order's are counted under its number only where the order was
    // neither found among them nor settled by its own reply.
    const bool settles = ownReplySettles(kind, orderNo, own);
    if (settles) unread.settled(orderNo);
    if (!own.answered) {
        // The server did not answer: the next poll asks again.
        log(QStringLiteral("주문 확인 못함: ") + own.failure);
        unread.add(int(count), orderNo);
        return std::nullopt;
    }
    if (own.shaped) {
        log(QStringLiteral("주문은 고객의 글로 바뀌었습니다"));
        TellOrderShaped(kind.orderType, orderNo, autoAccept);
        // Named already: its records are not counted among the unread ones.
        std::fill(said.begin(), said.end(), KeptVerdict::Said::NeedsLook);
        keepSaid(settles);
        return std::nullopt;
    }
    if (!own.loaded) {
        log(QStringLiteral("주문 확인 못함: ") + own.failure);
        if (saysNoOrder(own)) {
            std::fill(said.begin(), said.end(), KeptVerdict::Said::NoOrder);
            keepSaid(settles);
            if (read.typedNumber(orderNo)) return std::nullopt;
        }
        unread.add(int(count), orderNo);
        return std::nullopt;
    }
    std::optional<qsizetype> readable;  // the first readable record that agrees
    std::optional<qsizetype> shapedAgreeing;  // the first shaped one that agrees
    std::optional<ListedOrderRow> shapedRow;  // what it gives once
    qsizetype agreeing = 0;
    bool foundDone = false;  // a readable record is the order, which stands past the poll's steps
    for (qsizetype i = 0; i < count; ++i) {
        OwnOrderExpectation expected{kind.orderType, orderNo, std::nullopt, std::nullopt, false, QString()};
        if (!number.shaped[i]) {
            ListedOrderRow row = ListedOrderRowOf(number.records[i]);
            row.orderNo = orderNo;
            expected.atLeast = polledStepOf(kind, orderNo, row.stateWord);
            // A record that shows no step of the road is no order to act on; where it is the
            // order all the same (finished, left the road), the order was found.
            if (!expected.atLeast) {
                foundDone = foundDone || CheckOrderFacts(PolledOrderRoad(kind.orderType), {orderNo, {}, row.phone, row.time},
                                                         {own.number, own.stateWord, own.phone, own.orderTime})
                                             .sameOrder;
                continue;
            }
            expected.row = row;
        } else {
            // Held to the phone and time it gives once: one that gives neither points at no order.
            expected.row = shapedRecordRow(number.records[i], orderNo);
        }
        if (CheckOwnOrder(own, expected) != OwnOrderVerdict::Agrees) continue;
        said[size_t(i)] = KeptVerdict::Said::Order;
        ++agreeing;
        if (!number.shaped[i] && !readable) readable = i;
        if (number.shaped[i] && !shapedAgreeing) {
            shapedAgreeing = i;
            shapedRow = expected.row;
        }
    }
    // The records that are not the order's are typed ones: counted, under the order's number only
    // where no record is the order (UnreadOrders::found).
    unread.add(int(count - agreeing), orderNo);
    if (agreeing == 0) {
        log(QStringLiteral("주문과 같은 기록이 없습니다"));
        if (foundDone) unread.found(orderNo);
        keepSaid(settles || foundDone);
        return std::nullopt;
    }
    PolledOrder order;
    order.orderNo = orderNo;
    if (readable) {
        order.row = ListedOrderRowOf(number.records[*readable]);
        if (kind.jobCarriesForm) ReadNamedField(number.records[*readable], QStringLiteral("toname"), order.form);
    } else {
        // The acceptance and the slips hold the reply to what that record gave once.
        if (shapedRow) order.row = *shapedRow;
        if (kind.jobCarriesForm && shapedAgreeing)
            order.form = shapedRecordValue(number.records[*shapedAgreeing], QStringLiteral("toname"));
    }
    takeOwnForm(kind, order, own);
    order.row.orderNo = orderNo;
    // What is done with it is what its own state calls for, never what a record claims.
    const std::optional<OrderStep> step = OwnOrderStepOf(kind.orderType, own.stateWord);
    if (!step && !LeftOrderRoad(PolledOrderRoad(kind.orderType), own.stateWord)) {
        // A state the road does not know: staff look at the order.
        unread.add(int(agreeing), orderNo);
        return std::nullopt;
    }
    // The order is this record's, and it gets what its own state calls for (nothing, once it left
    // the road): no record typed in its number names it as left alone.
    unread.found(orderNo);
    if (!step) {
        keepSaid(true, own.stateWord);
        return std::nullopt;
    }
    order.row.stateWord = own.stateWord;
    order.step = *step;
    if (order.step != OrderStep::Waiting) ClearNotice(acceptNoticeKey(kind, ToNumber(orderNo)));
    // Promised before the window: an old order, left alone as its own record would be.
    if (CheckOwnOrder(own, {kind.orderType, orderNo, std::nullopt, std::nullopt, false, oldest}) !=
        OwnOrderVerdict::Agrees) {
        // Its records stand for no step the poll works at (a state of none).
        keepSaid(false);
        return std::nullopt;
    }
    keepSaid(true, own.stateWord);
    order.own = std::move(own);
    return order;
}

// The automatic acceptances, after the poll's other slips are stored and their jobs written:
// the program may end once the server took an acceptance, and the slips of the acceptance are
// then due at the next poll, wherever the order stands by then. So each order's own slips of
// its waiting step are stored before it is accepted: the orders whose replies came so far go
// together, and are accepted (side by side, Acceptances) while the later ones load. The slips
// that belong to an accepted order follow only when the server took it; otherwise the poll
// that sees the order accepted queues them. They are stored together, a flush at most about
// every half second, and no transaction stays open while a request waits: the print-once
// database stays free for the other writers. The slips of an acceptance print from the reply
// the acceptance rested on.
// The reply of an order of the list as its load left it: a record its typer's reply holds is that
// customer's text, and nothing is done with it; what a reply holds is kept with the order's record.
void takeOwnReply(OwnLoads& loads, PolledOrder& order, ListRead& read) {
    OwnLoads::Taken taken = loads.take(order.loadIndex);
    if (taken.what == OwnLoadOrder::What::Held) {
        order.typed = true;
        return;
    }
    // Past what the list's records allow one read: named, and loaded first at the next poll.
    if (taken.what == OwnLoadOrder::What::Beyond) {
        order.notLoaded = true;
        return;
    }
    if (taken.own.answered && loads.holdFound(order.orderNo))
        read.sayHeld(read.key(order.record), order.orderNo, taken.own.typedSpan, OwnReplyMemory::NextStamp());
    order.own = std::move(taken.own);
}

void acceptWaitingOrders(const OrderPollKind& kind, const std::vector<PolledOrder*>& waiting, OwnLoads& loads,
                         const QString& oldest, quint64 handMark, PolledRegistrations& registrations,
                         SlipQueueBatch& batch, ListRead& read) {
    batch.flush();
    std::vector<PolledOrder*> accepted;
    QElapsedTimer sinceFlush;
    sinceFlush.start();
    const auto storeAccepted = [&] {
        for (PolledOrder* order : accepted)
            if (const int slips = queueDueSlips(kind, *order, OrderStep::Waiting, OrderStep::Accepted, batch))
                KeepCheckedOrder(kind.orderType, order->orderNo, *order->own, slips);
        accepted.clear();
        batch.flush();
        sinceFlush.restart();
    };
    Acceptances sending(kind);
    const auto collect = [&](bool wait) {
        for (const auto& [order, took] : sending.ended(wait))
            if (took) accepted.push_back(order);
        if (!accepted.empty() && sinceFlush.elapsed() >= 500) storeAccepted();
    };
    const auto came = [&loads, &read](PolledOrder* order, QDeadlineTimer until) {
        // An order whose number its own reply resolved came with it.
        if (order->own || order->typed || order->notLoaded) return true;
        if (!loads.came(order->loadIndex, until)) return false;
        takeOwnReply(loads, *order, read);
        return true;
    };
    for (size_t next = 0; next < waiting.size() && !WorkStopped();) {
        // The next reply, and those of the orders after it that came meanwhile or come soon:
        // each group costs a flush, and none waits long for its last replies.
        size_t end = next;
        if (!waiting[end]->own && !waiting[end]->typed && !waiting[end]->notLoaded) takeOwnReply(loads, *waiting[end], read);
        for (++end; end < waiting.size(); ++end)
            if (!came(waiting[end], QDeadlineTimer(end - next < kAcceptGroup ? kAcceptGroupGapMs : 0))) break;
        std::vector<PolledOrder*> acceptable;
        for (size_t i = next; i < end; ++i)
            if (!waiting[i]->typed && !waiting[i]->notLoaded && settleOrder(kind, *waiting[i], true, oldest, handMark, registrations, batch, read))
                acceptable.push_back(waiting[i]);
        batch.flush();
        sinceFlush.restart();
        for (PolledOrder* order : acceptable) {
            if (WorkStopped()) break;
            sending.send(order);
            collect(false);
        }
        next = end;
    }
    while (sending.sending() && !WorkStopped()) collect(true);
    collect(false);
    storeAccepted();
}

// The own loads of a poll, in the one order of own loads (OwnLoadOrder): the numbers the list gave
// twice or shaped, and the orders the poll's transaction needs. A number only records inside another
// record's value give, and that no road of the program knows, waits for every other
// (OwnLoads::goInside).
OwnLoads loadOwnReplies(const OrderPollKind& kind, const PollList& listed, const ListRead& read, OwnLoadOrder plan,
                        const std::vector<ContestedNumber*>& contested, const std::vector<PolledOrder*>& orders,
                        const std::vector<PolledOrder*>& toAccept) {
    const auto known = [&read](const QString& orderNo) { return read.knows(orderNo); };
    for (ContestedNumber* number : contested) {
        const bool unknown = !known(number->orderNo);
        number->inside = number->enclosed && unknown;
        number->loadIndex = plan.add({number->orderNo, number->at, !number->shaped.contains(false), number->inside,
                                      number->maybeTail && !number->enclosed && unknown});
    }
    for (const std::vector<PolledOrder*>* of : {&orders, &toAccept})
        for (PolledOrder* order : *of)
            order->loadIndex = plan.add({order->orderNo, {order->record}, false, false, order->maybeTail && !known(order->orderNo)});
    const bool typing = listed.typing || std::any_of(contested.cbegin(), contested.cend(), [](const ContestedNumber* n) { return n->enclosed; });
    return OwnLoads(kind, std::move(plan), typing, read.since());
}

// Numbers a poll names in a notice of their own while the list gives them, and in the log: those
// inside other records' values it did not load ("poll own loads capped"), and those only a customer's
// typing may give whose own replies held no order ("poll typed numbers"), which are no unread orders.
void showPolledNumbers(const OrderPollKind& kind, const char* notice, const QStringList& numbers,
                       QString (*text)(int orderType, const QStringList& numbers)) {
    const QString key = QString::fromLatin1(notice) + u' ' + QString::number(kind.orderType);
    if (numbers.isEmpty()) {
        ClearNotice(key);
        return;
    }
    const QString told = text(kind.orderType, numbers);
    WriteLog(QString::fromUtf8(kind.routine) + QStringLiteral(" ... ") + told, kPollChannel);
    ShowNotice(told, key);
}

OrderPollResult runOrderPoll(const OrderPollKind& kind, BusyFlag& doing, const IntSetting& acceptKey) {
    const QString head = QStringLiteral("lib_NUV_Order→") + QString::fromUtf8(kind.routine);
    WriteLog(head + QStringLiteral(" ··· (1) 진입점"), QStringLiteral("_Load"));
    BusyScope busy(doing);
    if (!busy.acquired()) return {};
    WriteLog(head + QStringLiteral(" ··· (2) ") + QString::fromUtf8(kind.doingName) + QStringLiteral(" 중복진행보초 통과"),
             QStringLiteral("_Load"));
    // Nothing a poll meets may open a box: nobody asked for it.
    const BackgroundWork background;
    const bool autoAccept = acceptKey.read() == 1;
    const QDate today = WallNow().date();
    // Staff's moves from here on may come after the list or an order's own reply was read.
    const quint64 handMark = HandMovesMark();
    // What staff typed into the telephone orders registered here reads plain in their records.
    const QString reply = WithOwnValuesPlain(fetchOrderList(kind, today), OwnValuesOfBoard(kind.board));
    // A logout or the program's end during the list's wait: the list is no one's to act on.
    if (WorkStopped()) return {};

    // The counts stand outside the records, wherever they stand.
    const QString listHead = ListReplyHead(reply);
    OrderPollResult result{true, pollCount(listHead, QStringLiteral("scount")),
                           pollCount(listHead, QStringLiteral("allcount"))};
    if (const std::optional<TopButtonCounts> top = TopButtonCountsOf(reply, listHead))
        ShowBoardCount(kind.board, top->newCount, top->allCount);

    // Orders promised for one of the last six days or later; the texts begin "yyyy-MM-dd".
    const QString oldest = today.addDays(-6).toString(QStringLiteral("yyyy-MM-dd"));
    PollList listed = readPollList(kind, reply, listHead, oldest);
    // The list is read through the one object both roads read a kind's list by.
    ListRead read(kind.board, ListRoad::Poll, listed.list, listed.views);
    read.setTyping(listed.typing);
    // An order its record leaves alone (cancelled, refused, promised before the window) owes nothing
    // a hand move noted.
    for (const QString& orderNo : std::as_const(listed.passed))
        if (const std::optional<OrderStep> hand = HandMoveFrom(kind.orderType, orderNo))
            ForgetHandMove(kind.orderType, orderNo, *hand, handMark);
    // The numbers that reach the poll's work, a notice or a verdict by some road: every other number
    // the list gives is named at the end of the run.
    QSet<QString> reached = listed.passed;
    for (const PolledOrder& order : listed.orders) reached.insert(order.orderNo);
    for (const ContestedNumber& number : listed.contested) reached.insert(number.orderNo);
    // What typers' replies held at earlier reads of the kind's list (the board's or the poll's) is
    // their customers' text now too, while the typer's record stands: no order, and nothing names it.
    // A typer whose text no longer stands in the list as its reply held it is loaded again.
    OwnLoadOrder plan = read.loadOrder();
    read.holdAgain(
        plan,
        [&listed](const QString& number) {
            const QList<qsizetype> of = listed.given.value(number);
            return std::vector<qsizetype>(of.cbegin(), of.cend());
        },
        nullptr, nullptr);
    std::erase_if(listed.orders, [&plan](const PolledOrder& order) { return plan.heldFor(order.record, order.orderNo); });
    for (ContestedNumber& number : listed.contested)
        number.dropHeld([&plan](qsizetype record, const QString& orderNo) { return plan.heldFor(record, orderNo); });
    std::erase_if(listed.contested, [](const ContestedNumber& number) { return number.at.empty(); });

    // What own replies said before of the same records at rest (this poll's or a board's). A number
    // whose reply held no order is asked again by the one rule both roads follow (ListRead::askedAgain).
    std::vector<std::optional<NumberVerdict>> contestedKept;
    contestedKept.reserve(listed.contested.size());
    QHash<QString, const KeptVerdict*> orderKept;
    for (const ContestedNumber& number : listed.contested) {
        contestedKept.push_back(numberVerdict(kind, read, number.orderNo, number.at));
        if (const std::optional<NumberVerdict>& v = contestedKept.back(); v && v->noOrder)
            read.noteNoOrder(number.orderNo, v->said, number.shaped.contains(true), number.enclosed);
    }
    for (const PolledOrder& order : listed.orders)
        if (const KeptVerdict* v = saidOf(read, order.record, order.orderNo)) {
            orderKept.insert(order.orderNo, v);
            if (v->said == KeptVerdict::Said::NoOrder) read.noteNoOrder(order.orderNo, v, false, false);
        }
    const QSet<QString> askAgain = read.askedAgain();

    // An order whose step this client has not seen yet, or one to accept, is acted on only by
    // its own reply: the row is a pointer. An order seen at the same step before was handled
    // then (its slips are witnessed, and the spool checks any other against the order's own
    // reply). A number whose own reply found no order in the same records before is left as
    // it was. The replies load side by side in the one order of own loads: the orders to accept
    // are taken as their replies come, while the later ones load.
    std::vector<ContestedNumber*> contestedToLoad;
    for (size_t k = 0; k < listed.contested.size(); ++k) {
        ContestedNumber& number = listed.contested[k];
        if (const std::optional<NumberVerdict>& kept = contestedKept[k]; kept && !askAgain.contains(number.orderNo)) {
            // Its order, seen at the step it stands at and not to accept, was handled then.
            const bool handled = !kept->step || (SeenOrderStep(kind.orderType, number.orderNo) == kept->step &&
                                                 !(autoAccept && kept->step == OrderStep::Waiting) &&
                                                 !HandMoveFrom(kind.orderType, number.orderNo));
            if (handled) {
                if (kept->shaped) TellOrderShaped(kind.orderType, number.orderNo, autoAccept);
                if (kept->noOrder && read.typedNumber(number.orderNo)) continue;
                listed.unread.add(int(number.records.size()) - kept->agreeing, number.orderNo);
                if (kept->agreeing > 0) listed.unread.found(number.orderNo);
                if (kept->settled || SeenOrderStep(kind.orderType, number.orderNo)) listed.unread.settled(number.orderNo);
                continue;
            }
        }
        contestedToLoad.push_back(&number);
    }
    // A record its own reply disowned, or that held no order, stays so while it stands at rest.
    std::erase_if(listed.orders, [&](const PolledOrder& order) {
        const KeptVerdict* v = orderKept.value(order.orderNo);
        if (!v || askAgain.contains(order.orderNo)) return false;
        switch (v->said) {
        case KeptVerdict::Said::NeedsLook:
            TellOrderShaped(kind.orderType, order.orderNo, autoAccept);
            return true;
        case KeptVerdict::Said::NoOrder:
            if (!read.typedNumber(order.orderNo)) listed.unread.add(v->settles ? 0 : 1, order.orderNo);
            return true;
        case KeptVerdict::Said::OtherOrder:
            listed.unread.add(v->settles ? 0 : 1, order.orderNo);
            return true;
        default:
            return false;
        }
    });
    std::vector<PolledOrder*> ordersToLoad, toAccept;
    for (PolledOrder& order : listed.orders) {
        const std::optional<OrderStep> seen = SeenOrderStep(kind.orderType, order.orderNo);
        // The same record its own reply settled before: the order stands where that reply put it,
        // whatever step the record claims.
        if (const KeptVerdict* kept = orderKept.value(order.orderNo); kept && kept->said == KeptVerdict::Said::Order) {
            const std::optional<OrderStep> step = OwnOrderStepOf(kind.orderType, kept->state);
            if (step && seen == step && !(autoAccept && *step == OrderStep::Waiting)) order.step = *step;
        }
        order.accept = autoAccept && order.step == OrderStep::Waiting;
        // A command staff sent here may have moved it since: its own reply tells.
        if (seen == order.step && !order.accept && !HandMoveFrom(kind.orderType, order.orderNo)) continue;
        (order.accept ? toAccept : ordersToLoad).push_back(&order);
    }
    OwnLoads loads = loadOwnReplies(kind, listed, read, std::move(plan), contestedToLoad, ordersToLoad, toAccept);
    // The numbers resolved by their own replies join the list's orders: the poll acts on them
    // as on any other, from the reply that resolved them. A number every record of which a typer's
    // reply holds is that customer's text: nothing is done with it, and nothing names it.
    const auto resolve = [&](bool inside) {
        for (const ContestedNumber& number : listed.contested) {
            if (number.loadIndex == size_t(-1) || number.inside != inside || WorkStopped()) continue;
            OwnLoads::Taken taken = loads.take(number.loadIndex);
            if (taken.what != OwnLoadOrder::What::Load) continue;
            if (taken.own.answered && !taken.own.typedSpan.isEmpty() && loads.holdFound(number.orderNo)) {
                std::vector<qsizetype> typers;
                for (const qsizetype i : number.at)
                    if (!loads.held(i, number.orderNo)) typers.push_back(i);
                for (const qsizetype i : typers) read.sayHeld(read.key(i), number.orderNo, taken.own.typedSpan, OwnReplyMemory::NextStamp());
            }
            // The records a typer's reply held since the number was read out are that customer's text.
            ContestedNumber standing = number;
            standing.dropHeld([&loads](qsizetype record, const QString& orderNo) { return loads.held(record, orderNo); });
            if (standing.at.empty()) continue;
            std::optional<PolledOrder> order =
                resolveContested(kind, standing, std::move(taken.own), oldest, autoAccept, listed.unread, read);
            if (!order) continue;
            order->accept = autoAccept && order->step == OrderStep::Waiting;
            listed.orders.push_back(std::move(*order));
        }
    };
    resolve(false);
    for (PolledOrder& order : listed.orders)
        if (!order.accept && order.loadIndex != size_t(-1)) takeOwnReply(loads, order, read);

    // Slips marked before a crash that came before their job files were written, or whose
    // file failed and could not be taken back.
    RestoreQueuedSlipJobsWhenNeeded();
    // An open board shows the poll's acceptances with one list load, after the last of them.
    const PolledReloads reloads;
    // The poll's slips are marked in one transaction and their job files written at its end.
    SlipQueueBatch batch;
    PolledRegistrations registrations(kind.orderType, reply, SlipPrinter().g_OrderSheetTiming);
    // The orders of the list first; then the numbers only typed text gives, with what their
    // replies resolve (OwnLoads::goInside): no typed number waits in front of an order.
    const auto actOn = [&](size_t from) {
        std::vector<PolledOrder*> waiting;
        for (size_t k = from; k < listed.orders.size(); ++k) {
            PolledOrder& order = listed.orders[k];
            // The program ends: the next start polls again, and what was marked so far is stored.
            if (WorkStopped()) break;
            if (order.notLoaded || order.typed) continue;
            // It may be a telephone order registered here whose mark this poll could not settle:
            // a later poll meets it as new all the same.
            if (!SeenOrderStep(kind.orderType, order.orderNo) && registrations.heldBack(order.orderNo)) continue;
            if (order.accept)
                waiting.push_back(&order);
            else
                settleOrder(kind, order, false, oldest, handMark, registrations, batch, read);
        }
        if (!waiting.empty()) acceptWaitingOrders(kind, waiting, loads, oldest, handMark, registrations, batch, read);
    };
    actOn(0);
    if (!WorkStopped()) {
        const size_t typed = listed.orders.size();
        loads.goInside();
        resolve(true);
        actOn(typed);
    }
    for (const PolledOrder& order : listed.orders) listed.unread.add(order.unread ? 1 : 0, order.orderNo);
    // The orders this poll found and saw at their step: the board's reads load them first too.
    QSet<QString> found;
    for (const PolledOrder& order : listed.orders)
        if (!order.notLoaded && !order.typed && !order.disowned && !order.unread && SeenOrderStep(kind.orderType, order.orderNo))
            found.insert(order.orderNo);
    NoteKnownOrderNumbers(kind.board, KnownRoad::Poll, std::move(found));
    // The one account of the list, whatever road each record took: a number no road reached ends in
    // the notice, so every record the list gives ends in work on its order or in a number named.
    for (const QString& orderNo : listed.numbers)
        if (!reached.contains(orderNo)) listed.unread.add(1, orderNo);
    showUnreadOrders(kind, listed.unread);
    showPolledNumbers(kind, "poll typed numbers", read.typedNumbers(), TypedPolledNumbersText);
    const QStringList notLoaded = loads.notLoaded();
    OwnReplyMemory::SetLeftOut(kind.board, QSet<QString>(notLoaded.cbegin(), notLoaded.cend()));
    showPolledNumbers(kind, "poll own loads capped", notLoaded, NotLoadedPolledOrdersText);
    if (!WorkStopped()) read.store(true);
    return result;
}

}  // namespace

std::optional<TopButtonCounts> TopButtonCountsOf(const QString& reply, const QString& listHead) {
    TopButtonCounts counts;
    int given = 0;
    for (const auto& [name, count] : {std::pair{QStringLiteral("scount"), &counts.newCount},
                                      std::pair{QStringLiteral("allcount"), &counts.allCount}}) {
        QString value;
        bool closed = false;
        // A counter given twice, or in a level a value's text shaped, tells no count either.
        if (!ReadNamedField(listHead, name, value, &closed)) {
            if (NamedFieldCount(listHead, name) > 0) return std::nullopt;
            continue;
        }
        if (!closed) return std::nullopt;
        *count = ToNumber(value);
        ++given;
    }
    if (given == 2) return counts;
    if (given == 0) return std::nullopt;
    QList<QStringView> records;
    ForEachListRecord(reply, [&records](QStringView record) {
        records.append(record);
        return true;
    });
    const QString all = QStringLiteral("allcount");
    const QString stated = NamedFieldCount(listHead, all) ? all : QStringLiteral("scount");
    if (records.isEmpty() || !ListReplyWhole(reply, listHead, records, stated, {})) return std::nullopt;
    return counts;
}

OrderPollResult PollTakeoutOrders() { return runOrderPoll(kTakeoutPoll, g_OrderPolling.포장_Doing, kTOTakeToAccept); }

OrderPollResult PollDeliveryOrders() {
    return runOrderPoll(kDeliveryPoll, g_OrderPolling.배달_Doing, kDeliveryTakeToAccept);
}

bool 출력_검색_포장() {
    PollTakeoutOrders();
    return true;
}

bool 출력_검색_배달() {
    PollDeliveryOrders();
    return true;
}

namespace {

// Each print that has not printed on an earlier try of the job goes out now, recorded as
// soon as it is out (before the print delay); a further copy on paper waits a second first.
bool printAll(const QList<SlipPrint>& prints, PrintContext& context) {
    bool ok = true;
    for (const SlipPrint& p : prints) {
        if (context.printedBefore(p.key)) continue;
        // The pause ends at once when the program ends.
        if (p.pauseBefore && !SlipShell().g_FilePrint) DelayMs(1000);
        // A program that ends sends nothing more: the job stays for its next start, with the
        // outputs that went out recorded.
        if (WorkStopped()) return false;
        if (!PrintOneOutput(p.printerName, p.text, context, [&context, &p] { context.outputPrinted(p.key); })) ok = false;
    }
    return ok;
}

// An order the server did not return whole prints nothing: a sheet without the lines it
// lacks, or a bill of "0원", would pass for a printed slip.
bool loadFailed(const SlipOrder& order, const QString& routine, const QString& orderNo, PrintContext& context) {
    if (order.loaded) return false;
    const QString message = QStringLiteral("주문을 불러오지 못했습니다 (") + orderNo + ')';
    WriteLog(routine + ' ' + message + QStringLiteral(": ") + order.failure, QStringLiteral("_PRN0"));
    context.recordOrderNotLoaded(message);
    return true;
}

// An automatic slip whose order's own reply is not the order it was queued for prints nothing,
// and waiting would not change it: its job is done with the reason, and staff are told once.
bool refusedOrder(const SlipOrder& order, int orderKind, const QString& routine, const QString& orderNo,
                  PrintContext& context) {
    if (!order.refused) return false;
    WriteLog(routine + QStringLiteral(" (") + orderNo + QStringLiteral(") ") + order.failure, QStringLiteral("_PRN0"));
    TellOrderNotChecked(orderKind, orderNo, false);
    context.recordNothingToPrint(order.failure);
    return true;
}

const QString kWithoutLines = QStringLiteral("주문에 메뉴가 없습니다");
const QString kSheetWithoutPrinter = QStringLiteral("주문서를 출력할 프린터가 정해진 메뉴가 없습니다");

QString orderWhich(int orderKind, const QString& orderNo) {
    return (orderKind == 1 ? QStringLiteral("배달 ") : QStringLiteral("포장 ")) + orderNo + QStringLiteral("번");
}

// A job done without paper for that reason: its job says why, and staff read which order
// once, whichever of its jobs comes first, also after a restart (unless quiet).
void doneWithoutPaper(const QString& reason, const QString& told, const QString& noticeName, int orderKind,
                      const QString& orderNo, PrintContext& context, bool quiet = false) {
    if (!quiet && !OrderJobDoneWithoutPaper(SlipShell().g_PrintJobFolder, orderKind, orderNo, reason))
        ShowNotice(orderWhich(orderKind, orderNo) + told, noticeName + ' ' + QString::number(orderKind) + '|' + orderNo,
                   NoticeEnd::WhenDismissed);
    context.recordNothingToPrint(reason);
}

// In link mode the POS program prints the order from its hand-off: a sheet here that finds no
// printer is no order left unprinted, and a notice per order would only bury the real ones.
bool posProgramPrints() { return SlipShell().g_LinkTavok || SlipShell().g_LinkBooking; }

// A text on one line of a job file, which is read by whole lines.
QString jobLineText(QString text) {
    return text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

// A line whose catalogue record came without a name, as its job keeps it once staff were told, and
// once it printed after a load named the record.
QString namelessRecord(const QString& item) { return QStringLiteral("TOLD NAMELESS ") + jobLineText(item); }
QString namelessPrintedRecord(const QString& item) { return QStringLiteral("TOLD NAMED LATE ") + jobLineText(item); }

// What staff read of a menu line that reached no printer, with the line its job keeps once they
// did ("TOLD …"); none for a line whose item deliberately names no printer (the order's other
// printers, or the sheet without a printer, say all there is).
struct UnprintedLine {
    QString told;
    QString record;
    QString noticeName;
};
std::optional<UnprintedLine> unprintedLine(const SlipLine& line, int orderKind, const QString& orderNo) {
    if (line.item.isEmpty()) return std::nullopt;
    const QString item = jobLineText(line.item);
    const QString which = orderWhich(orderKind, orderNo) + QStringLiteral(" 주문의 ") + line.item;
    const QString orderName = QString::number(orderKind) + '|' + orderNo + '|';
    if (line.nameless)
        return UnprintedLine{which + QStringLiteral(" 은(는) 메뉴 목록에 이름 없이 와서 아직 주방에 출력하지 못했습니다. ") +
                                 QStringLiteral("메뉴 목록에 이름이 오면 출력합니다."),
                             namelessRecord(line.item), NamelessLineNoticeKey(orderKind, orderNo, line.item)};
    if (line.unlisted)
        return UnprintedLine{which + QStringLiteral(" 은(는) 메뉴 목록에 없어 주방에 출력하지 못했습니다."),
                             QStringLiteral("TOLD UNLISTED ") + item, QStringLiteral("unlisted item ") + orderName + line.item};
    QStringList printers;
    for (const QString& p : line.printers)
        if (!p.isEmpty() && !printers.contains(p)) printers.append(p);
    if (printers.isEmpty()) return std::nullopt;
    // It names printers and reached none: no slot holds any of them.
    const QString names = printers.join(QStringLiteral(", "));
    return UnprintedLine{which + QStringLiteral(" 은(는) 프린터 ") + names + QStringLiteral(" 이(가) 설정에 없어 주방에 출력하지 못했습니다."),
                         QStringLiteral("TOLD UNSET PRINTER ") + jobLineText(names) + QLatin1Char('|') + item,
                         QStringLiteral("unset printer ") + orderName + line.item + '|' + names};
}

// A menu line that reached no printer, not even an order-sheet printer's whole order, is named
// to staff: its item is not in the catalogue, or the printers it names are not set up. Each is
// told once per order, whichever of its jobs comes first, also after a restart, and whether or
// not the order's other lines print. A line printed anywhere is never named. Whether every
// menu line was named.
bool nameUnprintedLines(const QList<SlipLine>& lines, const QList<int>& unreached, int orderKind, const QString& orderNo,
                        PrintContext& context) {
    bool everyNamed = true;
    QStringList records;
    for (const int i : unreached) {
        const SlipLine& line = lines.at(i);
        if (line.isOption()) continue;
        const std::optional<UnprintedLine> unprinted = unprintedLine(line, orderKind, orderNo);
        everyNamed = everyNamed && unprinted.has_value();
        if (!unprinted || records.contains(unprinted->record)) continue;
        records.append(unprinted->record);
        if (OrderJobHoldsLine(SlipShell().g_PrintJobFolder, orderKind, orderNo, unprinted->record)) continue;
        ShowNotice(unprinted->told, unprinted->noticeName, NoticeEnd::WhenDismissed);
        context.recordTold(unprinted->record);
    }
    return everyNamed;
}

// The lines of a sheet, each menu line with its options: those to print as ever, and those staff
// were told came without a name in the catalogue and that have not printed since (late).
struct LateLines {
    QList<SlipLine> now;
    QList<SlipLine> late;
};
LateLines lateNamelessLines(const QList<SlipLine>& lines, int orderKind, const QString& orderNo) {
    LateLines split;
    // One look through the order's jobs, whatever the lines.
    const QSet<QString> told =
        OrderJobLinesStarting(SlipShell().g_PrintJobFolder, orderKind, orderNo, QStringLiteral("TOLD NAME"));
    bool late = false;
    for (const SlipLine& line : lines) {
        // An option goes with its menu line; a "▷" line is an item of its own.
        if (!line.item.isEmpty())
            late = told.contains(namelessRecord(line.item)) && !told.contains(namelessPrintedRecord(line.item));
        (late ? split.late : split.now).append(line);
    }
    return split;
}

// Staff were told such a line could not print: once it did, they are told so, once, and the
// first notice goes.
void tellLatePrinted(const QList<SlipLine>& late, const QList<int>& unreached, int orderKind, const QString& orderNo,
                     PrintContext& context) {
    QStringList told;
    for (int i = 0; i < late.size(); ++i) {
        const SlipLine& line = late.at(i);
        if (line.isOption() || line.item.isEmpty() || unreached.contains(i) || told.contains(line.item)) continue;
        told.append(line.item);
        if (!OrderJobHoldsLine(SlipShell().g_PrintJobFolder, orderKind, orderNo, namelessPrintedRecord(line.item))) {
            ShowNotice(orderWhich(orderKind, orderNo) + QStringLiteral(" 주문의 ") + line.item +
                           QStringLiteral(" 은(는) 메뉴 목록에 이름이 와서 이제 주방에 출력했습니다."),
                       QStringLiteral("named late item ") + QString::number(orderKind) + u'|' + orderNo + u'|' + line.item, NoticeEnd::WhenDismissed);
            context.recordTold(namelessPrintedRecord(line.item));
        }
        ClearNotice(NamelessLineNoticeKey(orderKind, orderNo, line.item));
    }
}

// Only a menu that came closed and empty leaves a loaded order without lines: neither its sheet
// nor its bill prints (a bill of "0원" would pass for the order's).
bool withoutLines(const QList<SlipLine>& lines, int orderKind, const QString& orderNo, PrintContext& context) {
    if (!lines.isEmpty()) return false;
    doneWithoutPaper(kWithoutLines, QStringLiteral(" 주문에 메뉴가 없어 주문서와 계산서를 출력하지 않습니다"),
                     QStringLiteral("order without lines"), orderKind, orderNo, context);
    return true;
}

}  // namespace

bool PRN_주방전표(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context) {
    const QString routine = QStringLiteral("PRN_주방전표");
    // Without a whole catalogue no line knows its printers: the sheet waits for one as for
    // its order.
    if (!SlipRoutingReady()) {
        WriteLog(routine + QStringLiteral(" 메뉴 목록을 기다림 (") + orderNo + ')', QStringLiteral("_PRN0"));
        context.recordCatalogueMissing(QStringLiteral("메뉴 목록을 불러오지 못했습니다 (") + orderNo + ')');
        return false;
    }
    // A record of the catalogue came without a name: its lines route by its number's earlier
    // record, and the catalogue is asked for again until the server names it.
    if (SlipRoutingNameless()) context.wantCatalogue();
    const SlipOrder order = Load_SlipOrder(orderKind, orderNo, routine);
    if (refusedOrder(order, orderKind, routine, orderNo, context)) return true;
    if (loadFailed(order, routine, orderNo, context)) return false;
    const QList<SlipLine> lines = Get_SlipLines(order.menuText, true);
    if (withoutLines(lines, orderKind, orderNo, context)) return true;
    const bool posPrints = posProgramPrints();
    // Lines staff were told came without a name in the catalogue print on a sheet of their own once
    // a load names them: the sheet of the others printed when they were told.
    const LateLines split = posPrints ? LateLines{lines, {}} : lateNamelessLines(lines, orderKind, orderNo);
    QList<int> unreached, lateUnreached;
    QList<SlipPrint> prints = BuildOrderSheets(order, split.now, orderKind, extra, &unreached);
    QList<SlipPrint> latePrints = BuildOrderSheets(order, split.late, orderKind, extra, &lateUnreached);
    for (SlipPrint& p : latePrints) p.key = QStringLiteral("late ") + p.key;
    const bool everyNamed = !posPrints && nameUnprintedLines(split.now, unreached, orderKind, orderNo, context) &&
                            nameUnprintedLines(split.late, lateUnreached, orderKind, orderNo, context);
    // A line told of whose record still has no name waits for the catalogue, the rest printing
    // meanwhile.
    QStringList awaited;
    const auto waitsForName = [&awaited](const QList<SlipLine>& of, const QList<int>& unprinted) {
        for (const int i : unprinted)
            if (of.at(i).nameless && !of.at(i).isOption() && !awaited.contains(of.at(i).item)) awaited << of.at(i).item;
    };
    if (!posPrints) {
        waitsForName(split.now, unreached);
        waitsForName(split.late, lateUnreached);
    }
    const bool waiting = !awaited.isEmpty();
    prints += latePrints;
    bool printed = true;
    if (!prints.isEmpty()) {
        printed = printAll(prints, context);
        if (printed) tellLatePrinted(split.late, lateUnreached, orderKind, orderNo, context);
    }
    if (waiting) {
        context.recordNameAwaited(QStringLiteral("메뉴 목록에 이름이 오지 않은 메뉴가 있습니다: ") + awaited.join(QStringLiteral(", ")));
        return false;
    }
    if (prints.isEmpty()) {
        // Lines named one by one say why already.
        doneWithoutPaper(kSheetWithoutPrinter, QStringLiteral(" 주문의 주문서를 출력할 프린터가 없습니다. 메뉴의 프린터 설정을 확인해주세요."),
                         QStringLiteral("sheet without printer"), orderKind, orderNo, context, posPrints || everyNamed);
        return true;
    }
    return printed;
}

bool PRN_계산서(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context) {
    const QString routine = QStringLiteral("PRN_계산서");
    const SlipOrder order = Load_SlipOrder(orderKind, orderNo, routine);
    if (refusedOrder(order, orderKind, routine, orderNo, context)) return true;
    if (loadFailed(order, routine, orderNo, context)) return false;
    const QList<SlipLine> lines = Get_SlipLines(order.menuText, false);
    if (withoutLines(lines, orderKind, orderNo, context)) return true;
    QString error;
    const QList<SlipPrint> prints = BuildBill(order, lines, orderKind, extra, &error);
    if (!error.isEmpty()) {
        context.recordFailure(error);
        return false;
    }
    if (prints.isEmpty()) context.recordNothingToPrint(QStringLiteral("계산서 프린터가 정해지지 않았습니다"));
    return printAll(prints, context);
}

