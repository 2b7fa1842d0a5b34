#include "orders/takeout/ui/frm_takeout.h"

#include "common/log.h"
#include "common/tagged_reply.h"
#include "common/ui/grid.h"
#include "common/ui/window_table.h"
#include "orders/takeout/takeout_board.h"
#include "orders/takeout/ui/frm_takeout_entry.h"
#include "state/program_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QStringList takeoutCommandCaptions() {
    return {QStringLiteral("적 용"),    QStringLiteral("수 정"),    QStringLiteral("수기등록"),
            QStringLiteral("포장거절"), QStringLiteral("포장수락"), QStringLiteral("준비완료"),
            QStringLiteral("계산완료"), QStringLiteral("포장픽업"), QStringLiteral("포장취소"),
            QStringLiteral("취소(노쇼)"), QStringLiteral("적용"),   QStringLiteral("전표출력"),
            g_Shell.g_LinkTavok ? QStringLiteral("출고증") : QStringLiteral("계산서"), QStringLiteral("통계보기")};
}
}  // namespace

frm포장::frm포장(QWidget* parent)
    : OrderBoardForm(TakeoutBoardKind(), QStringLiteral("포장 주문"),
                     {QStringLiteral("전체"), QStringLiteral("주문"), QStringLiteral("접수"), QStringLiteral("준비"),
                      QStringLiteral("픽업"), QStringLiteral("취소"), QStringLiteral("거절"), QStringLiteral("NOSHOW"),
                      QStringLiteral("완료")},
                     {QStringLiteral("전 체"), QStringLiteral("대 기"), QStringLiteral("거 절"), QStringLiteral("접 수"),
                      QStringLiteral("준 비"), QStringLiteral("픽 업"), QStringLiteral("취 소"), QStringLiteral("완 료")},
                     takeoutCommandCaptions(), parent) {
    WriteLog(QStringLiteral("  [frm포장→Form_Load] Enter"));
    chk대기2접수 = new QCheckBox(QStringLiteral("포장 대기시 수락으로 처리"), this);
    if (auto* filters = qobject_cast<QHBoxLayout*>(static_cast<QVBoxLayout*>(layout())->itemAt(1)->layout()))
        filters->insertWidget(filters->count() - 1, chk대기2접수);
    connect(chk대기2접수, &QCheckBox::clicked, this,
            [](bool on) { kTOTakeToAccept.write(on ? 1 : 0); });
    Func_ReadSkin();
    connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
}

bool frm포장::Func_ReadSkin() {
    const auto& columns = TakeoutColumns();
    SPR->clearRows();
    SPR->setMaxCols(TakeoutCol::Count);
    SPR->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font = SPR->font();
    font.setPointSize(9);
    SPR->setFont(font);
    SPR->horizontalHeader()->setFont(font);
    SPR->verticalHeader()->setFont(font);
    SPR->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SPR->verticalHeader()->setDefaultSectionSize(35);
    SPR->horizontalHeader()->setFixedHeight(20);
    SPR->setColumnHidden(TakeoutCol::Num - 1, true);
    SPR->verticalHeader()->setFixedWidth(columns[0].width);
    for (int c = 1; c <= TakeoutCol::Count; ++c) {
        if (c >= 2) SPR->setColumnHeading(c, columns[c].heading);
        SPR->setColumnWidth(c - 1, columns[c].width);
        SpreadSetColumn(SPR, c, columns[c].kind);
        SPR->setColumnLocked(c, true);
    }
    스프레드_색상초기화41_F(SPR);
    // Tips: only the menu column, one "▣" item per line.
    SPR->setCellTips([this](int col, int row) {
        return col == TakeoutCol::Menu ? MenuTip(SPR->text(col, row)) : QString();
    });
    SPR->setStyleSheet(SPR->styleSheet() +
                       QStringLiteral(" QToolTip { color: rgb(0, 0, 128); background: rgb(255, 255, 0); "
                                      "font-size: 13pt; font-weight: normal; font-style: normal; }"));
    return true;
}

BoardRow frm포장::formatRow(const QString& record, const QStringList& previous) {
    return FormatTakeoutRow(record, TOPersonYN, previous.value(TakeoutCol::Persons - 1));
}

void frm포장::readSettingsReply(const QString& reply) {
    QString yn;
    if (ReadNamedField(reply, QStringLiteral("TOPersonYN"), yn)) TOPersonYN = yn;
}

void frm포장::applyColumnSwitches() {
    const bool show = chk약속일시사용->isChecked();
    SPR->setColumnHidden(TakeoutCol::Ordered - 1, !show);
    SPR->setColumnHidden(TakeoutCol::Promised - 1, !show);
}

bool frm포장::버튼_활성화() {
    if (g_Shell.g_OptDevA) return true;
    for (int i = 3; i <= 9; ++i) CMD[i]->setEnabled(false);
    const int row = SPR->activeRow();
    if (row < 1) return true;
    const std::array<bool, 7> on = TakeoutCommandsFor(SPR->text(TakeoutCol::State, row));
    for (int i = 0; i < 7; ++i)
        if (on[i]) CMD[i + 3]->setEnabled(true);
    return true;
}

void frm포장::SPR_Click(int col, int row) {
    if (row < 1 || row > SPR->maxRows() || col < 1 || col > SPR->maxCols()) return;
    SPR->setActiveRow(row);
    버튼_활성화();
}

void frm포장::firstActivation() {
    chk대기2접수->setChecked(kTOTakeToAccept.read() == 1);
    CMD_Click(0);
    Timer_Refresh->start();
}

void frm포장::runCommand(int index) {
    switch (index) {
    case 2: OpenTakeoutManualEntry(this); break;
    default: break;
    }
}

namespace {
const WindowRegistration kTakeoutWindow(WindowEntryFor<frm포장>(1, QStringLiteral("frm포장"), QStringLiteral("[ 포 장 ]"),
                                                       TopButtonColour::Board));
}  // namespace
