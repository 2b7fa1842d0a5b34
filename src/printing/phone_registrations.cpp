#include "printing/phone_registrations.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/reset.h"
#include "orders/entry/registration_check.h"
#include "pickers/menu_selection.h"
#include "printing/print_guard.h"
#include "printing/slip_timing.h"
#include "state/main_surface.h"

#include <QMutex>

#include <array>

#include <algorithm>

namespace {

// The polls each pending mark has waited this run, by its key: those whose list was whole, which
// are what a mark is given up for, and those that held its orders back while the list was cut.
// A list that failed, or came cut, is no evidence that the order is not there: however many such
// polls come, they give no mark up.
struct Waited {
    int whole = 0;
    int cut = 0;
};
struct MarksWaited {
    QMutex lock;
    QHash<QString, Waited> tries;
};
MarksWaited& marksWaited() {
    static MarksWaited t;
    return t;
}
const GlobalReset resetMarksWaited("telephone registration tries", [] {
    QMutexLocker locked(&marksWaited().lock);
    marksWaited().tries.clear();
});

// One more whole list that did not settle the mark; true once it has waited its last.
bool triedLast(const QString& key) {
    QMutexLocker locked(&marksWaited().lock);
    return ++marksWaited().tries[key].whole >= PolledRegistrations::WholeListsWaited;
}
// One more cut list that held the mark's orders back; true while they may still be held.
bool mayHoldBack(const QString& key) {
    QMutexLocker locked(&marksWaited().lock);
    return ++marksWaited().tries[key].cut <= PolledRegistrations::CutListsHoldingBack;
}
void forgetTries(const QString& key) {
    QMutexLocker locked(&marksWaited().lock);
    marksWaited().tries.remove(key);
}

QString orderKindWord(int orderType) { return orderType == 1 ? QStringLiteral("배달") : QStringLiteral("포장"); }

// The numbers not listed before the registration and held by no other mark.
QStringList newNumbers(const PhoneRegistration& mark, const QSet<QString>& numbers, const QSet<QString>& claimed) {
    QStringList found;
    for (const QString& listed : numbers) {
        const QString num = SlipOrderNumber(listed.trimmed());
        if (!num.isEmpty() && !mark.before.contains(num) && !claimed.contains(num)) found.append(num);
    }
    found.removeDuplicates();
    found.sort();
    return found;
}

// Of those, the ones the registration can be: the list's web orders are not it where others are.
QStringList telephoneNumbers(const QStringList& found, const QSet<QString>& webOrders) {
    const QSet<QString> all(found.cbegin(), found.cend());
    QStringList telephone(TelephoneCandidates(all, webOrders).values());
    telephone.sort();
    return telephone;
}

QSet<QString> claimedNumbers(const QList<PhoneRegistration>& marks) {
    QSet<QString> claimed;
    for (const PhoneRegistration& m : marks)
        if (!m.orderNo.isEmpty()) claimed.insert(m.orderNo);
    return claimed;
}

// A poll met the order a mark made already, unmarked, and would never read the mark again: the
// mark goes, and a note owes the order its slips from its arrival on, as for an order staff moved
// on by hand; whatever printed meanwhile the print-once guard keeps from printing again.
void owedFromArrival(int orderType, const QString& key, const QString& orderNo) {
    if (!key.isEmpty()) {
        DropPhoneRegistration(key);
        forgetTries(key);
    }
    NoteHandMove(orderType, orderNo, OrderStep::Waiting);
}

// The registration made that order. One no poll met yet takes the mark, which the poll that meets
// it uses up with its slips from its arrival on; one a poll met is owed them by a note. Of a mark
// gone (used up, or given up) only the note is left to do. A mark settled on another order keeps
// it, and an order another mark holds is that mark's.
void markMade(int orderType, const QList<PhoneRegistration>& marks, const QString& key, const QString& orderNo) {
    const auto mark = std::find_if(marks.cbegin(), marks.cend(), [&key](const PhoneRegistration& m) { return m.key == key; });
    const bool ofAnother = std::any_of(marks.cbegin(), marks.cend(), [&](const PhoneRegistration& m) {
        return m.key != key && m.orderNo == orderNo;
    });
    if (ofAnother) return;
    if (mark != marks.cend()) {
        if (!mark->orderNo.isEmpty() && mark->orderNo != orderNo) return;
        if (!SeenOrderStep(orderType, orderNo)) {
            if (mark->orderNo.isEmpty()) SetPhoneRegistrationOrder(key, orderNo);
            return;
        }
    }
    owedFromArrival(orderType, mark != marks.cend() ? key : QString(), orderNo);
}

// What a kept registration ordered, as staff read it: "짜장면 x2, 짬뽕 x1".
QString orderedText(const PhoneRegistration& mark) {
    const std::optional<UnsettledRegistration> kept = UnsettledRegistrationOfMark(mark.key);
    if (!kept) return {};
    const std::optional<QString> selection = RegistrationFacts::fromText(kept->facts).selection;
    if (!selection) return {};
    QStringList items;
    for (const QString& line : SelectionLines(*selection)) {
        const SelectionLineView view = ViewOfLine(line);
        if (!view.name.trimmed().isEmpty()) items << view.name.trimmed() + QStringLiteral(" x") + view.count.trimmed();
    }
    return items.join(QStringLiteral(", "));
}

// Whether a poll of the kind found a mark waiting for an order its usual list leaves out.
struct PastDaysWanted {
    QMutex lock;
    std::array<bool, 2> wanted{};
};
PastDaysWanted& pastDaysWanted() {
    static PastDaysWanted w;
    return w;
}
const GlobalReset resetPastDaysWanted("telephone registrations' past days", [] {
    QMutexLocker locked(&pastDaysWanted().lock);
    pastDaysWanted().wanted = {};
});
void wantPastDays(int orderType, bool want) {
    if (orderType < 0 || orderType > 1) return;
    QMutexLocker locked(&pastDaysWanted().lock);
    pastDaysWanted().wanted[size_t(orderType)] = want;
}

}  // namespace

void SettleTakenRegistration(int orderType, const QString& key, const std::optional<PhoneOrders>& after) {
    if (key.isEmpty()) return;
    const PrintGuardTransaction oneLook;
    const QList<PhoneRegistration> marks = PhoneRegistrations(orderType);
    const auto mark = std::find_if(marks.cbegin(), marks.cend(), [&key](const PhoneRegistration& m) { return m.key == key; });
    // Settled or given up by a poll meanwhile.
    if (mark == marks.cend() || !mark->orderNo.isEmpty()) return;
    const QStringList found =
        after ? telephoneNumbers(newNumbers(*mark, after->numbers, claimedNumbers(marks)), after->web) : QStringList();
    if (found.size() == 1)
        markMade(orderType, marks, key, found.first());
    else
        SetPhoneRegistrationOrder(key, QString());
}

void SettleKeptRegistration(int orderType, const QString& key, const QString& orderNo) {
    const QString num = SlipOrderNumber(orderNo.trimmed());
    if (num.isEmpty()) return;
    const PrintGuardTransaction oneLook;
    markMade(orderType, PhoneRegistrations(orderType), key, num);
}

QString UnsettledRegistrationNotice(int orderType, const QString& phone, const QDateTime& noted,
                                    const QStringList& candidates, const QString& orderNo, const QString& ordered) {
    QString text = orderKindWord(orderType) + QStringLiteral(" 전화주문");
    if (!orderNo.isEmpty()) text += QLatin1Char(' ') + orderNo + QStringLiteral("번");
    text += QStringLiteral("(연락처 ") + (phone.isEmpty() ? QStringLiteral("없음") : phone);
    if (noted.isValid()) text += QStringLiteral(", ") + noted.toString(QStringLiteral("HH:mm")) + QStringLiteral(" 등록");
    if (!ordered.isEmpty()) text += QStringLiteral(", ") + ordered;
    if (!orderNo.isEmpty()) return text + QStringLiteral(")의 주문서를 자동으로 출력하지 못했습니다. 주방에 전달되었는지 확인해주세요.");
    text += QStringLiteral(")의 주문번호를 확인하지 못해 주문서를 자동으로 출력하지 못했습니다");
    if (!candidates.isEmpty())
        text += QStringLiteral(" (") + candidates.join(QStringLiteral("번, ")) + QStringLiteral("번 중 하나)");
    return text + QStringLiteral(". 주방에 전달되었는지 확인해주세요.");
}

void TellUnsettledRegistration(int orderType, const PhoneRegistration& mark, const QStringList& candidates,
                               int orderSheetTiming) {
    WriteLog(QStringLiteral("E)lib_NUV_Order->전화주문 주문번호 확인 못함: ") + orderKindWord(orderType) + ' ' +
             mark.phoneDigits + (mark.orderNo.isEmpty() ? QString() : QLatin1Char(' ') + mark.orderNo) + QStringLiteral(" [") +
             candidates.join(',') + ']');
    // On acceptance the sheet follows the acceptance, whichever order it is; an order the polls
    // never met gets no acceptance of theirs. A registration staff were told is still being checked
    // is named whatever the timing, with what it ordered: they do not know whether it went.
    const QString ordered = orderedText(mark);
    if (orderSheetTiming == 1 && mark.orderNo.isEmpty() && !UnsettledRegistrationOfMark(mark.key)) return;
    ShowNotice(UnsettledRegistrationNotice(orderType, mark.phoneDigits, mark.noted, candidates, mark.orderNo, ordered),
               QStringLiteral("telephone registration ") + mark.key, NoticeEnd::WhenDismissed);
}

bool PhoneRegistrationsWantPastDays(int orderType) {
    if (orderType < 0 || orderType > 1) return false;
    QMutexLocker locked(&pastDaysWanted().lock);
    return pastDaysWanted().wanted[size_t(orderType)];
}

void TellRegistrationsOfOtherStores() {
    const QString key = QStringLiteral("telephone registrations of other stores");
    const QHash<QString, int> waiting = RegistrationsOfOtherStores();
    if (waiting.isEmpty()) {
        ClearNotice(key);
        return;
    }
    QStringList stores = waiting.keys();
    stores.sort();
    QStringList named;
    for (const QString& store : stores) named << store + u' ' + QString::number(waiting.value(store)) + QStringLiteral("건");
    ShowNotice(QStringLiteral("다른 매장의 로그인으로 등록한 전화주문(") + named.join(QStringLiteral(", ")) +
                   QStringLiteral(")은 그 매장으로 로그인하면 확인합니다."),
               key);
}

PolledRegistrations::PolledRegistrations(int orderType, const QString& listReply, int sheetTiming) {
    // What other stores' logins left waits for them: staff are told once (the takeout poll tells).
    if (orderType == 0) TellRegistrationsOfOtherStores();
    // Most polls meet no mark: they read it and begin no transaction.
    if (PhoneRegistrations(orderType).isEmpty()) {
        wantPastDays(orderType, false);
        return;
    }
    const PrintGuardTransaction withThePollsSlips;
    QList<PhoneRegistration> marks = PhoneRegistrations(orderType);
    const QDateTime dayAgo = WallNow().addDays(-1);
    const auto giveUp = [&](const PhoneRegistration& m, const QStringList& candidates, bool tell) {
        DropPhoneRegistration(m.key);
        forgetTries(m.key);
        if (tell) TellUnsettledRegistration(orderType, m, candidates, sheetTiming);
    };
    // Staff were told its outcome is unknown: they do not know whether it went.
    const auto keptUnknown = [](const PhoneRegistration& m) { return UnsettledRegistrationOfMark(m.key).has_value(); };
    const ListedOrders listed = ReadListedOrders(listReply);
    // One sent before yesterday whose order is still not known made no order the polls could still
    // meet new; a list that could not be read whole says nothing of it. One known by its order (an
    // entry found it on the lists a day on) waits for the polls to meet that order.
    marks.removeIf([&](const PhoneRegistration& m) {
        if (m.noted >= dayAgo || !listed.whole || !m.orderNo.isEmpty()) return false;
        giveUp(m, {}, m.taken || keptUnknown(m));
        return true;
    });
    // Whether a mark waits for an order this list does not hold: it may be for a day the
    // usual list leaves out.
    bool pastDays = false;
    QSet<QString> claimed = claimedNumbers(marks);
    QList<PhoneRegistration> pending;
    for (const PhoneRegistration& m : marks) {
        if (m.orderNo.isEmpty()) {
            pending.append(m);
            continue;
        }
        if (!listed.whole || listed.byNumber.contains(m.orderNo) || listed.unread.contains(m.orderNo)) {
            m_settled.insert(m.orderNo, m.key);
            continue;
        }
        // Known by its number, but not in a list that lacks no record: no poll of these met it.
        pastDays = true;
        if (triedLast(m.key))
            giveUp(m, {}, true);
        else
            m_settled.insert(m.orderNo, m.key);
    }
    if (pending.isEmpty()) {
        wantPastDays(orderType, pastDays);
        return;
    }

    // The orders that may be a registration's: on a step of the road (a registration is new;
    // a done or cancelled order of the phone from days ago is not one), never seen here.
    QSet<QString> phones;
    for (const PhoneRegistration& m : pending) phones.insert(m.phoneDigits);
    QHash<QString, QSet<QString>> newOfPhone, metOfPhone;
    QSet<QString> webOrders;
    QHash<QString, bool> pastWaiting;
    for (auto it = listed.byNumber.cbegin(); it != listed.byNumber.cend(); ++it) {
        if (!phones.contains(it->phoneKey)) continue;
        const QString num = SlipOrderNumber(it.key());
        const std::optional<OrderStep> step = OrderStepOf(orderType, it->state);
        if (num.isEmpty() || !step) continue;
        if (it->form == QStringLiteral("웹주문")) webOrders.insert(num);
        if (SeenOrderStep(orderType, num)) {
            metOfPhone[it->phoneKey].insert(num);
            continue;
        }
        newOfPhone[it->phoneKey].insert(num);
        pastWaiting.insert(num, *step != OrderStep::Waiting);
    }
    // A registration whose outcome was left unknown is kept with what it sent: only an order
    // whose record agrees with that is its own, never another order of the phone.
    QHash<QString, std::pair<RegistrationFacts, QHash<QString, ListedFacts>>> sentOf;
    for (const PhoneRegistration& m : pending) {
        const std::optional<UnsettledRegistration> kept = UnsettledRegistrationOfMark(m.key);
        if (!kept) continue;
        QHash<QString, ListedFacts> stated;
        ReadListedOrders(listReply, m.phoneDigits, &stated);
        sentOf.insert(m.key, {RegistrationFacts::fromText(kept->facts), stated});
    }
    const auto candidatesOf = [&](const PhoneRegistration& m) {
        const auto sent = sentOf.constFind(m.key);
        QSet<QString> ofPhone = newOfPhone.value(m.phoneDigits);
        // One kept with what it sent may also be an order of the phone the polls met unmarked
        // meanwhile (its orders held back no longer while the lists came cut).
        if (sent != sentOf.cend()) ofPhone.unite(metOfPhone.value(m.phoneDigits));
        QStringList candidates = telephoneNumbers(newNumbers(m, ofPhone, claimed), webOrders);
        if (sent != sentOf.cend())
            candidates.removeIf([&](const QString& num) { return !RecordAgreesWith(sent->second.value(num), sent->first); });
        return candidates;
    };

    if (!listed.whole) {
        // Some record may be missing: the one it names could be another order. A list that could
        // not be read whole tells nothing of the mark, so none is given up for it, however long
        // the lists fail. The orders that may be its own wait a few such polls; after them the
        // polls meet them as any order.
        for (const PhoneRegistration& m : pending) {
            const QStringList candidates = candidatesOf(m);
            if (!candidates.isEmpty() && mayHoldBack(m.key))
                m_heldBack.unite(QSet<QString>(candidates.cbegin(), candidates.cend()));
        }
        wantPastDays(orderType, pastDays);
        return;
    }
    // Marks the server is known to have taken go first: they made an order.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const PhoneRegistration& a, const PhoneRegistration& b) { return a.taken && !b.taken; });
    // Each mark with one order left is settled, which may leave one order to another.
    for (bool settled = true; settled;) {
        settled = false;
        for (qsizetype i = 0; i < pending.size(); ++i) {
            const QStringList candidates = candidatesOf(pending[i]);
            if (candidates.size() != 1) continue;
            if (SeenOrderStep(orderType, candidates.first())) {
                owedFromArrival(orderType, pending[i].key, candidates.first());
            } else {
                SetPhoneRegistrationOrder(pending[i].key, candidates.first());
                m_settled.insert(candidates.first(), pending[i].key);
            }
            claimed.insert(candidates.first());
            pending.removeAt(i--);
            settled = true;
        }
    }
    for (const PhoneRegistration& m : pending) {
        const QStringList candidates = candidatesOf(m);
        if (candidates.size() > 1) {
            // Staff need to know only when one of them would lose its sheet, had it come in
            // unmarked: one past waiting.
            const bool loses = std::any_of(candidates.cbegin(), candidates.cend(),
                                           [&](const QString& num) { return pastWaiting.value(num); });
            giveUp(m, candidates, loses);
            continue;
        }
        pastDays = true;
        if (triedLast(m.key)) giveUp(m, {}, m.taken || keptUnknown(m));
    }
    wantPastDays(orderType, pastDays);
}

bool PolledRegistrations::registeredHere(const QString& orderNo) {
    const auto it = m_settled.constFind(orderNo);
    if (it == m_settled.constEnd()) return false;
    DropPhoneRegistration(*it);
    forgetTries(*it);
    m_settled.erase(it);
    return true;
}
