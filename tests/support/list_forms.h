#pragma once
// The forms a server may write a list's records in, and the records a list gives as its record
// tags cut it: the generators write their stores in every form and hold each record they cut to
// what the program made of it.
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <iterator>
#include <string>
#include <vector>

// Where the server writes each record's number among its fields, and whether it glues the fields
// (as the sample's server does) or writes a blank between them: a typed text reads differently in
// each, and none may hide an order.
struct ListForm {
    enum class Number { First, AfterMemo, Last } number;
    bool spaced;
    const char* name;
};
inline const ListForm kListForms[] = {
    {ListForm::Number::First, false, "number first, glued"},
    {ListForm::Number::First, true, "number first, spaced"},
    {ListForm::Number::AfterMemo, false, "number after the memo, glued"},
    {ListForm::Number::AfterMemo, true, "number after the memo, spaced"},
    {ListForm::Number::Last, false, "number last, glued"},
    {ListForm::Number::Last, true, "number last, spaced"},
};
inline const ListForm& ListFormOf(unsigned seed) { return kListForms[seed % std::size(kListForms)]; }

// The records of a list as its record tags cut it, each with the numbers it gives: from each
// opening tag to the next one (a typed closing tag leaves the rest of its customer's record to the
// record it stands in).
inline std::vector<QStringList> ListRecordPieces(const std::string& list) {
    static const QRegularExpression number(QStringLiteral("num\\[([0-9]+)\\]num"));
    const QString text = QString::fromStdString(list);
    const QString open = QStringLiteral("<menurzzs>");
    std::vector<QStringList> pieces;
    for (qsizetype at = text.indexOf(open); at >= 0;) {
        const qsizetype next = text.indexOf(open, at + open.size());
        const QString piece = text.mid(at, next < 0 ? -1 : next - at);
        QStringList numbers;
        for (auto m = number.globalMatch(piece); m.hasNext();) numbers << m.next().captured(1);
        pieces.push_back(numbers);
        at = next;
    }
    return pieces;
}

// A record as the server wrote it, in another number: a whole copy a customer may type.
inline std::string RecordInNumber(std::string record, long long from, long long to) {
    const std::string was = "num[" + std::to_string(from) + "]num";
    const size_t at = record.find(was);
    return at == std::string::npos ? record : record.replace(at, was.size(), "num[" + std::to_string(to) + "]num");
}
