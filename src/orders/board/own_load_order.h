#pragma once
#include "common/order_identity.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <vector>

// The order in which a read of a list loads its numbers' own replies, one rule for the boards and
// the polls. A customer can type whole records into a value, and the server writes them inside that
// customer's record, after its number or before it: so a typer's own piece (a record a value's text
// shaped, whose number may follow the records it typed) loads first, then every other number that a
// record outside any value gives, in the list's order, and last the numbers only records inside
// another record's value give (ListedNumbers::enclosed), a typer's piece among them first, then those
// an earlier read left out, of which `allowance` load at most: the rest are named, not loaded. An own reply that holds records of
// the list in a value (TypedRecordsSpan) settles them as its customer's text (RecordsHeldBy): a number
// every record of which stands in such text is not loaded at all. A number whose records may each be
// a typer's tail as well as a typed copy before it (ListedNumbers::maybeTail) loads after the other
// numbers outside values, the last in the list first: the tail stands after the copies it closes,
// and its reply settles them before they are reached. So each order costs one load at most, however
// many records its customer types, and no typed number waits in front of an order. Whatever the
// form of the typing, the loads of one read are at most the records no typer's reply holds plus the
// allowance; a number past that is named and loads first at a later read, as one beyond the
// allowance does.
class OwnLoadOrder {
public:
    struct Number {
        QString number;
        std::vector<qsizetype> at;  // its records, by their place in the list (may be none)
        bool typersPiece = false;   // a record of it a value's text shaped
        bool inside = false;        // only records inside other records' values give it, and no road knows it
        bool maybeTail = false;     // only records that may be a typer's tail or a copy before it give it, and no road knows it
    };
    enum class What { Load, Held, Beyond };
    struct Step {
        size_t number;  // its index, as added
        What what;      // load it; every record of it is a customer's text; past the allowance
    };

    // `records`: views into `list`, in its order, as the list reader cut them.
    OwnLoadOrder(QStringView list, const QList<QStringView>& records, QSet<QString> leftOut, int allowance);

    // A number to load, in the list's order of its first record, before the first step. Its index.
    size_t add(Number number);
    size_t size() const { return m_numbers.size(); }
    const Number& operator[](size_t i) const { return m_numbers[i]; }

    // The next number in the load order. `inside`: whether a number only typed text gives may come
    // now; without it the order stops in front of the first such number, and a later call with it
    // goes on from there.
    std::optional<Step> next(bool inside = true);
    // Whether a number only typed text gives is still to come.
    bool insideToCome() const;

    // What the own reply of `number`, given by the records `at`, holds in a value: the records of
    // the list it stands over are its customer's text, and the records it begins and ends in are that
    // customer's own, of that number only. What was found so now (held records met before left out;
    // every piece of the typer's record, in the list's order).
    HeldRecords hold(QStringView span, const std::vector<qsizetype>& at, const QString& number);
    bool held(qsizetype record) const { return record >= 0 && size_t(record) < m_held.size() && m_held[size_t(record)]; }
    // Whether a record is no record of the number: held, or a typer's own record of another number.
    bool heldFor(qsizetype record, const QString& number) const;
    bool allHeld(size_t number) const;
    // Whether the reply of the number held text the list gives as it does (hold found its typer).
    bool holdFound(const QString& number) const { return m_found.contains(number); }

    // The numbers past the allowance, in the order met.
    const QStringList& notLoaded() const { return m_notLoaded; }

private:
    void arrange();

    QStringView m_list;
    QList<QStringView> m_records;
    QSet<QString> m_leftOut;
    int m_allowance;
    std::vector<Number> m_numbers;
    std::vector<size_t> m_order;
    bool m_arranged = false;
    size_t m_next = 0;
    int m_insideLoads = 0;
    qsizetype m_loads = 0;         // the loads given so far
    std::vector<bool> m_loaded;    // by record: a number of it was loaded
    qsizetype m_heldUnloaded = 0;  // the records a typer's reply holds that no load was given for
    std::vector<bool> m_held;
    std::vector<QString> m_typerOf;  // by record: the number whose typer's own record it is
    QSet<QString> m_found;           // the numbers whose replies' text the list gives
    QStringList m_notLoaded;
};
