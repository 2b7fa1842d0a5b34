#include "printing/phone_registrations.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/reset.h"
#include "orders/entry/registration_check.h"
#include "printing/print_guard.h"
#include "printing/slip_timing.h"
#include "state/main_surface.h"

#include <QMutex>

#include <algorithm>

namespace {

// The polls each pending mark has waited this run, by its key.
struct SettleTries {
    QMutex lock;
    QHash<QString, int> tries;
};
SettleTries& settleTries() {
    static SettleTries t;
    return t;
}
const GlobalReset resetSettleTries("telephone registration tries", [] {
    QMutexLocker locked(&settleTries().lock);
    settleTries().tries.clear();
});

// One more poll that did not settle the mark; true once it has waited its last.
bool triedLast(const QString& key) {
    QMutexLocker locked(&settleTries().lock);
    return ++settleTries().tries[key] >= PolledRegistrations::SettleTries;
}
void forgetTries(const QString& key) {
    QMutexLocker locked(&settleTries().lock);
    settleTries().tries.remove(key);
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

QSet<QString> claimedNumbers(const QList<PhoneRegistration>& marks) {
    QSet<QString> claimed;
    for (const PhoneRegistration& m : marks)
        if (!m.orderNo.isEmpty()) claimed.insert(m.orderNo);
    return claimed;
}

}  // namespace

void SettleTakenRegistration(int orderType, const QString& key, const std::optional<QSet<QString>>& after) {
    if (key.isEmpty()) return;
    const PrintGuardTransaction oneLook;
    const QList<PhoneRegistration> marks = PhoneRegistrations(orderType);
    const auto mark = std::find_if(marks.cbegin(), marks.cend(), [&key](const PhoneRegistration& m) { return m.key == key; });
    // Settled or given up by a poll meanwhile.
    if (mark == marks.cend() || !mark->orderNo.isEmpty()) return;
    const QStringList found = after ? newNumbers(*mark, *after, claimedNumbers(marks)) : QStringList();
    SetPhoneRegistrationOrder(key, found.size() == 1 ? found.first() : QString());
}

QString UnsettledRegistrationNotice(int orderType, const QString& phoneDigits, const QStringList& candidates) {
    QString text = orderKindWord(orderType) + QStringLiteral(" 전화주문(연락처 ") +
                   (phoneDigits.isEmpty() ? QStringLiteral("없음") : phoneDigits) +
                   QStringLiteral(")의 주문번호를 확인하지 못해 주문서를 자동으로 출력하지 못했습니다");
    if (!candidates.isEmpty())
        text += QStringLiteral(" (") + candidates.join(QStringLiteral("번, ")) + QStringLiteral("번 중 하나)");
    return text + QStringLiteral(". 주방에 전달되었는지 확인해주세요.");
}

void TellUnsettledRegistration(int orderType, const QString& key, const QString& phoneDigits,
                               const QStringList& candidates, int orderSheetTiming) {
    WriteLog(QStringLiteral("E)lib_NUV_Order->전화주문 주문번호 확인 못함: ") + orderKindWord(orderType) + ' ' + phoneDigits +
             QStringLiteral(" [") + candidates.join(',') + ']');
    // On acceptance the sheet follows the acceptance, whichever order it is.
    if (orderSheetTiming == 1) return;
    ShowNotice(UnsettledRegistrationNotice(orderType, phoneDigits, candidates), QStringLiteral("telephone registration ") + key,
               NoticeEnd::WhenDismissed);
}

PolledRegistrations::PolledRegistrations(int orderType, const QString& listReply, int sheetTiming) {
    // Most polls meet no mark: they read it and begin no transaction.
    if (PhoneRegistrations(orderType).isEmpty()) return;
    const PrintGuardTransaction withThePollsSlips;
    QList<PhoneRegistration> marks = PhoneRegistrations(orderType);
    const QDateTime dayAgo = WallNow().addDays(-1);
    const auto giveUp = [&](const PhoneRegistration& m, const QStringList& candidates, bool tell) {
        DropPhoneRegistration(m.key);
        forgetTries(m.key);
        if (tell) TellUnsettledRegistration(orderType, m.key, m.phoneDigits, candidates, sheetTiming);
    };
    // One sent before yesterday made no order the polls could still meet new.
    marks.removeIf([&](const PhoneRegistration& m) {
        if (m.noted >= dayAgo) return false;
        giveUp(m, {}, m.taken && m.orderNo.isEmpty());
        return true;
    });
    QSet<QString> claimed = claimedNumbers(marks);
    for (const PhoneRegistration& m : marks)
        if (!m.orderNo.isEmpty()) m_settled.insert(m.orderNo, m.key);
    QList<PhoneRegistration> pending;
    for (const PhoneRegistration& m : marks)
        if (m.orderNo.isEmpty()) pending.append(m);
    if (pending.isEmpty()) return;

    // The orders that may be a registration's: on a step of the road (a registration is new;
    // a done or cancelled order of the phone from days ago is not one), never seen here.
    const ListedOrders listed = ReadListedOrders(listReply);
    QSet<QString> phones;
    for (const PhoneRegistration& m : pending) phones.insert(m.phoneDigits);
    QHash<QString, QSet<QString>> newOfPhone;
    QHash<QString, bool> pastWaiting;
    for (auto it = listed.byNumber.cbegin(); it != listed.byNumber.cend(); ++it) {
        if (!phones.contains(it->phoneDigits)) continue;
        const QString num = SlipOrderNumber(it.key());
        const std::optional<OrderStep> step = OrderStepOf(orderType, it->state);
        if (num.isEmpty() || !step || SeenOrderStep(orderType, num)) continue;
        newOfPhone[it->phoneDigits].insert(num);
        pastWaiting.insert(num, *step != OrderStep::Waiting);
    }
    const auto candidatesOf = [&](const PhoneRegistration& m) { return newNumbers(m, newOfPhone.value(m.phoneDigits), claimed); };

    if (!listed.whole) {
        // Some record may be missing: the one it names could be another order.
        for (const PhoneRegistration& m : pending) {
            const QStringList candidates = candidatesOf(m);
            if (triedLast(m.key))
                giveUp(m, candidates, m.taken || !candidates.isEmpty());
            else
                m_heldBack.unite(QSet<QString>(candidates.cbegin(), candidates.cend()));
        }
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
            SetPhoneRegistrationOrder(pending[i].key, candidates.first());
            m_settled.insert(candidates.first(), pending[i].key);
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
        } else if (triedLast(m.key)) {
            giveUp(m, {}, m.taken);
        }
    }
}

bool PolledRegistrations::registeredHere(const QString& orderNo) {
    const auto it = m_settled.constFind(orderNo);
    if (it == m_settled.constEnd()) return false;
    DropPhoneRegistration(*it);
    m_settled.erase(it);
    return true;
}
