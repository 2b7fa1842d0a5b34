#pragma once
#include "shell/data_load.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;

// The small borderless window that fetches a newer program and hands over to it. The opener
// sets m_FirstActivated and m_DataLoadUpdateType, then shows it modal; it closes itself.
class frmDataLoad : public QDialog, public DataLoadView {
    Q_OBJECT
public:
    explicit frmDataLoad(QWidget* parent = nullptr);

    bool m_FirstActivated = false;
    int m_DataLoadUpdateType = 0;

    DataLoadPatch& patch() { return m_patch; }
    // True when the program must end now (the new program started, or the user chose to end).
    bool MustEnd() const { return m_patch.MustEnd(); }

    void SetTitle(const QString& text) override;
    void SetDetail(const QString& text) override;
    void SetCount(const QString& text) override;
    void SetProgress(int value, int maximum) override;

    QLabel* pMsgTitle;
    QLabel* pMsgDetail;
    QLabel* pMsgCount;
    QProgressBar* pBar;
    QPushButton* cmdEnd;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void cmdEnd_Click();
    void run();
    DataLoadPatch m_patch;
    bool m_running = false;
};

// The update check after a successful login (and in link mode after the automatic login).
// It may open the download window modally. Returns true when the program must end at once:
// the new program was started, or the user asked to end during the download; the caller then
// ends without running any further step of the login. False: the login goes on.
bool RunUpdateCheckAfterLogin();
