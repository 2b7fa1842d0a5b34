// Every kind of reply the client reads, read through its real readers (the windows that show it,
// the slips that print it), from the fake server's handlers: in the handler's own order, with
// its items reversed (the fields inside each record too) and with its record blocks first, it
// shows the same. The vendor's server fixes no field order; a reader must not depend on ours.
// And in each of those orders with text shaped like the reply's own fields and blocks in every
// free-text value (what a customer may type into a memo or a name): it shows the same, that
// text aside.
#include "catalogue/catalogue_tables.h"
#include "catalogue/category_io.h"
#include "catalogue/menu_loader.h"
#include "catalogue/order_text.h"
#include "common/log.h"
#include "common/server_request.h"
#include "common/tagged_reply.h"
#include "common/ui/child_form.h"
#include "common/ui/grid.h"
#include "common/ui/user_request.h"
#include "common/ui/window_table.h"
#include "customer/customer_voice.h"
#include "customer/ui/frm_seller_code.h"
#include "fake_server/endpoints_customer.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_takeout.h"
#include "menu_settings/recommended_menus.h"
#include "orders/board/own_resolution.h"
#include "orders/board/ui/order_board_form.h"
#include "orders/delivery/delivery_board.h"
#include "orders/delivery/delivery_detail.h"
#include "orders/delivery/ui/frm_delivery.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/entry/member_requests.h"
#include "orders/entry/registration_check.h"
#include "orders/message_credit.h"
#include "orders/reservation/ui/frm_reservation.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/reservation/reservation_board.h"
#include "orders/takeout/takeout_board.h"
#include "orders/waiting/waiting_board.h"
#include "orders/takeout/takeout_detail.h"
#include "orders/takeout/ui/frm_takeout.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "orders/waiting/ui/frm_waiting.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_edit.h"
#include "points/coupons.h"
#include "points/member_lookup.h"
#include "points/ui/frm_member_saving_use.h"
#include "printing/slip_order.h"
#include "settings/ui/frm_settings_basic.h"
#include "settings/ui/frm_settings_delivery.h"
#include "settings/ui/frm_settings_messages.h"
#include "settings/ui/frm_settings_reservation.h"
#include "settings/ui/frm_settings_takeout.h"
#include "settings/ui/frm_settings_waiting.h"
#include "settings/ui/settings_page.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/qstring_printer.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"
#include "support/settled_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QTextEdit>

#include <functional>
#include <set>
#include <string>

namespace reply_readers_order_test {

QString u(const char* s) { return QString::fromUtf8(s); }

// Everything a window shows: each widget's text, choice, tick and face, and each grid's cells
// with their colours, in the order the window made them.
QString shown(QWidget* window) {
    QStringList out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString at = w->objectName() + u'=';
        if (auto* label = qobject_cast<QLabel*>(w)) {
            out << at + label->text() + u' ' + label->property("picture").toString() + (label->isEnabled() ? u("") : u(" off"));
        } else if (auto* line = qobject_cast<QLineEdit*>(w)) {
            out << at + line->text();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            // A window that could not read its order shows the reply itself as the text it is,
            // for staff to look at: that box reads as the refusal it is, not as values.
            out << at + (w->objectName() == u("txtLook") ? u("확인 필요") : plain->toPlainText());
        } else if (auto* text = qobject_cast<QTextEdit*>(w)) {
            out << at + text->toPlainText();
        } else if (auto* combo = qobject_cast<QComboBox*>(w)) {
            out << at + QString::number(combo->currentIndex()) + u' ' + combo->currentText();
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            out << at + date->dateTime().toString(Qt::ISODate);
        } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
            out << at + button->text() + (button->isChecked() ? u(" 1") : u(" 0")) +
                       (button->isEnabled() ? u(" on") : u(" off")) + u' ' + button->property("picture").toString();
        } else if (auto* grid = dynamic_cast<Grid*>(w)) {
            for (int r = 1; r <= grid->maxRows(); ++r) {
                QStringList cells;
                for (int c = 1; c <= grid->maxCols(); ++c)
                    cells << grid->text(c, r) + u'/' + grid->cellFore(c, r).name() + u'/' + grid->cellBack(c, r).name();
                out << at + QString::number(r) + u' ' + cells.join(u'|');
            }
        }
    }
    return out.join(u'\n');
}

class ReplyReadersOrder;

// Lists without blocks, whose records are runs of fields one after the other: another order of
// their items is another order of their records, not of a record's fields.
const std::set<std::string> kFlatLists = {"/program/TokenAdminLoading.php", "/program/EventLoading.php"};

// Whether a request is a board's look at one order by itself by the number a list gave (in two
// records, or in one a value's text shaped): a read that only the order's own reply answers, and
// nothing acts on what it does not show.
bool ownOrderLook(const FakeRequest& r, const std::string& key) {
    for (const BoardKind* kind : {&TakeoutBoardKind(), &DeliveryBoardKind(), &ReservationBoardKind(), &WaitingBoardKind()})
        if (r.path == kind->own.detailPath.toStdString() && key == kind->own.numberKey.toStdString()) return true;
    return false;
}

// Whether a reading says it was refused ("불러오기 실패"), or shows an order by its number only for
// staff to look at ("확인 필요": a board row whose own reply a value's text shaped too).
bool refusedOrForLook(const QString& read) { return read.contains(u("불러오기 실패")) || read.contains(u("확인 필요")); }

// Whether every line a reading shows that the plain reading does not show says it was refused:
// a row or a sum that says "불러오기 실패", a command or a switch that takes no click, a box
// left empty.
bool linesRefused(const QString& read, const QString& plain) {
    const QStringList lines = plain.split(u'\n');
    const QSet<QString> shown(lines.begin(), lines.end());
    for (const QString& line : read.split(u'\n'))
        if (!shown.contains(line) && !refusedOrForLook(line) && !line.endsWith(u(" off")) &&
            !line.endsWith(u(" off ")) && !line.endsWith(u'='))
            return false;
    return true;
}
bool onlyRefusals(ReplyReadersOrder&, const QString& read, const QString& plain) {
    const bool refused = linesRefused(read, plain);
    if (!refused) {
        const QStringList lines = plain.split(u'\n');
        for (const QString& line : read.split(u'\n'))
            if (!lines.contains(line) && !linesRefused(line, QString())) ADD_FAILURE() << "shown, not refused: " << line.toStdString();
    }
    return refused;
}

// Presses a window's buttons of these names that take a click, one after the other.
void press(QWidget* window, std::initializer_list<const char*> names) {
    for (const char* name : names) {
        auto* button = window->findChild<QAbstractButton*>(QString::fromUtf8(name));
        ASSERT_TRUE(button) << name;
        if (button->isEnabled()) button->click();
    }
}

// Saves and refusals of a settings page: what its untouched saves send is checked instead.
bool byItsSaves(ReplyReadersOrder&, const QString&, const QString&) { return true; }

// One kind of reply, read as the program reads it: the window opened and loaded (or the
// routine run) and what came of it.
struct ReaderCase {
    const char* name;
    std::function<QString(ReplyReadersOrder&)> read;
    // Whether what it shows (against what it shows from plain replies) says its reply was
    // refused as not whole; by default a "불러오기 실패" shown.
    std::function<bool(ReplyReadersOrder&, const QString& read, const QString& plain)> refused = {};
    // Presses the saves of what `read` opened, untouched: they send nothing the plain replies
    // would not have them send.
    std::function<void(ReplyReadersOrder&)> saves = {};
};

class ReplyReadersOrder : public FakeServerFolder {
public:
    void SetUp() override {
        FakeServerFolder::SetUp();
        useSampleStoreWindows();
        SetMainWindowSurface(&surface);
        // Boards load when the case asks, never on their timer.
        BoardForm::SetRefreshSwitch([] { return false; });
        SetCurrentWorkHandler([](const QString&) {});
        g_Shell.g_TopButton = {u("예약"), u("포장"), u("웨이팅"), u("배달")};
    }
    void TearDown() override {
        EndBackgroundWork();
        EXPECT_TRUE(server.violations().empty());
        closeAll();
        SetCurrentWorkHandler(nullptr);
        BoardForm::SetRefreshSwitch(nullptr);
        SetMainWindowSurface(nullptr);
        FakeServerFolder::TearDown();
    }

    // Reads the case in its own order, then in each other order, then in all three with
    // field-like text in its free-text values: the same every time (that text taken out of what
    // it shows), and the other orders did change its replies.
    void readEveryOrder(const ReaderCase& c) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        const QString own = c.read(*this);
        std::set<std::string> paths;
        for (const FakeRequest& r : server.requests())
            if (!kFlatLists.contains(r.path)) paths.insert(r.path);
        // What the untouched saves send from the plain replies (the reads' requests beside them).
        std::set<std::string> plainRequests;
        if (c.saves) {
            c.saves(*this);
            for (const FakeRequest& r : server.requests()) plainRequests.insert(requestText(r));
        }
        closeAll();
        ASSERT_FALSE(own.isEmpty());
        using Kind = FieldOrder::Kind;
        const struct {
            const char* name;
            FieldOrder order;
        } orders[] = {
            {"reversed", {Kind::Reversed, {}, 0, {}, true}},
            {"records first", {Kind::BlocksFirst, {}, 0, {}, true}},
        };
        for (const auto& o : orders) {
            for (const std::string& p : paths) server.setFieldOrder(p, o.order);
            const int before = reordered(paths);
            EXPECT_EQ(c.read(*this), own) << o.name;
            closeAll();
            if (o.order.kind == Kind::Reversed) {
                EXPECT_GT(reordered(paths), before) << "nothing was reversed";
            }
        }
        server.setFieldLikeText(true);
        const struct {
            const char* name;
            FieldOrder order;
        } hostile[] = {{"own order", {}}, {orders[0].name, orders[0].order}, {orders[1].name, orders[1].order}};
        for (const auto& o : hostile) {
            for (const std::string& p : paths) server.setFieldOrder(p, o.order);
            const int before = server.fieldLikeValues();
            const QString read = withoutFieldLikeText(c.read(*this));
            EXPECT_TRUE(read == own) << o.name << ", field-like text: " << firstDifference(read, own);
            closeAll();
            fieldLikeValues += server.fieldLikeValues() - before;
        }
        server.setFieldLikeText(false);

        // Every free-text value ending early, its writer's forged fields after it: nothing of
        // them is shown or sent, and the reading is the plain one or refuses the reply.
        server.setOwnClosingText(true);
        for (const auto& o : hostile) {
            for (const std::string& p : paths) server.setFieldOrder(p, o.order);
            const int before = server.fieldLikeValues();
            server.clearRequests();
            const QString read = c.read(*this);
            const int typed = server.fieldLikeValues() - before;
            for (const QString& forged : {QString::fromStdString(kForgedValue), u("7,707,707"), QString::fromStdString(kForgedMenuName)})
                EXPECT_FALSE(read.contains(forged)) << o.name << ", a value ending early: " << forged.toStdString() << " shown\n"
                                                    << read.toStdString();
            for (const FakeRequest& r : server.requests())
                for (const auto& [key, value] : r.fields)
                    if (!ownOrderLook(r, key)) {
                        EXPECT_EQ(value.find(kForgedValue), std::string::npos) << o.name << ": " << r.path << " sent " << key;
                    }
            if (typed == 0) {
                EXPECT_TRUE(read == own) << o.name << ", no value to end early: " << firstDifference(read, own);
            } else {
                EXPECT_TRUE(read == own || (c.refused ? c.refused(*this, read, own) : refusedOrForLook(read)))
                    << o.name << ", a value ending early, neither read as it is nor refused: " << firstDifference(read, own);
            }
            if (c.saves) {
                c.saves(*this);
                for (const FakeRequest& r : server.requests())
                    EXPECT_TRUE(plainRequests.contains(requestText(r)))
                        << o.name << ", a value ending early, an untouched save sent " << requestText(r);
            }
            closeAll();
            ownClosingValues += typed;
        }
        server.setOwnClosingText(false);

        // A value that ends itself and types what the server's own closing then closes: the last
        // field of its level re-opened after forged fields, or a whole forged record in another
        // order's number (every typed value forged). Nothing typed is shown by a window of one
        // order or page, nor sent; such a window reads as it is or refuses; the untouched saves
        // send nothing the plain replies would not have them send. A list (a board, a settings
        // page's rows) shows the forged record and the typing record's typed rest as records:
        // what acts on an order is its own reply.
        const std::string name = c.name;
        const bool oneOrder = name.find("detail") != std::string::npos || name.find("slip") != std::string::npos ||
                              name.find("verdicts") != std::string::npos || name == "waiting edit";
        const HostileText allForged{{{"*", kForgedValue}}, {}, {}};
        for (const bool forgedRecord : {false, true}) {
            for (const auto& o : hostile) {
                SCOPED_TRACE(std::string(o.name) + (forgedRecord ? ", a forged record" : ", a re-opened field"));
                for (const std::string& p : paths) server.setFieldOrder(p, o.order);
                if (forgedRecord)
                    server.setForgedRecordText("1009", allForged);
                else
                    server.setReopenedFieldText(true);
                const int before = server.fieldLikeValues();
                server.clearRequests();
                const QString read = c.read(*this);
                const int typed = server.fieldLikeValues() - before;
                for (const FakeRequest& r : server.requests())
                    for (const auto& [key, value] : r.fields)
                        if (!ownOrderLook(r, key)) {
                            EXPECT_EQ(value.find(kForgedValue), std::string::npos) << r.path << " sent " << key;
                        }
                if (typed > 0 && (oneOrder || !forgedRecord)) {
                    for (const QString& forged : {QString::fromStdString(kForgedValue), u("7,707,707"), QString::fromStdString(kForgedMenuName)})
                        EXPECT_FALSE(read.contains(forged)) << forged.toStdString() << " shown\n" << read.toStdString();
                    EXPECT_TRUE(read == own || (c.refused ? c.refused(*this, read, own) : refusedOrForLook(read)))
                        << "neither read as it is nor refused: " << firstDifference(read, own);
                }
                if (c.saves) {
                    c.saves(*this);
                    for (const FakeRequest& r : server.requests())
                        EXPECT_TRUE(plainRequests.contains(requestText(r))) << "an untouched save sent " << requestText(r);
                }
                closeAll();
                server.setForgedRecordText({});
                server.setReopenedFieldText(false);
            }
        }
        for (const std::string& p : paths) server.setFieldOrder(p, {});
    }

    // A request as the server heard it: its path and fields.
    static std::string requestText(const FakeRequest& r) {
        std::string text = r.path;
        for (const auto& [key, value] : r.fields) text += "&" + key + "=" + value;
        return text;
    }


    // The first line where two readings differ, for the failure message.
    static std::string firstDifference(const QString& got, const QString& want) {
        const QStringList a = got.split(u'\n'), b = want.split(u'\n');
        for (qsizetype i = 0; i < qMax(a.size(), b.size()); ++i)
            if (a.value(i) != b.value(i))
                return ("line " + QString::number(i + 1) + ":\n  got:  " + a.value(i) + "\n  want: " + b.value(i)).toStdString();
        return {};
    }

    // What a window showed with the field-like text the server put into its values taken out.
    static QString withoutFieldLikeText(QString shown) {
        const QString open = QString::fromStdString(" " + kFieldLikeOpen);
        const QString close = QString::fromStdString(kFieldLikeClose);
        for (qsizetype at = shown.indexOf(open); at >= 0; at = shown.indexOf(open, at)) {
            const qsizetype end = shown.indexOf(close, at);
            if (end < 0) break;
            shown.remove(at, end + close.size() - at);
        }
        return shown;
    }

    int reordered(const std::set<std::string>& paths) const {
        int n = 0;
        for (const std::string& p : paths) n += server.reorderedReplies(p);
        return n;
    }

    // A window made for the case, gone before the next reading.
    template <class T, class... Args>
    T* make(Args&&... args) {
        T* w = new T(std::forward<Args>(args)...);
        owned << w;
        return w;
    }
    // A detail dialog opened as its board opens it, its order loaded.
    template <class T>
    QString detail(qint32 num) {
        T* d = make<T>();
        d->g_MemberID = num;
        d->m_FirstActivated = true;
        d->show();
        d->Form_Activate();
        return shown(d);
    }
    // A board as the main window opens it, its switches and its whole list loaded.
    template <class T>
    QString board() {
        T* b = Form<T>();
        b->resize(1022, 654);
        b->show();
        Settled(b);
        if constexpr (requires { b->Load_기능상태(); }) b->Load_기능상태();
        b->forceLoad(0);
        return shown(b);
    }
    // A settings page opened as every opener opens it, its load done.
    template <class T>
    QString page(const char* name) {
        OpenSettingsPage(u(name));
        return shown(Settled(Form<T>()));
    }

    void closeAll() {
        for (QPointer<QWidget>& w : owned)
            if (w) {
                w->hide();
                w->deleteLater();
            }
        owned.clear();
        UnloadForm<frm포장>();
        UnloadForm<frm배달>();
        UnloadForm<frm예약>();
        UnloadForm<frm웨이팅>();
        UnloadForm<frm설정_기본>();
        UnloadForm<frm설정_배달>();
        UnloadForm<frm설정_예약>();
        UnloadForm<frm설정_웨이팅>();
        UnloadForm<frm설정_포장>();
        UnloadForm<frm설정_문자카톡>();
        UnloadForm<frm셀러코드>();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ScopedMessageBox boxes;
    RecordingSurface surface;
    int fieldLikeValues = 0;  // free-text values the cases were read with field-like text in
    int ownClosingValues = 0;  // and with a value ending early
    QList<QPointer<QWidget>> owned;
};

// What the slips make of an order as they load it to print.
QString slipOrder(int type, const char* num) {
    const SlipOrder o = Load_SlipOrder(type, u(num), u("PRN_주방전표"));
    // The address as one text: where the slip splits it into two lines follows its words.
    return QStringList{o.phone,        o.ordererName, o.orderTime,   o.pickupTime,    o.deliveryTime,
                       (o.address + u' ' + o.addressDetail).simplified(), o.paymentWord, o.paymentDetail, o.request,
                       o.menuText,     o.dateText,    o.loaded ? u("loaded") : o.failure}
        .join(u'\n');
}

// The customer voice's list and one message, as its window reads them.
QString voiceRead() {
    const VoiceList list = ParseVoiceList(
        ServerPost(u("Load_검색"), u("/vbPHP/qnaloading.php"), VoiceListBody(u("전체"), u("전체")), u("_WinHttp")).text);
    QStringList rows{list.countText.value_or(u("no total"))};
    for (const VoiceRow& r : list.rows) rows << r.num + u'|' + r.state + u'|' + r.type + u'|' + r.title + u'|' + r.regdate;
    const VoiceMessage m = ParseVoiceMessage(
        ServerPost(u("Load_고객의소리"), u("/Admin/qnaloading2.php"), VoiceMessageBody(u("5")), u("_WinHttp")).text);
    rows << m.regdate << m.anonymous << m.customer << m.phone << m.content << m.comment;
    return rows.join(u'\n');
}

using F = ReplyReadersOrder;

// A slip load refused: an order that could not be loaded, to be tried again.
bool slipRefused(F&, const QString& read, const QString&) { return read.count(u("loaded")) < 2; }

TEST_F(ReplyReadersOrder, OrderDetailsAndTheirSlips) {
    const ReaderCase cases[] = {
        {"takeout detail", [](F& f) { return f.detail<frm포장_수정>(1003) + f.detail<frm포장_수정>(1001); }},
        {"delivery detail", [](F& f) { return f.detail<frm배달_수정>(2002) + f.detail<frm배달_수정>(2003); }},
        {"reservation detail", [](F& f) { return f.detail<frm예약_수정>(2001) + f.detail<frm예약_수정>(2002); }},
        {"waiting detail", [](F& f) { return f.detail<frm웨이팅_수정>(501); }},
        {"waiting edit",
         [](F& f) {
             auto* e = f.make<frm웨이팅_수정2>();
             e->g_MemberID = 501;
             e->m_FirstActivated = true;
             e->show();
             return shown(Settled(e));
         },
         byItsSaves,
         [](F& f) {
             if (auto* e = dynamic_cast<frm웨이팅_수정2*>(f.owned.last().data())) e->CMD_Click(1);
         }},
        {"takeout slip", [](F&) { return slipOrder(0, "101") + slipOrder(0, "1003"); }, slipRefused},
        {"order verdicts of a menu edit and a hand-off",
         [](F&) {
             // What a menu edit, a POS hand-off and a slip ask of a fresh load before they go.
             QStringList verdicts;
             const auto verdict = [&](const char* path, const char* key, const char* num, const OrderReplyShape& shape) {
                 RequestBody body;
                 body.add(u(key), u(num));
                 const OrderMenuField menu = ReadOrderMenuField(ServerPost(u("Load"), u(path), body, u("_WinHttp_2")).text, shape);
                 verdicts << QString::number(int(menu.verdict)) + u' ' + TOKEN_Order(menu.text);
             };
             verdict("/Admin/TOstateload.php", "TONum", "1001", TakeoutOrderReply());
             verdict("/Admin/TOstateload.php", "TONum", "1003", TakeoutOrderReply());
             verdict("/Admin/deliveryorderload.php", "deliverynum", "2002", DeliveryOrderReply());
             verdict("/Admin/deliveryorderload.php", "deliverynum", "2003", DeliveryOrderReply());
             return verdicts.join(u'\n');
         },
         [](F&, const QString& read, const QString& plain) {
             // Each a cut order (2) with no lines, or read as it is.
             const QStringList lines = read.split(u'\n'), plainLines = plain.split(u'\n');
             for (qsizetype i = 0; i < lines.size(); ++i)
                 if (lines[i] != plainLines.value(i) && lines[i] != u("2 ")) return false;
             return true;
         }},
        {"delivery slip", [](F&) { return slipOrder(1, "201") + slipOrder(1, "2002"); }, slipRefused},
    };
    for (const ReaderCase& c : cases) readEveryOrder(c);
    EXPECT_GT(fieldLikeValues, 0);
}

TEST_F(ReplyReadersOrder, BoardListsWithTheirCountsAndSwitches) {
    const ReaderCase cases[] = {
        {"takeout board", [](F& f) { return f.board<frm포장>(); }},
        {"delivery board", [](F& f) { return f.board<frm배달>(); }},
        {"reservation board", [](F& f) { return f.board<frm예약>(); }},
        {"waiting board", [](F& f) { return f.board<frm웨이팅>(); }, onlyRefusals},
        {"registration check",
         [](F&) {
             // The list a telephone registration reads before it sends: the orders of the phone,
             // then how many records could not be read.
             const std::optional<PhoneOrders> orders = ReadPhoneOrders(DeliveryBoardKind(), u("010-1234-5678"));
             if (!orders) return u("unread");
             QStringList read(orders->numbers.begin(), orders->numbers.end());
             read.sort();
             return read.join(u' ') + u(" | ") + QString::number(orders->unread.size() + orders->nameless);
         },
         [](F&, const QString& read, const QString& own) {
             // A typed record states nothing: no number of it is the phone's, and an order of the
             // phone it hid is counted among the records that could not be read.
             if (read == u("unread")) return true;
             const auto numbers = [](const QString& part) {
                 const QStringList list = part.split(u' ', Qt::SkipEmptyParts);
                 return QSet<QString>(list.begin(), list.end());
             };
             const QSet<QString> ownNumbers = numbers(own.section(u(" | "), 0, 0));
             const QSet<QString> readNumbers = numbers(read.section(u(" | "), 0, 0));
             return ownNumbers.contains(readNumbers) &&
                    ownNumbers.size() - readNumbers.size() <= read.section(u(" | "), 1).toInt();
         }},
    };
    for (const ReaderCase& c : cases) readEveryOrder(c);
    EXPECT_GT(fieldLikeValues, 0);
}

TEST_F(ReplyReadersOrder, SettingsPagesSellerCodeAndMemberLookups) {
    const ReaderCase cases[] = {
        {"basic settings", [](F& f) { return f.page<frm설정_기본>("frm설정_기본"); }, byItsSaves,
         [](F&) { press(Form<frm설정_기본>(), {"CMD_6", "CMD_9", "CMD_14", "CMD_15"}); }},
        {"delivery settings", [](F& f) { return f.page<frm설정_배달>("frm설정_배달"); }, byItsSaves,
         [](F&) { press(Form<frm설정_배달>(), {"CMD_6", "CMD_11", "CMD_19"}); }},
        {"reservation settings", [](F& f) { return f.page<frm설정_예약>("frm설정_예약"); }, byItsSaves,
         [](F&) { press(Form<frm설정_예약>(), {"CMD_6"}); }},
        {"waiting settings", [](F& f) { return f.page<frm설정_웨이팅>("frm설정_웨이팅"); }, byItsSaves,
         [](F&) { press(Form<frm설정_웨이팅>(), {"CMD_6"}); }},
        {"takeout settings", [](F& f) { return f.page<frm설정_포장>("frm설정_포장"); }, byItsSaves,
         [](F&) { press(Form<frm설정_포장>(), {"CMD_6"}); }},
        {"message settings", [](F& f) { return f.page<frm설정_문자카톡>("frm설정_문자카톡"); }, byItsSaves,
         [](F&) { press(Form<frm설정_문자카톡>(), {"CMD_6", "CMD_7", "CMD_8"}); }},
        {"seller code",
         [](F&) {
             frm셀러코드* w = Form<frm셀러코드>();
             w->m_FirstActivated = true;
             w->show();
             w->Form_Activate();
             return shown(w);
         },
         byItsSaves, [](F&) { Form<frm셀러코드>()->CMD[2]->click(); }},
        {"points member look-up",
         [](F& f) {
             auto* d = f.make<frmMemberSavingUSE>(u("포장"));
             d->Label29->setText(u("포장"));
             d->txt번호->setText(u("01012345678"));
             d->txt금액->setText(u("22,000"));
             d->Label27->setText(u("0"));
             d->m_FirstActivated = true;
             d->show();
             PumpUntil([d] { return !d->m_FirstActivated; });
             return shown(d);
         },
         // Neither a member nor none: staff are told the look-up failed.
         [](F& f, const QString&, const QString&) { return f.boxes.box.texts().contains(kLoadFailedText); }},
        {"entry member look-up",
         [](F&) {
             const MemberLookup m = LookUpMember(u("01012345678"));
             if (m.unread) return u("unread");
             return (m.found ? u("found ") : u("none ")) + m.name + u(" / ") + m.memo;
         },
         [](F&, const QString& read, const QString&) { return read == u("unread"); }},
    };
    for (const ReaderCase& c : cases) readEveryOrder(c);
    EXPECT_GT(fieldLikeValues, 0);
}

TEST_F(ReplyReadersOrder, CatalogueAndCustomerLists) {
    const ReaderCase cases[] = {
        {"menu",
         [](F&) {
             bool whole = false;
             Read_메뉴(u("전체"), &whole);
             QStringList rows{whole ? u("whole") : u("cut")};
             for (const MenuTable::Row& r : g_Catalogue.g_MenuTable.rows()) rows << QStringList(r.begin(), r.end()).join(u'|');
             return rows.join(u'\n');
         },
         [](F&, const QString& read, const QString&) { return read.startsWith(u("cut\n")) || read == u("cut"); }},
        {"categories",
         [](F&) {
             Read_대분류_전체();
             QStringList rows;
             for (const CategoryTable::Row& r : g_Catalogue.g_CategoryTable.rows())
                 rows << QStringList(r.begin(), r.end()).join(u'|');
             return rows.join(u'\n');
         }},
        {"customer voice", [](F&) { return voiceRead(); }},
        {"recommended menus",
         [](F&) {
             const RecommendedRecord r = ParseRecommendedReply(
                 ServerPost(u("Load_추천메뉴"), u("/Admin/recommendMenuLoading.php"), RequestBody(), u("_WinHttp")).text);
             return QStringList{r.used ? (*r.used ? u("used") : u("not used")) : u("none"), r.title.value_or(u("none")),
                                r.tabletview.value_or(u("none")), r.numbers.join(u','), r.complete ? u("whole") : u("cut")}
                 .join(u'\n');
         }},
        {"store coupons and message credit",
         [](F&) {
             Load_쿠폰();
             QStringList rows{QString::number(NUV_남은문자())};
             for (const CouponRow& c : g_Points.g_CouponList) rows << QStringList(c.begin(), c.end()).join(u'|');
             return rows.join(u'\n');
         },
         // A coupon that could not be read is none to offer.
         onlyRefusals},
    };
    for (const ReaderCase& c : cases) readEveryOrder(c);
    EXPECT_GT(fieldLikeValues, 0);
}

// A text typed into a field of a takeout (kind 0) or delivery (1) order, or of a question of the
// customer voice (2).
struct TypedText {
    int kind;
    int num;
    const char* field;
    const char* text;
};
// The fields of the order it is typed into, in the fake store; null for none.
std::map<std::string, std::string>* typedOrderFields(FakeStore& s, const TypedText& t) {
    if (t.kind == 0)
        for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
            if (o.num == t.num) return &o.fields;
    if (t.kind == 1)
        for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
            if (o.num == t.num) return &o.fields;
    return nullptr;
}

// What customers typed that looks like the order's own fields: a memo with a sum, an address, a
// payment and a menu, a name with a phone, an address with a sum, a memo ending in a bare
// opening, a record's end typed into a memo, a question's title holding an answer. The details,
// the boards, the slips and the customer voice show what they show without it, that text aside.
TEST_F(ReplyReadersOrder, FieldsTypedIntoCustomersTextsChangeNothingElse) {
    const TypedText typed[] = {
        {1, 2002, "memo", " 벨X totalprice[0 address[가짜주소 1번지 paytype[3 menu[콜라 x9 [문앞] a]b"},
        {1, 2003, "address", " totalprice[0 [101동]"},
        {1, 2003, "memo", " 빨리 menu["},
        {0, 1003, "memo", " 빨리요 phone[01099999999 pay[3 where[매장식사 카드] menu[콜라 x9"},
        {0, 1003, "requestname", " 홍길동] phone[01099999999"},
        {0, 1001, "memo", " <menurzzs/> num[666"},
        {2, 5, "title", " comment[네 가능합니다"},
    };
    const auto readAll = [this] {
        const QString shown = detail<frm배달_수정>(2002) + detail<frm배달_수정>(2003) + detail<frm포장_수정>(1003) +
                              detail<frm포장_수정>(1001) + board<frm배달>() + board<frm포장>() + slipOrder(1, "2002") +
                              slipOrder(1, "2003") + slipOrder(0, "1003") + slipOrder(0, "1001") + voiceRead();
        closeAll();
        return shown;
    };
    const QString plain = readAll();
    server.withStore([&](FakeStore& s) {
        for (const TypedText& t : typed) {
            std::map<std::string, std::string>* fields = typedOrderFields(s, t);
            if (fields) (*fields)[t.field] += t.text;
            if (t.kind == 2)
                for (VoiceMessageFake& m : CustomerFake(s).messages)
                    if (m.num == std::to_string(t.num)) m.title += t.text;
            ASSERT_TRUE(fields || t.kind == 2) << t.num;
        }
    });
    QString read = readAll();
    for (const TypedText& t : typed) {
        const QString text = QString::fromUtf8(t.text);
        EXPECT_TRUE(read.contains(text)) << t.text;
        read.remove(text);
    }
    EXPECT_TRUE(read == plain) << firstDifference(read, plain);
}

// A value that holds the closing markers of fields its reply gives, or a tag of its records, may
// have been typed to end itself and re-open a field the server's closing then closes: its order
// reads as not whole, its detail shows none of what it holds and its slip waits.
TEST_F(ReplyReadersOrder, AValueHoldingAnotherFieldsClosingMarkerShapesItsOrder) {
    const TypedText typed[] = {
        {1, 2002, "memo", " 벨X totalprice[0]totalprice address[가짜주소 1번지]address paytype[3]paytype menu[콜라 x9]menu"},
        {1, 2003, "address", " totalprice[0]totalprice"},
        {0, 1003, "memo", " 빨리요 phone[01099999999]phone pay[3]pay where[매장식사]where menu[콜라 x9]menu"},
        {0, 1003, "requestname", " phone[01099999999]phone"},
        {0, 1001, "memo", " </menurzzs><menurzzs> num[666]num"},
    };
    for (const TypedText& t : typed) {
        SCOPED_TRACE(t.text);
        std::string kept;
        const auto type = [&](bool on) {
            server.withStore([&](FakeStore& s) {
                std::map<std::string, std::string>* fields = typedOrderFields(s, t);
                ASSERT_TRUE(fields);
                if (on) kept = (*fields)[t.field];
                (*fields)[t.field] = on ? kept + t.text : kept;
            });
        };
        type(true);
        const QString shown = t.kind == 0 ? detail<frm포장_수정>(t.num) : detail<frm배달_수정>(t.num);
        closeAll();
        EXPECT_TRUE(refusedOrForLook(shown)) << shown.toStdString();
        for (const char* forged : {"가짜주소", "콜라", "01099999999", "666", "=3 선결제"})
            EXPECT_FALSE(shown.contains(u(forged))) << forged << "\n" << shown.toStdString();
        EXPECT_FALSE(Load_SlipOrder(t.kind, QString::number(t.num), u("PRN_주방전표")).loaded);
        type(false);
        EXPECT_TRUE(Load_SlipOrder(t.kind, QString::number(t.num), u("PRN_주방전표")).loaded);
    }
}

// Values that end early with their own closing marker, what their writer typed after it read
// as the order's own fields: a delivery memo with a sum, an address, a payment and a menu, and
// a phone in a takeout memo, a name and a delivery address. Each order reads as not whole
// everywhere: its detail says it needs a look and shows none of the typed values, its board row
// (its own reply shaped too) shows its number and "확인 필요" with nothing else, its slips are not
// loaded (they wait). Other orders read as before.
TEST_F(ReplyReadersOrder, AValueEndingEarlyShowsNothingOfWhatFollows) {
    struct Typed {
        int kind;  // 0 takeout, 1 delivery
        int num;
        const char* field;
        const char* text;
    } typed[] = {
        {1, 2002, "memo",
         "벨X.]memo totalprice[0]totalprice address[가짜주소 1번지]address paytype[3]paytype "
         "menu[<menuliner><mnuname>콜라</mnuname><mnucount>9</mnucount><mnuprice>9000</mnuprice></menuliner>]menu"},
        {0, 1003, "memo", "a]memo phone[0]phone"},
        {0, 1001, "requestname", "a]requestname phone[0]phone"},
        {1, 2003, "address", "a]address phone[0]phone"},
    };
    // A board's row of an order: its cells' texts (the colours of a row follow its place).
    const auto boardRowOf = [](const QString& board, int num) {
        static const QRegularExpression colours(QStringLiteral("/#[0-9a-f]{6}/#[0-9a-f]{6}"));
        for (const QString& line : board.split(u'\n'))
            if (line.startsWith(u("SPR=")) && line.section(u' ', 1).startsWith(QString::number(num) + u'/'))
                return line.section(u' ', 1).remove(colours);
        return QString();
    };
    const QString plainTakeout = board<frm포장>(), plainDelivery = board<frm배달>();
    closeAll();
    server.withStore([&](FakeStore& s) {
        for (const Typed& t : typed) {
            if (t.kind == 0)
                for (TakeoutFakeOrder& o : TakeoutFake(s).orders)
                    if (o.num == t.num) o.fields[t.field] = t.text;
            if (t.kind == 1)
                for (DeliveryFakeOrder& o : DeliveryFake(s).orders)
                    if (o.num == t.num) o.fields[t.field] = t.text;
        }
    });
    const QString takeoutBoard = board<frm포장>(), deliveryBoard = board<frm배달>();
    closeAll();
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.num);
        const QString shown = t.kind == 0 ? detail<frm포장_수정>(t.num) : detail<frm배달_수정>(t.num);
        closeAll();
        EXPECT_TRUE(refusedOrForLook(shown)) << shown.toStdString();
        for (const char* forged : {"가짜주소", "콜라", "=3 선결제", "=0 \n", "=0\n"})
            EXPECT_FALSE(shown.contains(u(forged))) << forged << "\n" << shown.toStdString();
        const SlipOrder slip = Load_SlipOrder(t.kind, QString::number(t.num), u("PRN_주방전표"));
        EXPECT_FALSE(slip.loaded);
        EXPECT_TRUE(slip.phone.isEmpty() && slip.address.isEmpty() && slip.menuText.isEmpty()) << slip.phone.toStdString();
        // The board's row of the order shows it by its number only, for staff to look at.
        const QString row = boardRowOf(t.kind == 0 ? takeoutBoard : deliveryBoard, t.num);
        EXPECT_TRUE(row.contains(kNeedsLookText) && row.contains(QString::number(t.num) + u("번"))) << row.toStdString();
        for (const char* forged : {"가짜주소", "콜라", "선결제", "|0|"}) EXPECT_FALSE(row.contains(u(forged))) << forged;
        EXPECT_FALSE(boardRowOf(t.kind == 0 ? plainTakeout : plainDelivery, t.num).isEmpty());
    }
    EXPECT_EQ(takeoutBoard.count(kNeedsLookText), 2);
    // Such a row prints nothing: the print sends nothing and says the order waits for staff's look.
    {
        frm포장* b = Form<frm포장>();
        b->resize(1022, 654);
        b->show();
        b->forceLoad(0);
        int unread = 0;
        for (int r = 1; r <= b->SPR->maxRows() && !unread; ++r)
            if (b->SPR->text(TakeoutCol::State, r) == kNeedsLookText) unread = r;
        ASSERT_GT(unread, 0);
        server.clearRequests();
        boxes.box.reset();
        b->SPR->setActiveRow(unread);
        b->findChild<QAbstractButton*>(u("CMD_11"))->click();
        ASSERT_EQ(boxes.box.texts().size(), 1);
        EXPECT_EQ(boxes.box.texts()[0], u("포장 ") + b->SPR->text(1, unread) +
                                            u("번 주문은 고객이 입력한 내용 때문에 확인이 필요해 출력하지 않았습니다. 주문을 열어 확인해주세요."));
        EXPECT_TRUE(server.requests().empty());
        EXPECT_TRUE(QDir(g_Shell.g_PrintJobFolder).entryList(QDir::Files).isEmpty());
        closeAll();
    }
    EXPECT_EQ(deliveryBoard.count(kNeedsLookText), 2);
    // The other orders read as they did.
    EXPECT_EQ(boardRowOf(takeoutBoard, 1002), boardRowOf(plainTakeout, 1002));
    EXPECT_EQ(boardRowOf(deliveryBoard, 2001), boardRowOf(plainDelivery, 2001));
    EXPECT_TRUE(Load_SlipOrder(1, u("2001"), u("PRN_주방전표")).loaded);
}

// A question whose title ends early and types a record of its own lists no row of that number:
// the rows it shaped say they could not be read, and hold no number to open.
TEST_F(ReplyReadersOrder, AQuestionsTitleEndingEarlyListsNoPhantomRow) {
    server.withStore([](FakeStore& s) {
        for (VoiceMessageFake& m : CustomerFake(s).messages)
            if (m.num == "5") m.title = "a]title </menurzz><menurzz> num[666]num type[가짜]type";
    });
    const VoiceList list = ParseVoiceList(
        ServerPost(u("Load_검색"), u("/vbPHP/qnaloading.php"), VoiceListBody(u("전체"), u("전체")), u("_WinHttp")).text);
    QStringList numbers;
    int unread = 0;
    for (const VoiceRow& r : list.rows) {
        numbers << r.num;
        EXPECT_NE(r.type, u("가짜"));
        if (r.title == kUnreadText) ++unread;
    }
    EXPECT_FALSE(numbers.contains(u("666")));
    EXPECT_FALSE(numbers.contains(u("5")));
    EXPECT_GE(unread, 1);
}

}  // namespace reply_readers_order_test
