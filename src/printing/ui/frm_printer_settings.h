#pragma once
#include "common/ui/child_form.h"

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
struct PrinterSettingsEdit;

// The printer settings window: the five serial printer slots, the print delay and the options
// of the kitchen order sheet and of the bill. It shows the printer globals (it never reads the
// settings file when it opens), stores section "프린터" at once and has it loaded again.
// Opened from top button 7. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frmO프린터설정 : public ChildForm {
public:
    explicit frmO프린터설정(QWidget* parent = nullptr);

    std::array<QLineEdit*, 5> 프린터_이름{};
    std::array<QComboBox*, 5> 프린터_포트{};
    std::array<QComboBox*, 5> 프린터_통신속도{};
    QLineEdit* 출력딜레이;
    std::array<QComboBox*, 2> 주문서_프린터이름{};
    QList<QRadioButton*> 주문서_출력타이밍;
    QComboBox* 주문서_출력수;
    QComboBox* 주문서_상단여백;
    QList<QRadioButton*> 주문서_주문번호_글자크기;
    QList<QRadioButton*> 주문서_주문내역_글자크기;
    QList<QRadioButton*> 주문서_테이블번호_글자크기;
    QCheckBox* 주문서_테이블_전각문자;
    QCheckBox* 주문서_메뉴가격표시;
    QCheckBox* 주문서_중간커팅금지;
    QCheckBox* 주문서_낱장출력;
    QCheckBox* 주문서_꼬리말_출력;
    QList<QRadioButton*> 주문서_꼬리말_글자크기;
    QPlainTextEdit* 주문서_꼬리말;
    std::array<QComboBox*, 2> 계산서_프린터이름{};
    QList<QRadioButton*> 계산서_출력타이밍;
    QList<QRadioButton*> 계산서_주문내역_글자크기;
    QCheckBox* 계산서_꼬리말_출력;
    QList<QRadioButton*> 계산서_꼬리말_글자크기;
    QPlainTextEdit* 계산서_꼬리말;
    QList<QPushButton*> CMD;

    // Shows the printer globals in the controls; false (with an error line) when a global
    // has no control value to show, the controls after it keeping what they showed.
    bool Load_설정();
    // Stores every control in section "프린터" in one write; false when it could not be
    // written (the file and the globals are then as they were).
    bool Save_설정();
    // 0 save, 1 test print, 2 and 3 the "확 인" buttons beside the footers.
    void CMD_Click(int index);
    bool 주문서_꼬리말_자동줄바꿈();
    bool 계산서_꼬리말_자동줄바꿈();
    // Leaving a printer name box: the printer choice lists offer the names now typed.
    void RebuildPrinterChoices();

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PrinterSettingsEdit readControls() const;
    bool wrapFooter(QPlainTextEdit* box, int width, const QString& routine);
    void saveCommand();
    void testPrintCommand();

    bool m_Loading = false;
};
