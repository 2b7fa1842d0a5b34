#pragma once
#include "common/server_request.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class MenuTable;

// The store's recommended menus as "/Admin/recommendMenuLoading.php" sends them and
// "/Admin/recommendMenuEdit.php" takes them, and the two lists of the dialog that keeps them.

inline const QStringList kRecommendedLayouts{QStringLiteral("3x4"), QStringLiteral("4x2"), QStringLiteral("1x3")};

// The record's fields; a field missing from the reply is nullopt and leaves its control alone.
struct RecommendedRecord {
    std::optional<bool> used;          // RecommendMenuYN: false only for "N"
    std::optional<QString> title;      // recommendTitle, decoded
    std::optional<QString> tabletview;  // as received; see LayoutPosition
    QStringList numbers;               // recommendMenuTXT, in display order
    // All four fields were in the reply, each closed: only a whole record may be saved back.
    bool complete = false;
};
RecommendedRecord ParseRecommendedReply(const QString& reply);

// What a tabletview value does to the layout box: a position 0 to 2, -1 for no selection
// ("0", empty, unreadable), nullopt to leave the box as it was (above 3 or below 0).
std::optional<int> LayoutPosition(const QString& tabletview);

// The numbers of an item list text: the text after each "<a>" up to the "</a>" that follows
// (or up to the next "<a>" or the end when that comes first).
QStringList RecommendedNumbers(const QString& listText);
QString RecommendedListText(const QStringList& numbers);

// A row of either list: number, category, name, price.
struct RecommendedRow {
    QString num, category, name, price;
    bool operator==(const RecommendedRow&) const = default;
};
// The recommended row of a number: the last catalogue row whose number is the same text;
// only the number when none is.
RecommendedRow RecommendedRowOf(const MenuTable& menus, const QString& num);

// A candidate with its sort keys: the category's position in the category box (from 1,
// -1 when not there) and the item's row in the catalogue.
struct MenuCandidate {
    RecommendedRow row;
    int categoryPos = -1;
    int menuRow = 0;
};
// The catalogue's items, those of the chosen category only when one is chosen (its box
// position above 0), sorted by category position, catalogue row, then name.
QList<MenuCandidate> BuildCandidates(const MenuTable& menus, const QStringList& categoryBox, int chosenPos);

// The recommended numbers as whole numbers, sorted, and whether a candidate's number is
// among them (numbers compared as numbers: "07" finds 7, text that is no number is 0).
QList<qint32> RecommendedKeys(const QStringList& numbers);
bool IsRecommended(const QList<qint32>& sortedKeys, const QString& num);

// The save's checks in their order; the message to show, or "" when the save may go.
QString RecommendedSaveRefusal(const QString& trimmedTitle, int layoutPos);
// The save body: title (escaped), switch, layout position + 1, item list text.
RequestBody RecommendedSaveBody(const QString& trimmedTitle, bool used, int layoutPos, const QStringList& numbers);
