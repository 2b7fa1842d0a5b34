#pragma once
#include "common/sorting.h"
#include "common/tagged_reply.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <optional>

// Reading the server's member and order lists into rows of the analysis database. Nothing
// here touches a file, a window or the network, so it runs on any thread.

// The four order kinds of the analysis, in fill order. Table names come from here only.
struct AnalysisKind {
    int index;               // 0 reservation, 1 takeout, 2 waiting list, 3 delivery
    const char* loader;      // "Load_예약_전체"
    const char* endpoint;    // "/vbPHP/zzimorderload.php"
    const char* table;       // "예약"
    const char* dateField;   // the visit day
    const char* dateFallback;  // read when dateField is empty (delivery), else nullptr
    const char* kept[2];     // the two YN states that count as a visit
    bool amount;             // writes 금액
    bool regions;            // writes 지역1..3
};
const std::array<AnalysisKind, 4>& AnalysisKinds();

// One member of the directory (the fields of one list record).
struct MemberRow {
    QString num, name, level, phone, sex, age, birthday, memo, kind;
};

struct MemberDirectory {
    QList<MemberRow> rows;
    // Phone (without "-") and row number, sorted by phone.
    QList<SortRecord<QString, int>> phoneIndex;
    // The row of a phone number (letter case aside), or -1. Of rows with the same phone one
    // is found, which one is not fixed.
    int find(const QString& phoneWithoutDashes) const;
    // The same look-up in constant time: every copied order asks it once.
    QHash<QString, int> byPhone;
    // Each row's number as ToNumber reads it, for the orders that name the member.
    QList<qint32> numbers;
};

// The records of a member list reply: birthdayField is "birthdays" or "birthday", kind
// "정회원" or "준회원".
QList<MemberRow> ReadMemberRecords(const QString& reply, const QString& birthdayField, const QString& kind);
// One record of a member list, read as ReadMemberRecords reads it.
MemberRow ReadMemberRecord(QStringView record, const QString& birthdayField, const QString& kind);
// rows become the directory's rows in this order; the index is built and sorted.
void BuildPhoneIndex(MemberDirectory& directory);

// A row of an order table.
struct AnalysisRow {
    QString num;
    QString day;       // "yyyy-MM-dd"
    QString phoneKey;  // cPhoneT
    QVariant memberNum;  // cNum; null for an unregistered customer
    QString name, level;
    QVariant sex, age, birthday, memo;  // null for an unregistered customer
    QString kind;
    qint64 amount = 0;
    std::array<QString, 3> regions;
};

// The day of a date field written as "yyyy-MM-dd", "yyyy/MM/dd" or "yyyy.MM.dd" (one-digit
// month and day allowed), optionally followed by a time of day; invalid otherwise.
QDate ParseVisitDay(const QString& text);

// The order's amount: the first <mnuprice> of each <menuliner> of the decoded menu text,
// blanks and commas removed, summed in 64 bits.
qint64 OrderAmount(const QString& menuField);

// The region words of a delivery address. False only when the rule could not run to its end.
bool Get배달지역(const QString& address, QString& region1, QString& region2, QString& region3);

// Walks the records of one kind's list in reply order and gives the rows to keep: a record
// counts when its state is one of the kind's two, its day reads as a date and its number
// differs from the number of the record just before it.
class OrderRecordReader {
public:
    OrderRecordReader(const AnalysisKind& kind, const MemberDirectory& members);
    std::optional<AnalysisRow> read(QStringView record);

private:
    enum Field { Date, DateFallback, State, Num, Phone, RequestName, Menu, Address, AddressPlus, FieldCount };
    // A field of the record being read.
    QString field(Field which) const;

    const AnalysisKind& m_kind;
    const MemberDirectory& m_members;
    QString m_previousNum;
    RecordFieldFinder m_fields;
    QString m_kept[2];
};

// The number of "<menurzzs>" records of a reply.
int ListRecordCount(const QString& reply);
