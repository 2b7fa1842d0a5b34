/*
 * Fills the menu item editor's fields from the catalogue table, resets them for a new item, and
 * applies the rules that tie one field to another. LoadTEXT copies one row column by column; a
 * value it cannot accept throws FieldError, and the catch puts back the earlier fields and logs
 * the step that failed. The click handlers do nothing while m_EventPrevent is set. The remaining
 * functions supply list texts, option summaries, date parsing and picture paths.
 */
#include "menu_settings/menu_item_fields.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/option_group_markup.h"
#include "catalogue/separators.h"
#include "common/clock.h"
#include "common/error_line.h"
#include "common/files.h"
#include "common/settings_store.h"
#include "common/text_utils.h"
#include "menu_settings/menu_browser.h"
#include "state/program_state.h"

#include <QDir>
#include <QRegularExpression>

namespace {

constexpr int kSubscriptOutOfRange = 9;
constexpr int kInvalidPropertyValue = 380;

// A field that refuses its value ends the routine that was filling it.
struct FieldError {
    // erl tells the log which step of the routine failed; eno selects the description written with
    // it.
    int erl;
    int eno;
};

void WriteFieldError(const QString& routine, const FieldError& e, const QString& opener = QStringLiteral("E)")) {
    const QString description = e.eno == kSubscriptOutOfRange ? QStringLiteral("Subscript out of range")
                                                              : QStringLiteral("Invalid property value");
    g_Settings.WriteLogLine(ErrorLine(QStringLiteral("frm메뉴설정"), routine, e.erl, e.eno, description, opener), 3, 2);
}

// Only an exact "N" is no: an empty column counts as yes.
bool Yes(const QString& column) { return column != QStringLiteral("N"); }

int Position(const QString& column, int count, int erl) {
    const int p = ToNumber(column);
    // Unlike SoldOutPosition, a position outside the list fails the whole load. For 23 entries, 0
    // to 22 pass and 23 throws.
    if (p < 0 || p >= count) throw FieldError{erl, kInvalidPropertyValue};
    return p;
}

// A sold-out hour or minute the server stored empty or outside the list takes the list's
// first entry, as the full list shows it: the item still opens and saves.
int SoldOutPosition(const QString& column, int count) {
    const int p = ToNumber(column);
    return p >= 0 && p < count ? p : 0;
}

QString MenuPictureFolder() { return g_Shell.g_MenuImageFolder; }

}  // namespace

QStringList BadgeNames() {
    return {QStringLiteral("없음"),       QStringLiteral("추천상품"),   QStringLiteral("히트상품"),
            QStringLiteral("신제품"),     QStringLiteral("세트메뉴"),   QStringLiteral("제철메뉴"),
            QStringLiteral("할인상품"),   QStringLiteral("1+1"),        QStringLiteral("어린이메뉴"),
            QStringLiteral("HOT"),        QStringLiteral("COOL"),       QStringLiteral("맵기-1단계"),
            QStringLiteral("맵기-2단계"), QStringLiteral("맵기-3단계"), QStringLiteral("맵기-4단계"),
            QStringLiteral("맵기-5단계"), QStringLiteral("소고기"),     QStringLiteral("돼지고기"),
            QStringLiteral("닭고기"),     QStringLiteral("새우류"),     QStringLiteral("생선류"),
            QStringLiteral("갑각류"),     QStringLiteral("해산물")};
}

QStringList SoldOutHourNames() {
    QStringList out;
    for (int h = 0; h < 24; ++h)
        out << (h < 12 ? QStringLiteral("오전 %1시").arg(h) : QStringLiteral("오후 %1시").arg(h - 12));
    return out;
}

QStringList SoldOutMinuteNames() {
    QStringList out;
    // Padded to two digits, "00분" to "50분"; the position times ten is the minute.
    for (int m = 0; m < 6; ++m) out << QStringLiteral("%1분").arg(m * 10, 2, 10, QLatin1Char('0'));
    return out;
}

bool MenuRecordNamed(const MenuTable::Row& row) {
    return UsableCatalogueName(MenuTable::Written(row, MenuTable::Title)) &&
           UsableCatalogueName(MenuTable::Written(row, MenuTable::Category));
}

bool AppendOptionSummary(int group, const QString& groupText, QStringList& rows, const QStringList& written) {
    if (groupText.isEmpty()) return true;
    // The elements are three leading ones, namely the required flag, a text and the least number
    // of choices, followed by pairs of name and price. Two choices therefore make seven elements.
    const QStringList e = OptionElementsAsWritten(groupText, written);
    if (e.size() < 3) return false;
    rows << QStringLiteral("[ 옵션메뉴%1 ]").arg(group);
    rows << QStringLiteral("  ◎ ") + (e[0] == QStringLiteral("Y") ? QStringLiteral("필수사용") : QStringLiteral("사용")) +
                QStringLiteral("  ◎ ") + e[1] + QStringLiteral("  ◎ 최소선택: ") + e[2];
    static const QString marker = QStringLiteral("</subnum>");
    for (int m = 3; m < e.size(); m += 2) {
        // A name without its price makes the group unreadable: with six elements the loop reaches
        // 5 and finds no sixth index. The rows added so far stay in the list, so the caller has to
        // discard them; LoadTEXT does so by restoring its copy.
        if (m + 1 >= e.size()) return false;
        QString name = e[m];
        const int at = name.indexOf(marker);
        // Only the text after the first marker is shown, so "12</subnum>치즈" reads "치즈".
        if (at >= 0) name = name.mid(at + marker.size());
        rows << QStringLiteral("  - ") + name + QStringLiteral(" : ") + FormatPriceText(e[m + 1]) + QStringLiteral("원");
    }
    return true;
}

QDate ParseSoldOutDate(const QString& text) {
    const QString t = text.trimmed();
    // The separators are optional and a time after a blank or "T" is ignored. Month and day take
    // two digits where they can, so unseparated digits need both padded to be read reliably.
    static const QRegularExpression form(QStringLiteral("^(\\d{4})[-/.]?(\\d{1,2})[-/.]?(\\d{1,2})(?:[ T].*)?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch()) return {};
    // A month of 13 fits the pattern, but QDate makes an invalid date of it, so callers test
    // isValid() for both kinds of failure.
    return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
}

bool IsItemNumberText(const QString& text) {
    // At least one digit is required, so an empty number never leads to a file called ".png".
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    return digits.match(text).hasMatch();
}

QString DefaultMenuPicture(const QString& folder) {
    // The order is the preference: the second name is tried only when the first file is missing,
    // and the result is empty when neither exists.
    for (const QString& name : {QStringLiteral("defaults.png"), QStringLiteral("NoImage.gif")}) {
        const QString path = QDir(folder).filePath(name);
        if (FileExists(path)) return path;
    }
    return {};
}

QString OwnMenuPicture(const QString& folder, const QString& itemNumber) {
    // The number comes from the server and names a file: digits only.
    if (!IsItemNumberText(itemNumber)) return {};
    const QString path = QDir(folder).filePath(itemNumber + QStringLiteral(".png"));
    return FileExists(path) ? path : QString();
}

bool MenuItemEditor::Toggle인분단품(int choice) {
    // While the flag is set, a click handler set off by this change returns at once. It ends up
    // false whatever it was before, so a caller that needs it set has to set it again.
    m_EventPrevent = true;
    const bool ok = choice == 0 || choice == 1;
    if (ok)
        f.인분단품 = choice;
    else
        WriteFieldError(QStringLiteral("Toggle인분단품"), {3, kSubscriptOutOfRange}, QStringLiteral("e)"));
    m_EventPrevent = false;
    return ok;
}

bool MenuItemEditor::ClearTEXT() {
    f.AN.clear();
    Toggle인분단품(1);
    const int category = lists.categories.indexOf(categoryShown);
    // When the category shown is not in the list, the earlier pick stays.
    if (category >= 0) f.대분류 = category;
    f.상품명.clear();
    f.상품명2.clear();
    f.가격.clear();
    f.메뉴구성.clear();
    f.메뉴설명.clear();
    f.최소갯수 = QStringLiteral("1");
    f.배지설정 = 0;
    f.할인적용 = f.적립적용 = f.고객요청 = false;
    f.m_OptionMenu = {};
    f.writtenOptions = {};
    f.summary.clear();
    f.최대수량사용 = false;
    f.최대수량.clear();
    f.최대수량Enabled = false;
    f.면세 = false;
    f.포장주문 = f.예약주문 = f.웨이팅주문 = f.배달주문 = f.QR주문 = true;
    f.매진사용 = f.포장매진 = f.예약매진 = f.웨이팅매진 = f.배달매진 = f.QR매진 = false;
    f.매진일[0] = WallNow().date();
    // Copied from the first date instead of asking the clock again, so both dates agree even
    // around midnight.
    f.매진일[1] = f.매진일[0];
    f.매진시 = {0, 0};
    f.매진분 = {0, 0};
    f.프린터 = {};
    f.첫주문수량 = QStringLiteral("1");
    f.추가주문수량 = QStringLiteral("1");
    f.txt이미지.clear();
    f.picture = DefaultMenuPicture(MenuPictureFolder());
    // No item is loaded, so all three picture buttons are off; LoadTEXT turns them on according to
    // the picture it finds.
    f.cmd9 = f.cmd10 = f.cmd12 = false;
    return true;
}

bool MenuItemEditor::LoadTEXT(const QString& itemNumber) {
    // What the editor goes back to if the load fails: the fields as they were, but with an empty
    // summary, so no half-loaded item is left on show.
    MenuItemFields cleared = f;
    cleared.summary.clear();
    // Both are cleared first and set only after the last step that can throw, so a failed load
    // leaves them false.
    loadedWhole = false;
    loadedNamed = false;
    try {
        f.summary.clear();
        const MenuTable& table = g_Catalogue.g_MenuTable;
        const MenuTable::Row* found = nullptr;
        for (const MenuTable::Row& r : table.rows())
            if (r[MenuTable::Num] == itemNumber) {
                found = &r;
                break;
            }
        if (!found) throw FieldError{3, kSubscriptOutOfRange};
        const MenuTable::Row& c = *found;
        const bool whole = table.wholeLoad();

        using M = MenuTable;
        f.AN = c[0];
        f.상품명 = M::Written(c, M::Title);
        f.상품명2 = M::Written(c, M::CustomTitle);
        f.가격 = c[2];
        f.최소갯수 = c[5];
        // Every text other than "인분" selects choice 1.
        Toggle인분단품(c[4] == QStringLiteral("인분") ? 0 : 1);
        for (int g = 0; g < 5; ++g) {
            // The group is kept twice: the raw column, and the elements as the server wrote them,
            // which the summary below uses for its texts.
            f.m_OptionMenu[g] = c[9 + g];
            f.writtenOptions[g] = WrittenOptionElements(c, g);
        }
        // The list holds the categories' names as the server wrote them: the item's own picks
        // its category, never another whose name differs only by the separator.
        const int category = lists.categories.indexOf(M::Written(c, M::Category));
        if (category >= 0) f.대분류 = category;
        f.할인적용 = Yes(c[6]);
        f.적립적용 = Yes(c[7]);
        f.고객요청 = Yes(c[33]);
        f.배지설정 = Position(c[8], lists.badges, 8);
        for (int g = 0; g < 5; ++g)
            if (!AppendOptionSummary(g, c[9 + g], f.summary, f.writtenOptions[g])) throw FieldError{9, kSubscriptOutOfRange};
        f.최대수량사용 = Yes(c[14]);
        // A quantity stored for an item without a limit is not shown; the box stays empty and
        // disabled.
        f.최대수량 = f.최대수량사용 ? c[15] : QString();
        f.최대수량Enabled = f.최대수량사용;
        f.메뉴구성 = M::Written(c, M::InfoText1);
        f.메뉴설명 = M::Written(c, M::InfoText2);
        f.면세 = Yes(c[38]);
        f.포장주문 = Yes(c[34]);
        f.예약주문 = Yes(c[35]);
        f.웨이팅주문 = Yes(c[36]);
        f.배달주문 = Yes(c[37]);
        f.QR주문 = Yes(c[41]);
        f.매진사용 = Yes(c[21]);
        f.포장매진 = Yes(c[22]);
        f.예약매진 = Yes(c[23]);
        f.웨이팅매진 = Yes(c[24]);
        f.배달매진 = Yes(c[25]);
        f.QR매진 = Yes(c[42]);
        const QDate today = WallNow().date();
        if (!f.매진사용) {
            // The stored times are ignored while sold-out is off, so stale or unreadable dates
            // cannot stop the item from opening.
            f.매진일 = {today, today};
            f.매진시 = {0, 0};
            f.매진분 = {0, 0};
        } else {
            for (int k = 0; k < 2; ++k) {
                // Each end takes three columns, date, hour and minute: 26 to 28 for the start of
                // the loop and 29 to 31 for the second pass.
                const QString date = c[26 + 3 * k];
                // An empty date becomes today, but a text that cannot be read as a date ends the
                // load.
                const QDate d = date.isEmpty() ? today : ParseSoldOutDate(date);
                if (!d.isValid()) throw FieldError{14, kInvalidPropertyValue};
                f.매진일[k] = d;
                f.매진시[k] = SoldOutPosition(c[27 + 3 * k], lists.hours);
                f.매진분[k] = SoldOutPosition(c[28 + 3 * k], lists.minutes);
            }
        }
        // Brings the enabled state of the sold-out controls into line with the loaded value. It
        // takes effect because Toggle인분단품 has left m_EventPrevent false.
        매진사용_Click();
        f.첫주문수량 = QString::number(ToNumber(c[43]));
        f.추가주문수량 = QString::number(ToNumber(c[44]));
        if (c[45].isEmpty()) throw FieldError{17, kSubscriptOutOfRange};
        const QStringList flags = c[45].split(QLatin1Char(';'));
        if (flags.size() == 3) {
            for (int k = 0; k < 3; ++k) f.계산서_프린터로_출력[k] = Yes(flags[k]);
        } else {
            // Splitting a text that is not empty gives at least one part, so flags[0] exists. With
            // any count but three only the first part is used: "Y" gives yes, no, no.
            f.계산서_프린터로_출력 = {Yes(flags[0]), false, false};
        }
        f.txt이미지 = f.AN;
        const QString own = OwnMenuPicture(MenuPictureFolder(), itemNumber);
        f.picture = own.isEmpty() ? DefaultMenuPicture(MenuPictureFolder()) : own;
        // These two are on only while the item has no picture file of its own, the third only when
        // it has one.
        f.cmd9 = f.cmd10 = own.isEmpty();
        f.cmd12 = !own.isEmpty();
        const QStringList printers = M::Written(c, M::Printers).split(QLatin1Char(';'));
        if (printers.size() == 3)
            for (int k = 0; k < 3; ++k) f.프린터[k] = printers[k];
        loadedWhole = whole;
        loadedNamed = MenuRecordNamed(c);
        return true;
    } catch (const FieldError& e) {
        f = cleared;
        WriteFieldError(QStringLiteral("LoadTEXT"), e);
        return false;
    }
}

void MenuItemEditor::인분단품_Click(int index) {
    if (!m_EventPrevent) Toggle인분단품(index);
}

void MenuItemEditor::최대수량사용_Click() {
    if (m_EventPrevent) return;
    // The field must already hold the box's new state when this is called.
    if (!f.최대수량사용) {
        f.최대수량.clear();
        f.최대수량Enabled = false;
        return;
    }
    // Turning the limit on never leaves it at zero: "0" becomes "1", while "5" stays.
    if (ToNumber(f.최대수량) == 0) f.최대수량 = QStringLiteral("1");
    f.최대수량Enabled = true;
}

void MenuItemEditor::QR매진_Click() {
    if (m_EventPrevent) return;
    // The general sold-out setting follows this box both ways, and the call below then updates the
    // controls that depend on it.
    f.매진사용 = f.QR매진;
    매진사용_Click();
}

void MenuItemEditor::매진사용_Click() {
    if (m_EventPrevent) return;
    // Only the enabled state changes; the dates and times keep their values when sold-out is
    // switched off.
    f.soldOutControlsEnabled = f.매진사용;
}
