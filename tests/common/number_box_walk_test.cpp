// Every box staff type into, in every window of the window table and every dialog that one of
// their commands opens: a box whose text a request carries in a field the server keeps as a
// number must be a number box (the one rule for typed numbers), but for the boxes whose text
// goes to the server as typed by design, named below with the reason.
//
// The walk types a mark of its own (digits and a letter) into every box that is no number box,
// presses every command of the window, and walks each dialog as it opens; what the fake server
// received then tells which box reached which field (tests/fake_server/number_fields.h knows
// the server's numbers). A box that reached no request is named with the reason too, so a new
// box is either judged or looked at.
#include "common/background.h"
#include "common/server_request.h"
#include "common/timing.h"
#include "common/ui/child_form.h"
#include "common/ui/click_label.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "common/ui/user_request.h"
#include "orders/detail/ui/order_detail_form.h"
#include "common/ui/window_table.h"
#include "common/url_opener.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/number_fields.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "printing/printer_settings.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLineEdit>
#include <QValidator>
#include <QMap>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cctype>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>
#include <vector>

namespace number_box_walk_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// A window's name in the findings: its object name, else its class.
QString windowName(const QWidget* w) {
    if (!w->objectName().isEmpty()) return w->objectName();
    return QString::fromLatin1(typeid(*w).name());
}

// The widgets of a kind that belong to the window itself, not to a dialog it owns.
template <class T>
QList<T*> ownWidgets(QWidget* window) {
    QList<T*> out;
    for (T* w : window->findChildren<T*>())
        if (w->window() == window) out << w;
    return out;
}

// Names that tell the widgets of a window apart: the object name, and where several share one
// (or have none) their place among them.
template <class T>
QList<std::pair<QString, T*>> namedWidgets(const QList<T*>& widgets, const std::function<QString(T*)>& base) {
    QMap<QString, int> seen;
    QList<std::pair<QString, T*>> out;
    for (T* w : widgets) {
        const QString b = base(w);
        const int n = seen[b]++;
        out << std::pair<QString, T*>{n == 0 ? b : b + QStringLiteral("#%1").arg(n + 1), w};
    }
    return out;
}

bool isCellEditor(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (qobject_cast<const Grid*>(p) || qobject_cast<const QAbstractSpinBox*>(p) ||
            qobject_cast<const QComboBox*>(p))
            return true;
    return false;
}

// Boxes named with one reason, by window.
struct NamedBoxes {
    const char* window;
    std::vector<const char*> boxes;  // "*": every box of the window
    const char* reason;
};
using BoxTable = std::map<QString, const char*>;
BoxTable TableOf(std::initializer_list<NamedBoxes> groups) {
    BoxTable table;
    for (const NamedBoxes& g : groups)
        for (const char* box : g.boxes) table[u(g.window) + QLatin1Char('/') + u(box)] = g.reason;
    return table;
}

// The boxes that go to a number of the server unchecked, as their windows have always sent
// them: what staff type there is sent as typed.
const BoxTable& UncheckedBoxes() {
    static const BoxTable boxes = TableOf({
        {"frm포장", {"txt준비시간"}, "the preparation time is free text, sent exactly as typed"},
        {"frm웨이팅", {"txt준비시간"}, "the minutes per team go as typed, neither checked nor encoded"},
        {"frm설정_웨이팅", {"txt노쇼한계"}, "letters typed into the no-show limit go as typed"},
        {"frm메뉴설정_옵션메뉴",
         {"선택_최소갯수", "선택_최소갯수#2", "선택_최소갯수#3", "선택_최소갯수#4", "선택_최소갯수#5"},
         "an optional group's minimum is written as typed, without any test"},
    });
    return boxes;
}

// The boxes whose text no request carries ("window/*": every box of the window).
const BoxTable& BoxesNotSent() {
    static const BoxTable boxes = TableOf({
        {"frm즉시문자", {"txt주문코드"}, "the order link the load shows; a quick text copies it into the message"},
        {"frm즉시문자", {"txt문자1", "txt문자2", "txt문자3", "txt문자4"}, "a quick text, kept in the settings file"},
        {"frm설정_배달", {"txt동_0", "txt동_1"}, "a neighbourhood name that 추가 puts into the fee grid"},
        {"frm메뉴설정", {"txt이미지"}, "the item's picture name, which the picture commands read"},
        {"frm메뉴설정_추천메뉴", {"txt단어검색"}, "a search word that filters the list here"},
        {"frm메뉴설정_전체리스트", {"txt단어검색"}, "a search word that filters the list here"},
        {"frm메뉴설정_전체리스트", {"SPR_0[22]"}, "the cell between the sold-out times, shown only"},
        {"frm설정_기본",
         {"txt상호", "txt사업자번호", "txt업종", "txt전화번호", "txt휴대번호", "txt주소"},
         "store information that nothing stores or sends"},
        {"frm설정_기본",
         {"txt버튼표시_0", "txt버튼표시_1", "txt버튼표시_2", "txt버튼표시_3"},
         "a top button's caption, kept in the settings file"},
        {"frm설정_기본", {"txt페이게이트암호"}, "the cancel password, kept in the settings file for the cancellations"},
        {"frmO프린터설정", {"*"}, "the printer settings, kept in the settings file"},
        {"frm웨이팅_수정2", {"Text6"}, "the entry's phone as loaded; the edit does not send it"},
        // What the walk's typed words cannot reach: they find no address and no customer.
        {"frm배달_수기등록", {"*"}, "a registration needs an address chosen in the address search"},
        {"frm배달_수정", {"txt주소", "txt주소2"}, "the address edit needs an address chosen in the address search"},
        {"frm포장_수정",
         {"Text1"},
         "the message goes only while the order takes one; the walk sends it once the order is finished"},
        {"frm통계",
         {"txtSMS"},
         "the coupon message goes to customers of the start-up copy, of which the walk has none"},
    });
    return boxes;
}

// The reason a "window/box" is named in the table with, itself or by its window's "/*".
const char* NamedIn(const BoxTable& table, const QString& box) {
    if (const auto it = table.find(box); it != table.end()) return it->second;
    if (const auto it = table.find(box.section(QLatin1Char('/'), 0, 0) + u("/*")); it != table.end()) return it->second;
    return nullptr;
}
// A box the tables answer for: the walk need not reach it.
bool named(const QString& box) { return NamedIn(BoxesNotSent(), box) || NamedIn(UncheckedBoxes(), box); }

// A command of a window as the walk presses it. A state command chooses something (a tick, an
// option, an item of a short list); an action does something.
struct Command {
    QString key;
    bool state = false;
    QPointer<QWidget> widget;
    std::function<void()> press;
};

// A box the walk typed its mark into, and where its mark went.
struct MarkedBox {
    QString window;
    QString box;
    std::set<std::string> fields;        // "path field" of every request that carried the mark
    std::set<std::string> numberFields;  // those the server keeps as numbers
};

// What is left to do in a window, over all its openings.
struct WindowWork {
    QSet<QString> tried;           // commands pressed
    QSet<QString> beforeWriters;   // commands pressed once more, each followed by the writers
    bool choicesTogether = false;  // every choice pressed, then the writers
    QStringList writers;           // commands whose requests carried a mark of the window, in order
    QSet<QString> marks;           // the marks of its boxes
    bool pending = true;           // something was left when it last closed
    bool progressed = false;       // its last opening pressed something new
};

class Walk : public QObject {
public:
    explicit Walk(FakeServer& server) : m_server(server) { qApp->installEventFilter(this); }
    ~Walk() override { qApp->removeEventFilter(this); }

    // Opens the window of the table as the main window opens it and walks it, again while a
    // command closed it before its walk was done.
    void walkEntry(const WindowEntry* entry) {
        for (int opening = 0; opening < 40; ++opening) {
            QWidget* w = entry->open();
            if (!w) return;
            const QString name = windowName(w);
            if (auto* modal = qobject_cast<ModalForm*>(w)) {
                modal->m_FirstActivated = true;
                modal->exec();
            } else if (auto* child = qobject_cast<ChildForm*>(w)) {
                child->m_FirstActivated = true;
                child->show();
                child->raise();
                child->Form_Activate();
                settle(child);
                walkOpen(child);
            }
            entry->unload();
            settle(nullptr);
            const WindowWork& work = m_work[name];
            if (!work.pending || !work.progressed) return;
        }
    }

    bool eventFilter(QObject* o, QEvent* e) override {
        // A dialog kept between its openings (the menu picker) is walked, or closed, at each.
        auto* d = qobject_cast<QDialog*>(o);
        if (!d || !d->isWindow()) return false;
        if (e->type() == QEvent::Hide) d->setProperty("kvWalkShown", false);
        if (e->type() != QEvent::Show || e->spontaneous() || d->property("kvWalkShown").toBool()) return false;
        d->setProperty("kvWalkShown", true);
        // Many windows load inside their show; the walk starts once that show has returned, so
        // the event is delivered from here.
        auto opened = std::make_shared<bool>(false);
        dialogShown(d, opened);
        QCoreApplication::sendEvent(d, e);
        *opened = true;
        return true;
    }

    // Reads what the server received since the last look: where each mark went.
    void scan() {
        static const QRegularExpression mark(QStringLiteral("97\\d{4}"));
        const std::vector<FakeRequest> requests = m_server.requests();
        m_server.clearRequests();
        requestsSeen += int(requests.size());
        for (const FakeRequest& r : requests) {
            const auto note = [&](const std::string& field, const std::string& value, bool number) {
                for (auto m = mark.globalMatch(QString::fromStdString(value)); m.hasNext();) {
                    const auto it = marks.find(m.next().captured(0));
                    if (it == marks.end()) continue;
                    (number ? it->numberFields : it->fields).insert(r.path + " " + field);
                    // The command last pressed in the box's window sent it (or, for a dialog,
                    // ended it with what its opener then sent).
                    WindowWork& owner = m_work[it->window];
                    const QString writer = m_lastPressed.value(it->window);
                    if (!writer.isEmpty() && !owner.writers.contains(writer)) owner.writers << writer;
                }
            };
            for (const auto& [key, value] : r.fields) note(key, value, false);
            for (const NumberField& f : NumberFieldsOf(r)) note(f.name, f.value, true);
        }
    }

    QMap<QString, MarkedBox> marks;      // by mark
    QMap<QString, QString> numberBoxes;  // "window/box" → "" or what is wrong with the box
    QStringList walked;                  // windows, in the order walked
    QStringList stuck;                   // dialogs whose walk could not start
    int requestsSeen = 0;

private:
    struct Frame {
        QSet<QString> shown;  // dialogs shown while the command ran
    };

    // The walk of one open window: every action not pressed yet; then, while a box of it has
    // reached no request, each command (a choice, a tab) followed by the commands that sent
    // its other boxes. Returns when all is done or the window closed.
    void walkOpen(QWidget* window) {
        QPointer<QWidget> w(window);
        const QString name = windowName(window);
        if (!walked.contains(name)) walked << name;
        WindowWork& work = m_work[name];
        work.progressed = false;
        work.pending = true;
        QSet<QString> shownBefore;  // the commands in sight before the last press
        for (int presses = 0; presses < 400; ++presses) {
            if (!w || !w->isVisible()) return;
            const QList<Command> commands = commandsOf(w);
            // A panel that the last press opened is used before anything else closes it.
            const auto untried = [&](const Command& c) { return !c.state && !work.tried.contains(c.key) && usable(c); };
            auto next = std::find_if(commands.begin(), commands.end(),
                                     [&](const Command& c) { return untried(c) && !shownBefore.contains(c.key); });
            if (next == commands.end() || shownBefore.isEmpty())
                next = std::find_if(commands.begin(), commands.end(), untried);
            shownBefore.clear();
            for (const Command& c : commands)
                if (usable(c)) shownBefore.insert(c.key);
            if (next != commands.end()) {
                work.tried.insert(next->key);
                work.progressed = true;
                pressTracked(w, next->key);
                continue;
            }
            // Then, while a box of the window reached no request: each choice, and each command
            // that opened such a box to typing, followed by the commands that sent the others.
            if (unreached(work) && !work.writers.isEmpty()) {
                // All the choices at once first: most boxes need one choice each (an option
                // group made optional, a kind that shows its counts).
                if (!work.choicesTogether) {
                    work.choicesTogether = true;
                    work.progressed = true;
                    for (const Command& c : commands)
                        if (c.state && w && w->isVisible()) pressTracked(w, c.key);
                    for (const QString& writer : QStringList(work.writers))
                        if (w && w->isVisible()) pressTracked(w, writer);
                    continue;
                }
                // A box that no command was seen to open (the first of several tabs) may need any.
                bool unknownOpener = false;
                const QSet<QString> revealing = revealersOfUnreached(work, unknownOpener);
                auto before = std::find_if(commands.begin(), commands.end(), [&](const Command& c) {
                    return (c.state || unknownOpener || revealing.contains(c.key)) &&
                           !work.beforeWriters.contains(c.key) && usable(c);
                });
                if (before != commands.end()) {
                    const QString first = before->key;
                    work.beforeWriters.insert(first);
                    work.progressed = true;
                    pressTracked(w, first);
                    for (const QString& writer : QStringList(work.writers))
                        if (writer != first && w && w->isVisible()) pressTracked(w, writer);
                    continue;
                }
            }
            work.pending = false;
            return;
        }
    }

    static bool usable(const Command& c) { return c.widget && c.widget->isVisible() && c.widget->isEnabled(); }

    // The commands that opened a box of the window that reached no request to typing; `unknown`
    // is set for such a box that no command was seen to open.
    QSet<QString> revealersOfUnreached(const WindowWork& work, bool& unknown) const {
        QSet<QString> out;
        for (const QString& m : work.marks) {
            const MarkedBox& b = marks[m];
            const QString id = b.window + QLatin1Char('/') + b.box;
            if (!b.fields.empty() || !b.numberFields.empty() || named(id)) continue;
            const QStringList openers = m_revealers.value(id);
            unknown = unknown || openers.isEmpty();
            for (const QString& key : openers) out.insert(key);
        }
        return out;
    }

    bool unreached(const WindowWork& work) const {
        for (const QString& m : work.marks) {
            const MarkedBox& b = marks[m];
            if (b.fields.empty() && b.numberFields.empty() && !named(b.window + QLatin1Char('/') + b.box)) return true;
        }
        return false;
    }

    // Presses the command with the marks typed afresh, and presses it again while a dialog it
    // opened closed with work left that its last opening got on with.
    void pressTracked(QWidget* window, const QString& key) {
        QPointer<QWidget> w(window);
        const QString name = windowName(window);
        for (int again = 0; again < 40 && w && w->isVisible(); ++again) {
            const QSet<QString> openBefore = fill(w);
            const QList<Command> now = commandsOf(w);
            auto c = std::find_if(now.begin(), now.end(), [&](const Command& x) { return x.key == key; });
            if (c == now.end() || !usable(*c)) return;
            m_frames.push_back({});
            m_lastPressed[name] = key;
            c->press();
            settle(w);
            scan();
            const Frame frame = m_frames.back();
            m_frames.pop_back();
            // The boxes the command opened to typing (a panel, a choice that shows them).
            if (w && w->isVisible())
                for (const QString& box : fill(w, false))
                    if (!openBefore.contains(box) && !m_revealers[box].contains(key)) m_revealers[box] << key;
            bool pending = false;
            for (const QString& d : frame.shown) pending = pending || (m_work[d].pending && m_work[d].progressed);
            if (!pending) return;
        }
    }

    // A command is any widget that reports a click: the buttons, and the labels and panels
    // that the windows draw as buttons.
    static bool reportsClicks(const QWidget* w) {
        static QHash<const QMetaObject*, bool> known;
        const QMetaObject* m = w->metaObject();
        const auto it = known.constFind(m);
        if (it != known.constEnd()) return *it;
        bool clicks = false;
        for (int i = 0; i < m->methodCount() && !clicks; ++i) {
            const QMetaMethod method = m->method(i);
            clicks = method.methodType() == QMetaMethod::Signal && method.name() == "clicked";
        }
        known.insert(m, clicks);
        return clicks;
    }

    // A list and its parts (headings, corner) are pressed through the list's rows.
    static bool inItemView(const QWidget* w) {
        for (const QWidget* p = w; p; p = p->parentWidget())
            if (qobject_cast<const QAbstractItemView*>(p)) return true;
        return false;
    }

    // A press and release in the middle of the widget, as staff click.
    static void mouseClick(QWidget* w) {
        QPointer<QWidget> p(w);
        const QPointF at = QRectF(w->rect()).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        if (!p) return;
        QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QApplication::sendEvent(w, &release);
    }

    static QList<Command> commandsOf(QWidget* window) {
        QList<Command> out;
        QList<QWidget*> clickable;
        for (QWidget* w : ownWidgets<QWidget>(window))
            if (qobject_cast<QComboBox*>(w) || (!inItemView(w) && reportsClicks(w))) clickable << w;
        const auto named = namedWidgets<QWidget>(clickable, [](QWidget* w) {
            const auto* b = qobject_cast<QAbstractButton*>(w);
            const auto* l = qobject_cast<QLabel*>(w);
            return QStringLiteral("%1 %2 \"%3\"")
                .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                     b   ? b->text()
                     : l ? l->text()
                         : QString());
        });
        // What closes the window comes last: a dialog that opens once (the points dialog after
        // a payment) would otherwise end before the rest of it was pressed.
        const auto closes = [](const QWidget* w) {
            const auto* l = qobject_cast<const QLabel*>(w);
            return w->objectName().contains(u("Terminate")) || w->objectName().endsWith(u("Close")) ||
                   (l && l->text() == u("✕"));
        };
        QList<std::pair<QString, QWidget*>> ordered;
        for (const auto& c : named)
            if (!closes(c.second)) ordered << c;
        for (const auto& c : named)
            if (closes(c.second)) ordered << c;
        for (const auto& [key, w] : ordered) {
            QPointer<QWidget> p(w);
            if (auto* combo = qobject_cast<QComboBox*>(w)) {
                // A short list of choices; the hours and minutes lists are left as they are.
                if (combo->count() > 8) continue;
                for (int i = 0; i < combo->count(); ++i)
                    out << Command{key + QStringLiteral(" item %1").arg(i), true, p, [combo, i] {
                                       combo->setCurrentIndex(i);
                                       Q_EMIT combo->activated(i);
                                   }};
                continue;
            }
            const bool state = qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w);
            out << Command{key, state, p, [p] {
                               if (auto* b = qobject_cast<QAbstractButton*>(p.data()))
                                   b->click();
                               else if (p)
                                   mouseClick(p);
                           }};
        }
        // The rows of a list: a click selects one, a double click opens it.
        const auto grids = namedWidgets<Grid>(ownWidgets<Grid>(window),
                                              [](Grid* g) { return QStringLiteral("grid %1").arg(g->objectName()); });
        for (const auto& [key, g] : grids) {
            QPointer<Grid> p(g);
            for (int col = 1; g->maxRows() >= 1 && col <= g->maxCols(); ++col) {
                if (g->isColumnHidden(col - 1)) continue;
                out << Command{key + QStringLiteral(" click %1").arg(col), false, QPointer<QWidget>(g), [p, col] {
                                   if (p && p->maxRows() >= 1) Q_EMIT p->cellClicked(col, 1);
                               }};
            }
            for (int row = 1; row <= std::min(g->maxRows(), 10); ++row)
                out << Command{key + QStringLiteral(" double click %1").arg(row), false, QPointer<QWidget>(g),
                               [p, row] {
                                   if (p && p->maxRows() >= row) Q_EMIT p->cellDoubleClicked(1, row);
                               }};
        }
        return out;
    }

    QString markFor(const QString& window, const QString& box) {
        const QString id = window + QLatin1Char('/') + box;
        auto it = m_markOf.find(id);
        if (it != m_markOf.end()) return *it;
        const QString mark = QStringLiteral("97%1").arg(m_markOf.size() + 1, 4, 10, QLatin1Char('0'));
        m_markOf.insert(id, mark);
        marks.insert(mark, {window, box, {}, {}});
        m_work[window].marks.insert(mark);
        return mark;
    }

    static void typeOver(QWidget* box, const QString& text) {
        if (auto* line = qobject_cast<QLineEdit*>(box)) {
            line->selectAll();
            line->del();
            QTest::keyClicks(line, text);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(box)) {
            plain->selectAll();
            QTest::keyClick(plain, Qt::Key_Delete);
            QTest::keyClicks(plain, text);
        }
    }

    // Types each box's mark over what it holds; a number box keeps what it holds, and is tried
    // once with a text it must keep as typed (a box that drops what staff type says nothing).
    // The boxes staff can type into now, by "window/box"; with type false only those.
    QSet<QString> fill(QWidget* window, bool type = true) {
        QSet<QString> open;
        const QString name = windowName(window);
        QList<QWidget*> boxes;
        for (QLineEdit* b : ownWidgets<QLineEdit>(window))
            if (!isCellEditor(b)) boxes << b;
        for (QPlainTextEdit* b : ownWidgets<QPlainTextEdit>(window)) boxes << b;
        const auto named = namedWidgets<QWidget>(boxes, [](QWidget* b) {
            return b->objectName().isEmpty()
                       ? QStringLiteral("<%1>").arg(QString::fromLatin1(b->metaObject()->className()))
                       : b->objectName();
        });
        for (const auto& [boxName, b] : named) {
            if (!b->isVisible() || !b->isEnabled()) continue;
            auto* line = qobject_cast<QLineEdit*>(b);
            auto* plain = qobject_cast<QPlainTextEdit*>(b);
            if ((line && line->isReadOnly()) || (plain && plain->isReadOnly())) continue;
            const QString id = name + QLatin1Char('/') + boxName;
            open.insert(id);
            if (!type) continue;
            if (line && IsNumberBox(line)) {
                if (!numberBoxes.contains(id)) numberBoxes.insert(id, refusals(line));
                // An empty one gets a number, so a command that needs one (a count of persons)
                // still goes.
                if (line->text().isEmpty()) typeOver(line, u("1"));
                continue;
            }
            // A box that still holds its mark keeps it: typing costs, and the mark is the same.
            const QString mark = markFor(name, boxName) + u("z");
            if ((line ? line->text() : plain->toPlainText()) != mark) typeOver(b, mark);
        }
        for (const auto& [gridName, g] :
             namedWidgets<Grid>(ownWidgets<Grid>(window), [](Grid* g) { return g->objectName(); })) {
            if (!g->isVisible() || !g->isEnabled() || g->rowSelectMode() || g->maxRows() < 1 ||
                g->editTriggers() == QAbstractItemView::NoEditTriggers)
                continue;
            for (int col = 1; col <= g->maxCols(); ++col) {
                const QModelIndex at = g->model()->index(0, col - 1);
                if (g->isColumnHidden(col - 1) || !(g->model()->flags(at) & Qt::ItemIsEditable)) continue;
                if (g->columnStyle(col).type() != GridCellType::EditText) continue;
                const QString heading = g->columnHeading(col).trimmed();
                const QString cell = gridName + (heading.isEmpty() ? QStringLiteral("[%1]").arg(col)
                                                                   : QStringLiteral("[%1 %2]").arg(col).arg(heading));
                open.insert(name + QLatin1Char('/') + cell);
                const QString mark = markFor(name, cell) + u("z");
                if (type && g->text(col, 1) != mark) g->model()->setData(at, mark, Qt::EditRole);
            }
        }
        return open;
    }

    // What is wrong with a number box tried with texts it must refuse: each kept as typed, then
    // refused under the box's name with what it held before back in it.
    QString refusals(QLineEdit* line) {
        const QString before = line->text();
        QStringList wrong;
        for (const char* typed : {"3OOO", "-5", "99999999999"}) {
            const QString text = u(typed);
            typeOver(line, text);
            QString probe = text;
            int at = 0;
            if (line->text() != text && line->validator() && line->validator()->validate(probe, at) == QValidator::Invalid) {
                // A box whose keys take digits only refuses the others as they are typed.
            } else if (line->text() != text) {
                wrong << u("turned \"%1\" into \"%2\"").arg(text, line->text());
            } else {
                RecordingMessageBox box;
                MessageBoxHandler* previous = SetMessageBoxHandler(&box);
                const bool took = TypedNumberOf(line).has_value();
                SetMessageBoxHandler(previous);
                const QString refusal = NumberRefusedText(NumberBoxLabel(line));
                if (took || NumberBoxLabel(line).isEmpty() || box.texts() != QStringList{refusal} || line->text() != before)
                    wrong << u("took \"%1\" as %2 (said %3, shows \"%4\")")
                                 .arg(text, took ? u("a number") : u("refused"), box.texts().join(u(" | ")), line->text());
            }
            line->setText(before);
            line->setModified(false);
        }
        return wrong.join(u("; "));
    }

    // Lets a command's requests, loads and the work it handed to a lane end.
    static void settle(QWidget* window) {
        QCoreApplication::processEvents();
        WaitForBackgroundWork(10000);
        PumpUntil([&window] { return !window || !UserRequestScope::isBlocked(window); });
        QCoreApplication::processEvents();
    }

    // A dialog is walked from its own modal loop, once its show (and the load inside it) has
    // returned and nothing of it waits for a request.
    void dialogShown(QDialog* d, std::shared_ptr<bool> opened) {
        const QString name = windowName(d);
        if (!m_frames.empty()) m_frames.back().shown.insert(name);
        const int level = QThread::currentThread()->loopLevel();
        QPointer<QDialog> p(d);
        auto* t = new QTimer(qApp);
        t->setInterval(1);
        QElapsedTimer since;
        since.start();
        QObject::connect(t, &QTimer::timeout, this, [this, t, p, level, since, name, opened] {
            if (!p || !p->isVisible()) {
                t->stop();
                t->deleteLater();
                return;
            }
            const int now = QThread::currentThread()->loopLevel();
            // An order's dialog takes edits only once its first load came.
            const auto* detail = dynamic_cast<const OrderDetailForm*>(p.data());
            const bool ready = *opened && (p->isModal() ? now == level + 1 : now == level) &&
                               !UserRequestScope::isBlocked(p) && (!detail || detail->loadAnswered());
            if (!ready) {
                if (since.elapsed() < 20000) return;
                stuck << name;
                t->stop();
                t->deleteLater();
                p->reject();
                return;
            }
            t->stop();
            t->deleteLater();
            // Another opening (another order, another state) may offer what the last did not.
            walkOpen(p);
            if (p && p->isVisible()) p->reject();
        });
        t->start();
    }

    FakeServer& m_server;
    QMap<QString, WindowWork> m_work;
    QMap<QString, QString> m_markOf;
    std::vector<Frame> m_frames;
    QMap<QString, QString> m_lastPressed;    // by window
    QMap<QString, QStringList> m_revealers;  // by "window/box": the commands that opened it to typing
};

class NumberBoxWalk : public FakeServerFolder, public ::testing::WithParamInterface<std::string> {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        useSampleStoreWindows();
        g_Printer.g_PrinterName = {u("주방"), QString(), u("카운터"), QString(), QString()};
        g_Timers.g_StatsReady = true;
        SetMainWindowSurface(&surface);
        // Nothing that the walk does not press: no timer's load, no browser, no file choice.
        BoardForm::SetRefreshSwitch([] { return false; });
        SetCurrentWorkHandler([](const QString&) {});
        SetOpenDialogHandler([](const OpenDialogRequest&) { return QString(); });
        SetSaveDialogHandler([](const SaveDialogRequest&) { return QString(); });
        SetUrlOpener([](const QUrl&) {});
        SetDelayHandler([](qint64) {});
    }
    void TearDown() override {
        EndBackgroundWork();
        EXPECT_TRUE(server.violations().empty());
        for (const WindowEntry* e : RegisteredWindows()) e->unload();
        for (QWidget* w : QApplication::topLevelWidgets()) w->hide();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        FakeServerFolder::TearDown();
    }
    RecordingSurface surface;
    ScopedMessageBox boxes;
};

// The windows of the table, each walked with the dialogs its commands open.
std::vector<std::string> TableWindows() {
    std::vector<std::string> names;
    for (const WindowEntry* e : RegisteredWindows()) names.push_back(e->name.toStdString());
    return names;
}

std::string fieldList(const std::set<std::string>& fields) {
    std::string out;
    for (const std::string& f : fields) out += (out.empty() ? "" : ", ") + f;
    return out;
}

TEST_P(NumberBoxWalk, EveryBoxThatARequestSendsAsANumberIsANumberBox) {
    const WindowEntry* entry = WindowNamed(QString::fromStdString(GetParam()));
    ASSERT_NE(entry, nullptr);
    Walk walk(server);
    walk.walkEntry(entry);
    walk.scan();
    const bool report = qEnvironmentVariableIsSet("KV_WALK_REPORT");
    EXPECT_TRUE(walk.stuck.isEmpty()) << "dialogs whose walk never started: " << walk.stuck.join(u(", ")).toStdString();

    for (const MarkedBox& b : walk.marks) {
        const QString id = b.window + QLatin1Char('/') + b.box;
        if (report)
            std::cout << id.toStdString() << ": " << fieldList(b.fields) << " | numbers: " << fieldList(b.numberFields)
                      << "\n";
        if (!b.numberFields.empty() && !NamedIn(UncheckedBoxes(), id))
            ADD_FAILURE() << id.toStdString() << " sends what staff type to " << fieldList(b.numberFields)
                          << ", a number of the server: make it a number box (MakeNumberBox, read with TypedNumberOf)";
        if (b.fields.empty() && b.numberFields.empty() && !named(id))
            ADD_FAILURE() << id.toStdString() << " reached no request of the walk: name it with the reason";
        if (!b.fields.empty() && NamedIn(BoxesNotSent(), id) && !NamedIn(BoxesNotSent(), b.window + u("/*")))
            ADD_FAILURE() << id.toStdString() << " is named as sent nowhere, yet reached " << fieldList(b.fields);
    }
    for (auto it = walk.numberBoxes.constBegin(); it != walk.numberBoxes.constEnd(); ++it) {
        if (report) std::cout << "number box " << it.key().toStdString() << "\n";
        EXPECT_TRUE(it.value().isEmpty())
            << it.key().toStdString() << ": a number box that " << it.value().toStdString();
        EXPECT_EQ(NamedIn(UncheckedBoxes(), it.key()), nullptr)
            << it.key().toStdString() << " is a number box now: drop its name";
    }
    if (report)
        std::cout << "walked " << walk.walked.join(u(", ")).toStdString() << " with " << walk.requestsSeen
                  << " requests\n";
}

// The persons panel of both detail dialogs in each of its three forms (the takeout detail shows
// the store's, the reservation detail the reservation's own), walked as a board opens them:
// each count box of the form is reached, and is a number box that refuses what it must.
TEST_F(NumberBoxWalk, DetailPersonsInEveryForm) {
    const char* const persons[] = {"<persontype>0</persontype><totalcount>4</totalcount>",
                                   "<persontype>1</persontype><sexmale>2</sexmale><sexfemale>3</sexfemale>",
                                   "<persontype>2</persontype><big>2</big><small>1</small>"};
    const QStringList boxesOf[] = {{u("Text8")}, {u("Text9"), u("Text10")}, {u("Text11"), u("Text12")}};
    // Each form's walk starts from the orders as they were: the last one's commands moved them.
    std::vector<TakeoutFakeOrder> orders;
    std::vector<ReservationFakeRecord> reservations;
    server.withStore([&](FakeStore& s) {
        orders = TakeoutFake(s).orders;
        reservations = ReservationFake(s).reservations;
    });
    for (int form = 0; form < 3; ++form) {
        SCOPED_TRACE("form " + std::to_string(form));
        server.withStore([&](FakeStore& s) {
            TakeoutFake(s).personType = std::to_string(form);
            TakeoutFake(s).orders = orders;
            for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                if (o.num == 1003) o.fields["where"] = "매장식사";
            ReservationFake(s).reservations = reservations;
            for (ReservationFakeRecord& r : ReservationFake(s).reservations)
                if (r.num == 2001) r.fields["personcount"] = persons[form];
        });
        Walk walk(server);
        {
            frm포장_수정 takeout;
            takeout.g_MemberID = 1003;
            takeout.m_FirstActivated = true;
            takeout.exec();
        }
        {
            frm예약_수정 reservation;
            reservation.g_MemberID = 2001;
            reservation.m_FirstActivated = true;
            reservation.exec();
        }
        walk.scan();
        EXPECT_TRUE(walk.stuck.isEmpty()) << walk.stuck.join(u(", ")).toStdString();
        QStringList reached;
        for (const QString& box : boxesOf[form]) reached << u("frm포장_수정/") + box << u("frm예약_수정/") + box;
        for (const QString& id : reached) {
            ASSERT_TRUE(walk.numberBoxes.contains(id))
                << id.toStdString() << " was not reached; walked " << walk.walked.join(u(", ")).toStdString() << "; number boxes "
                << walk.numberBoxes.keys().join(u(", ")).toStdString();
            EXPECT_TRUE(walk.numberBoxes.value(id).isEmpty()) << id.toStdString() << ": " << walk.numberBoxes.value(id).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TableWindows, NumberBoxWalk, ::testing::ValuesIn(TableWindows()),
                         [](const ::testing::TestParamInfo<std::string>& info) {
                             // The ASCII part of the window's name, with its place in the table.
                             std::string name = "w" + std::to_string(info.index);
                             for (const char c : info.param)
                                 if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                             return name;
                         });

}  // namespace number_box_walk_test
