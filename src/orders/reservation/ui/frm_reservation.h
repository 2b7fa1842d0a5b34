#pragma once
#include "common/busy.h"
#include "orders/board/ui/order_board_form.h"

class ClickLabel;
class QCheckBox;
class QDateEdit;
class QPushButton;

// The reservation board. (No Q_OBJECT: the meta-object compiler does not take Korean names,
// and the window adds no signals.)
class frm예약 : public OrderBoardForm {
public:
    explicit frm예약(QWidget* parent = nullptr);

    // The store's person type and its "no group name, no persons" choice, from the settings
    // reply of every load; handed to the manual entry dialog.
    qint32 m_PersonType = 0;
    bool m_TeamPersonNotView = false;
    // The reservation that the last detail or print command worked on.
    qint32 m_ZzimNo = 0;
    // Reservations are on (from the server; between a click and the re-read, the value asked for).
    bool m_ServiceOn = false;

    // Picks one day for the period; the list reloads when its calendar closes.
    QDateEdit* 예약일;
    QCheckBox* chk좌석미지정_강조;
    // The reservation switch: picture 16 on, 17 off (its "picture" property).
    ClickLabel* cmdOnOff;
    QPushButton* cmd설정;
    QPushButton* cmd통계;

    bool Load_기능상태();
    void cmdOnOff_Click();
    void SPR_Click(int col, int row);
    void SPR_DblClick(int col, int row);
    // The calendar of 예약일 closed: the period becomes that day and the list reloads.
    void 예약일_CloseUp();
    // Colours every row by the seat highlight.
    void chk좌석미지정_강조_Click();
    void cmd통계_Click();
    void cmd설정_Click();
    bool Func_ReadSkin();

protected:
    BoardFormatterMaker rowFormatter() const override;
    void readSettingsReply(const QString& reply) override;
    void applyColumnSwitches() override;
    void firstActivation() override;
    void runCommand(int index) override;
    QColor rowFore(const BoardRow& row) const override;
    void showServiceState(const ServiceState& state) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openDetail(int row);
    void openEntry();
    void printCommand(int index);
    void showServiceSwitch();

    // The popup of 예약일's calendar, once made (it is made when staff first open it).
    QWidget* m_calendarPopup = nullptr;
};
