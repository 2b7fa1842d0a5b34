#pragma once
#include <QString>

// The persons of an order as one short tagged text, in the form of the store's person type:
//   type 0  <persontype>0</persontype><totalcount>N</totalcount>
//   type 1  <persontype>1</persontype><sexmale>M</sexmale><sexfemale>W</sexfemale>
//   type 2  <persontype>2</persontype><big>A</big><small>C</small>
// The empty text: the order records no persons. Counts go in as typed (neither trimmed nor
// tested for digits); the server hands the text back unchanged with the order.

// The five count boxes of an entry window, as typed.
struct PersonBoxes {
    QString total;
    QString men;
    QString women;
    QString adults;
    QString children;

    // Every empty box becomes "0", as the entry windows show it before they build the value.
    void fillEmpty();
};

class PersonCount {
public:
    PersonCount() = default;

    // The value of `type` ("0", "1", "2") from the boxes; any other type gives no value.
    static PersonCount fromBoxes(const QString& type, const PersonBoxes& boxes);
    // A stored value, as an order's reply carries it.
    static PersonCount parse(const QString& text);

    const QString& text() const { return m_text; }
    bool isEmpty() const { return m_text.isEmpty(); }
    // The type digit the value was stored with; "" when it names none.
    QString type() const;
    // The count between "<tag>" and the next "</tag>" after it; "" when either is missing.
    QString count(const QString& tag) const;
    // The counts of `type` read from this value: a value of another type reads as empty counts.
    PersonBoxes boxesFor(const QString& type) const;

    // How many persons the value counts: type 0 the leading number of the total (fractions
    // kept), types 1 and 2 the sum of the two counts as whole numbers; 0 for no value.
    double total() const;

private:
    QString m_text;
};

// Whether the entry windows show a person frame: the frame of the type ("0", "1", "2" give
// 0, 1, 2), or -1 for a type that has none.
int PersonFrameOf(const QString& type);

// The persons of a takeout order. Only eat-in orders ("매장식사") of a store that counts
// persons for takeout ("Y") carry them, and then at least one person is required.
bool TakeoutCountsPersons(const QString& where, const QString& personYN);
struct TakeoutPersons {
    PersonCount value;
    bool passes = true;
};
TakeoutPersons TakeoutPersonsOf(const QString& where, const QString& personYN, const QString& personType,
                                 const PersonBoxes& boxes);
