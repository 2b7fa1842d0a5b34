#include "common/ui/file_dialog.h"

#include "common/reset.h"

#include <QFileDialog>

namespace {
SaveDialogHandler g_saveDialogHandler;
const GlobalReset g_saveDialogHandlerReset("save dialog handler", [] { g_saveDialogHandler = nullptr; });
}  // namespace

void SetSaveDialogHandler(SaveDialogHandler handler) { g_saveDialogHandler = std::move(handler); }

QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request) {
    if (g_saveDialogHandler) return g_saveDialogHandler(request);
    // No default suffix and no question before replacing: the caller decides the name.
    return QFileDialog::getSaveFileName(parent, QString(), request.fileName, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
