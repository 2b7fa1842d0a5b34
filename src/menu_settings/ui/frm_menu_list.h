#pragma once
#include "common/ui/child_form.h"
#include "menu_settings/menu_list.h"

#include <QImage>

#include <array>

class ClickLabel;
class Grid;
class PanelButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;

// Every menu item of the store in one grid, edited in place: price, badge, the 고객요청
// box, the channels an item is offered and sold out in, the sold-out hours, 할인 and 적립.
// A row the staff changed is drawn red; "저 장" sends each red row on its own and shows
// "성공" or "실패" in its 수정 cell. Opened modally by the menu item editor.
class frm메뉴설정_전체리스트 : public ModalForm {
public:
    explicit frm메뉴설정_전체리스트(QWidget* parent = nullptr);

    QLabel* lblTitle = nullptr;
    ClickLabel* lblTerminate = nullptr;
    QComboBox* cob대분류 = nullptr;
    QLineEdit* txt단어검색 = nullptr;
    QComboBox* cob뱃지 = nullptr;
    std::array<PanelButton*, 4> CMD{};
    Grid* SPR = nullptr;
    QLabel* picWait = nullptr;

    void CMD_Click(int Index);
    void SPR_Click(int Col, int Row);
    void SPR_Change(int Col, int Row);
    bool Load_메뉴리스트();
    bool Save_메뉴(const QString& number, int gridRow, int tableRow);
    // The rebuild of the grid from g_MenuTable as it stands, without reloading it.
    bool fillGrid();

    // A row is edited when its text is red.
    bool isRowMarked(int row) const;

protected:
    void firstActivation() override;
    void showEvent(QShowEvent* e) override;

private:
    void Form_Load();
    bool Func_ReadSkin();
    void buildGrid();
    void markRow(int row);
    void wordSearch();
    void badgeSearch();
    void saveMarkedRows();
    void showWait();
    MenuListRowValues rowValues(int row) const;
    QImage m_separator;  // the line drawn in the two separator columns
    // The last load gave the whole catalogue: rows are written back from it only then.
    bool m_loaded = false;
    // Rows of the last save whose outcome is unknown.
    int m_unknownSaves = 0;
    // Numbers of the marked rows a save walk left unsent, their records having come without a
    // name or category.
    QStringList m_namelessSaves;
    static void paintHeading(QPainter& p, int col, int headerRow, int rows, const QRect& rect, const QString& text);
};
