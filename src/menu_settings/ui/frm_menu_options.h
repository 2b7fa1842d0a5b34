#pragma once
#include "common/ui/child_form.h"
#include "menu_settings/option_groups_edit.h"

#include <QString>
#include <QStringList>

#include <array>

class ClickLabel;
class Grid;
class PanelButton;
class QLabel;
class QLineEdit;
class QRadioButton;

// The option groups of one menu item, edited in five panels "선택 1" to "선택 5". The opener
// sets m_OptionMenu with the elements standing beside it as the server wrote them
// (m_WrittenOptions), and where the answer goes (m_resultGroups, m_resultWritten,
// m_resultKind: the editor's own members); "적 용 하 기" writes the five group texts and the
// elements beside them there and the kind 1, every other way of closing writes the kind 0
// and leaves the texts alone.
class frm메뉴설정_옵션메뉴 : public ModalForm {
public:
    explicit frm메뉴설정_옵션메뉴(QWidget* parent = nullptr);

    std::array<QString, 5> m_OptionMenu;  // m_OptionMenu0 .. m_OptionMenu4
    std::array<QStringList, 5> m_WrittenOptions;
    std::array<QString, 5>* m_resultGroups = nullptr;
    std::array<QStringList, 5>* m_resultWritten = nullptr;
    long* m_resultKind = nullptr;

    void CMD_Click(int Index);
    void lblTerminate_Click();
    // The group as its panel holds it now.
    OptionGroupEdit groupOf(int k) const;

    std::array<QRadioButton*, 5> 선택_필수사용{};
    std::array<QRadioButton*, 5> 선택_사용{};
    std::array<QLineEdit*, 5> 선택_타이틀{};
    std::array<QLineEdit*, 5> 선택_최소갯수{};
    std::array<Grid*, 5> MenuL{};
    std::array<PanelButton*, 1> CMD{};
    QLabel* lblTitle = nullptr;
    ClickLabel* lblTerminate = nullptr;
    QLabel* picWait = nullptr;

    void reject() override;

protected:
    void firstActivation() override;

private:
    void buildControls();
    void Form_Load();
    void Func_ReadSkin();
    void fillGroup(int k, const OptionGroupEdit& group);

    bool m_applied = false;
    // The groups as the panels showed them at the opening: what staff left as shown goes back
    // as it came.
    std::array<OptionGroupEdit, 5> m_shown;
};
