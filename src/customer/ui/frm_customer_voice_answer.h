#pragma once
#include "common/ui/child_form.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class EnterMovesFocus;

// One customer message with its sender, and the store's answer to it. The list sets the
// three members and shows it modally; a save the server accepted closes it. (No Q_OBJECT:
// the meta-object compiler does not take Korean names, and the dialog adds no signals.)
class frm고객의소리_답변 : public ModalForm {
public:
    explicit frm고객의소리_답변(QWidget* parent = nullptr);

    QString m_MemberID;
    QString m_Title;

    QLabel* lblTitle;
    QLabel* lblTerminate;
    QLabel* lbl접수일시;
    QLabel* lbl익명여부;
    QLabel* lbl고객정보;
    QLabel* lbl전화번호;
    QPlainTextEdit* txt내용;
    QPlainTextEdit* txt답변;
    QPushButton* CMD;
    QWidget* picWait;

    void CMD_Click(int index);
    bool Load_고객의소리();
    bool Update_답변();

protected:
    void firstActivation() override;

private:
    EnterMovesFocus* m_enter;
};
