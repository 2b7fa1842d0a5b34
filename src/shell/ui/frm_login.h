#pragma once
#include <QDialog>

class QLabel;

// The login window. Openers set m_ReLogin (a login after a logout only refreshes the
// main window) and m_FirstActivated before showing it.
class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    bool m_ReLogin = false;
    bool m_FirstActivated = false;

private:
    QLabel* m_title;
};

// The one login window of the program, created on first use.
frmLogin* LoginWindow();
