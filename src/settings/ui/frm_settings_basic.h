#pragma once
#include "settings/app_buttons.h"
#include "settings/seller_code_switch.h"
#include "settings/store_days_off.h"
#include "settings/store_settings.h"
#include "settings/ui/settings_page.h"

#include <array>
#include <functional>
#include <optional>

class ClickLabel;
class Grid;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// The store settings page, opened by the main window's "설 정" button and the "기본설정"
// tabs: the store information with the business-category picker, the opening hours, the
// service switches with the hide-unused option, the two store links and the payment-gateway
// password. Requests and values: settings/store_settings.h.
class frm설정_기본 : public SettingsPage {
public:
    explicit frm설정_기본(QWidget* parent = nullptr);

    // On from creation to the end of the first activation: the check boxes' handlers do
    // nothing while code fills them.
    bool m_EventPrevent = true;
    ServiceFlags m_기능상태 = InitialServiceFlags();
    // The seller-code settings as the last load received them; empty when it received
    // none, and then no seller-code save is sent.
    std::optional<SellerCodeKept> m_셀러코드설정;
    // The customer app's buttons and, after a save, their order values by row.
    AppButtonTable m_AppButtons{};
    std::array<int, kAppButtonRows> m_AppButtonOrder{};

    // Store information (kept only while the page lives) and the category picker.
    QLineEdit *txt상호, *txt사업자번호, *txt업종, *txt전화번호, *txt휴대번호, *txt주소;
    QLabel* pic조견표;
    QLineEdit* 업종선택;
    std::array<QPushButton*, 27> ssp업종{};

    QLineEdit* txt로고;
    QLabel* img로고;
    QCheckBox* chk매장링크버튼;
    QLineEdit *txt매장링크_이름, *txt매장링크_링크, *txt매장지도_링크, *txt페이게이트암호;

    QComboBox *cob매장_시작_시, *cob매장_시작_분, *cob매장_종료_시, *cob매장_종료_분;
    QCheckBox* chk24시간;

    QComboBox *cob휴무_주기, *cob휴무_요일, *cob임시휴무_시작_시, *cob임시휴무_시작_분, *cob임시휴무_종료_시,
        *cob임시휴무_종료_분, *cob임시휴무종류;
    QDateEdit* dpk임시휴무일;
    QCheckBox* chk임시휴무_하루종일;
    // 0 manager-app access, 1 weekly days off, 2 temporary closures.
    std::array<Grid*, 3> SPR{};
    QFrame* BD0;

    QCheckBox* chk미사용기능숨기기;
    std::array<ClickLabel*, 9> p기능상태{};
    std::array<QLineEdit*, 9> txt앱표시{}, txt순서{};
    std::array<QLineEdit*, 4> txt버튼표시{};  // by board: 0 reservation, 1 takeout, 2 waiting, 3 delivery

    bool Func_ReadSkin();
    bool Load_매장적용시간();
    bool Save_매장적용시간();
    bool Load_설정();
    bool Load_배달설정();
    WriteOutcome Save_OnOff(int index);
    bool Save_매장링크();
    bool Save_매장지도_링크();
    bool Save_미사용기능_버튼숨기기();
    bool 미사용버튼_적용하기();

    bool Load_휴무일();
    bool Save_휴무일();
    bool Save_임시휴무();
    bool Delete_휴무일(const QString& num);
    bool Delete_임시휴무(const QString& num);
    void chk임시휴무_하루종일_Click();
    // The click of the three grids (0 devices, 1 days off, 2 closures).
    void SPR_Click(int grid, int col, int row);

    bool Load_앱표시();
    bool Save_앱표시();
    bool Load_셀러코드설정();
    bool Save_셀러코드설정(const QString& value);
    bool 로고_불러오기();
    bool 로고_삭제();
    bool Load_관리자용앱_현황();

    void p기능상태_Click(int index);
    void chk미사용기능숨기기_Click();
    void chk24시간_Click();
    void ssp업종_Click(int index);
    // Switches from..to show the ON or OFF picture of their flags.
    void paintSwitches(int from = 0, int to = 8);

protected:
    void firstActivation() override;
    void command(int index) override;
    bool enabledAfterCommand(int index) const override;

private:
    void buildStoreInformation();
    void buildPicker();
    void buildLinksAndHours();
    void buildDaysOff();
    void buildServices();
    void setUpGrid(int k);
    bool savePassword();
    // The local logo in its box; "불러오기" enabled without one, "로고 삭제" with one.
    void showLogo();
    QList<QComboBox*> hourLists() const;
    QList<QComboBox*> closureTimeLists() const;
    bool deleteDayOff(const QString& routine, const QString& num);
    // The inputs an add of the days-off section sends (CMD 10 or 11).
    QList<QWidget*> daysOffInputs(int command) const;
    // isSent: for an add, whether a listed record is the one sent; command: the add's button,
    // held off once the list shows the add after an unknown outcome.
    bool changeDaysOff(const QString& question, const std::function<ServerReply()>& send,
                       const std::function<bool(const DayOffRecord&)>& isSent = {}, int command = -1);
    void openApproval(int row);
    // The logo buttons as the local logo file says, after a logo command that changed nothing.
    void restoreLogoButtons();
    // After a logo write whose outcome is unknown: the page says what the server holds, the
    // uploaded picture kept and shown when the store has a logo there, the local copy removed
    // when it has none.
    void reloadLogo(const QByteArray& png, const QImage& logo);
    // The service switches read again (the store's, then delivery's).
    void reloadSwitches();
    void applyStoreSwitches(const StoreSwitchesRead& read);
    // Runs a request behind the wait picture, the page taking no input meanwhile; nullopt
    // when the page was already inside a request or is gone afterwards.
    std::optional<ServerReply> behindWait(const std::function<ServerReply()>& send);
    // Whether the link boxes hold what the server sent: the link button's three parts are
    // saved as one value, so a page that could not load them must not overwrite them.
    bool m_linksLoaded = false;
    bool m_mapLinkLoaded = false;
    bool m_hoursLoaded = false;
    // The last app-button load received at least one button: a save may send the list.
    bool m_appButtonsLoaded = false;
    // The days off and closures as the lists show them.
    QList<DayOffRecord> m_daysOff;
    QString m_logoPath;  // the chosen logo file, until the next delete
    BusyFlag m_switching;  // a switch click, its save and its reload
};
