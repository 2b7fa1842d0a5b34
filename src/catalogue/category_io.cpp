/*
 * Reads the server's category list into the shared category table and sends the requests that add,
 * change or delete one category. A load posts the request, turns the tagged reply into rows with
 * ParseCategoryReply and puts them in g_CategoryTable together with a flag telling whether the
 * reply came whole. Writes share one posting helper and name a category through CategoryTextReady,
 * which looks in that same table. The table should therefore be loaded before a write, or a name
 * goes out in the standard escape instead of the spelling the server listed.
 */
#include "catalogue/category_io.h"

#include "catalogue/nuv_escape.h"
#include "catalogue/separators.h"
#include "common/error_line.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"

#include <QStringList>

#include <exception>
#include <functional>

namespace {

// A missing field and an empty one both come back as an empty string, so ParseCategoryReply tests
// separately that each field is there and closed.
QString field(const QString& record, const char* name) {
    return NamedField(record, QLatin1String(name)).value_or(QString());
}

// "N" (or whatever is not "Y"), "Y", "Y;start;end" or "Y;start1;end1;start2;end2".
QString openTimeText(const QString& yn, const QString& windows) {
    // Anything but "Y", an empty value included, is passed on as it stands and the windows are
    // ignored.
    if (yn != QStringLiteral("Y")) return yn;
    QString out = yn;
    const QStringList starts = NamedFieldValues(windows, QStringLiteral("listontime"));
    const QStringList ends = NamedFieldValues(windows, QStringLiteral("listofftime"));
    // value(0) gives an empty string for an empty list, so "Y" without a first start stays a bare
    // "Y".
    if (starts.value(0).isEmpty()) return out;
    out += QLatin1Char(';') + starts[0] + QLatin1Char(';') + ends.value(0);
    // Starts 0900 and 1700 with ends 1200 and 2100 give "Y;0900;1200;1700;2100". A missing end
    // leaves an empty part, and windows after the second are dropped.
    if (!starts.value(1).isEmpty()) out += QLatin1Char(';') + starts[1] + QLatin1Char(';') + ends.value(1);
    return out;
}

const QString kCategoryIoObject = QStringLiteral("lib_MenuAdd");
const QString kChannel = QStringLiteral("_WinHttp_3");

// One category write: the login pair, the routine's pairs, success on "성공".
WriteOutcome categoryWriteOutcome(const QString& routine, const QString& path, const std::function<void(RequestBody&)>& pairs) {
    try {
        RequestBody body;
        pairs(body);
        return WriteOutcomeOf(ServerPost(routine, path, body, kChannel));
    } catch (const std::exception& e) {
        // A standard exception, whether from filling the body or from posting it, ends here as a
        // logged refusal, so callers need no handler of their own.
        LogError(kCategoryIoObject, routine, 1, 0, QString::fromLocal8Bit(e.what()));
        return WriteOutcome::Refused;
    }
}

// Reduces the outcome to a bool. The callback runs before this returns, which is why callers may
// capture their arguments by reference.
bool write(const QString& routine, const QString& path, const std::function<void(RequestBody&)>& pairs,
           WriteOutcome* outcome = nullptr) {
    const WriteOutcome o = categoryWriteOutcome(routine, path, pairs);
    if (outcome) *outcome = o;
    return o == WriteOutcome::Done;
}

// Builds one window in the marker form that openTimeText reads back. The spaces at both ends keep
// two joined windows apart.
QString window(const QString& start, const QString& end) {
    return QStringLiteral(" listontime[") + start + QStringLiteral("]listontime listofftime[") + end +
           QStringLiteral("]listofftime ");
}

}  // namespace

QVector<CategoryTable::Row> ParseCategoryReply(const QString& reply, bool* whole) {
    using C = CategoryTable;
    QVector<CategoryTable::Row> rows;
    bool recordsClosed = true;
    const QStringList records =
        ReadTaggedRecords(reply, QStringLiteral("<menurzz>"), QStringLiteral("</menurzz>"), &recordsClosed);
    // Starts from whether the records were closed; the checks below can only turn it false.
    if (whole) *whole = recordsClosed;
    rows.reserve(records.size());
    bool named = false;
    for (const QString& record : records) {
        // Runs before the "분류없음" record is skipped, so a cut field in that record also makes the
        // reply incomplete.
        if (whole) {
            for (const char* name : {"hide", "num", "category", "discount", "saving", "foldYN", "tabletview", "opentimeYN",
                                     "opentimeTEXT", "customcategorytxt"})
                *whole = *whole && ClosedNamedField(record, QLatin1String(name)).has_value();
        }
        const QString name = field(record, "category");
        if (name == QStringLiteral("분류없음")) continue;
        QString display = field(record, "customcategorytxt");
        // The fallback takes the name still undecoded, because keepListed below compares against
        // the server's raw text.
        if (display.isEmpty()) display = name;
        CategoryTable::Row row;
        row[C::Num] = field(record, "num");
        row[C::Name] = NuvDecodeAA(name);
        row[C::Discount] = field(record, "discount");
        row[C::Saving] = field(record, "saving");
        const QString hide = field(record, "hide");
        // The column holds the opposite of the field: only hide "Y" gives "N", and an empty or
        // missing hide counts as in use.
        row[C::InUse] = hide == QStringLiteral("Y") ? QStringLiteral("N") : QStringLiteral("Y");
        row[C::Unfolded] = field(record, "foldYN") == QStringLiteral("Y") ? QString() : QStringLiteral("O");
        row[C::TabletView] = field(record, "tabletview");
        row[C::OpenTime] = openTimeText(field(record, "opentimeYN"), field(record, "opentimeTEXT"));
        row[C::DisplayName] = NuvDecodeAA(display);
        // A write of a name staff left sends what the list gave wherever escaping would not.
        const auto keepListed = [&row](int column, const QString& listed) {
            // Keeps the server's text only where decoding and encoding again does not restore it.
            // "A!123!B" decodes to "A＆B" and encodes back the same, so nothing is kept; a bare
            // "A&B" would encode to "A!123!B", so "A&B" is kept. The column must be filled before
            // this is called.
            if (NuvEncodeAA(row[column]) != listed) row[C::ListedTwin(column)] = listed;
        };
        keepListed(C::Name, name);
        keepListed(C::DisplayName, display);
        named = named || UsableCatalogueName(row[C::Name]);
        rows.append(std::move(row));
    }
    // A reply that keeps no category with a name (a blank, "분류없음" alone, or records whose
    // names came empty, blank or as separators alone) is no catalogue: taken as one, it would
    // route every kitchen line nowhere. Beside named ones, a nameless record keeps the routing
    // of its number's last whole record (CatalogueTable::replaceLastWholeRows).
    if (whole && !named) *whole = false;
    return rows;
}

// Compares text with the decoded column, so callers pass the name as the table shows it. The first
// row that matches decides, even when a later row reads the same.
QString CategoryTextReady(const QString& text, int column) {
    for (const CategoryTable::Row& row : g_Catalogue.g_CategoryTable.rows())
        if (row[column] == text) {
            const QString& listed = row[CategoryTable::ListedTwin(column)];
            // The listed text skips NuvEncodeAA, since a twin is filled by the parser only where
            // that encoding gives a different spelling.
            if (!listed.isEmpty()) return EscapeFormValue(listed);
            break;
        }
    return NuvEncodeAA(text);
}

// Reverses openTimeText: "Y;0900;1200" gives yn "Y" and text " listontime[0900]listontime
// listofftime[1200]listofftime ".
OpenTimeValues OpenTimeToServer(const QString& openTime) {
    if (openTime == QStringLiteral("N")) return {QStringLiteral("N"), QString()};
    const QStringList v = openTime.split(QLatin1Char(';'));
    // Guards v[1] and v[2] below; with fewer than three parts both values come back empty.
    if (v.size() < 3) return {};
    QString text = window(v[1], v[2]);
    // A second window needs both its start and its end; a fourth part alone is left out.
    if (v.size() >= 5) text += window(v[3], v[4]);
    return {v[0], text};
}

std::optional<QVector<CategoryTable::Row>> Request_대분류_전체(bool* whole) {
    // Set first so that the nullopt path also reports an incomplete reply.
    if (whole) *whole = false;
    QString reply;
    try {
        const ServerReply r = ServerPost(QStringLiteral("Read_대분류_전체"), QStringLiteral("/Admin/categoryloading.php"),
                                         RequestBody(), kChannel);
        // After a failed request reply stays empty, which parses to no rows and whole false. The
        // caller then gets an empty list, not nullopt.
        if (r.ok()) reply = r.text;
    } catch (const std::exception& e) {
        LogError(kCategoryIoObject, QStringLiteral("Read_대분류_전체"), 2, 0, QString::fromLocal8Bit(e.what()));
        return std::nullopt;
    }
    return ParseCategoryReply(reply, whole);
}

bool Read_대분류_전체() {
    // Emptied before the request: readers see no categories while it is under way.
    g_Catalogue.g_CategoryTable.clear();
    bool whole = false;
    std::optional<QVector<CategoryTable::Row>> rows = Request_대분류_전체(&whole);
    // The table was already cleared, so after an unexpected error it stays empty.
    if (!rows) return false;
    g_Catalogue.g_CategoryTable.replaceRows(std::move(*rows), whole);
    return true;
}

bool Add_대분류(const QString& name, const QString& displayName, const QString& discount, const QString& saving,
               const QString& foldYN, const QString& hide, const QString& tabletview, const QString& openTime,
               WriteOutcome* outcome) {
    // The add sends the name alone, and outcome describes this request only; the result of the
    // property write that follows is not passed on.
    const bool added = write(
        QStringLiteral("Add_대분류"), QStringLiteral("/Admin/categoryAdd.php"),
        [&](RequestBody& body) { body.addReady(QStringLiteral("categoryt"), CategoryTextReady(name)); }, outcome);
    if (!added) return false;
    // The new category's properties; the add stands even when they are refused.
    Modify_대분류(name, name, displayName, discount, saving, foldYN, hide, tabletview, openTime);
    return true;
}

bool Modify_대분류(const QString& oldName, const QString& newName, const QString& displayName,
                  const QString& discount, const QString& saving, const QString& foldYN, const QString& hide,
                  const QString& tabletview, const QString& openTime, WriteOutcome* outcome) {
    return write(QStringLiteral("Modify_대분류"), QStringLiteral("/Admin/categoryedit.php"), [&](RequestBody& body) {
        const OpenTimeValues open = OpenTimeToServer(openTime);
        // Old and new name are looked up in the name column and the display name in its own. A new
        // name that no row holds is simply escaped. These three are already escaped and go through
        // addReady, while the plain values go through add.
        body.addReady(QStringLiteral("categoryt"), CategoryTextReady(oldName))
            .addReady(QStringLiteral("categoryt2"), CategoryTextReady(newName))
            .addReady(QStringLiteral("customcategorytxt"), CategoryTextReady(displayName, CategoryTable::DisplayName))
            .add(QStringLiteral("customcategoryYN"), QStringLiteral("Y"))
            .add(QStringLiteral("discount"), discount)
            .add(QStringLiteral("saving"), saving)
            .add(QStringLiteral("foldYN"), foldYN)
            .add(QStringLiteral("hide"), hide)
            .add(QStringLiteral("tabletview"), tabletview)
            .add(QStringLiteral("opentimeYN"), open.yn)
            .add(QStringLiteral("opentimeTEXT"), open.text);
    }, outcome);
}

bool Delete_대분류(const QString& name, WriteOutcome* outcome) {
    return write(
        QStringLiteral("Delete_대분류"), QStringLiteral("/Admin/categorydelete.php"),
        [&](RequestBody& body) { body.addReady(QStringLiteral("categoryt"), CategoryTextReady(name)); }, outcome);
}
