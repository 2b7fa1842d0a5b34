#include "catalogue/category_io.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/text_cut.h"

#include <QStringList>

using namespace catalogue_cut;

namespace {

QString field(const QString& record, const QString& open, const QString& close) {
    return After(record, open, close).value_or(QString());
}

QString field(const QString& record, const char* name) {
    const QString n = QLatin1String(name);
    return field(record, n + QLatin1Char('['), QLatin1Char(']') + n);
}

// "N" (or whatever is not "Y"), "Y", "Y;start;end" or "Y;start1;end1;start2;end2".
QString openTimeText(const QString& yn, const QString& windows) {
    if (yn != QStringLiteral("Y")) return yn;
    QString out = yn;
    const QStringList starts = Pieces(windows, QStringLiteral("listontime["), QStringLiteral("]listontime"));
    const QStringList ends = Pieces(windows, QStringLiteral("listofftime["), QStringLiteral("]listofftime"));
    if (starts.value(0).isEmpty()) return out;
    out += QLatin1Char(';') + starts[0] + QLatin1Char(';') + ends.value(0);
    if (!starts.value(1).isEmpty()) out += QLatin1Char(';') + starts[1] + QLatin1Char(';') + ends.value(1);
    return out;
}

QString window(const QString& start, const QString& end) {
    return QStringLiteral(" listontime[") + start + QStringLiteral("]listontime listofftime[") + end +
           QStringLiteral("]listofftime ");
}

}  // namespace

QVector<CategoryTable::Row> ParseCategoryReply(const QString& reply) {
    using C = CategoryTable;
    QVector<CategoryTable::Row> rows;
    const QStringList records = Pieces(reply, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"));
    rows.reserve(records.size());
    for (const QString& record : records) {
        const QString name = field(record, "category");
        if (name == QStringLiteral("분류없음")) continue;
        QString display = field(record, "customcategorytxt");
        if (display.isEmpty()) display = name;
        CategoryTable::Row row;
        row[C::Num] = field(record, "num");
        row[C::Name] = NuvDecodeAA(name);
        row[C::Discount] = field(record, "discount");
        row[C::Saving] = field(record, "saving");
        // Searched with a blank before its name.
        const QString hide = field(record, QStringLiteral(" hide["), QStringLiteral("]hide"));
        row[C::InUse] = hide == QStringLiteral("Y") ? QStringLiteral("N") : QStringLiteral("Y");
        row[C::Unfolded] = field(record, "foldYN") == QStringLiteral("Y") ? QString() : QStringLiteral("O");
        row[C::TabletView] = field(record, "tabletview");
        row[C::OpenTime] = openTimeText(field(record, "opentimeYN"), field(record, "opentimeTEXT"));
        row[C::DisplayName] = NuvDecodeAA(display);
        rows.append(std::move(row));
    }
    return rows;
}

OpenTimeValues OpenTimeToServer(const QString& openTime) {
    if (openTime == QStringLiteral("N")) return {QStringLiteral("N"), QString()};
    const QStringList v = openTime.split(QLatin1Char(';'));
    if (v.size() < 3) return {};
    QString text = window(v[1], v[2]);
    if (v.size() >= 5) text += window(v[3], v[4]);
    return {v[0], text};
}

bool Read_대분류_전체() { return true; }
