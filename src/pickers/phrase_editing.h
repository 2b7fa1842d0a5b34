#pragma once
#include <QString>
#include <QStringList>

// The editor's list of one kind's phrases while staff work on it: nothing reaches the server
// until the editor closes and sends the whole list.
class PhraseEditing {
public:
    // The list as the load left it; loaded false when no list arrived.
    void start(const QStringList& phrases, bool loaded);

    const QStringList& phrases() const { return m_phrases; }
    // The phrase that a change writes over; -1 for none.
    int selected() const { return m_selected; }
    QString selectedText() const;
    // Staff picked a phrase in the list (a place outside the list selects none).
    void select(int index);

    // Each returns the refusal to show, or "" when done.
    // Appends a phrase at the end; the selection stays.
    QString add(const QString& text);
    // Writes over the selected phrase.
    QString change(const QString& text);

    // Removes the selected phrase and clears the selection, so that a change cannot write
    // over the phrase that moves into its place. False when nothing was selected.
    bool remove();
    // Swap the selected phrase with its neighbour; the selection moves with it. With nothing
    // selected the first phrase becomes the selected one first. False when nothing moved.
    bool moveUp();
    bool moveDown();

    // Whether the list may be sent back: only a list that really arrived, or the store's
    // phrases would be replaced by an empty list.
    bool maySave() const { return m_loaded; }
    // Staff changed something since the load.
    bool changed() const { return m_changed; }

private:
    bool move(int step);

    QStringList m_phrases;
    int m_selected = -1;
    bool m_loaded = false;
    bool m_changed = false;
};
