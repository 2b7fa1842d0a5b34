#pragma once
#include <QColor>
#include <QLabel>

// A command panel of the points dialog: a raised, bevelled panel that staff press. While a
// button is held on an enabled panel it lies flat in the pressed colour; releasing it over
// the panel clicks. The second press of a double click is not a second click. A disabled
// panel keeps its look and takes no press.
class PointsPanel : public QLabel {
    Q_OBJECT
public:
    PointsPanel(const QString& caption, QWidget* parent);

    static QColor raisedColour() { return QColor(0xFF, 0xFA, 0xCD); }
    static QColor pressedColour() { return QColor(0xF0, 0xE6, 0x8C); }
    bool looksPressed() const { return m_pressed; }

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    void setPressedLook(bool pressed);
    bool m_pressed = false;
    bool m_secondPress = false;
};
