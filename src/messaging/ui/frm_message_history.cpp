/*
 * Shows the store's sent messages in a grid, page by page. The first activation and the search
 * button call Load_문자내역 with 0, which asks by the date controls, rebuilds the page list and fills
 * the grid; a choice in cob페이지 calls it with that page's number and keeps the list. The controls
 * themselves hold the search: the check box and the two dates are read anew at each load, so a
 * changed period also applies to the next page chosen. Key presses pass through eventFilter, which
 * turns Enter into a step to the next control.
 */
#include "messaging/ui/frm_message_history.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/ui/command_button.h"
#include "common/ui/grid.h"
#include "common/ui/picture_button.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "customer/ui/window_controls.h"
#include "messaging/message_history.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

namespace {
const QString kHistoryObject = QStringLiteral("frmNuv문자내역");
}  // namespace

frmNuv문자내역::frmNuv문자내역(QWidget* parent) : ModalForm(kHistoryObject, QStringLiteral("문자내역"), parent) {
    traceActivations();
    WriteLog(QStringLiteral("  [frmNuv문자내역→Form_Load] Enter"));
    if (auto* caption = findChild<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) caption->hide();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(850, 750);
    if (QWidget* area = ChildFormArea()) {
        const QRect main = area->window()->geometry();
        move(main.left() + (main.width() - width()) / 2, main.top() + (main.height() - height()) / 2);
    }
    setAttribute(Qt::WA_StyledBackground);
    // The plain colour stands unless Func_ReadSkin finds the picture and replaces the whole style
    // sheet, so its other branch has only the close mark to set.
    setStyleSheet(QLatin1Char('#') + kHistoryObject + QStringLiteral(" { background: rgb(238, 240, 244); }"));

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(20, 11, 410, 40);
    lblTitle->setFont(NanumFont(22, true));
    lblTerminate = MakeCloseMark(this, 785);

    const QString labels[2] = {QStringLiteral("기 간"), QStringLiteral("페이지")};
    const QRect labelPlaces[2] = {QRect(15, 68, 50, 32), QRect(600, 68, 55, 32)};
    for (int i = 0; i < 2; ++i) {
        auto* l = new QLabel(labels[i], this);
        l->setObjectName(QStringLiteral("lblLabel_%1").arg(i));
        l->setGeometry(labelPlaces[i]);
        l->setFont(NanumFont(11, true));
        lblLabel.append(l);
    }
    chk전체 = new QCheckBox(QStringLiteral("전체"), this);
    chk전체->setObjectName(QStringLiteral("chk전체"));
    chk전체->setGeometry(68, 68, 62, 32);
    chk전체->setFont(NanumFont(11));
    // The fields stand at x 135 and 285, each 135 wide, which leaves the gap from 270 to 285 for
    // the "~" label.
    for (int i = 0; i < 2; ++i) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QStringLiteral("기간_%1").arg(i));
        d->setGeometry(135 + i * 150, 68, 135, 32);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
        d->setFont(NanumFont(11));
        기간.append(d);
    }
    auto* tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setGeometry(272, 68, 12, 32);
    CMD.append(new PictureButton(QStringLiteral("검색 하기"), 2, this));
    CMD[0]->setObjectName(QStringLiteral("CMD_0"));
    CMD[0]->setGeometry(440, 64, 120, 40);
    CMD[0]->setFont(NanumFont(13, true));
    QObject::connect(CMD[0], &QPushButton::clicked, this, HandedOn(this, [this] { CMD_Click(0); }));
    cob페이지 = new QComboBox(this);
    cob페이지->setObjectName(QStringLiteral("cob페이지"));
    cob페이지->setGeometry(660, 68, 175, 32);
    cob페이지->setFont(NanumFont(11));
    // Entries count from 0 and pages from 1: entry 2 loads page 3. An emptied list gives index -1,
    // which without the test would become page 0 and rebuild the list.
    QObject::connect(cob페이지, &QComboBox::currentIndexChanged, this, HandedOn(this, [this](int index) {
        if (m_EventPrevent || index < 0) return;
        Load_문자내역(index + 1);
    }));
    // Qt emits clicked for the user's click but not for setChecked, so the constructor disables
    // the date fields itself after ticking the box.
    QObject::connect(chk전체, &QCheckBox::clicked, this, HandedOn(this, [this] {
        for (QDateEdit* d : 기간) d->setEnabled(!chk전체->isChecked());
    }));

    BD = new QFrame(this);
    BD->setObjectName(QStringLiteral("BD_0"));
    BD->setStyleSheet(QStringLiteral("border: 1px solid rgb(160, 160, 160);"));
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR_0"));
    SPR->setGeometry(15, 115, 820, 620);
    picWait = MakeWaitBox(this);
    Func_ReadSkin();

    lblTitle->setText(QStringLiteral("문자 내역"));
    chk전체->setChecked(true);
    const QDate today = WallNow().date();
    기간[0]->setDate(today);
    기간[1]->setDate(기간[0]->date());
    for (QDateEdit* d : 기간) d->setEnabled(false);
    // One pixel out from the grid at 15,115, the frame starts at 14,114 and measures 823 x 623.
    // lower() puts it behind the grid, so just its rim shows.
    BD->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 3, SPR->height() + 3);
    BD->lower();
    // The window sees every key first: Enter moves to the next control.
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

void frmNuv문자내역::Func_ReadSkin() {
    FormRound(this, 11);
    const QString back = SkinPicture(QStringLiteral("0416.gif"));
    if (!back.isEmpty())
        setStyleSheet(QLatin1Char('#') + kHistoryObject + QStringLiteral(" { border-image: url(%1); }").arg(back));
    else
        lblTerminate->setText(QStringLiteral("✕"));
    LayOutMessageList(SPR, {QStringLiteral("AN"), QStringLiteral("수신자"), QStringLiteral("날짜"), QStringLiteral("문자내용")},
                      {50, 110, 150, 513}, 4);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SPR->horizontalHeader()->setFont(NanumFont(10));
    SPR->verticalHeader()->setFont(NanumFont(10));
    SPR->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    SPR->setCornerHeading(QStringLiteral("NO"));
}

// The wait picture needs processEvents to paint before the load starts. The window may be gone
// after that call or after the load, so self is checked both times before a member is used.
void frmNuv문자내역::firstActivation() {
    QPointer<frmNuv문자내역> self(this);
    picWait->raise();
    picWait->show();
    QApplication::processEvents();
    if (!self) return;
    Load_문자내역(0);
    if (self) picWait->hide();
}

// Return and the keypad's Enter are swallowed, so they never reach the focused control, not even
// to press a button. Other keys return false and go on to their control.
bool frmNuv문자내역::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return ModalForm::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    HandOn(this, [] {
        SendKeysShell(QStringLiteral("{TAB}"), false);
        QApplication::processEvents();
    });
    return true;
}

// A search starts from page 0 because another period can have another number of pages.
void frmNuv문자내역::CMD_Click(int index) {
    RunCommandButton(CMD[index], index, [this] { Load_문자내역(0); });
}

// False means that no request could be started or that the window went away meanwhile. True does
// not promise rows: a reply with a status such as 500 is applied as an empty page and still
// returns true.
bool frmNuv문자내역::Load_문자내역(int page) {
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    const bool whole = chk전체->isChecked();
    const ServerReply reply =
        PostSmsHistory(SmsHistoryDay(whole, 기간[0]->date()), SmsHistoryDay(whole, 기간[1]->date()), page);
    if (!request.alive()) return false;
    // Another status than 200 is no usable reply: no pages, no rows.
    const QString text = reply.ok() ? reply.text : QString();
    if (page == 0) {
        // Parsed here for the page count alone. The rows are parsed further down, once the page
        // list stands on its entry, because that call takes the list's index.
        const SmsHistoryPage counted = ParseSmsHistory(text, 0);
        m_EventPrevent = true;
        cob페이지->clear();
        for (int p = 1; p <= counted.pageCount; ++p) cob페이지->addItem(QString::number(p) + QStringLiteral(" 페이지"));
        if (counted.pageCount > 0) {
            cob페이지->setCurrentIndex(0);
            ComboDisplayNo2(this, cob페이지, 20);
        }
        m_EventPrevent = false;
    }
    // An empty page list has index -1, raised to 0 here; with page 3 chosen the index passed is 2.
    const SmsHistoryPage shown = ParseSmsHistory(text, std::max(0, cob페이지->currentIndex()));
    SPR->setReDraw(false);
    // Dropping to 0 rows first keeps cells of the previous page from staying on in the new one.
    SPR->setMaxRows(0);
    SPR->setMaxRows(int(shown.rows.size()));
    // The grid's own calls count rows from 1 while the reply's list and the Qt model count from 0,
    // so row 1 shows rows[0] and is selected below as row 0.
    for (int r = 1; r <= shown.rows.size(); ++r) {
        const SmsHistoryRow& row = shown.rows[r - 1];
        SPR->setRowHeading(r, QString::number(row.no));
        SPR->setText(1, r, row.num);
        SPR->setText(2, r, row.phone);
        SPR->setText(3, r, row.regdate);
        SPR->setText(4, r, row.msg);
    }
    SPR->setReDraw(true);
    if (SPR->maxRows() > 0) {
        SPR->setCurrentIndex(SPR->model()->index(0, 1));
        SPR->selectRow(0);
    }
    return true;
}

namespace {
// Constructing this object is what registers the window; no code refers to it, so it must not be
// removed as unused.
const WindowRegistration kMessageHistoryWindow(WindowEntryFor<frmNuv문자내역>(-1, QStringLiteral("문자내역"), QStringLiteral("[ 문자내역 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
