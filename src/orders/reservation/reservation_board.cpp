/*
 * Describes the reservation board for the shared board code: its paths, filters, count tiles and
 * columns, and the conversion of a server record into a row. Filters, tiles and cells are tied
 * together by position alone, so reordering one list means changing the lists that index it. The
 * row conversion takes its state text and colour from the helpers below it.
 */
#include "orders/reservation/reservation_board.h"

#include "common/grid_style.h"
#include "common/order_identity.h"
#include "orders/reservation/reservation_detail.h"

#include <QHash>

// Built on the first call and kept until the program ends, so callers may hold on to the reference
// or a pointer to it.
const BoardKind& ReservationBoardKind() {
    static const BoardKind kind = [] {
        BoardKind k;
        k.index = 0;
        k.formName = QStringLiteral("frm예약");
        k.settingsPath = QStringLiteral("/program/zzimloading.php");
        k.listPath = QStringLiteral("/vbPHP/zzimorderload.php");
        // Filter entries: 전체, 대기, 확정, 거절, 취소, NOSHOW, 완료, 수정.
        k.selectWords = {QStringLiteral("all"), QStringLiteral("S"),      QStringLiteral("Y"),
                         QStringLiteral("N"),   QStringLiteral("X"),      QStringLiteral("noshow"),
                         QStringLiteral("finish"), QStringLiteral("edits")};
        // Tiles: 전 체, 대 기, 확 정, 거 절, 수 정, 취 소, 완 료.
        k.countTags = {QStringLiteral("allcount"), QStringLiteral("scount"),    QStringLiteral("ycount"),
                       QStringLiteral("ncount"),   QStringLiteral("editcount"), QStringLiteral("xcount"),
                       QStringLiteral("fcount")};
        // Indexed by tile, giving the filter entry: tile 4 (수 정) gives entry 7, "edits", and tile
        // 5 (취 소) gives entry 4, "X". The entryBox list below goes the other way, so entry 7 leads
        // back to tile 4.
        k.boxFilter = {0, 1, 2, 3, 7, 4, 6};
        // "NOSHOW" has no tile of its own: the 완 료 tile stands for it.
        k.entryBox = {0, 1, 2, 3, 5, 6, 6, 4};
        k.newCountBox = 1;
        k.allCountBox = 0;
        k.refreshMs = 15000;
        k.minIntervalMs = 0;
        k.stateColumn = 0;
        k.wordColumn = ReservationCol::State;
        k.amountColumn = 0;
        k.sortColumn = ReservationCol::SortKey;
        k.listWord = QStringLiteral("예약");
        k.entryWord = QStringLiteral("예약");
        k.lookColumn = ReservationCol::Customer;
        // Filled by position, so these values must stay in the order in which the members are
        // declared.
        k.own = {QStringLiteral("/Admin/zzimstateload.php"), QStringLiteral("zzimnum"), QStringLiteral("Load_예약데이터"),
                 QStringLiteral("_WinHttp"), &ReservationDetailReply, QStringLiteral("num"), ReservationCol::Phone,
                 ReservationCol::Received, &ReservationStateText, {}, QStringLiteral("day")};
        return k;
    }();
    return kind;
}

// FormatReservationRow supplies no cell for the leading "NO": its 17 cells run from "AN" to the
// untitled last column, which holds the sort text. A column added here needs its cell at the
// matching place there.
const std::array<BoardColumn, 18>& ReservationColumns() {
    using namespace ColKind;
    static const std::array<BoardColumn, 18> columns{{
        {QStringLiteral("NO"), 35, StaticCentre},
        {QStringLiteral("AN"), 35, StaticCentre},
        {QStringLiteral("접수"), 115, StaticCentre},
        {QStringLiteral("예약"), 115, StaticCentre},
        {QStringLiteral("상태"), 40, StaticCentre},
        {QStringLiteral("재방문"), 40, StaticCentre},
        {QStringLiteral("고객명"), 50, StaticCentre},
        {QStringLiteral("연락처"), 120, StaticCentre},
        {QStringLiteral("모임명"), 100, StaticCentre},
        {QStringLiteral("인원"), 100, StaticCentre},
        {QStringLiteral("좌석"), 100, StaticCentre},
        {QStringLiteral("요청사항"), 100, StaticCentre},
        {QStringLiteral("예약메뉴"), 300, StaticLeft},
        {QStringLiteral("위치설명"), 100, StaticCentre},
        {QStringLiteral("접수자"), 70, StaticCentre},
        {QStringLiteral("예약금"), 70, StaticCentre},
        {QStringLiteral("입금자"), 70, StaticCentre},
        {QString(), 100, StaticCentre},
    }};
    return columns;
}

// A code outside the table gives an empty text, for example the filter word "edits".
QString ReservationStateText(const QString& code) {
    static const QHash<QString, QString> texts{
        {QStringLiteral("S"), QStringLiteral("대기")},      {QStringLiteral("Y"), QStringLiteral("확정")},
        {QStringLiteral("N"), QStringLiteral("거절")},      {QStringLiteral("X"), QStringLiteral("취소")},
        {QStringLiteral("noshow"), QStringLiteral("NS")}, {QStringLiteral("finish"), QStringLiteral("완료")}};
    return texts.value(code);
}

QString ReservationPersonsText(const QString& personCount) { return PersonsByKindText(personCount); }

BoardRow FormatReservationRow(const QString& record) {
    const RecordFields field(record);
    BoardRow row;
    QStringList& c = row.cells;
    c.reserve(ReservationCol::Count);
    QString received = field["regdates"];
    // The second date field stands in only when the first is empty.
    if (received.isEmpty()) received = field["regdates1"];
    const QString reserved = field["regdatess"];
    c << StatedOrderNumber(field["num"]);
    c << RemoveOldYears(received) + u'(' + field["regdates2"] + QStringLiteral(") ") + field["regdates3"];
    c << RemoveOldYears(reserved) + u'(' + field["regdatess2"] + QStringLiteral(") ") + field["regdatess3"];
    c << ReservationStateText(field["YN"]);
    c << field["checkcount"] << field["requestname"] << field["phone"] << field["requestoz"];
    c << ReservationPersonsText(field["personcount"]);
    c << field["table"];
    // Line breaks arrive as the literal mark !줄바꿈! and become CR LF.
    c << field["memo"].replace(QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n"));
    c << SummariseMenu(field["menu"]).text;
    // The T3 field goes before T1 and T2 to fall under 접수자, 예약금 and 입금자; numeric order would put
    // the values under the wrong headings.
    c << field["xytext"] << field["ZZimBookingOrderT3"] << field["ZZimBookingOrderT1"] << field["ZZimBookingOrderT2"];
    // The reserved day as received (years kept) and time: rows stand in the order of the visit.
    c << reserved + u' ' + field["regdatess3"];
    row.fore = ReservationRowColour(true, field["table"]);
    return row;
}

// The seat counts only for a highlighted row, and any non-empty text, even a blank, makes it
// seated.
QColor ReservationRowColour(bool highlight, const QString& seat) {
    if (!highlight) return kPlainRowColour;
    return seat.isEmpty() ? kNoSeatColour : kSeatedColour;
}

// Tile 5 gives 4; a tile outside 0 to 6 gives -1, which is no filter entry.
int ReservationTileFilter(int tile) { return ReservationBoardKind().boxFilter.value(tile, -1); }
