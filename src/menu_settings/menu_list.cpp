/*
 * Turns the menu table into the texts of the list grid, and one edited grid row back into the
 * request that saves it. The two directions mirror each other: stored flags become "1" or "0"
 * ticks and go back as "Y" or "N", while badges, hours and minutes travel as positions in fixed
 * lists. A save first checks that the table row still belongs to the item, then lays the edited
 * values over the item's stored fields and posts the result. The functions keep no state between
 * calls apart from the fixed lists, which are built at first use.
 */
#include "menu_settings/menu_list.h"

#include "catalogue/category_io.h"
#include "catalogue/nuv_escape.h"
#include "catalogue/option_group_markup.h"
#include "common/text_utils.h"
#include "menu_settings/menu_item_save.h"

namespace {

QString ListYesNo(bool ticked) { return ticked ? QStringLiteral("Y") : QStringLiteral("N"); }
// An empty stored flag also counts as ticked, so a row saved as it was shown sends "Y" for a field
// that held nothing.
QString ListTick(const QString& stored) { return stored == u'N' ? QStringLiteral("0") : QStringLiteral("1"); }

}  // namespace

const QStringList& MenuListBadges() {
    // The position in this list is what is stored and sent as "round". Inserting or reordering
    // entries would therefore change the badge of items already saved; a new badge belongs at the
    // end.
    static const QStringList badges = {
        "-",      "추천상품",   "히트상품",   "신제품",     "세트메뉴",   "제철메뉴", "할인상품", "1+1",
        "어린이메뉴", "HOT",    "COOL",       "맵기-1단계", "맵기-2단계", "맵기-3단계", "맵기-4단계", "맵기-5단계",
        "소고기",   "돼지고기", "닭고기",     "새우류",     "생선류",     "갑각류",   "해산물"};
    return badges;
}

const QStringList& MenuListHours() {
    // The position equals the hour on a 24-hour clock, which is why it can be sent as the hour
    // itself. The remainder by 12 makes midnight and noon both read 0: position 12 gives "오후 0시",
    // position 23 gives "오후 11시".
    static const QStringList hours = [] {
        QStringList h;
        for (int i = 0; i < 24; ++i)
            h << (i < 12 ? QStringLiteral("오전 ") : QStringLiteral("오후 ")) + QString::number(i % 12) + QStringLiteral("시");
        return h;
    }();
    return hours;
}

const QStringList& MenuListMinutes() {
    // Steps of ten minutes, so position 3 stands for 30 minutes. The save sends the position, not
    // the minutes.
    static const QStringList minutes = {"00분", "10분", "20분", "30분", "40분", "50분"};
    return minutes;
}

int MenuListEntry(int position, const QStringList& entries) {
    // With 24 entries, 23 stays 23, while 24 and -1 both become 0. An empty list also gives 0, so
    // the result is no proof that an entry exists.
    return position >= 0 && position < entries.size() ? position : 0;
}

bool IsMenuListCheckColumn(int col) {
    using namespace MenuListCol;
    // The two range tests rely on the five columns of each block having consecutive numbers.
    // Separator2 (14) lies between the blocks and fails both.
    return col == HallCheck || (col >= UseQR && col <= UseWait) || (col >= SoldQR && col <= SoldWait) ||
           col == Discount || col == Saving;
}

QVector<QStringList> MenuListRows(const MenuTable& table, const QStringList& categoryItems, int selected) {
    using M = MenuTable;
    QVector<QStringList> rows;
    rows.reserve(table.rowCount());
    // A position past the end of the list turns the filter off as well, so the index read in the
    // loop stays within the list.
    const bool filtered = selected > 0 && selected < categoryItems.size();
    for (int i = 0; i < table.rowCount(); ++i) {
        const M::Row& item = table.row(i);
        // The category list holds the names the server wrote; an item is filed under its own.
        const QString& category = M::Written(item, M::Category);
        if (filtered && categoryItems.at(selected) != category) continue;
        // Categories are looked for from index 1, since entry 0 stands for all of them. One that
        // is not listed keeps the list's size as its position: with four entries the listed ones
        // get 1 to 3 and an unlisted one 4, which puts it last in an ascending sort.
        int position = int(categoryItems.size());
        for (int c = 1; c < categoryItems.size(); ++c) {
            if (categoryItems.at(c) == category) {
                position = c;
                break;
            }
        }
        bool options = false;
        // Counting from Add1 to Add5 needs those table columns to be consecutive; MenuListRowBody
        // relies on the same when it adds g to Add1.
        for (int g = M::Add1; g <= M::Add5; ++g) options = options || !item[g].isEmpty();
        const bool soldOut = item[M::SoldoutYN2] == QStringLiteral("Y");
        // A stored hour or minute that the lists do not offer reads as their first entry, so a
        // save always sends a time that exists.
        const auto stored = [&](int column, const QStringList& entries) {
            // An item that is not sold out shows position 0 in all four time cells, whatever times
            // are stored for it.
            return soldOut ? QString::number(MenuListEntry(ToNumber(item[column]), entries)) : QStringLiteral("0");
        };
        const QStringList& hours = MenuListHours();
        const QStringList& minutes = MenuListMinutes();
        // The texts must stand in the order of MenuListCol, with column c at index c - 1. The
        // empty texts fill the two separators and the Result column. The last text is the item's
        // index in the table, not in the grid, so it still finds the item after filtering and
        // sorting.
        rows.append(QStringList{
            item[M::Num], category, M::Written(item, M::Title), item[M::Price], options ? QStringLiteral("O") : QStringLiteral("X"),
            QString::number(ToNumber(item[M::Round])), ListTick(item[M::HallCheck]), QString(),
            ListTick(item[M::QRMenuYN]), ListTick(item[M::TOMenuYN]), ListTick(item[M::DeliveryMenuYN]),
            ListTick(item[M::ZZimMenuYN]), ListTick(item[M::WaitMenuYN]), QString(),
            ListTick(item[M::SoldoutQR]), ListTick(item[M::SoldoutTO]), ListTick(item[M::SoldoutDelivery]),
            ListTick(item[M::SoldoutZZim]), ListTick(item[M::SoldoutWait]),
            stored(M::SoRegDate1Num, hours), stored(M::SoRegDate1Num2, minutes), QStringLiteral("~"),
            stored(M::SoRegDate2Num, hours), stored(M::SoRegDate2Num2, minutes), ListTick(item[M::Discount]), ListTick(item[M::Saving]), QString(),
            QString::number(position), QString::number(i)});
    }
    return rows;
}

// Price, badge, ticks and times come from v; names, texts, option groups, printers and counts come
// from the stored item.
std::optional<RequestBody> MenuListRowBody(const QString& number, const MenuTable::Row& item, const MenuListRowValues& v) {
    using M = MenuTable;
    std::array<QString, 5> markup;
    // The option groups are built before anything else, so one that cannot be written ends the
    // save with no body begun.
    for (int g = 0; g < 5; ++g) {
        const std::optional<QString> m = OptionGroupMarkupAsWritten(g + 1, item[M::Add1 + g], WrittenOptionElements(item, g));
        if (!m) return std::nullopt;
        markup[g] = *m;
    }
    // The item counts as sold out as soon as one of the five order ways is ticked. This one flag
    // decides both "SOYN" and whether the times are sent.
    bool soldOut = false;
    for (bool s : v.sold) soldOut = soldOut || s;
    const QStringList& hours = MenuListHours();
    const QStringList& minutes = MenuListMinutes();
    // With no way sold out, all four times go out as 0, even if the cells still hold others.
    const int startHour = soldOut ? MenuListEntry(v.startHour, hours) : 0;
    const int startMinute = soldOut ? MenuListEntry(v.startMinute, minutes) : 0;
    const int endHour = soldOut ? MenuListEntry(v.endHour, hours) : 0;
    const int endMinute = soldOut ? MenuListEntry(v.endMinute, minutes) : 0;
    // Missing parts read as empty: "1;0" fills tib with 1 and tic with 0 and leaves tid empty.
    const QStringList printers = item[M::PrinterFlags].split(u';');
    const QString printText = QStringLiteral(" tia[") + M::Written(item, M::Printers) + QStringLiteral("]tia tib[") + printers.value(0) +
                              QStringLiteral("]tib tic[") + printers.value(1) + QStringLiteral("]tic tid[") +
                              printers.value(2) + QStringLiteral("]tid ");
    RequestBody b;
    b.add(QStringLiteral("number"), number)
        .add(QStringLiteral("type"), item[M::Type])
        .addReady(QStringLiteral("title"), NuvEncodeAA(M::Written(item, M::Title)))
        .addReady(QStringLiteral("customtitle"), NuvEncodeAA(M::Written(item, M::CustomTitle)))
        .add(QStringLiteral("customtitleYN"), QStringLiteral("Y"))
        .add(QStringLiteral("price"), ToNumber(v.price))
        .addReady(QStringLiteral("categoryt"), CategoryTextReady(M::Written(item, M::Category)));
    for (int g = 0; g < 5; ++g) b.addReady(QStringLiteral("add") + QString::number(g + 1), NuvEncodeAA(markup[g]));
    // The numbers in the SOCheckboxt keys do not follow the order of v.sold: elements 0 to 4 go to
    // t5, t1, t4, t2 and t3. The sold-out dates are fixed, and just the hour and minute positions
    // vary.
    b.add(QStringLiteral("menudis"), ListYesNo(v.discount))
        .add(QStringLiteral("menusaving"), ListYesNo(v.saving))
        .add(QStringLiteral("hallcheck"), ListYesNo(v.hallCheck))
        .add(QStringLiteral("round"), v.badge)
        .add(QStringLiteral("mincount"), ToNumber(item[M::MenuMin]))
        .add(QStringLiteral("maxYN"), item[M::MaxYN])
        .add(QStringLiteral("maxCount"), item[M::MaxCount])
        .addReady(QStringLiteral("MenuinfoText1t"), NuvEncodeAA(M::Written(item, M::InfoText1)))
        .addReady(QStringLiteral("MenuinfoText2t"), NuvEncodeAA(M::Written(item, M::InfoText2)))
        .add(QStringLiteral("taxcheck"), item[M::TaxCheck])
        .add(QStringLiteral("QRMenuYN"), ListYesNo(v.use[0]))
        .add(QStringLiteral("TOMenuYN"), ListYesNo(v.use[1]))
        .add(QStringLiteral("DeliveryMenuYN"), ListYesNo(v.use[2]))
        .add(QStringLiteral("ZZimMenuYN"), ListYesNo(v.use[3]))
        .add(QStringLiteral("WaitMenuYN"), ListYesNo(v.use[4]))
        .add(QStringLiteral("SOYN"), ListYesNo(soldOut))
        .add(QStringLiteral("SOCheckboxt5"), ListYesNo(v.sold[0]))
        .add(QStringLiteral("SOCheckboxt1"), ListYesNo(v.sold[1]))
        .add(QStringLiteral("SOCheckboxt4"), ListYesNo(v.sold[2]))
        .add(QStringLiteral("SOCheckboxt2"), ListYesNo(v.sold[3]))
        .add(QStringLiteral("SOCheckboxt3"), ListYesNo(v.sold[4]))
        .add(QStringLiteral("SORegdate1"), SoldOutTimeText(QStringLiteral("2020-01-01"), startHour, startMinute))
        .add(QStringLiteral("HourText1num"), startHour)
        .add(QStringLiteral("MinuteText1num"), startMinute)
        .add(QStringLiteral("SORegdate2"), SoldOutTimeText(QStringLiteral("2050-12-31"), endHour, endMinute))
        .add(QStringLiteral("HourText2num"), endHour)
        .add(QStringLiteral("MinuteText2num"), endMinute)
        .add(QStringLiteral("printtext"), printText)
        .add(QStringLiteral("firstordermincount"), ToNumber(item[M::FirstOrderMinCount]))
        .add(QStringLiteral("plusordermincount"), ToNumber(item[M::PlusOrderMinCount]));
    return b;
}

MenuListRowState MenuListRowStateOf(const MenuTable& table, const QString& number, int tableRow) {
    // The range is tested before the table is read, as tableRow may come from a grid filled before
    // a reload.
    if (tableRow < 0 || tableRow >= table.rowCount() || table.at(tableRow, MenuTable::Num) != number)
        return MenuListRowState::Stale;
    return MenuRecordNamed(table.row(tableRow)) ? MenuListRowState::Savable : MenuListRowState::Nameless;
}

WriteOutcome SaveMenuListRow(const MenuTable& table, const QString& number, int tableRow, const MenuListRowValues& v) {
    // This must come before table.row below, which reads the row without a range test of its own.
    if (MenuListRowStateOf(table, number, tableRow) != MenuListRowState::Savable) return WriteOutcome::Refused;
    const std::optional<RequestBody> body = MenuListRowBody(number, table.row(tableRow), v);
    if (!body) return WriteOutcome::Refused;
    return MenuEditorWriteOutcome(QStringLiteral("Save_메뉴"), QStringLiteral("/Admin/menuaddedit.php"), *body);
}
