/*
 * Builds the request bodies for customers' messages, posts them and parses the replies. Each Post
 * function only sends the body its builder makes; the parsers work on the reply text alone and
 * know nothing of the request. Line breaks take three forms: a marker on the server, CR LF in the
 * parsed texts and LF in a text box, with a pair of converters between neighbouring forms.
 */
#include "customer/customer_voice.h"

#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"

#include <QHash>

#include <algorithm>

namespace {

const QString kVoiceChannel = QStringLiteral("_WinHttp");
const QString kVoiceLineMarker = QStringLiteral("!줄바꿈!");

// Hands back the value without saying whether the field was there; VoiceRecordAnswered needs to
// know that and asks NamedField instead.
QString voiceField(const QString& record, const QString& name) {
    QString value;
    ReadNamedField(record, name, value);
    return value;
}

}  // namespace

RequestBody VoiceListBody(const QString& answeredFilter, const QString& categoryFilter) {
    RequestBody body;
    body.add(QStringLiteral("type1"), answeredFilter)
        .add(QStringLiteral("type2"), categoryFilter)
        .add(QStringLiteral("pagetext"), QString());
    return body;
}

bool VoiceRecordAnswered(const QString& record) { return NamedField(record, QStringLiteral("comment")).has_value(); }

void SortVoiceRows(QList<VoiceRow>& rows) {
    // The numbers "9", "", "10", "abc" end as "10", "9", "abc", "". Rows with equal numbers keep
    // the order they came in.
    std::stable_sort(rows.begin(), rows.end(), [](const VoiceRow& a, const VoiceRow& b) {
        bool aNumber = false;
        bool bNumber = false;
        const qlonglong x = a.num.trimmed().toLongLong(&aNumber);
        const qlonglong y = b.num.trimmed().toLongLong(&bNumber);
        if (aNumber && bNumber) return x > y;
        if (aNumber != bNumber) return aNumber;
        return a.num > b.num;
    });
}

VoiceList ParseVoiceList(const QString& reply) {
    VoiceList list;
    QString total;
    bool totalClosed = false;
    // A total that is closed but empty still sets the text, and so does one cut off after some
    // digits. Only an opening tag with nothing behind it and no end leaves countText unset.
    if (ReadTaggedField(reply, QStringLiteral("<totalrow>"), QStringLiteral("</totalrow>"), total, 1, &totalClosed) &&
        (totalClosed || !total.isEmpty()))
        list.countText = QStringLiteral("총 : ") + FormatThousands(ToNumber(total)) + QStringLiteral(" 개");
    QList<bool> shaped;
    // shaped runs parallel to records, one flag for each, so both are read with the same index
    // below.
    const QStringList records =
        ReadTaggedRecords(reply, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"), nullptr, &shaped);
    list.rows.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) {
        const QString& record = records[i];
        VoiceRow row;
        if (shaped[i]) {
            // A customer's text shaped it: a row that says so, with no number to open.
            row.title = kUnreadText;
            list.rows.append(row);
            continue;
        }
        row.num = voiceField(record, QStringLiteral("num"));
        row.state = VoiceRecordAnswered(record) ? QStringLiteral("답변") : QStringLiteral("미답변");
        row.type = voiceField(record, QStringLiteral("type"));
        row.title = voiceField(record, QStringLiteral("title"));
        row.regdate = voiceField(record, QStringLiteral("regdate"));
        list.rows.append(row);
    }
    // A number the list gives twice is read in neither record: a customer's text may have made
    // one of them, and nothing tells which.
    QHash<QString, int> given;
    // Counting finishes before any row is blanked, so every copy goes, the first included: of 7,
    // 8, 7 only 8 stays readable. Rows without a number are not counted and keep what they hold.
    for (const VoiceRow& row : list.rows)
        if (!row.num.isEmpty()) ++given[row.num];
    for (VoiceRow& row : list.rows)
        if (given.value(row.num) > 1) {
            row = VoiceRow{};
            row.title = kUnreadText;
        }
    // Sorting comes last, so the rows blanked above, now without a number, sink to the bottom.
    SortVoiceRows(list.rows);
    return list;
}

RequestBody VoiceMessageBody(const QString& num) {
    RequestBody body;
    body.add(QStringLiteral("num"), num);
    return body;
}

VoiceMessage ParseVoiceMessage(const QString& reply) {
    VoiceMessage m;
    m.regdate = voiceField(reply, QStringLiteral("regdate"));
    // For an anonymous message the name, sex and phone are not even read from the reply, so they
    // cannot reach the window through this result. Any value other than exactly "Y" counts as not
    // anonymous.
    if (voiceField(reply, QStringLiteral("anony")) == QStringLiteral("Y")) {
        m.anonymous = QStringLiteral("Y");
        m.customer = QStringLiteral(" - ");
        m.phone = QStringLiteral(" - ");
    } else {
        m.anonymous = QStringLiteral("N");
        m.customer = voiceField(reply, QStringLiteral("name")) + QStringLiteral(" (") + voiceField(reply, QStringLiteral("sex")) +
                     QStringLiteral(")");
        m.phone = voiceField(reply, QStringLiteral("phone"));
    }
    m.content = FromServerLines(voiceField(reply, QStringLiteral("content")));
    m.comment = FromServerLines(voiceField(reply, QStringLiteral("comment")));
    return m;
}

RequestBody VoiceAnswerBody(const QString& num, const QString& answer) {
    RequestBody body;
    // The answer must already have CR LF line ends; text straight from a box goes through
    // FromBoxLines first, or its lone LFs would go out without a marker.
    body.add(QStringLiteral("num"), num).add(QStringLiteral("comment"), ToServerLines(answer));
    return body;
}

QString FromServerLines(const QString& text) {
    QString t = text;
    return t.replace(kVoiceLineMarker, QStringLiteral("\r\n"));
}

QString ToServerLines(const QString& text) {
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), kVoiceLineMarker);
}

QString ToBoxLines(const QString& text) {
    QString t = text;
    return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString FromBoxLines(const QString& text) {
    QString t = text;
    // Existing CR LF pairs are reduced first; otherwise their LF would be expanded again and give
    // CR CR LF. So "a", CR LF, "b", LF, "c" ends with CR LF in both places.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

// The reply comes back unexamined: the caller has to look at its outcome before giving the text to
// ParseVoiceList.
ServerReply PostVoiceList(const QString& answeredFilter, const QString& categoryFilter) {
    return ServerPost(QStringLiteral("Load_고객의소리"), QStringLiteral("/vbPHP/qnaloading.php"),
                      VoiceListBody(answeredFilter, categoryFilter), kVoiceChannel);
}

ServerReply PostVoiceMessage(const QString& num) {
    return ServerPost(QStringLiteral("Load_고객의소리"), QStringLiteral("/Admin/qnaloading2.php"), VoiceMessageBody(num),
                      kVoiceChannel);
}

ServerReply PostVoiceAnswer(const QString& num, const QString& answer) {
    return ServerPost(QStringLiteral("Update_답변"), QStringLiteral("/Admin/qnaeditcomment.php"),
                      VoiceAnswerBody(num, answer), kVoiceChannel);
}
