#include "common/ui/korean_interface.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void InstallKoreanInterface(QCoreApplication& app) {
    const QLocale korean(QLocale::Korean, QLocale::SouthKorea);
    QLocale::setDefault(korean);
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    for (const char* catalogue : {"qtbase", "qtmultimedia", "qtserialport"}) {
        auto* translator = new QTranslator(&app);
        if (translator->load(korean, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
            QCoreApplication::installTranslator(translator);
            continue;
        }
        delete translator;
        // The message boxes name their buttons themselves, so without the file only Qt's own
        // dialogs lose their Korean texts.
        if (qstrcmp(catalogue, "qtbase") == 0) qWarning("Qt's Korean translations are missing in %s", qPrintable(folder));
    }
}
