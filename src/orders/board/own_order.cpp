#include "orders/board/own_order.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <QRegularExpression>

namespace {
// The first month-day and the first hour-minute of a text, as numbers ("" for none).
QString momentOf(const QString& text) {
    static const QRegularExpression day(QStringLiteral("(?<!\\d)(\\d{1,2})-(\\d{1,2})(?!\\d)"));
    static const QRegularExpression clock(QStringLiteral("(?<!\\d)(\\d{1,2}):(\\d{2})(?!\\d)"));
    QString out;
    if (const QRegularExpressionMatch m = day.match(text); m.hasMatch())
        out += QString::number(m.captured(1).toInt()) + u'-' + QString::number(m.captured(2).toInt());
    out += u' ';
    if (const QRegularExpressionMatch m = clock.match(text); m.hasMatch())
        out += QString::number(m.captured(1).toInt()) + u':' + m.captured(2);
    return out;
}

QString closedField(const QString& reply, const QString& name) { return ClosedNamedField(reply, name).value_or(QString()); }
}  // namespace

OwnOrderPointer OwnOrderPointerOf(const BoardKind& kind, const QStringList& cells) {
    OwnOrderPointer p;
    p.orderNo = static_cast<qint32>(ToNumber(cells.value(0)));
    // Only a key of digits is a number: anything else points nowhere.
    bool digits = !cells.value(0).isEmpty();
    for (const QChar c : cells.value(0)) digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits) p.orderNo = 0;
    p.state = cells.value(kind.wordColumn - 1);
    p.phone = cells.value(kind.own.phoneColumn - 1);
    p.time = cells.value(kind.own.timeColumn - 1);
    p.cells = cells;
    return p;
}

bool SameShownMoment(const QString& a, const QString& b) { return momentOf(a) == momentOf(b); }

bool OwnReplyShowsRow(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    const OwnOrderRoad& road = kind.own;
    if (row.orderNo <= 0 || row.state.isEmpty()) return false;
    // The reply was asked for by the number; where it names one itself, that must be it.
    if (!road.numberField.isEmpty())
        if (const std::optional<QString> own = NamedField(reply, road.numberField); own && *own != QString::number(row.orderNo))
            return false;
    const std::optional<QString> state = ClosedNamedField(reply, QStringLiteral("YN"));
    if (!state) return false;
    if ((road.stateCell ? road.stateCell(*state) : *state) != row.state) return false;
    const QString phone = closedField(reply, QStringLiteral("phone"));
    if ((road.phoneCell ? road.phoneCell(phone) : phone) != row.phone) return false;
    return SameShownMoment(row.time, closedField(reply, QStringLiteral("regdate")));
}

bool OwnReplyAgrees(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply) {
    if (!kind.own.shape || reply.isEmpty()) return false;
    // Its customer's own text may still have shaped it: the kind's check says so too.
    return ReadOrderMenuField(reply, kind.own.shape()).whole() && OwnReplyShowsRow(kind, row, reply);
}

OwnOrderLoad LoadOwnOrder(const BoardKind& kind, const OwnOrderPointer& row) {
    OwnOrderLoad load;
    if (row.orderNo <= 0 || kind.own.detailPath.isEmpty()) return load;
    RequestBody body;
    body.add(kind.own.numberKey, row.orderNo);
    const ServerReply reply = ServerPost(kind.own.traceRoutine, kind.own.detailPath, body, kind.own.channel);
    load.answered = reply.ok();
    if (reply.ok()) load.reply = reply.text;
    load.whole = kind.own.shape && ReadOrderMenuField(load.reply, kind.own.shape()).whole();
    load.agrees = load.whole && OwnReplyShowsRow(kind, row, load.reply);
    ForgetTaggedReadPositions();
    return load;
}

OwnOrderDoubt JudgeOwnLoad(const BoardKind& kind, const OwnOrderPointer& row, const QString& reply, bool answered,
                           bool whole) {
    if (whole) return OwnReplyShowsRow(kind, row, reply) ? OwnOrderDoubt::Agrees : OwnOrderDoubt::Refused;
    if (answered && !ClosedNamedField(reply, QStringLiteral("YN"))) return OwnOrderDoubt::Refused;
    return OwnOrderDoubt::LoadFailed;
}

QString OwnOrderRefusedText(const BoardKind& kind, qint32 orderNo) {
    return kind.listWord + u' ' + QString::number(orderNo) + QStringLiteral("번 ") + kind.entryWord +
           QStringLiteral("을 불러오지 못해 명령을 보내지 않았습니다. ") + kind.entryWord +
           QStringLiteral(" 목록을 확인해주세요.");
}

QString UnreadRecordsText(const BoardKind& kind, int count) {
    return kind.listWord + QStringLiteral(" 목록에서 읽지 못한 ") + kind.entryWord + QStringLiteral("이 ") +
           QString::number(count) + QStringLiteral("건 있습니다. 목록을 확인해주세요.");
}

QString UnreadRecordsNoticeKey(const BoardKind& kind) {
    return QStringLiteral("unread board records ") + QString::number(kind.index);
}

bool SameDistrustedRow(const BoardKind& kind, const QStringList& shown, const QStringList& refused) {
    if (shown.size() != refused.size()) return false;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (!kind.staffColumns.contains(int(i) + 1) && shown.at(i) != refused.at(i)) return false;
    return true;
}
