#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The fake store's catalogue as the server's menu and category lists send it.
namespace fake_catalogue {

using Fields = QList<QPair<QString, QString>>;

// One list record: "<menurzz>" + " name[value]name" per field + " </menurzz>".
QString Record(const Fields& fields);
// An option group's markup inside its "<menuaddN>" wrapper; no options gives the editor's "없어".
QString OptionGroup(int group, const QString& nooption, const QString& title, const QString& mincount,
                    const QList<QPair<QString, QString>>& options);

// "/Admin/menuloading1.php": six items in four categories, among them an item with two
// option groups, a sold-out item, a name with escape codes and a "분류없음" item.
QString SampleMenuReply();
// "/Admin/categoryloading.php": four categories, "분류없음" among them.
QString SampleCategoryReply();
// A menu reply of n items, each with two option groups and printer fields (benchmarks).
QString MenuReplyOfSize(int n);

}  // namespace fake_catalogue
