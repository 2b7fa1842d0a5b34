/*
 * Builds the main window and keeps its single instance. The constructor lays out a 1024 by 768
 * frame with a button bar and a status bar, then leaves the rest to buildMainWindowParts.
 * MainMDI() creates the window on demand and UnloadMainMDI() destroys it, both through the same
 * guarded pointer, so code that must not create it asks MainMDILoaded() first.
 */
#include "shell/ui/frm_main_mdi.h"

#include "common/ui/click_label.h"
#include "common/ui/window_table.h"
#include "state/program_state.h"

#include <QFont>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace {

QPointer<frmMainMDI>& mainWindow() {
    static QPointer<frmMainMDI> w;
    return w;
}

QLabel* statusLabel(QWidget* bar, const char* name, const QRect& place, const QFont& font, bool clickable = false) {
    QLabel* l = clickable ? new ClickLabel(bar) : new QLabel(bar);
    l->setObjectName(QString::fromUtf8(name));
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(font);
    return l;
}

// index is the slot in TopCMD and the number in the object name, not the position on the bar:
// button 9 stands sixth, between 4 and 5. Each left is the previous left plus width, as in 441 +
// 80 = 521, so a changed width shifts all entries after it.
struct ButtonPlace {
    int index;
    int left;
    int width;
    const char* caption;  // nullptr: the board's display name
};

// Left to right on the button bar.
constexpr ButtonPlace kButtons[] = {
    {0, 1, 110, nullptr},         {1, 111, 110, nullptr},     {2, 221, 110, nullptr},
    {3, 331, 110, nullptr},       {4, 441, 80, "셀러코드"},   {9, 521, 80, "즉시문자"},
    {5, 601, 80, "상품설정"},     {6, 681, 60, "설 정"},      {7, 741, 100, "프린터설정"},
    {10, 841, 100, "고객의소리"}, {8, 941, 80, "공지사항"},
};

}  // namespace

frmMainMDI::frmMainMDI(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("frmMainMDI"));
    setWindowTitle(QStringLiteral("누브 라온판"));
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("frmMainMDI { background: rgb(238, 240, 244); }"));
    resize(1024, 768);

    auto* central = new QWidget(this);
    setCentralWidget(central);
    BG[0] = new QWidget(central);
    BG[0]->setGeometry(0, 0, 1024, 39);
    BG[1] = new QWidget(central);
    BG[1]->setGeometry(0, 39, 1024, 32);
    BG[1]->setStyleSheet(QStringLiteral("background: rgb(240, 240, 240);"));
    botStatus = new QWidget(central);
    botStatus->setGeometry(0, 768 - 40, 1024, 40);

    for (const ButtonPlace& p : kButtons) {
        auto* b = new QPushButton(BG[1]);
        b->setObjectName(QStringLiteral("TopCMD_%1").arg(p.index));
        b->setGeometry(p.left, 0, p.width, 30);
        // Buttons 0 to 3 have no fixed caption and take theirs from g_Shell, so
        // ReadStartupSettings must run before the window is built.
        b->setText(p.caption ? QString::fromUtf8(p.caption) : g_Shell.g_TopButton[p.index]);
        TopCMD[p.index] = b;
    }

    const QString boldFace = QStringLiteral("나눔고딕 ExtraBold");
    QFont big(boldFace);
    big.setPointSizeF(11.25);
    big.setBold(true);
    QFont small(boldFace);
    small.setPointSizeF(9.75);
    small.setBold(true);
    QFont credit(QStringLiteral("나눔고딕"));
    credit.setPointSizeF(9.75);
    credit.setBold(true);

    lbl상호 = statusLabel(botStatus, "lbl상호", QRect(5, 12, 146, 25), big);
    lbl로그아웃 = statusLabel(botStatus, "lbl로그아웃", QRect(166, 12, 60, 25), big, true);
    const QRect creditPlaces[3] = {QRect(458, 12, 66, 24), QRect(552, 12, 66, 24), QRect(644, 12, 69, 24)};
    for (int i = 0; i < 3; ++i)
        lbl남은문자[i] = statusLabel(botStatus, QStringLiteral("lbl남은문자_%1").arg(i).toUtf8().constData(),
                                     creditPlaces[i], credit);
    lbl버전 = statusLabel(botStatus, "lbl버전", QRect(782, 13, 126, 22), small);
    lbl현재작업 = new QLabel(central);
    lbl현재작업->setObjectName(QStringLiteral("lbl현재작업"));
    lbl현재작업->hide();
    // Windows that open one another (the settings pages) name their page here.
    SetCurrentWorkHandler([label = QPointer<QLabel>(lbl현재작업)](const QString& title) {
        // The handler can outlive this window; the guarded pointer then reads null and the title
        // is dropped.
        if (label) label->setText(title);
    });
    // Comes last, when the bars, buttons and labels above exist.
    buildMainWindowParts();
}

frmMainMDI* MainMDI() {
    if (!mainWindow()) mainWindow() = new frmMainMDI();
    return mainWindow();
}

bool MainMDILoaded() { return !mainWindow().isNull(); }

void UnloadMainMDI() {
    // Deleting the window clears the guarded pointer, so a second call does nothing and the next
    // MainMDI() builds a fresh window.
    if (mainWindow()) delete mainWindow().data();
}
