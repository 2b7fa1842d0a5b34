#include "common/ui/file_dialog.h"

#include "common/reset.h"

#include <QFileDialog>

namespace {
SaveDialogHandler g_handler;
const GlobalReset g_reset("save dialog handler", [] { g_handler = nullptr; });
}  // namespace

void SetSaveDialogHandler(SaveDialogHandler handler) { g_handler = std::move(handler); }

QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request) {
    if (g_handler) return g_handler(request);
    // No default suffix and no question before replacing: the caller decides the name.
    return QFileDialog::getSaveFileName(parent, QString(), request.fileName, request.filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}
