#pragma once
#include "orders/delivery/address_search.h"

#include <QDialog>
#include <QList>
#include <QString>

class ClickLabel;
class Grid;
class QLabel;
class QLineEdit;
class QPushButton;

// The dialog that opens the address search and takes the address chosen there. The search
// hands the chosen row to its caller through this and nothing else; the caller writes it into
// its own holders (the five parts and its address box).
class AddressSearchCaller {
public:
    // The text the search starts with; a non-empty text is searched at once.
    virtual QString addressSearchStart() const { return QString(); }
    // Staff confirmed this row; the search closes right after.
    virtual void addressChosen(const FoundAddress& address) = 0;

protected:
    ~AddressSearchCaller() = default;
};

// The address search: staff type part of an address, search (button or Enter in the box),
// pick a row and choose it; after Yes to the question the row goes to m_Caller and the dialog
// closes. The close label closes it without handing anything back. (No Q_OBJECT: the
// meta-object compiler does not take Korean names.)
class frm배달_주소검색 : public QDialog {
public:
    explicit frm배달_주소검색(QWidget* parent = nullptr);

    bool m_FirstActivated = false;
    // Who receives the chosen row; none: nothing is handed back.
    AddressSearchCaller* m_Caller = nullptr;

    QLabel* lblTitle;
    ClickLabel* lblTerminate;
    QLabel* lblLabel;
    QLineEdit* txt검색어;
    QList<QPushButton*> CMD;  // 0 search, 1 choose
    Grid* SPR;
    QLabel* picWait;

    void Form_Activate();
    void CMD_Click(int index);
    // The search for the box's text as typed. A failed search leaves the list as it was; a
    // successful one replaces it and makes row 1 the active row.
    bool Load_주소();

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Func_ReadSkin();
    void choose();
    void syncChoose();
    void scheduleActivation();

    bool m_activationPending = false;
};

// Opens the search modally over `opener` for `caller` and returns once it closed. False when
// the opener was unloaded meanwhile (touch nothing of it then).
bool OpenAddressSearch(QWidget* opener, AddressSearchCaller* caller);
