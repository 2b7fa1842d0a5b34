#pragma once
#include "common/busy.h"
#include "pickers/phrase_editing.h"
#include "pickers/ui/comment_window.h"

#include <array>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The stock-phrase editor "상용구 관리": one kind's phrases, loaded when it opens, edited in
// the window only, and sent back whole on every close (never after a load that got no list).
class frmComment : public CommentWindow {
public:
    // The list is loaded before the window shows; title: "상용구 관리 (" kind ")", never shown.
    frmComment(const QString& kind, const QString& title, QWidget* opener);

    QString m_Caller;
    std::array<QPushButton*, 4> CMD{};  // 0 "▲", 1 "▼", 2 "등록하기", 3 "수정하기"
    QListWidget* L1;
    QPlainTextEdit* Text1;
    QGroupBox* Frame1;
    QLabel* Label2;
    QLineEdit* Text2;

    bool Load_상용구();
    bool Save_상용구();
    void CMD_Click(int index);
    // The selection handling: staff picked the phrase at this place.
    void L1_Click(int row);
    // The list's double click: deletes the selected phrase after a question.
    void L1_DblClick();

    const PhraseEditing& editing() const { return m_edit; }

    // Every close, however it comes, saves first.
    void done(int result) override;

private:
    void showList();
    void showSelected();
    void clearBoxes();

    PhraseEditing m_edit;
    BusyFlag m_busy;
    bool m_saved = false;
    bool m_showing = false;
};
