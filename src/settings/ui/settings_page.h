#pragma once
#include "common/busy.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"

#include <QList>
#include <QRect>

#include <functional>

class QLabel;
class QPushButton;

// The frame of the six settings pages: the tab bar CMD(0) to CMD(5) that moves between
// them, the click guard of the command buttons, Enter as Tab, the wait picture shown
// while a request runs and the darkened copy of the page behind a dialog.
class SettingsPage : public ChildForm {
public:
    // The pages in tab order, with their titles ("[ 주문설정 - 배달설정 ]").
    static const QStringList& PageNames();
    static QString PageTitle(int tab);

    // ownTab: this page's tab (0 to 5).
    SettingsPage(const QString& objectName, int ownTab, QWidget* parent);

    // Looks of the command buttons: this page's tab and the action buttons (white on blue),
    // the other tabs (black on white), the secondary buttons (white on dark grey).
    enum class ButtonLook { Action, Tab, Secondary };

    QList<QPushButton*> CMD;  // by index; nullptr where a page has no such button
    QLabel* picWait;
    QLabel* picShadow;

    // Logs the click, ignores a disabled button, and runs the command with the button
    // disabled (enabled again also after a failure).
    void CMD_Click(int index);

protected:
    QPushButton* addButton(int index, const QString& caption, const QRect& place, ButtonLook look,
                           QWidget* parent = nullptr);
    // The page's own commands (indexes other than the tabs).
    virtual void command(int index) { Q_UNUSED(index); }
    // False for a button whose command leaves its enabled state as the command set it.
    virtual bool enabledAfterCommand(int index) const {
        Q_UNUSED(index);
        return true;
    }
    // Enter in `focus`: true when the page acted on it; the key then goes on to the control.
    virtual bool enterAction(QWidget* focus) {
        Q_UNUSED(focus);
        return false;
    }
    // Shows the wait picture in front and lets it paint; hides it.
    void showWait();
    void hideWait();
    // The page's darkened copy in front of everything while a dialog is open over it.
    void showShadow();
    void hideShadow();
    // Watches the keys of every control made so far (call at the end of the constructor).
    void watchKeys();
    // A save's reply on the road of every write (call it once the save's wait is over): a
    // refusal shows `refused` (nothing when empty); an unknown outcome tells staff that the
    // result could not be confirmed and runs `reload`, the load of what the save touched,
    // before the page takes input again. Done is handed back for the page's own steps, also
    // after an unknown outcome whose reload shows the write (`tookEffect`, for an add).
    WriteOutcome settleSave(const ServerReply& reply, const WriteWords& words, const QString& refused,
                            const std::function<void()>& reload, const std::function<bool()>& tookEffect = {});

    bool eventFilter(QObject* watched, QEvent* e) override;

    BusyFlag m_request;  // held by each load and save
    int m_ownTab;
};

// Opens a settings page by name, as every opener does: the main window's caption, the
// page's one instance, its first-activation flag, shown and in front.
void OpenSettingsPage(const QString& name);

