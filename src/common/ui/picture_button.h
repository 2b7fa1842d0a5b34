#pragma once
#include <QPixmap>
#include <QPushButton>

// The faces of the command buttons, drawn here: picture 1 (dark grey), 2 (blue) and 5 (light
// keypad key) of the main window's button pictures, at the given size. Other positions draw
// picture 2.
QPixmap ButtonFacePicture(int picture, const QSize& size);

// A command button that rests on its face picture. Pressing it on an enabled button shows the
// plain panel instead, releasing brings the picture back; a disabled button keeps its picture.
// A double click is a second click only where the window asks for it (the keypad keys).
class PictureButton : public QPushButton {
public:
    PictureButton(const QString& caption, int picture, QWidget* parent);
    int picture() const { return m_picture; }
    void setDoubleClickRepeats(bool on) { m_doubleClickRepeats = on; }
    // Whether the button shows its face now (not the plain pressed panel).
    bool showsPicture() const { return !(isDown() && isEnabled()); }

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    int m_picture;
    bool m_doubleClickRepeats = false;
};
