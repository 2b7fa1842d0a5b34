#pragma once
#include "common/busy.h"
#include "common/ui/child_form.h"

#include <functional>

class ClickLabel;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The manager-app approval dialog: one phone of the store settings window's device list,
// approved or refused, with its memo. The opener sets the members, shows it modally and
// reloads its list afterwards; the dialog hands nothing back.
class frm관리자용앱_승인 : public ModalForm {
public:
    explicit frm관리자용앱_승인(QWidget* parent = nullptr);

    QString m_AN;        // the device's record number
    QString m_휴대번호;
    QString m_이름;      // the memo
    QString m_승인;      // "승인" or "거부"

    QLabel* lblTitle;
    QLabel* lbl휴대번호;
    QPlainTextEdit* txt이름;
    QRadioButton *opt승인, *opt거부;
    QPushButton* CMD0;
    ClickLabel* lblTerminate;
    QLabel* picWait;

    void CMD_Click(int index);
    // True when it ran to the end; whether it saved is the dialog's saved flag.
    bool Save_승인();
    bool saved() const { return m_saved; }
    void lblTerminate_Click();

protected:
    void firstActivation() override;

private:
    void Func_ReadSkin();
    bool m_saved = false;
    BusyFlag m_saving;
};

// How the store settings window shows the dialog modally; tests install a runner that
// drives it and returns when it has closed. nullptr restores exec().
using ApprovalDialogRunner = std::function<void(QDialog*)>;
void SetApprovalDialogRunner(ApprovalDialogRunner runner);
void RunApprovalDialog(QDialog* dialog);
