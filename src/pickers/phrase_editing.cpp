/*
 * Holds a working list of phrases in memory together with one selected place, which is either -1
 * or a valid index. Selecting, removing and moving keep that range, so a change only has to test
 * for -1 before it writes. The changed flag is set only after the list was written to, and a new
 * start clears both the flag and the selection.
 */
#include "pickers/phrase_editing.h"

#include "pickers/phrase_list.h"

void PhraseEditing::start(const QStringList& phrases, bool loaded) {
    m_phrases = phrases;
    m_selected = -1;
    m_loaded = loaded;
    m_changed = false;
}

QString PhraseEditing::selectedText() const {
    return m_selected >= 0 && m_selected < m_phrases.size() ? m_phrases.at(m_selected) : QString();
}

void PhraseEditing::select(int index) { m_selected = index >= 0 && index < m_phrases.size() ? index : -1; }

QString PhraseEditing::add(const QString& text) {
    // Blanks and line breaks count as text: only a box with no character at all is refused.
    if (text.isEmpty()) return QStringLiteral("빈 상용구는 추가가 불가능합니다!");
    const QString refusal = PhraseTagRefusal(text);
    if (!refusal.isEmpty()) return refusal;
    m_phrases.append(text);
    m_changed = true;
    return QString();
}

QString PhraseEditing::change(const QString& text) {
    if (text.isEmpty()) return QStringLiteral("빈 상용구는 수정이 불가능합니다!");
    const QString refusal = PhraseTagRefusal(text);
    if (!refusal.isEmpty()) return refusal;
    if (m_selected < 0) return QString();
    m_phrases[m_selected] = text;
    m_changed = true;
    return QString();
}

bool PhraseEditing::remove() {
    if (m_selected < 0) return false;
    m_phrases.removeAt(m_selected);
    m_selected = -1;
    m_changed = true;
    return true;
}

bool PhraseEditing::moveUp() { return move(-1); }
bool PhraseEditing::moveDown() { return move(+1); }

bool PhraseEditing::move(int step) {
    if (m_phrases.isEmpty()) return false;
    if (m_selected < 0) {
        m_selected = 0;
        // Up with nothing selected only selects the first phrase; down goes on and moves it.
        if (step < 0) return false;
    }
    // With A, B, C and nothing selected, down selects 0, swaps it with 1 and leaves B, A, C with 1
    // selected. With A alone the target 1 is out of range: the result is false although the
    // selection went from -1 to 0.
    const int to = m_selected + step;
    if (to < 0 || to >= m_phrases.size()) return false;
    m_phrases.swapItemsAt(m_selected, to);
    m_selected = to;
    m_changed = true;
    return true;
}
