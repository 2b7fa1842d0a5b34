#pragma once
#include <QDialog>

class QLabel;
class QPushButton;

// The edit history of one reservation, read-only, over the detail dialog. The opener sets
// m_FirstActivated and the text of EditCaption, then runs it modally; "닫기" closes it.
class frm예약_수정내역 : public QDialog {
public:
    explicit frm예약_수정내역(QWidget* parent = nullptr);
    bool m_FirstActivated = false;
    QLabel* EditCaption;
    QPushButton* cmd닫기;
};
