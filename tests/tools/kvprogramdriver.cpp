// Loaded into the real program by tests (LD_PRELOAD, see tests/support/program_child.h), it
// does inside the program what staff would do at the screen, with real mouse events on its
// widgets, as a test asks over a local socket named by $KVDRIVER_SOCKET. One command a line,
// answered by one line:
//   answer <button>\t<text>   from now on every message box whose text holds <text> is
//                             answered by a click on its button <button> ("확인", "예")
//   click <object name>       clicks the visible widget of that name ("ok", or "missing")
//   shown <object name>       "yes" when a widget of that name is visible, else "no"
// Each message box the program shows is reported once, unasked, as "box\t<its text>".
// Without $KVDRIVER_SOCKET it does nothing.
#include <QApplication>
#include <QLocalSocket>
#include <QMessageBox>
#include <QAbstractButton>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <utility>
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
            } else {
                send(QStringLiteral("unknown"));
            }
        }
    }

    static QWidget* visibleWidget(const QString& name) {
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == name && w->isVisible()) return w;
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
            if (!m_reported.contains(key)) send(QStringLiteral("box\t") + box->text());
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
