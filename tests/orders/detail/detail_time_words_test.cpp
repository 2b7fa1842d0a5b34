#include "common/setting_key.h"
#include "common/user_registry.h"
#include "fake_server/endpoints_delivery.h"
#include "fake_server/endpoints_reservation.h"
#include "fake_server/endpoints_takeout.h"
#include "fake_server/endpoints_takeout_detail.h"
#include "orders/delivery/ui/frm_delivery_detail.h"
#include "orders/reservation/ui/frm_reservation_detail.h"
#include "orders/takeout/ui/frm_takeout_detail.h"
#include "state/main_surface.h"
#include "support/ended_background.h"
#include "support/fake_server_folder.h"
#include "support/recording_message_box.h"
#include "support/recording_surface.h"

#include <QComboBox>
#include <QCoreApplication>

#include <functional>
#include <memory>

namespace detail_time_words_test {

// Every dialog that reads time words into its hour list: the takeout and reservation details
// read the reply's words, the delivery detail a clock time it words itself.
struct TimeDialog {
    const char* name;
    std::function<OrderDetailForm*()> make;  // the dialog for the order
    // Puts the order's time in the fake store: the words the reply carries, or their clock.
    std::function<void(FakeStore&, const std::string& words, const std::string& clock)> put;
    std::string editPath;
};

template <class Dialog>
OrderDetailForm* opened(int order) {
    auto* dialog = new Dialog();
    dialog->g_MemberID = order;
    return dialog;
}

template <class Records>
auto& timeRecord(Records& records, int num) {
    for (auto& r : records)
        if (r.num == num) return r;
    ADD_FAILURE() << "no record " << num;
    return records.front();
}

const TimeDialog kTimeDialogs[] = {
    {"takeout", [] { return opened<frm포장_수정>(1003); },
     [](FakeStore& s, const std::string& words, const std::string&) {
         timeRecord(TakeoutFake(s).orders, 1003).fields["time"] = words;
     },
     "/Admin/toedittime.php"},
    {"reservation", [] { return opened<frm예약_수정>(2001); },
     [](FakeStore& s, const std::string& words, const std::string&) {
         timeRecord(ReservationFake(s).reservations, 2001).fields["time"] = words;
     },
     "/Admin/zzimedittime.php"},
    {"delivery", [] { return opened<frm배달_수정>(2002); },
     [](FakeStore& s, const std::string&, const std::string& clock) {
         timeRecord(DeliveryFake(s).orders, 2002).fields["regdatess3"] = clock;
     },
     "/Admin/deliveryedittime.php"},
};

// The order's time in the fake store, the dialog loaded, then the date panel's save with
// nothing changed: the lists show the hour and minute items, and the save sends their words,
// which the server reads as the clock time it had.
struct UnchangedSave {
    const char* words;
    const char* clock;
    const char* hour;  // the hour list's item
    const char* minute;
};

class DetailTimeWords : public FakeServerFolder {
protected:
    void SetUp() override {
        FakeServerFolder::SetUp();
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
        SetUserRegistryFolder(path(QStringLiteral("registry")));
        SetMainWindowSurface(&surface);
    }
    void TearDown() override {
        EndBackgroundWork();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetMainWindowSurface(nullptr);
        g_Settings.SetFileName(QString());
        g_Shell = ShellGlobals{};
        FakeServerFolder::TearDown();
    }

    void saveUnchanged(const UnchangedSave& c);

    ScopedMessageBox boxes;
    RecordingSurface surface;
};

void DetailTimeWords::saveUnchanged(const UnchangedSave& c) {
    for (const TimeDialog& d : kTimeDialogs) {
        SCOPED_TRACE(std::string(d.name) + " " + c.words);
        server.withStore([&](FakeStore& s) { d.put(s, c.words, c.clock); });
        const std::unique_ptr<OrderDetailForm> dialog(d.make());
        // The list starts on another hour than every case's.
        dialog->Combo3->setCurrentIndex(dialog->Combo3->count() - 1);
        dialog->reload();
        EXPECT_EQ(dialog->Combo3->currentText(), QString::fromUtf8(c.hour));
        EXPECT_EQ(dialog->Combo4->currentText(), QString::fromUtf8(c.minute));

        dialog->openDateTime();
        dialog->cmd예약일시_확정->click();
        const FakeRequest sent = last(d.editPath);
        EXPECT_EQ(sent.field("time"), std::string(c.hour) + " " + c.minute);
        EXPECT_EQ(FakeClockOf(sent.field("time")), c.clock);
        EXPECT_TRUE(boxes.box.shown.isEmpty());
        boxes.box.reset();
    }
}

// Noon and midnight come as "12" as often as "0": each reads as its own hour, and the date
// panel's unchanged save sends that same time back in the list's words.
TEST_F(DetailTimeWords, NoonAndMidnightInEitherWordingKeepTheirHour) {
    const UnchangedSave cases[] = {
        {"오전 12시 10분", "00:10", "오전 0시", "10분"},    {"오전 0시 10분", "00:10", "오전 0시", "10분"},
        {"오후 12시 50분", "12:50", "오후 0시", "50분"},    {"오후 0시 50분", "12:50", "오후 0시", "50분"},
        {"오후 1시 50분", "13:50", "오후 1시", "50분"},     {"오전 11시 50분", "11:50", "오전 11시", "50분"},
    };
    for (const UnchangedSave& c : cases) saveUnchanged(c);
}

// Orders taken on the web carry any minute: the minute list takes the order's own minute, so
// the unchanged save does not move the order to the list's first minute.
TEST_F(DetailTimeWords, AMinuteOffTheListIsKept) {
    const UnchangedSave cases[] = {
        {"오전 11시 59분", "11:59", "오전 11시", "59분"},
        {"오후 12시 07분", "12:07", "오후 0시", "07분"},
        {"오전 12시 03분", "00:03", "오전 0시", "03분"},
    };
    for (const UnchangedSave& c : cases) saveUnchanged(c);
}

}  // namespace detail_time_words_test
