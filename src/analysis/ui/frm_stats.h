#pragma once
#include "common/ui/child_form.h"
#include "common/ui/write_road.h"

#include <QList>
#include <QString>

class Grid;
class PictureButton;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QPlainTextEdit;

// The statistics window: the customers of one order kind over a period, read from the
// analysis database, with the six figures, the export, the store link and the coupon
// message. Opened modally by the boards' statistics command; each opening loads it anew.
// Logic: analysis/stats_queries.h, stats_export.h, coupon_message.h. (No Q_OBJECT: the
// meta-object compiler does not take Korean names, and the window adds no signals.)
class frm통계 : public ModalForm {
public:
    explicit frm통계(QWidget* parent = nullptr);

    // The order kind whose statistics it shows ("예약", "포장", "웨이팅", "배달").
    QString m_Kind;

    QLabel* lblTitle;
    QList<QDateEdit*> 기간;  // 0 the first day, 1 the last
    QList<PictureButton*> CMD;
    Grid* SPR;
    QFrame* BD;
    QCheckBox* Chk전체선택;
    QLabel* lbl전송대상;
    QList<QLabel*> lblNO;
    QLabel* lblInfo;
    QComboBox* cob쿠폰;
    QLabel* lbl쿠폰내용;
    QPlainTextEdit* txtSMS;
    QLabel* lblSMS_LMS;
    QLabel* lblSMS_Len;
    QWidget* picWait;
    QLabel* lblTerminate;

    void CMD_Click(int index);
    void SPR_Click(int col, int row);
    void SPR_DblClick(int col, int row);
    void Chk전체선택_Click();
    bool Send_문자();
    // The search of m_Kind; false for another word, a failed open or a stopped run.
    bool Load_검색결과();
    // Bytes of the text in the ANSI code page.
    static int LenMbcs(const QString& text);

protected:
    void showEvent(QShowEvent* e) override;
    void done(int result) override;

private:
    void Form_Load();
    void Func_ReadSkin();
    void txtSMS_Change();
    void cob쿠폰_Click(int index);
    // Measures the text and labels it; false (and the text put back) when over `limit`.
    void measureMessage(int limit);
    int selectedRows() const;
    // The coupon rows the list offers, by position after "선택안함".
    QList<int> m_offered;
    QList<bool> m_keyIsOrder;  // per grid row
    QString m_accepted;        // the last accepted message text
    bool m_loading = false;
    bool m_loaded = false;
    bool m_restoring = false;
    // The coupon message: nothing the window loads shows whether it went out.
    UnreadableSend m_couponSend;
};
