#pragma once
#include <QList>
#include <QString>

// The rows an order detail dialog shows for an order's menu text ("<menuliner>" blocks as
// the server sends them): one main row per line with its count and line total, then one
// sub row per chosen option.
struct OrderMenuRow {
    QString menu;   // the line's name, or the option as OptionLabel names it
    QString count;  // "x " + count on a main row, empty on a sub row
    QString price;  // "#,##0원" on a main row, the option's price as received on a sub row
    bool main = true;
    bool operator==(const OrderMenuRow&) const = default;
    QString kind() const { return main ? QStringLiteral("main") : QStringLiteral("sub"); }
};

struct OrderMenuRows {
    QList<OrderMenuRow> rows;
    // The sum of the main rows' line totals.
    qint64 total = 0;
};

// How a sub row names its option: "맵기: 보통" (the takeout and reservation dialogs) or
// "  맵기 - 보통" (the delivery and waiting dialogs).
enum class OptionLabel { TitleColon, IndentedDash };

// Every "<menuliner>" block of the reply in order, each decoded before it is read.
OrderMenuRows ReadOrderMenuRows(const QString& reply, OptionLabel label = OptionLabel::TitleColon);
// An amount as the dialogs show it: "#,##0원".
QString WonAmount(qint64 amount);
