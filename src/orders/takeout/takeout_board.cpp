/*
 * Describes takeout orders to the shared order board and turns each list record into a grid row.
 * The kind and the columns are built once, on first use, and then handed out by reference.
 * FormatTakeoutRow adds its cells strictly in the order of the TakeoutCol positions, so the
 * constants, the column table and the formatter have to change together. The state word of a
 * record sets the row's colour, and TakeoutCommandsFor derives the usable commands from such a
 * word.
 */
#include "orders/takeout/takeout_board.h"

#include "common/grid_style.h"
#include "common/order_identity.h"
#include "common/tagged_reply.h"
#include "common/thousands.h"
#include "orders/takeout/takeout_detail.h"

// The lambda fills the kind during the initialisation of the static, so callers get a finished,
// constant object that lives until the program ends.
const BoardKind& TakeoutBoardKind() {
    static const BoardKind kind = [] {
        BoardKind k;
        k.index = 1;
        k.formName = QStringLiteral("frm포장");
        k.settingsPath = QStringLiteral("/program/toloading.php");
        k.listPath = QStringLiteral("/vbPHP/toorderload.php");
        k.selectWords = {QStringLiteral("all"),  QStringLiteral("대기"), QStringLiteral("접수"),
                         QStringLiteral("준비"), QStringLiteral("픽업"), QStringLiteral("취소"),
                         QStringLiteral("거절"), QStringLiteral("noshow"), QStringLiteral("완료")};
        k.countTags = {QStringLiteral("allcount"), QStringLiteral("scount"), QStringLiteral("ncounts"),
                       QStringLiteral("ycount"),   QStringLiteral("sbcount"), QStringLiteral("pcount"),
                       QStringLiteral("xcount"),   QStringLiteral("fcount")};
        // Has eight entries, as many as countTags. The values lie within the nine positions of
        // selectWords; 7, the position of "noshow", does not occur.
        k.boxFilter = {0, 1, 6, 2, 3, 4, 5, 8};
        k.refreshMs = 1000;
        k.minIntervalMs = 15000;
        k.stateColumn = TakeoutCol::State;
        k.wordColumn = TakeoutCol::State;
        k.listWord = QStringLiteral("포장");
        k.entryWord = QStringLiteral("주문");
        k.lookColumn = TakeoutCol::Customer;
        k.listOnlyColumns = {TakeoutCol::Serial, TakeoutCol::Accepted, TakeoutCol::Ready, TakeoutCol::PickedUp};
        k.countdownColumn = TakeoutCol::Remaining;
        k.nameColumn = TakeoutCol::Serial;
        k.nameWord = QStringLiteral("주문번호");
        // Filled by position, so the values must keep the order of the struct's fields. The phone
        // formatter passed here is the one FormatTakeoutRow uses, which keeps both ways of writing
        // the cell alike.
        k.own = {QStringLiteral("/Admin/TOstateload.php"), QStringLiteral("TONum"), QStringLiteral("Load_포장데이터"),
                 QStringLiteral("_WinHttp"), &TakeoutOrderReply, QStringLiteral("num"), TakeoutCol::Phone,
                 TakeoutCol::Ordered, {}, &TakeoutPhoneCell};
        return k;
    }();
    return kind;
}

// The place in this list is the grid column: entry 0 holds the row numbers, entry 1 the hidden
// order number, entry 19 the state. Moving an entry means moving its TakeoutCol constant and its
// cell in FormatTakeoutRow too.
const std::array<BoardColumn, 20>& TakeoutColumns() {
    using namespace ColKind;
    static const std::array<BoardColumn, 20> columns{{
        {QString(), 35, StaticCentre},
        {QString(), 35, StaticCentre},
        {QStringLiteral("주문번호"), 80, StaticCentre},
        {QStringLiteral("주문일시"), 105, StaticCentre},
        {QStringLiteral("약속일시"), 105, StaticCentre},
        {QStringLiteral("남은시간"), 45, StaticCentre},
        {QStringLiteral("접수"), 45, StaticCentre},
        {QStringLiteral("준비"), 45, StaticCentre},
        {QStringLiteral("픽업"), 45, StaticCentre},
        {QStringLiteral("In/Out"), 55, StaticCentre},
        {QStringLiteral("인원"), 70, StaticCentre},
        {QStringLiteral("고객명"), 50, StaticCentre},
        {QStringLiteral("연락처"), 105, StaticCentre},
        {QStringLiteral("요청사항"), 80, StaticCentre},
        {QStringLiteral("결제"), 60, StaticCentre},
        {QStringLiteral("결제메모"), 60, StaticCentre},
        {QStringLiteral("금액"), 65, StaticCentre},
        {QStringLiteral("메뉴"), 100, StaticLeft},
        {QStringLiteral("형태"), 55, StaticCentre},
        {QStringLiteral("상태"), 60, StaticCentre},
    }};
    return columns;
}

// "123--45" becomes "45", while "010-1234-5678" has "-1" in that place and stays whole. Text too
// short to hold the mark, even an empty one, comes back unchanged.
QString TakeoutPhoneCell(const QString& phone) {
    return phone.mid(3, 2) == QStringLiteral("--") ? phone.mid(5) : phone;
}

// Column 0 gets no cell, so cells[0] belongs to column 1 and cells[18] to column 19. Every path
// adds exactly 19 cells; leaving one out would shift all that follow.
BoardRow FormatTakeoutRow(const QString& record, const QString& personYN, const QString& keepPersons) {
    const RecordFields field(record);
    BoardRow row;
    QStringList& c = row.cells;
    c.reserve(TakeoutCol::Count);
    c << StatedOrderNumber(field["num"]) << field["serialnumber"];
    QString ordered = field["regdates"];
    if (ordered.isEmpty()) ordered = field["regdates1"];
    // With "월" and "12:30" in the second and third fields, the cell ends in "(월) 12:30".
    c << RemoveOldYears(ordered) + u'(' + field["regdates2"] + QStringLiteral(") ") + field["regdates3"];
    c << RemoveOldYears(field["regdatess"]) + u'(' + field["regdatess2"] + QStringLiteral(") ") + field["regdatess3"];
    c << field[kCountdownField] << ShortStateTime(field["stateY"]) << ShortStateTime(field["stateS"])
      << ShortStateTime(field["statePU"]);
    QString where = field["where"];
    // An empty place counts as takeout, and drive-through is shortened to "Drive"; other words are
    // shown as received.
    if (where.isEmpty()) where = QStringLiteral("포장");
    else if (where == QStringLiteral("드라이브쓰루")) where = QStringLiteral("Drive");
    c << where;
    // Needs the exact word "매장식사"; in other cases the cell takes keepPersons, which is empty
    // unless the caller passes the old text.
    const bool persons = personYN == u'Y' && where == QStringLiteral("매장식사");
    c << (persons ? PersonsText(field["personcount"]) : keepPersons);
    c << field["requestname"];
    c << TakeoutPhoneCell(field["phone"]);
    // The record carries line breaks as a marker word: "a!줄바꿈!b" becomes two lines.
    c << field["memo"].replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n"));
    c << PaymentWord(field["pay"], field["pay_customtitle"]);
    c << PaymentMemo(field["pay_custominput"], field["buyerbankt"]);
    const MenuSummary menu = SummariseMenu(field["menu"]);
    // The row keeps the amount as a number; the cell below holds only its formatted text.
    row.amount = menu.amount;
    c << FormatThousands(menu.amount) << menu.text << field["toname"];
    const QString state = field["YN"];
    c << state;
    row.fore = StateRowColour(state);
    return row;
}

QString TakeoutPersonSwitch(const QString& settingsReply, const QString& before) {
    QString yn;
    // When the field is missing, the switch keeps its earlier value instead of falling back to
    // off.
    return ReadNamedField(settingsReply, QStringLiteral("TOPersonYN"), yn) ? yn : before;
}

// Position 0 is CMD 3 and position 6 is CMD 9. A waiting order gets CMD 3 and 4; an accepted,
// ready or called one gets CMD 5 to 9.
std::array<bool, 7> TakeoutCommandsFor(const QString& stateWord) {
    if (stateWord == QStringLiteral("대기")) return {true, true, false, false, false, false, false};
    if (stateWord == QStringLiteral("접수") || stateWord == QStringLiteral("준비") || stateWord == QStringLiteral("픽업"))
        return {false, false, true, true, true, true, true};
    // Finished, refused, cancelled and unknown states: the empty braces set all seven to false.
    return {};
}
