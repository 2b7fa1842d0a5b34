#include "pickers/ui/comment_editor.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/write_road.h"
#include "pickers/phrase_store.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kCommentEditorObject = QStringLiteral("frmComment");
const QString kSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");
}  // namespace

frmComment::frmComment(const QString& kind, const QString& title, QWidget* opener)
    : CommentWindow(kCommentEditorObject, QStringLiteral("상용구 관리"), opener), m_Caller(kind) {
    setWindowTitle(title);
    const QColor dark(0x40, 0x40, 0x40);
    const QColor blue(0x00, 0x8D, 0xEE);

    CMD[1] = makeButton(QStringLiteral("CMD_1"), QStringLiteral("▼"), dark, QRect(380, 10, 100, 40), this);
    CMD[0] = makeButton(QStringLiteral("CMD_0"), QStringLiteral("▲"), dark, QRect(485, 10, 100, 40), this);

    L1 = new QListWidget(this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setGeometry(13, 66, 641, 422);
    L1->setFont(CommentFont(15.75));
    L1->setStyleSheet(QStringLiteral("QListWidget { background: white; }"));

    Text1 = new QPlainTextEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(13, 503, 534, 49);
    Text1->setFont(CommentFont(14.25));
    CMD[2] = makeButton(QStringLiteral("CMD_2"), QStringLiteral("등록하기"), blue, QRect(555, 503, 100, 49), this);

    Frame1 = new QGroupBox(QStringLiteral(" 수정 "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(13, 559, 641, 131);
    Frame1->setStyleSheet(QStringLiteral("QGroupBox { color: #0000C0; }"));
    Frame1->setEnabled(false);
    Label2 = new QLabel(Frame1);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(8, 25, 617, 49);
    Label2->setFont(CommentFont(14.25));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setGeometry(8, 75, 523, 49);
    Text2->setFont(CommentFont(14.25));
    CMD[3] = makeButton(QStringLiteral("CMD_3"), QStringLiteral("수정하기"), blue, QRect(535, 75, 100, 49), Frame1);

    for (int i = 0; i < 4; ++i) QObject::connect(CMD[i], &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
    // The selection, not the current row: the list takes a current row of its own when it
    // gets the focus, and the editor selects nothing after its load.
    QObject::connect(L1, &QListWidget::itemSelectionChanged, this, [this] {
        if (m_showing) return;
        const QList<QListWidgetItem*> picked = L1->selectedItems();
        if (!picked.isEmpty()) L1_Click(L1->row(picked.first()));
    });
    // A click on the phrase already selected shows it again in the label and the edit box.
    // The row is read at the click: the item may be gone when the work runs.
    QObject::connect(L1, &QListWidget::clicked, this, HandedOn(this, [this](const QModelIndex& index) { L1_Click(index.row()); }));
    QObject::connect(L1, &QListWidget::itemDoubleClicked, this, HandedOn(this, [this] { L1_DblClick(); }));

    Load_상용구();
}

bool frmComment::Load_상용구() {
    UserRequestScope request(this, m_busy);
    if (!request.acquired()) return false;
    return RunLogged(kCommentEditorObject, "Load_상용구", [&] {
        m_edit.start({}, false);
        showList();
        const PhraseLoad load = LoadPhrases(m_Caller);
        if (!request.alive()) return;
        m_edit.start(load.phrases, load.loaded);
        showList();
    });
}

bool frmComment::Save_상용구() {
    UserRequestScope request(this, m_busy);
    if (!request.acquired()) return false;
    return RunLogged(kCommentEditorObject, "Save_상용구", [&] {
        if (!m_edit.maySave()) {
            // Without the list the store holds, saving would replace its phrases with this one.
            WriteLog(QStringLiteral("Save_상용구() ... 목록을 받지 못해 저장하지 않음"), QStringLiteral("_WinHttp"));
            if (m_edit.changed()) MsgBox(kSaveFailed, MsgIcon::Exclamation);
            return;
        }
        const ServerReply reply = SavePhrases(m_Caller, m_edit.phrases());
        // The save names no success word. The editor is closing: its picker loads the list
        // again right after, which is the reload of an unknown outcome.
        SettleWrite(this, WriteOutcomeOf(reply, WriteWords{QString()}),
                    {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("상용구를")), {}, kSaveFailed, MsgIcon::Exclamation});
    });
}

void frmComment::done(int result) {
    // Escape closes the editor from inside its key handler: the save waits for the server.
    if (InWidgetEventHandler()) {
        HandOn(this, [this, result] { done(result); });
        return;
    }
    if (!m_saved) {
        m_saved = true;
        Save_상용구();
    }
    QDialog::done(result);
}

void frmComment::CMD_Click(int index) {
    RunLogged(kCommentEditorObject, "CMD_Click", [&] {
        switch (index) {
            case 0:
            case 1: {
                const int before = m_edit.selected();
                const bool moved = index == 0 ? m_edit.moveUp() : m_edit.moveDown();
                if (!moved && m_edit.selected() == before) return;
                showList();
                // The label and the box follow the phrase to its new place.
                showSelected();
                return;
            }
            case 2:
            case 3: {
                const QString refusal =
                    index == 2 ? m_edit.add(Text1->toPlainText()) : m_edit.change(Text2->text());
                if (!refusal.isEmpty()) {
                    MsgBox(refusal);
                    return;
                }
                showList();
                clearBoxes();
                return;
            }
            default:
                return;
        }
    });
}

void frmComment::L1_Click(int row) {
    m_edit.select(row);
    showSelected();
}

void frmComment::L1_DblClick() {
    if (MsgBox(QStringLiteral("상용구를 삭제하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return;
    if (!m_edit.remove()) return;
    showList();
    clearBoxes();
    // Nothing is selected now, so there is nothing to change until staff pick a phrase.
    Frame1->setEnabled(false);
}

void frmComment::showList() {
    m_showing = true;
    L1->clear();
    L1->addItems(m_edit.phrases());
    if (m_edit.selected() >= 0)
        L1->setCurrentRow(m_edit.selected());
    else
        L1->clearSelection();
    m_showing = false;
}

void frmComment::showSelected() {
    if (m_edit.selected() < 0) return;
    Frame1->setEnabled(true);
    Label2->setText(m_edit.selectedText());
    Text2->setText(m_edit.selectedText());
}

void frmComment::clearBoxes() {
    Text1->clear();
    Text2->clear();
    Label2->clear();
}
