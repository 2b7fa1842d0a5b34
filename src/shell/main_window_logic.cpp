#include "shell/main_window_logic.h"

#include "common/screen_metrics.h"
#include "common/settings_store.h"
#include "shell/data_load.h"
#include "state/program_state.h"

#include <QRegularExpression>
#include <QStringList>

namespace {
const QString kSet = QStringLiteral("SET");

// A stored whole number of pixels, or def when it is missing or not a number.
int readPixels(const QString& key, int def) {
    bool ok = false;
    const int v = g_Settings.ReadValue(kSet, key).trimmed().toInt(&ok);
    return ok ? v : def;
}

// Kept in pixels: the window's measure in twips over the twips per pixel of its axis.
void writePixels(const QString& key, int pixels, int twipsPerPixel) {
    const int twips = pixels * twipsPerPixel;
    g_Settings.WriteValue(kSet, key, twipsPerPixel > 0 ? twips / twipsPerPixel : pixels);
}
}  // namespace

QString RememberedLoginAtExit(const QString& stored, const QString& id, const QString& password,
                              const QString& separator) {
    QStringList fields = stored.split(separator);
    if (stored.isEmpty() || fields.size() < 4) return QString();
    fields[2] = id;
    fields[3] = password;
    return fields.mid(0, 4).join(separator);
}

bool IsMiniView(const QRect& frame) { return frame.width() < 100; }

QRect EnterMiniView(const QRect& fullFrame) {
    const int miniX = readPixels(QStringLiteral("MiniIconX"), fullFrame.left());
    const int miniY = readPixels(QStringLiteral("MiniIconY"), fullFrame.top());
    const int tx = g_Screen.g_TwipsPerPixelX;
    const int ty = g_Screen.g_TwipsPerPixelY;
    writePixels(QStringLiteral("W"), fullFrame.width(), tx);
    writePixels(QStringLiteral("H"), fullFrame.height(), ty);
    writePixels(QStringLiteral("X"), fullFrame.left(), tx);
    writePixels(QStringLiteral("Y"), fullFrame.top(), ty);
    return QRect(miniX, miniY, MiniViewWidth, MiniViewHeight);
}

QRect LeaveMiniView(const QRect& miniFrame) {
    writePixels(QStringLiteral("MiniIconX"), miniFrame.left(), g_Screen.g_TwipsPerPixelX);
    writePixels(QStringLiteral("MiniIconY"), miniFrame.top(), g_Screen.g_TwipsPerPixelY);
    return QRect(readPixels(QStringLiteral("X"), 0), readPixels(QStringLiteral("Y"), 0),
                 readPixels(QStringLiteral("W"), 1024), readPixels(QStringLiteral("H"), 768));
}

QString NewestProgramDownloadURL() { return UpdateDownloadBase() + QStringLiteral("/cc/NuvaeOrder_Last.EXE"); }

namespace {

// The printers of printerNames that the text names, in the order it names them first, each
// as the text writes it with its port ("주방(COM3)") where one follows the name. Where one
// name is part of another ("주방", "주방2") the longer one is meant.
QStringList printersNamed(const QString& text, const QStringList& printerNames) {
    static const QRegularExpression port(QStringLiteral("\\(COM\\d+\\)"));
    QStringList labels;
    QStringList seen;
    for (qsizetype at = 0; at < text.size();) {
        QString name;
        for (const QString& n : printerNames)
            if (!n.isEmpty() && n.size() > name.size() && QStringView(text).mid(at).startsWith(n)) name = n;
        if (name.isEmpty()) {
            ++at;
            continue;
        }
        at += name.size();
        if (seen.contains(name)) continue;
        seen << name;
        const QRegularExpressionMatch p =
            port.match(text, at, QRegularExpression::NormalMatch, QRegularExpression::AnchorAtOffsetMatchOption);
        labels << (p.hasMatch() ? name + p.captured() : name);
    }
    return labels;
}

QString detailsFirst(const QString& notice) {
    const qsizetype lineEnd = notice.indexOf(QLatin1Char('\n'));
    const qsizetype colon = notice.indexOf(QStringLiteral(": "));
    if (colon <= 0 || (lineEnd >= 0 && colon > lineEnd)) return notice;
    const QString details = notice.mid(colon + 2).trimmed();
    if (details.isEmpty()) return notice;
    return details + QLatin1Char('\n') + notice.left(colon).trimmed();
}

}  // namespace

QString StatusLineNotice(const QString& notice, const QStringList& printerNames) {
    const QStringList printers = printersNamed(notice, printerNames);
    if (printers.size() < 2) return detailsFirst(notice);
    return printers.first() + QStringLiteral(" 외 ") + QString::number(printers.size() - 1) + QStringLiteral("대\n") +
           detailsFirst(notice);
}
