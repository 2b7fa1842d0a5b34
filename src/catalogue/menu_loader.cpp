#include "catalogue/menu_loader.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/separators.h"
#include "catalogue/tagged_value.h"
#include "common/error_line.h"
#include "common/server_request.h"

#include <QStringList>

#include <algorithm>
#include <exception>
#include <utility>
#include <vector>

namespace {

const QString kUncategorised = QStringLiteral("분류없음");

// The printer columns 32 and 45 from the printtext field.
void printerColumns(const QString& p, QString& tia, QString& flags) {
    const std::optional<QString> printers = NamedField(p, QStringLiteral("tia"));
    tia = printers.value_or(QString());
    flags.clear();
    if (const auto tib = NamedField(p, QStringLiteral("tib"))) flags = *tib;
    if (const auto tic = NamedField(p, QStringLiteral("tic"))) flags += QLatin1Char(';') + *tic;
    if (const auto tid = NamedField(p, QStringLiteral("tid"))) flags += QLatin1Char(';') + *tid;
    // Older records hold the bare printer list without sub-field markers.
    if (tia.isEmpty() && flags.isEmpty() && !printers) tia = p;
    if (tia.count(QLatin1Char(';')) != 2) tia = QStringLiteral(";;");
    if (flags.isEmpty()) flags = QStringLiteral("N;N;N");
}

QString atLeastOne(const QString& count) { return count == QStringLiteral("0") ? QStringLiteral("1") : count; }

}  // namespace

QStringList OptionGroupElements(const QString& markup) {
    const QString yn = TaggedValue(markup, QStringLiteral("<yn>"), QStringLiteral("</yn>")).value_or(QString()).trimmed();
    if (yn.isEmpty()) return {};
    auto trimmedValue = [&](const char* open, const char* close) {
        return TaggedValue(markup, QLatin1String(open), QLatin1String(close)).value_or(QString()).trimmed();
    };
    const qsizetype first = markup.indexOf(QStringLiteral("<subtitle>"));
    if (first < 0) return {};
    const qsizetype last = markup.lastIndexOf(QStringLiteral("</subprice>"));
    if (last < first) return {};
    const QStringList pieces = markup.mid(first, last - first).split(QStringLiteral("<subtitle>"));
    if (pieces.size() < 2) return {};
    QStringList elements;
    elements.reserve(3 + 2 * (pieces.size() - 1));
    elements << trimmedValue("<nooption>", "</nooption>") << trimmedValue("<field>", "</field>")
             << trimmedValue("<mincount>", "</mincount>");
    for (int i = 1; i < pieces.size(); ++i) {
        const QString& piece = pieces[i];
        const qsizetype nameEnd = piece.indexOf(QStringLiteral("</subtitle>"));
        elements << NuvDecodeAA(nameEnd < 0 ? piece : piece.left(nameEnd))
                 << TaggedValue(piece, QStringLiteral("<subprice>"), QStringLiteral("</subprice>")).value_or(QString());
    }
    return elements;
}

QString CondenseOptionGroup(const QString& markup) { return OptionGroupElements(markup).join(MenuSep()); }

QVector<MenuTable::Row> ParseMenuReply(const QString& reply, bool* whole) {
    using C = MenuTable;
    // The field of every column but the two minimum counts, read with "◈" swapped for "◇".
    static const std::pair<int, const char*> swappedColumns[] = {
        {C::Num, "num"}, {C::Title, "title"}, {C::Price, "price"}, {C::Category, "category"}, {C::Type, "type"},
        {C::MenuMin, "menumin"}, {C::Discount, "discountt"}, {C::Saving, "saving"}, {C::Round, "round"},
        {C::Add1, "add1"}, {C::Add2, "add2"}, {C::Add3, "add3"}, {C::Add4, "add4"}, {C::Add5, "add5"},
        {C::MaxYN, "maxYN"}, {C::MaxCount, "maxCount"}, {C::SoldoutYN, "soldoutYN"}, {C::SoRegDate1, "SOregdate1"},
        {C::SoRegDate2, "SOregdate2"}, {C::InfoText1, "infotext1"}, {C::InfoText2, "infotext2"},
        {C::SoldoutYN2, "soldoutYN"}, {C::SoldoutTO, "soldoutTO"}, {C::SoldoutZZim, "soldoutZZim"},
        {C::SoldoutWait, "soldoutWait"}, {C::SoldoutDelivery, "soldoutDelivery"}, {C::SoRegDate1b, "SOregdate1"},
        {C::SoRegDate1Num, "SOregdate1num"}, {C::SoRegDate1Num2, "SOregdate1num2"}, {C::SoRegDate2b, "SOregdate2"},
        {C::SoRegDate2Num, "SOregdate2num"}, {C::SoRegDate2Num2, "SOregdate2num2"}, {C::Printers, "printtext"},
        {C::HallCheck, "hallcheck"}, {C::TOMenuYN, "TOMenuYN"}, {C::ZZimMenuYN, "ZZimMenuYN"},
        {C::WaitMenuYN, "WaitMenuYN"}, {C::DeliveryMenuYN, "DeliveryMenuYN"}, {C::TaxCheck, "taxcheck"},
        {C::PosCategoryNumber, "poscategorynumber"}, {C::PosItemNumber, "positemnumber"}, {C::QRMenuYN, "QRMenuYN"},
        {C::SoldoutQR, "soldoutQR"}, {C::CustomTitle, "customtitletxt"},
    };
    static const int unescaped[] = {C::Title, C::Category, C::InfoText1, C::InfoText2, C::CustomTitle};
    // Distinct field names; the two minimum counts come last.
    static const QList<QString> names = [] {
        QList<QString> n;
        for (const auto& c : swappedColumns)
            if (!n.contains(QLatin1String(c.second))) n.append(QLatin1String(c.second));
        n.append(QStringLiteral("firstordermincount"));
        n.append(QStringLiteral("plusordermincount"));
        return n;
    }();
    static const auto nameIndex = [](const char* name) { return int(names.indexOf(QLatin1String(name))); };
    static const int firstMin = nameIndex("firstordermincount");
    static const int plusMin = nameIndex("plusordermincount");
    static const std::vector<std::pair<int, int>> columnField = [] {
        std::vector<std::pair<int, int>> v;
        for (const auto& c : swappedColumns) v.emplace_back(c.first, nameIndex(c.second));
        return v;
    }();

    // The fields that a row written back from the table carries unchanged.
    static const std::vector<int> keptFields = [] {
        std::vector<int> v;
        for (const char* name : {"num", "type", "title", "customtitletxt", "category", "add1", "add2", "add3", "add4",
                                 "add5", "menumin", "maxYN", "maxCount", "infotext1", "infotext2", "taxcheck",
                                 "printtext", "firstordermincount", "plusordermincount"})
            v.push_back(nameIndex(name));
        return v;
    }();

    // The columns whose server text a write sends back, with their fields.
    static const std::vector<std::pair<int, int>> writtenFields = [] {
        std::vector<std::pair<int, int>> v;
        for (const auto& [column, index] : columnField)
            if (MenuTable::WrittenTwin(column) >= 0) v.emplace_back(column, index);
        return v;
    }();
    const QString subSep = MenuSubSep();

    QVector<MenuTable::Row> rows;
    bool recordsClosed = true;
    const QStringList records =
        ReadTaggedRecords(reply, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"), &recordsClosed);
    rows.reserve(records.size());
    // A reply cut short ends inside its last record: its fields would go back to the server cut.
    if (whole) *whole = !records.isEmpty() && recordsClosed;
    // The fields of a record are found in one walk over it: the loader reads some 45 fields of
    // every item, and a search per field took most of its time.
    RecordFieldFinder fields(names);
    bool named = false;
    for (const QString& record : records) {
        fields.find(record);
        MenuTable::Row row;
        // The columns and the two minimum counts read every field of the record once.
        bool closed = true;
        for (const auto& [column, index] : columnField)
            row[column] = CatalogueText(fields.value(index, &closed));
        const QString printtext = row[C::Printers];
        printerColumns(printtext, row[C::Printers], row[C::PrinterFlags]);
        row[C::FirstOrderMinCount] = atLeastOne(fields.value(firstMin, &closed));
        row[C::PlusOrderMinCount] = atLeastOne(fields.value(plusMin, &closed));
        for (int c : unescaped) row[c] = NuvDecodeAA(row[c]);
        if (row[C::Category] == kUncategorised) continue;
        if (whole) {
            for (int index : keptFields) *whole = *whole && fields.has(index);
            *whole = *whole && closed;
        }
        // Where the swap changed a text that a write sends back, the server's own text beside it.
        for (const auto& [column, index] : writtenFields) {
            if (!row[column].contains(subSep)) continue;
            QString written = fields.value(index);
            if (column == C::Printers) {
                QString flags;
                printerColumns(QString(written), written, flags);
            } else if (std::find(std::begin(unescaped), std::end(unescaped), column) != std::end(unescaped)) {
                written = NuvDecodeAA(written);
            }
            if (written != row[column]) row[MenuTable::WrittenTwin(column)] = std::move(written);
        }
        for (int g = C::Add1; g <= C::Add5; ++g) row[g] = CondenseOptionGroup(row[g]);
        named = named || UsableCatalogueName(row[C::Title]);
        rows.append(std::move(row));
    }
    // A reply that keeps no item with a name ("분류없음" items alone, or items whose titles came
    // empty, blank or as separators alone) is no menu, as a blank one is not: no order line
    // names an item without one.
    if (whole && !named) *whole = false;
    return rows;
}

void ApplyMenuReply(const QString& reply, bool* whole) {
    bool complete = false;
    QVector<MenuTable::Row> rows = ParseMenuReply(reply, &complete);
    if (whole) *whole = complete;
    if (!rows.isEmpty()) g_Catalogue.g_MenuTable.replaceRows(std::move(rows), complete);
}

std::optional<QString> Request_메뉴(const QString& category) {
    try {
        RequestBody body;
        body.add(QStringLiteral("category"), category);
        const ServerReply r = ServerPost(QStringLiteral("Read_메뉴"), QStringLiteral("/Admin/menuloading1.php"), body,
                                         QStringLiteral("_WinHttp_3"));
        // An error page is no menu: only a good reply may replace the table.
        return r.ok() ? r.text : QString();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("lib_MenuAdd"), QStringLiteral("Read_메뉴"), 1, 0, QString::fromLocal8Bit(e.what()));
        return std::nullopt;
    }
}

bool Read_메뉴(const QString& category, bool* whole) {
    if (whole) *whole = false;
    const std::optional<QString> reply = Request_메뉴(category);
    if (!reply) return false;
    ApplyMenuReply(*reply, whole);
    return true;
}
