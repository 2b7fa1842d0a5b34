#pragma once
#include "common/ui/child_form.h"

#include <QList>

class Grid;
class PictureButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;

// The messages the store has sent, 30 to a page, latest first, over the whole history or a
// period of days. Opened modally by the main window's history label; the first activation
// loads page 1 of the whole history. Logic: messaging/message_history.h. (No Q_OBJECT: the
// meta-object compiler does not take Korean names, and the window adds no signals.)
class frmNuv문자내역 : public ModalForm {
public:
    explicit frmNuv문자내역(QWidget* parent = nullptr);

    bool m_EventPrevent = false;

    QLabel* lblTitle;
    QLabel* lblTerminate;
    QCheckBox* chk전체;
    QList<QDateEdit*> 기간;  // 0 the first day, 1 the last
    QList<QLabel*> lblLabel;
    QList<PictureButton*> CMD;  // 0 "검색 하기"
    QComboBox* cob페이지;
    Grid* SPR;
    QFrame* BD;
    QWidget* picWait;

    void CMD_Click(int index);
    // Page 0: page 1 and the page list built anew; page n >= 1: that page, the list kept.
    bool Load_문자내역(int page);

protected:
    void firstActivation() override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Func_ReadSkin();
};
