/*
 * Takes the user from the login window to the main window. Form_Load chooses the skin and reads
 * the remembered fields on the first showing; Form_Activate then fills the boxes and either logs
 * in by itself or makes the button available. The button, Enter in the password box and the
 * automatic login all meet in runLogin, which posts the request and goes on to finishLogin or
 * failedLogin. Both flags of the opener must be set before showing, because these steps read them.
 * The outcome reaches the rest of the program through g_Shell and the labels of the main window.
 */
#include "shell/ui/frm_login.h"

#include "common/ui/widget_events.h"
#include "shell/ui/credit_labels.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/window_effects.h"
#include "orders/message_credit.h"
#include "shell/login.h"
#include "shell/login_loads.h"
#include "shell/program_end.h"
#include "shell/ui/frm_main_mdi.h"
#include "shell/ui/top_button_switches.h"
#include "state/program_state.h"

#include <QApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMovie>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

#include <exception>

namespace {

constexpr int kWidth = 450;
constexpr int kHeight = 515;

// The pointer turns null by itself when the window is destroyed, so after the deleteLater() in
// finishLogin has taken effect LoginWindow() builds a new one.
QPointer<frmLogin>& loginWindow() {
    static QPointer<frmLogin> w;
    return w;
}

QString loginSkinFile(const QString& name) { return JoinPath(g_Shell.g_SkinFolder, name); }

void logActivate(const char* what) {
    WriteLog(QStringLiteral("  [frmLogin→Form_Activate] ") + QString::fromLatin1(what));
}

void setTextColour(QLabel* label, int r, int g, int b) {
    label->setStyleSheet(QStringLiteral("color: rgb(%1, %2, %3);").arg(r).arg(g).arg(b));
}

void processEvents() { QCoreApplication::processEvents(); }

// Runs a handler; an error leaves it with the error line of the window.
template <typename Fn>
void guarded(const char* routine, Fn&& fn) {
    // Stops standard exceptions from unwinding through Qt's event handling. The steps of fn after
    // the throw are skipped, and the caller carries on as if it had returned.
    try {
        fn();
    } catch (const std::exception& e) {
        LogError(QStringLiteral("frmLogin"), QString::fromUtf8(routine), 0, 0, QString::fromLocal8Bit(e.what()));
    }
}

QFont skinFont(int pointSize) {
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSize(pointSize);
    font.setBold(true);
    return font;
}

QLineEdit* loginBox(QWidget* parent, const char* name, int top) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(51, top, 342, 38);
    box->setFrame(false);
    box->setAlignment(Qt::AlignCenter);
    // The font of the skin is not among the system fonts; the Nanum face stands in.
    box->setFont(skinFont(24));
    return box;
}

QToolButton* loginSwitch(QWidget* parent, int index, int left) {
    auto* s = new QToolButton(parent);
    s->setObjectName(QStringLiteral("chkLoadValue_%1").arg(index));
    s->setGeometry(left, 367, 29, 29);
    s->setCheckable(true);
    return s;
}


}  // namespace

// The project's own login skin: what the skin picture shows around the controls (the
// title, a caption above each box, the switches' captions), drawn to the window's size.
LoginSkinLayout PlainLoginSkinLayout() {
    LoginSkinLayout l;
    // These rectangles must follow the boxes placed in the constructor. Each caption ends 3 pixels
    // above its box: 218 + 22 = 240 against ID at 243, and 284 + 22 = 306 against PW at 309.
    l.idCaption = QRect(51, 218, 342, 22);
    l.pwCaption = QRect(51, 284, 342, 22);
    // Each caption starts 7 pixels right of its 29 pixel switch: 42 + 29 + 7 = 78 and 230 + 29 + 7
    // = 266.
    l.switchCaptions = {QRect(78, 367, 140, 29), QRect(266, 367, 140, 29)};
    l.captionPointSize = 11;
    // Inside the login label: clear of the rounded corners at the window's bottom.
    l.buttonMargins = QMargins(10, 7, 10, 19);
    return l;
}

// Paints only the texts; the boxes, switches and button are real widgets lying over this picture,
// so a moved widget needs its rectangle in PlainLoginSkinLayout moved too.
QPixmap PlainLoginSkin() {
    const LoginSkinLayout l = PlainLoginSkinLayout();
    QPixmap skin(kWidth, kHeight);
    skin.fill(QColor(250, 246, 240));
    QPainter p(&skin);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QColor(45, 36, 29));
    p.setFont(skinFont(30));
    p.drawText(QRect(0, 110, kWidth, 70), Qt::AlignCenter, QStringLiteral("LOGIN"));
    p.setFont(skinFont(l.captionPointSize));
    p.setPen(QColor(110, 98, 88));
    p.drawText(l.idCaption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("아이디"));
    p.drawText(l.pwCaption, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("비밀번호"));
    QFont small = skinFont(10);
    small.setBold(false);
    p.setFont(small);
    p.setPen(QColor(45, 36, 29));
    p.drawText(l.switchCaptions[0], Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("아이디 저장"));
    p.drawText(l.switchCaptions[1], Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("자동 로그인"));
    return skin;
}

namespace {
QString plainButtonStyle(bool available) {
    // Style sheets list margins as top, right, bottom, left, while QMargins is built as left, top,
    // right, bottom. QMargins(10, 7, 10, 19) therefore becomes "7px 10px 19px 10px", which leaves
    // a button of 330 by 50 inside the 350 by 76 label.
    const QMargins m = PlainLoginSkinLayout().buttonMargins;
    return QStringLiteral("margin: %1px %2px %3px %4px; border-radius: 10px; %5")
        .arg(m.top())
        .arg(m.right())
        .arg(m.bottom())
        .arg(m.left())
        .arg(available ? QStringLiteral("background: rgb(196, 64, 40); color: white;")
                       : QStringLiteral("background: rgb(45, 36, 29); color: rgb(150, 150, 150);"));
}
}  // namespace

// Without the skin picture the window draws the project's own skin in its place.
void frmLogin::applyPlainSkin() {
    // setLoginAvailable reads this flag to choose the button style, so the skin has to be decided
    // before Form_Load first calls it.
    m_plainSkin = true;
    m_background->setPixmap(PlainLoginSkin());
    // Appended, not replaced: PW already carries the rule for its password character.
    for (QLineEdit* box : {ID, PW}) box->setStyleSheet(box->styleSheet() + QStringLiteral(" background: white;"));
    lblLogin->setText(QStringLiteral("로그인"));
    lblLogin->setAlignment(Qt::AlignCenter);
    lblLogin->setFont(skinFont(18));
}

frmLogin::frmLogin(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("LOGIN"));
    // Borderless and kept out of the taskbar.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::Tool);
    setAttribute(Qt::WA_DeleteOnClose, false);

    // Created before its siblings so that it lies beneath them; child widgets stack in the order
    // they are made.
    m_background = new QLabel(this);
    m_background->setGeometry(0, 0, kWidth, kHeight);
    ID = loginBox(this, "ID", 243);
    PW = loginBox(this, "PW", 309);
    PW->setEchoMode(QLineEdit::Password);
    // 42 is the character code of "*", shown in place of each typed character.
    PW->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    chkLoadValue[0] = loginSwitch(this, 0, 42);
    chkLoadValue[1] = loginSwitch(this, 1, 230);
    lblLogin = new ClickLabel(this);
    lblLogin->setObjectName(QStringLiteral("lblLogin"));
    lblLogin->setGeometry(50, 439, 350, 76);
    picWait = new QLabel(this);
    picWait->setObjectName(QStringLiteral("picWait"));
    picWait->resize(100, 100);
    // A child of picWait, so showing, hiding or raising that one label takes the animation along.
    imgWait = new QLabel(picWait);
    imgWait->setGeometry(16, 16, 64, 64);

    for (int i = 0; i < 2; ++i)
        connect(chkLoadValue[i], &QToolButton::clicked, this, HandedOn(this, [this, i] { chkLoadValue_Click(i); }));
    // The state is tested here and in eventFilter because lblLogin_Click starts a login without
    // looking at it.
    connect(lblLogin, &ClickLabel::clicked, this, [this] {
        if (lblLogin->isEnabled()) lblLogin_Click();
    });
    ID->installEventFilter(this);
    PW->installEventFilter(this);
}

void frmLogin::showEvent(QShowEvent* e) {
    // Loaded on first showing, after the opener has set m_ReLogin.
    if (!m_loaded) {
        m_loaded = true;
        Form_Load();
    }
    QDialog::showEvent(e);
}

bool frmLogin::event(QEvent* e) {
    // Arrives each time the window becomes active, not just the first time; m_FirstActivated in
    // Form_Activate sorts out the repeats.
    if (e->type() == QEvent::WindowActivate) Form_Activate();
    return QDialog::event(e);
}

void frmLogin::Form_Load() {
    guarded("Form_Load", [this] {
        resize(kWidth, kHeight);
        if (QScreen* screen = QGuiApplication::primaryScreen()) {
            // Centres on the whole screen, including its origin, which need not be 0. On a 1920 by
            // 1080 screen at 0,0 the window goes to x = (1920 - 450) / 2 = 735 and y = (1080 -
            // 515) / 2 = 282.
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - kWidth) / 2, area.y() + (area.height() - kHeight) / 2);
        }
        if (QFileInfo::exists(loginSkinFile(QStringLiteral("0001.gif"))))
            m_background->setPixmap(QPixmap(loginSkinFile(QStringLiteral("0001.gif"))));
        else
            applyPlainSkin();
        if (QFileInfo::exists(loginSkinFile(QStringLiteral("0106.gif")))) {
            // Owned by imgWait and destroyed with it.
            auto* movie = new QMovie(loginSkinFile(QStringLiteral("0106.gif")), QByteArray(), imgWait);
            imgWait->setMovie(movie);
            movie->start();
        }
        picWait->move((kWidth - picWait->width()) / 2, (kHeight - picWait->height()) / 2);
        picWait->hide();
        chkLoadValue[1]->setIcon(chkLoadValue[0]->icon());

        FormRound(this, 85);

        // The button stays off until Form_Activate has dealt with the remembered fields. This call
        // also gives the label its first style, so it follows the choice of skin.
        setLoginAvailable(false);
        ID->clear();
        PW->clear();
        chkLoadValue[0]->setChecked(false);
        chkLoadValue[1]->setChecked(false);

        // A login after a logout starts from empty boxes and leaves the remembered value alone.
        m_remembered = RememberedLoginFields(m_ReLogin ? QString() : ReadRememberedLoginValue());
        // setChecked() does not emit clicked(), so restoring the switches does not run
        // chkLoadValue_Click.
        chkLoadValue[0]->setChecked(SwitchFieldIsOn(m_remembered[0]));
        chkLoadValue[1]->setChecked(SwitchFieldIsOn(m_remembered[1]));
    });
}

void frmLogin::Form_Activate() {
    guarded("Form_Activate", [this] {
        if (!m_FirstActivated) {
            logActivate("Quit");
            return;
        }
        logActivate("Enter");
        // Cleared before a login can start: the window may be activated again while that login
        // runs or after a message box closes, and must not start another.
        m_FirstActivated = false;
        // The fields are the remember switch, the automatic switch, the id and the password, in
        // that order; this keeps the indexes below in range.
        if (m_remembered.size() != 4) return;
        if (SwitchFieldIsOn(m_remembered[0])) {
            ID->setText(m_remembered[2]);
            PW->setText(m_remembered[3]);
        }
        if (ShouldLogInAutomatically(m_remembered)) {
            // The button stays unavailable while this login runs.
            setInputEnabled(false);
            DelayMs(100);
            runLogin();
            return;
        }
        setLoginAvailable(true);
    });
}

bool frmLogin::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, e);
    const auto* key = static_cast<QKeyEvent*>(e);
    // Qt reports the main Enter key as Key_Return and the keypad one as Key_Enter; both count.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return QDialog::eventFilter(watched, e);
    if (watched == PW) {
        HandOn(this, [this] {
            if (lblLogin->isEnabled()) lblLogin_Click();
        });
        // Swallows the key, so that neither the box nor the dialog's own Enter handling acts on it
        // as well.
        return true;
    }
    // Enter moves on to the next control.
    HandOn(this, [] {
        SendKeysShell(QStringLiteral("{TAB}"));
        processEvents();
    });
    return true;
}

void frmLogin::chkLoadValue_Click(int index) {
    guarded("chkLoadValue_Click", [this, index] {
        // An automatic login takes its id and password from the remembered fields, which
        // Form_Activate fills in only when switch 0 is on. Any click on switch 1 therefore leaves
        // switch 0 checked.
        if (index == 1) chkLoadValue[0]->setChecked(true);
    });
}

bool frmLogin::loginAvailable() const { return lblLogin->isEnabled(); }

void frmLogin::setLoginAvailable(bool available) {
    // The enabled state of the label is the one record of availability: loginAvailable(), the
    // click handler and the Enter key all read it.
    lblLogin->setEnabled(available);
    // Opaque dark while unavailable, see-through over the skin once available.
    lblLogin->setAutoFillBackground(!available);
    if (m_plainSkin) {
        // No skin picture to show through: the label draws the button itself, inside the
        // window's rounded shape.
        lblLogin->setAutoFillBackground(false);
        lblLogin->setStyleSheet(plainButtonStyle(available));
        return;
    }
    lblLogin->setStyleSheet(available ? QStringLiteral("background: transparent;")
                                      : QStringLiteral("background: rgb(45, 36, 29);"));
}

// Leaves the login button alone; that is switched separately by setLoginAvailable.
void frmLogin::setInputEnabled(bool enabled) {
    ID->setEnabled(enabled);
    PW->setEnabled(enabled);
    chkLoadValue[0]->setEnabled(enabled);
    chkLoadValue[1]->setEnabled(enabled);
}

void frmLogin::lblLogin_Click() { runLogin(); }

void frmLogin::runLogin() {
    // One login at a time: the window takes no input while its request waits.
    if (m_running) return;
    m_running = true;
    // The window can be destroyed while events are processed during the login. The guard is tested
    // before m_running is written, so that no freed object is touched.
    QPointer<frmLogin> self(this);
    guarded("lblLogin_Click", [this] {
        setLoginAvailable(false);
        setInputEnabled(false);
        picWait->raise();
        picWait->show();
        // Lets the wait picture appear before the request starts.
        processEvents();
        // Read once, so the values posted, remembered and applied are the same.
        const QString id = ID->text();
        const QString password = PW->text();
        const LoginReply reply = PostLogin(id, password);
        picWait->hide();
        if (!reply.success) {
            failedLogin();
            return;
        }
        // Reached only after a successful reply, so mistyped fields never replace the remembered
        // ones.
        if (!m_ReLogin)
            WriteRememberedLoginValue(BuildRememberedLoginValue(chkLoadValue[0]->isChecked(),
                                                                chkLoadValue[1]->isChecked(), id, password));
        ApplyLoginReply(reply.text, id, password);
        // Creates the main window if there is none yet; on a first login its labels are thus
        // filled before finishLogin shows it.
        frmMainMDI* main = MainMDI();
        main->lbl상호->setText(g_Shell.g_StoreName);
        main->lbl로그아웃->setText(QStringLiteral("로그아웃"));
        setTextColour(main->lbl로그아웃, 46, 144, 37);
        LoadStoreProfile();
        finishLogin();
    });
    if (self) m_running = false;
}

void frmLogin::finishLogin() {
    // The loads and the event processing below can destroy this window, so the guard is checked
    // before members are used again.
    QPointer<frmLogin> self(this);
    hide();
    processEvents();
    // The update check may start a newer version and end the program.
    if (!RunLoginLoads() || !self) return;
    processEvents();
    Load_미사용기능_버튼숨기기();

    frmMainMDI* main = MainMDI();
    if (m_ReLogin) {
        main->RestartStartWorkIfNeeded();
        main->lbl현재작업->setText(QString());
        main->lbl상호->setText(g_Shell.g_StoreName);
        main->lbl버전->setText(QStringLiteral("NuvO v") + g_Shell.g_VersionText);
    } else {
        main->m_FirstActivated = true;
        main->show();
        ShowCreditLabels(main, NUV_남은문자());
    }
    if (!self) return;
    // Unloaded: a modal showing returns, and the next opening builds a fresh window.
    done(QDialog::Accepted);
    // Deferred because runLogin, and perhaps a click handler, is still on the stack and returns
    // through this object.
    deleteLater();
}

void frmLogin::failedLogin() {
    // The count comes from AddLoginFailure, not from this window: 1 or 2 leads on to another try,
    // 3 or more ends the program.
    if (AddLoginFailure() >= 3) {
        const QString text = QStringLiteral("로그인에 3번 실패하여 종료합니다.");
        MsgBox(text, MsgIcon::Critical);
        WriteLog(text);
        EndProgram();
        return;
    }
    MsgBox(QStringLiteral("로그인에 실패했습니다."), MsgIcon::None, MsgButtons::Ok);
    g_Shell.g_StoreName.clear();
    // Asks MainMDILoaded() first, because MainMDI() would otherwise build a main window just to
    // grey out its label.
    if (m_ReLogin && MainMDILoaded()) {
        MainMDI()->lbl로그아웃->setText(QStringLiteral("로그인"));
        setTextColour(MainMDI()->lbl로그아웃, 153, 153, 153);
    }
    // Gives back what runLogin switched off. The success path has no such step, since it unloads
    // the window.
    setInputEnabled(true);
    setLoginAvailable(true);
}

frmLogin* LoginWindow() {
    // Until the old window is gone this returns the same object, which still holds the m_ReLogin
    // of its last opener.
    if (!loginWindow()) loginWindow() = new frmLogin();
    return loginWindow();
}

bool LoginWindowLoaded() { return !loginWindow().isNull(); }
