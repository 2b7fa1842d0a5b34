/*
 * Turns the editor's fields into the request bodies the server takes, and reads back whether a
 * write took effect. A save runs PrepareItemForSave first, then MenuItemBody, which builds the
 * option markup before anything else and gives no body if a group fails. MenuEditorWriteOutcome
 * posts a finished body and judges the reply. MenuRowIsItem and MenuRowsHoldItem look an item up
 * in loaded catalogue rows, by content or by number. Apart from the field preparation, the
 * functions leave their inputs unchanged.
 */
#include "menu_settings/menu_item_save.h"

#include "catalogue/category_io.h"
#include "catalogue/nuv_escape.h"
#include "catalogue/option_group_markup.h"
#include "common/text_utils.h"

#include <algorithm>

namespace {

QString SaveYesNo(bool ticked) { return ticked ? QStringLiteral("Y") : QStringLiteral("N"); }

// Two is the least width: 7 becomes "07", while a longer number keeps all its digits.
QString SaveTwoDigits(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

}  // namespace

// Has to run before MenuItemBody, which sends the hour and minute positions as they stand: an
// unselected list at -1 would go out as -1. Only negative positions are changed. The display name
// stays trimmed in the fields, but an item name copied into it is taken as typed.
void PrepareItemForSave(MenuItemFields& f) {
    f.상품명2 = TrimSpaces(f.상품명2);
    if (f.상품명2.isEmpty()) f.상품명2 = f.상품명;
    for (int k = 0; k < 2; ++k) {
        if (f.매진시[k] < 0) f.매진시[k] = 0;
        if (f.매진분[k] < 0) f.매진분[k] = 0;
    }
}

// Printers "A", "" and "B" with only the first flag set give " tia[A;;B]tia tib[Y]tib tic[N]tic
// tid[N]tid ". An empty printer keeps its semicolon, so the others keep their places.
QString ItemPrinterText(const MenuItemFields& f) {
    return QStringLiteral(" tia[") + TrimSpaces(f.프린터[0]) + QLatin1Char(';') + TrimSpaces(f.프린터[1]) +
           QLatin1Char(';') + TrimSpaces(f.프린터[2]) + QStringLiteral("]tia tib[") + SaveYesNo(f.계산서_프린터로_출력[0]) +
           QStringLiteral("]tib tic[") + SaveYesNo(f.계산서_프린터로_출력[1]) + QStringLiteral("]tic tid[") +
           SaveYesNo(f.계산서_프린터로_출력[2]) + QStringLiteral("]tid ");
}

// Hour 9 and minute position 3 on "2020-01-01" give "2020-01-01 09:30:00". The six minute entries,
// positions 0 to 5, stand for 0 to 50 minutes.
QString SoldOutTimeText(const QString& date, int hour, int minutePosition) {
    return date + QLatin1Char(' ') + SaveTwoDigits(hour) + QLatin1Char(':') + SaveTwoDigits(minutePosition * 10) +
           QStringLiteral(":00");
}

std::optional<RequestBody> MenuItemBody(const MenuItemFields& f, const QString& categoryText, bool change,
                                        int* failedGroup) {
    // All five groups are converted before the body is begun, so a bad group never leaves half a
    // body. The first failure ends the loop, and failedGroup is written only then; on success it
    // keeps the caller's value.
    std::array<QString, 5> markup;
    for (int g = 0; g < 5; ++g) {
        const std::optional<QString> m = OptionGroupMarkupAsWritten(g + 1, f.m_OptionMenu[g], f.writtenOptions[g]);
        if (!m) {
            if (failedGroup) *failedGroup = g + 1;
            return std::nullopt;
        }
        markup[g] = *m;
    }
    RequestBody b;
    if (change) b.add(QStringLiteral("number"), f.AN);
    // Values already prepared by NuvEncodeAA or CategoryTextReady go in through addReady, the
    // others through add. Keep each value with its matching call when adding a field.
    b.add(QStringLiteral("type"), f.인분단품 == 0 ? QStringLiteral("인분") : QStringLiteral("단품"))
        .addReady(QStringLiteral("title"), NuvEncodeAA(f.상품명))
        .addReady(QStringLiteral("customtitle"), NuvEncodeAA(f.상품명2))
        .add(QStringLiteral("customtitleYN"), QStringLiteral("Y"))
        .add(QStringLiteral("price"), ToNumber(f.가격))
        .addReady(QStringLiteral("categoryt"), CategoryTextReady(categoryText));
    for (int g = 0; g < 5; ++g) b.addReady(QStringLiteral("add") + QString::number(g + 1), NuvEncodeAA(markup[g]));
    // Any negative badge goes as -1. The typed maximum counts only while 최대수량사용 is ticked;
    // otherwise a fixed row of nines is sent as text. The sold-out times join fixed dates to the
    // chosen hour and minute, and each choice also goes as its bare list position: minute position
    // 3 is "30" inside SORegdate1 and 3 in MinuteText1num.
    b.add(QStringLiteral("menudis"), SaveYesNo(f.할인적용))
        .add(QStringLiteral("menusaving"), SaveYesNo(f.적립적용))
        .add(QStringLiteral("hallcheck"), SaveYesNo(f.고객요청))
        .add(QStringLiteral("round"), f.배지설정 < 0 ? -1 : f.배지설정)
        .add(QStringLiteral("mincount"), ToNumber(f.최소갯수))
        .add(QStringLiteral("maxYN"), SaveYesNo(f.최대수량사용))
        .add(QStringLiteral("maxCount"),
             f.최대수량사용 ? QString::number(ToNumber(f.최대수량)) : QStringLiteral("999999999999999999"))
        .addReady(QStringLiteral("MenuinfoText1t"), NuvEncodeAA(f.메뉴구성))
        .addReady(QStringLiteral("MenuinfoText2t"), NuvEncodeAA(f.메뉴설명))
        .add(QStringLiteral("taxcheck"), SaveYesNo(f.면세))
        .add(QStringLiteral("TOMenuYN"), SaveYesNo(f.포장주문))
        .add(QStringLiteral("ZZimMenuYN"), SaveYesNo(f.예약주문))
        .add(QStringLiteral("WaitMenuYN"), SaveYesNo(f.웨이팅주문))
        .add(QStringLiteral("DeliveryMenuYN"), SaveYesNo(f.배달주문))
        .add(QStringLiteral("QRMenuYN"), SaveYesNo(f.QR주문))
        .add(QStringLiteral("SOYN"), SaveYesNo(f.매진사용))
        .add(QStringLiteral("SOCheckboxt1"), SaveYesNo(f.포장매진))
        .add(QStringLiteral("SOCheckboxt2"), SaveYesNo(f.예약매진))
        .add(QStringLiteral("SOCheckboxt3"), SaveYesNo(f.웨이팅매진))
        .add(QStringLiteral("SOCheckboxt4"), SaveYesNo(f.배달매진))
        .add(QStringLiteral("SOCheckboxt5"), SaveYesNo(f.QR매진))
        .add(QStringLiteral("SORegdate1"), SoldOutTimeText(QStringLiteral("2020-01-01"), f.매진시[0], f.매진분[0]))
        .add(QStringLiteral("HourText1num"), f.매진시[0])
        .add(QStringLiteral("MinuteText1num"), f.매진분[0])
        .add(QStringLiteral("SORegdate2"), SoldOutTimeText(QStringLiteral("2050-12-31"), f.매진시[1], f.매진분[1]))
        .add(QStringLiteral("HourText2num"), f.매진시[1])
        .add(QStringLiteral("MinuteText2num"), f.매진분[1])
        .add(QStringLiteral("printtext"), ItemPrinterText(f))
        .add(QStringLiteral("firstordermincount"), ToNumber(f.첫주문수량))
        .add(QStringLiteral("plusordermincount"), ToNumber(f.추가주문수량));
    return b;
}

// A new item has no number in its fields yet, so it is recognised by content, and all three values
// must agree. Commas are removed from a copy of the row's price, so "12,000" in the list matches
// 12000 in the field. Two items alike in name, category and price both match.
bool MenuRowIsItem(const MenuTable::Row& row, const MenuItemFields& f, const QString& categoryText) {
    // The server keeps and lists the names as they were sent, escaped: compared so.
    return SameServerSpelling(MenuTable::Written(row, MenuTable::Title), f.상품명) &&
           SameServerSpelling(MenuTable::Written(row, MenuTable::Category), categoryText) &&
           ToNumber(QString(row[MenuTable::Price]).remove(QLatin1Char(','))) == ToNumber(f.가격);
}

// Numbers are compared as text, so "012" does not match "12"; an empty list gives false.
bool MenuRowsHoldItem(const QVector<MenuTable::Row>& rows, const QString& number) {
    return std::any_of(rows.begin(), rows.end(), [&](const MenuTable::Row& r) { return r[MenuTable::Num] == number; });
}

RequestBody MenuDeleteBody(const QString& number) {
    RequestBody b;
    b.add(QStringLiteral("number"), number);
    return b;
}

// Empty boxes keep their semicolons here too: only a first printer "A" gives "A;;".
QString CategoryPrinterText(const std::array<QString, 3>& printers) {
    return TrimSpaces(printers[0]) + QLatin1Char(';') + TrimSpaces(printers[1]) + QLatin1Char(';') +
           TrimSpaces(printers[2]);
}

RequestBody CategoryPrinterBody(const QString& categoryNumber, const std::array<QString, 3>& printers) {
    RequestBody b;
    b.add(QStringLiteral("categorynum"), categoryNumber).add(QStringLiteral("print"), CategoryPrinterText(printers));
    return b;
}

// Passes no success words of its own, unlike the picture upload and delete, so the default rule of
// WriteOutcomeOf decides.
WriteOutcome MenuEditorWriteOutcome(const QString& routine, const QString& path, const RequestBody& body) {
    return WriteOutcomeOf(ServerPost(routine, path, body, kMenuEditorChannel));
}

