#include "common/settings_store.h"
#include "shell/main_window_logic.h"
#include "state/link_mode.h"
#include "state/main_surface.h"
#include "state/program_state.h"
#include "support/ended_background.h"
#include "support/temp_program_folder.h"

namespace main_window_logic_test {

const QString kSep = QStringLiteral("◈");

class MiniViewTest : public TempProgramFolder {
protected:
    void SetUp() override {
        TempProgramFolder::SetUp();
        g_Shell = ShellGlobals{};
        g_Settings.SetFileName(path(QStringLiteral("Kalvop.cfg")));
    }
    void TearDown() override {
        EndBackgroundWork();
        g_Settings.SetFileName(QString());
        TempProgramFolder::TearDown();
    }
    QString stored(const char* key) { return g_Settings.ReadValue(QStringLiteral("SET"), QString::fromUtf8(key)); }
};

TEST(RememberedLoginAtExit, KeepsTheSwitchesAndDropsWhatIsBeyondFourFields) {
    struct Case {
        QString stored;
        QString expected;
    } cases[] = {
        {"True◈True◈old◈oldpw", "True◈True◈kim◈pw1"},
        // Not to be remembered: the fields were empty, the switches stay as they are.
        {"False◈False◈◈", "False◈False◈kim◈pw1"},
        {"True◈False◈a◈b◈extra◈more", "True◈False◈kim◈pw1"},
        {"True◈True◈a", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RememberedLoginAtExit(c.stored, QStringLiteral("kim"), QStringLiteral("pw1"), kSep), c.expected)
            << c.stored.toStdString();
}

TEST_F(MiniViewTest, FirstSwitchKeepsTheCornerAndTheReturnRestoresTheFullView) {
    const QRect full(200, 100, 1024, 768);
    EXPECT_FALSE(IsMiniView(full));
    const QRect mini = EnterMiniView(full);
    EXPECT_EQ(mini, QRect(200, 100, 85, 81));
    EXPECT_TRUE(IsMiniView(mini));
    EXPECT_EQ(stored("W"), "1024");
    EXPECT_EQ(stored("X"), "200");
    // The mini view's place is written only when the full view comes back.
    EXPECT_TRUE(stored("MiniIconX").isEmpty());
    EXPECT_EQ(LeaveMiniView(QRect(900, 10, 85, 81)), full);
    EXPECT_EQ(stored("MiniIconX"), "900");
    EXPECT_EQ(stored("MiniIconY"), "10");
    EXPECT_EQ(EnterMiniView(full).topLeft(), QPoint(900, 10));
}

TEST_F(MiniViewTest, UnreadableFullViewGivesTheDefaults) {
    g_Settings.WriteValue(QStringLiteral("SET"), QStringLiteral("W"), QStringLiteral("abc"));
    EXPECT_EQ(LeaveMiniView(QRect(5, 5, 85, 81)), QRect(0, 0, 1024, 768));
}

// The status line's field shows what failed first, and how many of the store's printers
// failed when more than one did; the rest of a notice keeps its order.
TEST(StatusLineNotice, APrintFailureNamesItsPrintersFirst) {
    const QStringList store{QStringLiteral("주방"), QStringLiteral("음료"), QStringLiteral("카운터"), QStringLiteral("주방2")};
    const struct {
        const char* notice;
        const char* shown;
        bool storePrinters;  // the store's printer names are given
    } cases[] = {
        {"전표 출력 실패, 10초 후 다시 출력합니다: 주방(COM3)을(를) 열 수 없습니다!",
         "주방(COM3)을(를) 열 수 없습니다!\n전표 출력 실패, 10초 후 다시 출력합니다", true},
        {"전표를 출력하지 못했습니다: 주방(COM3)을(를) 열 수 없습니다!\n카운터: 포트가 지정되지 않아 출력 안함.",
         "주방(COM3)을(를) 열 수 없습니다!\n카운터: 포트가 지정되지 않아 출력 안함.\n전표를 출력하지 못했습니다", false},
        {"수락 실패, 잠시후 다시 이용해주세요.", "수락 실패, 잠시후 다시 이용해주세요.", true},
        // A colon past the first line, or with nothing after it, is no "what failed: why".
        {"기록을 쓸 수 없습니다.\r\n폴더: /tmp", "기록을 쓸 수 없습니다.\r\n폴더: /tmp", true},
        {"전표 출력 실패: ", "전표 출력 실패: ", true},
        // Two printers or more: counted first, the first with its port.
        {"전표 출력 실패, 10초 후 다시 출력합니다: 포장 101번 주문서, 주방(COM3)을(를) 열 수 없습니다! / 카운터: 포트가 지정되지 않아 출력 안함.",
         "주방(COM3) 외 1대\n포장 101번 주문서, 주방(COM3)을(를) 열 수 없습니다! / 카운터: 포트가 지정되지 않아 출력 안함.\n"
         "전표 출력 실패, 10초 후 다시 출력합니다",
         true},
        {"전표를 출력하지 못했습니다: 배달 7번 계산서, 카운터: 포트가 지정되지 않아 출력 안함. / 음료(COM5) [12] 시간 초과 / "
         "주방2(COM4)을(를) 열 수 없습니다!",
         "카운터 외 2대\n배달 7번 계산서, 카운터: 포트가 지정되지 않아 출력 안함. / 음료(COM5) [12] 시간 초과 / "
         "주방2(COM4)을(를) 열 수 없습니다!\n전표를 출력하지 못했습니다",
         true},
        // One printer, whose name holds another's, and named twice: no count.
        {"전표 출력 실패: 주방2(COM4)을(를) 열 수 없습니다! / 주방2(COM4) 다른 출력이 진행 중입니다.",
         "주방2(COM4)을(를) 열 수 없습니다! / 주방2(COM4) 다른 출력이 진행 중입니다.\n전표 출력 실패", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusLineNotice(QString::fromUtf8(c.notice), c.storePrinters ? store : QStringList()).toStdString(), c.shown)
            << c.notice;
}

// A notice that names orders keeps what happened first, however many orders follow and whatever
// a name holds.
TEST(StatusLineNotice, ANoticeNamingOrdersKeepsWhatHappenedFirst) {
    const QStringList orders{QStringLiteral("포장 1101번 주문"), QStringLiteral("배달 7번 주문: 주방(COM3)"),
                             QStringLiteral("예약 12번 출고증")};
    for (const QString& notice : {UnsentHandoffsText(orders), DamagedOutboxText(QStringLiteral("/x/LinkOutbox_1.json"), orders),
                                  OrdersNotice(QStringLiteral("확인이 필요한 주문이 있습니다."), orders)}) {
        EXPECT_EQ(StatusLineNotice(notice, {QStringLiteral("주방")}), notice);
        EXPECT_FALSE(notice.section(u'\n', 0, 0).contains(QStringLiteral("1101"))) << notice.toStdString();
    }
}

}  // namespace main_window_logic_test
