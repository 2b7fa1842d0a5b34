#include "catalogue/menu_loader.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/separators.h"
#include "catalogue/text_cut.h"

#include <QStringList>

using namespace catalogue_cut;

namespace {

const QString kUncategorised = QStringLiteral("분류없음");

// A field of a record: the text after "name[" up to "]name"; empty when the record lacks it.
QString field(const QString& record, const QString& name) {
    return After(record, name + QLatin1Char('['), QLatin1Char(']') + name).value_or(QString());
}

// The printer columns 32 and 45 from the printtext field.
void printerColumns(const QString& p, QString& tia, QString& flags) {
    tia = After(p, QStringLiteral(" tia["), QStringLiteral("]tia ")).value_or(QString());
    flags.clear();
    if (const auto tib = After(p, QStringLiteral(" tib["), QStringLiteral("]tib "))) flags = *tib;
    if (const auto tic = After(p, QStringLiteral(" tic["), QStringLiteral("]tic "))) flags += QLatin1Char(';') + *tic;
    if (const auto tid = After(p, QStringLiteral(" tid["), QStringLiteral("]tid "))) flags += QLatin1Char(';') + *tid;
    // Older records hold the bare printer list without sub-field markers.
    if (tia.isEmpty() && flags.isEmpty() && !p.contains(QStringLiteral(" tia["))) tia = p;
    if (tia.count(QLatin1Char(';')) != 2) tia = QStringLiteral(";;");
    if (flags.isEmpty()) flags = QStringLiteral("N;N;N");
}

QString atLeastOne(const QString& count) { return count == QStringLiteral("0") ? QStringLiteral("1") : count; }

}  // namespace

QString CondenseOptionGroup(const QString& markup) {
    const QString yn = After(markup, QStringLiteral("<yn>"), QStringLiteral("</yn>")).value_or(QString()).trimmed();
    if (yn.isEmpty()) return QString();
    const QString sep = MenuSep();
    auto trimmedValue = [&](const char* open, const char* close) {
        return After(markup, QLatin1String(open), QLatin1String(close)).value_or(QString()).trimmed();
    };
    const QString nooption = trimmedValue("<nooption>", "</nooption>");
    const QString title = trimmedValue("<field>", "</field>");
    const QString mincount = trimmedValue("<mincount>", "</mincount>");

    const qsizetype first = markup.indexOf(QStringLiteral("<subtitle>"));
    if (first < 0) return QString();
    const qsizetype last = markup.lastIndexOf(QStringLiteral("</subprice>"));
    if (last < first) return QString();
    const QStringList pieces = markup.mid(first, last - first).split(QStringLiteral("<subtitle>"));
    QString options;
    for (int i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const qsizetype nameEnd = piece.indexOf(QStringLiteral("</subtitle>"));
        const QString name = NuvDecodeAA(nameEnd < 0 ? piece : piece.left(nameEnd));
        const QString price = After(piece, QStringLiteral("<subprice>"), QStringLiteral("</subprice>")).value_or(QString());
        if (i > 1) options += sep;
        options += name + sep + price;
    }
    if (options.isEmpty()) return QString();
    return nooption + sep + title + sep + mincount + sep + options;
}

QVector<MenuTable::Row> ParseMenuReply(const QString& reply) {
    using C = MenuTable;
    // Column -> field, for the columns read as sent apart from the separator swap.
    static const struct { int column; const char* name; } plain[] = {
        {C::Num, "num"}, {C::Title, "title"}, {C::Price, "price"}, {C::Category, "category"}, {C::Type, "type"},
        {C::MenuMin, "menumin"}, {C::Discount, "discountt"}, {C::Saving, "saving"}, {C::Round, "round"},
        {C::MaxYN, "maxYN"}, {C::MaxCount, "maxCount"}, {C::SoldoutYN, "soldoutYN"}, {C::SoRegDate1, "SOregdate1"},
        {C::SoRegDate2, "SOregdate2"}, {C::InfoText1, "infotext1"}, {C::InfoText2, "infotext2"},
        {C::SoldoutYN2, "soldoutYN"}, {C::SoldoutTO, "soldoutTO"}, {C::SoldoutZZim, "soldoutZZim"},
        {C::SoldoutWait, "soldoutWait"}, {C::SoldoutDelivery, "soldoutDelivery"}, {C::SoRegDate1b, "SOregdate1"},
        {C::SoRegDate1Num, "SOregdate1num"}, {C::SoRegDate1Num2, "SOregdate1num2"}, {C::SoRegDate2b, "SOregdate2"},
        {C::SoRegDate2Num, "SOregdate2num"}, {C::SoRegDate2Num2, "SOregdate2num2"}, {C::HallCheck, "hallcheck"},
        {C::TOMenuYN, "TOMenuYN"}, {C::ZZimMenuYN, "ZZimMenuYN"}, {C::WaitMenuYN, "WaitMenuYN"},
        {C::DeliveryMenuYN, "DeliveryMenuYN"}, {C::TaxCheck, "taxcheck"}, {C::PosCategoryNumber, "poscategorynumber"},
        {C::PosItemNumber, "positemnumber"}, {C::QRMenuYN, "QRMenuYN"}, {C::SoldoutQR, "soldoutQR"},
        {C::CustomTitle, "customtitletxt"},
    };
    static const int unescaped[] = {C::Title, C::Category, C::InfoText1, C::InfoText2, C::CustomTitle};
    static const char* const groups[] = {"add1", "add2", "add3", "add4", "add5"};

    const QString sep = MenuSep();
    const QString subSep = MenuSubSep();
    auto swapped = [&](const QString& record, const char* name) {
        QString v = field(record, QLatin1String(name));
        return v.replace(sep, subSep);
    };

    QVector<MenuTable::Row> rows;
    const QStringList records = Pieces(reply, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"));
    rows.reserve(records.size());
    for (const QString& record : records) {
        MenuTable::Row row;
        for (const auto& p : plain) row[p.column] = swapped(record, p.name);
        printerColumns(swapped(record, "printtext"), row[C::Printers], row[C::PrinterFlags]);
        row[C::FirstOrderMinCount] = atLeastOne(field(record, QStringLiteral("firstordermincount")));
        row[C::PlusOrderMinCount] = atLeastOne(field(record, QStringLiteral("plusordermincount")));
        for (int c : unescaped) row[c] = NuvDecodeAA(row[c]);
        if (row[C::Category] == kUncategorised) continue;
        for (int g = 0; g < 5; ++g) row[C::Add1 + g] = CondenseOptionGroup(swapped(record, groups[g]));
        rows.append(std::move(row));
    }
    return rows;
}

bool Read_메뉴(const QString&) { return true; }
