#include "fake_server/sample_store.h"

#include "common/ini_file.h"
#include "fake_server/catalogue_sample.h"
#include "fake_server/endpoints_settings.h"
#include "fake_server/fake_server.h"

#include <QDir>
#include <QList>
#include <QPair>

void MakeSampleStoreLive(FakeStore& store) {
    store.liveSince = QDateTime::currentDateTime();
    FakeCatalogue& catalogue = CatalogueOf(store);
    catalogue.menuReply += fake_catalogue::LiveSampleDishes().toStdString();
    catalogue.categories.push_back({"4", "식사", "0", "1", "N", "N", "2", "N", "", ""});
    catalogue.categories.push_back({"5", "요리", "0", "1", "N", "N", "2", "N", "", ""});
    // Same-day deliveries leave as soon as they are ready: a fixed list of the day's times
    // would offer its first, long past, all afternoon.
    FakeDeliverySettings::of(store).hours["DeliveryTimeSetting1"] = FakeDeliverySettings::sameDayText("0", {});
}

bool SeedSamplePrinterSettings(const QString& programFolder) {
    // The folder may not be there yet: the start script makes it only once this server listens.
    if (!QDir().mkpath(programFolder)) return false;
    const QString file = IniFile::ResolvePath(QDir(programFolder).filePath(QStringLiteral("Kalvop.cfg")));
    const QString section = QStringLiteral("프린터");
    const QList<QPair<QString, QString>> printers{
        {QStringLiteral("이름0"), QStringLiteral("주방")},
        {QStringLiteral("포트0"), QStringLiteral("0")},
        {QStringLiteral("통신속도0"), QStringLiteral("0")},
        {QStringLiteral("이름1"), QStringLiteral("음료")},
        {QStringLiteral("포트1"), QStringLiteral("0")},
        {QStringLiteral("통신속도1"), QStringLiteral("0")},
        {QStringLiteral("이름2"), QStringLiteral("카운터")},
        {QStringLiteral("포트2"), QStringLiteral("0")},
        {QStringLiteral("통신속도2"), QStringLiteral("0")},
        {QStringLiteral("주문서_프린터이름0"), QStringLiteral("카운터")},
        {QStringLiteral("주문서_프린터이름1"), QStringLiteral("없음")},
        {QStringLiteral("계산서_프린터이름0"), QStringLiteral("카운터")},
        {QStringLiteral("계산서_프린터이름1"), QStringLiteral("없음")},
    };
    QList<QPair<QString, QString>> missing;
    for (const auto& key : printers)
        if (!IniFile::Read(file, section, key.first)) missing.append(key);
    return missing.isEmpty() || IniFile::WriteSection(file, section, missing);
}
