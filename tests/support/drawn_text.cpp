/*
 * Paints a widget onto a device whose paint engine records text items and draws nothing, then
 * returns those texts with their positions. DrawnTexts makes one such pass with a device of its
 * own, so nothing carries over between calls. DrawnCellLines runs it over a view's viewport, keeps
 * the pieces that fall in one cell and joins them into lines.
 */
#include "support/drawn_text.h"

#include <QAbstractItemView>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <map>

namespace {

// Keeps each text item where the painter places it on the device; draws nothing.
class TextRecorder : public QPaintEngine {
public:
    TextRecorder() : QPaintEngine(QPaintEngine::AllFeatures) {}
    // A false here would make QPainter's begin fail, and nothing would be recorded.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& at, const QTextItem& item) override {
        // A painter moved by (40, 20) that draws at (3, 12) is recorded at (43, 32).
        texts.append({painter()->combinedTransform().map(at), item.text()});
    }
    Type type() const override { return QPaintEngine::User; }

    QList<DrawnText> texts;
};

// A device measured like the widget it records, so fonts are laid out as on the widget's screen.
class RecordingDevice : public QPaintDevice {
public:
    explicit RecordingDevice(const QWidget* like) : m_like(like) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<DrawnText>& texts() const { return m_engine.texts; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        switch (metric) {
        case PdmWidth: return m_like->width();
        case PdmHeight: return m_like->height();
        case PdmWidthMM: return m_like->widthMM();
        case PdmHeightMM: return m_like->heightMM();
        case PdmNumColors: return m_like->colorCount();
        case PdmDepth: return m_like->depth();
        case PdmDpiX: return m_like->logicalDpiX();
        case PdmDpiY: return m_like->logicalDpiY();
        case PdmPhysicalDpiX: return m_like->physicalDpiX();
        case PdmPhysicalDpiY: return m_like->physicalDpiY();
        case PdmDevicePixelRatio: return int(m_like->devicePixelRatio());
        // Metrics are ints: a ratio of 1.5 is cut to 1 above, and only this scaled value keeps the
        // fraction.
        case PdmDevicePixelRatioScaled: return int(m_like->devicePixelRatioF() * devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget* m_like;
    // Mutable because paintEngine() is const but hands out a pointer the painter writes through.
    mutable TextRecorder m_engine;
};

}  // namespace

QList<DrawnText> DrawnTexts(QWidget* widget) {
    RecordingDevice device(widget);
    widget->render(&device);
    return device.texts();
}

QStringList DrawnCellLines(QAbstractItemView* view, const QModelIndex& cell) {
    view->scrollTo(cell);
    // Pieces share a line only when their baselines are exactly equal; the maps' key order sorts
    // lines downwards and pieces rightwards.
    std::map<qreal, std::map<qreal, QString>> lines;  // baseline, then start: the piece
    // The lookup goes one pixel above the baseline: a baseline at y 20, where the next row starts,
    // is looked up at 19.
    for (const DrawnText& t : DrawnTexts(view->viewport()))
        if (view->indexAt(t.at.toPoint() - QPoint(0, 1)) == cell) lines[t.at.y()][t.at.x()] += t.text;
    QStringList out;
    for (const auto& [baseline, pieces] : lines) {
        QString line;
        for (const auto& [start, piece] : pieces) line += piece;
        out << line;
    }
    return out;
}
