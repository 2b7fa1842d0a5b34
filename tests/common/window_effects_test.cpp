/*
 * Checks the arithmetic behind the window effects first, then the effects on real Qt widgets. The
 * plain tests call pure functions and need no window; the fixture tests run in a temporary program
 * folder with g_Shell reset around each one. Where an effect cannot be carried out, the tests look
 * for a refusal code, false or a line in the main log, and in several cases also that the widget
 * kept its state. Pixel and mask checks use expected values worked out by hand.
 */
#include "common/screen_metrics.h"
#include "common/ui/window_effects.h"
#include "common/window_effect_rules.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

namespace window_effects_test {

class WindowEffectsTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
    }
    // Background work ends first, while the globals and the temporary folder it may still use
    // exist; the base class takes its part down last.
    void TearDown() override {
        EndBackgroundWork();
        g_Shell = ShellGlobals{};
        TempProgramFolder::TearDown();
    }
    QString mainLog() { return readAll(QFileInfo(LogFilePath(QString())).fileName()); }
};

TEST(WindowEffectRules, TransparencyAlphaRoundsHalvesToEven) {
    // The alpha is 255 * (100 - percent) / 100 with halves going to the even neighbour: 50 gives
    // 127.5 and so 128, 30 gives 178.5 and so 178. Values outside 0 to 100 are not clamped here:
    // 101 gives -2.55, hence -3.
    const struct {
        int percent;
        int alpha;
    } cases[] = {{0, 255}, {50, 128}, {100, 0}, {30, 178}, {70, 76}, {101, -3}, {-1, 258}};
    for (const auto& c : cases) EXPECT_EQ(TransparencyAlpha(c.percent), c.alpha) << c.percent;
}

TEST(WindowEffectRules, RoundRegionFromTwips) {
    const RoundRegion r = FormRoundRegion(6000, 3000, 15, 15, 11);
    EXPECT_EQ(r.right, 401);
    EXPECT_EQ(r.bottom, 201);
    EXPECT_EQ(r.corner, 11);
    // 6014 / 15 is 400.93; cut to 400 and increased by one it gives 401, where rounding would give
    // 402. The corner does round, halves to even, so 12.5 and 11.5 both become 12.
    EXPECT_EQ(FormRoundRegion(6014, 3000, 15, 15, 12.5).right, 401);  // truncated
    EXPECT_EQ(FormRoundRegion(6000, 3000, 15, 15, 12.5).corner, 12);
    EXPECT_EQ(FormRoundRegion(6000, 3000, 15, 15, 11.5).corner, 12);
}

TEST(WindowEffectRules, ComboHeightAndShellKeys) {
    EXPECT_EQ(ComboListHeight(20, 16), 352);

    const QList<ShellKey> tab = ParseShellKeys("{TAB}");
    ASSERT_EQ(tab.size(), 1);
    EXPECT_EQ(tab[0].key, Qt::Key_Tab);
    EXPECT_EQ(tab[0].modifiers, Qt::NoModifier);
    // Shift applies to the next key alone, so the "a" after it carries no modifier. Key names in
    // braces are read in either case.
    const QList<ShellKey> keys = ParseShellKeys("+{tab}a~");
    ASSERT_EQ(keys.size(), 3);
    EXPECT_EQ(keys[0].modifiers, Qt::ShiftModifier);
    EXPECT_EQ(keys[1].text, "a");
    EXPECT_EQ(keys[1].modifiers, Qt::NoModifier);
    EXPECT_EQ(keys[2].key, Qt::Key_Return);
    // One bad piece empties the whole list: "a}" does not yield its valid "a".
    for (const char* bad : {"{NOSUCHKEY}", "{TAB", "+", "a}"}) EXPECT_TRUE(ParseShellKeys(bad).isEmpty()) << bad;
}

TEST(WindowEffectRules, ShadeCopiesAtOffsetAndAndsWithShade) {
    QImage target(4, 4, QImage::Format_RGB32);
    target.fill(qRgb(255, 255, 255));
    QImage source(4, 4, QImage::Format_RGB32);
    source.fill(qRgb(200, 100, 50));
    // Moved up by two, the four-row source covers target rows 0 and 1 only. There 200, 100, 50
    // combine bit by bit with 100 to 64, 100, 32.
    const QImage out = ShadeImage(target, source, 0, -2, QColor(100, 100, 100));
    EXPECT_EQ(out.pixel(0, 0), qRgb(200 & 100, 100 & 100, 50 & 100));
    EXPECT_EQ(out.pixel(0, 3), qRgb(100, 100, 100));  // below the shifted copy: the box's own white
}

TEST_F(WindowEffectsTest, TransparencyValuesAndOutOfRange) {
    QWidget w;
    w.resize(100, 100);
    w.show();
    EXPECT_EQ(SetTransparency(&w, 101), 1);
    EXPECT_EQ(SetTransparency(&w, -1), 1);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_EQ(SetTransparency(&w, 50), 0);
    // The tolerance is narrow enough to tell 128 / 255 (0.50196) from a plain 0.5.
    EXPECT_NEAR(w.windowOpacity(), 128 / 255.0, 1e-3);
    const QRect before = w.geometry();
    EXPECT_EQ(SetTransparency(&w, 100), 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 0.0);
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.geometry(), before);
    EXPECT_EQ(SetTransparency(&w, 0), 0);
    EXPECT_DOUBLE_EQ(w.windowOpacity(), 1.0);
    EXPECT_EQ(SetTransparency(nullptr, 50), 2);
}

TEST_F(WindowEffectsTest, FormRoundMasksRoundedRectangle) {
    QWidget w;
    w.resize(400, 200);  // 6 000 x 3 000 twips at 15 twips per pixel
    FormRound(&w, 11);
    const QRegion mask = w.mask();
    EXPECT_EQ(mask.boundingRect(), QRect(0, 0, 401, 201));
    EXPECT_TRUE(mask.contains(QPoint(200, 100)));
    for (const QPoint corner : {QPoint(0, 0), QPoint(400, 0), QPoint(0, 200), QPoint(400, 200)})
        EXPECT_FALSE(mask.contains(corner)) << corner.x() << "," << corner.y();
    // Only the corners are cut: the middle of an edge and a point just inside a corner stay in the
    // mask.
    EXPECT_TRUE(mask.contains(QPoint(200, 0)));
    EXPECT_TRUE(mask.contains(QPoint(0, 100)));
    EXPECT_TRUE(mask.contains(QPoint(5, 5)));
}

TEST_F(WindowEffectsTest, FormRoundFailureLogsAndKeepsShape) {
    FormRound(nullptr, 11);
    EXPECT_TRUE(mainLog().contains("E)lib_Form->FormRound[Erl:=1](Eno:=91)Object variable or With block variable not set"))
        << mainLog().toStdString();

    QWidget w;
    w.resize(100, 50);
    // A small mask is set beforehand, so that a shape left alone differs from one that was
    // cleared.
    w.setMask(QRegion(0, 0, 10, 10));
    g_Screen.g_TwipsPerPixelX = 0;
    FormRound(&w, 7);
    EXPECT_EQ(w.mask(), QRegion(0, 0, 10, 10));
    EXPECT_TRUE(mainLog().contains("E)lib_Form->FormRound[Erl:=1](Eno:=11)"));
}

TEST_F(WindowEffectsTest, TopMostBandOnAndOffKeepsWindowShown) {
    QWidget w;
    w.show();
    EXPECT_TRUE(SetTopMost(&w));
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // Qt hides a window whose flags change, so the call has to show it again.
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(SetNoTopMost(&w));
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.isVisible());
    EXPECT_FALSE(SetTopMost(nullptr));
}

TEST_F(WindowEffectsTest, ShadowShadesGrabOfOwnWindowAndWritesDefaultBack) {
    QWidget w;
    w.resize(120, 80);
    w.setAutoFillBackground(true);
    QPalette pal = w.palette();
    pal.setColor(QPalette::Window, QColor(200, 100, 50));
    w.setPalette(pal);
    QLabel box(&w);
    box.setGeometry(0, 0, 120, 80);
    box.hide();
    w.show();

    // The shade is passed by reference: black comes back as grey 128, while the 100 grey below
    // stays as given.
    QColor shade(0, 0, 0);
    ShowShadow(&box, shade, 0, 0);
    EXPECT_EQ(shade, QColor(128, 128, 128));
    EXPECT_TRUE(box.isVisible());
    const QImage shaded = box.pixmap().toImage();
    ASSERT_EQ(shaded.size(), QSize(120, 80));
    EXPECT_EQ(shaded.pixel(60, 40), qRgb(200 & 128, 100 & 128, 50 & 128));

    box.hide();
    QColor board(100, 100, 100);
    ShowShadow(&box, board, 0, 0);
    EXPECT_EQ(board, QColor(100, 100, 100));
    EXPECT_EQ(box.pixmap().toImage().pixel(10, 10), qRgb(200 & 100, 100 & 100, 50 & 100));
}

// A board inside the main window: the backdrop copies the board alone, never another page
// of the main window that lies over part of it, and goes with its scope.
TEST_F(WindowEffectsTest, ABackdropCopiesItsOwnWindowOnly) {
    const auto filled = [](QWidget* w, const QColor& colour) {
        w->setAutoFillBackground(true);
        QPalette pal = w->palette();
        pal.setColor(QPalette::Window, colour);
        w->setPalette(pal);
    };
    QWidget main;
    main.resize(200, 100);
    QWidget board(&main);
    board.setGeometry(0, 0, 200, 100);
    filled(&board, QColor(255, 255, 255));
    QWidget page(&main);
    page.setGeometry(100, 0, 100, 100);
    filled(&page, QColor(255, 0, 0));
    main.show();
    {
        const ShadowBackdrop backdrop(&board);
        QLabel* box = board.findChild<QLabel*>();
        ASSERT_NE(box, nullptr);
        EXPECT_TRUE(box->isVisible());
        EXPECT_EQ(box->geometry(), board.rect());
        const QImage shaded = box->pixmap().toImage();
        EXPECT_EQ(shaded.pixel(50, 50), qRgb(100, 100, 100));
        // The page covers this point. Had its red been copied, the result would be 100, 0, 0.
        EXPECT_EQ(shaded.pixel(150, 50), qRgb(100, 100, 100));
    }
    // No event loop runs between the end of the scope and this line, so the label must be deleted
    // at once, not posted for later.
    EXPECT_EQ(board.findChild<QLabel*>(), nullptr);
}

TEST_F(WindowEffectsTest, TabKeyMovesFocusToNextWidget) {
    QWidget w;
    auto* layout = new QVBoxLayout(&w);
    auto* first = new QLineEdit(&w);
    auto* second = new QLineEdit(&w);
    layout->addWidget(first);
    layout->addWidget(second);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    first->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), first);

    SendKeysShell("{TAB}", false);  // posted: handled once events are processed
    EXPECT_EQ(QApplication::focusWidget(), first);
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), second);

    SendKeysShell("+{TAB}", true);
    EXPECT_EQ(QApplication::focusWidget(), first);

    SendKeysShell("{NOSUCHKEY}", true);  // not key notation: nothing happens
    EXPECT_EQ(QApplication::focusWidget(), first);
    EXPECT_TRUE(first->text().isEmpty());
}

TEST_F(WindowEffectsTest, ComboDropsDownRowsAndStaysInPlace) {
    QWidget w;
    QComboBox combo(&w);
    combo.setGeometry(30, 40, 150, 24);
    ComboDisplayNo2(&w, &combo, 20);
    EXPECT_EQ(combo.maxVisibleItems(), 20);
    EXPECT_EQ(combo.geometry(), QRect(30, 40, 150, 24));

    ComboDisplayNo2(&w, &combo, -1);
    EXPECT_EQ(combo.maxVisibleItems(), 20);
    EXPECT_TRUE(mainLog().contains("e)lib_combo_list->ComboDisplayNo2[4](5)"));

    ComboDisplayNo2(&w, nullptr, 13);
    // The count covers the whole log of this test, including the line the -1 call left.
    EXPECT_EQ(mainLog().count("e)lib_combo_list->ComboDisplayNo2["), 5);
}

}  // namespace window_effects_test
