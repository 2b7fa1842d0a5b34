#pragma once
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The words of `texts` in Latin letters, leaving out what is no word for staff to read:
// mnemonic marks ("예(&Y)"), file patterns ("(*.png)") and paths. Each word found comes with
// the text it stands in.
inline QStringList EnglishWords(const QStringList& texts) {
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)|&"));
    static const QRegularExpression pattern(QStringLiteral(" ?\\(?\\*\\.\\w+\\)?"));
    static const QRegularExpression path(QStringLiteral("\\S*/\\S*"));
    static const QRegularExpression word(QStringLiteral("[A-Za-z]{2,}"));
    QStringList found;
    for (QString t : texts) {
        t.remove(mnemonic).remove(pattern).remove(path);
        for (auto m = word.globalMatch(t); m.hasNext();) found << m.next().captured() + QStringLiteral(" in \"") + t + u'"';
    }
    return found;
}
