#pragma once
#include "common/busy.h"
#include "common/ui/child_form.h"

#include <QString>
#include <QStringList>

#include <array>

class ClickLabel;
class Grid;
class PanelButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// The store's recommended menus: the catalogue as candidates on the left (SPR(1)), the
// recommended items on the right (SPR(0)). A click on "→" or "X" moves an item across and
// saves the record at once; ▲ and ▼ reorder, "순서저장" and "저장하기" save.
class frm메뉴설정_추천메뉴 : public ModalForm {
public:
    explicit frm메뉴설정_추천메뉴(QWidget* parent = nullptr);

    bool Load_추천메뉴();
    bool Load_메뉴리스트();
    bool 메뉴리스트_추천메뉴_안보이게();
    bool Save_추천메뉴();
    // index 0: the recommended grid, 1: the candidates.
    void SPR_Click(int Index, int Col, int Row);
    void CMD_Click(int Index);
    // Whether a server request of the window is waiting.
    bool waiting() const { return m_waiting.isSet(); }

    std::array<Grid*, 2> SPR{};
    std::array<PanelButton*, 6> CMD{};
    QComboBox* cob대분류 = nullptr;
    QLineEdit* txt단어검색 = nullptr;
    QLineEdit* 대분류명 = nullptr;
    QComboBox* 태블릿보기 = nullptr;
    QCheckBox* 추천메뉴사용 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* sspTitle = nullptr;
    ClickLabel* lblTerminate = nullptr;
    QLabel* picWait = nullptr;

protected:
    void firstActivation() override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    void buildControls();
    void Form_Load();
    bool Func_ReadSkin();
    void loadAll();
    void wordSearch();
    void moveRow(int step);
    QStringList recommendedNumbers() const;
    void focusSearch();

    BusyFlag m_waiting;
    // The last record load got the server's record: only then may a save write it back.
    bool m_recordLoaded = false;
};
