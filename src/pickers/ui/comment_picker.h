#pragma once
#include "common/busy.h"
#include "pickers/phrase_list.h"
#include "pickers/ui/comment_window.h"

#include <array>
#include <optional>

class QListWidget;
class QPushButton;

// A phrase that staff chose, and the answer box of the kind's detail dialog it goes into.
struct PhraseChoice {
    QString phrase;
    PhraseTarget target = PhraseTarget::None;
};

// Who opened the picker: a detail dialog takes the choice into its answer box; a service
// settings window opens the picker only to reach the editor, and a choice made there goes
// nowhere.
enum class PhraseOpener { DetailDialog, SettingsWindow };

// The stock-phrase picker "상용구 선택": lists the kind's phrases and hands the chosen one,
// with the box it goes into, back to its opener. It writes into no other window.
class frmCommentLoading : public CommentWindow {
public:
    // kind: "포장", "배달", "예약" or "웨이팅"; title: the opener's title text ("상용구 (취소)"),
    // never shown, whose words choose the box. The list is loaded before the window shows.
    frmCommentLoading(const QString& kind, const QString& title, QWidget* opener,
                      PhraseOpener from = PhraseOpener::DetailDialog);

    QString m_Caller;
    QListWidget* L1;
    std::array<QPushButton*, 2> CMD{};

    // Loads the kind's list and selects the first phrase. False when an error ended it.
    bool Load_상용구();
    // 0 "상용구 관리": the editor, then the list again; 1 "선  택": the selected phrase.
    void CMD_Click(int index);
    // The list's double click: the selected phrase after a question.
    void L1_DblClick();

    // The confirmed choice once the picker has closed on one.
    const std::optional<PhraseChoice>& chosen() const { return m_chosen; }

private:
    void confirm();

    QString m_titleText;
    PhraseOpener m_from;
    std::optional<PhraseChoice> m_chosen;
    BusyFlag m_busy;
};

// Opens the picker modally over the opener and returns the choice (none when staff closed it
// or the opener is a settings window).
std::optional<PhraseChoice> PickPhrase(QWidget* opener, const QString& kind, const QString& title,
                                       PhraseOpener from = PhraseOpener::DetailDialog);
