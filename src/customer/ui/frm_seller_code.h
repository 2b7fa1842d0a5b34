#pragma once
#include "common/ui/child_form.h"

#include <QImage>

class Grid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// The store's order link with its QR picture, and the customer seller-code settings:
// in use or not, all members or the ticked levels, two texts. Opened from top button 4.
// (No Q_OBJECT: the meta-object compiler does not take Korean names, and the window adds
// no signals.)
class frm셀러코드 : public ChildForm {
public:
    explicit frm셀러코드(QWidget* parent = nullptr);

    bool m_EventPrevent = false;

    QLabel* imgQR;
    QLineEdit* txt매장링크;
    QCheckBox* chk사용;
    QRadioButton* opt전체회원;
    QRadioButton* opt지정회원;
    Grid* SPR0;  // the level grid
    Grid* SPR1;  // the rewards table
    QPlainTextEdit* txt영업코드안내;
    QPlainTextEdit* txt혜택안내;
    QList<QPushButton*> CMD;
    QWidget* picWait;

    void CMD_Click(int index);
    void SPR_Click(int index, int col, int row);
    bool LoadURLPicture(const QString& address, QLabel* picture);
    bool 큐알코드_저장();
    void Load_설정();
    void Save_설정();

    QString qrc() const { return m_QRC; }
    // Whether the last settings load read the store record whole.
    bool settingsLoaded() const { return m_loaded; }

protected:
    void firstActivation() override;

private:
    bool Func_ReadSkin();
    void applyMemberOption();

    QString m_QRC;
    QImage m_qrPicture;  // the picture as downloaded
    bool m_loaded = false;
};
