#pragma once
#include "settings/reservation_settings.h"
#include "settings/ui/service_settings_page.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The reservation settings page: the texts customers see when they book, when a booking may
// be made and changed, the person count, seats, deposit, menu choice, the acceptance notice,
// and the periods without reservations. Requests and values: settings/reservation_settings.h
// and settings/unavailable_periods.h.
class frm설정_예약 : public ServiceSettingsPage {
public:
    explicit frm설정_예약(QWidget* parent = nullptr);

    QPlainTextEdit *txt예약방법, *txt예약혜택, *txt안내메세지, *txt예약메뉴, *txt계약금, *txt알림문자, *txt고정내용;
    QLineEdit *txt노쇼한계, *txt현재시간, *txt당일이후, *txtURL, *txt취소_시, *txt취소_분;
    QRadioButton *opt현재시간, *opt당일이후, *optURL_안내사용, *opt다솜터_예약사용;
    QComboBox* cob인원구분;
    QCheckBox *chk좌석종류_사용, *chk계약금_필수입력, *chk모임명_사용, *chk접수시_알림문자, *chk예약수정_링크보내기,
        *chk메뉴선택_필수사용;
    UnavailablePeriodsPanel* periods;

    bool Load_설정();
    bool Save_설정();
    bool Load_예약불가시간() { return periods->Load(); }
    bool Save_예약불가시간() { return periods->Save(); }
    bool Delete_예약불가시간(const QString& numt) { return periods->Delete(numt); }

protected:
    void firstActivation() override;
    void command(int index) override;

private:
    // The option of "예약가능" enables its own box and disables the other.
    void chooseBookFrom(bool daysAfterToday);
    // The deadline the save sends; std::nullopt when a box refused what staff typed (it is
    // named) or the deadline does not fit the request (said).
    std::optional<DeadlineSave> deadlineToSave();

    // The change deadline as the last load left it (none: the reply lacked it).
    std::optional<LoadedDeadline> m_deadline;
};
