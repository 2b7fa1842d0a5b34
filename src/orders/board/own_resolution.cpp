#include "orders/board/own_resolution.h"

#include "common/clock.h"
#include "common/reset.h"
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

// A record that is not its number's order: not readable, and named by no notice where that
// number's own reply settled it.
void forge(const BoardKind& kind, ListedRecord& r, bool settled, KeptVerdicts& keep) {
    MarkUnreadRow(r.row, kind.wordColumn);
    r.row.settled = settled;
    keep.insert(VerdictKey(r.digest), KeptVerdict{KeptVerdict::Forged, r.row});
}

void showOwn(ListedRecord& r, const BoardRow& row, KeptVerdicts& keep) {
    r.row = row;
    keep.insert(VerdictKey(r.digest), KeptVerdict{KeptVerdict::OwnRow, row});
}

}  // namespace

quint64 VerdictKey(const RecordDigest& digest) { return digest.hash ^ (quint64(digest.length) * 0x9E3779B97F4A7C15ULL); }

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

QString NotLoadedText(const BoardKind& kind, int cap, const QStringList& numbers) {
    return OwnLoadsCappedText(kind.listWord, kind.entryWord, cap, numbers, QStringLiteral("목록에 보이지 않습니다"),
                              QStringLiteral("목록을 확인해주세요."));
}

QString NotLoadedNoticeKey(const BoardKind& kind) { return QStringLiteral("board own loads capped ") + QString::number(kind.index); }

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
            keep.insert(VerdictKey(r.digest), KeptVerdict{KeptVerdict::Forged, r.row});
        }
        BoardRow& row = records[took].row;
        for (const QString& n : left) {
            row.addLeftNumber(n);
            named.insert(n);
        }
        // What was kept of the record that took it follows its row.
        const auto k = keep.find(VerdictKey(records[took].digest));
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

BoardFindings& BoardFindingsOf(int board) { return g_findings[size_t(qBound(0, board, 3))]; }

int ResolveListedNumbers(const BoardKind& kind, const std::function<BoardRow(const QString&)>& format,
                         std::vector<ListedRecord>& records, const KeptVerdicts& kept, KeptVerdicts& keep,
                         const OwnOrderLoader& load, const ListResolution& by, QStringList* notLoaded,
                         SettledNumbers* settledNumbers) {
    const OrderRoad road = BoardRoad(kind);
    SettledNumbers settledHere;
    SettledNumbers& numberSettled = settledNumbers ? *settledNumbers : settledHere;
    const auto several = [&records](size_t i) { return !records[i].several.isEmpty(); };
    // Whether the list shows orders at the road's first step: a selection of every state, or of it.
    const std::optional<int> selectedStep = OrderRoadStep(road, by.select.trimmed());
    const bool listsFirstStep = selectedStep ? *selectedStep == 0 : !LeftOrderRoad(road, by.select.trimmed());
    // What the own replies said before of these very records stands while they stay the same.
    std::vector<bool> eligible(records.size(), false);
    std::vector<bool> settled(records.size(), false);
    // Kept from an earlier load, and weighed again by none of this load's own replies.
    std::vector<bool> restored(records.size(), false), weighed(records.size(), false);
    std::vector<size_t> keptDropped;
    for (size_t i = 0; i < records.size(); ++i) {
        ListedRecord& r = records[i];
        if (r.dropped) continue;
        const bool numbered = !r.number.isEmpty() || several(i);
        eligible[i] = numbered && (r.shaped || !r.row.unread);
        // A record that gives no number points at no order: none of its values shows.
        if (!numbered && !r.row.unread) MarkUnreadRow(r.row, kind.wordColumn);
        if (!eligible[i] || kept.isEmpty()) continue;
        const auto k = kept.constFind(VerdictKey(r.digest));
        if (k == kept.constEnd()) continue;
        // A number whose answer held no order is asked again once its while is over.
        if (k->kind == KeptVerdict::Unanswered && TickCountMs() >= k->askAgainAt) continue;
        keep.insert(k.key(), *k);
        restored[i] = true;
        if (k->kind == KeptVerdict::Unanswered) {
            MarkUnreadRow(r.row, kind.wordColumn);
            eligible[i] = false;
        } else if (k->kind == KeptVerdict::Forged) {
            if (k->row.cells.isEmpty())
                MarkUnreadRow(r.row, kind.wordColumn);
            else
                r.row = k->row;
            eligible[i] = false;
        } else if (k->kind == KeptVerdict::Dropped) {
            keptDropped.push_back(i);
        } else {
            r.row = k->row;
            settled[i] = true;
            // A record of several numbers stands for the order it was shown as.
            if (several(i) && !k->row.key().isEmpty()) {
                r.number = k->row.key();
                r.several.clear();
            }
        }
    }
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
                keep.remove(VerdictKey(r.digest));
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
    const auto statesPhoneOrTime = [&kind](const QStringList& cells) {
        OwnOrderPointer p;
        p.phone = cells.value(kind.own.phoneColumn - 1);
        p.time = cells.value(kind.own.timeColumn - 1);
        return RowStatesPhoneOrTime(p);
    };
    for (size_t i = 0; i < records.size(); ++i) {
        const ListedRecord& r = records[i];
        doubtful[i] = eligible[i] && (by.checkAll || r.shaped || settled[i] || by.inDoubt.contains(r.number) ||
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
    const auto needsLoad = [&](const std::vector<size_t>& group) {
        return !oneText(group) && !(group.size() == 1 && settled[group.front()]);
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
    std::vector<bool> askAgain(records.size(), false);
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
    // Nothing said: no record of the number is read, and it is asked again next time.
    const auto noAnswer = [&](size_t i, const QString& number) {
        if (!several(i)) {
            MarkUnreadRow(records[i].row, kind.wordColumn);
            return;
        }
        askAgain[i] = true;
        if (leftUnread[i].isEmpty()) leftUnread[i] = number;
    };
    // The loads go in the order the list gives its records, and an own reply that holds other
    // records in a value settles them: they are its customer's text, and the server writes that
    // customer's record before them. So each order costs one load, however many records its
    // customer types. A number only records inside another record's value give (ListedNumbers::
    // enclosed: the typer's own number may stand after them) waits until every other was loaded,
    // and of those its typer's reply did not settle, kOwnLoadAllowance load, those left out before
    // first: the rest are not loaded, their records make no row, and they are named. A number the
    // program knows by any road is no such number.
    std::vector<bool> enclosedOnly(numbers.size(), false);
    for (size_t j = 0; j < numbers.size(); ++j) {
        const std::vector<size_t>& group = byNumber[numbers[j]];
        bool inside = needsLoad(group);
        for (const size_t i : group) inside = inside && records[i].enclosed && !settled[i];
        enclosedOnly[j] = inside && !by.known.contains(numbers[j]) && !KnownOrderNumber(kind.index, numbers[j]);
    }
    // A typer's own piece (a record a value's text shaped) first: its number may follow the records
    // it typed. Then the others outside values in the list's order; then those inside, the ones left
    // out before first.
    std::vector<bool> typersPiece(numbers.size(), false);
    for (size_t j = 0; j < numbers.size(); ++j)
        for (const size_t i : byNumber[numbers[j]]) typersPiece[j] = typersPiece[j] || records[i].shaped || several(i);
    const auto rankOf = [&](size_t j) {
        return enclosedOnly[j] ? (by.leftOut.contains(numbers[j]) ? 2 : 3) : typersPiece[j] ? 0 : 1;
    };
    if (std::find(enclosedOnly.cbegin(), enclosedOnly.cend(), true) != enclosedOnly.cend() ||
        std::find(typersPiece.cbegin(), typersPiece.cend(), true) != typersPiece.cend()) {
        std::vector<size_t> order(numbers.size());
        for (size_t j = 0; j < order.size(); ++j) order[j] = j;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return rankOf(a) < rankOf(b);
        });
        std::vector<QString> sorted;
        std::vector<bool> sortedEnclosed;
        for (const size_t j : order) {
            sorted.push_back(numbers[j]);
            sortedEnclosed.push_back(enclosedOnly[j]);
        }
        numbers.swap(sorted);
        enclosedOnly.swap(sortedEnclosed);
    }
    int enclosedLoads = 0;
    std::vector<bool> capped(records.size(), false);  // a record of several numbers, one of them not loaded
    // Where each record's text stands in the list, to find the records an own reply holds.
    const auto listIndex = [&by](QStringView text) -> qsizetype {
        if (text.isNull()) return -1;
        const auto at = std::lower_bound(by.records.cbegin(), by.records.cend(), text.data(),
                                         [](QStringView r, const QChar* d) { return r.data() < d; });
        return at != by.records.cend() && at->data() == text.data() ? qsizetype(at - by.records.cbegin()) : -1;
    };
    QHash<qsizetype, size_t> ofListIndex;
    const auto settleHeld = [&](QStringView span, const std::vector<size_t>& own) {
        if (span.isEmpty() || by.records.isEmpty()) return;
        if (ofListIndex.isEmpty())
            for (size_t i = 0; i < records.size(); ++i)
                if (const qsizetype k = listIndex(records[i].text); k >= 0) ofListIndex.insert(k, i);
        std::vector<qsizetype> anchors;
        for (const size_t i : own)
            if (const qsizetype k = listIndex(records[i].text); k >= 0) anchors.push_back(k);
        for (const qsizetype k : RecordsHeldBy(by.list, by.records, span, anchors)) {
            const auto h = ofListIndex.constFind(k);
            if (h == ofListIndex.constEnd()) continue;
            // The customer's text, not an order: it gives no number of its own, as a fragment.
            ListedRecord& r = records[*h];
            r.dropped = true;
            r.number.clear();
            r.several.clear();
            r.givesOne.clear();
            r.gives.clear();
            eligible[*h] = false;
        }
    };
    for (size_t i = 0; i < records.size(); ++i)
        if (restored[i] && !kept.isEmpty())
            if (const auto k = kept.constFind(VerdictKey(records[i].digest)); k != kept.constEnd() && !k->typedSpan.isEmpty())
                settleHeld(k->typedSpan, {i});
    int loads = 0;
    for (size_t j = 0; j < numbers.size(); ++j) {
        const QString& number = numbers[j];
        std::vector<size_t> group;
        // A record of several numbers that stood for another is that one's: the number is weighed
        // without it.
        bool givenElsewhere = false;
        for (const size_t i : byNumber[number]) {
            if (several(i) || records[i].number == number)
                group.push_back(i);
            else
                givenElsewhere = givenElsewhere || stood[i];
        }
        if (group.empty() && !givenElsewhere) continue;
        // A record inside another record's value is a customer's typing: one outside stands first.
        std::stable_partition(group.begin(), group.end(), [&records](size_t i) { return !records[i].enclosed; });
        if (!group.empty() && oneText(group)) {
            for (size_t g = 1; g < group.size(); ++g) records[group[g]].dropped = true;
            continue;
        }
        // A record already shown from its own reply, given alone.
        if (group.size() == 1 && settled[group.front()]) continue;
        // Inside another record's value, beyond the few loads such numbers take.
        if (enclosedOnly[j] && enclosedLoads++ >= kOwnLoadAllowance) {
            for (const size_t i : group) {
                if (several(i)) {
                    capped[i] = askAgain[i] = true;
                } else {
                    records[i].dropped = true;
                }
            }
            if (notLoaded) *notLoaded << number;
            continue;
        }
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
        settleHeld(typedSpan, group);
        // What the reply held of the number's own records is its customer's text too.
        const auto held = [&records](size_t i) { return records[i].dropped; };
        for (std::vector<size_t>* of : {&group, &plain, &shaped, &ofSeveralNumbers}) std::erase_if(*of, held);
        const auto aloneShaped = std::count_if(shaped.cbegin(), shaped.cend(), [&](size_t i) { return !several(i); });
        // What the reply settled stands with its records' verdicts, for the loads that keep them.
        const auto keepSpan = qScopeGuard([&] {
            if (typedSpan.isEmpty()) return;
            for (const size_t i : group)
                if (const auto k = keep.find(VerdictKey(records[i].digest)); k != keep.end()) k->typedSpan = typedSpan.toString();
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
                if (fits && (OwnReplyShowsRow(kind, row, own.reply) || OwnReplyMovedOnState(kind, row, own.reply)))
                    agreeing.push_back(i);
            }
            for (const size_t i : shaped)
                if (fits && OwnReplyNamesRecordsOrder(kind, pointerOf(i, number), own.reply)) agreeing.push_back(i);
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
                    keep.insert(VerdictKey(records[i].digest), KeptVerdict{KeptVerdict::Dropped, {}});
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
        if (!own.answered) {
            for (const size_t i : group) noAnswer(i, number);
            continue;
        }
        if (OwnReplyNeedsLook(own.answered, own.reply)) {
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
        if (JudgeOwnPress(kind, pointer, own).press == OwnPress::NoOrder) {
            // An answer that holds no order (nothing at all, or broken off before the order's
            // state): the server may not know the number (its records were typed), or its answer
            // went wrong once. Nothing of its records shows and staff are told of it, but none is
            // taken for a forgery: the number is asked again after a while, and an answer that
            // agrees then shows its order.
            const KeptVerdict unanswered{KeptVerdict::Unanswered, {}, TickCountMs() + kUnansweredAskAgainMs};
            for (const size_t i : group) {
                if (several(i)) {
                    noAnswer(i, number);
                    continue;
                }
                MarkUnreadRow(records[i].row, kind.wordColumn);
                keep.insert(VerdictKey(records[i].digest), unanswered);
            }
            continue;
        }
        // A reply that broke off says nothing either.
        for (const size_t i : group) noAnswer(i, number);
    }
    for (size_t i = 0; i < records.size(); ++i) {
        if (!eligible[i] || !several(i)) continue;
        ListedRecord& r = records[i];
        if (agreedElsewhere[i]) {
            r.dropped = true;
            if (!askAgain[i]) keep.insert(VerdictKey(r.digest), KeptVerdict{KeptVerdict::Dropped, {}});
            continue;
        }
        // Not weighed by a number beyond the cap, which names it; nothing kept, so the next load
        // weighs it again.
        if (capped[i] && leftUnread[i].isEmpty()) {
            r.dropped = true;
            continue;
        }
        r.row.pointer = leftUnread[i].isEmpty() ? r.several.front() : leftUnread[i];
        if (askAgain[i])
            MarkUnreadRow(r.row, kind.wordColumn);
        else
            forge(kind, r, leftUnread[i].isEmpty(), keep);
    }
    for (size_t i = 0; i < records.size(); ++i) records[i].kept = restored[i] && !weighed[i];
    return loads;
}
