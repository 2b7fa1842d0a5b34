#pragma once
#include "settings/takeout_settings.h"
#include "settings/ui/service_settings_page.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The takeout settings page: the guidance texts, the times, the ordering and pick-up options,
// when an order can no longer be changed, and the periods without takeout orders. Requests
// and values: settings/takeout_settings.h and settings/unavailable_periods.h.
class frm설정_포장 : public ServiceSettingsPage {
public:
    explicit frm설정_포장(QWidget* parent = nullptr);

    QPlainTextEdit *txt안내, *txt안내2, *txt포장안내, *txt차량안내, *txt송금시팝업내용, *txtDT안내, *txtDT인수장소;
    QLineEdit *txt팀당소요시간, *txt노쇼한계, *txt포장준비시간;
    QCheckBox *chk차량번호사용, *chk먹고가기, *chk결제방법사용, *chkDT, *chk먹고가기인원, *chk당일주문만;
    QCheckBox *chk픽업_먹고가기, *chk픽업_포장하기, *chk픽업_DT, *Check1;
    QRadioButton *opt변경불가_준비완료이후, *opt변경불가_주문접수이후;
    QComboBox* cob인원구분;  // shown; neither loaded nor saved
    UnavailablePeriodsPanel* periods;

    bool Load_설정();
    bool Save_설정();
    bool Load_포장불가시간() { return periods->Load(); }
    bool Save_포장불가시간() { return periods->Save(); }
    bool Delete_예약불가시간(const QString& numt) { return periods->Delete(numt); }

protected:
    void firstActivation() override;
    void command(int index) override;
};
