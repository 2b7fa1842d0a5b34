#pragma once
#include "menu_settings/menu_categories.h"
#include "menu_settings/ui/menu_settings_dialog.h"

#include <array>

class Grid;
class QCheckBox;
class QComboBox;
class QLineEdit;

// The category window: the store's categories in a grid, one category's fields beside it,
// and the buttons that add, change and delete a category, load and step through the rows
// and open the category-order dialog. The menu item editor opens it modally.
class frm메뉴설정_대분류 : public MenuSettingsDialog {
public:
    explicit frm메뉴설정_대분류(QWidget* parent = nullptr);

    bool ReadSkin();
    // Reloads the categories from the server and refills the grid; the row holding `name`
    // (row 1 when none does) becomes the current and active row.
    bool ReadDispData(const QString& name);
    bool ClearTEXT();
    bool LoadTEXT();
    bool 분류등록();
    bool 분류수정();
    bool 분류삭제();
    void SPR_Click(int col, int row);

    // The fields as the controls hold them, with the loaded category's tags.
    CategoryFields fields() const;

    Grid* SPR = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* AN = nullptr;
    QLineEdit* 분류명 = nullptr;
    QLineEdit* 분류명2 = nullptr;
    QLineEdit* 할인율 = nullptr;
    QLineEdit* 적립율 = nullptr;
    QCheckBox* 사용 = nullptr;
    QCheckBox* 펼쳐보기 = nullptr;
    QComboBox* 표시메뉴수 = nullptr;
    QCheckBox* 적용시간사용 = nullptr;
    std::array<QComboBox*, 4> 적용시{};
    std::array<QComboBox*, 4> 적용분{};

protected:
    bool dotTrace() const override { return false; }
    void runCommand(int index) override;
    void firstActivation() override;
    void logError(const QString& routine, const QString& description) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void buildControls();
    void styleButtons();
    void showFields(const CategoryFields& f);
    // A write's end: the reload after a success, the message after a refusal.
    // isAdd: an add whose unknown outcome the reloaded grid can show (a new row of the name
    // sent, `sent` as the fields went out).
    bool finishWrite(const CategoryWriteOutcome& outcome, const CategoryFields& sent, bool isAdd = false);
    // After a reload that followed an unknown change or delete: the fields follow the grid (the
    // category's name as it now stands). True when the category is gone: the fields are then
    // cleared as after a success.
    bool followGrid(const CategoryFields& sent);
    // Add or change from the fields.
    bool writeFields(CategoryWriteOutcome (*write)(CategoryFields&, const QVector<CategoryGridEntry>&), bool isAdd = false);
    QVector<CategoryGridEntry> gridEntries() const;
    void stepTo(int row);
    void openOrderDialog();
    void focusName();

    // The grid came from a category load that arrived whole.
    bool m_gridWhole = false;
    // What the loaded row put in AN and the tags of the two name boxes.
    QString m_nameTag;
    QString m_displayTag;
};
