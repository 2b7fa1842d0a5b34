/*
 * Turns the app's button settings from server text into rows and back, and supplies the captions
 * of the top buttons. A loaded reply goes through ReadAppButtons, and AppButtonsWhole then tells
 * whether the rows found make a full set. For a save, AppButtonOrder checks the typed positions
 * first and AppButtonList writes the rows in that order for SaveAppButtons. The index in
 * AppFunctionTexts is the row number that ties these steps together.
 */
#include "settings/app_buttons.h"

#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <algorithm>

const QStringList& AppFunctionTexts() {
    // The order here is part of the contract: AppRowBoard's cases and the rows of AppButtonTable
    // use these indexes, so moving a text would attach captions and colors to another function.
    static const QStringList texts{QStringLiteral("포인트 만들기"), QStringLiteral("포장"),     QStringLiteral("예약"),
                                   QStringLiteral("웨이팅"),        QStringLiteral("배달"),     QStringLiteral("고객의소리"),
                                   QStringLiteral("매장추천"),      QStringLiteral("이벤트공지"), QStringLiteral("영업코드 만들기")};
    return texts;
}

int AppFunctionRow(const QString& function) { return int(AppFunctionTexts().indexOf(function)); }

int AppRowBoard(int row) {
    switch (row) {
        case 1: return 1;
        case 2: return 0;
        case 3: return 2;
        case 4: return 3;
        default: return -1;
    }
}

namespace {

// The reply with each " buttonlist[…]buttonlist " field given as its value's own fields: the
// server may hand the buttons back in records or wrapped as the save writes them, and the p-th
// row is read wherever it stands.
QString appButtonsUnwrapped(const QString& reply) {
    const std::shared_ptr<const TaggedReading> reading = TaggedReading::of(reply);
    QString out;
    // Marks the end of the last replaced field. Text before it is already copied, and 0 also means
    // that nothing was replaced, since a field's end lies beyond 0.
    qsizetype from = 0;
    for (int i = 0; i < int(reading->nodes().size()); ++i) {
        const TaggedReading::Node& n = reading->nodes()[size_t(i)];
        if (n.block || reading->name(i) != u"buttonlist") continue;
        out += QStringView(reply).sliced(from, n.start - from);
        out += u' ';
        out += reading->value(i);
        out += u' ';
        from = n.end;
    }
    if (from == 0) return reply;
    out += QStringView(reply).sliced(from);
    return out;
}

}  // namespace

QList<AppButtonRead> ReadAppButtons(const QString& wrapped) {
    QList<AppButtonRead> out;
    const QString reply = appButtonsUnwrapped(wrapped);
    // The spelling "funtion" is the key on the wire; AppButtonList writes the same one.
    TaggedReader functions = TaggedReader::field(reply, QStringLiteral("funtion"));
    TaggedReader names = TaggedReader::field(reply, QStringLiteral("name"));
    TaggedReader colors1 = TaggedReader::field(reply, QStringLiteral("color1"));
    TaggedReader colors2 = TaggedReader::field(reply, QStringLiteral("color2"));
    for (int p = 1; p <= kAppButtonRows; ++p) {
        AppButtonRead b;
        bool closed[4] = {};
        // All four readers advance before any exit from the pass, so they stay on the same
        // position even when this button is skipped.
        const bool has = functions.next(b.function, &closed[0]);
        names.next(b.name, &closed[1]);
        colors1.next(b.color1, &closed[2]);
        colors2.next(b.color2, &closed[3]);
        if (!has) break;
        b.closed = closed[0] && closed[1] && closed[2] && closed[3];
        b.row = AppFunctionRow(b.function);
        if (b.row < 0) continue;
        // Skipped functions still use up a position: a known, an unknown and a known function give
        // orders 0 and 2.
        b.order = p - 1;
        out.append(b);
    }
    return out;
}

bool AppButtonsWhole(const QList<AppButtonRead>& buttons) {
    std::array<bool, kAppButtonRows> seen{};
    // Rows are marked, not counted, so a function sent twice cannot stand in for a missing one.
    for (const AppButtonRead& b : buttons)
        if (b.row >= 0 && b.row < kAppButtonRows && b.closed) seen[size_t(b.row)] = true;
    return std::all_of(seen.begin(), seen.end(), [](bool s) { return s; });
}

std::optional<std::array<int, kAppButtonRows>> AppButtonOrder(const QStringList& boxes) {
    if (boxes.size() != kAppButtonRows) return std::nullopt;
    std::array<int, kAppButtonRows> order{};
    std::array<bool, kAppButtonRows> seen{};
    for (int r = 0; r < kAppButtonRows; ++r) {
        const qint32 v = ToNumber(boxes[r]);
        // The range test comes first because v indexes seen. Nine values within 0 to 8 without a
        // repeat must use each position once.
        if (v < 0 || v >= kAppButtonRows || seen[size_t(v)]) return std::nullopt;
        seen[size_t(v)] = true;
        order[size_t(r)] = v;
    }
    return order;
}

QString AppButtonList(const AppButtonTable& table, const std::array<int, kAppButtonRows>& order) {
    std::array<int, kAppButtonRows> rows{};
    for (int r = 0; r < kAppButtonRows; ++r) rows[size_t(r)] = r;
    // order maps row to position, and the sort inverts it: order values 2, 0, 1 for rows 0, 1, 2
    // write row 1, then 2, then 0. The order number itself is not sent; the sequence of records
    // carries it.
    std::stable_sort(rows.begin(), rows.end(), [&order](int a, int b) { return order[size_t(a)] < order[size_t(b)]; });
    QString list;
    for (int r : rows) {
        const auto& row = table[size_t(r)];
        list += QStringLiteral(" buttonlist[") + QStringLiteral("funtion[") + row[AppFunction] + QStringLiteral("]funtion ") +
                QStringLiteral("name[") + row[AppName] + QStringLiteral("]name ") + QStringLiteral("color1[") +
                row[AppColor1] + QStringLiteral("]color1 ") + QStringLiteral("color2[") + row[AppColor2] +
                QStringLiteral("]color2 ") + QStringLiteral("]buttonlist ");
    }
    return list;
}

QString DefaultTopButtonCaption(int board) {
    static const QStringList captions{QStringLiteral("예약"), QStringLiteral("포장"), QStringLiteral("웨이팅"),
                                      QStringLiteral("배달")};
    // value() gives an empty string for a board outside 0 to 3, such as the -1 from AppRowBoard.
    return captions.value(board);
}

QString TopButtonCaption(int board, const QString& typed) {
    const QString t = typed.trimmed();
    return t.isEmpty() ? DefaultTopButtonCaption(board) : t;
}

ServerReply LoadAppButtons() {
    return ServerPost(QStringLiteral("Load_앱표시"), QStringLiteral("/Admin/buttonloading.php"), RequestBody(),
                      QStringLiteral("_WinHttp"));
}

ServerReply SaveAppButtons(const QString& buttonList) {
    RequestBody body;
    body.add(QStringLiteral("buttonlist"), buttonList);
    return ServerPost(QStringLiteral("Save_앱표시"), QStringLiteral("/Admin/buttonedit.php"), body, QStringLiteral("_WinHttp"));
}
