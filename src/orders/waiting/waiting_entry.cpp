/*
 * Loads one waiting entry and turns the reply into a record from which the dialogs take their
 * texts and decide whether an edit may start. LoadWaitingEntry does the request and
 * ReadWaitingEntry the parsing, which needs no server. Each field is read on its own, so a missing
 * one leaves the others usable. The verdicts on the reply are stored beside the data and do not
 * hold it back, so a caller must look at them before it relies on the menu.
 */
#include "orders/waiting/waiting_entry.h"

#include "catalogue/order_text.h"
#include "common/tagged_reply.h"
#include "orders/board/board_rows.h"
#include "orders/waiting/waiting_board.h"

namespace {
std::optional<QString> waitingEntryField(const QString& reply, const char* name) {
    return NamedField(reply, QString::fromUtf8(name));
}
}  // namespace

std::optional<QString> WaitingEntry::minutesText() const {
    if (!timeeffect) return std::nullopt;
    return *timeeffect + QStringLiteral("분");
}

std::optional<QString> WaitingEntry::stateText() const {
    if (!state) return std::nullopt;
    // Handled before WaitingStateText, which knows nothing of the payment: with paytype "카드" the
    // text is "계산완료(카드)".
    if (*state == QStringLiteral("완료2")) {
        if (!paytype) return *state;
        return QStringLiteral("계산완료(") + *paytype + u')';
    }
    return WaitingStateText(*state);
}

// Test the value, not just the optional: one that holds false still counts as true in a condition.
// A state word not in the list counts as editable.
std::optional<bool> WaitingEntry::editable() const {
    if (!state) return std::nullopt;
    static const QStringList closed{QStringLiteral("완료"), QStringLiteral("완료2"), QStringLiteral("취소"),
                                    QStringLiteral("delete")};
    return !closed.contains(*state);
}

QString WaitingEntry::personsText() const { return persons ? PersonsByKindText(*persons) : QString(); }

QString WaitingEntry::personType() const { return persons ? PersonCount::parse(*persons).type() : QString(); }

// A missing field gives false just as another word does; look at `sharing` itself to tell the two
// apart.
bool WaitingEntry::mustSitTogether() const { return sharing && *sharing == QStringLiteral("Y"); }

QString WaitingEntry::sharingText() const {
    return mustSitTogether() ? QStringLiteral("붙여서 앉아야 돼요.") : QStringLiteral("떨어져 앉아도 괜찮아요.");
}

// The rows decide, not the sum, so lines that add up to 0 still show an amount.
QString WaitingEntry::totalText() const { return menu.rows.isEmpty() ? QString() : WonAmount(menu.total); }

const OrderReplyShape& WaitingEntryReply() {
    static const OrderReplyShape shape{.neededFields = {QStringLiteral("YN")}, .bareBlocks = false};
    return shape;
}

const OrderReplyShape& WaitingEditReply() {
    static const OrderReplyShape shape{
        .neededFields = {QStringLiteral("YN"), QStringLiteral("personcounts"), QStringLiteral("CheckTable")},
        .bareBlocks = false};
    return shape;
}

WaitingEntry ReadWaitingEntry(const QString& reply) {
    WaitingEntry e;
    e.regdate = waitingEntryField(reply, "regdate");
    e.names = waitingEntryField(reply, "names");
    e.phone = waitingEntryField(reply, "phone");
    e.timeeffect = waitingEntryField(reply, "timeeffect");
    e.state = waitingEntryField(reply, "YN");
    e.paytype = waitingEntryField(reply, "paytype");
    e.seat = waitingEntryField(reply, "SelectTable");
    e.persons = waitingEntryField(reply, "personcounts");
    e.sharing = waitingEntryField(reply, "CheckTable");
    e.carriesPersons = e.persons.has_value();
    e.menuField = ReadOrderMenuField(reply, WaitingEntryReply());
    // An entry without persons fills nothing, and the edit refuses its save on its own.
    e.editCheck = e.carriesPersons ? ReadOrderMenuField(reply, WaitingEditReply()).verdict : e.menuField.verdict;
    e.selection = TOKEN_Order(reply);
    e.menu = ReadOrderMenuRows(reply, OptionLabel::IndentedDash);
    return e;
}

RequestBody WaitingLoadBody(qint32 entry) {
    RequestBody body;
    body.add(QStringLiteral("WaitNum"), static_cast<qint64>(entry));
    return body;
}

WaitingEntry LoadWaitingEntry(qint32 entry) {
    const ServerReply reply = ServerPost(QStringLiteral("Load_웨이팅데이터"), kWaitingEntryPath, WaitingLoadBody(entry), QStringLiteral("_WinHttp"));
    WaitingEntry read = ReadWaitingEntry(reply.ok() ? reply.text : QString());
    // A blank reply with status 200 counts as not received, and `text` then stays empty. Otherwise
    // the text is kept untrimmed.
    read.received = reply.ok() && !reply.text.trimmed().isEmpty();
    if (read.received) read.text = reply.text;
    return read;
}
