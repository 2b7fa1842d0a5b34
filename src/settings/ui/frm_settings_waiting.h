#pragma once
#include "settings/waiting_settings.h"
#include "settings/ui/service_settings_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The waiting-list settings page: the guidance texts, the person count, the reception type
// (also kept in the settings file for the waiting board), alerts, registration channels,
// order changes, table sharing and the menu choice. Requests and values:
// settings/waiting_settings.h.
class frm설정_웨이팅 : public ServiceSettingsPage {
public:
    explicit frm설정_웨이팅(QWidget* parent = nullptr);

    QPlainTextEdit *txt웨이팅안내, *txt접수완료안내;
    QComboBox* cob인원구분;
    QLineEdit *txt노쇼한계, *txt팀당, *txt자동알림, *txt주문변경, *txt합석표시;
    QRadioButton *opt접수유형_웨이팅접수, *opt접수유형_좌석배정_계산하기;
    QCheckBox *chk인원사용안함, *chk자동알림, *chk현장접수, *chk어플접수, *chk합석선택, *chk메뉴선택;

    bool Load_설정();
    bool Save_설정();

protected:
    void firstActivation() override;
    void command(int index) override;
};
