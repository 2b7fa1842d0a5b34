#pragma once
#include "menu_settings/window_frame_rules.h"

#include <QLabel>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class QWidget;

// A flat panel used as a button, a category tab or an item tile: one face colour, a border,
// rounded corners cut by a mask. A button with press colours takes them while the mouse
// button is held on it and its release colours again when it is let go; a disabled one gets
// no mouse events and so keeps its colours.
class PanelButton : public QLabel {
    Q_OBJECT
public:
    PanelButton(int index, QWidget* parent);

    int index() const { return m_index; }
    QString tag;  // the category or item number a tab or tile stands for

    void setColours(const QColor& text, const QColor& face);
    QColor textColour() const { return m_text; }
    QColor faceColour() const { return m_face; }
    void setBorder(const QColor& colour, int width);
    void setCorner(int pixels);
    void setPressRelease(std::optional<PressRelease> colours) { m_pressRelease = colours; }
    // A double click counts as one more click (the row-step buttons); elsewhere a double
    // click is one click, so a quick double press adds or deletes once.
    void setDoubleClickActsAsClick(bool on) { m_doubleClickClicks = on; }

Q_SIGNALS:
    void clicked(int index);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void restyle();

    int m_index;
    QColor m_text{0, 0, 0};
    QColor m_face{255, 255, 255};
    QColor m_border{136, 136, 136};
    int m_borderWidth = 1;
    int m_corner = 3;
    std::optional<PressRelease> m_pressRelease;
    bool m_doubleClickClicks = false;
    bool m_releaseEndsDoubleClick = false;
};

// Enter moves the focus on like TAB in the window's controls. The window's exception decides
// per focused control: leave the Enter to the control (a grid), or apply the description
// box's rule (two trailing line breaks: cut them and move on).
class EnterAsTab : public QObject {
    Q_OBJECT
public:
    enum class Rule { MoveOn, LeaveToControl, DescriptionBox };
    EnterAsTab(QWidget* window, std::function<Rule(QWidget* focused)> exception);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    std::function<Rule(QWidget*)> m_exception;
};

// Lets the system move the window with the mouse, as if its title bar had been grabbed.
void DragWindowByBody(QWidget* window);
