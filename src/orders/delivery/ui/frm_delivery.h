#pragma once
#include "common/busy.h"
#include "orders/board/ui/order_board_form.h"

#include <QDate>

#include <functional>

class ClickLabel;
class QCheckBox;
class QPushButton;

// The delivery order board. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frm배달 : public OrderBoardForm {
public:
    explicit frm배달(QWidget* parent = nullptr);
    ~frm배달() override;

    QCheckBox* chk대기2접수;
    // The delivery service switch: picture 16 on, 17 off (its "picture" property).
    ClickLabel* cmdOnOff;
    QPushButton* cmd설정;
    QPushButton* cmd통계;

    // The store's delivery service is on (from the last list; between a click and the next
    // load, the value that was saved).
    bool m_DeliveryYN = false;
    // The list reply's "DeliveryQuickSetting": the delivery-type column shows.
    bool m_DeliveryQuickSetting = false;
    // The order the board last opened or acted on (0 until then).
    qint32 m_SelectedNum = 0;

    bool Load_검색(int& n) override;
    void cmdOnOff_Click();
    void chk약속일시사용_Click();
    void SPR_Click(int col, int row);
    // Opens the detail dialog of a row (a double click, or a click in the phone column), then
    // carries out the hand-off to the POS program that the dialog asked for.
    void SPR_DblClick(int col, int row);
    void cmd통계_Click();
    void cmd설정_Click();
    bool Func_ReadSkin();

    // The detail and manual-entry dialogs of delivery orders, as the board opens them
    // (modally). A test may stand in for them; without a stand-in the manual entry opens
    // frm배달_수기등록 (the detail dialog opens nothing until it is built).
    static void SetDialogOpeners(std::function<void(qint32 orderNo)> detail, std::function<void()> entry);

protected:
    BoardFormatterMaker rowFormatter() const override;
    void readListHead(const QString& head) override;
    void applyColumnSwitches() override;
    void firstActivation() override;
    void runCommand(int index) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void fitAddressColumn();
    void openDetail(int row);
    void openEntry();
    void printCommand(int index);
    void showServiceSwitch();
    void arrangeControls();

    // Held while the switch's save runs.
    BusyFlag m_switchBusy;
    // The day the rows were formatted for (the requested time shows only for today).
    QDate m_formatDay;
};
