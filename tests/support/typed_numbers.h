#pragma once
// The texts every number box and number grid column is tried with, as staff type them, and
// the typing itself.
#include "common/text_utils.h"
#include "common/ui/grid.h"
#include "common/ui/number_box.h"
#include "fake_server/fake_server.h"
#include "support/recording_message_box.h"

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

// typed: the text; number: what a box of whole numbers (up to 32 bits) takes from it, as the
// request sends it; nullptr where the box refuses it.
struct TypedNumberTry {
    const char* typed;
    const char* number;
};
inline constexpr TypedNumberTry kTypedNumberTries[] = {
    {"3OOO", nullptr}, {"-5", nullptr},          {"1e3", nullptr},   {"", nullptr},
    {"１２", nullptr}, {"99999999999", nullptr}, {"3,000", "3000"}, {" 12 ", "12"},
};

// Types over the box's text as staff do: everything selected and deleted, then the keys.
inline void TypeOver(QLineEdit* box, const QString& text) {
    box->selectAll();
    box->del();
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClicks(box, QString(c));
        else  // a key the test keyboard has no name for (a full-width digit): its text
            QTest::sendKeyEvent(QTest::Click, box, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Types into a grid cell's own editor and leaves it with Enter.
inline void TypeIntoCell(Grid* grid, int col, int row, const QString& text) {
    const QModelIndex at = grid->model()->index(row - 1, col - 1);
    grid->setCurrentIndex(at);
    grid->edit(at);
    auto* line = grid->viewport()->findChild<QLineEdit*>();
    if (!line) return;
    TypeOver(line, text);
    QTest::keyClick(line, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// What a box is expected to do with a try: the number it sends (or makes), or nothing and the
// message staff get.
struct TypedNumberExpect {
    std::optional<QString> sent;
    QString message = kTypedNumberRefused;
    // What the box shows after a refusal, when not the text it had before the typing.
    std::optional<QString> shown = std::nullopt;
};
// A box of whole numbers: the try's number, or the refusal.
inline TypedNumberExpect WholeNumberExpect(const TypedNumberTry& t) {
    if (t.number) return {QString::fromUtf8(t.number), QString()};
    return {};
}

// One number box tried with every text: open gives the box of a freshly opened window, send
// gives its command, sent reads what went out (nothing: std::nullopt), shown is the message
// boxes shown since the send. A refused number leaves the box's previous text and says
// kTypedNumberRefused (or the expectation's own message).
struct NumberBoxTrial {
    std::string name;
    std::function<QLineEdit*()> open;
    std::function<void()> send;
    std::function<std::optional<QString>()> sent;
    std::function<TypedNumberExpect(const TypedNumberTry&)> expect = WholeNumberExpect;
    // What the box holds once typed into (a box that takes digits only drops the others).
    std::function<QString(const TypedNumberTry&)> typedAs = [](const TypedNumberTry& t) {
        return QString::fromUtf8(t.typed);
    };
};
inline void TryNumberBox(const NumberBoxTrial& trial, RecordingMessageBox& boxes) {
    for (const TypedNumberTry& t : kTypedNumberTries) {
        SCOPED_TRACE(trial.name + ": \"" + t.typed + "\"");
        QLineEdit* box = trial.open();
        ASSERT_NE(box, nullptr);
        const QString before = box->text();
        TypeOver(box, QString::fromUtf8(t.typed));
        ASSERT_EQ(box->text(), trial.typedAs(t));
        boxes.reset();
        boxes.answers = {MsgResult::Yes, MsgResult::Yes};
        trial.send();
        const TypedNumberExpect e = trial.expect(t);
        const QString shown = boxes.texts().join(QStringLiteral(" | "));
        EXPECT_EQ(trial.sent(), e.sent) << shown.toStdString();
        if (e.message.isEmpty()) {
            EXPECT_FALSE(shown.contains(kTypedNumberRefused)) << shown.toStdString();
        } else if (e.message == kTypedNumberRefused) {
            // The refusal names the box as the window does.
            EXPECT_FALSE(NumberBoxLabel(box).isEmpty());
            EXPECT_TRUE(boxes.texts().contains(NumberRefusedText(NumberBoxLabel(box)))) << shown.toStdString();
            EXPECT_EQ(box->text(), e.shown.value_or(before));
        } else {
            EXPECT_TRUE(boxes.texts().contains(e.message)) << shown.toStdString();
        }
    }
}

// What one request to path carried in field since the server's log was last cleared: nothing
// without a request, a note when it went more than once.
inline std::function<std::optional<QString>()> SentField(const FakeServer& server, const std::string& path,
                                                          const std::string& field) {
    return [&server, path, field]() -> std::optional<QString> {
        std::optional<QString> value;
        int count = 0;
        for (const FakeRequest& r : server.requests())
            if (r.path == path) {
                value = r.qfield(field);
                ++count;
            }
        if (count > 1) return QStringLiteral("sent %1 times").arg(count);
        return value;
    };
}
