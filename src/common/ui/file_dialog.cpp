#include "common/ui/file_dialog.h"

#include "common/reset.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QStringList>
#include <QTreeView>

#include <algorithm>
#include <array>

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

// The file list's size, type and date columns in Korean. Qt's file model writes them in the
// machine's own locale and takes its type words from a catalogue that Qt's Korean translation
// lacks, so the dialog showed "Folder", "KiB" and "14 Dec" whatever the program's language.
class KoreanFileColumns : public QIdentityProxyModel {
public:
    enum Column { Name, Size, Type, Modified };

    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files || role != Qt::DisplayRole || index.column() == Name) return QIdentityProxyModel::data(index, role);
        const QModelIndex at = mapToSource(index);
        const QFileInfo info = files->fileInfo(at);
        switch (index.column()) {
        case Size: return files->isDir(at) ? QString() : SizeText(info.size());
        case Type: return TypeText(info);
        case Modified: return QLocale().toString(info.lastModified(), QLocale::ShortFormat);
        default: return QIdentityProxyModel::data(index, role);
        }
    }

    static QString SizeText(qint64 bytes) {
        static const std::array<QString, 4> units{QStringLiteral("바이트"), QStringLiteral("킬로바이트"),
                                                  QStringLiteral("메가바이트"), QStringLiteral("기가바이트")};
        double value = double(bytes);
        size_t unit = 0;
        while (value >= 1024 && unit + 1 < units.size()) {
            value /= 1024;
            ++unit;
        }
        return QLocale().toString(value, 'f', unit == 0 ? 0 : 1) + u' ' + units[unit];
    }

    static QString TypeText(const QFileInfo& info) {
        if (info.isSymLink()) return QStringLiteral("바로 가기");
        if (info.isDir()) return info.isRoot() ? QStringLiteral("드라이브") : QStringLiteral("폴더");
        const QString suffix = info.suffix().toUpper();
        return suffix.isEmpty() ? QStringLiteral("파일") : suffix + QStringLiteral(" 파일");
    }
};

// The widest values of the size, type and date columns, so none is cut with "…".
void WidenFileColumns(QFileDialog& dialog) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view) return;
    QHeaderView* header = view->header();
    const QFontMetrics metrics(view->font());
    const QDateTime widestDate(QDate(2026, 12, 31), QTime(12, 59));
    const QString widest[] = {QString(), KoreanFileColumns::SizeText(1023LL * 1024 * 1024 - 1),
                              QStringLiteral("JPEG 파일"), QLocale().toString(widestDate, QLocale::ShortFormat)};
    const int padding = 3 * view->style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    for (int column = KoreanFileColumns::Size; column <= KoreanFileColumns::Modified; ++column)
        header->resizeSection(column, std::max(header->sectionSizeHint(column),
                                               metrics.horizontalAdvance(widest[column]) + padding));
    // The names keep the room they had beside the wider columns.
    dialog.resize(std::max(dialog.width(), header->length() + 420), std::max(dialog.height(), 440));
}

QString RunFileDialog(QFileDialog& dialog) {
    // Qt's own dialog, not the desktop's, so its texts are the Korean ones the program loads.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new KoreanFileColumns(&dialog));
    WidenFileColumns(dialog);
    if (dialog.exec() != QDialog::Accepted) return QString();
    return dialog.selectedFiles().value(0);
}
}  // namespace

void SetSaveDialogHandler(SaveDialogHandler handler) { g_saveDialogHandler = std::move(handler); }

QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request) {
    if (g_saveDialogHandler) return g_saveDialogHandler(request);
    // No default suffix and no question before replacing: the caller decides the name.
    QFileDialog dialog(parent, QString(), request.fileName, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    return RunFileDialog(dialog);
}

void SetOpenDialogHandler(OpenDialogHandler handler) { g_openDialogHandler = std::move(handler); }

QString AskOpenFileName(QWidget* parent, const OpenDialogRequest& request) {
    if (g_openDialogHandler) return g_openDialogHandler(request);
    QFileDialog dialog(parent, request.title, QString(), DialogFilterText(request.filter));
    dialog.setFileMode(QFileDialog::ExistingFile);
    return RunFileDialog(dialog);
}
