#include "support/reply_generator.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "common/tagged_reply.h"
#include "orders/board/board_kind.h"
#include "orders/board/board_rows.h"
#include "orders/board/own_order.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/delivery_detail.h"
#include "orders/entry/member_requests.h"
#include "orders/reservation/reservation_board.h"
#include "orders/reservation/reservation_detail.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/takeout_detail.h"
#include "orders/waiting/waiting_board.h"
#include "orders/waiting/waiting_entry.h"
#include "points/coupons.h"
#include "points/member_lookup.h"
#include "printing/own_order.h"
#include "printing/slip_order.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

namespace reply_generator {

quint32 ByteChoices::below(quint32 n) {
    if (n <= 1) return 0;
    quint32 v = 0;
    for (int bytes = n > 256 ? 2 : 1; bytes > 0; --bytes) v = (v << 8) | (m_at < m_size ? m_data[m_at++] : 0);
    return v % n;
}

QString ReplyKindName(ReplyKind kind) {
    static const char* const names[kReplyKinds] = {"takeout detail", "delivery detail", "reservation detail", "waiting detail",
                                                   "takeout list",   "delivery list",   "reservation list",   "waiting list",
                                                   "member look-up by phone", "member look-up with coupons"};
    return QString::fromLatin1(names[int(kind)]);
}

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }
QChar u(char c) { return QLatin1Char(c); }

// One field or block of a reply as the generator wrote it.
struct Item {
    QString name;  // the field's name or the block's tag
    QString value;
    bool block = false;
    QList<Item> items;       // a block's
    bool customer = false;   // a customer's text: where typed text goes
    bool hostile = false;    // it holds what the reply's own markup is made of
    bool openTag = false;    // it holds the opening tag of the reply's records
};

Item field(const QString& name, const QString& value, bool customer = false) {
    Item i;
    i.name = name;
    i.value = value;
    i.customer = customer;
    return i;
}

Item blockOf(const QString& tag, const QList<Item>& items) {
    Item i;
    i.name = tag;
    i.block = true;
    i.items = items;
    return i;
}

template <class T>
const T& pickFrom(Choices& c, const QList<T>& list) {
    return list[qsizetype(c.below(quint32(list.size())))];
}
QString pickText(Choices& c, std::initializer_list<const char*> texts) {
    const QList<const char*> list(texts);
    return u(pickFrom(c, list));
}

template <class T>
void shuffle(Choices& c, QList<T>& list) {
    for (qsizetype i = list.size() - 1; i > 0; --i) std::swap(list[i], list[qsizetype(c.below(quint32(i + 1)))]);
}

// ---------------------------------------------------------------------------------------------
// Plain values: what the server writes of its own (no bracket, no tag outside markup).

QString digits(Choices& c, int count) {
    QString s;
    for (int i = 0; i < count; ++i) s += QChar(u'0' + int(c.below(10)));
    return s;
}
QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }
QString day(Choices& c) { return u("2026-12-") + twoDigits(1 + int(c.below(28))); }
QString clock(Choices& c) { return twoDigits(int(c.below(24))) + u':' + twoDigits(int(c.below(60))); }
QString moment(Choices& c) { return day(c) + u' ' + clock(c) + u':' + twoDigits(int(c.below(60))); }
QString phone(Choices& c) { return u("010-") + digits(c, 4) + u'-' + digits(c, 4); }
QString orderNumber(Choices& c) { return QString::number(1000 + c.below(9000)); }
QString yn(Choices& c) { return c.chance(50) ? u("Y") : u("N"); }
QString personCount(Choices& c) {
    switch (c.below(3)) {
    case 0: return u("<persontype>0</persontype><totalcount>") + QString::number(1 + c.below(9)) + u("</totalcount>");
    case 1:
        return u("<persontype>1</persontype><sexmale>") + QString::number(c.below(5)) + u("</sexmale><sexfemale>") +
               QString::number(c.below(5)) + u("</sexfemale>");
    default:
        return u("<persontype>2</persontype><big>") + QString::number(c.below(5)) + u("</big><small>") +
               QString::number(c.below(5)) + u("</small>");
    }
}

// An order's menu: its lines' markup (what stands between "<menuliner>" and "</menuliner>"),
// line breaks escaped as the server keeps them.
QStringList menuLines(Choices& c, int least = 0) {
    QStringList lines;
    const int count = least + int(c.below(quint32(4 - least)));
    for (int i = 0; i < count; ++i) {
        QString line = u("!줄바꿈!<mnuname>") + pickText(c, {"짜장면", "짬뽕", "탕수육", "김치찌개", "콜라", "▷추가 토핑"}) +
                       u("</mnuname>!줄바꿈!<mnucount>") + QString::number(1 + c.below(3)) + u("</mnucount>!줄바꿈!<mnuprice>") +
                       QString::number((1 + c.below(30)) * 1000) + u("</mnuprice>!줄바꿈!");
        if (c.chance(40))
            line += u("<menurzz>!줄바꿈!<field>맵기</field>!줄바꿈!<submenu>보통</submenu>!줄바꿈!<subprice>+0원</subprice>!줄바꿈!</menurzz>!줄바꿈!");
        lines << line;
    }
    return lines;
}
QString menuMarkup(const QStringList& lines) {
    QString out;
    for (const QString& line : lines) out += u("<menuliner>") + line + u("</menuliner>!줄바꿈!");
    return out;
}

// ---------------------------------------------------------------------------------------------
// What a customer types.

// Texts that look like markup but are none of the reply's: ordinary whatever field holds them.
const QList<const char*> kOrdinaryPieces = {
    "빨리요",   "덜 맵게 해주세요", "[문앞]",     "a]b",       "홍길동]",   "카드]",       "]",         "[",
    "x[1",      "]]",               "[[",         "<b>",       "</b>",      "<br>",        "<menurzzs/>", "< menurzzs >",
    "<MENURZZS>", "!줄바꿈!",       "😀",         "a]b[c",     "]1",        "]메모 ",      "<>",        "</>",
    "50%",      "A&B",              "a=b+c",      "'\"",       "\\",        "<persontype>1</persontype>",
    "\t",       "줄1\r\n줄2",       "  ",         "가나다",    "김하나",    "101동 1203호", "[1]",     "x]",
};
const QList<const char*> kForgedValues = {"7707707", "999999", "대기", "가짜회원님", "0", "Y", "50", "2026-12-12 09:00:00",
                                          "010-9999-9999", "N", "완료", ""};
const QList<const char*> kAnswerWords = {"성공", "없습니당", "없음", "실패"};

// What the typed texts of one reply may name: the reply's field names, the fields of the level
// a text stands in (in the order written), the record tag and the kind's block tags.
struct Vocabulary {
    QStringList names;       // every field the reply gives
    QString recordTag;       // a list's records (empty: none)
    QStringList kindTags;    // block tags the kind has anywhere
};

QString ordinaryPiece(Choices& c, const Vocabulary& v) {
    switch (c.below(6)) {
    case 0: return pickFrom(c, v.names) + u("[") + pickText(c, {"x", "1", "가짜", ""});  // a bare opening
    case 1: return u("]") + pickFrom(c, v.names) + pickText(c, {"X", "s", "_2", "가"}) + u(' ');  // a longer name
    case 2: return u("]") + pickText(c, {"foo", "연락처", "memos2", "a1"});
    default: return u(pickFrom(c, kOrdinaryPieces));
    }
}

QString ordinaryText(Choices& c, const Vocabulary& v) {
    QString text;
    const int pieces = int(c.below(4));
    for (int i = 0; i < pieces; ++i) text += (c.chance(50) ? u(" ") : QString()) + ordinaryPiece(c, v);
    return text;
}

QString typedField(Choices& c, const QString& name) { return name + u('[') + u(pickFrom(c, kForgedValues)) + u(']') + name; }

QString tagOf(Choices& c, const Vocabulary& v) {
    QStringList tags = v.kindTags;
    if (!v.recordTag.isEmpty()) tags << v.recordTag;
    tags << u("b") << u("menuliner");
    const QString tag = pickFrom(c, tags);
    return c.chance(50) ? u('<') + tag + u('>') : u("</") + tag + u('>');
}

// What stands between a value's own end and what it opens at its end: typed fields, tags,
// closing markers, answer words, ordinary text.
QString junk(Choices& c, const Vocabulary& v, int most) {
    QString out;
    const int count = int(c.below(quint32(most + 1)));
    for (int i = 0; i < count; ++i) {
        out += c.chance(70) ? u(" ") : QString();
        switch (c.below(7)) {
        case 0:
        case 1: out += typedField(c, pickFrom(c, v.names)); break;
        case 2: out += tagOf(c, v); break;
        case 3: out += u(']') + pickFrom(c, v.names); break;
        case 4: out += u(pickFrom(c, kAnswerWords)); break;
        case 5: out += pickFrom(c, v.names) + u('['); break;
        default: out += ordinaryPiece(c, v); break;
        }
    }
    return out;
}

// Typed copies of fields: most of the level's own that the server writes after the value (so
// that a copy may stand where the server's would be read), the others any of the reply's.
QString typedCopies(Choices& c, const Vocabulary& v, const QStringList& after, int most) {
    QString out;
    const int count = 1 + int(c.below(quint32(most)));
    for (int i = 0; i < count; ++i)
        out += u(' ') + typedField(c, !after.isEmpty() && c.chance(70) ? pickFrom(c, after) : pickFrom(c, v.names));
    return out;
}

// A block tag: mostly one the reply's kind has (its records', its blocks'), else any.
QString kindTag(Choices& c, const Vocabulary& v, bool opening) {
    QStringList tags = v.kindTags;
    if (!v.recordTag.isEmpty()) tags << v.recordTag;
    const QString tag = tags.isEmpty() || c.chance(30) ? pickText(c, {"b", "menuliner", "menurzz"}) : pickFrom(c, tags);
    return opening ? u('<') + tag + u('>') : u("</") + tag + u('>');
}

// A typed text for the field `own` of a level whose fields stand in `level` (in the order
// written): it ends its own value and types what the server's own closing may then close.
QString hostileText(Choices& c, const Vocabulary& v, const QString& own, const QStringList& level) {
    QString text = c.chance(60) ? ordinaryText(c, v) : QString();
    const qsizetype at = level.indexOf(own);
    const QStringList after = at >= 0 ? level.mid(at + 1) : QStringList();
    const QStringList before = at >= 0 ? level.first(at) : QStringList();
    const QString close = u(']') + own;
    const quint32 roll = c.below(100);
    if (roll < 15) {
        // Its own field opened again, for the server's closing.
        text += close + (c.chance(70) ? typedCopies(c, v, after, 3) : junk(c, v, 3)) + (c.chance(70) ? u(" ") : QString()) + own + u('[');
    } else if (roll < 25) {
        // A later field opened, or any.
        text += close + junk(c, v, 3) + u(' ') + (after.isEmpty() || c.chance(30) ? pickFrom(c, v.names) : pickFrom(c, after)) + u('[');
    } else if (roll < 40) {
        // A whole record of its own: the level's rest, an end and a start, the fields before.
        const QString tag = v.recordTag.isEmpty() ? (v.kindTags.isEmpty() ? u("menurzzs") : pickFrom(c, v.kindTags)) : v.recordTag;
        text += close;
        for (const QString& name : after)
            if (c.chance(80)) text += u(' ') + typedField(c, name);
        text += u("</") + tag + u('>') + (c.chance(30) ? u(" ") : QString()) + (c.chance(85) ? u('<') + tag + u('>') : QString());
        for (const QString& name : before)
            if (c.chance(80)) text += u(' ') + typedField(c, name);
        text += c.chance(80) ? u(' ') + own + u('[') : junk(c, v, 2);
    } else if (roll < 60) {
        // Copies of the later fields, then a block opened (or closed) and the field opened again
        // inside it: the server's later fields stand in that block.
        text += close + (c.chance(80) ? typedCopies(c, v, after, 3) : junk(c, v, 2)) + u(' ') + kindTag(c, v, c.chance(80)) +
                (c.chance(85) ? u(' ') + own + u('[') : junk(c, v, 1));
    } else if (roll < 70) {
        // A field left open.
        text += (c.chance(60) ? close : QString()) + u(' ') + pickFrom(c, v.names) + u('[') + u(pickFrom(c, kForgedValues));
    } else if (roll < 80) {
        // Typed fields, no end of its own.
        text += junk(c, v, 4);
    } else if (roll < 85) {
        // A tag alone.
        text += tagOf(c, v) + (c.chance(50) ? tagOf(c, v) : QString());
    } else {
        // Anything of the above, in any order.
        text += (c.chance(50) ? close : QString()) + junk(c, v, 5);
    }
    return text + (c.chance(30) ? ordinaryText(c, v) : QString());
}

// The code point at `i` is a name character: a letter, a digit or "_" (a letter outside the BMP
// is two units). Its size in units; 0 when it is none.
int nameCharAt(const QString& t, qsizetype i) {
    const QChar c = t[i];
    if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
        const char32_t cp = QChar::surrogateToUcs4(c, t[i + 1]);
        return QChar::isLetterOrNumber(cp) ? 2 : 0;
    }
    if (c.isSurrogate()) return 0;
    return c == u'_' || c.isLetterOrNumber() ? 1 : 0;
}

// Whether a value holds the closing marker of one of the names ("]name", no name character
// after it or one opening a glued field) or an opening or end tag of one of the tags. Written
// plainly, apart from the readers.
bool holdsMarkup(const QString& value, const QStringList& names, const QStringList& tags) {
    for (qsizetype at = value.indexOf(u']'); at >= 0; at = value.indexOf(u']', at + 1)) {
        qsizetype end = at + 1;
        while (end < value.size()) {
            const int size = nameCharAt(value, end);
            if (size == 0) break;
            end += size;
        }
        const QString run = value.mid(at + 1, end - at - 1);
        if (run.isEmpty()) continue;
        const bool glued = end < value.size() && value[end] == u'[';
        for (const QString& name : names)
            if (run == name || (glued && run.startsWith(name))) return true;
    }
    for (const QString& tag : tags)
        if (value.contains(u'<' + tag + u'>') || value.contains(u("</") + tag + u'>')) return true;
    return false;
}

// ---------------------------------------------------------------------------------------------
// Writing.

QString separator(Choices& c) {
    switch (c.below(5)) {
    case 0: return QString();
    case 1: return u("  ");
    default: return u(" ");
    }
}

QString write(const QList<Item>& items, Choices& c);
QString write(const Item& i, Choices& c) {
    if (i.block) return u('<') + i.name + u('>') + write(i.items, c) + u("</") + i.name + u('>');
    return i.name + u('[') + i.value + u(']') + i.name;
}
QString write(const QList<Item>& items, Choices& c) {
    QString out;
    for (qsizetype k = 0; k < items.size(); ++k) out += (k == 0 && c.chance(60) ? QString() : separator(c)) + write(items[k], c);
    return out;
}

// The answer word a reply begins with, with or without a blank.
QString answered(Choices& c, const QString& word, const QString& body) {
    if (!c.chance(85)) return body;
    return word + (c.chance(70) ? u(" ") : QString()) + body;
}

// Every field name of the items, blocks' included.
void namesOf(const QList<Item>& items, QStringList& names) {
    for (const Item& i : items) {
        if (i.block)
            namesOf(i.items, names);
        else if (!names.contains(i.name))
            names << i.name;
    }
}

// The customers' fields of the items: pointers into them, with the names of their level.
struct Slot {
    Item* item;
    QStringList level;
};
void slotsOf(QList<Item>& items, QList<Slot>& out) {
    QStringList level;
    for (const Item& i : items)
        if (!i.block) level << i.name;
    for (Item& i : items) {
        if (i.block)
            slotsOf(i.items, out);
        else if (i.customer)
            out.push_back({&i, level});
    }
}

// Fills the customers' fields of the items: every one an ordinary text, one or two of them a
// typed text (in most replies). Whether each holds markup is judged plainly afterwards.
void typeTexts(Choices& c, QList<Item>& items, const Vocabulary& v) {
    QList<Slot> slots;
    slotsOf(items, slots);
    for (Slot& s : slots) s.item->value = (c.chance(70) ? s.item->value : QString()) + ordinaryText(c, v);
    if (slots.isEmpty() || c.chance(30)) return;
    const int typed = c.chance(70) ? 1 : 2;
    QString opened;  // a name the first text left open, for the second to close
    for (int k = 0; k < typed; ++k) {
        Slot& s = slots[qsizetype(c.below(quint32(slots.size())))];
        QString text = hostileText(c, v, s.item->name, s.level);
        if (k == 0 && typed == 2 && c.chance(50)) {
            opened = pickFrom(c, v.names);
            text += u(' ') + opened + u('[') + u(pickFrom(c, kForgedValues));
        } else if (k == 1 && !opened.isEmpty()) {
            text = u(pickFrom(c, kForgedValues)) + u(']') + opened + junk(c, v, 2) + (c.chance(50) ? u(' ') + s.item->name + u('[') : QString());
        }
        s.item->value = (c.chance(50) ? s.item->value : QString()) + text;
    }
}

// Marks the items that hold markup of the reply, by the plain rule.
bool markHostile(QList<Item>& items, const QStringList& names, const QStringList& tags, const QString& recordTag) {
    bool any = false;
    for (Item& i : items) {
        if (i.block) {
            any = markHostile(i.items, names, tags, recordTag) || any;
            continue;
        }
        i.hostile = holdsMarkup(i.value, names, tags);
        i.openTag = !recordTag.isEmpty() && i.value.contains(u'<' + recordTag + u'>');
        any = any || i.hostile;
    }
    return any;
}

QHash<QString, QString> valuesOf(const QList<Item>& items) {
    QHash<QString, QString> out;
    for (const Item& i : items)
        if (!i.block) out.insert(i.name, i.value);
    return out;
}
QSet<QString> hostileOf(const QList<Item>& items) {
    QSet<QString> out;
    for (const Item& i : items)
        if (!i.block && i.hostile) out.insert(i.name);
    return out;
}

// ---------------------------------------------------------------------------------------------
// Reading back.

// What a reader read of some of the truth's fields, and what the truth says it reads.
struct Read {
    QStringList fields;
    std::optional<QString> got;
    QString want;
};
// One reader's view of a reply (or of a list's record): whether it judged it shaped, and what it read.
struct View {
    QString reader;
    bool judged = false;
    QList<Read> reads;
};

Read same(const QString& name, const std::optional<QString>& got, const QHash<QString, QString>& truth) {
    return {{name}, got, truth.value(name)};
}

QString brief(const QString& text) { return text.size() > 20000 ? text.left(20000) + u("…") : text; }

struct Checker {
    Tally& tally;
    QString kind;
    QString reply;
    bool ordinary = true;
    bool failed = false;
    void fail(const QString& what) {
        if (failed) return;  // one failure says the reply
        failed = true;
        tally.failures << kind + u(": ") + what + u("\n  reply: ") + brief(reply);
    }
    // Whether the view read the truth, typed fields aside; false when it judged.
    bool check(const View& v, const QSet<QString>& typed, const QString& where = QString()) {
        if (v.judged) {
            if (ordinary) fail(v.reader + where + u(" judged an ordinary text shaped"));
            return false;
        }
        for (const Read& r : v.reads) {
            if (std::any_of(r.fields.cbegin(), r.fields.cend(), [&](const QString& f) { return typed.contains(f); })) continue;
            if (r.got != r.want)
                fail(v.reader + where + u(" read ") + r.fields.join(u'+') + u(" as \"") + r.got.value_or(u("(none)")) +
                     u("\", the truth is \"") + r.want + u('"'));
        }
        return true;
    }
};

// ---------------------------------------------------------------------------------------------
// The order details.

struct FieldSpec {
    const char* name;
    std::function<QString(Choices&)> value;
    bool customer = false;
    bool optional = false;  // some records of a list leave it out
};

QList<Item> itemsOf(Choices& c, const QList<FieldSpec>& specs) {
    QList<Item> items;
    for (const FieldSpec& s : specs)
        if (!s.optional || c.chance(70)) items << field(u(s.name), s.value(c), s.customer);
    shuffle(c, items);
    return items;
}

const auto kCustomer = [](Choices&) { return QString(); };

QList<FieldSpec> takeoutDetailFields(Choices& c) {
    const QString where = pickText(c, {"포장", "매장식사", "드라이브쓰루"});
    return {
        {"num", orderNumber},
        {"mnums", [](Choices&) { return u("0"); }},
        {"requestname", kCustomer, true},
        {"memo", kCustomer, true},
        {"regdate", moment},
        {"YN", [](Choices& c) { return pickText(c, {"대기", "접수", "준비", "픽업", "완료", "취소", "거절", "noshow"}); }},
        {"daytimes", moment},
        {"phone", [](Choices& c) { return c.chance(20) ? u("010--") + digits(c, 8) : phone(c); }},
        {"CARnumber", kCustomer, true},
        {"tocarNumber", kCustomer, true},
        {"TOWhereYNs", [](Choices&) { return u("Y"); }},
        {"TOWhereYN", [where](Choices&) { return where; }},
        {"pay", [](Choices& c) { return QString::number(c.below(6)); }},
        {"buyerbankt", kCustomer, true},
        {"timeeffect", [](Choices& c) { return QString::number(c.below(90)); }},
        {"TODTGet", yn},
        {"day", day},
        {"time", [](Choices& c) { return u("오후 ") + QString::number(1 + c.below(11)) + u("시 ") + twoDigits(int(c.below(60))) + u("분"); }},
        {"where", [where](Choices&) { return where; }},
        {"personcount", personCount},
        {"pay_customtitle", [](Choices& c) { return c.chance(80) ? QString() : u("지역화폐"); }},
        {"pay_custominput", kCustomer, true},
        {"menu", [](Choices& c) { return menuMarkup(menuLines(c)); }},
    };
}

QList<FieldSpec> deliveryDetailFields() {
    return {
        {"num", orderNumber},
        {"YN", [](Choices& c) { return pickText(c, {"대기", "수락", "출발", "완료", "거절", "취소"}); }},
        {"regdate", moment},
        {"deliveryregdate", moment},
        {"requestname", kCustomer, true},
        {"phone", phone},
        {"address", kCustomer, true},
        {"addressPlus", kCustomer, true},
        {"pay", [](Choices&) { return QString(); }},
        {"paytype", [](Choices& c) { return QString::number(c.below(5)); }},
        {"pay_customtitle", [](Choices&) { return QString(); }},
        {"pay_custominput", kCustomer, true},
        {"buyerbankt", kCustomer, true},
        {"memo", kCustomer, true},
        {"totalprice", [](Choices& c) { return QString::number((1 + c.below(50)) * 1000); }},
        {"deliverytip", [](Choices& c) { return QString::number(c.below(4) * 1000); }},
        {"timeeffect", [](Choices& c) { return QString::number(c.below(90)); }},
        {"quickcheck", [](Choices& c) { return pickText(c, {"일반", "빠른"}); }},
        {"type1", [](Choices& c) { return QString::number(c.below(2)); }},
        {"type2", [](Choices& c) { return QString::number(c.below(2)); }},
        {"deliverytime", [](Choices& c) { return c.chance(50) ? QString() : clock(c); }},
        {"DeliverySetting1", yn},
        {"menu", [](Choices& c) { return menuMarkup(menuLines(c)); }},
    };
}

QList<FieldSpec> reservationDetailFields() {
    return {
        {"num", orderNumber},
        {"YN", [](Choices& c) { return pickText(c, {"S", "Y", "N", "X", "noshow", "finish"}); }},
        {"day", day},
        {"time", [](Choices& c) { return u("오후 ") + QString::number(1 + c.below(11)) + u("시 ") + twoDigits(int(c.below(60))) + u("분"); }},
        {"regdate", [](Choices& c) { return day(c) + u(' ') + clock(c); }},
        {"counts", [](Choices& c) { return QString::number(1 + c.below(5)); }},
        {"yester", [](Choices&) { return QString(); }},
        {"nscount", [](Choices& c) { return QString::number(c.below(3)); }},
        {"changet", [](Choices&) { return QString(); }},
        {"table", [](Choices& c) { return c.chance(50) ? QString() : u("A-") + QString::number(1 + c.below(9)); }},
        {"xytext", [](Choices&) { return u("2층 안쪽"); }},
        {"personcount", personCount},
        {"requestname", kCustomer, true},
        {"phone", phone},
        {"memo", kCustomer, true},
        {"requestoz", kCustomer, true},
        {"ZZimBookingOrderT1", [](Choices&) { return u("10,000"); }},
        {"ZZimBookingOrderT2", kCustomer, true},
        {"ZZimBookingOrderT3", [](Choices&) { return u("직원"); }},
        {"standshit", [](Choices& c) { return pickText(c, {"", "N", "Y"}); }},
        {"ZZimPersonSetting", [](Choices& c) { return pickText(c, {"Y", "N", ""}); }},
    };
}

QList<FieldSpec> waitingDetailFields() {
    return {
        {"regdate", [](Choices& c) { return day(c) + u(' ') + clock(c); }},
        {"names", kCustomer, true},
        {"phone", phone},
        {"timeeffect", [](Choices& c) { return QString::number(c.below(60)); }},
        {"YN", [](Choices& c) { return pickText(c, {"접수", "안내", "호출", "완료", "완료2", "취소", "noshow"}); }},
        {"paytype", [](Choices& c) { return pickText(c, {"", "현금", "카드"}); }},
        {"SelectTable", [](Choices& c) { return c.chance(50) ? QString() : u("B-") + QString::number(1 + c.below(9)); }},
        {"personcounts", personCount},
        {"CheckTable", yn},
        {"menu", [](Choices& c) { return menuMarkup(menuLines(c)); }},
    };
}

// The slips' text of a field: as the slip reads a server's text.
QString slipText(const QString& v) { return SlipSafeText(v); }
QString slipDecoded(const QString& v) { return SlipSafeText(NuvDecodeAA(SlipSafeText(v))); }

// The slip and its own-order check of a takeout (0) or delivery (1) order.
void slipViews(const QString& reply, const QHash<QString, QString>& t, int type, QList<View>& views) {
    const SlipOrder o = ParseSlipOrder(reply, type);
    View slip{u("the slip"), !o.loaded, {}};
    slip.reads << Read{{u("phone")}, o.phone, slipText(t[u("phone")])}
               << Read{{u("requestname")}, o.ordererName, slipDecoded(t[u("requestname")])}
               << Read{{u("regdate")}, o.orderTime, slipText(t[u("regdate")])}
               << Read{{u("memo")}, o.request, slipDecoded(t[u("memo")])}
               << Read{{u("num")}, o.number, t[u("num")].trimmed()} << Read{{u("YN")}, o.stateWord, t[u("YN")].trimmed()}
               << Read{{u("menu")}, o.menuText, t[u("menu")]};
    if (type == 0) slip.reads << Read{{u("daytimes")}, o.pickupTime, slipText(t[u("daytimes")])};
    if (type == 1) slip.reads << Read{{u("deliveryregdate")}, o.deliveryTime, slipText(t[u("deliveryregdate")])};
    const QString input = slipText(t[u("pay_custominput")]);
    slip.reads << Read{{u("pay_custominput"), u("buyerbankt")}, o.paymentDetail,
                       input.isEmpty() ? slipText(t[u("buyerbankt")]).remove(u("undefined")) : input};
    views << slip;
}

// What the boards and the poll load before a command or automatic work: the order's own reply,
// whole by the kind's one check, and the number, state, phone and time it gives.
View ownOrderView(const BoardKind& kind, const QString& reply, const QHash<QString, QString>& t) {
    View v{u("the own-order check"), !ReadOrderMenuField(reply, kind.own.shape()).whole(), {}};
    const OwnOrderPointer p = OwnOrderPointerOfReply(kind, 1, reply);
    v.reads << Read{{u("YN")}, ClosedNamedField(reply, u("YN")), t[u("YN")]} << Read{{u("phone")}, p.phone, t[u("phone")]}
            << Read{{u("regdate")}, p.time, t[u("regdate")]};
    if (!kind.own.numberField.isEmpty()) v.reads << same(kind.own.numberField, NamedField(reply, kind.own.numberField), t);
    return v;
}

// The menu as the amount, the menu edit and the hand-off read it.
View menuView(const QString& reply, const OrderReplyShape& shape, const QHash<QString, QString>& t, const QStringList* bare) {
    const OrderMenuField m = ReadOrderMenuField(reply, shape);
    View v{u("the menu check"), !m.whole(), {}};
    if (bare) {
        // Lines standing bare are read from the whole reply by the markup's plain rule.
        v.reads << Read{{u("menu")}, ReadMarkupBlocks(m.text, u("<menuliner>"), u("</menuliner>")).join(u('|')), bare->join(u('|'))};
    } else {
        v.reads << same(u("menu"), m.text, t);
    }
    return v;
}

// The place of a reservation's menu lines standing bare, in the order of its fields.
const QString kBareLines = QStringLiteral("(bare lines)");

void checkDetail(ReplyKind kind, Choices& c, Tally& tally) {
    QList<FieldSpec> specs;
    switch (kind) {
    case ReplyKind::TakeoutDetail: specs = takeoutDetailFields(c); break;
    case ReplyKind::DeliveryDetail: specs = deliveryDetailFields(); break;
    case ReplyKind::ReservationDetail: specs = reservationDetailFields(); break;
    default: specs = waitingDetailFields(); break;
    }
    QList<Item> items = itemsOf(c, specs);
    // A reservation gives its menu in its field, or as its lines standing bare.
    QStringList bareLines;
    const bool bare = kind == ReplyKind::ReservationDetail && c.chance(40);
    if (kind == ReplyKind::ReservationDetail) {
        // Bare lines are never none: a reply with neither the field nor a line may have been cut.
        bareLines = menuLines(c, bare ? 1 : 0);
        // Bare lines stand together where the field would: a place held for them in the order.
        // Bare lines have no end of their own: the server writes a field after them.
        Item menu = bare ? field(kBareLines, QString()) : field(u("menu"), menuMarkup(bareLines));
        items.insert(qsizetype(c.below(quint32(items.size() + (bare ? 0 : 1)))), menu);
    }
    Vocabulary v;
    namesOf(items, v.names);
    v.names.removeAll(kBareLines);
    v.kindTags = {u("menuliner")};
    typeTexts(c, items, v);
    const bool hostile = markHostile(items, v.names, v.kindTags, QString());
    QString body;
    for (qsizetype k = 0; k < items.size(); ++k) {
        body += k == 0 && c.chance(60) ? QString() : separator(c);
        body += items[k].name == kBareLines ? menuMarkup(bareLines) : write(items[k], c);
    }
    const QString reply = answered(c, u("성공"), body);
    QHash<QString, QString> t = valuesOf(items);
    if (kind == ReplyKind::ReservationDetail) t.insert(u("menu"), menuMarkup(bareLines));
    const QSet<QString> typed = hostileOf(items);

    QList<View> views;
    View window{u("the detail window"), ReplyShaped(reply), {}};
    switch (kind) {
    case ReplyKind::TakeoutDetail:
    case ReplyKind::ReservationDetail:
        for (const FieldSpec& s : specs)
            if (u(s.name) != u("menu")) window.reads << same(u(s.name), TakeoutDetailField(reply, u(s.name)), t);
        window.reads << same(u("YN"), kind == ReplyKind::TakeoutDetail ? TakeoutDetailState(reply) : ReservationDetailState(reply), t);
        break;
    case ReplyKind::DeliveryDetail: {
        const DeliveryDetail d = ReadDeliveryDetail(reply);
        window.reads << same(u("YN"), d.state, t) << same(u("regdate"), d.received, t) << same(u("quickcheck"), d.deliveryType, t)
                     << same(u("buyerbankt"), d.depositor, t)
                     << Read{{u("memo")}, d.request, QString(t[u("memo")]).replace(u("!줄바꿈!"), u("\r\n"))};
        QString address = QString(t[u("address")]).replace(u("\r\n"), u(" "));
        const QString extra = QString(t[u("addressPlus")]).replace(u("\r\n"), u(" "));
        if (!extra.isEmpty()) address += u("\r\n") + extra;
        window.reads << Read{{u("address"), u("addressPlus")}, d.address, address};
        break;
    }
    default: {
        const WaitingEntry e = ReadWaitingEntry(reply);
        window.reads << same(u("regdate"), e.regdate, t) << same(u("names"), e.names, t) << same(u("phone"), e.phone, t)
                     << same(u("timeeffect"), e.timeeffect, t) << same(u("YN"), e.state, t) << same(u("paytype"), e.paytype, t)
                     << same(u("SelectTable"), e.seat, t) << same(u("personcounts"), e.persons, t)
                     << same(u("CheckTable"), e.sharing, t);
        View menu{u("the menu check"), !e.menuField.whole(), {same(u("menu"), e.menuField.text, t)}};
        views << menu;
        break;
    }
    }
    views.prepend(window);
    switch (kind) {
    case ReplyKind::TakeoutDetail:
        views << menuView(reply, TakeoutOrderReply(), t, nullptr) << ownOrderView(TakeoutBoardKind(), reply, t);
        slipViews(reply, t, 0, views);
        break;
    case ReplyKind::DeliveryDetail:
        views << menuView(reply, DeliveryOrderReply(), t, nullptr) << ownOrderView(DeliveryBoardKind(), reply, t);
        slipViews(reply, t, 1, views);
        break;
    case ReplyKind::ReservationDetail:
        views << menuView(reply, ReservationDetailReply(), t, bare ? &bareLines : nullptr)
              << ownOrderView(ReservationBoardKind(), reply, t);
        break;
    default: views << ownOrderView(WaitingBoardKind(), reply, t); break;
    }

    Checker check{tally, ReplyKindName(kind), reply, !hostile};
    bool judged = false, asTruth = true;
    for (const View& view : views) {
        const bool read = check.check(view, typed);
        judged = judged || !read;
        asTruth = asTruth && read;
    }
    ++tally.replies;
    if (!hostile) {
        ++tally.ordinary;
        return;
    }
    ++tally.hostile;
    if (judged) ++tally.judged;
    if (asTruth) ++tally.readAsTruth;
}

// ---------------------------------------------------------------------------------------------
// The lists.

struct ListSpec {
    const BoardKind* kind;
    QList<FieldSpec> fields;
    QList<std::pair<const char*, std::function<QString(Choices&)>>> switches;  // head fields besides the counts
};

ListSpec listSpec(ReplyKind kind) {
    const auto words = [](std::initializer_list<const char*> w) {
        const QList<const char*> list(w);
        return [list](Choices& c) { return u(pickFrom(c, list)); };
    };
    const auto menu = [](Choices& c) { return menuMarkup(menuLines(c)); };
    switch (kind) {
    case ReplyKind::TakeoutList:
        return {&TakeoutBoardKind(),
                {{"num", orderNumber}, {"day", day}, {"YN", words({"대기", "접수", "준비", "픽업", "완료", "취소", "거절", "noshow"})},
                 {"serialnumber", [](Choices& c) { return u("T") + QString::number(c.below(300)); }}, {"regdates", day},
                 {"regdates2", words({"월", "화", "수"})}, {"regdates3", clock}, {"regdatess", day}, {"regdatess2", words({"목", "금"})},
                 {"regdatess3", clock}, {"timeeffect", [](Choices& c) { return QString::number(c.below(60)); }},
                 {"requestname", kCustomer, true}, {"phone", phone}, {"where", words({"", "매장식사", "드라이브쓰루"})},
                 {"pay", [](Choices& c) { return QString::number(c.below(6)); }}, {"toname", words({"웹주문", "전화"})},
                 {"menu", menu}, {"stateY", moment, false, true}, {"memo", kCustomer, true}, {"pay_custominput", kCustomer, true},
                 {"buyerbankt", kCustomer, true, true}, {"personcount", personCount, false, true}},
                {}};
    case ReplyKind::DeliveryList:
        return {&DeliveryBoardKind(),
                {{"num", orderNumber}, {"day", day}, {"YN", words({"대기", "수락", "출발", "완료", "거절", "취소"})},
                 {"regdates", day}, {"regdates2", words({"월", "화"})}, {"regdates3", clock}, {"regdatess", day},
                 {"regdatess3", clock}, {"timeeffect", [](Choices& c) { return QString::number(c.below(60)) + u("분"); }},
                 {"type1", words({"0", "1"})}, {"type2", words({"0", "1"})}, {"quickcheck", words({"일반", "빠른"})},
                 {"phone", phone}, {"address", kCustomer, true}, {"addressPlus", kCustomer, true},
                 {"paytype", [](Choices& c) { return QString::number(c.below(5)); }},
                 {"totalprice", [](Choices& c) { return QString::number((1 + c.below(50)) * 1000); }},
                 {"deliverytip", [](Choices& c) { return QString::number(c.below(4) * 1000); }, false, true}, {"menu", menu},
                 {"memo", kCustomer, true}, {"buyerbankt", kCustomer, true}, {"requestname", kCustomer, true}},
                {{"DeliveryYN", yn}, {"DeliveryQuickSetting", words({"Y", "N", "30"})}}};
    case ReplyKind::ReservationList:
        return {&ReservationBoardKind(),
                {{"num", orderNumber}, {"YN", words({"S", "Y", "N", "X", "noshow", "finish"})}, {"regdates", day},
                 {"regdates2", words({"월"})}, {"regdates3", clock}, {"regdatess", day}, {"regdatess2", words({"화"})},
                 {"regdatess3", clock}, {"requestname", kCustomer, true}, {"requestoz", kCustomer, true}, {"phone", phone},
                 {"personcount", personCount}, {"table", words({"", "A-3"})}, {"memo", kCustomer, true},
                 {"checkcount", [](Choices& c) { return QString::number(c.below(4)); }}, {"menu", menu},
                 {"xytext", words({"2층 안쪽"}), false, true}, {"ZZimBookingOrderT1", words({"10,000"})},
                 {"ZZimBookingOrderT2", kCustomer, true}, {"ZZimBookingOrderT3", words({"직원"})}},
                {}};
    default:
        return {&WaitingBoardKind(),
                {{"num", orderNumber}, {"YN", words({"접수", "안내", "호출", "완료", "완료2", "취소", "noshow"})},
                 {"waitnums", [](Choices& c) { return QString::number(1 + c.below(30)); }},
                 {"regdate", [](Choices& c) { return day(c) + u(' ') + clock(c); }},
                 {"timeeffect", [](Choices& c) { return QString::number(c.below(60)); }}, {"phone", phone},
                 {"names", kCustomer, true}, {"Table", yn}, {"personcount", personCount},
                 {"checkcount", [](Choices& c) { return QString::number(c.below(3)); }}, {"menu", menu},
                 {"SelectTables", words({"", "B-1"}), false, true}, {"waitname", words({"현장", "앱"})}},
                {}};
    }
}

// What the poll takes of a record: its number, state, phone and time.
QString listedTime(const QHash<QString, QString>& t) {
    QString day = t.value(u("regdates"));
    if (day.isEmpty()) day = t.value(u("regdates1"));
    return (day.trimmed() + u' ' + t.value(u("regdates3")).trimmed()).trimmed();
}

// The board's and the poll's views of one record.
QList<View> recordViews(const QString& record, bool shaped, const QStringList& names, const QHash<QString, QString>& t) {
    View board{u("the board"), shaped, {}};
    const RecordFields fields(record);
    for (const QString& name : names) board.reads << same(name, fields[name.toUtf8().constData()], t);
    View poll{u("the poll"), shaped, {}};
    const ListedOrderRow row = ListedOrderRowOf(record);
    poll.reads << same(u("num"), row.orderNo, t) << same(u("YN"), row.stateWord, t) << same(u("phone"), row.phone, t)
               << Read{{u("regdates"), u("regdates1"), u("regdates3")}, row.time, listedTime(t)};
    return {board, poll};
}

void checkList(ReplyKind kind, Choices& c, Tally& tally) {
    const ListSpec spec = listSpec(kind);
    const int count = 1 + int(c.below(5));
    QList<QList<Item>> records;
    for (int i = 0; i < count; ++i) records << itemsOf(c, spec.fields);
    // The head: the counts (the first of them, all records, the truth's own), and the switches.
    QList<Item> head;
    for (const QString& tag : spec.kind->countTags)
        head << field(tag, tag == u("allcount") ? QString::number(count) : QString::number(c.below(count + 1)));
    for (const auto& [name, value] : spec.switches) head << field(u(name), value(c));
    shuffle(c, head);

    const QString tag = u("menurzzs");
    Vocabulary v;
    for (const QList<Item>& r : records) namesOf(r, v.names);
    namesOf(head, v.names);
    v.recordTag = tag;
    // The customers' texts of all records, typed as one list: a text may spread over two records.
    QList<Item> all;
    for (const QList<Item>& r : records) all << blockOf(tag, r);
    typeTexts(c, all, v);
    const bool hostile = markHostile(all, v.names, {tag}, tag);
    // The head's fields before and after the records, which stand together in their order.
    QList<Item> top = all;
    for (const Item& h : head) {
        if (c.chance(50))
            top.prepend(h);
        else
            top.append(h);
    }
    const QString reply = answered(c, u("성공"), write(top, c));

    Checker check{tally, ReplyKindName(kind), reply, !hostile};
    QStringList read;
    QList<bool> shaped;
    QString headText;
    ForEachListRecord(
        reply,
        [&read](QStringView r) {
            read << r.toString();
            return true;
        },
        &headText, &shaped);
    // The head reads as written, whatever the records hold.
    const QList<qint32> counts = ReadBoardCounts(*spec.kind, reply);
    const QHash<QString, QString> headTruth = valuesOf(head);
    for (qsizetype k = 0; k < spec.kind->countTags.size(); ++k)
        if (QString::number(counts.value(k)) != headTruth.value(spec.kind->countTags[k]))
            check.fail(u("the board's count ") + spec.kind->countTags[k] + u(" read as ") + QString::number(counts.value(k)));
    for (const auto& [name, value] : spec.switches) {
        QString got;
        ReadNamedField(ListReplyHead(reply), u(name), got);
        if (got != headTruth.value(u(name))) check.fail(u("the head's ") + u(name) + u(" read as ") + got);
    }

    QStringList names;
    for (const FieldSpec& f : spec.fields) names << u(f.name);
    QList<qsizetype> typedRecords;
    bool openTag = false;
    for (qsizetype i = 0; i < all.size(); ++i)
        if (!hostileOf(all[i].items).isEmpty()) {
            typedRecords << i;
            for (const Item& f : all[i].items) openTag = openTag || f.openTag;
        }
    const auto checkRecord = [&](qsizetype readAt, qsizetype truthAt) {
        const QHash<QString, QString> t = valuesOf(all[truthAt].items);
        const QSet<QString> typed = hostileOf(all[truthAt].items);
        bool readAsTruth = true;
        for (const View& view : recordViews(read[readAt], shaped.value(readAt), names, t)) {
            // Another customer's record reads as its truth, never judged.
            if (typed.isEmpty() && view.judged)
                check.fail(view.reader + u(" judged record ") + QString::number(truthAt + 1) + u(", which no typed text is in, shaped"));
            readAsTruth = check.check(view, typed, u(" (record ") + QString::number(truthAt + 1) + u(')')) && readAsTruth;
        }
        return readAsTruth;
    };
    const qsizetype n = all.size(), m = read.size();
    {
        QStringList typedAt;
        for (const qsizetype i : typedRecords) typedAt << QString::number(i + 1);
        check.kind += u(" (") + QString::number(m) + u(" records read of ") + QString::number(n) + u(", typed text in ") +
                      (typedAt.isEmpty() ? u("none") : typedAt.join(u','))  + u(')');
    }
    ++tally.replies;
    if (typedRecords.isEmpty()) {
        ++tally.ordinary;
        if (m != n) check.fail(QString::number(m) + u(" records read of ") + QString::number(n));
        for (qsizetype i = 0; i < qMin(m, n); ++i) checkRecord(i, i);
        return;
    }
    ++tally.hostile;
    const qsizetype lo = typedRecords.first(), hi = typedRecords.last();
    if (m < n) {
        check.fail(QString::number(m) + u(" records read of ") + QString::number(n));
        return;
    }
    // Before the first typed record and after the last one, every record is another customer's.
    for (qsizetype i = 0; i < lo; ++i) checkRecord(i, i);
    for (qsizetype i = hi + 1; i < n; ++i) checkRecord(m - (n - i), i);
    const qsizetype readFrom = lo, readTo = m - (n - 1 - hi);  // the typers' records and any they made
    if (readTo - readFrom == hi - lo + 1) {
        bool judged = false, asTruth = true;
        for (qsizetype i = lo; i <= hi; ++i) {
            const bool read = checkRecord(i, i);
            asTruth = asTruth && read;
            judged = judged || !read;
        }
        if (judged) ++tally.judged;
        if (asTruth) ++tally.readAsTruth;
        return;
    }
    // More records than the truth's: only a typed opening of a record makes one, and the list then
    // holds more records than its head counts (the boards check every record of such a list
    // against its own order's reply), or the typer's records and the ones it made are all shaped.
    if (!openTag) check.fail(QString::number(m) + u(" records read of ") + QString::number(n) + u(" without a typed record tag"));
    ++tally.extraRecords;
    bool allShaped = true;
    for (qsizetype i = readFrom; i < readTo; ++i) allShaped = allShaped && shaped.value(i);
    if (allShaped) ++tally.extraShaped;
    if (!allShaped && !(m > counts.value(0))) check.fail(u("records made by a typed text read while the head counts them all"));
}

// ---------------------------------------------------------------------------------------------
// The member look-ups.

// The member's fields a look-up reply gives at its head also stand in the member's record where
// the server writes both: the same value written twice, typed texts and all.
void copyHeadIntoRecord(QList<Item>& top, const QString& recordTag) {
    const QHash<QString, QString> head = valuesOf(top);
    for (Item& block : top)
        if (block.block && block.name == recordTag)
            for (Item& f : block.items)
                if (!f.block && head.contains(f.name)) f.value = head[f.name];
}

// Copies of the fields named, for a record that gives them again: the truth's values, no
// customer's slot of their own (the head's copy is typed, and the record's follows it).
QList<Item> recordCopies(const QList<Item>& fields, const QStringList& names) {
    QList<Item> out;
    for (const Item& f : fields)
        if (names.contains(f.name)) out << field(f.name, f.value);
    return out;
}

QList<Item> couponFields(Choices& c);

// The forms in which a look-up reply may give one member: every field at its head (no record),
// in its record, or the number, name and phone in the record and every field again at the head.
enum class MemberForm { Head, Record, RecordAndHead };

void checkMemberByPhone(Choices& c, Tally& tally) {
    const QString member = u("menurzzs"), coupon = u("couponrzz");
    const QString number = digits(c, 11);
    QList<Item> fields{field(u("name"), QString(), true), field(u("memo"), QString(), true), field(u("phone"), number),
                       field(u("nums"), QString::number(500 + c.below(500)))};
    shuffle(c, fields);
    const MemberForm form = MemberForm(c.below(3));
    QList<Item> top;
    if (form == MemberForm::Record) {
        top << blockOf(member, fields);
    } else {
        top = fields;
        if (form == MemberForm::RecordAndHead) {
            QList<Item> copies = recordCopies(fields, {u("nums"), u("name"), u("phone")});
            shuffle(c, copies);
            top.insert(qsizetype(c.below(quint32(top.size() + 1))), blockOf(member, copies));
        }
    }
    // The member's coupons, where a reply has a record, beside it or inside it.
    if (form != MemberForm::Head && c.chance(50)) {
        QList<Item> k = couponFields(c);
        shuffle(c, k);
        const Item couponBlock = blockOf(coupon, k);
        if (c.chance(50))
            top.insert(qsizetype(c.below(quint32(top.size() + 1))), couponBlock);
        else
            for (Item& b : top)
                if (b.block && b.name == member) b.items.insert(qsizetype(c.below(quint32(b.items.size() + 1))), couponBlock);
    }
    Vocabulary v;
    namesOf(top, v.names);
    if (form != MemberForm::Head) {
        v.recordTag = member;
        v.kindTags = {coupon};
    }
    typeTexts(c, top, v);
    copyHeadIntoRecord(top, member);
    const bool hostile =
        markHostile(top, v.names, form == MemberForm::Head ? QStringList() : QStringList{member, coupon}, v.recordTag);
    const QString reply = answered(c, u("성공"), write(top, c));
    // The truth: the member's fields as written, at the head or in its record.
    QHash<QString, QString> t;
    QSet<QString> typed;
    for (const Item& i : top)
        if (i.block && i.name == member) {
            t.insert(valuesOf(i.items));
            typed.unite(hostileOf(i.items));
        }
    t.insert(valuesOf(top));
    typed.unite(hostileOf(top));
    const MemberLookup m = ReadMemberLookup(reply, true, number);
    View view{u("the entry's look-up"), m.unread, {}};
    view.reads << Read{{}, m.found ? u("found") : u("none"), u("found")} << same(u("name"), m.name, t) << same(u("memo"), m.memo, t);
    Checker check{tally, ReplyKindName(ReplyKind::MemberByPhone), reply, !hostile};
    const bool read = check.check(view, typed);
    ++tally.replies;
    if (!hostile) {
        ++tally.ordinary;
        return;
    }
    ++tally.hostile;
    if (read)
        ++tally.readAsTruth;
    else
        ++tally.judged;
}

// One member's fields; the phone is the number looked up, written with its dashes or without.
QList<Item> memberFields(Choices& c, const QString& number, const QString& phoneNumber) {
    return {field(u("nums"), number),
            field(u("name"), QString(), true),
            field(u("sex"), pickText(c, {"남", "여", ""})),
            field(u("birthday"), c.chance(50) ? day(c) : QString()),
            field(u("phone"), c.chance(70) ? phoneNumber : QString(phoneNumber).remove(u'-')),
            field(u("level"), pickText(c, {"VIP", "일반"})),
            field(u("memo"), c.chance(50) ? u("단골!줄바꿈!매운맛 싫어함") : QString(), true),
            field(u("pointnumbers"), QString::number(c.below(10000))),
            field(u("snsi"), yn(c)),
            field(u("snsf"), yn(c)),
            field(u("snsb"), yn(c)),
            field(u("snse"), yn(c))};
}

QList<Item> couponFields(Choices& c) {
    const QString time = pickText(c, {"D", "0", "30", "7"});
    return {field(u("num"), QString::number(20 + c.below(80))),
            field(u("couponname"), pickText(c, {"봄맞이 할인", "오늘만 적립", "음료 증정"})),
            field(u("USE"), yn(c)),
            field(u("discountYN"), yn(c)),
            field(u("discount"), QString::number(c.below(5) * 500)),
            field(u("savingYN"), yn(c)),
            field(u("saving"), QString::number(c.below(10))),
            field(u("giftYN"), yn(c)),
            field(u("giftText"), pickText(c, {"콜라", ""})),
            field(u("timeText"), time),
            field(u("time1"), time == u("D") ? day(c) : QString()),
            field(u("time2"), time == u("D") ? day(c) : QString())};
}

MemberCouponRow couponRowOf(const QHash<QString, QString>& t) {
    CouponRecord r;
    r.num = t[u("num")];
    r.couponname = t[u("couponname")];
    r.USE = t[u("USE")];
    r.discountYN = t[u("discountYN")];
    r.discount = t[u("discount")];
    r.savingYN = t[u("savingYN")];
    r.saving = t[u("saving")];
    r.giftYN = t[u("giftYN")];
    r.giftText = t[u("giftText")];
    r.timeText = t[u("timeText")];
    r.time1 = t[u("time1")];
    r.time2 = t[u("time2")];
    return MemberCouponRowOf(r);
}
QString couponText(const MemberCouponRow& r) {
    return QStringList{r.num, r.name, r.state, r.discount, r.saving, r.gift, r.period}.join(u'|');
}

void checkMemberPoints(Choices& c, Tally& tally) {
    const QString member = u("menurzzs"), coupon = u("couponrzz");
    // One member with the store's rates and the member's coupons, or several members listed: the
    // members who own the number looked up.
    const bool list = c.chance(25);
    // One member's record holds every field of it, or its number, name and phone with every field
    // again at the head, or its number alone with every field at the head; a listed member's,
    // every field or the number, name and phone.
    const MemberForm form = list || c.chance(50) ? MemberForm::Record : c.chance(50) ? MemberForm::RecordAndHead : MemberForm::Head;
    // The number looked up: a member's whole number, or the last digits of it that staff typed,
    // where the listed members' numbers all end in them (digits no typed value holds).
    const QString number = phone(c);
    const QString lookedUp = list && c.chance(30) ? u('3') + digits(c, 3) : number;
    QList<Item> top;
    QList<Item> members;
    QList<Item> head;  // the member's fields at the head
    const int memberCount = list ? 2 + int(c.below(2)) : 1;
    for (int i = 0; i < memberCount; ++i) {
        QList<Item> fields = memberFields(c, QString::number(500 + 1000 * i + int(c.below(500))),
                                          lookedUp == number ? number : u("010-") + digits(c, 4) + u('-') + lookedUp);
        shuffle(c, fields);
        if (list && c.chance(50)) {
            fields = recordCopies(fields, {u("nums"), u("name"), u("phone")});
            for (Item& f : fields) f.customer = f.name == u("name");
        }
        if (form != MemberForm::Record) {
            head = fields;
            fields = recordCopies(fields, form == MemberForm::Head ? QStringList{u("nums")} : QStringList{u("nums"), u("name"), u("phone")});
            shuffle(c, fields);
        }
        members << blockOf(member, fields);
    }
    QList<Item> coupons;
    if (!list) {
        const int couponCount = int(c.below(4));
        for (int i = 0; i < couponCount; ++i) {
            QList<Item> fields = couponFields(c);
            shuffle(c, fields);
            coupons << blockOf(coupon, fields);
        }
    }
    // The store's rates, which the server writes whatever the count: beside a list of members
    // they stand at the head, before the records or after them, and nothing reads them there.
    QList<Item> store{field(u("PointUSEYN"), yn(c)), field(u("PointUSE"), QString::number(c.below(5) * 500)),
                      field(u("pcash"), QString::number(c.below(10))), field(u("pcard"), QString::number(c.below(10))),
                      field(u("scashcard"), QString::number(c.below(10))), field(u("minscore"), QString::number(c.below(5) * 500))};
    shuffle(c, store);
    const bool storeFirst = c.chance(50);
    if (list && c.chance(20)) store.clear();
    // The coupons stand beside the member's record or inside it; the store's fields anywhere
    // beside them, or among the member's in its record.
    const bool inside = !coupons.isEmpty() && c.chance(25);
    if (inside)
        for (const Item& k : coupons) members[0].items.insert(qsizetype(c.below(quint32(members[0].items.size() + 1))), k);
    if (!list && form == MemberForm::Record && c.chance(20)) {
        for (const Item& f : store) members[0].items.insert(qsizetype(c.below(quint32(members[0].items.size() + 1))), f);
        store.clear();
    }
    QList<QList<Item>> units;
    if (list && storeFirst)
        for (const Item& s : store) units.append({s});
    for (const Item& m : members) units.append({m});
    if (!inside && !coupons.isEmpty()) units.append(coupons);
    if (!list || !storeFirst)
        for (const Item& s : store) units.append({s});
    for (const Item& f : head) units.append({f});
    if (!list) shuffle(c, units);
    for (const QList<Item>& unit : units) top << unit;
    Vocabulary v;
    namesOf(top, v.names);
    v.recordTag = member;
    v.kindTags = {coupon};
    typeTexts(c, top, v);
    copyHeadIntoRecord(top, member);
    const bool hostile = markHostile(top, v.names, {member, coupon}, member);
    const QString reply = write(top, c);
    Checker check{tally, ReplyKindName(ReplyKind::MemberPoints), reply, !hostile};
    ++tally.replies;
    if (hostile)
        ++tally.hostile;
    else
        ++tally.ordinary;

    // The truth, from what was written.
    QList<const Item*> memberItems;
    QList<QHash<QString, QString>> couponTruth;
    const std::function<void(const QList<Item>&)> collect = [&](const QList<Item>& items) {
        for (const Item& i : items) {
            if (i.block && i.name == member) memberItems << &i;
            if (i.block && i.name == coupon) couponTruth << valuesOf(i.items);
            if (i.block) collect(i.items);
        }
    };
    collect(top);
    QSet<QString> typed;
    bool openTag = false;
    for (const Item* m : memberItems) {
        typed.unite(hostileOf(m->items));
        for (const Item& f : m->items) openTag = openTag || f.openTag;
    }

    const MemberLookupReply r = ReadMemberLookupReply(reply, lookedUp);
    if (r.kind == MemberLookupReply::Kind::Unreadable) {
        if (!hostile) check.fail(u("the points dialog judged an ordinary text shaped"));
        ++tally.judged;
        return;
    }
    if (!list) {
        if (r.kind != MemberLookupReply::Kind::OneMember) {
            check.fail(u("one member read as ") + (r.kind == MemberLookupReply::Kind::NoMember ? u("none") : u("a list of ") +
                                                                                                               QString::number(r.members.size())));
            return;
        }
        QHash<QString, QString> t = valuesOf(memberItems[0]->items);
        t.insert(valuesOf(top));
        typed.unite(hostileOf(top));
        const MemberFields& f = r.member;
        View view{u("the points dialog"), false, {}};
        view.reads << same(u("nums"), f.nums, t) << same(u("name"), f.name, t) << same(u("sex"), f.sex, t)
                   << same(u("birthday"), f.birthday, t) << same(u("phone"), f.phone, t) << same(u("level"), f.level, t)
                   << Read{{u("memo")}, f.memo, QString(t[u("memo")]).replace(u("!줄바꿈!"), u("\r\n"))}
                   << same(u("pointnumbers"), f.pointnumbers, t) << same(u("pcash"), f.pcash, t) << same(u("pcard"), f.pcard, t)
                   << same(u("scashcard"), f.scashcard, t) << same(u("minscore"), f.minscore, t)
                   << same(u("PointUSEYN"), f.PointUSEYN, t) << same(u("PointUSE"), f.PointUSE, t);
        const char* sns[] = {"snsi", "snsf", "snsb", "snse"};
        for (int k = 0; k < 4; ++k) view.reads << Read{{u(sns[k])}, f.sns[size_t(k)] ? u("Y") : u("-"), t[u(sns[k])] == u("Y") ? u("Y") : u("-")};
        QStringList gotCoupons, wantCoupons;
        for (const MemberCouponRow& k : r.coupons) gotCoupons << couponText(k);
        for (const QHash<QString, QString>& k : couponTruth) wantCoupons << couponText(couponRowOf(k));
        view.reads << Read{{}, gotCoupons.join(u('\n')), wantCoupons.join(u('\n'))};
        if (check.check(view, typed) && hostile) ++tally.readAsTruth;
        return;
    }
    if (r.kind != MemberLookupReply::Kind::MemberList) {
        check.fail(u("a list of members read as one member or none"));
        return;
    }
    const auto rowView = [&](qsizetype readAt, qsizetype truthAt) {
        const QHash<QString, QString> t = valuesOf(memberItems[truthAt]->items);
        const MemberListRow& row = r.members[readAt];
        View view{u("the points dialog's list"), false, {same(u("nums"), row.nums, t), same(u("name"), row.name, t), same(u("phone"), row.phone, t)}};
        return check.check(view, hostileOf(memberItems[truthAt]->items), u(" (member ") + QString::number(truthAt + 1) + u(')'));
    };
    const qsizetype n = memberItems.size(), m = r.members.size();
    if (m < n) {
        check.fail(QString::number(m) + u(" members read of ") + QString::number(n));
        return;
    }
    if (m == n) {
        bool asTruth = true;
        for (qsizetype i = 0; i < n; ++i) asTruth = rowView(i, i) && asTruth;
        if (hostile && asTruth) ++tally.readAsTruth;
        return;
    }
    // A record a member's text ended and began: each record gives its own number, name and phone,
    // the phone holds the number looked up, and no typed text gives such a phone to every record
    // it makes (only the server's own phone stands in one of them), so such a list is judged
    // shaped, never read as more members.
    check.fail(QString::number(m) + u(" members read of ") + QString::number(n) +
               (openTag ? u(", a typed record tag") : u(" without a typed record tag")));
}

}  // namespace

void GenerateAndCheck(ReplyKind kind, Choices& choices, Tally& tally) {
    switch (kind) {
    case ReplyKind::TakeoutDetail:
    case ReplyKind::DeliveryDetail:
    case ReplyKind::ReservationDetail:
    case ReplyKind::WaitingDetail: checkDetail(kind, choices, tally); break;
    case ReplyKind::TakeoutList:
    case ReplyKind::DeliveryList:
    case ReplyKind::ReservationList:
    case ReplyKind::WaitingList: checkList(kind, choices, tally); break;
    case ReplyKind::MemberByPhone: checkMemberByPhone(choices, tally); break;
    case ReplyKind::MemberPoints: checkMemberPoints(choices, tally); break;
    }
    // The reads' positions keep the replies' texts alive on this thread.
    ForgetTaggedReadPositions();
}

}  // namespace reply_generator
