#pragma once
#include <QList>
#include <QPair>
#include <QString>

#include <map>
#include <string>
#include <vector>

// The fake store's catalogue as the server's menu and category lists send it.
namespace fake_catalogue {

using Fields = QList<QPair<QString, QString>>;

// One list record: "<menurzz>" + " name[value]name" per field + " </menurzz>".
QString Record(const Fields& fields);
// An option group's markup inside its "<menuaddN>" wrapper; no options gives the editor's "없어".
QString OptionGroup(int group, const QString& nooption, const QString& title, const QString& mincount,
                    const QList<QPair<QString, QString>>& options);

// One item record with every field the list sends; `extra` overrides or adds fields.
QString Item(const QString& num, const QString& title, const QString& price, const QString& category,
             const Fields& extra = {});

// "/Admin/menuloading1.php": seven items in four categories, among them an item with two
// option groups, a sold-out item, a name with escape codes, a "분류없음" item and a
// per-person item sold out at set times on three printers.
QString SampleMenuReply();
// "/Admin/categoryloading.php": four categories, "분류없음" among them (FakeCatalogue's sample).
QString SampleCategoryReply();
// The dishes the sample's orders name, in the categories "식사" and "요리", printed in the
// kitchen: what the live sample (kvfakeserver --sample) adds to its menu.
QString LiveSampleDishes();
// A menu reply of n items, each with two option groups and printer fields (benchmarks).
QString MenuReplyOfSize(int n);

}  // namespace fake_catalogue


// A category as the server keeps it: names as they arrived, still in the client's escape.
struct FakeCategory {
    std::string num, name, discount = "0", saving = "0", hide = "N", foldYN = "N", tabletview = "1", opentimeYN = "N",
                opentimeTEXT, customcategorytxt;
};

// The catalogue area of the fake store, holding the sample catalogue until a test changes it
// (FakeServer::withStore + CatalogueOf).
struct FakeCatalogue {
    FakeCatalogue();
    std::string categoryReply() const;
    FakeCategory* find(const std::string& name);

    // The item records: an added item gets the next number; a changed item keeps its place;
    // each shows in the next list. fields: (list field name, value as stored).
    std::string addItem(const fake_catalogue::Fields& fields);
    bool changeItem(const std::string& num, const fake_catalogue::Fields& fields);
    bool deleteItem(const std::string& num);
    // Every item of the category prints to the printers given ("P0;P1;P2"); their other print
    // switches stay.
    void setCategoryPrinters(const std::string& category, const std::string& printers);
    // The record of an item as the list sends it, "" when there is none.
    std::string itemRecord(const std::string& num) const;

    // The lists as a server whose name column broke sends them: the next n category lists
    // with every category's name empty, the next n menu lists with every item's title empty,
    // every field still closed.
    int namelessCategoryLists = 0;
    int namelessMenuLists = 0;
    // The next `lists` lists of the kind as a server that lost one record's name sends them (after
    // the nameless ones above): the category, or the item, of number `num` named `name` in place
    // of its own name, every other record and field as they are.
    struct BrokenName {
        std::string num, name;
        int lists = 0;
    };
    BrokenName brokenCategory;
    BrokenName brokenItem;
    // What the two lists answer now (counting the nameless ones down).
    std::string categoryList();
    std::string menuList();

    std::string menuReply;  // what "/Admin/menuloading1.php" answers: the item records in order
    std::vector<FakeCategory> categories;
    int nextNum = 100;
    int nextItemNum = 500;
    // Printers sent per category number ("P0;P1;P2").
    std::map<std::string, std::string> categoryPrinters;
};

struct FakeStore;
FakeCatalogue& CatalogueOf(FakeStore& store);
