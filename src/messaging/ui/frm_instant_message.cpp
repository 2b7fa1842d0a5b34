/*
 * Sends a single text message at once to a number typed or tapped on a keypad. The message is
 * written by hand or copied from one of four stored texts, with the order link worked in by
 * InstantMessageFrom. The stored texts are read in the constructor, whereas the link comes from
 * the server on first activation. Server requests run through waitFor, which allows one at a time
 * behind the wait box and reports whether the window outlived it. A send without a clear result is
 * settled by looking in the message history.
 */
#include "messaging/ui/frm_instant_message.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/command_button.h"
#include "common/ui/picture_button.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "customer/ui/window_controls.h"
#include "messaging/instant_message.h"
#include "messaging/message_history.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>

namespace {
const QString kInstantObject = QStringLiteral("frm즉시문자");

QLabel* instantCaption(QWidget* parent, const QString& text, const QRect& place) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setFont(NanumFont(11, true));
    l->setStyleSheet(QStringLiteral("color: rgb(60, 66, 76);"));
    return l;
}

// The boxes hold line breaks as "\n"; the stored texts and the message carry CR LF.
QString instantBoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// Takes a copy because replace() works in place.
void setInstantBoxText(QPlainTextEdit* box, QString text) {
    box->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}
}  // namespace

// Fills the stored texts but sends no request; the order link box stays empty until
// firstActivation.
frm즉시문자::frm즉시문자(QWidget* parent) : ModalForm(kInstantObject, QStringLiteral("즉시문자"), parent) {
    traceActivations();
    WriteLog(QStringLiteral("  [frm즉시문자→Form_Load] Enter"));
    PrepareSkinnedDialog(this);

    lblTitle = new QLabel(this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(20, 11, 410, 40);
    lblTitle->setFont(NanumFont(22, true));
    lblTerminate = MakeCloseMark(this, 855);

    // The left column: the order link, the four stored texts with their "▶", and "저 장".
    instantCaption(this, QStringLiteral("주문코드"), QRect(20, 70, 70, 30));
    txt주문코드 = new QLineEdit(this);
    txt주문코드->setObjectName(QStringLiteral("txt주문코드"));
    txt주문코드->setGeometry(95, 70, 335, 30);
    // Sized in advance because the slots are filled out of order: 2 to 5 in the loop, then 0 and
    // 1.
    CMD.resize(6);
    for (int k = 0; k < 4; ++k) {
        const int top = 112 + k * 108;
        instantCaption(this, QStringLiteral("문자 %1").arg(k + 1), QRect(20, top, 70, 30));
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QStringLiteral("txt문자%1").arg(k + 1));
        box->setGeometry(95, top, 285, 100);
        box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        txt문자N.append(box);
        // The arrow beside stored text k has index k + 2, which CMD_Click undoes with index - 2.
        CMD[k + 2] = new PictureButton(QStringLiteral("▶"), 2, this);
        CMD[k + 2]->setGeometry(385, top, 45, 100);
    }
    CMD[0] = new PictureButton(QStringLiteral("저 장"), 2, this);
    CMD[0]->setGeometry(95, 548, 335, 48);

    // The right column: the number, the keypad, the message and "보 내 기".
    lblInfo = new QLabel(QStringLiteral("문자 보내기"), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setGeometry(470, 66, 420, 34);
    lblInfo->setFont(NanumFont(15, true));
    instantCaption(this, QStringLiteral("보낼 번호"), QRect(470, 108, 80, 38));
    txt보낼번호 = new QLineEdit(this);
    txt보낼번호->setObjectName(QStringLiteral("txt보낼번호"));
    txt보낼번호->setGeometry(555, 108, 345, 38);
    txt보낼번호->setAlignment(Qt::AlignCenter);
    txt보낼번호->setFont(NanumFont(16, true));
    // Gives the place of each key, while CMD2 is indexed by its meaning: 0 to 9 are digits, 10 is
    // "010" and 11 deletes. Row 1, column 2 holds 7, so that key lands at x = 470 + 2 * 72 = 614,
    // y = 156 + 56 = 212 and is stored as CMD2[7].
    const int keys[2][6] = {{0, 1, 2, 3, 4, 11}, {5, 6, 7, 8, 9, 10}};
    CMD2.resize(12);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 6; ++c) {
            const int index = keys[r][c];
            const QString caption = index == 10 ? QStringLiteral("010") : index == 11 ? QStringLiteral("←") : QString::number(index);
            auto* key = new PictureButton(caption, index == 11 ? 1 : 5, this);
            key->setObjectName(QStringLiteral("CMD2_%1").arg(index));
            key->setGeometry(470 + c * 72, 156 + r * 56, 68, 52);
            key->setFont(NanumFont(16, true));
            key->setDoubleClickRepeats(true);
            QObject::connect(key, &QPushButton::clicked, this, HandedOn(this, [this, index] { CMD2_Click(index); }));
            CMD2[index] = key;
        }
    txt문자 = new QPlainTextEdit(this);
    txt문자->setObjectName(QStringLiteral("txt문자"));
    txt문자->setGeometry(470, 272, 430, 268);
    txt문자->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    CMD[1] = new PictureButton(QStringLiteral("보 내 기"), 2, this);
    CMD[1]->setGeometry(470, 548, 430, 48);
    // Runs once all six buttons exist, since it names and connects each slot.
    for (int i = 0; i < CMD.size(); ++i) {
        CMD[i]->setObjectName(QStringLiteral("CMD_%1").arg(i));
        CMD[i]->setFont(NanumFont(i >= 2 ? 14 : 15, true));
        QObject::connect(CMD[i], &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
    }
    for (QWidget* box : std::initializer_list<QWidget*>{txt주문코드, txt보낼번호, txt문자}) box->setFont(NanumFont(12));
    for (QPlainTextEdit* box : txt문자N) box->setFont(NanumFont(11));

    picWait = MakeWaitBox(this);
    ApplyDialogSkin(this, lblTerminate);
    lblTitle->setText(QStringLiteral("즉시 문자 보내기"));
    for (int k = 0; k < 4; ++k) setInstantBoxText(txt문자N[k], InstantStoredRead(kInstantStoredTexts[k].read()));
    // The window sees every key first (Enter: a new line in the text boxes, the next control elsewhere).
    for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

// The focus is set last, so that the cursor ends up in the number box. The window may be closed
// during the load or the event run, hence both checks.
void frm즉시문자::firstActivation() {
    QPointer<frm즉시문자> self(this);
    Load_설정();
    if (!self) return;
    QApplication::processEvents();
    if (self) txt보낼번호->setFocus();
}

// False lets the key reach its control, true swallows it. A focused button is therefore not
// pressed by Enter; the focus moves on instead.
bool frm즉시문자::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::KeyPress) return ModalForm::eventFilter(watched, e);
    // Key_Return is the main Enter key and Key_Enter the one on the number pad; both count.
    const int key = static_cast<QKeyEvent*>(e)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    // The message box and the stored texts take Enter as a new line.
    if (watched == txt문자 || txt문자N.contains(watched)) return false;
    HandOn(this, [] {
        QApplication::processEvents();
        SendKeysShell(QStringLiteral("{TAB}"), false);
    });
    return true;
}

// An empty result means the request was not started or the window is gone. A request that failed
// still comes back as a reply, for the caller to judge.
std::optional<ServerReply> frm즉시문자::behindWait(const std::function<ServerReply()>& post) {
    ServerReply reply;
    if (!waitFor([&] { reply = post(); })) return std::nullopt;
    return reply;
}

// After false the window may no longer exist, so callers must return without touching members.
bool frm즉시문자::waitFor(const std::function<void()>& work) {
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    picWait->raise();
    picWait->show();
    // Paints the wait box before the work starts, and may let the window be closed.
    QApplication::processEvents();
    if (!request.alive()) return false;
    work();
    if (!request.alive()) return false;
    picWait->hide();
    return true;
}

// Returns true even if the reply held no link; false means only that no reply could be used.
bool frm즉시문자::Load_설정() {
    const std::optional<ServerReply> reply = behindWait(PostInstantLinkLoad);
    if (!reply) return false;
    // A refused or failed request leaves the link box as it was, without a word.
    if (const auto link = InstantLinkFrom(*reply, CurrentServerAccount().serverURL)) txt주문코드->setText(*link);
    return true;
}

void frm즉시문자::CMD_Click(int index) {
    RunCommandButton(CMD[index], index, [this, index] {
        if (index == 0) {
            // Writes all four texts, changed or not, in the form that InstantStoredRead takes back
            // in the constructor.
            for (int k = 0; k < 4; ++k) kInstantStoredTexts[k].write(InstantStoredForm(instantBoxText(txt문자N[k])));
        } else if (index == 1) {
            Send_문자();
        } else {
            // Replaces whatever the message box held. Index 4, for example, copies txt문자N[2], the
            // box labelled "문자 3".
            setInstantBoxText(txt문자, InstantMessageFrom(instantBoxText(txt문자N[index - 2]), txt주문코드->text()));
        }
    });
}

// Edits the number as the box shows it, so digits typed by hand and tapped keys mix freely. An
// index outside the keypad is ignored.
void frm즉시문자::CMD2_Click(int index) {
    PictureButton* key = CMD2.value(index);
    if (!key) return;
    // Used only in the log line; digits get no tag.
    const QString tag = index == 10 ? QStringLiteral(" 010 ") : index == 11 ? QStringLiteral(" ← ") : QString();
    WriteLog(QStringLiteral("CMD2_Click Start CMD2(%1%2).Enabled := %3")
                 .arg(index)
                 .arg(tag, key->isEnabled() ? QStringLiteral("True") : QStringLiteral("False")));
    if (!key->isEnabled()) return;
    key->setEnabled(false);
    WriteLog(QStringLiteral("CMD2_Click NextStep"));
    QString number = txt보낼번호->text();
    // A digit is appended, "010" replaces the whole number, and the arrow drops the last
    // character. Chopping an empty number leaves it empty.
    if (index <= 9)
        number += QString::number(index);
    else if (index == 10)
        number = QStringLiteral("010");
    else
        number.chop(1);
    key->setEnabled(true);
    txt보낼번호->setText(InstantNumberDisplay(number));
    // Focus returns to the box with nothing selected and the cursor at the end, so that the next
    // typed digit is added and does not overwrite the number.
    txt보낼번호->setFocus();
    txt보낼번호->deselect();
    txt보낼번호->setCursorPosition(int(txt보낼번호->text().size()));
}

// True only for a confirmed send; an empty field and any other outcome give false.
bool frm즉시문자::Send_문자() {
    const QString number = TrimBlanks(txt보낼번호->text());
    const QString message = TrimBlanks(instantBoxText(txt문자));
    // The trimmed texts go back into the boxes, so staff see exactly what is sent. A field of
    // blanks alone becomes empty and is refused below.
    txt보낼번호->setText(number);
    setInstantBoxText(txt문자, message);
    if (number.isEmpty()) {
        MsgBox(QStringLiteral("보낼 번호가 비었습니다!"));
        return false;
    }
    if (message.isEmpty()) {
        MsgBox(QStringLiteral("보낼 문자가 비었습니다!"));
        return false;
    }
    const std::optional<ServerReply> reply = behindWait([&] { return PostInstantMessage(number, message); });
    // Nothing is shown here, because the window may already be gone.
    if (!reply) return false;
    const WriteOutcome outcome = WriteOutcomeOf(*reply);
    if (outcome == WriteOutcome::Done) {
        MsgBox(QStringLiteral("성공!"));
        return true;
    }
    // A message that may have gone out (and been charged) is not offered as failed: the
    // history says what went to the number before staff send again.
    SettleWrite(this, outcome,
                {UnknownWriteText(QStringLiteral("전송"), QStringLiteral("문자 내역을")),
                 [&] {
                     // The request scope of the send ended with behindWait, so the history lookup
                     // can take its own. Its finding is shown only if the window is still there.
                     QString seen;
                     if (waitFor([&] { seen = LookForSentMessage(number); })) MsgBox(seen);
                 },
                 QStringLiteral("실패! 잠시후 다시 시도해주세요.")});
    return false;
}

namespace {
// A namespace-scope constant, so the window is registered during static initialisation without any
// call from this code.
const WindowRegistration kInstantMessageWindow(WindowEntryFor<frm즉시문자>(9, QStringLiteral("frm즉시문자"), QStringLiteral(""),
                                                       TopButtonColour::Board));
}  // namespace
