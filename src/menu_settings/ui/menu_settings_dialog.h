#pragma once
#include "menu_settings/ui/window_frame.h"

#include <QDialog>
#include <QFont>

#include <vector>

class ClickLabel;
class Grid;
class QLabel;

// The frame of the dialogs the menu item editor opens over itself (categories, display
// order): a borderless window with rounded corners centred over the main window, the close
// label in its top right corner, Enter as TAB, and the command buttons' one click handler.
// The first activation after an opening loads the window once; later ones only log.
class MenuSettingsDialog : public QDialog {
public:
    bool m_FirstActivated = false;

    std::vector<PanelButton*> CMD;
    ClickLabel* lblTerminate = nullptr;
    QLabel* picWait = nullptr;

    // The command buttons' one click handler: the trace lines, a disabled button ignored,
    // the button held disabled while its command runs (the window taking no input while it
    // waits).
    void CMD_Click(int index);

protected:
    MenuSettingsDialog(const QString& objectName, int width, int height);

    // Places the window over the main window (10 pixels below its centre) and rounds it.
    void placeAndRound(int corner);
    // A command button with its index, colours while pressed and after release, and border.
    PanelButton* addButton(int index, const QString& caption, const PressRelease& colours, const QColor& border,
                           int borderWidth);
    // Whether the trace reads "CMD(i).Enabled" (else "CMD(i) Enabled").
    virtual bool dotTrace() const { return true; }
    virtual void runCommand(int index) = 0;
    // The window's load at its first activation.
    virtual void firstActivation() = 0;
    // Writes the window's error line.
    virtual void logError(const QString& routine, const QString& description) = 0;

    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

    // The heading look the menu-settings grids share: the solid painted heading row.
    static void styleHeadings(Grid* grid, int rowHeight, int headingHeight);
    static QFont titleFont(double points);
    // The skin: the background picture (a file name beginning with "/") and the waiting
    // picture, each only when its file is there; the waiting panel centred and hidden.
    void loadSkin(const QString& background);
    // The waiting picture in front while a request runs, painted before the wait.
    void showWait(bool on);

private:
    bool m_activatedByShow = false;
};
