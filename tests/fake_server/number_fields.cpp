/*
 * Picks out of one request the values that count as numbers, as uninterpreted text. The request's
 * path selects an extractor from a fixed table, and that extractor appends name and value pairs to
 * a list the caller gets back. Extractors build on two helpers: one copies whole fields by key,
 * the other cuts the parts between markers out of a composed field. Nothing here parses or
 * validates a number, so a test sees exactly what was sent, malformed text included.
 */
#include "fake_server/number_fields.h"

#include <functional>
#include <map>

namespace {

using Numbers = std::vector<NumberField>;

// Appends entries in the order of `keys`, not in the order the request carried them.
void plainNumbers(const FakeRequest& r, Numbers& out, std::initializer_list<const char*> keys) {
    // A key the request lacks adds no entry, so a test can tell an absent field from one sent
    // empty.
    for (const char* k : keys)
        if (r.has(k)) out.push_back({k, r.field(k)});
}

// Each text between `open` and the next `close` in the field's value.
void taggedNumbers(const std::string& field, const std::string& value, const std::string& open,
                   const std::string& close, Numbers& out) {
    // With `open` "<big>" and `close` "</big>", the value "<big>2</big><big>3</big>" gives two
    // entries, "2" and "3", both under the same name.
    for (size_t from = value.find(open); from != std::string::npos; from = value.find(open, from)) {
        // Stepping past the marker makes `from` the start of the text, and keeps the next search
        // from finding the same marker again.
        from += open.size();
        const size_t to = value.find(close, from);
        // A marker that is never closed adds nothing and ends the scan; entries already appended
        // stay.
        if (to == std::string::npos) return;
        // The opening marker becomes part of the name, as in "personcount <totalcount>", so parts
        // of one field stay distinguishable.
        out.push_back({field + " " + open, value.substr(from, to - from)});
        from = to + close.size();
    }
}

// The persons text: its type and its counts.
void personNumbers(const std::string& field, const std::string& value, Numbers& out) {
    // Each tag scans the whole value anew, so entries come out in this tag order wherever the tags
    // stand in the text.
    for (const char* tag : {"persontype", "totalcount", "sexmale", "sexfemale", "big", "small"})
        taggedNumbers(field, value, std::string("<") + tag + ">", std::string("</") + tag + ">", out);
}

// Serves both adding and editing a menu item, so a key added here is reported for both paths.
void menuItemNumbers(const FakeRequest& r, Numbers& out) {
    plainNumbers(r, out,
                 {"price", "mincount", "maxCount", "firstordermincount", "plusordermincount", "HourText1num",
                  "MinuteText1num", "HourText2num", "MinuteText2num"});
    // An option group: the minimum of choices and each option's price.
    for (const char* key : {"add1", "add2", "add3", "add4", "add5"}) {
        // For each group its minimum comes first, then its option prices, all named after the
        // group's key, such as "add1 <subprice>".
        taggedNumbers(key, r.field(key), "<mincount>", "</mincount>", out);
        taggedNumbers(key, r.field(key), "<subprice>", "</subprice>", out);
    }
}

// A field edit that names its field in checks1 and carries the value in checks2.
void fieldEditNumbers(const FakeRequest& r, Numbers& out) {
    // The entries are named after checks2, the field that carried the text, not after personcount.
    // An edit of another field reports no numbers.
    if (r.field("checks1") == "personcount") personNumbers("checks2", r.field("checks2"), out);
}

// A path needs a row here for its numbers to be reported.
const std::map<std::string, std::function<void(const FakeRequest&, Numbers&)>>& numbersByPath() {
    // Built on the first call and kept until the program ends, which is why returning a reference
    // to it is sound.
    static const std::map<std::string, std::function<void(const FakeRequest&, Numbers&)>> paths{
        {"/program/deliverysave.php",
         [](const FakeRequest& r, Numbers& out) {
             plainNumbers(r, out,
                          {"DeliveryMinP", "DeliverySetting2", "DeliveryMinPrice", "DeliveryMinPrice2",
                           "DeliverySetting2_2", "DeliveryMinPrice_2", "DeliveryMinPrice2_2"});
             // A field may hold several <plusprice> parts; each becomes its own entry.
             for (const char* key : {"DeliveryTip", "DeliveryTip2"})
                 taggedNumbers(key, r.field(key), "<plusprice>", "</plusprice>", out);
         }},
        {"/program/deliverytimesave.php",
         [](const FakeRequest& r, Numbers& out) {
             // The markers need not be XML tags: "SettingTime[30]SettingTime" gives "30".
             taggedNumbers("DeliveryTimeSetting2", r.field("DeliveryTimeSetting2"), "SettingTime[", "]SettingTime",
                           out);
         }},
        {"/program/zzimsave.php",
         [](const FakeRequest& r, Numbers& out) {
             // Here persontype is a whole field, unlike the tag of that name which personNumbers
             // cuts out of a persons text.
             plainNumbers(r, out, {"zzimedittime", "zzimtime", "zzimtimeselect", "persontype", "zzimnoshow"});
             // The deadline as "hours × 60:minutes".
             const std::string deadline = r.field("zzimedittime2");
             const size_t colon = deadline.find(':');
             // "120:30" gives "120" here and "30" below; the hours part is kept as sent, not
             // divided by 60. Without a colon, substr takes the whole text.
             out.push_back({"zzimedittime2 hours", deadline.substr(0, colon)});
             // Splits at the first colon only, so anything after it, further colons included, goes
             // into the minutes.
             if (colon != std::string::npos) out.push_back({"zzimedittime2 minutes", deadline.substr(colon + 1)});
         }},
        {"/program/waitsave.php",
         [](const FakeRequest& r, Numbers& out) {
             plainNumbers(r, out,
                          {"persontype", "waitnoshow", "WaitMinute", "waitalramNum", "WaitEdit", "WaitTableCount"});
         }},
        {"/program/tosave.php",
         [](const FakeRequest& r, Numbers& out) {
             plainNumbers(r, out, {"TakeOutTimes", "tonoshow", "TOTime"});
         }},
        // The preparation time and the minutes per team; the switches send ON or OFF.
        {"/Admin/functionedit.php",
         [](const FakeRequest& r, Numbers& out) {
             const std::string setting = r.field("CheckT1");
             // CheckT1 names the setting and CheckT2 carries its value, so CheckT2 is a number
             // only for these two settings.
             if (setting == "TOWait" || setting == "WaitMinute") plainNumbers(r, out, {"CheckT2"});
         }},
        {"/Admin/categoryAdd.php",
         [](const FakeRequest& r, Numbers& out) {
             plainNumbers(r, out, {"discount", "saving"});
         }},
        {"/Admin/categoryedit.php",
         [](const FakeRequest& r, Numbers& out) {
             plainNumbers(r, out, {"discount", "saving"});
         }},
        {"/Admin/menuadd.php", menuItemNumbers},
        {"/Admin/menuaddedit.php", menuItemNumbers},
        {"/vbPHP/TOorder.php",
         [](const FakeRequest& r, Numbers& out) { personNumbers("personcount", r.field("personcount"), out); }},
        {"/vbPHP/zzimorder.php",
         [](const FakeRequest& r, Numbers& out) { personNumbers("personcount", r.field("personcount"), out); }},
        {"/vbPHP/Waittingorder.php",
         [](const FakeRequest& r, Numbers& out) { personNumbers("personcount", r.field("personcount"), out); }},
        {"/vbPHP/Waittingorderedit.php",
         [](const FakeRequest& r, Numbers& out) { personNumbers("personcount", r.field("personcount"), out); }},
        {"/Admin/toedit.php", fieldEditNumbers},
        {"/Admin/zzimedit.php", fieldEditNumbers},
        {"/Admin/deliverystatechangeYN.php",
         [](const FakeRequest& r, Numbers& out) { plainNumbers(r, out, {"Minutes"}); }},
        {"/program/SavingUSECouponCash.php",
         [](const FakeRequest& r, Numbers& out) {
             plainNumbers(r, out, {"PointNum", "totalPrice"});
         }},
    };
    return paths;
}

}  // namespace

std::vector<NumberField> NumberFieldsOf(const FakeRequest& request) {
    Numbers out;
    const auto& paths = numbersByPath();
    // The path must match a key exactly, letter case included; any other path leaves the list
    // empty.
    if (const auto it = paths.find(request.path); it != paths.end()) it->second(request, out);
    return out;
}
