#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// An order as the kitchen order sheet and the bill print it, loaded again from the server
// when the print timer takes its job. Every text from the server has lost its control
// characters (but CR and LF) and its characters that cp949 cannot hold ("?") before any
// layout, so a column never counts a byte the printer would read as a command.
struct SlipOrder {
    // The order came whole: a reply of status 200 that holds, wherever they stand, every field
    // its kind's readers need (TakeoutOrderReply, DeliveryOrderReply) and its menu closed by
    // their end markers, and every other field the slips read that it holds closed too. An
    // order that did not is no order to print: its slips wait until it loads.
    bool loaded = false;
    // Whole but for a menu it showed neither as a field nor as a block: an order without lines
    // shows "menu[]menu", so this is a reply cut off before its menu, not loaded yet.
    bool menuUnshown = false;
    QString failure;  // why it did not load, for the log
    // The server answered (status 200): a load that is not whole was the reply's, not an outage.
    bool answered = false;
    // A value's text shaped the reply (a closing marker among its words, a field given twice).
    bool shaped = false;
    // The server answered with nothing at all: it holds no such order.
    bool empty = false;
    // The text of the reply from the first list record tag its values hold to the last
    // (TypedRecordsSpan): records its customer typed, which a list gives as records of its own.
    QString typedSpan;
    // The reply was whole but is not the order the slip was queued for (OwnOrderCheck): it
    // prints nothing, and waiting would not change that.
    bool refused = false;
    // What the order's own reply says it is: its number and state word when it gives them, and
    // its promised time (pickup, or delivery).
    QString number;
    QString stateWord;
    QString promisedTime;
    QString phone;
    QString ordererName;
    QString orderTime;
    QString pickupTime;
    QString deliveryTime;
    QString address;
    QString addressDetail;
    QString paymentWord;
    QString paymentDetail;
    QString request;
    QString menuText;
    // The order's form (`toname`, "웹주문") where the reply gives it closed: the channel a
    // takeout job names, which the order's list record may have lost to a customer's text.
    QString form;
    QString dateText;  // "yyyy.MM.dd HH:mm" of the order time
    qint32 slipNumber = 0;
};

// One printed menu line. An option line's text begins with "▶".
struct SlipLine {
    QString text;
    QString count;
    QString price;  // the line total in decimal; empty for option lines
    // The printers the line's item names (NamedPrinter: trimmed, "" for none).
    std::array<QString, 3> printers;
    // What the line adds to the bill's total: the menu line's total, also for a "▷" line
    // (whose price is not printed); 0 for an option, already part of its menu line's total.
    qint32 total = 0;
    // A menu line's item name as the order gives it; empty for an option line.
    QString item = {};
    // A menu line whose item the catalogue the order routes by does not hold (deleted since the
    // order, or never there); not so for an item whose printers are none.
    bool unlisted = false;
    // A menu line whose item's catalogue record (the item's own, or its category's) came without
    // a usable name, none of its number standing in: it knows no printer until a load names it.
    bool nameless = false;
    bool isOption() const { return text.startsWith(QChar(0x25B6)); }
};

// A server text made fit for a slip: control characters but CR and LF removed, and what
// cp949 cannot hold replaced by "?".
QString SlipSafeText(const QString& text);

// Reads the order from a detail reply of the order type (0 takeout, 1 delivery; no request, no
// slip number). ownValues: what staff typed into the order, which the reply holds plain
// (WithOwnValuesPlain): each value read gets them back as typed.
SlipOrder ParseSlipOrder(const QString& reply, int orderType = 0, const QStringList& ownValues = {});
// The order from "/Admin/TOstateload.php" (type 0) or "/Admin/deliveryorderload.php"
// (type 1), traced on "_WinHttp_2" under traceName, with its daily slip number. No reply,
// another status than 200, an empty reply, one cut short or one without its menu, and an order
// whose slip number could not be had, give loaded == false: its slips wait and try again.
SlipOrder Load_SlipOrder(int orderType, const QString& orderNo, const QString& traceName);
// Only the server's part of Load_SlipOrder: the order's detail as it came, without its slip
// number. Any thread may call it; it waits there for the server.
// `listRead`: the mark (SharedReadMark) of the poll's read of a list that gives the order, which a
// board's read of the same list may be asking too: the two go to the server once (SharedServerRead).
SlipOrder Request_SlipOrder(int orderType, const QString& orderNo, const QString& traceName,
                            std::optional<quint64> listRead = std::nullopt);
// For its scope, Load_SlipOrder of that order on this thread takes `order` (what
// Request_SlipOrder returned on another thread) in place of asking the server again; the
// slip number is still had as usual.
class PreloadedSlipOrder {
public:
    PreloadedSlipOrder(int orderType, const QString& orderNo, const SlipOrder& order);
    ~PreloadedSlipOrder();
    PreloadedSlipOrder(const PreloadedSlipOrder&) = delete;
    PreloadedSlipOrder& operator=(const PreloadedSlipOrder&) = delete;
    // Whether a scope of this thread holds that order.
    static bool Holds(int orderType, const QString& orderNo);

private:
    const PreloadedSlipOrder* m_before;

public:
    const int orderType;
    const QString orderNo;
    const SlipOrder& order;
};

// The address split at the last word that ends in a digit (or is empty), from the
// second-to-last back to the fourth; the words after it move in front of the detail.
void SplitSlipAddress(QString& address, QString& detail);

// The print lines of an order's menu text, each menu line followed by its options. With
// followSwitch, option prices show only when the sheet's price switch is on.
QList<SlipLine> Get_SlipLines(const QString& menuText, bool followSwitch);

// Customer, time, address, payment and request lines (whole lines, CR LF each).
QString Get_CustomerLines(const SlipOrder& order, int orderType, const QString& extra);
// The order time and "[ NO-nnn ]" on one line; size 0 plain, 1 and 2 double height, else "".
QString Get_OrderNoLine(const SlipOrder& order, int sizeCode);
// The footer centred line by line in size 0, 1 or 2; another size gives "".
QString Get_FooterLines(int sizeCode, const QString& footer);

// A printer control string of the program state as slip text (its bytes are ASCII).
QString ControlText(const QByteArray& bytes);

// The printer text of a menu item (column 32 + ";" + column 45 of the first menu row
// with the same POS category number, POS item number and name whose category exists),
// "" when none matches. A line without either POS number (typed at the counter) takes the
// first such row of its name. Names are compared as the menu table holds them (CatalogueText):
// the order's "◈" is the table's "◇", and so is a category name's. The rows are those of the last whole load of each table
// (lastWholeRows): a load under way, failed or cut changes no routing. The lookup is built
// once per whole load of either table.
QString NUV_메인메뉴_프린터(const QString& posCategory, const QString& posItem, const QString& menuName);
// Whether the line of that item is one whose catalogue record came without a usable name
// (SlipLine::nameless): the item's record, by its POS numbers, or the category of the item its
// name or numbers find. False where the routing finds the item.
bool SlipLineRecordNameless(const QString& posCategory, const QString& posItem, const QString& menuName);
// The lookup behind NUV_메인메뉴_프린터 (interface thread), none until both the menu (with
// at least one item) and the categories have come whole.
std::optional<QHash<QString, QString>> MenuPrinterRouting();
// Whether the slip routines have a routing to read: the copy's, or MenuPrinterRouting's.
bool SlipRoutingReady();
// Whether the last whole catalogue holds a record that came without a usable name (its number's
// earlier record routes in its place, if one was read): it is worth loading again. The
// interface thread's tables; SlipRoutingNameless: as the slip routines read them.
bool RoutingCatalogueNameless();
bool SlipRoutingNameless();
