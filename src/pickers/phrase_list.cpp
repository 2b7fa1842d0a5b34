#include "pickers/phrase_list.h"

#include "common/tagged_reply.h"

namespace {
const QString kOpen = QStringLiteral("<text>");
const QString kClose = QStringLiteral("</text>");
}  // namespace

QStringList ReadPhraseList(const QString& reply, bool* allClosed) {
    // The store's phrases are plain text, not records of fields: each runs to its end tag or to
    // the next phrase, and what stands between them is no phrase.
    return ReadMarkupBlocks(reply, kOpen, kClose, allClosed);
}

QString WritePhraseList(const QStringList& phrases) {
    QString text;
    for (const QString& p : phrases) text += kOpen + p + kClose;
    return text;
}

QString PhraseTagRefusal(const QString& phrase) {
    // Saved as typed, such a phrase would come back as other phrases than the one staff wrote.
    if (phrase.contains(kOpen) || phrase.contains(kClose))
        return QStringLiteral("문구에 <text> 또는 </text>는 쓸 수 없습니다.");
    return QString();
}

PhraseTarget phraseTarget(const QString& kind, const QString& title) {
    const bool cancel = title.contains(QStringLiteral("취소"));
    if (kind == QStringLiteral("포장"))
        return title.contains(QStringLiteral("긴급")) ? PhraseTarget::Urgent : PhraseTarget::AnswerAndCancel;
    if (kind == QStringLiteral("웨이팅")) return PhraseTarget::Cancel;
    if (kind == QStringLiteral("배달") || kind == QStringLiteral("예약"))
        return cancel ? PhraseTarget::Cancel : PhraseTarget::Answer;
    return PhraseTarget::None;
}
