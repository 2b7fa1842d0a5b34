#include "common/background.h"
#include "analysis/stats_queries.h"
#include "analysis/ui/frm_stats.h"
#include "common/ui/child_form.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "customer/ui/frm_customer_voice_answer.h"
#include "customer/ui/frm_seller_code.h"
#include "fake_server/endpoints_store_days.h"
#include "menu_settings/ui/frm_menu_category.h"
#include "menu_settings/ui/frm_menu_list.h"
#include "menu_settings/ui/frm_menu_options.h"
#include "menu_settings/ui/frm_menu_order.h"
#include "menu_settings/ui/frm_menu_recommended.h"
#include "menu_settings/ui/frm_menu_settings.h"
#include "menu_settings/ui/window_frame.h"
#include "messaging/ui/frm_event_notice.h"
#include "messaging/ui/frm_message_composer.h"
#include "orders/delivery/ui/frm_delivery_address_search.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/delivery/ui/frm_delivery_entry.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/ui/frm_reservation_entry.h"
#include "orders/reservation/ui/frm_reservation_history.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "pickers/ui/comment_editor.h"
#include "pickers/ui/comment_picker.h"
#include "pickers/ui/menu_picker_main.h"
#include "pickers/ui/menu_select_sub.h"
#include "points/ui/frm_member_saving_use.h"
#include "settings/ui/frm_manager_app_approval.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/waiting_settings.h"
#include "support/english_words.h"
#include "support/event_counter.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QDeadlineTimer>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace window_layout_test {

// Widgets drawn over others on purpose, by object name (a name ending in "*" stands for every
// name it begins with). Each pair is one overlay a window means to show.
const std::pair<const char*, const char*> kIntendedOverlays[] = {
    // The frame line drawn around the statistics list.
    {"BD_0", "SPR_0"},
    // The menu picker's list-scrolling arrow reaches under the idle-time count; both stand
    // on the window's picture where it draws them apart.
    {"CmdLabel3", "ssp타이머"},
};

bool NameMatches(const QString& name, const char* pattern) {
    const QString p = QString::fromUtf8(pattern);
    return p.endsWith(u'*') ? name.startsWith(p.chopped(1)) : name == p;
}

bool IntendedOverlay(const QWidget* a, const QWidget* b) {
    for (const auto& [x, y] : kIntendedOverlays)
        if ((NameMatches(a->objectName(), x) && NameMatches(b->objectName(), y)) ||
            (NameMatches(a->objectName(), y) && NameMatches(b->objectName(), x)))
            return true;
    return false;
}

// A plain backdrop: a frame or a label with neither text nor input, which windows put behind
// a group of controls (a border, a skin picture, a coloured panel). Controls standing inside
// one overlap it by design.
bool Backdrop(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->text().isEmpty();
    return w->metaObject() == &QFrame::staticMetaObject || w->metaObject() == &QWidget::staticMetaObject;
}

// Qt's own composite widgets lay out their insides themselves.
bool QtComposite(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QComboBox*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollBar*>(w);
}

QString Describe(const QWidget* w) {
    QString text;
    if (auto* l = qobject_cast<const QLabel*>(w)) text = l->text();
    if (auto* b = qobject_cast<const QAbstractButton*>(w)) text = b->text();
    const QString name = w->objectName().isEmpty() ? QString::fromUtf8(w->metaObject()->className()) : w->objectName();
    return text.isEmpty() ? name : name + QStringLiteral(" \"") + text + u'"';
}

// The width a button's or label's text takes on one line, widest line of several.
int TextWidth(const QWidget* w, QString text) {
    text.remove(u'&');
    int widest = 0;
    for (const QString& line : text.split(u'\n')) widest = std::max(widest, w->fontMetrics().horizontalAdvance(line));
    return widest;
}

// The room a widget gives its text.
int TextRoom(const QWidget* w) {
    if (auto* l = qobject_cast<const QLabel*>(w)) return l->contentsRect().width() - 2 * l->margin();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
        QStyleOptionButton o;
        o.initFrom(w);
        const QStyle::SubElement e = qobject_cast<const QCheckBox*>(w) ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents;
        return w->style()->subElementRect(e, &o, w).width();
    }
    return w->width() - 4;
}

QStringList TextFaults(QWidget* top, QWidget* parent) {
    QStringList faults;
    for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisibleTo(top)) continue;
        QString text;
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (!l->wordWrap() && l->pixmap().isNull() && !Qt::mightBeRichText(l->text())) text = l->text();
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            text = b->text();
        }
        if (!text.isEmpty() && TextWidth(w, text) > TextRoom(w))
            faults << QStringLiteral("%1: \"%2\" needs %3 px, has %4").arg(Describe(w), text).arg(TextWidth(w, text)).arg(TextRoom(w));
        // Lines of a caption one under the other: each needs the font's height.
        const int lines = int(text.count(u'\n')) + 1;
        if (lines > 1 && lines * w->fontMetrics().height() > w->height())
            faults << QStringLiteral("%1: %2 lines need %3 px high, has %4")
                          .arg(Describe(w))
                          .arg(lines)
                          .arg(lines * w->fontMetrics().height())
                          .arg(w->height());
        if (!QtComposite(w)) faults << TextFaults(top, w);
    }
    return faults;
}

QStringList OverlapFaults(QWidget* top, QWidget* parent) {
    QStringList faults;
    QList<QWidget*> shown;
    for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!w->isWindow() && w->isVisibleTo(top) && !w->testAttribute(Qt::WA_TransparentForMouseEvents)) shown << w;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        for (qsizetype j = i + 1; j < shown.size(); ++j) {
            QWidget* a = shown[i];
            QWidget* b = shown[j];
            const QRect both = a->geometry() & b->geometry();
            // Frames that share a border line (up to 3 px) draw one line, not an overlap.
            if (both.isEmpty() || std::min(both.width(), both.height()) <= 3 || IntendedOverlay(a, b)) continue;
            if ((Backdrop(a) && a->geometry().contains(b->geometry())) || (Backdrop(b) && b->geometry().contains(a->geometry())))
                continue;
            faults << QStringLiteral("%1 and %2 overlap in %3,%4 %5x%6")
                          .arg(Describe(a), Describe(b))
                          .arg(both.x())
                          .arg(both.y())
                          .arg(both.width())
                          .arg(both.height());
        }
        if (!QtComposite(shown[i])) faults << OverlapFaults(top, shown[i]);
    }
    return faults;
}

// A grid that shows row headings names them in its corner; the boards' lists and the
// seller-code window's rewards table paint their headings their own way and name no corner.
QStringList CornerFaults(QWidget* window) {
    QStringList faults;
    if (dynamic_cast<BoardForm*>(window) || window->objectName() == QStringLiteral("frm셀러코드")) return faults;
    for (Grid* g : window->findChildren<Grid*>())
        if (g->isVisibleTo(window) && !g->verticalHeader()->isHidden() && g->columnHeading(0, 1).isEmpty())
            faults << Describe(g) + QStringLiteral(": no corner heading");
    return faults;
}

// Widgets that lie past their window's edge on purpose: the window and the widget as the
// faults describe it.
const std::pair<const char*, const char*> kIntendedCuts[] = {
    // The category window's close button stands below its bottom edge, out of sight; the
    // window closes by its title's close mark.
    {"frm메뉴설정_대분류", "CMD \"닫  기\""},
    // The message settings page keeps its points group below the page, out of sight.
    {"frm설정_문자카톡", "frLayer_4"},
    // The option dialog keeps the item's first info text right of its edge, out of sight.
    {"frmMenuSelectSubB", "메뉴구성*"},
    // Its option groups stand side by side past the strip's right edge; the arrows page them.
    {"frmMenuSelectSubB", "picList"},
};

bool IntendedCut(const QWidget* top, const QWidget* w) {
    for (const auto& [window, widget] : kIntendedCuts)
        if (top->objectName() == QString::fromUtf8(window) && NameMatches(Describe(w), widget)) return true;
    return false;
}

// A widget reaching past its parent's edge is cut there (a margin of 2 px for frame lines).
QStringList CutFaults(QWidget* top, QWidget* parent) {
    QStringList faults;
    const QRect room = parent->rect().adjusted(-2, -2, 2, 2);
    for (QWidget* w : parent->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (w->isWindow() || !w->isVisibleTo(top)) continue;
        if (!room.contains(w->geometry()) && !IntendedCut(top, w))
            faults << QStringLiteral("%1 is cut by the edge of %2 (%3,%4 %5x%6 in %7x%8)")
                          .arg(Describe(w), Describe(parent))
                          .arg(w->x())
                          .arg(w->y())
                          .arg(w->width())
                          .arg(w->height())
                          .arg(parent->width())
                          .arg(parent->height());
        if (!QtComposite(w)) faults << CutFaults(top, w);
    }
    return faults;
}

// A grid whose columns are wider than the grid shows its last columns cut; the lists of the
// windows named here carry more columns than the window is wide and scroll sideways on purpose.
const char* const kSidewaysGrids[] = {
    // The takeout and reservation boards: their columns' widths add up past the window's.
    "frm포장",
    "frm예약",
    // The full menu list and the statistics list hold more columns than any screen shows.
    "frm메뉴설정_전체리스트",
    "frm통계",
};

QStringList GridWidthFaults(QWidget* window) {
    QStringList faults;
    for (const char* name : kSidewaysGrids)
        if (NameMatches(window->objectName(), name)) return faults;
    for (Grid* g : window->findChildren<Grid*>()) {
        const int columns = g->horizontalHeader()->length();
        const int room = g->viewport()->width();
        if (g->isVisibleTo(window) && columns > room)
            faults << QStringLiteral("%1: columns take %2 px, the grid shows %3").arg(Describe(g)).arg(columns).arg(room);
    }
    return faults;
}

// A grid cell cuts a word that is wider than its column ("휴무일" shown as "휴…"); longer texts
// wrap at their spaces.
QStringList GridCellFaults(QWidget* window) {
    QStringList faults;
    // The full menu list gives each of its many columns only the width of its usual texts.
    if (window->objectName() == QStringLiteral("frm메뉴설정_전체리스트")) return faults;
    for (Grid* g : window->findChildren<Grid*>()) {
        if (!g->isVisibleTo(window) || !g->model()) continue;
        const QAbstractItemModel* m = g->model();
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
                const QModelIndex at = m->index(r, c);
                const QVariant font = m->data(at, Qt::FontRole);
                const QFontMetrics metrics(font.isValid() ? font.value<QFont>() : g->font());
                for (const QString& word : m->data(at).toString().split(QRegularExpression(QStringLiteral("\\s+")),
                                                                         Qt::SkipEmptyParts)) {
                    if (metrics.horizontalAdvance(word) + 4 > g->columnWidth(c))
                        faults << QStringLiteral("%1: \"%2\" cut in a column %3 px wide").arg(Describe(g), word).arg(g->columnWidth(c));
                }
            }
        }
    }
    return faults;
}

// A window's close mark shows something to click: its text, its picture, or the window's
// skin picture under it (none in the tests' program folder).
QStringList CloseMarkFaults(QWidget* window) {
    QStringList faults;
    for (QLabel* mark : window->findChildren<QLabel*>(QStringLiteral("lblTerminate")))
        if (mark->isVisibleTo(window) && mark->text().isEmpty() && mark->pixmap().isNull())
            faults << Describe(mark) + QStringLiteral(": no close mark to see");
    return faults;
}

QStringList LayoutFaults(QWidget* window) {
    ShootWindow(window, QStringLiteral("layout_") + window->objectName());
    QStringList faults = TextFaults(window, window) + OverlapFaults(window, window) + CornerFaults(window) +
                         CutFaults(window, window) + GridWidthFaults(window) + CloseMarkFaults(window) +
                         GridCellFaults(window);
    // A child window fills the main window's area: one that outgrows it is cut by the area.
    if (dynamic_cast<ChildForm*>(window) && window->size() != QSize(1022, 654))
        faults << QStringLiteral("grew to %1x%2, past the 1022x654 area").arg(window->width()).arg(window->height());
    for (QString& f : faults) f.prepend(window->objectName() + QStringLiteral(": "));
    return faults;
}

// Lets a window's opening work (its loads from the server) run to its end.
// The windows' loads ended (a board's wait picture is gone) and their paint went through.
void Settle() {
    WaitForBackgroundWork(30000);
    for (int i = 0; i < 20; ++i) QApplication::processEvents();
}

class WindowLayout : public FakeServerFolder {
protected:
    ScopedMessageBox boxes;
    // The main window's area that holds the child windows, at its size.
    QWidget area;

    void SetUp() override {
        FakeServerFolder::SetUp();
        // A weekly day off and a closure, so the settings page's lists show their reasons.
        server.withStore([](FakeStore& s) {
            StoreDaysFake(s).holidays = {{"101", "holiday", "휴무일", "0", "월", "", "", ""},
                                         {"102", "add", "조기종료", "", "", "09:00", "18:00", "20261214"}};
        });
        area.setGeometry(0, 0, 1022, 654);
        area.show();
        SetChildFormArea(&area);
    }

    template <class T>
    void check(T* w, QStringList& faults) {
        if constexpr (requires { w->m_FirstActivated; }) w->m_FirstActivated = true;
        w->show();
        Settle();
        faults << LayoutFaults(w);
        w->close();
        Settle();
    }
    template <class T, class... Args>
    void checkDialog(QStringList& faults, Args&&... args) {
        std::unique_ptr<T> w(new T(std::forward<Args>(args)...));
        check(w.get(), faults);
    }
};

// Every window the main window opens from its table, at the size it gives itself.
TEST_F(WindowLayout, WindowsOfTheTableShowEveryTextWholeAndNothingOverlaps) {
    QStringList faults;
    QStringList covered;
    for (const WindowEntry* e : RegisteredWindows()) {
        QWidget* w = e->open();
        covered << w->objectName();
        if (auto* child = dynamic_cast<ChildForm*>(w)) {
            child->m_FirstActivated = true;
            child->show();
            child->Form_Activate();
        } else {
            check(w, faults);
            e->unload();
            Settle();
            continue;
        }
        Settle();
        faults << LayoutFaults(w);
        e->unload();
        Settle();
    }
    // What this test covers: a window added to the table is added here too.
    const QStringList kTableWindows{
        "frmNuv문자내역", "frmO프린터설정", "frm고객의소리", "frm메뉴설정", "frm배달",      "frm설정_기본",
        "frm설정_문자카톡", "frm설정_배달", "frm설정_예약",  "frm설정_웨이팅", "frm설정_포장", "frm셀러코드",
        "frm예약",        "frm웨이팅",     "frm즉시문자",    "frm포장"};
    covered.sort();
    QStringList expected = kTableWindows;
    expected.sort();
    EXPECT_EQ(covered.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
}

// The dialogs the boards, the entry and detail dialogs and the menu editor open, the menu
// picker's count and option dialogs, and the event-notice editor that no window opens.
TEST_F(WindowLayout, DialogsShowEveryTextWholeAndNothingOverlaps) {
    QStringList faults;
    checkDialog<frm포장_수기등록>(faults);
    checkDialog<frm배달_수기등록>(faults);
    checkDialog<frm예약_수기등록>(faults);
    checkDialog<frm웨이팅_수기등록>(faults);
    checkDialog<frm포장_수정>(faults);
    checkDialog<frm배달_수정>(faults);
    checkDialog<frm예약_수정>(faults);
    checkDialog<frm웨이팅_수정>(faults);
    checkDialog<frm웨이팅_수정2>(faults);
    checkDialog<frm배달_주소검색>(faults);
    checkDialog<frm예약_수정내역>(faults);
    checkDialog<frm통계>(faults);
    checkDialog<frmMemberSavingUSE>(faults, QStringLiteral("포장"));
    checkDialog<frmMenuSelectMain>(faults);
    checkDialog<frmMenuSelectSubA>(faults);
    checkDialog<frmMenuSelectSubB>(faults);
    checkDialog<frmCommentLoading>(faults, QStringLiteral("포장"), QStringLiteral("상용구 (취소)"), nullptr);
    checkDialog<frmComment>(faults, QStringLiteral("포장"), QStringLiteral("상용구 관리 (포장)"), nullptr);
    checkDialog<frm메뉴설정_대분류>(faults);
    checkDialog<frm메뉴설정_대분류_순서변경>(faults);
    checkDialog<frm메뉴설정_순서변경>(faults);
    checkDialog<frm메뉴설정_추천메뉴>(faults);
    checkDialog<frm메뉴설정_옵션메뉴>(faults);
    checkDialog<frm메뉴설정_전체리스트>(faults);
    checkDialog<frm관리자용앱_승인>(faults);
    checkDialog<frmNuv문자전송>(faults);
    checkDialog<frm고객의소리_답변>(faults);
    checkDialog<frm이벤트공지>(faults, &area);
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
}

// A file chooser's list once it shows the folder's files with their details: its headings and
// every cell must be Korean (the folder's own file names and formats aside), and no size, type
// or date may be wider than its column. `open` runs the chooser's command; the chooser is
// cancelled once read.
QStringList FileChooserFaults(const QString& chooser, const std::function<void()>& open, int files) {
    QStringList faults;
    bool seen = false;
    QTimer poll;
    poll.setInterval(20);
    QDeadlineTimer bound(20000);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (seen || !dialog || !dialog->isVisible()) return;
        auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        const QAbstractItemModel* model = view ? view->model() : nullptr;
        if (!model) return;
        const QModelIndex root = view->rootIndex();
        // The file model reads the folder and then each file's details on a thread of its own.
        bool ready = model->rowCount(root) >= files;
        for (int r = 0; ready && r < model->rowCount(root); ++r)
            ready = !model->index(r, 2, root).data().toString().isEmpty() && !model->index(r, 3, root).data().toString().isEmpty();
        if (!ready && !bound.hasExpired()) return;
        seen = true;
        if (!ready) faults << chooser + QStringLiteral(": the folder's files and their details never showed");
        ShootWindow(dialog, QStringLiteral("chooser_") + chooser);
        QStringList texts;
        for (int c = 0; c < model->columnCount(root); ++c) texts << model->headerData(c, Qt::Horizontal).toString();
        const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
        for (int r = 0; r < model->rowCount(root); ++r) {
            for (int c = 0; c < model->columnCount(root); ++c) {
                const QString text = model->index(r, c, root).data().toString();
                texts << text;
                if (c > 0 && view->fontMetrics().horizontalAdvance(text) + 2 * margin > view->columnWidth(c))
                    faults << QStringLiteral("%1: \"%2\" cut in a column %3 px wide").arg(chooser, text).arg(view->columnWidth(c));
            }
        }
        // The folder's pictures are named by their formats; those are no words to translate.
        static const QRegularExpression formats(QStringLiteral("\\b(png|jpg)\\b"), QRegularExpression::CaseInsensitiveOption);
        for (QString& t : texts) t.remove(formats);
        for (const QString& w : EnglishWords(texts)) faults << chooser + QStringLiteral(": ") + w;
        dialog->reject();
    });
    poll.start();
    open();
    if (!seen) faults << chooser + QStringLiteral(": no file chooser opened");
    return faults;
}

// The four file choosers: the menu picture, the store logo, the saved QR code and the event
// notice's picture, each opened by its window's own command over a folder of pictures.
TEST_F(WindowLayout, FileChoosersListTheirFilesInKoreanWithEveryValueWhole) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QImage picture(400, 267, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 40));
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("김밥.png"))));
    ASSERT_TRUE(picture.save(folder.filePath(QStringLiteral("로고.jpg"))));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("사진")));
    const QString home = QDir::currentPath();
    QDir::setCurrent(folder.path());
    g_Shell.g_StoreNo = QStringLiteral("1");

    QStringList faults;
    faults << FileChooserFaults(QStringLiteral("메뉴사진"), [] { Form<frm메뉴설정>()->기본이미지_설정(); }, 3);
    UnloadForm<frm메뉴설정>();
    faults << FileChooserFaults(QStringLiteral("로고"), [] { Form<frm설정_기본>()->로고_불러오기(); }, 3);
    UnloadForm<frm설정_기본>();
    // The QR code is saved as a PNG picture: the JPG picture is not listed.
    faults << FileChooserFaults(QStringLiteral("QR저장"), [] { Form<frm셀러코드>()->큐알코드_저장(); }, 2);
    UnloadForm<frm셀러코드>();
    faults << FileChooserFaults(QStringLiteral("공지사진"), [this] { frm이벤트공지(&area).Open_이미지(); }, 3);
    Settle();
    QDir::setCurrent(home);
    EXPECT_EQ(faults.join(u'\n').toStdString(), "");
}

// The statistics window's six figures with the numbers of a busy store.
TEST_F(WindowLayout, TheStatisticsFiguresShowWholeWithLargeNumbers) {
    VisitSearch search;
    search.regular = 123456;
    search.associateFigure = 98765;
    search.base = 7580;
    search.visitTotal = 13826;
    search.newCount = 12345;
    search.returningCount = 99999;
    std::unique_ptr<frm통계> stats(new frm통계(nullptr));
    const std::array<StatsFigure, 6> figures = StatsFigures(search);
    for (int i = 0; i < 6; ++i) stats->lblNO[i]->setText(figures[size_t(i)].caption);
    stats->lblNO[2]->setText(QStringLiteral("123,456 명"));
    stats->show();
    Settle();
    EXPECT_EQ(LayoutFaults(stats.get()).join(u'\n').toStdString(), "");
}

// The waiting board in seat mode, where the hint stands in for the wider "입장완료".
TEST_F(WindowLayout, TheWaitingBoardInSeatModeFitsItsBottomRow) {
    kWaittingTableYN.write(QStringLiteral("Y"));
    frm웨이팅* board = Form<frm웨이팅>();
    board->m_FirstActivated = true;
    board->show();
    board->Form_Activate();
    Settle();
    ASSERT_TRUE(board->Label29->isVisibleTo(board));
    EXPECT_EQ(LayoutFaults(board).join(u'\n').toStdString(), "");
    UnloadForm<frm웨이팅>();
    Settle();
}

// A child window paints all of itself, so the windows under it in the child area (in link mode
// the four boards lie one over the other) are not painted at all; what shows is its own
// background, not the area's.
TEST_F(WindowLayout, AChildWindowKeepsTheWindowsUnderItFromBeingPainted) {
    QPalette red = area.palette();
    red.setColor(QPalette::Window, Qt::red);
    area.setPalette(red);
    area.setAutoFillBackground(true);
    ChildForm under(QStringLiteral("under"), QStringLiteral("아래"), &area);
    ChildForm over(QStringLiteral("over"), QStringLiteral("위"), &area);
    under.show();
    over.show();
    over.raise();
    Settle();
    const EventCounter underPaints(&under, QEvent::Paint);
    const EventCounter overPaints(&over, QEvent::Paint);
    over.update();
    Settle();
    EXPECT_EQ(underPaints.count(), 0);
    EXPECT_GE(overPaints.count(), 1);
    EXPECT_EQ(area.grab().toImage().pixelColor(5, 640), QColor(Qt::white));
    over.hide();
    under.hide();
    Settle();
    EXPECT_EQ(area.grab().toImage().pixelColor(5, 640), QColor(Qt::red));
}

// A command that cannot be given looks so.
TEST(WindowLook, ADisabledPanelButtonIsDrawnGreyed) {
    PanelButton on(0, nullptr), off(1, nullptr);
    for (PanelButton* b : {&on, &off}) {
        b->setText(QStringLiteral("저 장"));
        b->setColours(Qt::white, QColor(0, 141, 238));
        b->resize(80, 30);
    }
    off.setEnabled(false);
    EXPECT_NE(on.grab().toImage().pixelColor(5, 15), off.grab().toImage().pixelColor(5, 15));
}

}  // namespace window_layout_test
