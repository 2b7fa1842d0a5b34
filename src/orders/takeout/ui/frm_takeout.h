#pragma once
#include "orders/board/ui/order_board_form.h"

class QCheckBox;
class QPushButton;

// The takeout order board. (No Q_OBJECT: the meta-object compiler does not take Korean
// names, and the window adds no signals.)
class frm포장 : public OrderBoardForm {
public:
    explicit frm포장(QWidget* parent = nullptr);

    QCheckBox* chk대기2접수;
    // The store's person-count switch from the last settings reply that carried it.
    QString TOPersonYN;

    bool 버튼_활성화() override;
    // Lays out the grid: 19 columns, hidden key column, headings, widths, cell kinds, colours.
    bool Func_ReadSkin();

protected:
    BoardRow formatRow(const QString& record, const QStringList& previous) override;
    void readSettingsReply(const QString& reply) override;
    void applyColumnSwitches() override;
    void firstActivation() override;
    void runCommand(int index) override;

private:
    void SPR_Click(int col, int row);
};
