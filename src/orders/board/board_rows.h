#pragma once
#include <QColor>
#include <QStringView>

#include <functional>
#include <memory>
#include <utility>
#include <vector>
#include <QList>
#include <QSharedData>
#include <QString>
#include <QStringList>

class TaggedReading;

// One grid row of an order board, made from one record of the list reply by a board's
// formatter: the cell texts of columns 1..n (column 1 the order number, the row's key),
// the text colour of the whole row, and the order's amount.
struct BoardRow {
    QStringList cells;
    QColor fore = Qt::black;
    qint64 amount = 0;
    bool unread = false;  // a value's text shaped its record: nothing of it is taken
    // The board found the order's own reply shaped, or a record that points at no order in the
    // number of a whole one: staff handle it by hand. The board's own verdict, never a cell's word.
    bool needsLook = false;
    // A record that could not be read whose number its order's own reply settled (the order was
    // found, acted on, finished or is of another day): no notice names it (OrderLeftUnread). Kept
    // beside the other flags: a board keeps thousands of rows.
    bool settled = false;
    // The number its record gave, even where the row shows none (a record that could not be read):
    // staff are told of such records by number. Never a command's.
    QString pointer;
    QString key() const { return cells.value(0); }

    // Such a row: where its order's own reply stood when the board found it so (OwnReplyStates).
    const QString& lookStates() const;
    void setLookStates(const QString& states);
    // Numbers its record gave beside the one it shows or points at that nothing else on the board
    // shows or names and no own reply settled: the notice names them with the row's (AccountListedRecords).
    const QStringList& leftNumbers() const;
    void addLeftNumber(const QString& number);

private:
    // What few rows carry, apart from the rest: a board keeps thousands of rows and most carry none
    // of it. Null while the row carries nothing of it.
    struct Rare : QSharedData {
        QString lookStates;
        QStringList leftNumbers;
    };
    QSharedDataPointer<Rare> m_rare;
};

// The fields of one list record, read in one pass by the tagged-reply rule and looked up by
// their whole names. A field the record gives twice is neither: a value's text made one of them.
class RecordFields {
public:
    explicit RecordFields(const QString& record);
    // The field's value; "" when the record lacks it or gives it twice.
    QString operator[](const char* name) const;

private:
    QString m_record;
    std::shared_ptr<const TaggedReading> m_reading;
};

// Makes the row of a record a value's text shaped say so where its state word stands
// (wordColumn) and show nothing else, its number and amount included: no command finds its
// order, none follows its word and no total counts it.
void MarkUnreadRow(BoardRow& row, int wordColumn);

// A digest of a record's text: equal texts give equal digests, and a changed text another
// one (a chance of one in 2^64 aside).
struct RecordDigest {
    quint64 hash = 0;
    qsizetype length = -1;
    explicit RecordDigest(QStringView text = {});
    bool operator==(const RecordDigest&) const = default;
};

// The pieces the boards' formatters share.

// Removes "2019-", "2018-", "2020-" and "2021-" wherever they stand; later years stay.
QString RemoveOldYears(const QString& date);
// "2024-04-22 12:05:33" -> "12:05": the part after the first blank, its first two ":"
// pieces. Empty stays empty; without a blank or a ":" the value is shown as it stands.
QString ShortStateTime(const QString& value);

// How a board writes a person count.
struct PersonWords {
    QString total = QStringLiteral("총: ");
    QString sexes = QStringLiteral("남/여: ");
    QString ages = QStringLiteral("대/소: ");
};
// The persons text of a PersonCount value ("" for an unknown type).
QString PersonsText(const QString& personCount, const PersonWords& words = PersonWords());

// The persons as the reservation and waiting boards write them: "총 4명", "남 : 2명, 여: 3명",
// "대 : 2명, 소: 1명"; "" for a value of no known type.
QString PersonsByKindText(const QString& personCount);

// "현금", "카드", … by the payment code; a non-empty custom title replaces it.
QString PaymentWord(const QString& code, const QString& customTitle);
// The customer's input, else the bank text without "undefined".
QString PaymentMemo(const QString& customInput, const QString& bankText);

// The condensed menu of an order's menu field (escaped as the server sends it) and the sum
// of its lines' prices: "▣짜장면 x2 ◁맵기:보통  ▣짬뽕 x1".
struct MenuSummary {
    QString text;
    qint64 amount = 0;
};
MenuSummary SummariseMenu(const QString& escapedMenu);

// The text colour of a row by its state word.
QColor StateRowColour(const QString& stateWord);
inline const QColor kStateColumnColour{0, 0, 255};
inline const QColor kAlertColumnColour{255, 0, 0};

// The tip of a condensed menu: one "▣" item per line.
QString MenuTip(const QString& menuCell);
