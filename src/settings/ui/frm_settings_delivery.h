#pragma once
#include "settings/delivery_settings.h"
#include "settings/ui/settings_page.h"

#include <array>
#include <functional>

class Grid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;

// The delivery settings page: the texts customers see, the minimum order, the switches, the
// fee rules and the delivery hours, each fee and hour control once for the quick set (index
// 0) and once for the parcel set (index 1). Requests and values: settings/delivery_settings.h.
class frm설정_배달 : public SettingsPage {
public:
    explicit frm설정_배달(QWidget* parent = nullptr);

    QPlainTextEdit *txt매장소개, *txt혜택안내, *txt원산지, *txt주문안내;
    QPlainTextEdit *txt퀵머리말, *txt택배머리말, *txt퀵요청사항, *txt택배요청사항, *txt계좌안내, *txt송금시팝업내용;
    QLineEdit* txt최소주문금액;
    QCheckBox *chk계좌안내사용, *chk퀵택배, *chk결제방법사용안함, *chk접수완료, *chk배달출발, *chk배달완료;
    QCheckBox *chk퀵날짜선택없음, *chk택배날짜선택없음;

    std::array<QFrame*, 2> fr요금{};  // fr퀵, fr택배
    std::array<QFrame*, 2> fr시간{};  // fr퀵시간, fr택배시간
    std::array<QRadioButton*, 2> opt구역별{}, opt가격별{}, opt착불{};
    std::array<QLineEdit*, 2> txt동{}, txt배달료{}, txt가격별_배달료무료금액{}, txt가격별_배달료{};
    std::array<QRadioButton*, 2> opt당일{}, opt지정일{}, opt당일_즉시{}, opt당일_일괄배송{};
    std::array<QRadioButton*, 2> opt지정일_당일{}, opt지정일_지정일{}, opt지정일_영업시간내{}, opt지정일_일괄배송{};
    std::array<QLineEdit*, 2> txt지정일{};
    std::array<QComboBox*, 2> cob당일_시{}, cob당일_분{}, cob지정일_시{}, cob지정일_분{};
    // 0, 1 fee rows; 2, 3 quick same-day and given-day times; 4, 5 the parcel set's.
    std::array<Grid*, 6> SPR{};

    bool Load_설정();
    bool Save_설정();
    bool Load_배달시간();
    bool Save_배달시간();
    // A click on a grid cell: column 4 ("삭제") deletes the row.
    void SPR_Click(int grid, int col, int row);

protected:
    void firstActivation() override;
    void command(int index) override;
    bool enterAction(QWidget* focus) override;

private:
    void buildFees(int set);
    void buildHours(int set);
    void addFeeRow(int set);
    void addTimeRow(int grid, QComboBox* hour, QComboBox* minute);
    std::array<DeliveryHoursSet, 2> hoursOnPage();
    // Sends a save behind the wait picture; a failed request is shown and keeps the page,
    // otherwise the page is reloaded.
    bool sendSave(const std::function<ServerReply()>& send, const std::function<void()>& reload);
    // Whether the page holds what the server sent: only then may it be saved back.
    bool m_optionsLoaded = false;
    bool m_hoursLoaded = false;
};
