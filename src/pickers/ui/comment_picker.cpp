/*
 * Shows one kind's phrases in a modal window and turns the confirmed one into a choice for the
 * opener. The select button and the double click both end in confirm(), which stores the choice
 * before it closes the window, and PickPhrase reads it once exec() returns. The editor works on
 * its own copy of the list, so the picker loads again after the editor has closed.
 */
#include "pickers/ui/comment_picker.h"

#include "common/message_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "pickers/phrase_store.h"
#include "pickers/ui/comment_editor.h"

#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>

namespace {
const QString kCommentPickerObject = QStringLiteral("frmCommentLoading");
}  // namespace

frmCommentLoading::frmCommentLoading(const QString& kind, const QString& title, QWidget* opener, PhraseOpener from)
    : CommentWindow(kCommentPickerObject, QStringLiteral("상용구 선택"), opener), m_Caller(kind), m_titleText(title), m_from(from) {
    setWindowTitle(title);

    L1 = new QListWidget(this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setGeometry(13, 68, 645, 562);
    L1->setFont(CommentFont(15.75));
    L1->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));
    QObject::connect(L1, &QListWidget::itemDoubleClicked, this, HandedOn(this, [this] { L1_DblClick(); }));

    CMD[0] = makeButton(QStringLiteral("CMD_0"), QStringLiteral("상용구 관리"), QColor(0x40, 0x40, 0x40),
                        QRect(13, 640, 165, 55), this);
    CMD[1] = makeButton(QStringLiteral("CMD_1"), QStringLiteral("선  택"), QColor(0x00, 0x8D, 0xEE),
                        QRect(198, 640, 460, 55), this);
    for (int i = 0; i < 2; ++i) QObject::connect(CMD[i], &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));

    Load_상용구();
}

bool frmCommentLoading::Load_상용구() {
    UserRequestScope request(this, m_busy);
    if (!request.acquired()) return false;
    return RunLogged(kCommentPickerObject, "Load_상용구", [&] {
        L1->clear();
        const PhraseLoad load = LoadPhrases(m_Caller);
        // The window may be gone once the server has answered, and L1 with it. A failed load
        // leaves the list empty, while a list cut short is still offered, since choosing a phrase
        // saves nothing.
        if (!request.alive()) return;
        L1->addItems(load.phrases);
        // Selecting the first row lets the select button work at once, because confirm() does
        // nothing without a selection.
        if (L1->count() > 0) L1->setCurrentRow(0);
    });
}

void frmCommentLoading::CMD_Click(int index) {
    RunLogged(kCommentPickerObject, "CMD_Click", [&] {
        if (index == 1) {
            confirm();
            return;
        }
        if (index != 0) return;
        // exec() runs its own event loop, in which the picker can be destroyed. The editor is its
        // child and goes with it; the guarded pointer is then null, and deleting null does
        // nothing.
        QPointer<frmCommentLoading> self(this);
        QPointer<frmComment> editor =
            new frmComment(m_Caller, QStringLiteral("상용구 관리 (") + m_Caller + QStringLiteral(")"), this);
        editor->exec();
        delete editor.data();
        // The list shows what the server now holds, whatever the editor did.
        if (self) Load_상용구();
    });
}

void frmCommentLoading::L1_DblClick() {
    if (MsgBox(QStringLiteral("상용구를 입력하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    confirm();
}

void frmCommentLoading::confirm() {
    // With nothing selected (an empty list) there is no phrase to hand back.
    const QList<QListWidgetItem*> picked = L1->selectedItems();
    if (picked.isEmpty()) return;
    const QListWidgetItem* item = picked.first();
    // For "배달" a title holding "취소" gives Cancel and any other title gives Answer. An unknown kind
    // gives None, and the window stays open.
    const PhraseTarget target = phraseTarget(m_Caller, m_titleText);
    if (target == PhraseTarget::None) return;
    // For a settings window m_chosen stays empty, so the picker closes as accepted but PickPhrase
    // still returns no choice.
    if (m_from == PhraseOpener::DetailDialog) m_chosen = PhraseChoice{item->text(), target};
    accept();
}

std::optional<PhraseChoice> PickPhrase(QWidget* opener, const QString& kind, const QString& title, PhraseOpener from) {
    QPointer<frmCommentLoading> picker = new frmCommentLoading(kind, title, opener, from);
    picker->exec();
    if (!picker) return std::nullopt;
    // chosen() returns a reference into the picker, so the choice is copied before the picker is
    // deleted.
    const std::optional<PhraseChoice> choice = picker->chosen();
    delete picker.data();
    return choice;
}
