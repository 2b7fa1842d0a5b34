#pragma once
#include "common/busy.h"
#include "pickers/menu_paging.h"
#include "pickers/offered_menu.h"

#include <QDialog>
#include <QPointer>
#include <QString>

#include <array>

class ClickLabel;
class QLabel;
class QTimer;
class QWidget;

// The menu picker: the items the store offers for the calling order kind as tiles by
// category, and on the right the lines picked so far. It opens the count or the option
// dialog for one item and appends the line that dialog hands back; it ends by confirm,
// cancel or 30 seconds without use, and then only hides (the next opening loads again).
//
// Opening: set m_FirstActivated, m_SELECTED (g_Selection.g_MenuSelection) and m_Caller, then
// exec(); or call OpenMenuPicker().
class frmMenuSelectMain : public QDialog {
public:
    explicit frmMenuSelectMain(QWidget* parent = nullptr);

    bool m_FirstActivated = false;
    QString m_Caller;
    QString m_SELECTED;

    // Item tiles.
    struct Tile {
        ClickLabel* picMenu = nullptr;
        QLabel* 메뉴사진 = nullptr;
        QLabel* 메뉴이름 = nullptr;
        QLabel* 가격 = nullptr;
        QString itemNum;
        QString nameTag;
        QString priceTag;  // number of option groups
    };
    // One drawn line of the selection.
    struct LineFrame {
        QWidget* SetNum_Frame = nullptr;
        QLabel* SetSerial = nullptr;
        QLabel* SetMenuName = nullptr;
        QLabel* SetPrice = nullptr;
        QLabel* SetOptionMenu = nullptr;
        ClickLabel* SetNum_Sub = nullptr;
        QLabel* SetNum = nullptr;  // its unit price is kept in unitPrice
        ClickLabel* SetNum_Add = nullptr;
        ClickLabel* Set_Delete = nullptr;
        QString unitPrice;
    };

    std::array<ClickLabel*, kCategoryButtons> 대분류{};
    std::array<QLabel*, kCategoryButtons> 대분류면{};  // the buttons' pictures under their captions
    std::array<ClickLabel*, 8> CmdLabel{};
    std::array<Tile, kItemTiles> picMenu{};
    std::array<LineFrame, 20> lines{};
    QLabel* 페이지 = nullptr;
    QLabel* img페이지 = nullptr;
    QWidget* picBack = nullptr;
    QWidget* picList = nullptr;
    QLabel* 주문수 = nullptr;
    QLabel* 주문금액 = nullptr;
    QLabel* ssp타이머 = nullptr;
    QLabel* picShadow = nullptr;
    QTimer* Timer3 = nullptr;

    // The activation after a show or a return from a dialog; only the first after an opening loads.
    void Form_Activate();
    // Commands: 0, 1 category pages; 2, 3 item pages; 4, 5 scroll the lines; 6 cancel; 7 confirm.
    void CmdLabel_Click(int index);
    void 대분류_Click(int index);
    void picMenu_Click(int index);
    void SetNum_Sub_Click(int index);
    void SetNum_Add_Click(int index);
    void Set_Delete_Click(int index);
    // The idle countdown, every 500 ms while the picker is open.
    void Timer3_Timer();
    bool Draw_Order();

    const QString& selectedCategory() const { return m_Category; }
    int menuPage() const { return m_MenuPage; }
    // The count or option dialog while one is open (tests answer it).
    QDialog* openDialog() const { return m_openDialog.data(); }
    qint64 idleRemainingMs() const { return m_idle.remainingMs(); }

protected:
    void showEvent(QShowEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildCategoryButtons();
    void buildTiles();
    void buildLineFrames();
    void buildCommands();
    void Show_MainMenu(const QString& category, int direction);
    void Show_Menu(const QString& category, int direction);
    bool ReGen_Order(int index);
    void stepCount(int index, int direction);
    void closePicker(bool confirmed);
    void scheduleActivation();
    const OfferedMenuTables& tables() const;

    QString m_Category;
    int m_MenuPage = 0;
    BusyFlag m_Drawing;
    BusyFlag m_loading;
    IdleDeadline m_idle;
    QString m_timerCaption;
    bool m_activationPending = false;
    QPointer<QDialog> m_openDialog;
};

// The picker's one instance, created on first use and kept loaded.
frmMenuSelectMain* MenuSelectMain();
// The opening contract in one call: the picker starts from g_Selection.g_MenuSelection for the
// order kind, runs modally and leaves its result in g_Selection. True when confirmed.
bool OpenMenuPicker(const QString& caller);
