#pragma once
#include "orders/board/ui/order_board_form.h"

#include <QStringList>

class ClickLabel;
class QLabel;
class QLineEdit;
class QPushButton;

// The waiting-list board: walk-ins who wait for a table, with eight count tiles, ticks for
// the state changes on many entries at once, the undo of the last change, the minutes per
// team and the two waiting switches (on site, through the app). (No Q_OBJECT: the
// meta-object compiler does not take Korean names, and the window adds no signals.)
class frm웨이팅 : public OrderBoardForm {
public:
    explicit frm웨이팅(QWidget* parent = nullptr);

    // From the settings reply of every load (a key the reply lacks keeps the value): whether
    // the store counts persons, and its person type; the manual entry dialog reads both.
    bool m_UsePerson = false;
    qint32 m_PersonType = 0;
    // The entry last opened in the detail dialog.
    qint32 m_EntryNo = 0;
    // The two waiting services, 0 on site and 1 through the app (from the server; between a
    // click and the re-read, the value asked for).
    bool m_WaitOn[2] = {false, false};

    // The switches: picture 16 on, 17 off (their "picture" property).
    ClickLabel* cmdOnOff[2];
    QLineEdit* txt준비시간;
    QPushButton* cmd설정;
    QPushButton* cmd통계;
    // The hint that stands where "입장완료" stands outside seat mode.
    QLabel* Label29;

    // While the ticked entries are being sent no load runs: the walk reloads once at its end.
    bool Load_검색(int& n) override;
    bool Load_기능상태();
    void cmdOnOff_Click(int index);
    void SPR_Click(int col, int row);
    void SPR_DblClick(int col, int row);
    // Moves every ticked entry to the state of `kind` (0 안내, 1 호출, 2 입장완료).
    void 상태_변경(int kind);
    void 되돌리기();
    void 준비시간_적용();
    void cmd통계_Click();
    void cmd설정_Click();
    bool Func_ReadSkin();
    // The numbers (column 1) of the ticked rows, in row order.
    QStringList tickedEntries() const;

protected:
    BoardFormatterMaker rowFormatter() const override;
    void readSettingsReply(const QString& reply) override;
    void firstActivation() override;
    void runCommand(int index) override;
    QStringList tickedNow() const override { return tickedEntries(); }
    // The state changes (안내, 호출, 입장완료).
    bool takesTicks(int index) const override { return index >= 3 && index <= 5; }
    void showServiceState(const ServiceState& state) override;

private:
    bool m_walking = false;
    void openDetail(int row);
    void openEntry();
    void applySeatMode();
};
