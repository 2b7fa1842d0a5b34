/*
 * Turns category rows into grid texts, grid texts into panel fields, and panel fields into the
 * values sent to the category services. A loaded category keeps its number and its original name
 * beside the editable fields, and the change and delete commands rely on these to find it. Each
 * command checks the fields first, sends only when they pass, and reports a refusal, an unknown
 * outcome or a success in one result structure. The grid rows passed in serve for the duplicate
 * test and for finding the loaded row again.
 */
#include "menu_settings/menu_categories.h"

#include "catalogue/category_io.h"
#include "common/text_utils.h"

#include <algorithm>

namespace {

// Joins one time as four digits: "09" and "30" give "0930". ReadOpenTime cuts it apart again by
// its first two and last two characters, so both halves need their padding.
QString OpenTimePart(const QString& hour, const QString& minute) {
    return PadZero(QString::number(ToNumber(hour)), 2) + PadZero(QString::number(ToNumber(minute)), 2);
}

// The item text of a list equal to `value`, from the first item after the blank; "" for none.
QString OpenListItem(const QStringList& items, const QString& value) {
    for (qsizetype i = 1; i < items.size(); ++i)
        if (items[i] == value) return value;
    return QString();
}

const QString kNameMissing = QStringLiteral("[분류명]을 정확히 넣어 주십시오!");
const QString kNameTaken = QStringLiteral("[분류명]이 이미 있습니다!");

CategoryWriteOutcome CategoryRefused(const QString& text, MsgIcon icon, bool focusName) {
    CategoryWriteOutcome out;
    out.refusal = text;
    out.icon = icon;
    out.focusName = focusName;
    return out;
}

CategoryWriteOutcome CategoryAccepted(const QString& reloadName) {
    CategoryWriteOutcome out;
    out.accepted = true;
    out.reloadName = reloadName;
    return out;
}

CategoryWriteOutcome CategoryUnknown(const QString& command) {
    CategoryWriteOutcome out =
        CategoryRefused(UnknownWriteText(command, QStringLiteral("분류를")), MsgIcon::Information, false);
    // accepted stays false here, so a caller has to look at unknown to tell a lost reply from a
    // plain refusal.
    out.unknown = true;
    return out;
}

// The display name box trimmed; an empty one takes the name. A display name left as it was
// loaded goes back as the server wrote it, blanks and all: only what staff typed is trimmed.
void SettleDisplayName(CategoryFields& f) {
    // The test for an empty tag matters: with both texts empty they are equal too, and the name
    // would not be filled in.
    if (!f.displayTag.isEmpty() && f.display == f.displayTag) return;
    f.display = TrimSpaces(f.display);
    if (f.display.isEmpty()) f.display = f.name;
}

}  // namespace

QString TabletViewText(const QString& code) {
    switch (ToNumber(code)) {
    case 2: return QStringLiteral("4x2");
    case 3: return QStringLiteral("1x3");
    default: return QStringLiteral("3x4");
    }
}

QStringList CategoryGridCells(const CategoryTable::Row& row) {
    using C = CategoryTable;
    // The order must match CategoryGridColumn, because LoadCategoryFields reads the cells by
    // position. It also compares the "O", "펴기", "4x2" and "1x3" texts literally, so a new wording
    // here needs the same change there.
    return {row[C::Num],
            row[C::Name],
            row[C::DisplayName],
            row[C::InUse] == QStringLiteral("Y") ? QStringLiteral("O") : QStringLiteral("X"),
            row[C::Unfolded] == QStringLiteral("O") ? QStringLiteral("펴기") : QStringLiteral("접기"),
            TabletViewText(row[C::TabletView]),
            row[C::OpenTime],
            row[C::Discount],
            row[C::Saving]};
}

QStringList TabletViewItems() {
    // An item's position plus one is the code sent: "4x2" at position 1 goes out as 2, which
    // TabletViewText turns back into "4x2".
    return {QStringLiteral("3x4 = 12개"), QStringLiteral("4x2 = 8개"), QStringLiteral("1x3 = 3개")};
}

QStringList OpenHourItems() {
    QStringList items{QString()};
    for (int h = 0; h <= 23; ++h) items << PadZero(QString::number(h), 2);
    return items;
}

QStringList OpenMinuteItems() {
    QStringList items{QString()};
    for (int m = 0; m <= 50; m += 10) items << PadZero(QString::number(m), 2);
    return items;
}

void ClearCategoryFields(CategoryFields& f) {
    // With the number and the loaded name empty, LoadedCategoryRow finds no row, and change and
    // delete refuse until a category is loaded.
    f.AN.clear();
    f.name.clear();
    f.nameTag.clear();
    f.display.clear();
    f.displayTag.clear();
    // A new category's rates start at the 0 that an untouched box stands for: a blank box
    // would be no number to send.
    f.discount = QStringLiteral("0");
    f.saving = QStringLiteral("0");
    f.inUse = true;
    f.unfolded = true;
    f.tabletItem = 0;
}

OpenTimeShown ReadOpenTime(const QString& text) {
    OpenTimeShown shown;
    // Only the exact text "N" means unused; an empty text ticks the box and leaves all the lists
    // blank.
    shown.used = text != QStringLiteral("N");
    if (!shown.used) return shown;
    const QStringList parts = text.split(QLatin1Char(';'));
    static const QStringList hourItems = OpenHourItems();
    static const QStringList minuteItems = OpenMinuteItems();
    const auto put = [&](int list, const QString& time) {
        // A time that no list offers is shown blank: "0945" gives hour "09" but no minute, since
        // the minutes go in tens.
        shown.hours[list] = OpenListItem(hourItems, time.left(2));
        shown.minutes[list] = OpenListItem(minuteItems, time.right(2));
    };
    // The first part is the leading "Y". "Y;0900;1830" has three parts and fills lists 0 and 1; a
    // second window needs five parts, and a fourth part alone is ignored.
    if (parts.size() >= 3) {
        put(0, parts[1]);
        put(1, parts[2]);
    }
    if (parts.size() >= 5) {
        put(2, parts[3]);
        put(3, parts[4]);
    }
    return shown;
}

void LoadCategoryFields(CategoryFields& f, const QStringList& cells) {
    namespace G = CategoryGridColumn;
    // A cell beyond the end of a short list reads as empty text.
    const auto cell = [&](int col) { return cells.value(col - 1); };
    f.AN = cell(G::Num);
    // The tag stays as loaded while staff edit the name, so a rename can still address the
    // category by its old name.
    f.name = f.nameTag = cell(G::Name);
    f.display = f.displayTag = cell(G::DisplayName);
    f.inUse = cell(G::InUse) == QStringLiteral("O");
    f.unfolded = cell(G::Unfolded) == QStringLiteral("펴기");
    const QString view = cell(G::TabletView);
    f.tabletItem = view == QStringLiteral("4x2") ? 1 : view == QStringLiteral("1x3") ? 2 : 0;
    const OpenTimeShown open = ReadOpenTime(cell(G::OpenTime));
    f.openTimeUsed = open.used;
    f.hours = open.hours;
    f.minutes = open.minutes;
    f.discount = cell(G::Discount);
    f.saving = cell(G::Saving);
}

QString BuildOpenTime(bool used, const std::array<QString, 4>& hours, const std::array<QString, 4>& minutes) {
    // The first start hour alone decides whether there is an open time: without it the text is
    // "N", even with the box ticked and a second window filled in.
    if (!used || hours[0].isEmpty()) return QStringLiteral("N");
    // Hours "09" and "18" with minutes "00" and "30" and no second window give "Y;0900;1830".
    QString text = QStringLiteral("Y;") + OpenTimePart(hours[0], minutes[0]) + QLatin1Char(';') +
                   OpenTimePart(hours[1], minutes[1]);
    if (!hours[2].isEmpty())
        text += QLatin1Char(';') + OpenTimePart(hours[2], minutes[2]) + QLatin1Char(';') + OpenTimePart(hours[3], minutes[3]);
    return text;
}

QString RateText(const QString& box) { return TypedNumberText(ReadTypedNumber(box, kCategoryRateRule).value_or(0)); }

CategoryValues CategoryWriteValues(const CategoryFields& f) {
    // The order follows the members of CategoryValues. The fold and hide values are the reverse of
    // the two boxes: an unfolded category in use sends "N" for both. The tablet item goes out as
    // its position plus one, so 0 becomes "1".
    return {f.name,
            f.display,
            RateText(f.discount),
            RateText(f.saving),
            f.unfolded ? QStringLiteral("N") : QStringLiteral("Y"),
            f.inUse ? QStringLiteral("N") : QStringLiteral("Y"),
            QString::number(f.tabletItem + 1),
            BuildOpenTime(f.openTimeUsed, f.hours, f.minutes)};
}

CategoryWriteOutcome AddCategory(CategoryFields& f, const QVector<CategoryGridEntry>& grid) {
    // The name is trimmed in the caller's fields before anything else, so the duplicate test, an
    // empty display name filled from it and the sent value all use the same text.
    f.name = TrimSpaces(f.name);
    if (f.name.isEmpty()) return CategoryRefused(kNameMissing, MsgIcon::Information, true);
    for (const CategoryGridEntry& row : grid)
        if (row.name == f.name) return CategoryRefused(kNameTaken, MsgIcon::Critical, true);
    SettleDisplayName(f);
    const CategoryValues v = CategoryWriteValues(f);
    // Starts as Refused, so a failed write counts as unknown only when the service says so.
    WriteOutcome written = WriteOutcome::Refused;
    if (!Add_대분류(v.name, v.display, v.discount, v.saving, v.fold, v.hide, v.tabletView, v.openTime, &written)) {
        if (written == WriteOutcome::Unknown) return CategoryUnknown(QStringLiteral("등록"));
        return CategoryRefused(QStringLiteral("등록에 실패했습니다!"), MsgIcon::Critical, false);
    }
    return CategoryAccepted(f.name);
}

CategoryWriteOutcome ChangeCategory(CategoryFields& f, const QVector<CategoryGridEntry>& grid) {
    // Without a loaded name there is no category to address, so this comes before the checks on
    // the typed name.
    if (TrimSpaces(f.nameTag).isEmpty())
        return CategoryRefused(QStringLiteral("먼저 '수정'할 분류명을 선택하세요!"), MsgIcon::Information, true);
    const QString trimmed = TrimSpaces(f.name);
    if (trimmed.isEmpty()) return CategoryRefused(kNameMissing, MsgIcon::Information, true);
    // The category's own name left as loaded is no other's, even where another differs from it
    // only by its blanks: the server tells the two apart.
    const qint32 own = ToNumber(f.AN);
    // Rows are told apart by number, so the loaded category's own row never counts as a duplicate
    // of itself.
    for (const CategoryGridEntry& row : grid)
        if (f.name != f.nameTag && row.name == trimmed && ToNumber(row.num) != own)
            return CategoryRefused(kNameTaken, MsgIcon::Critical, true);
    SettleDisplayName(f);
    const CategoryValues v = CategoryWriteValues(f);
    WriteOutcome written = WriteOutcome::Refused;
    // The loaded name tells the service which category to change; the name in v is the one it is
    // to have afterwards.
    if (!Modify_대분류(f.nameTag, v.name, v.display, v.discount, v.saving, v.fold, v.hide, v.tabletView, v.openTime,
                      &written)) {
        if (written == WriteOutcome::Unknown) return CategoryUnknown(QStringLiteral("수정"));
        return CategoryRefused(QStringLiteral("수정에 실패했습니다!"), MsgIcon::Critical, false);
    }
    return CategoryAccepted(f.name);
}

CategoryWriteOutcome DeleteCategory(const CategoryFields& f) {
    if (TrimSpaces(f.nameTag).isEmpty())
        return CategoryRefused(QStringLiteral("먼저 '삭제'할 분류명을 선택하세요!"), MsgIcon::Information, true);
    WriteOutcome written = WriteOutcome::Refused;
    if (!Delete_대분류(f.nameTag, &written)) {
        if (written == WriteOutcome::Unknown) return CategoryUnknown(QStringLiteral("삭제"));
        return CategoryRefused(QStringLiteral("삭제에 실패했습니다!"), MsgIcon::Critical, false);
    }
    // No row is left to make active, so the reload name is empty.
    return CategoryAccepted(QString());
}

void SendAddedCategoryProperties(const CategoryFields& f) {
    const CategoryValues v = CategoryWriteValues(f);
    // The name goes in twice because the category already exists under it; the loaded name may be
    // empty or belong to another category. Nothing is trimmed here, so pass the fields as
    // AddCategory left them.
    Modify_대분류(v.name, v.name, v.display, v.discount, v.saving, v.fold, v.hide, v.tabletView, v.openTime);
}

int LoadedCategoryRow(const CategoryFields& f, const QVector<CategoryGridEntry>& grid) {
    if (TrimSpaces(f.AN).isEmpty()) return -1;
    // The index counts from 0, while the row steps below count from 1.
    for (int i = 0; i < grid.size(); ++i)
        if (grid[i].num == f.AN) return i;
    return -1;
}

int PreviousCategoryRow(int current, int rows) {
    if (rows < 1) return 0;
    // Of five rows, 3 goes to 2, and 1 or no current row goes to 5. A current row left over from a
    // longer grid is capped: 9 also gives 5.
    return current > 1 ? std::min(current - 1, rows) : rows;
}

int NextCategoryRow(int current, int rows) {
    if (rows < 1) return 0;
    // The last row, or one beyond the end, wraps to the first.
    if (current >= rows) return 1;
    if (current >= 1) return current + 1;
    // No current row is treated as if row 1 were current, so the step leads to row 2, or to row 1
    // when it is the only one.
    return rows > 1 ? 2 : 1;
}
