#pragma once
#include <QDialog>
#include <QMargins>
#include <QPixmap>
#include <QRect>
#include <QStringList>

#include <array>

class QLabel;
class QLineEdit;
class QToolButton;
class ClickLabel;

// The login window. Openers set m_ReLogin (a login after a logout only refreshes the
// main window) and m_FirstActivated before showing it. The logic lives in shell/login.h.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);

    bool m_FirstActivated = false;
    bool m_ReLogin = false;

    QLineEdit* ID = nullptr;
    QLineEdit* PW = nullptr;
    // 0 remember, 1 log in by itself at the next start.
    std::array<QToolButton*, 2> chkLoadValue{};
    ClickLabel* lblLogin = nullptr;
    QLabel* picWait = nullptr;
    QLabel* imgWait = nullptr;

    void Form_Load();
    void Form_Activate();
    void chkLoadValue_Click(int index);
    void lblLogin_Click();

    // True when the login button takes clicks.
    bool loginAvailable() const;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void setLoginAvailable(bool available);
    void setInputEnabled(bool enabled);
    void failedLogin();
    void finishLogin();
    void runLogin();

    void applyPlainSkin();
    bool m_plainSkin = false;
    QLabel* m_background = nullptr;
    QStringList m_remembered;
    bool m_loaded = false;
    bool m_running = false;
};

// The project's own login skin, drawn where the skin picture is missing: the captions
// above the two boxes and beside the two switches, and the button inside the label
// (margins keep it clear of the window's rounded corners).
struct LoginSkinLayout {
    QRect idCaption;
    QRect pwCaption;
    std::array<QRect, 2> switchCaptions;
    int captionPointSize = 0;
    QMargins buttonMargins;
};
LoginSkinLayout PlainLoginSkinLayout();
QPixmap PlainLoginSkin();

// The login window, created on first use; a new one after it was unloaded.
frmLogin* LoginWindow();
// True while a login window exists.
bool LoginWindowLoaded();
