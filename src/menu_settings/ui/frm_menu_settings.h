#pragma once
#include "catalogue/catalogue_tables.h"
#include "common/busy.h"
#include "common/server_request.h"
#include "common/ui/child_form.h"
#include "menu_settings/menu_item_fields.h"
#include "menu_settings/ui/window_frame.h"

#include <QPointer>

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
class QPlainTextEdit;
class QRadioButton;

// The menu item editor: the store's categories as tabs, their items as tiles and one item's
// fields. The main window's top button 5 opens it; it stays loaded until logout. (No
// Q_OBJECT: the meta-object compiler does not take Korean names; the buttons it uses carry
// their own signals.)
class frm메뉴설정 : public ChildForm {
    MenuItemEditor m_logic;  // first: the public members below refer into it

public:
    explicit frm메뉴설정(QWidget* parent = nullptr);

    // Public members other windows read and write.
    bool& m_EventPrevent;  // the fields' logic holds it
    long m_Ret_옵션메뉴_kind = 0;
    std::array<QString, 5>& m_OptionMenu;  // m_OptionMenu0 .. m_OptionMenu4

    bool ShowMenuTitle(int delta);
    void ssrMenuTitle_Click(int Index);
    bool MenuDISP(const QString& category, int delta);
    void sspMenu_Click(int Index);
    void MenuInit();
    bool ReadSkin();
    bool ClearTEXT();
    bool LoadTEXT(const QString& itemNumber);

    // The command buttons' one handler (also run by itself for command 6 or 7 after the
    // option dialog's save).
    void CMD_Click(int Index);

    // Writes of the item and of the current category's printers.
    bool Save_메뉴등록();
    bool Save_메뉴수정();
    bool Save_메뉴삭제();
    bool 대분류프린터_설정();

    // Pictures.
    void 이미지_불러오기();
    void 기본이미지_설정();
    QString UploadImage(const QString& localPath, const QString& fileName);
    bool 이미지_삭제();
    void 서버이미지_불러오기();
    bool MenuExistCheck(qint32 number);
    QString txt이미지_Tag;  // the path of the picture file chosen last

    // The click handlers of the fields (staff clicks only).
    void 인분단품_Click(int Index);
    void 최대수량사용_Click();
    void QR매진_Click();
    void 매진사용_Click();
    void img이미지_Click();
    void lbl기본이미지_Click();

    const MenuItemEditor& fields() const { return m_logic; }
    int titlePage() const { return m_TitlePage; }
    int menuPage() const { return m_MenuPage; }

    // Controls, by the names the rest of the editor uses.
    std::array<PanelButton*, 10> ssrMenuTitle{};
    PanelButton* sspMenuTitle = nullptr;
    std::array<PanelButton*, 30> sspMenu{};
    std::array<PanelButton*, 17> CMD{};
    QLabel* AN = nullptr;
    QComboBox* 대분류 = nullptr;
    QLineEdit* 상품명 = nullptr;
    QLineEdit* 상품명2 = nullptr;
    QLineEdit* 가격 = nullptr;
    QLineEdit* 최소갯수 = nullptr;
    std::array<QFrame*, 2> fr인분단품{};
    std::array<QRadioButton*, 2> 인분단품{};
    QFrame* frLabel4 = nullptr;
    QComboBox* 배지설정 = nullptr;
    QCheckBox* 할인적용 = nullptr;
    QCheckBox* 적립적용 = nullptr;
    QCheckBox* 고객요청 = nullptr;
    QCheckBox* 면세 = nullptr;
    QCheckBox* 최대수량사용 = nullptr;
    QLineEdit* 최대수량 = nullptr;
    QLineEdit* 메뉴구성 = nullptr;
    QPlainTextEdit* 메뉴설명 = nullptr;
    QCheckBox* 포장주문 = nullptr;
    QCheckBox* 예약주문 = nullptr;
    QCheckBox* 웨이팅주문 = nullptr;
    QCheckBox* 배달주문 = nullptr;
    QCheckBox* QR주문 = nullptr;
    QCheckBox* 매진사용 = nullptr;
    QCheckBox* 포장매진 = nullptr;
    QCheckBox* 예약매진 = nullptr;
    QCheckBox* 웨이팅매진 = nullptr;
    QCheckBox* 배달매진 = nullptr;
    QCheckBox* QR매진 = nullptr;
    std::array<QDateEdit*, 2> 매진일{};
    std::array<QComboBox*, 2> 매진시{};
    std::array<QComboBox*, 2> 매진분{};
    std::array<QComboBox*, 3> 프린터{};
    std::array<QComboBox*, 3> 대분류프린터{};
    std::array<QCheckBox*, 3> 계산서_프린터로_출력{};
    QLineEdit* 첫주문수량 = nullptr;
    QLineEdit* 추가주문수량 = nullptr;
    Grid* SPR = nullptr;
    ClickLabel* img이미지 = nullptr;
    QLineEdit* txt이미지 = nullptr;
    ClickLabel* lbl기본이미지 = nullptr;
    QLabel* picWait = nullptr;
    QLabel* picShadow = nullptr;

protected:
    void firstActivation() override;

private:
    void Form_Load();
    void buildControls();
    void styleButtons();
    void setEditButtons(bool adding);
    // The fields' values into the controls, and the controls' values (as staff edited them)
    // back into the fields.
    void showFields();
    void readFields();
    // A staff click on a field: read the controls, run the handler, show the result.
    template <class F>
    void fieldClick(F handler);

    // The commands' shared steps.
    void runCommand(int Index);
    bool chosenOrNamed();
    void backdropOn();
    void showWait();
    void hideWait();
    void reloadMenus();
    int currentCategoryTab() const;
    void focusName();
    void refillCategoryList();
    bool rebuildOptionSummary();
    template <class T>
    void openDialog();
    // Add or change; the delete; the end of every write that succeeded.
    bool saveItem(bool change);
    // The editor's last menu load arrived whole (a failed or cut one leaves the item unsaved).
    bool m_menusWhole = false;
    // The typed amounts and counts keep the rule for typed numbers; false (a box refused,
    // staff told) when one does not.
    bool typedNumbersKept();
    // isSent: for an add, whether a menu row is the item sent.
    bool exchangeWrite(const QString& routine, const QString& path, const RequestBody& body, const QString& failure,
                       const QString& command, const std::function<bool(const MenuTable::Row&)>& isSent = {});
    void afterWrite();
    // After a write whose outcome is unknown: the tiles as the server now has them, the
    // fields as staff typed them; but an add the tiles show, or an item that is gone, ends as
    // a success does (the fields cleared). `before`: the menu rows before the write.
    void reloadTilesKeepingFields(const QString& command, const QVector<MenuTable::Row>& before = {},
                                  const std::function<bool(const MenuTable::Row&)>& isSent = {});
    // Pictures: choose, prepare, store and upload (the item's or the store's default).
    void preparePicture(bool storeDefault);
    std::optional<ServerReply> uploadPicture(const QString& localPath, const QString& fileName);
    void uploadItemPicture(const QString& number);
    void setPictureCommands(bool choose, bool upload, bool remove);
    void restorePictureCommands();

    int m_TitlePage = 1;
    int m_MenuPage = 1;
    QString m_shownPicture;
    BusyFlag m_loading;
};
