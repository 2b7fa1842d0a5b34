/*
 * Checks that the windows Qt draws for the program carry Korean captions and no stray English.
 * Each test brings up message boxes, a calendar or file dialogs, gathers their texts with QtTexts
 * and compares what EnglishWords finds in them with the words allowed to remain. Modal windows
 * block their caller, so TextsOfModal reads and closes them from a timer that runs inside their
 * own event loop.
 */
#include "common/message_box.h"
#include "common/ui/file_dialog.h"
#include "common/ui/qt_message_box.h"
#include "support/english_words.h"
#include "support/qstring_printer.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace korean_interface_test {

// The texts Qt itself puts on a window: button captions and tips, labels, list items and
// column headings of the widgets staff can see.
QStringList QtTexts(QWidget* top) {
    QStringList texts{top->windowTitle()};
    for (QWidget* w : top->findChildren<QWidget*>()) {
        // Visibility is judged relative to top, so hidden children are left out even when top
        // itself is not on the screen.
        if (!w->isVisibleTo(top)) continue;
        texts << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) texts << b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) texts << l->text();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) texts << c->itemText(i);
        // A header view may have no model yet, so the model is tested before its captions are
        // asked for.
        if (auto* h = qobject_cast<QHeaderView*>(w); h && h->model())
            for (int s = 0; s < h->count(); ++s) texts << h->model()->headerData(s, h->orientation()).toString();
    }
    return texts;
}

// Runs `show` (which waits in a modal loop) and, once its window is up, reads its texts and
// closes it with `close`.
QStringList TextsOfModal(const std::function<void()>& show, const std::function<void(QWidget*)>& close) {
    QStringList texts;
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    // show() does not return while the window is up, so the reading has to happen in a timer
    // callback. The callback uses the locals by reference; poll is declared after them and is
    // therefore destroyed first.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || seen || !modal->isVisible()) return;
        // Set before the screenshot and the click, since either may run events and let the timer
        // fire again for the same window.
        seen = true;
        ShootWindow(modal, QStringLiteral("korean_") + QString::fromUtf8(modal->metaObject()->className()));
        // The texts are copied before close runs, as the widgets may be gone afterwards.
        texts = QtTexts(modal);
        close(modal);
    });
    poll.start();
    show();
    EXPECT_TRUE(seen);
    return texts;
}

// Clicks the first visible button whose caption equals text exactly. If there is none, the test
// fails and the box is closed, so that the modal loop ends instead of hanging the run.
void ClickButtonNamed(QWidget* box, const QString& text) {
    for (auto* b : box->findChildren<QAbstractButton*>())
        if (b->isVisible() && b->text() == text) {
            QTest::mouseClick(b, Qt::LeftButton, {}, b->rect().center());
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
    box->close();
}

TEST(KoreanInterface, MessageBoxButtonsAreKorean) {
    QtMessageBoxHandler handler;
    const struct {
        MsgButtons buttons;
        QStringList names;
        const char* answer;
        MsgResult result;
    } cases[] = {
        {MsgButtons::Ok, {QStringLiteral("확인")}, "확인", MsgResult::Ok},
        {MsgButtons::OkCancel, {QStringLiteral("확인"), QStringLiteral("취소")}, "취소", MsgResult::Cancel},
        {MsgButtons::YesNo, {QStringLiteral("예"), QStringLiteral("아니오")}, "아니오", MsgResult::No},
        {MsgButtons::YesNoCancel, {QStringLiteral("예"), QStringLiteral("아니오"), QStringLiteral("취소")}, "예",
         MsgResult::Yes},
    };
    for (const auto& c : cases) {
        MsgResult result = MsgResult::Ok;
        QStringList buttons;
        const QStringList texts = TextsOfModal(
            [&] { result = handler.show(MsgRequest{QStringLiteral("저장할까요?"), MsgIcon::Question, c.buttons, QStringLiteral("확인")}); },
            [&](QWidget* box) {
                for (auto* b : box->findChildren<QAbstractButton*>())
                    if (b->isVisible()) buttons << b->text();
                ClickButtonNamed(box, QString::fromUtf8(c.answer));
            });
        // Both lists are sorted because the order of the child buttons is no part of the check;
        // missing, extra or wrongly named buttons still differ.
        buttons.sort();
        QStringList expected = c.names;
        expected.sort();
        EXPECT_EQ(buttons, expected);
        EXPECT_EQ(EnglishWords(texts).join(QStringLiteral("; ")), QString());
        EXPECT_EQ(result, c.result);
    }
}

TEST(KoreanInterface, CalendarShowsKoreanMonthsAndWeekdays) {
    QDateEdit edit(QDate(2026, 12, 14));
    // Without the popup setting calendarWidget() returns null.
    edit.setCalendarPopup(true);
    edit.show();
    QCalendarWidget* calendar = edit.calendarWidget();
    calendar->show();
    QStringList texts = QtTexts(calendar);
    // These object names are internal to Qt. The assertion below stops the test if a lookup finds
    // nothing, before the pointers are used.
    auto* month = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_monthbutton"));
    auto* year = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
    ASSERT_TRUE(month && year);
    EXPECT_EQ(month->text(), QStringLiteral("12월"));
    EXPECT_TRUE(year->text().startsWith(QStringLiteral("2026"))) << year->text().toStdString();
    // The weekday names stand in the first row of the calendar's table.
    auto* days = calendar->findChild<QTableView*>(QStringLiteral("qt_calendar_calendarview"));
    ASSERT_TRUE(days);
    QStringList weekdays;
    for (int c = 0; c < days->model()->columnCount(); ++c) weekdays << days->model()->index(0, c).data().toString();
    // Looks for a whole cell equal to the Korean Monday, wherever it stands, because the first day
    // of the week depends on the locale.
    EXPECT_TRUE(weekdays.contains(QStringLiteral("월"))) << weekdays.join(u' ').toStdString();
    texts << weekdays;
    // The month names are menu actions, not child widgets, so QtTexts does not collect them.
    for (QAction* a : month->menu()->actions()) texts << a->text();
    EXPECT_EQ(EnglishWords(texts).join(QStringLiteral("; ")), QString());
}

TEST(KoreanInterface, FileDialogsAreKorean) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString home = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const std::function<void(QWidget*)> cancel = [](QWidget* dialog) {
        // Only Qt's own dialog is made of widgets that can be searched; a native one would fail
        // here.
        EXPECT_TRUE(qobject_cast<QFileDialog*>(dialog));
        ClickButtonNamed(dialog, QStringLiteral("취소"));
    };
    const QStringList open = TextsOfModal(
        [] { AskOpenFileName(nullptr, OpenDialogRequest{QStringLiteral("로고 선택"), QStringLiteral("그림|*.png;*.jpg;")}); },
        cancel);
    const QStringList save = TextsOfModal(
        [] { AskSaveFileName(nullptr, SaveDialogRequest{QStringLiteral("qr.png"), QStringLiteral("PNG (*.png)")}); },
        cancel);
    // The process has to leave the temporary folder before QTemporaryDir deletes it at the end of
    // the test.
    QDir::setCurrent(home);
    // The save dialog's type list names the format as the window gives it.
    EXPECT_EQ(EnglishWords(open).join(QStringLiteral("; ")), QString());
    EXPECT_EQ(EnglishWords(save).join(QStringLiteral("; ")), QStringLiteral("PNG in \"PNG\""));
}

}  // namespace korean_interface_test
