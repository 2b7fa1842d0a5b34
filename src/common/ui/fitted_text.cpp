/*
 * Wraps a text with QTextLayout into as many lines as the box holds, taking the paragraphs in turn
 * and stopping at the line limit.
 */
#include "common/ui/fitted_text.h"

#include <QFontMetrics>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

#include <algorithm>

QString FitTextToBox(const QString& text, const QFont& font, const QSize& box, bool* cut) {
    if (cut) *cut = false;
    const QFontMetrics metrics(font);
    const int width = std::max(1, box.width());
    // At least one line: a box 50 high with a line spacing of 16 gives 50 / 16 = 3.
    const int maxLines = std::max(1, box.height() / std::max(1, metrics.lineSpacing()));
    QStringList shown;
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        const QString paragraph = QString(paragraphs.at(p)).remove(QLatin1Char('\r'));
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            const bool last = int(shown.size()) + 1 == maxLines;
            // The text goes on if this line ends before its paragraph does or another paragraph
            // follows.
            const bool more = line.textStart() + line.textLength() < paragraph.size() || p + 1 < paragraphs.size();
            if (last && more) {
                // The rest of the text on the last line, cut where it no longer fits.
                const QString rest = paragraph.mid(line.textStart()) + QStringLiteral(" …");
                // The mark added to the rest makes an ellipsis show even when this paragraph fits
                // and only later ones are left out.
                shown.append(metrics.elidedText(rest, Qt::ElideRight, width));
                layout.endLayout();
                if (cut) *cut = true;
                return shown.join(QLatin1Char('\n'));
            }
            shown.append(paragraph.mid(line.textStart(), line.textLength()).trimmed());
        }
        layout.endLayout();
    }
    return shown.join(QLatin1Char('\n'));
}
