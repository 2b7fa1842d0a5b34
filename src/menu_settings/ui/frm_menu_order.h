#pragma once
#include "menu_settings/menu_order.h"
#include "menu_settings/ui/menu_settings_dialog.h"

class Grid;
class QFrame;
class QLabel;

// A display-order dialog: its entries in a grid with an editable order column; the one
// button sorts the rows by the typed numbers, sends the sequence and closes once the server
// has taken it. The two dialogs below differ only in what they list and send.
class MenuOrderDialog : public MenuSettingsDialog {
public:
    Grid* SPR = nullptr;
    QLabel* lblTitle = nullptr;
    QFrame* shpBorder = nullptr;

    bool Func_ReadSkin();
    bool Save_순서();
    // The grid's rows as they stand.
    QVector<OrderEntry> shownEntries() const;

protected:
    explicit MenuOrderDialog(OrderDialogKind kind);
    virtual QString category() const { return QString(); }
    // Fills the grid with the entries; false after an error.
    bool fillGrid(const QVector<OrderEntry>& entries);
    OrderDialogSpec spec() const { return OrderDialogSpecOf(m_kind, category()); }

    void runCommand(int index) override;
    void firstActivation() override;
    void logError(const QString& routine, const QString& description) override;

private:
    void showEntries(const QVector<OrderEntry>& entries);
    virtual bool loadGrid() = 0;

    OrderDialogKind m_kind;
    bool m_saved = false;
};

// The order of the store's categories (opened by the category window).
class frm메뉴설정_대분류_순서변경 : public MenuOrderDialog {
public:
    explicit frm메뉴설정_대분류_순서변경(QWidget* parent = nullptr);
    bool Load_대분류();

private:
    bool loadGrid() override { return Load_대분류(); }
};

// The order of the items of one category (opened by the menu item editor).
class frm메뉴설정_순서변경 : public MenuOrderDialog {
public:
    explicit frm메뉴설정_순서변경(QWidget* parent = nullptr);
    QString m_분류;  // the category whose items are put in order
    bool Load_메뉴();

private:
    QString category() const override { return m_분류; }
    bool loadGrid() override { return Load_메뉴(); }
};
