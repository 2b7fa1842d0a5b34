/*
 * Builds the menu and category replies that the fake server sends, and changes them as items are
 * edited. The builders in fake_catalogue put together bracketed fields inside "<menurzz>" records.
 * FakeCatalogue keeps the menu as that finished text and the categories as structs that are
 * written out on request. An edit cuts the text into records, finds one by its num, replaces or
 * removes it and joins the rest again, so the searches depend on the exact blanks and brackets the
 * builders write. The list methods can also send a limited number of replies with missing or
 * changed names, without touching the stored data.
 */
#include "fake_server/catalogue_sample.h"

#include <QRegularExpression>
#include <QStringList>

namespace fake_catalogue {

// Each field is written as a blank, the name, the value in brackets and the name again: num 101
// gives " num[101]num". The blank in front matters, because the searches for " num[", " title["
// and " category[" use it to tell a whole name from the end of a longer one. Values are not
// escaped. The line end belongs to the record, so records can be joined without a separator.
QString Record(const Fields& fields) {
    QString r = QStringLiteral("<menurzz>");
    for (const auto& f : fields) r += QLatin1Char(' ') + f.first + QLatin1Char('[') + f.second + QLatin1Char(']') + f.first;
    return r + QStringLiteral(" </menurzz>\r\n");
}

// Without options the other arguments are ignored and the group holds a single word: group 3 gives
// "<menuadd3>없어</menuadd3>". Otherwise the head fields come first, followed by one subtitle and
// subprice pair for each option, in the order given.
QString OptionGroup(int group, const QString& nooption, const QString& title, const QString& mincount,
                    const QList<QPair<QString, QString>>& options) {
    const QString tag = QStringLiteral("menuadd") + QString::number(group);
    QString m = QLatin1Char('<') + tag + QLatin1Char('>');
    if (options.isEmpty()) return m + QStringLiteral("없어</") + tag + QLatin1Char('>');
    m += QStringLiteral("<yn>Y</yn><nooption>") + nooption + QStringLiteral("</nooption><field>") + title +
         QStringLiteral("</field><mincount>") + mincount + QStringLiteral("</mincount>");
    for (const auto& o : options)
        m += QStringLiteral("<subtitle>") + o.first + QStringLiteral("</subtitle><subprice>") + o.second +
             QStringLiteral("</subprice>");
    return m + QStringLiteral("</") + tag + QLatin1Char('>');
}

namespace {

// The result is itself the value of the printtext field, so that value contains brackets. The
// blanks around each part must stay: setCategoryPrinters finds the first part by the blank before
// "tia[" and the one after "]tia".
QString printtext(const QString& tia, const QString& tib, const QString& tic, const QString& tid) {
    return QStringLiteral(" tia[") + tia + QStringLiteral("]tia  tib[") + tib + QStringLiteral("]tib  tic[") + tic +
           QStringLiteral("]tic  tid[") + tid + QStringLiteral("]tid ");
}

// An item with every field the list sends; `extra` overrides or adds fields.
QString item(const QString& num, const QString& title, const QString& price, const QString& category,
             const Fields& extra) {
    // The defaults describe a plain item that is on sale, with five empty option groups. Their
    // order is the order of the fields in the reply.
    Fields f = {
        {QStringLiteral("num"), num},
        {QStringLiteral("title"), title},
        {QStringLiteral("price"), price},
        {QStringLiteral("category"), category},
        {QStringLiteral("type"), QStringLiteral("단품")},
        {QStringLiteral("menumin"), QStringLiteral("1")},
        {QStringLiteral("discountt"), QStringLiteral("0")},
        {QStringLiteral("saving"), QStringLiteral("0")},
        {QStringLiteral("round"), QStringLiteral("0")},
        {QStringLiteral("add1"), OptionGroup(1, {}, {}, {}, {})},
        {QStringLiteral("add2"), OptionGroup(2, {}, {}, {}, {})},
        {QStringLiteral("add3"), OptionGroup(3, {}, {}, {}, {})},
        {QStringLiteral("add4"), OptionGroup(4, {}, {}, {}, {})},
        {QStringLiteral("add5"), OptionGroup(5, {}, {}, {}, {})},
        {QStringLiteral("maxYN"), QStringLiteral("N")},
        {QStringLiteral("maxCount"), QStringLiteral("0")},
        {QStringLiteral("soldoutYN"), QStringLiteral("N")},
        {QStringLiteral("SOregdate1"), QString()},
        {QStringLiteral("SOregdate2"), QString()},
        {QStringLiteral("infotext1"), QString()},
        {QStringLiteral("infotext2"), QString()},
        {QStringLiteral("soldoutTO"), QStringLiteral("N")},
        {QStringLiteral("soldoutZZim"), QStringLiteral("N")},
        {QStringLiteral("soldoutWait"), QStringLiteral("N")},
        {QStringLiteral("soldoutDelivery"), QStringLiteral("N")},
        {QStringLiteral("SOregdate1num"), QString()},
        {QStringLiteral("SOregdate1num2"), QString()},
        {QStringLiteral("SOregdate2num"), QString()},
        {QStringLiteral("SOregdate2num2"), QString()},
        {QStringLiteral("printtext"), printtext(QStringLiteral("주방;;"), QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("N"))},
        {QStringLiteral("hallcheck"), QStringLiteral("Y")},
        {QStringLiteral("TOMenuYN"), QStringLiteral("Y")},
        {QStringLiteral("ZZimMenuYN"), QStringLiteral("Y")},
        {QStringLiteral("WaitMenuYN"), QStringLiteral("Y")},
        {QStringLiteral("DeliveryMenuYN"), QStringLiteral("Y")},
        {QStringLiteral("taxcheck"), QStringLiteral("Y")},
        {QStringLiteral("poscategorynumber"), QString()},
        {QStringLiteral("positemnumber"), QString()},
        {QStringLiteral("QRMenuYN"), QStringLiteral("Y")},
        {QStringLiteral("soldoutQR"), QStringLiteral("N")},
        {QStringLiteral("firstordermincount"), QStringLiteral("0")},
        {QStringLiteral("plusordermincount"), QStringLiteral("0")},
        {QStringLiteral("customtitletxt"), QString()},
    };
    // An override replaces the value where the default stands, so the order of the fields does not
    // change. A name that is not among the defaults goes to the end. If `extra` holds a name
    // twice, the later value wins, because the second pass finds the entry left by the first.
    for (const auto& e : extra) {
        bool replaced = false;
        for (auto& x : f)
            if (x.first == e.first) x.second = e.second, replaced = true;
        if (!replaced) f.append(e);
    }
    return Record(f);
}

}  // namespace

// The items differ on purpose, so that one reply covers many shapes: option groups, a sold-out
// period, a marker in a text, a missing category and two forms of printtext. Tests may look items
// up by these numbers and texts, so a change here reaches beyond this function. Items of one
// category stand next to each other, which a new entry should keep.
QString SampleMenuReply() {
    QString r;
    r += item(QStringLiteral("101"), QStringLiteral("떡볶이"), QStringLiteral("5000"), QStringLiteral("분식"),
              {{QStringLiteral("add1"),
                OptionGroup(1, QStringLiteral("Y"), QStringLiteral("크기"), QStringLiteral("1"),
                            {{QStringLiteral("곱빼기"), QStringLiteral("1000")}, {QStringLiteral("보통"), QStringLiteral("0")}})},
               {QStringLiteral("add2"),
                OptionGroup(2, QStringLiteral("N"), QStringLiteral("추가"), QStringLiteral("0"),
                            {{QStringLiteral("치즈!123!계란"), QStringLiteral("1500")}})},
               {QStringLiteral("infotext1"), QStringLiteral("국물!줄바꿈!떡볶이")},
               {QStringLiteral("positemnumber"), QStringLiteral("7")},
               {QStringLiteral("poscategorynumber"), QStringLiteral("2")},
               {QStringLiteral("firstordermincount"), QStringLiteral("2")}});
    // Only two of the four SOregdate number fields are set and the other two stay empty, so a
    // reader of this item meets both filled and blank values in one record.
    r += item(QStringLiteral("102"), QStringLiteral("김밥"), QStringLiteral("3000"), QStringLiteral("분식"),
              {{QStringLiteral("soldoutYN"), QStringLiteral("Y")},
               {QStringLiteral("soldoutTO"), QStringLiteral("Y")},
               {QStringLiteral("SOregdate1"), QStringLiteral("2026-12-01")},
               {QStringLiteral("SOregdate2"), QStringLiteral("2026-12-31")},
               {QStringLiteral("SOregdate1num"), QStringLiteral("10")},
               {QStringLiteral("SOregdate2num2"), QStringLiteral("30")}});
    r += item(QStringLiteral("103"), QStringLiteral("정리 안 된 메뉴"), QStringLiteral("1000"), QStringLiteral("분류없음"), {});
    // This printtext is a bare value without the tia to tid parts. It is the item that takes the
    // second branch of setCategoryPrinters.
    r += item(QStringLiteral("201"), QStringLiteral("콜라"), QStringLiteral("2000"), QStringLiteral("음료"),
              {{QStringLiteral("printtext"), QStringLiteral("음료;;")}, {QStringLiteral("type"), QStringLiteral("인분")}});
    // The printtext override replaces the default as a whole, so all four parts are given again
    // even where they match it.
    r += item(QStringLiteral("301"), QStringLiteral("세트 Accdd!!B"), QStringLiteral("9000"), QStringLiteral("세트!123!특가"),
              {{QStringLiteral("customtitletxt"), QStringLiteral("오늘의 ddee!!할인")},
               {QStringLiteral("printtext"), printtext(QStringLiteral("주방;음료;"), QStringLiteral("Y"), QStringLiteral("Y"), QStringLiteral("N"))}});
    r += item(QStringLiteral("302"), QStringLiteral("모둠◈세트"), QStringLiteral("12000"), QStringLiteral("세트!123!특가"), {});
    // A per-person item, sold out at two set times, on three printers.
    // (Last in the reply and in the last category, so each category's items stay together.)
    r += item(QStringLiteral("104"), QStringLiteral("부대찌개 세트"), QStringLiteral("9500"), QStringLiteral("세트!123!특가"),
              {{QStringLiteral("type"), QStringLiteral("인분")},
               {QStringLiteral("menumin"), QStringLiteral("2")},
               {QStringLiteral("round"), QStringLiteral("2")},
               {QStringLiteral("add1"),
                OptionGroup(1, QStringLiteral("N"), QStringLiteral("사리"), QStringLiteral("0"),
                            {{QStringLiteral("<subnum>1</subnum>라면사리"), QStringLiteral("1500")},
                             {QStringLiteral("<subnum>2</subnum>치즈"), QStringLiteral("1000")}})},
               {QStringLiteral("maxYN"), QStringLiteral("Y")},
               {QStringLiteral("maxCount"), QStringLiteral("5")},
               {QStringLiteral("infotext2"), QStringLiteral("2인분부터 주문 가능")},
               {QStringLiteral("soldoutYN"), QStringLiteral("Y")},
               {QStringLiteral("soldoutTO"), QStringLiteral("Y")},
               {QStringLiteral("soldoutDelivery"), QStringLiteral("Y")},
               {QStringLiteral("SOregdate1"), QStringLiteral("2026-12-24")},
               {QStringLiteral("SOregdate1num"), QStringLiteral("18")},
               {QStringLiteral("SOregdate1num2"), QStringLiteral("3")},
               {QStringLiteral("SOregdate2"), QStringLiteral("2026-12-25")},
               {QStringLiteral("SOregdate2num"), QStringLiteral("9")},
               {QStringLiteral("SOregdate2num2"), QStringLiteral("0")},
               {QStringLiteral("printtext"), printtext(QStringLiteral("주방;음료;카운터"), QStringLiteral("Y"), QStringLiteral("N"), QStringLiteral("Y"))},
               {QStringLiteral("firstordermincount"), QStringLiteral("2")}});
    return r;
}

// Gives callers outside this file the same defaults and override rules as the sample items, since
// item() itself is local to the file.
QString Item(const QString& num, const QString& title, const QString& price, const QString& category,
             const Fields& extra) {
    return item(num, title, price, category, extra);
}

// Seventeen plain dishes with no overrides. Their numbers start at 401 and 451, clear of the
// sample items. The categories 식사 and 요리 are not among those the FakeCatalogue constructor sets
// up, so a catalogue that serves these dishes needs them added if its category list is to match.
QString LiveSampleDishes() {
    const struct {
        const char *num, *title, *price, *category;
    } dishes[] = {
        {"401", "짜장면", "7000", "식사"},   {"402", "짬뽕", "8000", "식사"},     {"403", "볶음밥", "9000", "식사"},
        {"404", "김치찌개", "8000", "식사"}, {"405", "된장찌개", "8000", "식사"}, {"406", "제육볶음", "9000", "식사"},
        {"407", "비빔밥", "9000", "식사"},   {"408", "불고기", "15000", "식사"},  {"409", "갈비탕", "12000", "식사"},
        {"410", "냉면", "9000", "식사"},     {"411", "공기밥", "1000", "식사"},   {"451", "탕수육", "18000", "요리"},
        {"452", "군만두", "6000", "요리"},   {"453", "치킨", "20000", "요리"},    {"454", "피자", "18000", "요리"},
        {"455", "족발", "32000", "요리"},    {"456", "보쌈", "27000", "요리"},
    };
    QString r;
    for (const auto& d : dishes)
        r += item(QString::fromUtf8(d.num), QString::fromUtf8(d.title), QString::fromUtf8(d.price), QString::fromUtf8(d.category), {});
    return r;
}

// Builds a new catalogue for each call, so it returns the initial categories and not the changes
// made to a catalogue in use.
QString SampleCategoryReply() { return QString::fromStdString(FakeCatalogue().categoryReply()); }

// Makes n items numbered from 1000, each with two filled option groups. The category is i % 20, so
// item 1020 is back in "분류 0" with item 1000. Above 20 items the members of one category are
// therefore spread over the reply, unlike in the sample. With n at 0 the reply is empty.
QString MenuReplyOfSize(int n) {
    QString r;
    for (int i = 0; i < n; ++i) {
        const QString num = QString::number(1000 + i);
        r += item(num, QStringLiteral("메뉴 ") + num, QStringLiteral("8000"), QStringLiteral("분류 ") + QString::number(i % 20),
                  {{QStringLiteral("add1"),
                    OptionGroup(1, QStringLiteral("Y"), QStringLiteral("크기"), QStringLiteral("1"),
                                {{QStringLiteral("대"), QStringLiteral("2000")}, {QStringLiteral("중"), QStringLiteral("1000")},
                                 {QStringLiteral("소"), QStringLiteral("0")}})},
                   {QStringLiteral("add2"),
                    OptionGroup(2, QStringLiteral("N"), QStringLiteral("추가"), QStringLiteral("0"),
                                {{QStringLiteral("치즈"), QStringLiteral("500")}, {QStringLiteral("계란"), QStringLiteral("500")}})}});
    }
    return r;
}

}  // namespace fake_catalogue

// The menu is stored as UTF-8 text from the start, and later edits work on that text. The
// categories are filled in below as structs.
FakeCatalogue::FakeCatalogue() : menuReply(fake_catalogue::SampleMenuReply().toStdString()) {
    // The same pair of fields appears twice, once for each time window, so a reader has to go
    // through all matches and not stop at the first. The string becomes the value of opentimeTEXT,
    // which means that this field too has brackets inside its brackets.
    const std::string twoWindows =
        " listontime[10:00]listontime listofftime[14:00]listofftime "
        " listontime[17:00]listontime listofftime[21:00]listofftime ";
    // The reply keeps this order, which is not the order of the numbers: 9 stands ahead of 3. The
    // names must match the category field of the menu items letter for letter, including the
    // "!123!" in the last one.
    categories = {
        {"1", "분식", "0", "1", "N", "N", "2", "N", "", ""},
        {"2", "음료", "0", "1", "N", "Y", "2", "Y", twoWindows, "시원한 음료"},
        {"9", "분류없음", "0", "1", "N", "N", "2", "N", "", ""},
        {"3", "세트!123!특가", "0", "1", "Y", "N", "2", "N", "", ""},
    };
}

// Written from the structs on each call, so a change to `categories` shows in the next reply. The
// fields follow the same blank, name and bracket pattern as Record, and an empty value still sends
// its field, as in "opentimeTEXT[]opentimeTEXT".
std::string FakeCatalogue::categoryReply() const {
    std::string r;
    for (const FakeCategory& c : categories)
        r += "<menurzz> num[" + c.num + "]num category[" + c.name + "]category discount[" + c.discount +
             "]discount saving[" + c.saving + "]saving hide[" + c.hide + "]hide foldYN[" + c.foldYN +
             "]foldYN tabletview[" + c.tabletview + "]tabletview opentimeYN[" + c.opentimeYN +
             "]opentimeYN opentimeTEXT[" + c.opentimeTEXT + "]opentimeTEXT customcategorytxt[" + c.customcategorytxt +
             "]customcategorytxt </menurzz>\r\n";
    return r;
}

// Returns a pointer into `categories`, so the caller can change the entry in place. It must not be
// kept while entries are added or removed. The name has to match exactly, the first match wins,
// and an unknown name gives nullptr.
FakeCategory* FakeCatalogue::find(const std::string& name) {
    for (FakeCategory& c : categories)
        if (c.name == name) return &c;
    return nullptr;
}

namespace {

// The list's records, each "<menurzz>" up to and including its line end.
QStringList CatalogueRecords(const std::string& reply) {
    const QString text = QString::fromStdString(reply);
    QStringList out;
    const QString open = QStringLiteral("<menurzz>");
    // Each record runs up to the next opening tag, and the last one takes the rest, as a length of
    // -1 means up to the end. Joining the pieces gives back the same text from the first tag on;
    // anything ahead of that tag is dropped. An empty reply gives an empty list.
    for (qsizetype at = text.indexOf(open); at >= 0;) {
        const qsizetype next = text.indexOf(open, at + open.size());
        out << text.mid(at, next < 0 ? -1 : next - at);
        at = next;
    }
    return out;
}

// The key holds both brackets and the closing name, so a search for 10 does not find "
// num[101]num". The result is the position of the first match, or -1, which callers must check
// before they index the list.
qsizetype CatalogueRecordOf(const QStringList& records, const std::string& num) {
    const QString key = QStringLiteral(" num[") + QString::fromStdString(num) + QStringLiteral("]num");
    for (qsizetype i = 0; i < records.size(); ++i)
        if (records[i].contains(key)) return i;
    return -1;
}

// Puts num ahead of the other fields. `fields` should not contain a num of its own: nothing is
// merged here, and the record would carry the field twice.
fake_catalogue::Fields CatalogueNumbered(const std::string& num, const fake_catalogue::Fields& fields) {
    fake_catalogue::Fields f{{QStringLiteral("num"), QString::fromStdString(num)}};
    f += fields;
    return f;
}

}  // namespace

// Each counter says how many coming replies are altered, and a reply uses up one of them. Nameless
// lists go first: with both counters at 1, the first reply has no names, the second has the one
// changed name, and the third is normal again.
std::string FakeCatalogue::categoryList() {
    const bool nameless = namelessCategoryLists > 0;
    if (!nameless && brokenCategory.lists <= 0) return categoryReply();
    --(nameless ? namelessCategoryLists : brokenCategory.lists);
    // The names are changed in a copy, so the stored categories stay as they are and the replies
    // return to normal once the counters run out.
    FakeCatalogue sent = *this;
    for (FakeCategory& c : sent.categories) {
        if (nameless)
            c.name.clear();
        else if (c.num == brokenCategory.num)
            c.name = brokenCategory.name;
    }
    return sent.categoryReply();
}

std::string FakeCatalogue::menuList() {
    // A blank before the name: "customtitletxt" keeps its value.
    static const QRegularExpression title(QStringLiteral(" title\\[.*?\\]title"),
                                          QRegularExpression::DotMatchesEverythingOption);
    // The nameless case is handled first and returns, so it does not use up brokenItem. The title
    // pattern is lazy and ends at the first "]title", so it stays within one item while the
    // replace goes through all of them. The stored reply is not changed.
    if (namelessMenuLists > 0) {
        --namelessMenuLists;
        return QString::fromStdString(menuReply).replace(title, QStringLiteral(" title[]title")).toStdString();
    }
    if (brokenItem.lists <= 0) return menuReply;
    // Counted down before the item is looked up, so the count also falls when no item has that
    // number. The reply then goes out unchanged.
    --brokenItem.lists;
    QStringList records = CatalogueRecords(menuReply);
    const qsizetype at = CatalogueRecordOf(records, brokenItem.num);
    if (at >= 0)
        records[at].replace(title, QStringLiteral(" title[") + QString::fromStdString(brokenItem.name) + QStringLiteral("]title"));
    // The joined text is only sent. Storing it in menuReply would make the changed name permanent.
    return records.join(QString()).toStdString();
}

// The new record holds just num and the given fields, without the defaults that item() would add.
// It goes to the end of the reply, and the returned number is the key for the other methods.
std::string FakeCatalogue::addItem(const fake_catalogue::Fields& fields) {
    const std::string num = std::to_string(nextItemNum++);
    menuReply += fake_catalogue::Record(CatalogueNumbered(num, fields)).toStdString();
    return num;
}

// Replaces the whole record and does not merge: a field that is not in `fields` is gone
// afterwards. The item keeps its number and its place in the list. An unknown number changes
// nothing and returns false.
bool FakeCatalogue::changeItem(const std::string& num, const fake_catalogue::Fields& fields) {
    QStringList records = CatalogueRecords(menuReply);
    const qsizetype at = CatalogueRecordOf(records, num);
    if (at < 0) return false;
    records[at] = fake_catalogue::Record(CatalogueNumbered(num, fields));
    menuReply = records.join(QString()).toStdString();
    return true;
}

// Takes the record out together with its line end, so no gap is left. The counter in addItem is
// not moved back, so a later item does not get the deleted number from it. An unknown number
// returns false and leaves the reply as it was.
bool FakeCatalogue::deleteItem(const std::string& num) {
    QStringList records = CatalogueRecords(menuReply);
    const qsizetype at = CatalogueRecordOf(records, num);
    if (at < 0) return false;
    records.removeAt(at);
    menuReply = records.join(QString()).toStdString();
    return true;
}

// Changes each item of the category, found by its full category field. If no item matches, the
// records are joined again with the same content.
void FakeCatalogue::setCategoryPrinters(const std::string& category, const std::string& printers) {
    const QString name = QStringLiteral(" category[") + QString::fromStdString(category) + QStringLiteral("]category");
    const QString value = QString::fromStdString(printers);
    static const QRegularExpression tia(QStringLiteral(" tia\\[[^\\]]*\\]tia "));
    // This pattern fits only a bare value: it stops at the first "]", which in the divided form
    // belongs to a part and is not followed by "printtext".
    static const QRegularExpression whole(QStringLiteral(" printtext\\[[^\\]]*\\]printtext"));
    QStringList records = CatalogueRecords(menuReply);
    for (QString& r : records) {
        if (!r.contains(name)) continue;
        // In the divided form only tia is replaced, and tib, tic and tid keep their values. For
        // item 101, " tia[주방;;]tia " gets a new value between the same blanks. Item 201 has no
        // tia, so its whole printtext value is exchanged.
        if (r.contains(tia))
            r.replace(tia, QStringLiteral(" tia[") + value + QStringLiteral("]tia "));
        else
            r.replace(whole, QStringLiteral(" printtext[") + value + QStringLiteral("]printtext"));
    }
    menuReply = records.join(QString()).toStdString();
}

// Returns the record as it is sent, with its tags and its line end, or an empty string for an
// unknown number. It reads the stored reply, so names altered for a single list do not show here.
std::string FakeCatalogue::itemRecord(const std::string& num) const {
    const QStringList records = CatalogueRecords(menuReply);
    const qsizetype at = CatalogueRecordOf(records, num);
    return at < 0 ? std::string() : records[at].toStdString();
}
