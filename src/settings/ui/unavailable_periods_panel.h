#pragma once
#include "settings/unavailable_periods.h"

#include <QFrame>

#include <functional>

class Grid;
class QCheckBox;
class QComboBox;
class QDateEdit;

// The section of a settings page that lists the periods in which its service takes no
// orders, adds one from its input row and deletes one from the grid's "X". The page owns
// the "추가" button and the waits; it hands them in through Host.
class UnavailablePeriodsPanel : public QFrame {
public:
    struct Host {
        QWidget* window = nullptr;            // the page: no input while a request waits
        std::function<void()> showWait;       // the page's wait picture
        std::function<void()> hideWait;
        const bool* eventPrevent = nullptr;   // the page's m_EventPrevent
    };
    UnavailablePeriodsPanel(const UnavailablePeriodKind& kind, const QString& heading, Host host, QWidget* parent);

    QComboBox* cob불가_날짜선택;
    QDateEdit* dtp불가_날짜;
    QComboBox* cob불가_종류;
    QComboBox *cob불가_시작_시, *cob불가_시작_분, *cob불가_종료_시, *cob불가_종료_분;
    QCheckBox* chk불가_하루종일;
    Grid* SPR;

    // Where the page places its "추가" button, in this panel's coordinates.
    static QRect AddButtonPlace();
    // The page's "추가" button: held off after an add the list showed, until the input changes.
    QWidget* addButton = nullptr;

    // The input row's first state, set while the page loads.
    void resetInputs();
    // Refills the grid from the server (emptied first, so it stays empty after a failure).
    bool Load();
    // Adds the period of the input row; the row keeps its values either way.
    bool Save();
    // Asks, then deletes period num.
    bool Delete(const QString& num);
    // A click on a grid cell: column 4 ("삭제") of a data row deletes that period.
    void SPR_Click(int col, int row);
    // The Click handlers of the date kind and the whole-day box.
    void dayKindClicked();
    void wholeDayClicked();

    // The input row as it stands.
    PeriodInput input() const;

private:
    // Runs the request behind the page's wait picture, the page taking no input; false when
    // the page is gone afterwards.
    bool behindWait(const std::function<void()>& request);
    // After an add or delete: the list loaded again, a refusal said, an unknown outcome settled.
    // tookEffect: for an add, whether the reloaded list shows it.
    WriteOutcome settled(WriteOutcome outcome, const std::function<bool()>& tookEffect = {});
    UnavailablePeriods m_periods;
    QList<UnavailablePeriod> m_rows;  // as the grid shows them
    Host m_host;
};
