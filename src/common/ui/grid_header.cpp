/*
 * Paints a grid's column headings line by line instead of leaving them to the widget style, and
 * reports clicks on them. UseGradientHeader installs the header view, whose paintSection asks
 * GradientHeaderLineColour for each pixel line's colour.
 */
#include "common/ui/grid_header.h"

#include "common/ui/grid.h"

#include <QHeaderView>
#include <QPainter>

#include <algorithm>
#include <cmath>

QColor GradientHeaderLineColour(int y, int height) {
    static const QColor top[3] = {QColor(246, 247, 251), QColor(209, 218, 233), QColor(183, 199, 222)};
    static const QColor bottom[3] = {QColor(239, 244, 250), QColor(205, 217, 231), QColor(152, 176, 200)};
    const int last = height - 1;
    if (y >= last - 2 && y <= last && y >= 0) return bottom[y - (last - 2)];
    if (y < 2) return top[std::max(y, 0)];
    // Line i + 1 takes step i of the gradient (so line 2 is step 1, over the third edge line).
    const int i = y - 1;
    const auto step = [i](int from, int to) {
        return std::clamp(static_cast<int>(std::nearbyint(from - i * (from - to) / 19.0)), 0, 255);
    };
    return QColor(step(189, 229), step(206, 236), step(226, 244));
}

namespace {

class GradientHeaderView : public QHeaderView {
public:
    explicit GradientHeaderView(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        painter->save();
        const int h = rect.height();
        for (int y = 0; y < h; ++y)
            painter->fillRect(QRect(rect.left(), rect.top() + y, rect.width(), 1), GradientHeaderLineColour(y, h));
        painter->setPen(Qt::black);
        const QString text = model() ? model()->headerData(logicalIndex, Qt::Horizontal).toString() : QString();
        painter->drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, text);
        painter->restore();
    }
};

}  // namespace

void UseGradientHeader(Grid* grid) {
    auto* header = new GradientHeaderView(grid);
    header->setHighlightSections(false);
    // A header view built directly starts unclickable and would emit no sectionClicked.
    header->setSectionsClickable(true);
    grid->setHorizontalHeader(header);
    // Sections count from 0, grid columns from 1: section 0 emits (1, 0), row 0 meaning the
    // headings.
    QObject::connect(header, &QHeaderView::sectionClicked, grid, [grid](int s) { Q_EMIT grid->cellClicked(s + 1, 0); });
}
