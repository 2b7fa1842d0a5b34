#pragma once
#include "orders/board/ui/order_board_form.h"
#include "orders/takeout/takeout_state_change.h"

class ClickLabel;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;

// The takeout order board. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frm포장 : public OrderBoardForm {
public:
    explicit frm포장(QWidget* parent = nullptr);
    ~frm포장() override;

    QCheckBox* chk대기2접수;
    // The takeout preparation time as the server keeps it; sent as typed.
    QPlainTextEdit* txt준비시간;
    // The takeout service switch: picture 16 on, 17 off (its "picture" property).
    ClickLabel* cmdOnOff;
    QPushButton* cmd설정;
    QPushButton* cmd통계;
    // The store's person-count switch from the last settings reply that carried it.
    QString TOPersonYN;
    // The takeout service is on (from the server; between a click and the re-read, the value asked for).
    bool m_ServiceOn = false;
    // The order the last command worked on, and the 형태 cell of the last print.
    qint32 m_OrderNo = 0;
    QString m_OrderToName;

    bool 버튼_활성화() override;
    bool commandFits(int index, int row) const override;
    // Moves one order to another state (0 refuse … 6 no-show) as staff asked, with the
    // board's wait picture and a reload of the changed order.
    bool 상태_변경(int state, qint32 orderNo, const QString& payment);
    // What the board lends to a state change started elsewhere (the poller): its wait picture
    // and a reload of the changed order while the grid has rows. Safe after the board is gone.
    TakeoutStateChangeView stateChangeView();
    // The service switch and the preparation time from the server.
    bool Load_기능상태();
    bool 준비시간_적용();
    void cmdOnOff_Click();
    // Opens the detail dialog for a row (a double click, or a click in the phone column).
    void SPR_DblClick(int col, int row);
    void cmd통계_Click();
    void cmd설정_Click();
    // Lays out the grid: 19 columns, hidden key column, headings, widths, cell kinds, colours.
    bool Func_ReadSkin();

protected:
    BoardFormatterMaker rowFormatter() const override;
    void readSettingsReply(const QString& reply) override;
    void applyColumnSwitches() override;
    void firstActivation() override;
    void runCommand(int index) override;
    void showServiceState(const ServiceState& state) override;

private:
    void SPR_Click(int col, int row);
    void openDetail(int row);
    void stateCommand(int index);
    void printCommand(int index);
    void showServiceSwitch();
};
