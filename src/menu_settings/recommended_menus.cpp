/*
 * Reads the recommended-menus record out of the server's tagged reply, prepares the dialog's two
 * lists and builds the body that saves the record. Reading and saving are inverse to each other:
 * the title is decoded and encoded again, the layout value shifts by one, and the item numbers are
 * unpacked from and packed into a marked-up list. Marking candidates takes two steps, as
 * RecommendedKeys sorts the numbers that IsRecommended then searches. Nothing is kept between
 * calls.
 */
#include "menu_settings/recommended_menus.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/nuv_escape.h"
#include "common/sorting.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"

#include <algorithm>

namespace {

// A field that was begun but cut off can still give a value; closed is what tells it from a whole
// one.
std::optional<QString> RecommendedField(const QString& reply, const QString& name, bool& closed) {
    QString value;
    if (!ReadNamedField(reply, name, value, &closed)) return std::nullopt;
    return value;
}

}  // namespace

RecommendedRecord ParseRecommendedReply(const QString& reply) {
    RecommendedRecord r;
    // All start as false, so a missing field also counts as not closed.
    bool closed[4] = {};
    const auto yn = RecommendedField(reply, QStringLiteral("RecommendMenuYN"), closed[0]);
    if (yn) r.used = *yn != QStringLiteral("N");
    // Decoded here as the save encodes it, so a title does not gain escape codes at each save.
    const auto title = RecommendedField(reply, QStringLiteral("recommendTitle"), closed[1]);
    if (title) r.title = NuvDecodeAA(*title);
    r.tabletview = RecommendedField(reply, QStringLiteral("tabletview"), closed[2]);
    const auto list = RecommendedField(reply, QStringLiteral("recommendMenuTXT"), closed[3]);
    // A missing list and an empty one both give no numbers; complete tells them apart.
    r.numbers = RecommendedNumbers(list.value_or(QString()));
    // The optionals are tested for being there, not for their value, so a switch that reads "N"
    // still counts as received.
    r.complete = yn && title && r.tabletview && list && closed[0] && closed[1] && closed[2] && closed[3];
    return r;
}

std::optional<int> LayoutPosition(const QString& tabletview) {
    // The server counts layouts from 1 and the box from 0: "3" gives position 2, "0" gives -1, and
    // "4" gives nullopt.
    const qint32 n = ToNumber(tabletview);
    if (n < 0 || n > 3) return std::nullopt;
    return n - 1;
}

QStringList RecommendedNumbers(const QString& listText) {
    return ReadMarkupBlocks(listText, QStringLiteral("<a>"), QStringLiteral("</a>"));
}

QString RecommendedListText(const QStringList& numbers) {
    QString text;
    for (const QString& n : numbers) text += QStringLiteral("<a>") + n + QStringLiteral("</a>");
    return text;
}

RecommendedRow RecommendedRowOf(const MenuTable& menus, const QString& num) {
    RecommendedRow row{num, {}, {}, {}};
    // The loop runs on after a match, which is what makes the last matching row win. Numbers are
    // compared as text here, so "07" does not find "7", unlike in IsRecommended.
    for (const MenuTable::Row& r : menus.rows())
        if (r[MenuTable::Num] == num)
            row = {num, MenuTable::Written(r, MenuTable::Category), MenuTable::Written(r, MenuTable::Title), r[MenuTable::Price]};
    return row;
}

QList<MenuCandidate> BuildCandidates(const MenuTable& menus, const QStringList& categoryBox, int chosenPos) {
    QList<MenuCandidate> out;
    // A position past the end of the box gives an empty name, which then matches just the items
    // without a category.
    const QString chosen = chosenPos > 0 ? categoryBox.value(chosenPos) : QString();
    for (int r = 0; r < menus.rowCount(); ++r) {
        const MenuTable::Row& m = menus.row(r);
        // The box holds the names the server wrote: so does the comparison.
        const QString& category = MenuTable::Written(m, MenuTable::Category);
        if (chosenPos > 0 && category != chosen) continue;
        // Index 0 of the box is skipped, as it names no category. An item whose category is not in
        // the box keeps -1 and so sorts before the others.
        int pos = -1;
        for (int k = 1; k < categoryBox.size(); ++k)
            if (categoryBox[k] == category) {
                pos = k;
                break;
            }
        out.append({{m[MenuTable::Num], category, MenuTable::Written(m, MenuTable::Title), m[MenuTable::Price]}, pos, r});
    }
    // Each candidate has its own menuRow, so within one category the catalogue's order stands.
    std::stable_sort(out.begin(), out.end(), [](const MenuCandidate& a, const MenuCandidate& b) {
        if (a.categoryPos != b.categoryPos) return a.categoryPos < b.categoryPos;
        if (a.menuRow != b.menuRow) return a.menuRow < b.menuRow;
        return a.row.name < b.row.name;
    });
    return out;
}

QList<qint32> RecommendedKeys(const QStringList& numbers) {
    QList<qint32> keys;
    keys.reserve(numbers.size());
    for (const QString& n : numbers) keys << ToNumber(n);
    // IsRecommended searches by halves and needs this order; keys appended later would have to be
    // sorted in again.
    QuickSort(keys);
    return keys;
}

bool IsRecommended(const QList<qint32>& sortedKeys, const QString& num) {
    return !sortedKeys.isEmpty() && BinarySearch(sortedKeys, ToNumber(num)) >= 0;
}

// One message at a time: with both title and layout missing, the title's comes first. Position -1
// is a box without a selection.
QString RecommendedSaveRefusal(const QString& trimmedTitle, int layoutPos) {
    if (trimmedTitle.isEmpty()) return QStringLiteral("대분류명을 입력해주세요!");
    if (layoutPos < 0) return QStringLiteral("태블릿보기를 선택해주세요!");
    return QString();
}

// Expects input that RecommendedSaveRefusal let through; position -1 would go out as 0. Adding 1
// undoes LayoutPosition, so box position 0 is sent as 1 and reads back as 0.
RequestBody RecommendedSaveBody(const QString& trimmedTitle, bool used, int layoutPos, const QStringList& numbers) {
    RequestBody body;
    body.addReady(QStringLiteral("recommendTitle"), NuvEncodeAA(trimmedTitle))
        .add(QStringLiteral("RecommendMenuYN"), used ? QStringLiteral("Y") : QStringLiteral("N"))
        .add(QStringLiteral("tabletview"), qint64(layoutPos + 1))
        .add(QStringLiteral("recommendMenuTXT"), RecommendedListText(numbers));
    return body;
}
