// Loaded into the real program by tests (LD_PRELOAD, see tests/support/program_child.h), it
// does inside the program what staff would do at the screen, with real mouse events on its
// widgets, as a test asks over a local socket named by $KVDRIVER_SOCKET. One command a line,
// answered by one line:
//   answer <button>\t<text>   from now on every message box whose text holds <text> is
//                             answered by a click on its button <button> ("확인", "예")
//   click <object name>       clicks the visible widget of that name ("ok", or "missing")
//   shown <object name>       "yes" when a widget of that name is visible, else "no"
//   enabled <object name>     "yes" when the visible widget of that name is enabled, else "no"
//   text <object name>        the text of the visible label, box or button of that name
//   property <object name>\t<name> the visible widget's property of that name, as text (the main
//                             window's switches keep their state in "Tag")
//   type <object name>\t<text> types the text over the visible box of that name
//   dclick <object name>\t<row> double-clicks row <row> (from 1) of the visible list
//   cclick <object name>\t<row>\t<col> clicks cell <row>, <col> (both from 1) of the visible list
//   choose <object name>\t<item> chooses item <item> (from 0) of the visible list box as
//                             staff pick it
//   key <object name>\t<key>  presses the key ("Escape", "Return") on the visible widget
//   rows <object name>        the number of rows of the visible list
//   cell <object name>\t<row>\t<col> the text of cell <row>, <col> (both from 1) of the visible list
//   grab <file>               saves a picture of the screen
// An object name may be given as "<window>/<name>": the widget of that name inside the window
// (or other widget) of that object name, where several windows have one (the boards' "SPR").
// Each message box the program shows is reported once, unasked, as "box\t<its text>".
// Without $KVDRIVER_SOCKET it does nothing.
//
// With $KVDRIVER_OPEN_GATE naming a file, every opening of a finished print job (a file under
// "prn_job/done/") waits until that file exists: a disk as slow as a test wants, whatever the
// machine's speed.
//
// With $KVDRIVER_LINK_MAPS set, the program's link channels (the shared memory blocks
// "mmNuvORDER0" and "mmNuvORDER1") are the blocks of that prefix ("<prefix>0", "<prefix>1"):
// a test's program and its partner meet no other test's, however many runs share the machine.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QLocalSocket>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <utility>

#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

class ProgramDriver : public QObject {
public:
    explicit ProgramDriver(const QString& socketName) : QObject(QCoreApplication::instance()) {
        m_socket.connectToServer(socketName);
        m_socket.waitForConnected(10000);
        QObject::connect(&m_socket, &QLocalSocket::readyRead, this, [this] { readCommands(); });
        // The boxes are looked at from every event loop, the modal ones of the boxes included.
        m_boxes.setInterval(20);
        QObject::connect(&m_boxes, &QTimer::timeout, this, [this] { lookAtBoxes(); });
        m_boxes.start();
    }

private:
    void send(const QString& line) {
        m_socket.write((line + QLatin1Char('\n')).toUtf8());
        m_socket.flush();
    }

    void readCommands() {
        while (m_socket.canReadLine()) {
            const QString line = QString::fromUtf8(m_socket.readLine()).chopped(1);
            const qsizetype blank = line.indexOf(QLatin1Char(' '));
            const QString verb = line.left(blank);
            const QString rest = blank < 0 ? QString() : line.mid(blank + 1);
            if (verb == QLatin1String("answer")) {
                const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
                m_answers.emplace_back(rest.left(tab), rest.mid(tab + 1));
                send(QStringLiteral("ok"));
            } else if (verb == QLatin1String("click")) {
                QWidget* w = visibleWidget(rest);
                send(w ? QStringLiteral("ok") : QStringLiteral("missing"));
                // After the answer: the click may open a modal box, or end the program.
                if (w) QTimer::singleShot(0, w, [target = QPointer<QWidget>(w)] {
                    if (target) QTest::mouseClick(target, Qt::LeftButton);
                });
            } else if (verb == QLatin1String("shown")) {
                send(visibleWidget(rest) ? QStringLiteral("yes") : QStringLiteral("no"));
            } else if (verb == QLatin1String("enabled")) {
                QWidget* w = visibleWidget(rest);
                send(w && w->isEnabled() ? QStringLiteral("yes") : QStringLiteral("no"));
            } else if (verb == QLatin1String("property")) {
                const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
                QWidget* w = visibleWidget(rest.left(tab));
                send(w ? w->property(rest.mid(tab + 1).toUtf8().constData()).toString() : QStringLiteral("missing"));
            } else if (verb == QLatin1String("text")) {
                send(textOf(visibleWidget(rest)));
            } else if (verb == QLatin1String("rows")) {
                auto* view = qobject_cast<QAbstractItemView*>(visibleWidget(rest));
                send(view && view->model() ? QString::number(view->model()->rowCount()) : QStringLiteral("missing"));
            } else if (verb == QLatin1String("cell")) {
                const QStringList at = rest.split(QLatin1Char('\t'));
                auto* view = qobject_cast<QAbstractItemView*>(visibleWidget(at.value(0)));
                send(view && view->model() && at.size() == 3
                         ? view->model()->index(at[1].toInt() - 1, at[2].toInt() - 1).data().toString()
                         : QStringLiteral("missing"));
            } else if (verb == QLatin1String("grab")) {
                QScreen* screen = QGuiApplication::primaryScreen();
                send(screen && screen->grabWindow(0).save(rest) ? QStringLiteral("ok") : QStringLiteral("failed"));
            } else if (verb == QLatin1String("type") || verb == QLatin1String("dclick") || verb == QLatin1String("choose") ||
                       verb == QLatin1String("key") || verb == QLatin1String("cclick")) {
                const qsizetype tab = rest.indexOf(QLatin1Char('\t'));
                QWidget* w = visibleWidget(rest.left(tab));
                send(w ? QStringLiteral("ok") : QStringLiteral("missing"));
                if (w) QTimer::singleShot(0, w, [verb, target = QPointer<QWidget>(w), arg = rest.mid(tab + 1)] {
                    if (target) act(verb, target, arg);
                });
            } else {
                send(QStringLiteral("unknown"));
            }
        }
    }

    static QString textOf(QWidget* w) {
        if (auto* l = qobject_cast<QLabel*>(w)) return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(w)) return e->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) return b->text();
        if (auto* c = qobject_cast<QComboBox*>(w)) return c->currentText();
        return QStringLiteral("missing");
    }

    // What staff do with the keyboard and the mouse: type over a box, double-click a row,
    // pick an item of a list box, press a key.
    static void act(const QString& verb, QWidget* w, const QString& arg) {
        if (verb == QLatin1String("type")) {
            auto* box = qobject_cast<QLineEdit*>(w);
            if (!box) return;
            QTest::mouseClick(box, Qt::LeftButton);
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, arg);
        } else if (verb == QLatin1String("dclick")) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            if (!view || !view->model()) return;
            const QRect cell = view->visualRect(view->model()->index(arg.toInt() - 1, 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
            QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        } else if (verb == QLatin1String("cclick")) {
            auto* view = qobject_cast<QAbstractItemView*>(w);
            const QStringList at = arg.split(QLatin1Char('\t'));
            if (!view || !view->model() || at.size() != 2) return;
            const QModelIndex index = view->model()->index(at[0].toInt() - 1, at[1].toInt() - 1);
            view->scrollTo(index);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, view->visualRect(index).center());
        } else if (verb == QLatin1String("choose")) {
            auto* combo = qobject_cast<QComboBox*>(w);
            if (!combo) return;
            const int item = arg.toInt();
            combo->setCurrentIndex(item);
            Q_EMIT combo->activated(item);
        } else if (verb == QLatin1String("key")) {
            const QKeySequence key = QKeySequence::fromString(arg);
            if (!key.isEmpty()) QTest::keyClick(w, key[0].key());
        }
    }

    static QWidget* visibleWidget(const QString& path) {
        const qsizetype slash = path.indexOf(QLatin1Char('/'));
        const QString within = slash < 0 ? QString() : path.left(slash);
        const QString name = path.mid(slash + 1);
        const auto inside = [&within](const QWidget* w) {
            if (within.isEmpty()) return true;
            for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
                if (p->objectName() == within) return true;
            return false;
        };
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible() && inside(w)) return w;
        return nullptr;
    }

    void lookAtBoxes() {
        QSet<QString> shown;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible()) continue;
            // A box is told once while it shows; the next box is told again, even at the
            // same place with the same text.
            const QString key = QString::number(quintptr(box)) + box->text();
            shown.insert(key);
            // One line a box: its line breaks go as "\n".
            if (!m_reported.contains(key))
                send(QStringLiteral("box\t") + QString(box->text()).replace(QStringLiteral("\r\n"), QStringLiteral("\\n")));
            for (const auto& [button, text] : m_answers) {
                if (!box->text().contains(text)) continue;
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == button) {
                        m_reported = shown;
                        QTest::mouseClick(b, Qt::LeftButton);
                        return;
                    }
            }
        }
        m_reported = shown;
    }

    QLocalSocket m_socket;
    QTimer m_boxes;
    std::vector<std::pair<QString, QString>> m_answers;  // button, text
    QSet<QString> m_reported;  // the boxes showing at the last look
};

void startDriver() {
    const QString name = qEnvironmentVariable("KVDRIVER_SOCKET");
    if (!name.isEmpty()) new ProgramDriver(name);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(startDriver)

namespace {

void waitAtOpenGate(const char* path) {
    static const char* const gate = std::getenv("KVDRIVER_OPEN_GATE");
    if (!gate || !*gate || !path || !std::strstr(path, "/prn_job/done/")) return;
    while (::access(gate, F_OK) != 0) ::usleep(2000);
}

mode_t modeOf(int flags, va_list& args) {
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE ? mode_t(va_arg(args, int)) : mode_t(0);
}

// The C library's own open of that name, once the gate let the path through.
int gatedOpen(const char* symbol, const int* dir, const char* path, int flags, mode_t mode) {
    waitAtOpenGate(path);
    void* next = dlsym(RTLD_NEXT, symbol);
    if (dir) return reinterpret_cast<int (*)(int, const char*, int, ...)>(next)(*dir, path, flags, mode);
    return reinterpret_cast<int (*)(const char*, int, ...)>(next)(path, flags, mode);
}

// The shared memory block's name as the test named it for this program.
std::string linkMapName(const char* name) {
    static const char* const prefix = std::getenv("KVDRIVER_LINK_MAPS");
    constexpr std::string_view own = "/mmNuvORDER";
    if (!prefix || !*prefix || !name || std::string_view(name).substr(0, own.size()) != own) return name ? name : "";
    return std::string("/") + prefix + (name + own.size());
}

}  // namespace

extern "C" {
int shm_open(const char* name, int flags, mode_t mode) {
    static void* const next = dlsym(RTLD_NEXT, "shm_open");
    return reinterpret_cast<int (*)(const char*, int, mode_t)>(next)(linkMapName(name).c_str(), flags, mode);
}
int shm_unlink(const char* name) {
    static void* const next = dlsym(RTLD_NEXT, "shm_unlink");
    return reinterpret_cast<int (*)(const char*)>(next)(linkMapName(name).c_str());
}
}

// The mode that follows the flags of an open that creates a file.
#define KV_OPEN_MODE(flags)            \
    va_list args;                      \
    va_start(args, flags);             \
    const mode_t mode = modeOf(flags, args); \
    va_end(args)

extern "C" {
int open(const char* path, int flags, ...) {
    KV_OPEN_MODE(flags);
    return gatedOpen("open", nullptr, path, flags, mode);
}
int open64(const char* path, int flags, ...) {
    KV_OPEN_MODE(flags);
    return gatedOpen("open64", nullptr, path, flags, mode);
}
int openat(int dir, const char* path, int flags, ...) {
    KV_OPEN_MODE(flags);
    return gatedOpen("openat", &dir, path, flags, mode);
}
int openat64(int dir, const char* path, int flags, ...) {
    KV_OPEN_MODE(flags);
    return gatedOpen("openat64", &dir, path, flags, mode);
}
}
