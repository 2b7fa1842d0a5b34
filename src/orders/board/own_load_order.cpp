#include "orders/board/own_load_order.h"

#include "common/order_identity.h"

#include <algorithm>

OwnLoadOrder::OwnLoadOrder(QStringView list, const QList<QStringView>& records, QSet<QString> leftOut, int allowance)
    : m_list(list), m_records(records), m_leftOut(std::move(leftOut)), m_allowance(allowance),
      m_loaded(size_t(records.size()), false), m_held(size_t(records.size()), false) {}

size_t OwnLoadOrder::add(Number number) {
    // Every number comes before the first step: the order is arranged once.
    Q_ASSERT(!m_arranged);
    m_numbers.push_back(std::move(number));
    return m_numbers.size() - 1;
}

void OwnLoadOrder::arrange() {
    if (m_arranged) return;
    m_arranged = true;
    // A shaped record may give any number of numbers, its typer's own among them where the server
    // writes a record's number: at one of its edges. Those two go first as its typer's pieces, and
    // the others only after every number a record of its own gives, so no typed number waits in
    // front of an order however many a customer types into one record.
    std::vector<bool> typersFirst(m_numbers.size(), false);
    {
        std::vector<std::pair<size_t, size_t>> edges(size_t(m_records.size()), {m_numbers.size(), m_numbers.size()});
        for (size_t j = 0; j < m_numbers.size(); ++j) {
            if (!m_numbers[j].typersPiece) continue;
            typersFirst[j] = m_numbers[j].at.empty();
            for (const qsizetype i : m_numbers[j].at) {
                if (i < 0 || i >= m_records.size()) {
                    typersFirst[j] = true;
                    continue;
                }
                auto& [first, last] = edges[size_t(i)];
                if (first == m_numbers.size()) first = j;
                last = j;
            }
        }
        for (const auto& [first, last] : edges)
            for (const size_t j : {first, last})
                if (j < m_numbers.size()) typersFirst[j] = true;
    }
    // Inside values, a typer's piece first of the few such loads: its reply settles the rest.
    const auto rank = [this, &typersFirst](size_t j) {
        const Number& n = m_numbers[j];
        if (n.inside) return n.typersPiece ? 4 : m_leftOut.contains(n.number) ? 5 : 6;
        if (n.typersPiece) return typersFirst[j] ? 0 : 3;
        return n.maybeTail ? 2 : 1;
    };
    m_order.resize(m_numbers.size());
    for (size_t j = 0; j < m_order.size(); ++j) m_order[j] = j;
    std::stable_sort(m_order.begin(), m_order.end(), [&](size_t a, size_t b) {
        const int ra = rank(a), rb = rank(b);
        if (ra != rb) return ra < rb;
        // Outside values, the list's order (a possible tail's from the end); inside them, the order
        // they were met in.
        if (ra >= 4) return false;
        const qsizetype fa = m_numbers[a].at.empty() ? -1 : m_numbers[a].at.front();
        const qsizetype fb = m_numbers[b].at.empty() ? -1 : m_numbers[b].at.front();
        return ra == 2 ? fa > fb : fa < fb;
    });
}

std::optional<OwnLoadOrder::Step> OwnLoadOrder::next(bool inside) {
    arrange();
    if (m_next >= m_order.size()) return std::nullopt;
    const size_t j = m_order[m_next];
    const Number& n = m_numbers[j];
    if (allHeld(j)) {
        ++m_next;
        return Step{j, What::Held};
    }
    if (n.inside && !inside) return std::nullopt;
    ++m_next;
    // The loads of a read are bounded by the list itself: one a record that no typer's reply holds
    // (a record loaded before a reply held it counts as loaded), and the few beyond them. A number
    // past that waits for a later read, first of those then.
    const bool pastList = !m_records.isEmpty() && m_loads >= m_records.size() - m_heldUnloaded + m_allowance;
    if (pastList || (n.inside && m_insideLoads++ >= m_allowance)) {
        m_notLoaded << n.number;
        return Step{j, What::Beyond};
    }
    ++m_loads;
    for (const qsizetype i : n.at)
        if (i >= 0 && size_t(i) < m_loaded.size()) m_loaded[size_t(i)] = true;
    return Step{j, What::Load};
}

bool OwnLoadOrder::insideToCome() const {
    for (size_t k = m_next; k < m_order.size(); ++k)
        if (m_numbers[m_order[k]].inside) return true;
    return false;
}

HeldRecords OwnLoadOrder::hold(QStringView span, const std::vector<qsizetype>& at, const QString& number) {
    HeldRecords found;
    if (span.isEmpty() || at.empty()) return found;
    const HeldRecords held = RecordsHeldBy(m_list, m_records, span, at);
    if (!held.typers.empty()) m_found.insert(number);
    for (const qsizetype h : held.held) {
        if (m_held[size_t(h)]) continue;
        m_held[size_t(h)] = true;
        if (!m_loaded[size_t(h)]) ++m_heldUnloaded;
        found.held.push_back(h);
    }
    if (m_typerOf.empty() && !held.typers.empty()) m_typerOf.resize(m_held.size());
    for (const qsizetype t : held.typers) {
        if (m_held[size_t(t)]) continue;
        m_typerOf[size_t(t)] = number;
        found.typers.push_back(t);
    }
    return found;
}

bool OwnLoadOrder::heldFor(qsizetype record, const QString& number) const {
    if (held(record)) return true;
    if (record < 0 || size_t(record) >= m_typerOf.size()) return false;
    const QString& typer = m_typerOf[size_t(record)];
    return !typer.isEmpty() && typer != number;
}

bool OwnLoadOrder::allHeld(size_t number) const {
    const std::vector<qsizetype>& at = m_numbers[number].at;
    const QString& n = m_numbers[number].number;
    return !at.empty() && std::all_of(at.cbegin(), at.cend(), [&](qsizetype i) { return heldFor(i, n); });
}
