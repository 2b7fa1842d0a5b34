#pragma once
#include "pickers/menu_options.h"
#include "pickers/menu_paging.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class ClickLabel;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QTimer;
class QWidget;

// What the count dialog and the option dialog share: one menu item's picture and texts,
// the count from 1 to 99 with its minus and plus (a press held down repeats), the line
// total, the idle close, and cancel and confirm. On confirm the dialog keeps its line in
// m_SELECTED and confirmed() is true; the picker appends it (the dialog never writes into
// the picker).
class MenuItemDialog : public QDialog {
public:
    QString m_SRL;
    QString m_메뉴IDX;
    QString m_SELECTED;

    QLabel* 메뉴사진 = nullptr;
    QLabel* 메뉴이름 = nullptr;
    QLabel* 메뉴구성 = nullptr;
    QLabel* 메뉴설명 = nullptr;
    QLabel* 메뉴가격 = nullptr;
    QLabel* SetNum = nullptr;
    std::array<ClickLabel*, 2> SetNum_Add{};  // 0 minus, 1 plus
    QLabel* Total = nullptr;
    QLabel* ssp타이머 = nullptr;
    std::array<ClickLabel*, 4> CmdLabel{};    // 0 cancel, 3 confirm; 1 and 2 page the option groups
    QTimer* Timer3 = nullptr;
    QTimer* AutoIncrement = nullptr;

    bool confirmed() const { return m_confirmed; }
    bool minCountOK() const { return m_MinCountOK; }

    // Fills the dialog from the item's menu row (done once when it is first shown).
    void Form_Activate();
    void SetNum_Add_Click(int index);
    void SetNum_Add_MouseDown(int index);
    void SetNum_Add_MouseUp(int index);
    void AutoIncrement_Timer();
    void Timer3_Timer();
    void CmdLabel_Click(int index);
    // Recomputes the total and the line.
    virtual bool 금액합계() = 0;

protected:
    MenuItemDialog(const QSize& size, const QString& skinPicture, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    // The filling beyond the common texts (option groups).
    virtual void fillExtra(const MenuTable::Row&) {}
    // Commands 1 and 2; whether a button press pushes the idle deadline.
    virtual void pageGroups() {}
    virtual bool buttonsPushDeadline() const = 0;
    void paintConfirm();

    // The item's name as the menu table holds it ("◇" for "◈"), which the line carries; the
    // name label shows it as the server wrote it.
    QString m_lineName;
    bool m_MinCountOK = true;
    int m_RepeatIndex = 0;
    int m_RepeatTicks = 0;
    IdleDeadline m_idle;

private:
    void closeOnce();
    bool m_filled = false;
    bool m_closing = false;
    bool m_confirmed = false;
    QString m_timerCaption;
};

// The count dialog: an item without option groups.
class frmMenuSelectSubA : public MenuItemDialog {
public:
    explicit frmMenuSelectSubA(QWidget* parent = nullptr);
    bool 금액합계() override;

protected:
    bool buttonsPushDeadline() const override { return false; }
};

// The option dialog: an item with up to five option groups, each a single choice (minimum
// exactly "1") or check boxes with a minimum count.
class frmMenuSelectSubB : public MenuItemDialog {
public:
    explicit frmMenuSelectSubB(QWidget* parent = nullptr);
    bool 금액합계() override;

    struct GroupColumn {
        QWidget* picList = nullptr;
        QLabel* AddMenu_Title = nullptr;
        QList<QAbstractButton*> options;  // option buttons or check boxes
        QList<ClickLabel*> AddMenu_Price;
        QButtonGroup* exclusive = nullptr;
        MenuOptionGroup group;
    };
    QWidget* picBack = nullptr;
    std::array<GroupColumn, 5> groups;
    QLabel* lbl선택갯수 = nullptr;

    // A click on price panel k of group i acts as a click on its option.
    void AddMenu_Price_Click(int group, int k);

protected:
    void fillExtra(const MenuTable::Row& row) override;
    void pageGroups() override;
    bool buttonsPushDeadline() const override { return true; }

private:
    void Disp_AddMenu(const std::array<QString, 5>& texts, const std::array<QStringList, 5>& written, int i);
};
