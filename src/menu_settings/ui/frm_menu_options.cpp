/*
 * Lets staff edit the five option groups of one menu item, each in its own panel with a
 * required-or-optional choice, a title, a minimum and a grid of names and prices. The panels start
 * blank; the first activation parses the texts the opener left in m_OptionMenu, shows them and
 * keeps a copy in m_shown. Applying reads the panels back, has each group written against that
 * copy, and hands texts and elements out through the result pointers. The opener therefore sets
 * the inputs and the pointers before the dialog is shown.
 */
#include "menu_settings/ui/frm_menu_options.h"

#include "common/log.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/ui_font.h"
#include "menu_settings/ui/menu_dialog_frame.h"
#include "menu_settings/ui/window_frame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QFrame>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>

namespace {

const QString kOptionsObject = QStringLiteral("frm메뉴설정_옵션메뉴");

// Panels "선택 1" to "선택 3" on the upper row, "선택 4" and "선택 5" below, the notes and
// "적 용 하 기" beside them.
QPoint OptionPanelOrigin(int k) { return {10 + (k % 3) * 328, 50 + (k / 3) * 288}; }

// Tells whether the focus lies in a grid or in one of its descendants. The walk up the parents is
// needed because an open cell editor holds the focus itself, and that is a child widget, not the
// Grid. A null widget gives false.
bool OptionsInsideGrid(QWidget* w) {
    for (; w; w = w->parentWidget())
        if (qobject_cast<Grid*>(w)) return true;
    return false;
}

}  // namespace

frm메뉴설정_옵션메뉴::frm메뉴설정_옵션메뉴(QWidget* parent)
    : ModalForm(kOptionsObject, QStringLiteral("옵션메뉴 수정"), parent) {
    traceActivations();
    Form_Load();
}

void frm메뉴설정_옵션메뉴::buildControls() {
    setFont(NanumFont(9));
    lblTitle = new QLabel(QStringLiteral("옵션메뉴 수정"), this);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setGeometry(16, 8, 400, 34);
    lblTitle->setFont(NanumFont(16, true));
    lblTerminate = MakeMenuDialogClose(this, 940, 60, 45);

    for (int k = 0; k < 5; ++k) {
        const QPoint o = OptionPanelOrigin(k);
        auto* panel = new QFrame(this);
        panel->setObjectName(QStringLiteral("fraOption"));
        panel->setGeometry(o.x(), o.y(), 320, 282);
        panel->setStyleSheet(QStringLiteral("QFrame#fraOption { background: white; border: 1px solid rgb(200, 204, 212); }"));
        auto* caption = new QLabel(QStringLiteral("선택 %1").arg(k + 1), panel);
        caption->setGeometry(8, 4, 60, 24);
        caption->setFont(NanumFont(10, true));
        // The two radio buttons of a panel form their own group, so a choice in one panel leaves
        // the other four alone.
        auto* pair = new QButtonGroup(panel);
        선택_필수사용[k] = new QRadioButton(QStringLiteral("필수사용"), panel);
        선택_필수사용[k]->setObjectName(QStringLiteral("선택_필수사용"));
        선택_필수사용[k]->setGeometry(120, 4, 90, 24);
        선택_사용[k] = new QRadioButton(QStringLiteral("사용"), panel);
        선택_사용[k]->setObjectName(QStringLiteral("선택_사용"));
        선택_사용[k]->setGeometry(220, 4, 80, 24);
        pair->addButton(선택_필수사용[k]);
        pair->addButton(선택_사용[k]);
        auto* titleLabel = new QLabel(QStringLiteral("선택 타이틀"), panel);
        titleLabel->setGeometry(8, 32, 70, 24);
        선택_타이틀[k] = new QLineEdit(panel);
        선택_타이틀[k]->setObjectName(QStringLiteral("선택_타이틀"));
        선택_타이틀[k]->setGeometry(78, 32, 130, 24);
        auto* minLabel = new QLabel(QStringLiteral("최소선택"), panel);
        minLabel->setGeometry(214, 32, 52, 24);
        선택_최소갯수[k] = new QLineEdit(panel);
        선택_최소갯수[k]->setObjectName(QStringLiteral("선택_최소갯수"));
        선택_최소갯수[k]->setGeometry(266, 32, 46, 24);
        선택_최소갯수[k]->setAlignment(Qt::AlignCenter);
        MenuL[k] = new Grid(panel);
        MenuL[k]->setObjectName(QStringLiteral("MenuL"));
        MenuL[k]->setGeometry(8, 62, 304, 214);
    }

    // Place 5 is the sixth cell of the three-by-two layout, free because the panels take 0 to 4: x
    // = 10 + 2 * 328 = 666, y = 50 + 1 * 288 = 338.
    const QPoint notes = OptionPanelOrigin(5);
    const char* const lines[3] = {"메뉴명, 가격은 빈 란에 직접 입력하면 됩니다.", "메뉴명이 없는 옵션은 저장되지 않습니다.",
                                  "선택 타이틀을 삭제하면 저장되지 않습니다."};
    for (int i = 0; i < 3; ++i) {
        auto* note = new QLabel(QString::fromUtf8(lines[i]), this);
        note->setObjectName(QStringLiteral("lblNote"));
        note->setGeometry(notes.x() + 6, notes.y() + 20 + i * 28, 310, 24);
    }
    CMD[0] = MakeMenuDialogButton(0, QStringLiteral("적 용 하 기"), this);
    CMD[0]->setGeometry(notes.x() + 20, notes.y() + 190, 280, 56);
    CMD[0]->setFont(NanumFont(14, true));
    QObject::connect(CMD[0], &PanelButton::clicked, this, [this](int i) { CMD_Click(i); });

    // Enter moves on from the plain fields, but inside an option grid the key is left to the grid
    // and its cell editor.
    new EnterAsTab(this, [](QWidget* focused) {
        return OptionsInsideGrid(focused) ? EnterAsTab::Rule::LeaveToControl : EnterAsTab::Rule::MoveOn;
    });
}

void frm메뉴설정_옵션메뉴::Form_Load() {
    WriteLog(QStringLiteral("  [frm메뉴설정_옵션메뉴→Form_Load] Enter"));
    PrepareMenuDialog(this, 1000, 630, 20, QStringLiteral("0412a.gif"));
    buildControls();
    Func_ReadSkin();
    // Blank groups give each grid its rows and each panel a checked radio button before the
    // opener's texts are read.
    for (int k = 0; k < 5; ++k) fillGroup(k, OptionGroupEdit{});
}

void frm메뉴설정_옵션메뉴::Func_ReadSkin() {
    picWait = MakeMenuDialogWait(this);
    for (Grid* g : MenuL) {
        // A new heading view forgets column widths: it comes first.
        g->setHeaderPaint(GridHeaderPaint::Solid);
        g->setMaxCols(2);
        g->setMaxRows(kOptionGridRows);
        g->verticalHeader()->setDefaultSectionSize(20);
        g->verticalHeader()->setFixedWidth(35);
        g->horizontalHeader()->setFixedHeight(20);
        g->setCornerHeading(QStringLiteral("NO"));
        g->setColumnHeading(1, QStringLiteral("메뉴명"));
        g->setColumnHeading(2, QStringLiteral("가격"));
        g->setColumnWidth(0, 180);
        g->setColumnWidth(1, 70);
        SpreadSetColumn(g, 1, ColKind::EditCentre);
        SpreadSetColumn(g, 2, ColKind::AmountRight);
        스프레드_색상초기화7(g);
    }
}

void frm메뉴설정_옵션메뉴::fillGroup(int k, const OptionGroupEdit& group) {
    (group.required ? 선택_필수사용[k] : 선택_사용[k])->setChecked(true);
    선택_타이틀[k]->setText(group.title);
    선택_최소갯수[k]->setText(group.minimum);
    Grid* g = MenuL[k];
    // Going through zero rows discards the previous contents, so a shorter group leaves no old
    // options beneath its own.
    g->setMaxRows(0);
    // Short groups are padded with blank rows for typing new options; a group longer than
    // kOptionGridRows gets one row per option.
    g->setMaxRows(std::max<int>(kOptionGridRows, int(group.options.size())));
    for (int i = 0; i < group.options.size(); ++i) {
        g->setText(1, i + 1, group.options[i].name);
        g->setText(2, i + 1, group.options[i].price);
        if (k == 4) WriteLog(QStringLiteral("6-5 ... j:") + QString::number(3 + 2 * i));
    }
}

// Collects the rows as they stand, blank ones included, so the list has as many entries as the
// grid has rows.
OptionGroupEdit frm메뉴설정_옵션메뉴::groupOf(int k) const {
    OptionGroupEdit group;
    group.required = 선택_필수사용[k]->isChecked();
    group.title = 선택_타이틀[k]->text();
    group.minimum = 선택_최소갯수[k]->text();
    const Grid* g = MenuL[k];
    for (int row = 1; row <= g->maxRows(); ++row) group.options.append({g->text(1, row), g->text(2, row)});
    return group;
}

void frm메뉴설정_옵션메뉴::firstActivation() {
    for (int k = 0; k < 5; ++k) {
        // m_shown must hold what fillGroup is given: CMD_Click passes it to WriteOptionGroup
        // beside the panel's present state.
        m_shown[k] = ReadOptionGroupText(m_OptionMenu[k], m_WrittenOptions[k]);
        fillGroup(k, m_shown[k]);
    }
    QCoreApplication::processEvents();
    선택_타이틀[0]->setFocus();
}

void frm메뉴설정_옵션메뉴::CMD_Click(int Index) {
    if (Index != 0) return;
    if (!CMD[0]->isEnabled()) {
        WriteLog(kOptionsObject + QStringLiteral("→CMD_Click Disabled ... Quit"));
        return;
    }
    // A cell still being typed in counts as typed.
    if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
    for (int k = 0; k < 5; ++k) {
        OptionGroupWrite group = WriteOptionGroup(groupOf(k), m_shown[k]);
        // The results are copied out before the two moves below, which leave group.text and
        // group.written without dependable contents.
        if (m_resultGroups) (*m_resultGroups)[k] = group.text;
        if (m_resultWritten) (*m_resultWritten)[k] = group.written;
        m_OptionMenu[k] = std::move(group.text);
        m_WrittenOptions[k] = std::move(group.written);
    }
    // Set before the dialog ends, so that a reject() arriving afterwards cannot turn the kind 1
    // back into 0.
    m_applied = true;
    if (m_resultKind) *m_resultKind = 1;
    accept();
    QCoreApplication::processEvents();
}

void frm메뉴설정_옵션메뉴::lblTerminate_Click() { reject(); }

void frm메뉴설정_옵션메뉴::reject() {
    // Esc and the window manager end the dialog like the close mark: nothing applied.
    if (!m_applied && m_resultKind) *m_resultKind = 0;
    QDialog::reject();
}
