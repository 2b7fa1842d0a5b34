#pragma once
#include "common/ui/child_form.h"
#include "messaging/message_composer.h"

#include <QList>

class PictureButton;
class QLabel;
class QPlainTextEdit;

// The message composer: one message to one recipient, measured while it is typed (a short
// "SMS" below 91 ANSI bytes, a long "LMS" up to an escaped size of 5000), sent once and closed
// on success. No window of the program opens it: an opener sets m_CalleeNO, the captions of
// phonet and numt and m_FirstActivated, and shows it. Logic: messaging/message_composer.h.
// (No Q_OBJECT: the meta-object compiler does not take Korean names.)
class frmNuv문자전송 : public ModalForm {
public:
    explicit frmNuv문자전송(QWidget* parent = nullptr);

    QString m_CalleeNO;  // the recipient as shown; the label takes it when the window is shown

    QLabel* lbl받는번호;
    QLabel* lblSMS_Kind;
    QPlainTextEdit* Text1;
    QLabel* lblByteSize;
    QList<PictureButton*> CMD;  // 0 "보 내 기"
    QLabel* lblTerminate;
    QWidget* picWait;
    // Hidden: the number sent (may hold dashes), the value sent as mnum, the last accepted text.
    QLabel* phonet;
    QLabel* numt;
    QLabel* Label4;

    // The ANSI size of a text (a Hangul syllable 2, an ASCII character or a CR or LF 1).
    int LenMbcs(const QString& text) const;
    void CMD_Click(int index);
    bool Send_문자();

protected:
    void showEvent(QShowEvent* e) override;
    void firstActivation() override;

private:
    void Text1_Change();
    bool Func_ReadSkin();
    ComposerSizeRule m_sizeRule;
};
