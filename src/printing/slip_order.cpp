#include "printing/slip_order.h"

#include "catalogue/catalogue_tables.h"
#include "catalogue/nuv_escape.h"
#include "catalogue/order_text.h"
#include "catalogue/separators.h"
#include "common/cp949.h"
#include "common/error_line.h"
#include "common/order_identity.h"
#include "common/own_values.h"
#include "common/reset.h"
#include "common/server_request.h"
#include "common/settings_store.h"
#include "common/shared_read.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "orders/board/own_order.h"
#include "orders/delivery/delivery_detail.h"
#include "orders/takeout/takeout_detail.h"
#include "printing/print_guard.h"
#include "printing/printer_settings.h"
#include "printing/slip_record.h"
#include "printing/slip_settings.h"
#include "state/program_state.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

const QString kSlipCrLf = QStringLiteral("\r\n");

// A member: the order's field by its whole name, wherever it stands. A member whose closing
// marker never follows was cut off with the reply: it stays empty, and cut is set.
QString slipMember(const QString& reply, const char* name, bool& cut) {
    QString value;
    bool closed = false;
    if (!ReadNamedField(reply, QString::fromLatin1(name), value, &closed)) return QString();
    if (!closed) {
        cut = true;
        return QString();
    }
    return value;
}

QDateTime slipDateTime(const QString& text) {
    const QString t = text.trimmed();
    for (const char* form : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy/MM/dd HH:mm:ss", "yyyy/MM/dd HH:mm",
                             "yyyy.MM.dd HH:mm:ss", "yyyy.MM.dd HH:mm", "yyyyMMddHHmmss", "yyyy-MM-ddTHH:mm:ss"}) {
        const QDateTime d = QDateTime::fromString(t, QString::fromLatin1(form));
        if (d.isValid()) return d;
    }
    return QDateTime();
}

// A date-time member in the given form; unchanged when it is not a date-time.
QString slipTime(const QString& text, const QString& form) {
    if (text.isEmpty()) return QString();
    const QDateTime d = slipDateTime(text);
    return d.isValid() ? d.toString(form) : text;
}

QString slipPaymentWord(const QString& code) {
    static const QHash<QString, QString> words{
        {QStringLiteral("0"), QStringLiteral("현금 (만나서결제)")}, {QStringLiteral("1"), QStringLiteral("카드 (만나서결제)")},
        {QStringLiteral("2"), QStringLiteral("기타")},               {QStringLiteral("3"), QStringLiteral("선결제")},
        {QStringLiteral("4"), QStringLiteral("계좌이체")},           {QStringLiteral("5"), QStringLiteral("간편결제")}};
    return words.value(code, code);
}

QString slipXmlValue(const QString& source, const QString& tag) {
    int start = 1;
    QString value;
    get_XML_Value(source, start, tag, value);
    return value;
}

// An option's price as the order text writes it ("+1,000원", "+0원", "+-500원").
qint32 slipOptionPrice(const QString& subprice) {
    QString t = subprice;
    t.remove(QLatin1Char(',')).remove(QStringLiteral("원")).remove(QLatin1Char(' '));
    if (t.startsWith(QStringLiteral("+"))) t.remove(0, 1);
    return ToNumber(t);
}

QString slipTallLine(const QString& text) {
    return ControlText(SlipShell().g_PrnTall) + text + ControlText(SlipShell().g_PrnNormal) + kSlipCrLf;
}

// The routing lookup: the first row of each (POS category, POS item, name) whose category
// exists, and the first of each name for lines without POS numbers, rebuilt only when a table
// got a whole load again.
struct RoutingIndex {
    quint64 menuGeneration = 0;
    quint64 categoryGeneration = 0;
    QHash<QString, QString> byKey;
};
RoutingIndex g_routing;
const GlobalReset g_routingReset("slip routing index", [] { g_routing = RoutingIndex{}; });

QString routingKey(const QString& cat, const QString& item, const QString& name) {
    return cat + QChar(0x1F) + item + QChar(0x1F) + name;
}

// A line typed at the counter (a telephone order's) carries no POS numbers: it goes where
// the item of its name goes. Never equal to an exact key, which holds two separators.
QString nameRoutingKey(const QString& name) { return QChar(0x1E) + name; }

// The table holds every name with its separators swapped; an order line keeps the server's.
QString lineRoutingKey(const QString& cat, const QString& item, const QString& name) {
    const QString tableName = CatalogueText(name);
    return cat.isEmpty() && item.isEmpty() ? nameRoutingKey(tableName) : routingKey(cat, item, tableName);
}

// Where the lookup marks a line whose catalogue record came without a name: never a key that
// routes (those begin with a name's or a number's character, or 0x1E).
QString namelessKey(const QString& key) { return QChar(0x1D) + key; }
QString posNumbersKey(const QString& cat, const QString& item) { return QChar(0x1C) + cat + QChar(0x1F) + item; }

}  // namespace

QString ControlText(const QByteArray& bytes) { return QString::fromLatin1(bytes); }

QString SlipSafeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool plain = true;
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u < 0x20 && u != '\r' && u != '\n') || u == 0x7F || (u >= 0x80 && u < 0xA0)) continue;
        if (u >= 0x80) plain = false;
        out.append(c);
    }
    return plain ? out : FromCp949(ToCp949(out));
}

void SplitSlipAddress(QString& address, QString& detail) {
    const QStringList words = address.split(QLatin1Char(' '));
    if (words.size() < 5) return;
    for (int i = int(words.size()) - 2; i >= 3; --i) {
        const QString& w = words.at(i);
        if (!w.isEmpty() && !w.back().isDigit()) continue;
        const QString head = words.mid(0, i + 1).join(QLatin1Char(' ')).trimmed();
        const QString tail = words.mid(i + 1).join(QLatin1Char(' ')).trimmed();
        address = head;
        detail = tail + QLatin1Char(' ') + detail;
        return;
    }
}

SlipOrder ParseSlipOrder(const QString& reply, int orderType, const QStringList& ownValues) {
    SlipOrder o;
    bool cut = false;
    const auto read = [&](const char* name) {
        return SlipSafeText(OwnValuesRestored(slipMember(reply, name, cut), ownValues));
    };
    o.phone = read("phone");
    o.ordererName = SlipSafeText(NuvDecodeAA(read("requestname")));
    o.orderTime = read("regdate");
    o.pickupTime = read("daytimes");
    o.deliveryTime = read("deliveryregdate");
    o.address = SlipSafeText(NuvDecodeAA(read("address").trimmed()));
    o.addressDetail = SlipSafeText(NuvDecodeAA(read("addressPlus").trimmed()));
    SplitSlipAddress(o.address, o.addressDetail);
    QString code = read("pay");
    if (code.isEmpty()) code = read("paytype");
    o.request = SlipSafeText(NuvDecodeAA(read("memo")));
    o.number = slipMember(reply, "num", cut).trimmed();
    o.stateWord = slipMember(reply, "YN", cut).trimmed();
    o.promisedTime = (orderType == 1 ? o.deliveryTime : o.pickupTime).trimmed();
    const OrderMenuField menu = ReadOrderMenuField(reply, orderType == 1 ? DeliveryOrderReply() : TakeoutOrderReply());
    o.menuText = menu.text;
    o.dateText = slipTime(o.orderTime, QStringLiteral("yyyy.MM.dd HH:mm"));
    o.paymentWord = slipPaymentWord(code);
    const QString bank = read("buyerbankt").remove(QStringLiteral("undefined"));
    const QString title = read("pay_customtitle");
    const QString input = read("pay_custominput");
    if (!title.isEmpty()) o.paymentWord = title;
    o.paymentDetail = input.isEmpty() ? bank : input;
    // Not a field the slips need: a reply without it, or cut inside it, decides nothing here.
    bool formCut = false;
    o.form = slipMember(reply, "toname", formCut).trimmed();
    o.shaped = OwnReplyNeedsLook(true, reply);
    o.menuUnshown = !cut && !o.shaped && menu.verdict == OrderReplyVerdict::NoMenuShown;
    if (o.menuUnshown)
        o.failure = QStringLiteral("메뉴가 없는 주문인지 끝까지 오지 않은 주문인지 알 수 없습니다");
    else if (!menu.whole() || cut)
        o.failure = QStringLiteral("주문 내용이 끝까지 오지 않았습니다");
    o.loaded = o.failure.isEmpty();
    return o;
}

namespace {
thread_local const PreloadedSlipOrder* t_preloaded = nullptr;
}  // namespace

PreloadedSlipOrder::PreloadedSlipOrder(int type, const QString& number, const SlipOrder& loaded)
    : m_before(t_preloaded), orderType(type), orderNo(number), order(loaded) {
    t_preloaded = this;
}

PreloadedSlipOrder::~PreloadedSlipOrder() { t_preloaded = m_before; }

bool PreloadedSlipOrder::Holds(int orderType, const QString& orderNo) {
    return t_preloaded && t_preloaded->orderType == orderType && t_preloaded->orderNo == orderNo;
}

SlipOrder Request_SlipOrder(int orderType, const QString& orderNo, const QString& traceName, std::optional<quint64> listRead) {
    SlipOrder order;
    if (orderType != 0 && orderType != 1) {
        order.failure = QStringLiteral("주문 종류가 포장도 배달도 아닙니다");
        return order;
    }
    RequestBody body;
    body.add(orderType == 0 ? QStringLiteral("TONum") : QStringLiteral("deliverynum"), orderNo);
    const QString path = orderType == 0 ? QStringLiteral("/Admin/TOstateload.php") : QStringLiteral("/Admin/deliveryorderload.php");
    const ServerReply r = listRead ? SharedServerRead(traceName, path, body, QStringLiteral("_WinHttp_2"), *listRead)
                                   : ServerPost(traceName, path, body, QStringLiteral("_WinHttp_2"));
    // A telephone order registered here reads what staff typed into it as they typed it.
    const QStringList ownValues = OwnValuesOf(orderType == 0 ? 1 : 3, SlipOrderNumber(orderNo));
    if (r.ok() && !r.text.trimmed().isEmpty()) {
        order = ParseSlipOrder(ownValues.isEmpty() ? r.text : WithOwnValuesPlain(r.text, ownValues), orderType, ownValues);
        order.typedSpan = TypedRecordsSpan(r.text).toString();
    }
    else if (r.ok()) {
        order.failure = QStringLiteral("빈 응답");
        order.empty = true;
    }
    else if (r.status != 0)
        order.failure = QStringLiteral("응답 상태 ") + QString::number(r.status);
    else if (r.connected)
        order.failure = QStringLiteral("서버의 응답을 받지 못했습니다");
    else
        order.failure = QStringLiteral("서버에 연결할 수 없습니다");
    order.answered = r.ok();
    return order;
}

SlipOrder Load_SlipOrder(int orderType, const QString& orderNo, const QString& traceName) {
    SlipOrder order;
    order.failure = QStringLiteral("주문 종류가 포장도 배달도 아닙니다");
    // The day's numbers are known once the record and the job files are read; until then the
    // slip waits without holding the print timer.
    if (!SlipWitnessesReady(g_Shell.g_PrintJobFolder)) {
        order.failure = QStringLiteral("전표 기록을 읽는 중입니다");
        return order;
    }
    if (t_preloaded && t_preloaded->orderType == orderType && t_preloaded->orderNo == orderNo)
        order = t_preloaded->order;
    else if (orderType == 0 || orderType == 1)
        order = Request_SlipOrder(orderType, orderNo, traceName);
    // Not this order: no number of the day goes to it.
    if (order.refused) return order;
    bool numeric = false;
    const qint32 number = Get_PaperNum(orderType, orderNo).toInt(&numeric);
    order.slipNumber = numeric ? number : 0;
    // A slip under "NO-000" would pass for numbered: it waits for its number like an order
    // that did not come.
    if (order.loaded && order.slipNumber <= 0) {
        order.loaded = false;
        order.failure = QStringLiteral("전표 번호를 받지 못했습니다");
    }
    return order;
}

QList<SlipLine> Get_SlipLines(const QString& menuText, bool followSwitch) {
    const QString closing = QStringLiteral("</menuliner>");
    const bool showPrice = SlipPrinter().g_OrderSheetShowPrice;
    QList<SlipLine> lines;
    const QStringList pieces = menuText.split(closing);
    for (int p = 0; p < pieces.size(); ++p) {
        const QString piece = pieces.at(p) + closing;
        const QString itemName = NuvDecodeAA(slipXmlValue(piece, QStringLiteral("mnuname")));
        const QString name = SlipSafeText(itemName);
        if (name.isEmpty()) continue;
        const QString posItem = slipXmlValue(piece, QStringLiteral("okposnum"));
        const QString posCategory = slipXmlValue(piece, QStringLiteral("okposcatenum"));
        const QString count = SlipSafeText(slipXmlValue(piece, QStringLiteral("mnucount")));
        const QString mnuprice = slipXmlValue(piece, QStringLiteral("mnuprice"));

        SlipLine main;
        main.count = count;
        main.total = ToNumber(mnuprice);
        // Routed by the name as the server keeps it: the table's names are not made fit for paper.
        const QString printerText = NUV_메인메뉴_프린터(posCategory, posItem, itemName);
        const QStringList routed = printerText.split(QLatin1Char(';'));
        if (routed.size() == 6) main.printers = {NamedPrinter(routed.at(0)), NamedPrinter(routed.at(1)), NamedPrinter(routed.at(2))};
        main.item = itemName;
        // An item of the catalogue always has a printer text, if only ";;": none is no item, or
        // one whose record came without a name.
        main.nameless = printerText.isEmpty() && SlipLineRecordNameless(posCategory, posItem, itemName);
        main.unlisted = printerText.isEmpty() && !main.nameless && SlipRoutingReady();
        const QString trimmed = name.trimmed();
        if (trimmed.startsWith(QChar(0x25B7))) {
            main.text = QString(trimmed).replace(QChar(0x25B7), QChar(0x25B6));
            if (showPrice && ToNumber(mnuprice) != 0) main.text += '(' + SlipSafeText(mnuprice) + ')';
        } else {
            main.text = name;
            main.price = QString::number(ToNumber(mnuprice));
        }
        lines.append(main);

        // Every block is read, also past an empty one, so no option after it is lost.
        QString options;
        int start = 1;
        QString block;
        while (get_XML_Value(piece, start, QStringLiteral("menurzz"), block)) options += block;
        const QString priceEnd = QStringLiteral("</subprice>");
        for (QString option : options.split(priceEnd)) {
            if (option.isEmpty()) continue;
            option += priceEnd;  // the split took the closing tag the price is read up to
            const QString sub = SlipSafeText(NuvDecodeAA(slipXmlValue(option, QStringLiteral("submenu"))));
            if (sub.isEmpty()) continue;
            const QString subprice = SlipSafeText(NuvDecodeAA(slipXmlValue(option, QStringLiteral("subprice"))));
            SlipLine line;
            line.text = QChar(0x25B6) + sub;
            if (slipOptionPrice(subprice) != 0 && (!followSwitch || showPrice)) line.text += '(' + subprice + ')';
            line.count = count;
            line.printers = main.printers;
            lines.append(line);
        }
    }
    return lines;
}

QString Get_CustomerLines(const SlipOrder& order, int orderType, const QString& extra) {
    const QString dayTime = QStringLiteral("MM.dd HH:mm");
    // Every writing of the number the order check reads prints as the boards show it.
    const QString phone = ShownPhone(order.phone);
    QString out;
    if (orderType == 0) {
        out += slipTallLine(phone + QStringLiteral("     ") + order.ordererName);
        if (extra == QStringLiteral("웹주문"))
            out += slipTallLine(QStringLiteral("*** 요청▶") + slipTime(order.pickupTime, dayTime) + QStringLiteral(" ***"));
        out += slipTallLine(QStringLiteral("■ 접수▶") + slipTime(order.orderTime, dayTime));
    } else if (orderType == 1) {
        out += slipTallLine(QStringLiteral("*** 요청▶") + slipTime(order.deliveryTime, dayTime) + QStringLiteral(" ***"));
        out += slipTallLine(PadRightB(QStringLiteral("■ 접수▶") + slipTime(order.orderTime, dayTime), 27) + phone);
        out += slipTallLine(QStringLiteral("■ ") + order.address);
        out += slipTallLine(QStringLiteral("▶ ") + order.addressDetail);
    }
    QString pay = QStringLiteral("■ 결제 : ") + order.paymentWord;
    if (!order.paymentDetail.isEmpty()) pay += QStringLiteral(" / ") + order.paymentDetail;
    out += slipTallLine(pay);
    if (!order.request.isEmpty()) out += slipTallLine(QStringLiteral("★ 요청사항 : ") + order.request);
    return out;
}

QString Get_OrderNoLine(const SlipOrder& order, int sizeCode) {
    const QString number = QStringLiteral("[ NO-") + QString::number(order.slipNumber).rightJustified(3, '0') +
                           QStringLiteral(" ]");
    const QString line = order.dateText + QStringLiteral("     ") + PadLeftB(number, 21);
    if (sizeCode == 0) return line + kSlipCrLf;
    if (sizeCode == 1 || sizeCode == 2) return slipTallLine(line);
    return QString();
}

QString Get_FooterLines(int sizeCode, const QString& footer) {
    QString out;
    const QString normal = ControlText(SlipShell().g_PrnNormal);
    for (const QString& line : footer.split(kSlipCrLf)) {
        switch (sizeCode) {
        case 0: out += CenterB(line, 42) + kSlipCrLf; break;
        case 1: out += ControlText(SlipShell().g_PrnTall) + CenterB(line, 42) + normal + kSlipCrLf; break;
        case 2: out += ControlText(SlipShell().g_PrnBig) + CenterB(line, 21) + normal + kSlipCrLf; break;
        default: break;
        }
    }
    return out;
}

std::optional<QHash<QString, QString>> MenuPrinterRouting() {
    const MenuTable& menu = g_Catalogue.g_MenuTable;
    const CategoryTable& categories = g_Catalogue.g_CategoryTable;
    const QVector<MenuTable::Row>* menuRows = menu.lastWholeRows();
    const QVector<CategoryTable::Row>* categoryRows = categories.lastWholeRows();
    if (!menuRows || menuRows->isEmpty() || !categoryRows) return std::nullopt;
    if (g_routing.menuGeneration != menu.lastWholeGeneration() ||
        g_routing.categoryGeneration != categories.lastWholeGeneration()) {
        RoutingIndex index;
        index.menuGeneration = menu.lastWholeGeneration();
        index.categoryGeneration = categories.lastWholeGeneration();
        QSet<QString> known;
        // The category table keeps the server's names; the menu's category column has them
        // with the separator swapped, as every catalogue text.
        for (const auto& row : *categoryRows) known.insert(CatalogueText(row[CategoryTable::Name]));
        // A category that came without a name leaves its items under a name no category has.
        const bool categoryNameless = categories.lastWholeNameless() > 0;
        for (const auto& row : *menuRows) {
            const QString& cat = row[MenuTable::PosCategoryNumber];
            const QString& item = row[MenuTable::PosItemNumber];
            if (!MenuTable::Named(row)) {
                if (!cat.isEmpty() || !item.isEmpty()) index.byKey.insert(namelessKey(posNumbersKey(cat, item)), QString());
                continue;
            }
            if (!known.contains(row[MenuTable::Category])) {
                if (categoryNameless)
                    for (const QString& key : {routingKey(cat, item, row[MenuTable::Title]), nameRoutingKey(row[MenuTable::Title])})
                        index.byKey.insert(namelessKey(key), QString());
                continue;
            }
            const QString printers = row[MenuTable::Printers] + ';' + row[MenuTable::PrinterFlags];
            for (const QString& key :
                 {routingKey(row[MenuTable::PosCategoryNumber], row[MenuTable::PosItemNumber], row[MenuTable::Title]),
                  nameRoutingKey(row[MenuTable::Title])})
                if (!index.byKey.contains(key)) index.byKey.insert(key, printers);
        }
        g_routing = std::move(index);
    }
    return g_routing.byKey;
}

bool SlipRoutingReady() {
    const SlipSettings* installed = InstalledSlipSettings();
    return installed ? installed->routing.has_value() : MenuPrinterRouting().has_value();
}

bool RoutingCatalogueNameless() {
    return g_Catalogue.g_MenuTable.lastWholeNameless() > 0 || g_Catalogue.g_CategoryTable.lastWholeNameless() > 0;
}

bool SlipRoutingNameless() {
    const SlipSettings* installed = InstalledSlipSettings();
    return installed ? installed->routingNameless : RoutingCatalogueNameless();
}

bool SlipLineRecordNameless(const QString& posCategory, const QString& posItem, const QString& menuName) {
    const SlipSettings* installed = InstalledSlipSettings();
    const std::optional<QHash<QString, QString>> routing = installed ? installed->routing : MenuPrinterRouting();
    if (!routing) return false;
    const QString key = lineRoutingKey(posCategory, posItem, menuName);
    if (routing->contains(key)) return false;
    return routing->contains(namelessKey(key)) ||
           ((!posCategory.isEmpty() || !posItem.isEmpty()) && routing->contains(namelessKey(posNumbersKey(posCategory, posItem))));
}

QString NUV_메인메뉴_프린터(const QString& posCategory, const QString& posItem, const QString& menuName) {
    const SlipSettings* installed = InstalledSlipSettings();
    const std::optional<QHash<QString, QString>> routing = installed ? installed->routing : MenuPrinterRouting();
    if (!routing) {
        g_Settings2.WriteLogLine(ErrorLine(QStringLiteral("lib_NUV"), QStringLiteral("NUV_메인메뉴_프린터"), 1, 9,
                                           QStringLiteral("메뉴 또는 분류 목록이 없습니다.")),
                                 3, 2);
        return QString();
    }
    return routing->value(lineRoutingKey(posCategory, posItem, menuName));
}
