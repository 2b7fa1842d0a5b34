#include "common/ui/file_dialog.h"

#include "common/reset.h"

#include <QFileDialog>
#include <QStringList>

namespace {
SaveDialogHandler g_saveDialogHandler;
const GlobalReset g_saveDialogHandlerReset("save dialog handler", [] { g_saveDialogHandler = nullptr; });
OpenDialogHandler g_openDialogHandler;
const GlobalReset g_openDialogHandlerReset("open dialog handler", [] { g_openDialogHandler = nullptr; });

// "name|*.png;*.jpg;" as the dialog's "name (*.png *.jpg)".
QString DialogFilterText(const QString& filter) {
    const qsizetype bar = filter.indexOf(QLatin1Char('|'));
    if (bar < 0) return filter;
    QStringList patterns;
    for (const QString& p : filter.mid(bar + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    return filter.left(bar) + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}
}  // namespace

void SetSaveDialogHandler(SaveDialogHandler handler) { g_saveDialogHandler = std::move(handler); }

QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request) {
    if (g_saveDialogHandler) return g_saveDialogHandler(request);
    // No default suffix and no question before replacing: the caller decides the name. Qt's own
    // dialog, not the desktop's, so its texts are the Korean ones the program loads.
    return QFileDialog::getSaveFileName(parent, QString(), request.fileName, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite | QFileDialog::DontUseNativeDialog);
}

void SetOpenDialogHandler(OpenDialogHandler handler) { g_openDialogHandler = std::move(handler); }

QString AskOpenFileName(QWidget* parent, const OpenDialogRequest& request) {
    if (g_openDialogHandler) return g_openDialogHandler(request);
    return QFileDialog::getOpenFileName(parent, request.title, QString(), DialogFilterText(request.filter), nullptr,
                                        QFileDialog::DontUseNativeDialog);
}
