#pragma once
#include "common/ui/child_form.h"

#include <QStringList>

class Grid;
class QComboBox;
class QLabel;
class QPushButton;
class EnterMovesFocus;

// The customers' messages to the store: two filters, the total, the list highest number
// first, and the answer dialog for one row, after which the list loads again. Opened
// modally from top button 10. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frm고객의소리 : public ModalForm {
public:
    explicit frm고객의소리(QWidget* parent = nullptr);

    QLabel* lblTitle;
    QLabel* lblTerminate;
    QComboBox* cob분류1;
    QComboBox* cob분류2;
    QList<QPushButton*> CMD;
    QLabel* lblCount;
    Grid* SPR;
    QWidget* picWait;

    void CMD_Click(int index);
    void SPR_DblClick(int col, int row);
    void Load_고객의소리();

protected:
    void firstActivation() override;

private:
    void Func_ReadSkin();
    EnterMovesFocus* m_enter;
};
