#include "orders/board/own_resolution.h"

#include "common/clock.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/board/known_numbers.h"
#include "orders/detail/pickup_items.h"
#include "state/main_surface.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QTime>
#include <QSet>

#include <algorithm>
#include <array>

namespace {

bool digitsOnly(QStringView text) {
    if (text.isEmpty() || text.size() > 9) return false;
    for (const QChar c : text)
        if (c.unicode() < u'0' || c.unicode() > u'9') return false;
    return true;
}

// The reply's own row, when it shows itself: made by the board's formatter and checked by the one
// rule as a row staff would act on.
bool ownRowOf(const BoardKind& kind, const std::function<BoardRow(const QString&)>& format, const QString& reply,
              const QString& number, BoardRow& row) {
    if (!format) return false;
    row = format(reply);
    row.unread = false;
    return row.key() == number && OwnReplyShowsRow(kind, OwnOrderPointerOf(kind, row.cells), reply);
}

// The cells only the list gives (the serial, the step times), where every record of the order
// gives them alike: where they differ, none.
// Whether the own reply's row leaves the cell as a row of no fields does: its reply gives none of it.
bool notGiven(const BoardRow& own, const BoardRow& blank, qsizetype c) {
    return own.cells.value(c).trimmed().isEmpty() || own.cells.value(c) == blank.cells.value(c);
}

void fillListOnlyCells(const BoardKind& kind, BoardRow& row, const std::vector<ListedRecord>& records,
                       const std::vector<size_t>& theOrders, const BoardRow& blank) {
    for (int col = 1; col <= row.cells.size(); ++col) {
        if (theOrders.empty() || (!kind.listOnlyColumns.contains(col) && !notGiven(row, blank, col - 1))) continue;
        const auto cell = [&records, col](size_t i) {
            const ListedRecord& r = records[i];
            return (r.facts.isEmpty() ? r.row.cells : r.facts).value(col - 1);
        };
        const QString first = cell(theOrders.front());
        bool alike = true;
        for (const size_t i : theOrders) alike = alike && cell(i) == first;
        // Where they differ, a cell only the list gives stays empty; any other keeps what the own
        // reply's row shows.
        if (alike)
            row.cells[col - 1] = first;
        else if (kind.listOnlyColumns.contains(col))
            row.cells[col - 1].clear();
    }
}

// Whether the own reply is an order the list itself would show: of its days and of its selection.
// A list lists no order its own reply shows elsewhere, so a record there in that number is not that
// order's (or one from before it moved on: the next load shows it where it stands). The days are
// the list's own, which lists an order by a day this side cannot know: one that came or is due on
// a day of the list is of it, whatever day it was placed (one placed before midnight is still due
// after it). A selection of no state word (all, the edited ones) lists any state; one of a leaving
// word lists every leaving.
bool ownReplyFitsList(const BoardKind& kind, const ListResolution& by, const QString& reply) {
    if (!OwnReplyOfListDays(kind, by.days, reply)) return false;
    const OrderRoad road = BoardRoad(kind);
    const QString select = by.select.trimmed();
    if (!OrderRoadStep(road, select) && !LeftOrderRoad(road, select)) return true;
    const QString own = ClosedNamedField(reply, QStringLiteral("YN")).value_or(QString()).trimmed();
    return own == select || (LeftOrderRoad(road, select) && LeftOrderRoad(road, own));
}

// "포장 주문", "웨이팅": what the board's entries are called, the board's word once where the two
// are one.
QString entriesWord(const BoardKind& kind) {
    return kind.listWord == kind.entryWord ? kind.entryWord : kind.listWord + u' ' + kind.entryWord;
}

std::array<BoardFindings, 4> g_findings;
const GlobalReset resetFindings("board findings", [] { g_findings = {}; });

// Whether a record's row shows what the row made from the order's own reply shows, in every cell
// that reply gives (the cells only the list gives apart).
bool rowShowsOwn(const BoardKind& kind, const BoardRow& record, const BoardRow& own, const BoardRow& blank) {
    if (record.unread || record.needsLook) return false;
    for (qsizetype c = 0; c < own.cells.size(); ++c) {
        if (kind.listOnlyColumns.contains(int(c) + 1) || notGiven(own, blank, c)) continue;
        if (record.cells.value(c) != own.cells.at(c)) return false;
    }
    return true;
}

bool SameBoardRowCells(const BoardRow& a, const BoardRow& b) { return a.cells == b.cells; }

// The times neither the reply's list fields nor the records gave alike (a customer's text cut them
// off the record): as the reply itself words them (OwnReplyAsListRecord), so staff see when the
// order came and when it is due. Not a cell only the list gives: the reply words it otherwise (the
// remaining minutes without their unit), and such a cell the records did not give alike stays empty.
void fillOwnWordedTimes(const BoardKind& kind, BoardRow& row, const BoardRow& worded, const BoardRow& blank) {
    for (qsizetype c = 0; c < row.cells.size(); ++c)
        if (!kind.listOnlyColumns.contains(int(c) + 1) && notGiven(row, blank, c) && !notGiven(worded, blank, c))
            row.cells[c] = worded.cells.value(c);
}

// How the board shows a record, kept beside what its reply said.
void keepShown(ListedRecord& r, KeptVerdict::Kind kind, const BoardRow& row, KeptVerdicts& keep) {
    KeptVerdict& v = keep[RecordKey(r)];
    v.kind = kind;
    v.row = row;
}

// A record that is not its number's order: not readable, and named by no notice where that
// number's own reply settled it.
void forge(const BoardKind& kind, ListedRecord& r, bool settled, KeptVerdicts& keep) {
    MarkUnreadRow(r.row, kind.wordColumn);
    r.row.settled = settled;
    keepShown(r, KeptVerdict::Forged, r.row, keep);
}

void showOwn(ListedRecord& r, const BoardRow& row, KeptVerdicts& keep) {
    r.row = row;
    keepShown(r, KeptVerdict::OwnRow, row, keep);
}

void keepDropped(ListedRecord& r, KeptVerdicts& keep) { keepShown(r, KeptVerdict::Dropped, {}, keep); }

}  // namespace

quint64 RecordKey(ListedRecord& record) {
    if (!record.restKeyed) {
        record.restKey = VerdictKey(record.text.isNull()       ? record.digest
                                    : record.restText.isNull() ? RecordAtRest(record.text, &record.digest)
                                                               : RecordAtRest(record.restText));
        record.restKeyed = true;
    }
    return record.restKey;
}

BoardRow NeedsLookRow(const BoardKind& kind, const QString& number, int width, const QString& lookStates) {
    BoardRow row;
    for (int i = 0; i < width; ++i) row.cells << QString();
    if (width < 1) row.cells << QString();
    row.cells[0] = number;
    if (kind.wordColumn > 0 && kind.wordColumn <= row.cells.size()) row.cells[kind.wordColumn - 1] = kNeedsLookText;
    if (kind.lookColumn > 0 && kind.lookColumn <= row.cells.size())
        row.cells[kind.lookColumn - 1] = number + QStringLiteral("번");
    row.fore = QColor(255, 0, 0);
    row.needsLook = true;
    row.setLookStates(lookStates);
    return row;
}

ListDays ListDaysOf(bool allDates, const QDate& from, const QDate& to, bool skipBeforeToday, const QDate& today) {
    ListDays days;
    if (!allDates) {
        days.from = from;
        days.to = to;
    }
    if (skipBeforeToday && (!days.from.isValid() || days.from < today)) days.from = today;
    return days;
}

namespace {
// The day a text begins with ("yyyy-MM-dd…"); invalid for none.
QDate dayOf(const QString& text) {
    static const QRegularExpression dayAt(QStringLiteral("^\\s*([0-9]{4})\\s*[-/.]\\s*([0-9]{1,2})\\s*[-/.]\\s*([0-9]{1,2})(?![0-9])"));
    const QRegularExpressionMatch m = dayAt.match(text);
    return m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
}
bool dayOfList(const ListDays& days, const QDate& day) {
    return day.isValid() && (!days.from.isValid() || day >= days.from) && (!days.to.isValid() || day <= days.to);
}
// The value of a field a reply a customer's text shaped gives once as it stands (between its one
// opening and the closing after it): "" where it gives it not once.
QString givenOnce(const QString& reply, const QString& name) {
    const QString open = name + u'[', close = u']' + name;
    qsizetype found = -1;
    for (qsizetype at = reply.indexOf(open); at >= 0; at = reply.indexOf(open, at + 1)) {
        // "deliveryregdate[" opens another field.
        if (!NameStartsAt(reply, at)) continue;
        if (found >= 0) return QString();
        found = at;
    }
    if (found < 0) return QString();
    const qsizetype end = reply.indexOf(close, found + open.size());
    return end < 0 ? QString() : reply.sliced(found + open.size(), end - found - open.size());
}
}  // namespace

namespace {
// The time of day a text gives: "18:30", "2026-12-16 18:30:00", "오후 6:30", or in words as the
// detail replies write it ("오후 6시 30분", "오전 9시").
std::optional<QTime> clockOf(const QString& text) {
    const StatedMoment m = ReadStatedMoment(text);
    if (m.hasClock()) return QTime(*m.hour, *m.minute);
    const PickupWords words = PickupWordsOf(text.trimmed());
    const std::optional<int> hour = HourOfDayOf(words.hour);
    if (!hour) return std::nullopt;
    if (words.minute.isEmpty()) return QTime(*hour, 0);
    if (!words.minute.endsWith(QStringLiteral("분"))) return std::nullopt;
    const QString digits = words.minute.chopped(1);
    bool ok = false;
    const int minute = digits.toInt(&ok);
    if (!ok || !digitsOnly(digits) || minute > 59) return std::nullopt;
    return QTime(*hour, minute);
}
}  // namespace

QString OwnReplyAsListRecord(const QString& reply) {
    static const QString weekdays[] = {QStringLiteral("월"), QStringLiteral("화"), QStringLiteral("수"), QStringLiteral("목"),
                                       QStringLiteral("금"), QStringLiteral("토"), QStringLiteral("일")};
    const auto closed = [&reply](const char* name) {
        return ClosedNamedField(reply, QString::fromLatin1(name)).value_or(QString());
    };
    QString record = reply;
    // Only what the reply does not give: a field given twice would show as none.
    const auto add = [&reply, &record](const QString& prefix, const QDate& day, std::optional<QTime> clock) {
        if (!day.isValid()) return;
        const auto put = [&](const QString& name, const QString& value) {
            if (!NamedField(reply, name)) record += u' ' + name + u'[' + value + u']' + name + u' ';
        };
        put(prefix, day.toString(QStringLiteral("yyyy-MM-dd")));
        put(prefix + u'2', weekdays[day.dayOfWeek() - 1]);
        if (clock) put(prefix + u'3', clock->toString(QStringLiteral("HH:mm")));
    };
    const QString came = closed("regdate");
    add(QStringLiteral("regdates"), dayOf(came), clockOf(came));
    QString due = closed("daytimes");
    if (due.trimmed().isEmpty()) due = closed("deliveryregdate");
    if (!due.trimmed().isEmpty())
        add(QStringLiteral("regdatess"), dayOf(due), clockOf(due));
    else
        add(QStringLiteral("regdatess"), dayOf(closed("day")), clockOf(closed("time")));
    return record;
}

bool OwnReplyOfListDays(const BoardKind& kind, const ListDays& days, const QString& reply) {
    const auto dayIn = [&reply](const QString& field) { return dayOf(ClosedNamedField(reply, field).value_or(QString())); };
    if (dayOfList(days, dayIn(kind.own.listDayField))) return true;
    for (const QString& due : {QStringLiteral("daytimes"), QStringLiteral("deliveryregdate")})
        if (dayOfList(days, dayIn(due))) return true;
    return false;
}

UnreadOrders UnreadBoardRows(const QStringList& keys, const std::vector<const BoardRow*>& shown) {
    UnreadOrders unread;
    const auto blank = [&](qsizetype r) {
        const BoardRow* row = size_t(r) < shown.size() ? shown[size_t(r)] : nullptr;
        return (keys.at(r).isEmpty() && !(row && row->settled)) || (row && !row->leftNumbers().isEmpty());
    };
    // Most loads show every row: nothing to name, and the thousand numbers found need not be kept.
    bool any = false;
    for (qsizetype r = 0; r < keys.size() && !any; ++r) any = blank(r);
    if (!any) return unread;
    for (qsizetype r = 0; r < keys.size(); ++r) {
        const BoardRow* row = size_t(r) < shown.size() ? shown[size_t(r)] : nullptr;
        if (row)
            for (const QString& number : row->leftNumbers()) unread.add(1, number);
        if (!keys.at(r).isEmpty()) {
            unread.found(keys.at(r));
            continue;
        }
        if (row && row->settled) continue;
        // By the number its record gave, where one could be read.
        unread.add(1, row ? row->pointer : QString());
    }
    return unread;
}

QString NotLoadedText(const BoardKind& kind, const QStringList& numbers) {
    return OwnLoadsCappedText(kind.listWord, kind.entryWord, numbers, QStringLiteral("목록에 보이지 않습니다"),
                              QStringLiteral("목록을 확인해주세요."));
}

QString NotLoadedNoticeKey(const BoardKind& kind) { return QStringLiteral("board own loads capped ") + QString::number(kind.index); }

QString TypedNumbersNoticeKey(const BoardKind& kind) { return QStringLiteral("board typed numbers ") + QString::number(kind.index); }

bool OwnLoadsMayChoose(const std::vector<ListedRecord>& records) {
    return std::any_of(records.cbegin(), records.cend(), [](const ListedRecord& r) { return !r.dropped && r.enclosed; });
}

void AccountListedRecords(const BoardKind& kind, std::vector<ListedRecord>& records, const SettledNumbers& settled,
                          KeptVerdicts& keep, const QStringList& notLoaded) {
    // A record its own row shows by the one number it gives is accounted for by that row: where
    // every record is so, or was accounted for before (a list no customer's text touched), nothing
    // is left to name, found in one pass over the records.
    const auto showsOwn = [](const ListedRecord& r) {
        return r.gives.isEmpty() &&
               (r.givesOne.isEmpty() || (!r.dropped && !r.row.cells.isEmpty() && r.row.cells.front() == r.givesOne));
    };
    if (std::all_of(records.begin(), records.end(), [&](const ListedRecord& r) { return r.kept || showsOwn(r); })) return;
    // What the rows show and name as they stand; the numbers beyond the list's count of loads are
    // named together in a notice of their own.
    QHash<QString, size_t> shownBy;
    QSet<QString> named(notLoaded.cbegin(), notLoaded.cend());
    for (size_t i = 0; i < records.size(); ++i) {
        const ListedRecord& r = records[i];
        if (r.dropped) continue;
        if (!r.row.key().isEmpty())
            shownBy.insert(r.row.key(), i);
        else if (!r.row.settled && !r.row.pointer.isEmpty())
            named.insert(r.row.pointer);
        for (const QString& n : r.row.leftNumbers()) named.insert(n);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        ListedRecord& r = records[i];
        // A typer's fragment gives no number (it is part of the record it was cut from), and a record
        // its own row shows by its one number is that row.
        if (r.kept || showsOwn(r)) continue;
        const QStringList gives = r.gives.isEmpty() ? QStringList{r.givesOne} : r.gives;
        QStringList left;
        for (const QString& n : gives)
            if (!shownBy.contains(n) && !named.contains(n) && !settled.contains(n)) left << n;
        if (left.isEmpty()) continue;
        // The row that took the record: its own, or that of the order it was dropped for.
        size_t took = records.size();
        if (!r.dropped) took = i;
        for (const QString& n : gives)
            if (took == records.size() && shownBy.contains(n)) took = shownBy.value(n);
        if (took == records.size()) {
            // Nothing took it: it stands as a record that could not be read, named by its numbers.
            r.dropped = false;
            MarkUnreadRow(r.row, kind.wordColumn);
            r.row.pointer = left.takeFirst();
            r.row.settled = false;
            named.insert(r.row.pointer);
            took = i;
            keepShown(r, KeptVerdict::Forged, r.row, keep);
        }
        BoardRow& row = records[took].row;
        for (const QString& n : left) {
            row.addLeftNumber(n);
            named.insert(n);
        }
        // What was kept of the record that took it follows its row.
        const auto k = keep.find(RecordKey(records[took]));
        if (k != keep.end() && (k->kind == KeptVerdict::OwnRow || k->kind == KeptVerdict::Forged)) k->row = row;
    }
}

QString NeedsLookText(const BoardKind& kind, const QStringList& numbers) {
    if (numbers.size() == 1) return NeedsLookSentence(kind.listWord, kind.entryWord, numbers.first());
    QStringList named;
    for (const QString& number : numbers) named << kind.listWord + u' ' + number + QStringLiteral("번 ") + kind.entryWord;
    return OrdersNotice(QStringLiteral("고객이 입력한 내용 때문에 확인이 필요한 ") + entriesWord(kind) + QStringLiteral("이 있습니다."),
                        named);
}

bool ListShowsTyping(const BoardKind& kind, const QString& head, int selectEntry, const QList<bool>& shaped,
                     const QStringList& numbers, const QList<RecordDigest>& digests) {
    if (shaped.contains(true) || ReplyShaped(head, ReplyBlocks{})) return true;
    // A number given again in the very same text is one record listed twice, nothing typed. (Each
    // number is written in its one form, so one value is one text: a list of thousands is looked
    // through by their values, without hashing their texts.)
    QHash<qint32, RecordDigest> seen;
    seen.reserve(numbers.size());
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        const std::optional<qint32> number = OrderNumberValue(numbers.at(i));
        if (!number) return true;
        const RecordDigest digest = digests.value(i);
        const auto before = seen.constFind(*number);
        if (before != seen.constEnd()) {
            if (!(*before == digest)) return true;
            continue;
        }
        seen.insert(*number, digest);
    }
    // The records of the selection outnumber its count: a record may have been typed whole into a
    // value. Only a sign: every record is then weighed by its own reply, and none is left out for it.
    const qsizetype box = kind.boxFilter.indexOf(selectEntry);
    if (box < 0 || box >= kind.countTags.size()) return false;
    QString count;
    bool closed = false;
    if (!ReadNamedField(head, kind.countTags.at(box), count, &closed) || !closed) return false;
    bool ok = false;
    const int counted = count.trimmed().toInt(&ok);
    return ok && numbers.size() > counted;
}

BoardFindings& BoardFindingsOf(int board) {
    // What the boards found is the logged-in store's: another session starts with nothing found.
    static quint64 session = 0;
    if (const quint64 now = StoreSession(); now != session) {
        session = now;
        g_findings = {};
    }
    return g_findings[size_t(qBound(0, board, 3))];
}

int ResolveListedNumbers(const BoardKind& kind, const std::function<BoardRow(const QString&)>& format,
                         std::vector<ListedRecord>& records, ListRead& read, const OwnOrderLoader& load,
                         const ListResolution& by, QStringList* notLoaded, SettledNumbers* settledNumbers,
                         QStringList* waiting) {
    const OrderRoad road = BoardRoad(kind);
    const KeptVerdicts& kept = read.kept();
    KeptVerdicts& keep = read.keep();
    const bool checkAll = read.typing();
    SettledNumbers settledHere;
    SettledNumbers& numberSettled = settledNumbers ? *settledNumbers : settledHere;
    const auto several = [&records](size_t i) { return !records[i].several.isEmpty(); };
    const auto givesNumber = [&records](size_t i, const QString& number) {
        return records[i].number == number || records[i].several.contains(number);
    };
    // Whether the list shows orders at the road's first step: a selection of every state, or of it.
    const std::optional<int> selectedStep = OrderRoadStep(road, by.select.trimmed());
    const bool listsFirstStep = selectedStep ? *selectedStep == 0 : !LeftOrderRoad(road, by.select.trimmed());
    // What the own replies said before of these very records stands while they stay the same at rest.
    std::vector<bool> eligible(records.size(), false);
    std::vector<bool> settled(records.size(), false);
    // Kept from an earlier load, and weighed again by none of this load's own replies.
    std::vector<bool> restored(records.size(), false), weighed(records.size(), false);
    std::vector<size_t> keptDropped;
    // Records whose number's reply held no order, and the records whose typer's reply held others.
    std::vector<std::pair<size_t, const KeptVerdict*>> noOrder;
    std::vector<size_t> holding;  // records whose typer's reply held others
    const auto restore = [&](size_t i, const KeptVerdict& v) {
        keep.insert(RecordKey(records[i]), v);
        restored[i] = true;
    };
    // What a record whose number answered empty or failed shows until its reply is read again: the
    // row its number showed, where one did; in a list that shows no sign of typing, its own values;
    // else nothing of it.
    const auto statesPhoneOrTime = [&kind](const QStringList& cells) {
        OwnOrderPointer p;
        p.phone = cells.value(kind.own.phoneColumn - 1);
        p.time = cells.value(kind.own.timeColumn - 1);
        return RowStatesPhoneOrTime(p);
    };
    QSet<QString> showingAsBefore;
    const auto keptNoOrder = [&](size_t i, bool saidNoOrder) {
        ListedRecord& r = records[i];
        if (const std::optional<BoardRow> shown = r.number.isEmpty() || !by.shownRow ? std::nullopt : by.shownRow(r.number)) {
            // One row of the number, as before; its other records are its.
            if (showingAsBefore.contains(r.number)) {
                r.dropped = true;
                return;
            }
            showingAsBefore.insert(r.number);
            r.row = *shown;
            return;
        }
        // A record that states neither phone nor time points at no order, whatever the list.
        if (!checkAll && !r.shaped && r.several.isEmpty() && statesPhoneOrTime(r.facts.isEmpty() ? r.row.cells : r.facts))
            return;
        // Where the list shows typing, a number no road knows an order by may be only a customer's
        // text: it takes no row above the orders, and staff are told it once.
        if (saidNoOrder && r.several.isEmpty() && !r.number.isEmpty() && read.typedNumber(r.number)) {
            r.dropped = true;
            return;
        }
        MarkUnreadRow(r.row, kind.wordColumn);
    };
    for (size_t i = 0; i < records.size(); ++i) {
        ListedRecord& r = records[i];
        if (r.dropped) continue;
        const bool numbered = !r.number.isEmpty() || several(i);
        eligible[i] = numbered && (r.shaped || !r.row.unread);
        // A record that gives no number points at no order: none of its values shows.
        if (!numbered && !r.row.unread) MarkUnreadRow(r.row, kind.wordColumn);
        if (!eligible[i] || kept.isEmpty()) continue;
        const auto k = kept.constFind(RecordKey(r));
        if (k == kept.constEnd()) continue;
        const KeptVerdict& v = *k;
        if (!v.held.isEmpty()) holding.push_back(i);
        // A row made under other settings is made again; what the reply said stands.
        if (v.kind == KeptVerdict::OwnRow && by.rowsAgain) {
            KeptVerdict said = v;
            said.kind = KeptVerdict::None;
            said.row = {};
            keep.insert(RecordKey(r), said);
            continue;
        }
        switch (v.kind) {
        case KeptVerdict::OwnRow: {
            restore(i, v);
            // The minutes the server counts move on in the record while nothing else of it does.
            const QStringList& now = r.facts.isEmpty() ? r.row.cells : r.facts;
            r.row = v.row;
            if (const int c = kind.countdownColumn; c > 0 && c <= r.row.cells.size() && !now.value(c - 1).isEmpty() && !r.row.needsLook)
                r.row.cells[c - 1] = now.value(c - 1);
            settled[i] = true;
            // A record of several numbers stands for the order it was shown as.
            if (several(i) && !v.row.key().isEmpty()) {
                r.number = v.row.key();
                r.several.clear();
            }
            break;
        }
        case KeptVerdict::Forged:
            restore(i, v);
            if (v.row.cells.isEmpty())
                MarkUnreadRow(r.row, kind.wordColumn);
            else
                r.row = v.row;
            eligible[i] = false;
            break;
        case KeptVerdict::Dropped:
            restore(i, v);
            keptDropped.push_back(i);
            break;
        case KeptVerdict::None:
            // What the poll (or a board under other settings) heard of the record's reply: a record
            // that is not its number's order, or whose number's reply held no order, is not loaded
            // again; one that is the order is, for the row its reply makes.
            if (!givesNumber(i, v.number)) {
                keep.insert(RecordKey(r), v);
            } else if (v.said == KeptVerdict::Said::NoOrder) {
                noOrder.emplace_back(i, &v);
            } else if (v.said == KeptVerdict::Said::OtherOrder) {
                restore(i, v);
                MarkUnreadRow(r.row, kind.wordColumn);
                r.row.settled = v.settles;
                eligible[i] = false;
            } else {
                keep.insert(RecordKey(r), v);
            }
            break;
        }
    }
    // A number whose reply held no order is asked again by the one rule (AskedAgain): every one in a
    // list that shows no typing or that the program knows an order by, the others in turn.
    for (const auto& [i, v] : noOrder) read.noteNoOrder(v->number, v, records[i].shaped || several(i), records[i].enclosed);
    const QSet<QString> askAgain = read.askedAgain();
    for (const auto& [i, v] : noOrder) {
        if (askAgain.contains(v->number)) continue;
        restore(i, *v);
        keptNoOrder(i, !v->failedLoad);
        eligible[i] = false;
    }
    // The one order of own loads, and what the typers' replies held at earlier reads: their
    // customers' text now too, before any number is weighed, while the typer's record stands.
    OwnLoadOrder plan = read.loadOrder();
    // Where each record's text stands in the list, to find the records an own reply holds.
    const QList<QStringView>& listed = read.records();
    const auto listIndex = [&listed](QStringView text) -> qsizetype {
        if (text.isNull()) return -1;
        const auto at = std::lower_bound(listed.cbegin(), listed.cend(), text.data(),
                                         [](QStringView r, const QChar* d) { return r.data() < d; });
        return at != listed.cend() && at->data() == text.data() ? qsizetype(at - listed.cbegin()) : -1;
    };
    // The records an own reply holds, by their place in the list: the customer's text, not orders.
    QHash<qsizetype, size_t> ofListIndex;
    const auto recordAt = [&](qsizetype k) -> std::optional<size_t> {
        if (ofListIndex.isEmpty())
            for (size_t i = 0; i < records.size(); ++i)
                if (const qsizetype at = listIndex(records[i].text); at >= 0) ofListIndex.insert(at, i);
        const auto h = ofListIndex.constFind(k);
        return h == ofListIndex.constEnd() ? std::nullopt : std::optional<size_t>(*h);
    };
    // What a reply held, as the records show it; the typer's own records its text was found in.
    // The customer's text, not an order: it gives no number of its own, as a fragment.
    const auto asFragment = [&](size_t i) {
        ListedRecord& r = records[i];
        r.dropped = true;
        r.number.clear();
        r.several.clear();
        r.givesOne.clear();
        r.gives.clear();
        eligible[i] = false;
    };
    const auto applyHeld = [&](const HeldRecords& found, const QString& number) {
        for (const qsizetype k : found.held)
            if (const std::optional<size_t> h = recordAt(k)) asFragment(*h);
        // The typer's own record: the numbers of the records typed into it are that text too. Where
        // the text begins in one piece of it and ends in another (the customer typed their own
        // fields around the copies), a piece that gives the number alone stands for the record and
        // any other such piece is its fragment.
        std::vector<size_t> pieces;
        for (const qsizetype k : found.typers)
            if (const std::optional<size_t> t = recordAt(k)) pieces.push_back(*t);
        const auto alone = [&](size_t t) { return records[t].several.isEmpty() && records[t].number == number; };
        const auto stands = std::find_if(pieces.cbegin(), pieces.cend(), alone);
        for (const size_t t : pieces) {
            ListedRecord& r = records[t];
            if (stands != pieces.cend() && t != *stands && r.several.isEmpty() && (r.number.isEmpty() || r.number == number)) {
                asFragment(t);
                continue;
            }
            if (r.several.isEmpty()) continue;
            r.number = number;
            r.several.clear();
            r.givesOne = number;
            r.gives.clear();
        }
        return pieces;
    };
    // Settles what a reply loaded now held (none where the list gives no such text).
    const auto settleHeld = [&](QStringView span, const std::vector<size_t>& own, const QString& number) {
        if (span.isEmpty() || listed.isEmpty()) return std::vector<size_t>();
        std::vector<qsizetype> anchors;
        for (const size_t i : own)
            if (const qsizetype k = listIndex(records[i].text); k >= 0) anchors.push_back(k);
        return applyHeld(plan.hold(span, anchors, number), number);
    };
    // What typers' replies held at earlier reads, before any number is weighed; a typer whose text
    // changed since is read again (one load) before any number its text gives.
    std::vector<qsizetype> holdingAt;
    for (const size_t i : holding)
        if (const qsizetype k = listIndex(records[i].text); k >= 0) holdingAt.push_back(k);
    if (!holdingAt.empty())
        read.holdAgain(
            plan,
            [&](const QString& number) {
                std::vector<qsizetype> of;
                for (size_t i = 0; i < records.size(); ++i)
                    if (!records[i].dropped && (records[i].number == number || records[i].several.contains(number)))
                        if (const qsizetype k = listIndex(records[i].text); k >= 0) of.push_back(k);
                return of;
            },
            [&](const QString& number, const HeldRecords& found) { applyHeld(found, number); },
            [&](qsizetype k) {
                const std::optional<size_t> i = recordAt(k);
                if (!i) return;
                restored[*i] = settled[*i] = false;
                eligible[*i] = !records[*i].dropped;
            },
            &holdingAt);
    // A record dropped for another of its order stays so only while that other stands as it was
    // kept: where the other's text changed (a typed record's minutes left), both are weighed again,
    // or the one left would stand in its place with what it claims.
    if (!keptDropped.empty()) {
        QSet<QString> standing;
        for (size_t i = 0; i < records.size(); ++i)
            if (settled[i]) standing.insert(records[i].number);
        for (const size_t i : keptDropped) {
            ListedRecord& r = records[i];
            bool stands = standing.contains(r.number);
            for (const QString& n : r.several) stands = stands || standing.contains(n);
            if (stands) {
                r.dropped = true;
                eligible[i] = false;
            } else {
                restored[i] = false;
                keep.remove(RecordKey(r));
            }
        }
    }
    // What a record states of its order, as a command from its row would rest on it. A shaped
    // record that gives its number twice (or another beside it) reads none in its fields: it
    // points at the number weighed.
    const auto pointerOf = [&kind, &records](size_t i, const QString& number) {
        const ListedRecord& r = records[i];
        OwnOrderPointer p = OwnOrderPointerOf(kind, r.facts.isEmpty() ? r.row.cells : r.facts);
        if (r.shaped && p.orderNo <= 0) p.orderNo = number.toInt();
        return p;
    };
    // A record in doubt by itself: shaped, shown from its own reply before, pointing at no order
    // (neither phone nor time), or named by the poll.
    std::vector<bool> doubtful(records.size(), false);
    for (size_t i = 0; i < records.size(); ++i) {
        const ListedRecord& r = records[i];
        doubtful[i] = eligible[i] && (checkAll || r.shaped || settled[i] || by.inDoubt.contains(r.number) ||
                                      askAgain.contains(r.number) ||
                                      (!r.known && !statesPhoneOrTime(r.facts.isEmpty() ? r.row.cells : r.facts)));
    }
    // The records of each number, in the list's order, chained from the first: one look-up a
    // record, and a group only where the number is in doubt. A record of several numbers joins the
    // group of each.
    QHash<QString, std::pair<int, int>> ends;  // first and last record of each number
    ends.reserve(qsizetype(records.size()));
    std::vector<int> after(records.size(), -1);
    std::vector<QString> numbers;  // in doubt: given more than once, or by a record in doubt by itself
    QSet<QString> named;
    QHash<QString, std::vector<size_t>> ofSeveral;
    const auto inDoubt = [&numbers, &named](const QString& number) {
        if (named.contains(number)) return;
        named.insert(number);
        numbers.push_back(number);
    };
    for (size_t i = 0; i < records.size(); ++i) {
        if (!eligible[i]) continue;
        if (several(i)) {
            for (const QString& number : records[i].several) {
                ofSeveral[number].push_back(i);
                inDoubt(number);
            }
            continue;
        }
        const QString& number = records[i].number;
        auto found = ends.find(number);
        if (found == ends.end()) {
            ends.insert(number, {int(i), int(i)});
        } else {
            after[size_t(found->second)] = int(i);
            found->second = int(i);
        }
        if (doubtful[i] || found != ends.end()) inDoubt(number);
    }
    // What a row of no fields shows: a cell the own reply's row leaves so, its reply did not give.
    const BoardRow blank = format ? format(QString()) : BoardRow();
    // Records of one text are one record: nothing tells them apart, nothing needs to. Nor does a
    // record already shown from its own reply, given alone. Any other group is loaded.
    const auto oneText = [&](const std::vector<size_t>& group) {
        const size_t first = group.front();
        for (const size_t i : group)
            if (several(i) || records[i].shaped || !(records[i].digest == records[first].digest) || (doubtful[i] && !settled[i]))
                return false;
        return true;
    };
    QHash<QString, std::vector<size_t>> byNumber;
    for (const QString& number : numbers) {
        std::vector<size_t>& group = byNumber[number];
        if (const auto e = ends.constFind(number); e != ends.constEnd())
            for (int i = e->first; i >= 0; i = after[size_t(i)]) group.push_back(size_t(i));
        if (const auto s = ofSeveral.constFind(number); s != ofSeveral.constEnd()) {
            group.insert(group.end(), s->begin(), s->end());
            std::sort(group.begin(), group.end());
        }
    }
    // A record of several numbers is settled once each of them was weighed: it stands for the order
    // one of them showed it as, else it is dropped where it was another record's order, else not
    // readable (under a number its reply did not settle, where one did not).
    std::vector<bool> agreedElsewhere(records.size(), false);
    std::vector<QString> leftUnread(records.size());
    std::vector<bool> capped(records.size(), false);  // a record of several numbers, one of them not loaded
    std::vector<bool> askAgainLater(records.size(), false);
    // A record of several numbers each of whose replies held no order (none known by any road), and
    // those numbers: only a customer's text, which takes no row where the list shows typing.
    std::vector<bool> onlyNoOrder(records.size(), true);
    std::vector<QStringList> noOrderOf(records.size());
    // A record of several numbers that stood for one of them: each other number it gives is still
    // weighed by its own reply, which it takes no part in (AccountListedRecords names the number
    // where that reply settles nothing).
    std::vector<bool> stood(records.size(), false);
    const auto stand = [&records, &keep, &stood](size_t i, const QString& number, const BoardRow& row) {
        stood[i] = !records[i].several.isEmpty();
        records[i].number = number;
        records[i].several.clear();
        showOwn(records[i], row, keep);
    };
    const auto notTheOrder = [&](size_t i, const QString& number, bool numberSettled) {
        if (!several(i)) {
            forge(kind, records[i], numberSettled, keep);
        } else if (!numberSettled && leftUnread[i].isEmpty()) {
            leftUnread[i] = number;
        }
    };
    // Nothing said (or no order, where `saidNoOrder`): it is asked again by the one rule, and the
    // record shows what it showed meanwhile.
    const auto noAnswer = [&](size_t i, const QString& number, bool saidNoOrder) {
        if (!several(i)) {
            keptNoOrder(i, saidNoOrder);
            return;
        }
        askAgainLater[i] = true;
        if (leftUnread[i].isEmpty()) leftUnread[i] = number;
        if (saidNoOrder && !read.knows(number))
            noOrderOf[i] << number;
        else
            onlyNoOrder[i] = false;
    };
    // The numbers to load, in the one order of own loads. Records of one text, or one record shown
    // from its own reply before, need none. A number only records inside another record's value give
    // (the typer's own number may stand after them) waits until every other was loaded; a number the
    // program knows by any road is no such number.
    for (const QString& number : numbers) {
        const std::vector<size_t>& group = byNumber[number];
        if (group.size() == 1 && settled[group.front()]) continue;
        if (!group.empty() && oneText(group)) {
            for (size_t g = 1; g < group.size(); ++g) records[group[g]].dropped = true;
            continue;
        }
        OwnLoadOrder::Number n{number, {}, !group.empty(), !group.empty(), !group.empty()};
        for (const size_t i : group) {
            n.inside = n.inside && records[i].enclosed && !settled[i];
            n.maybeTail = n.maybeTail && (records[i].maybeTail || records[i].enclosed) && !settled[i];
            // A typer's piece: every record of the number a value's text shaped. A number a record
            // of the ordinary kind gives too is an order's, or a copy the typer's reply holds.
            n.typersPiece = n.typersPiece && (records[i].shaped || several(i));
            if (const qsizetype k = listIndex(records[i].text); k >= 0) n.at.push_back(k);
        }
        const bool known = read.knows(number);
        n.inside = n.inside && !known;
        n.maybeTail = n.maybeTail && !n.inside && !known;
        plan.add(std::move(n));
    }
    const auto beyond = [&](const std::vector<size_t>& group) {
        for (const size_t i : group) {
            if (several(i)) {
                capped[i] = askAgainLater[i] = true;
                onlyNoOrder[i] = false;
            } else {
                records[i].dropped = true;
            }
        }
    };
    int loads = 0;
    while (const std::optional<OwnLoadOrder::Step> step = plan.next(by.insideNow)) {
        const QString& number = plan[step->number].number;
        if (step->what == OwnLoadOrder::What::Held) continue;
        std::vector<size_t> group;
        // A record of several numbers that stood for another is that one's: the number is weighed
        // without it.
        bool givenElsewhere = false;
        for (const size_t i : byNumber[number]) {
            if (records[i].dropped) continue;
            if (several(i) || records[i].number == number)
                group.push_back(i);
            else
                givenElsewhere = givenElsewhere || stood[i];
        }
        if (group.empty() && !givenElsewhere) continue;
        // Inside another record's value, beyond the few loads such numbers take.
        if (step->what == OwnLoadOrder::What::Beyond) {
            beyond(group);
            if (notLoaded) *notLoaded << number;
            continue;
        }
        // A record inside another record's value is a customer's typing: one outside stands first.
        std::stable_partition(group.begin(), group.end(), [&records](size_t i) { return !records[i].enclosed; });
        // A record of several numbers last: it may be another order's typer's own record.
        std::vector<size_t> plain, shaped, ofSeveralNumbers;
        for (const size_t i : group) (several(i) ? ofSeveralNumbers : records[i].shaped ? shaped : plain).push_back(i);
        shaped.insert(shaped.end(), ofSeveralNumbers.begin(), ofSeveralNumbers.end());

        OwnOrderPointer pointer;
        pointer.orderNo = number.toInt();
        const OwnOrderLoad own = load ? load(pointer) : OwnOrderLoad();
        ++loads;
        for (const size_t i : group) weighed[i] = true;
        const QStringView typedSpan = own.answered ? TypedRecordsSpan(own.reply) : QStringView();
        // What the reply held is kept only where the list gives it as the reply does.
        const std::vector<size_t> typersOfNumber = settleHeld(typedSpan, group, number);
        // What the reply held of the number's own records is its customer's text too.
        const auto held = [&records](size_t i) { return records[i].dropped; };
        const std::vector<size_t> weighedGroup = group;
        for (std::vector<size_t>* of : {&group, &plain, &shaped, &ofSeveralNumbers}) std::erase_if(*of, held);
        const auto aloneShaped = std::count_if(shaped.cbegin(), shaped.cend(), [&](size_t i) { return !several(i); });
        // What the reply said of each record of the number, for both roads: kept with the records'
        // verdicts (each record once: a record of several numbers keeps what the one it stands for said).
        std::vector<KeptVerdict::Said> said(records.size(), KeptVerdict::Said::Nothing);
        bool failedLoad = false;
        const quint64 stamp = OwnReplyMemory::NextStamp();
        const auto keepSaid = qScopeGuard([&] {
            const QString state = ClosedNamedField(own.reply, QStringLiteral("YN")).value_or(QString()).trimmed();
            for (const size_t i : weighedGroup) {
                const bool spoken = said[i] != KeptVerdict::Said::Nothing;
                // What the reply held is kept with the typer's own records, not with those it holds.
                const bool holds = !records[i].dropped &&
                                   std::find(typersOfNumber.cbegin(), typersOfNumber.cend(), i) != typersOfNumber.cend();
                if (!spoken && !holds) continue;
                const quint64 key = RecordKey(records[i]);
                // A record of several numbers keeps each one's word, the one it stands for first.
                if (spoken) read.say(key, said[i], number, state, numberSettled.contains(number), stamp, failedLoad);
                if (holds) read.sayHeld(key, number, typedSpan.toString(), stamp);
            }
        });
        if (own.whole) {
            // The records that are the order: by number, phone or time and a state at the record's
            // step or later (moved on between the list and this load); a shaped one by what it
            // gives once.
            std::vector<size_t> agreeing;
            // An order the list would not show (another day, another state than it lists) is no
            // record's here.
            const bool fits = ownReplyFitsList(kind, by, own.reply);
            for (const size_t i : plain) {
                const OwnOrderPointer row = pointerOf(i, number);
                const bool ofOrder = OwnReplyShowsRow(kind, row, own.reply) || OwnReplyMovedOnState(kind, row, own.reply);
                if (fits && ofOrder) agreeing.push_back(i);
                // Not the order by what the reply states, whatever list it is read from.
                if (!ofOrder) said[i] = KeptVerdict::Said::OtherOrder;
            }
            for (const size_t i : shaped) {
                const bool ofOrder = OwnReplyNamesRecordsOrder(kind, pointerOf(i, number), own.reply);
                if (fits && ofOrder) agreeing.push_back(i);
                if (!ofOrder && !several(i)) said[i] = KeptVerdict::Said::OtherOrder;
            }
            for (const size_t i : agreeing) said[i] = KeptVerdict::Said::Order;
            const bool ofDays = OwnReplyOfListDays(kind, by.days, own.reply);
            size_t standing = records.size();
            if (!agreeing.empty()) {
                // The order's row shows only what its own reply gives: a record is only a pointer,
                // and what a customer typed into one (a payment, an amount) never shows or counts.
                // A record whose row shows all the own reply's row shows stands as it is (it also
                // gives what only the list gives); where none does, or several differ, the row is
                // made from the own reply.
                standing = agreeing.front();
                BoardRow ownRow;
                const bool ownMade = ownRowOf(kind, format, own.reply, number, ownRow);
                std::vector<size_t> showing;
                for (const size_t i : agreeing)
                    if (!records[i].shaped && (!ownMade || rowShowsOwn(kind, records[i].row, ownRow, blank))) showing.push_back(i);
                bool alike = !showing.empty();
                for (const size_t i : showing) alike = alike && SameBoardRowCells(records[i].row, records[showing.front()].row);
                BoardRow row;
                if (alike) {
                    standing = showing.front();
                    row = records[standing].row;
                } else if (ownMade) {
                    row = ownRow;
                    fillListOnlyCells(kind, row, records, agreeing, blank);
                    fillOwnWordedTimes(kind, row, format(OwnReplyAsListRecord(own.reply)), blank);
                } else {
                    row = NeedsLookRow(kind, number, int(records[standing].row.cells.size()));
                }
                std::stable_partition(agreeing.begin(), agreeing.end(), [standing](size_t i) { return i == standing; });
                stand(standing, number, row);
                for (size_t j = 1; j < agreeing.size(); ++j) {
                    const size_t i = agreeing[j];
                    if (several(i)) {
                        agreedElsewhere[i] = true;
                        continue;
                    }
                    records[i].dropped = true;
                    keepDropped(records[i], keep);
                }
            } else if (ofDays) {
                // No record is the order, which is one of the list's: a record that points at no
                // order stands for it by its number, so no order is hidden, and staff handle it (a
                // record of one number first: one of several may be its typer's own). Where the
                // list lists the order (its days, its selection), its own record is among these,
                // whatever a customer typed into it: one of them stands for it all the same.
                for (const bool anyRecord : {false, true})
                    for (const bool ofSeveralNumbers : {false, true})
                        for (const size_t i : group)
                            if (standing == records.size() && several(i) == ofSeveralNumbers && (anyRecord ? fits : !RowStatesPhoneOrTime(pointerOf(i, number)))) {
                                standing = i;
                                stand(i, number, NeedsLookRow(kind, number, int(records[i].row.cells.size()), OwnReplyStates(own.reply)));
                            }
            }
            // Named by no notice where the order was found, or its own reply settles it. An order of
            // the list's days that a list of every state, or of the first step, does not show stands
            // past that step or left the road: its state decides, by the rule the poll follows. A
            // list of a later step shows no order at the first, which is no order of that list.
            const bool left = OrderLeftUnread(road, {standing != records.size(), true,
                                                     ClosedNamedField(own.reply, QStringLiteral("YN")).value_or(QString()),
                                                     ofDays && (fits || listsFirstStep), false, fits});
            if (!left) numberSettled.insert(number);
            for (const size_t i : group)
                if (i != standing && !records[i].dropped) notTheOrder(i, number, !left);
            continue;
        }
        // A load that failed or broke off says nothing of the order: it is asked again by the rule an
        // empty answer is (AskedAgain), and its records show what they showed meanwhile.
        const auto failed = [&](bool saidNoOrder) {
            for (const size_t i : group) {
                noAnswer(i, number, saidNoOrder);
                if (!several(i)) said[i] = KeptVerdict::Said::NoOrder;
            }
            failedLoad = !saidNoOrder;
        };
        if (!own.answered) {
            failed(false);
            continue;
        }
        if (OwnReplyNeedsLook(own.answered, own.reply)) {
            for (const size_t i : group) said[i] = KeptVerdict::Said::NeedsLook;
            // The order is there, but its own customer's text shaped its reply too: staff see it by
            // its number and handle it by hand, unless the day it gives once is none of the list's
            // (an order of another day, whose number a record typed here).
            const QDate day = dayOf(givenOnce(own.reply, kind.own.listDayField));
            if (day.isValid() && !dayOfList(by.days, day)) {
                numberSettled.insert(number);
                for (const size_t i : group) notTheOrder(i, number, true);
                continue;
            }
            // A record of several numbers may be another of them's own, whose customer typed this
            // one: it stands for this order only where the phone or time it gives once is what the
            // reply gives once, so no other order's record takes the place of its own.
            size_t standing = aloneShaped > 0 ? shaped.front() : !plain.empty() ? plain.front() : records.size();
            const OrderFacts ownOnce{number, {}, givenOnce(own.reply, QStringLiteral("phone")),
                                     givenOnce(own.reply, QStringLiteral("regdate"))};
            for (const size_t i : ofSeveralNumbers) {
                if (standing != records.size()) break;
                const OwnOrderPointer p = pointerOf(i, number);
                if (CheckOrderFacts(road, {number, {}, p.phone, p.time}, ownOnce).sameOrder) standing = i;
            }
            if (standing != records.size()) {
                numberSettled.insert(number);
                stand(standing, number, NeedsLookRow(kind, number, int(records[standing].row.cells.size()), OwnReplyStates(own.reply)));
            }
            for (const size_t i : group)
                if (i != standing) notTheOrder(i, number, standing != records.size());
            continue;
        }
        // An answer that holds no order (nothing at all, or broken off before the order's state): the
        // server may not know the number (its records were typed), or its answer went wrong once.
        // None of its records is taken for a forgery: each shows what it showed (AskedAgain says
        // when the number is asked again), so an answer that agrees then shows its order. A reply
        // that broke off after the state says nothing either.
        failed(JudgeOwnPress(kind, pointer, own).press == OwnPress::NoOrder);
    }
    // The numbers only typed text gives that a later step loads: their records make no row yet, and
    // no notice names them.
    while (const std::optional<OwnLoadOrder::Step> step = plan.next(true)) {
        const QString& number = plan[step->number].number;
        if (step->what == OwnLoadOrder::What::Held) continue;
        std::vector<size_t> group;
        for (const size_t i : byNumber[number])
            if (!records[i].dropped && (several(i) || records[i].number == number)) group.push_back(i);
        beyond(group);
        if (waiting) *waiting << number;
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (!eligible[i] || !several(i)) continue;
        ListedRecord& r = records[i];
        if (agreedElsewhere[i]) {
            r.dropped = true;
            if (!askAgainLater[i]) keepDropped(r, keep);
            continue;
        }
        // Not weighed by a number beyond the cap, which names it; nothing kept, so the next load
        // weighs it again.
        if (capped[i] && leftUnread[i].isEmpty()) {
            r.dropped = true;
            continue;
        }
        r.row.pointer = leftUnread[i].isEmpty() ? r.several.front() : leftUnread[i];
        if (askAgainLater[i] && onlyNoOrder[i] && checkAll && !noOrderOf[i].isEmpty()) {
            r.dropped = true;
            for (const QString& n : std::as_const(noOrderOf[i])) read.typedNumber(n);
        } else if (askAgainLater[i]) {
            MarkUnreadRow(r.row, kind.wordColumn);
        } else {
            forge(kind, r, leftUnread[i].isEmpty(), keep);
        }
    }
    for (size_t i = 0; i < records.size(); ++i) records[i].kept = restored[i] && !weighed[i];
    return loads;
}
