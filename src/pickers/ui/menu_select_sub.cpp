/*
 * Holds the dialogs that turn one menu item into a selection line. MenuItemDialog carries the
 * layout, count, countdown and closing; one subclass works by count alone, the other adds five
 * option columns. The caller sets m_메뉴IDX, and the first show fills the fields from that catalogue
 * row. From then on a change of count or option runs the subclass's 금액합계, which reads the widgets,
 * rebuilds the total and the line in m_SELECTED and settles whether confirming is allowed. The
 * caller takes the line only after a confirmed close.
 */
#include "pickers/ui/menu_select_sub.h"

#include "catalogue/catalogue_tables.h"
#include "common/message_box.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "common/timing.h"
#include "common/ui/click_label.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "pickers/menu_selection.h"
#include "pickers/ui/menu_picker_art.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>

namespace {

QLabel* subLabel(QWidget* parent, const QRect& place, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    return PickerLabel(parent, place, align);
}

// paintConfirm removes exactly these texts from the button's style sheet, so the first style of
// the button has to use them as well.
const QString kConfirmWhite = QStringLiteral("color: #FFFFFF;");
const QString kConfirmSilver = QStringLiteral("color: #C0C0C0;");

}  // namespace

// Places the common widgets for the count dialog; frmMenuSelectSubB moves them afterwards. Filling
// waits for the first show, when the caller has set the row and a virtual call reaches the
// subclass, which it would not do from here. The countdown already runs from construction, on this
// dialog's own deadline.
MenuItemDialog::MenuItemDialog(const QSize& size, const QString& skinPicture, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setFixedSize(size);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* background = subLabel(this, rect());
    const QString skin = PickerSkinFile(skinPicture);
    const bool skinned = !skin.isEmpty() && !QPixmap(skin).isNull();
    if (skinned) {
        background->setPixmap(QPixmap(skin));
        background->setScaledContents(true);
    }

    메뉴사진 = subLabel(this, QRect(8, 27, 245, 163), Qt::AlignCenter);
    메뉴사진->setScaledContents(true);
    메뉴이름 = subLabel(this, QRect(270, 27, 360, 40));
    메뉴이름->setStyleSheet(QStringLiteral("font-size: 18pt; font-weight: bold;"));
    메뉴구성 = subLabel(this, QRect(270, 72, 360, 50), Qt::AlignLeft | Qt::AlignTop);
    메뉴구성->setObjectName(QStringLiteral("메뉴구성"));
    메뉴설명 = subLabel(this, QRect(270, 125, 360, 65), Qt::AlignLeft | Qt::AlignTop);
    for (QLabel* l : {메뉴이름, 메뉴구성, 메뉴설명}) l->setWordWrap(true);
    메뉴가격 = subLabel(this, QRect(8, 200, 245, 36), Qt::AlignCenter);
    메뉴가격->setStyleSheet(QStringLiteral("font-size: 16pt;"));

    SetNum_Add[0] = PickerClickLabel(this, QRect(160, 280, 80, 70), QStringLiteral("-"));
    SetNum = subLabel(this, QRect(245, 280, 155, 70), Qt::AlignCenter);
    SetNum->setStyleSheet(QStringLiteral("font-size: 24pt; font-weight: bold;"));
    SetNum_Add[1] = PickerClickLabel(this, QRect(405, 280, 80, 70), QStringLiteral("+"));
    // Index 0 is minus and 1 is plus; SetNum_Add_Click takes the direction from it.
    for (int i = 0; i < 2; ++i) {
        ClickLabel* b = SetNum_Add[i];
        b->setStyleSheet(QStringLiteral("font-size: 24pt; background: #CECECE; border-radius: 8px;"));
        connect(b, &ClickLabel::clicked, this, [this, i] { SetNum_Add_Click(i); });
        // The second press of a double click is one more step.
        connect(b, &ClickLabel::doubleClicked, this, [this, i] { SetNum_Add_Click(i); });
        connect(b, &ClickLabel::pressed, this, [this, i] { SetNum_Add_MouseDown(i); });
        connect(b, &ClickLabel::released, this, [this, i] { SetNum_Add_MouseUp(i); });
    }
    Total = subLabel(this, QRect(200, 380, 245, 60), Qt::AlignCenter);
    QFont totalFont(QStringLiteral("여기어때 잘난체"));
    totalFont.setPointSize(24);
    Total->setFont(totalFont);
    Total->setStyleSheet(QStringLiteral("color: red;"));
    ssp타이머 = subLabel(this, QRect(20, 520, 110, 50), Qt::AlignCenter);
    QFont timerFont(QStringLiteral("Mapo당인리발전소"));
    timerFont.setPointSize(16);
    ssp타이머->setFont(timerFont);
    ssp타이머->setStyleSheet(QStringLiteral("color: green;"));
    ssp타이머->setText(QStringLiteral("30초"));

    const QRect places[4] = {{150, 500, 160, 70}, {0, 260, 57, 295}, {746, 260, 57, 295}, {335, 500, 160, 70}};
    // The faces of cancel and confirm are on the skin picture; without it they get plain captions.
    const QString plain[4] = {QStringLiteral("취소"), QStringLiteral("◀"), QStringLiteral("▶"), QStringLiteral("확인")};
    for (int i = 0; i < 4; ++i) {
        ClickLabel* c = PickerClickLabel(this, places[i], skinned ? QString() : plain[i]);
        c->setObjectName(QStringLiteral("CmdLabel%1").arg(i));
        if (!skinned) c->setAutoFillBackground(true);
        CmdLabel[i] = c;
        connect(c, &ClickLabel::clicked, this, [this, i] { CmdLabel_Click(i); });
    }
    // These page the option groups; frmMenuSelectSubB shows them again.
    CmdLabel[1]->hide();
    CmdLabel[2]->hide();
    if (!skinned) {
        CmdLabel[0]->setStyleSheet(QStringLiteral("background: #7F8C8D; color: white; font-size: 16pt; border-radius: 8px;"));
        CmdLabel[3]->setStyleSheet(QStringLiteral("background: #2C3E50; font-size: 16pt; border-radius: 8px;") + kConfirmWhite);
    }

    FormRound(this, 20);
    m_idle.push();
    Timer3 = new QTimer(this);
    Timer3->setInterval(500);
    connect(Timer3, &QTimer::timeout, this, [this] { Timer3_Timer(); });
    Timer3->start();
    AutoIncrement = new QTimer(this);
    AutoIncrement->setInterval(50);
    connect(AutoIncrement, &QTimer::timeout, this, [this] { AutoIncrement_Timer(); });
}

void MenuItemDialog::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (!m_filled) Form_Activate();
}

// Fills the dialog once, so that a second show does not reset the count and choices. m_filled is
// set before the range test: a row outside the table leaves the fields blank and is not tried
// again. 금액합계 comes last because it reads the count, price and options from the widgets filled
// before it.
void MenuItemDialog::Form_Activate() {
    if (m_filled) return;
    m_filled = true;
    const MenuTable& table = g_Catalogue.g_MenuTable;
    const int row = ToNumber(m_메뉴IDX);
    if (row < 0 || row >= table.rowCount()) return;
    const MenuTable::Row& r = table.row(row);
    ShowItemPicture(메뉴사진, r[MenuTable::Num]);
    // The selection line is built from the title as stored, while the label shows what Written
    // returns for it.
    m_lineName = r[MenuTable::Title];
    메뉴이름->setText(MenuTable::Written(r, MenuTable::Title));
    메뉴구성->setText(MenuTable::Written(r, MenuTable::InfoText1));
    메뉴설명->setText(MenuTable::Written(r, MenuTable::InfoText2));
    // This label is also the source of the unit price: 금액합계 reads the amount back from its text,
    // so the text must stay in a form that AmountOf can read.
    메뉴가격->setText(FormatThousands(AmountOf(r[MenuTable::Price])));
    SetNum->setText(QStringLiteral("1"));
    SetNum->setProperty("lowest", QStringLiteral("1"));
    fillExtra(r);
    금액합계();
}

// Colours the confirm caption white when confirming is allowed and silver when not. Both colour
// texts are removed before one is added, so the style sheet does not grow with each recalculation
// and the rest of it is kept.
void MenuItemDialog::paintConfirm() {
    QString style = CmdLabel[3]->styleSheet();
    style.remove(kConfirmWhite).remove(kConfirmSilver);
    CmdLabel[3]->setStyleSheet(style + (m_MinCountOK ? kConfirmWhite : kConfirmSilver));
}

// Steps the count and recalculates. Mouse clicks and the repeat timer both come through here, so
// the m_closing test also stops a held button while the dialog closes.
void MenuItemDialog::SetNum_Add_Click(int index) {
    if (m_closing) return;
    m_idle.push();
    const int n = ToNumber(SetNum->text());
    // The floor is kept as a property on the count label and is at least 1, whatever the property
    // holds.
    const int lowest = std::max(1, ToNumber(SetNum->property("lowest")));
    SetNum->setText(QString::number(SteppedCount(n, index == 0 ? -1 : +1, lowest)));
    금액합계();
}

// Begins the repeat for a held button. The ticks are counted from zero for each press, so the
// initial wait applies anew; after it, 50 ms a tick makes 20 steps a second until the release
// stops the timer.
void MenuItemDialog::SetNum_Add_MouseDown(int index) {
    m_RepeatIndex = index;
    m_RepeatTicks = 0;
    AutoIncrement->start();
}

void MenuItemDialog::SetNum_Add_MouseUp(int) { AutoIncrement->stop(); }

void MenuItemDialog::AutoIncrement_Timer() {
    // The first repeated step comes with the sixth tick, about 300 ms after the press.
    if (m_RepeatTicks >= 5) SetNum_Add_Click(m_RepeatIndex);
    ++m_RepeatTicks;
}

void MenuItemDialog::Timer3_Timer() {
    if (m_closing) return;
    // Time has run out without a confirm, so the result is Rejected. m_closing is set first, which
    // turns away clicks that still arrive.
    if (m_idle.passed()) {
        m_closing = true;
        Timer3->stop();
        AutoIncrement->stop();
        done(QDialog::Rejected);
        return;
    }
    const QString caption = m_idle.caption();
    if (caption != m_timerCaption) {
        m_timerCaption = caption;
        ssp타이머->setText(caption);
    }
}

// Confirm differs from cancel only in the minimum check and in setting m_confirmed; it then falls
// through into the same closing.
void MenuItemDialog::CmdLabel_Click(int index) {
    if (m_closing || index < 0 || index >= int(CmdLabel.size())) return;
    ClickLabel* button = CmdLabel[index];
    button->setEnabled(false);
    switch (index) {
        case 3:
            // The confirm button stays clickable while its caption is silver, so the refusal
            // happens here, with a message, and the dialog stays open.
            if (!m_MinCountOK) {
                MsgBox(QStringLiteral("최소 선택 갯수를 확인하세요!"), MsgIcon::Information);
                break;
            }
            m_confirmed = true;
            [[fallthrough]];
        case 0:
            button->setEnabled(true);
            if (buttonsPushDeadline()) m_idle.push();
            closeOnce();
            return;
        // Both arrows do the same, because pageGroups switches between just two positions.
        case 1:
        case 2:
            pageGroups();
            break;
        default:
            break;
    }
    button->setEnabled(true);
    if (buttonsPushDeadline()) m_idle.push();
}

// Confirm, cancel and the idle close may meet inside the pause before closing (its waits
// deliver timer ticks and clicks): the first one closes, the others find the dialog closing.
void MenuItemDialog::closeOnce() {
    // Set before the wait, so that ticks and clicks delivered during it return at their own
    // m_closing test.
    m_closing = true;
    DelayMs(100);
    Timer3->stop();
    AutoIncrement->stop();
    done(m_confirmed ? QDialog::Accepted : QDialog::Rejected);
    QCoreApplication::processEvents();
}

// ---------------------------------------------------------------------------------------

frmMenuSelectSubA::frmMenuSelectSubA(QWidget* parent) : MenuItemDialog(QSize(645, 596), QStringLiteral("0504.gif"), parent) {
    setObjectName(QStringLiteral("frmMenuSelectSubA"));
}

// Without option groups there is no minimum to meet, so confirming is allowed at once and the line
// rests on name, count and unit price alone.
bool frmMenuSelectSubA::금액합계() {
    m_MinCountOK = true;
    const OptionLine line = BuildOptionLine(m_lineName, SetNum->text(), AmountOf(메뉴가격->text()), {}, {});
    Total->setText(FormatThousands(line.total));
    m_SELECTED = line.line;
    paintConfirm();
    return true;
}

// ---------------------------------------------------------------------------------------

frmMenuSelectSubB::frmMenuSelectSubB(QWidget* parent) : MenuItemDialog(QSize(805, 748), QStringLiteral("0505.gif"), parent) {
    setObjectName(QStringLiteral("frmMenuSelectSubB"));
    메뉴이름->setGeometry(270, 27, 500, 40);
    메뉴설명->setGeometry(270, 75, 500, 110);
    // The first info text is kept but lies outside the window.
    메뉴구성->setGeometry(900, 0, 10, 10);
    메뉴가격->setGeometry(8, 192, 245, 30);
    // The text set here lasts until fillExtra writes the number of used groups.
    lbl선택갯수 = subLabel(this, QRect(57, 228, 40, 28), Qt::AlignCenter);
    lbl선택갯수->setText(QStringLiteral("5"));
    lbl선택갯수->setStyleSheet(QStringLiteral("color: white; background: #2C3E50; border-radius: 6px;"));

    // The strip shows three of the five columns, 3 * 230 = 690 against a width of 689. It lies
    // between the arrows, which cover x 0 to 57 and 746 to 803, and it clips the columns that
    // pageGroups has moved out of view.
    picBack = new QWidget(this);
    picBack->setGeometry(57, 260, 689, 295);
    picBack->setStyleSheet(QStringLiteral("background: white;"));
    for (int i = 0; i < 5; ++i) {
        GroupColumn& g = groups[i];
        g.picList = new QWidget(picBack);
        g.picList->setObjectName(QStringLiteral("picList"));
        // As high as the strip that shows it, so its last option is not cut at the bottom.
        g.picList->setGeometry(230 * i, 0, 230, 295);
        g.AddMenu_Title = subLabel(g.picList, QRect(10, 10, 220, 25));
        g.AddMenu_Title->setStyleSheet(QStringLiteral("color: blue; font-weight: bold;"));
        g.AddMenu_Title->hide();
    }
    CmdLabel[1]->show();
    CmdLabel[2]->show();

    // New places for the widgets that the base constructor laid out for the smaller window.
    SetNum_Add[0]->setGeometry(200, 575, 70, 60);
    SetNum->setGeometry(275, 575, 150, 60);
    SetNum_Add[1]->setGeometry(430, 575, 70, 60);
    Total->setGeometry(520, 575, 240, 60);
    ssp타이머->setGeometry(20, 670, 110, 50);
    CmdLabel[0]->setGeometry(230, 665, 160, 70);
    CmdLabel[3]->setGeometry(415, 665, 160, 70);
}

void frmMenuSelectSubB::fillExtra(const MenuTable::Row& row) {
    std::array<QStringList, 5> written;
    const std::array<QString, 5> texts = CompactedGroupTexts(row, &written);
    lbl선택갯수->setText(QString::number(UsedGroupCount(row)));
    for (int i = 0; i < 5; ++i) Disp_AddMenu(texts, written, i);
}

// Rebuilds column i from its group text. Buttons, price labels and column.group.options share the
// index k, so the old widgets go before the new group is parsed. A group that is not shown leaves
// the lists empty, and 금액합계 then finds no choice in it.
void frmMenuSelectSubB::Disp_AddMenu(const std::array<QString, 5>& texts, const std::array<QStringList, 5>& written, int i) {
    GroupColumn& column = groups[i];
    qDeleteAll(column.options);
    qDeleteAll(column.AddMenu_Price);
    // qDeleteAll frees the widgets but leaves their pointers in the lists, so the lists have to be
    // cleared too.
    column.options.clear();
    column.AddMenu_Price.clear();
    delete column.exclusive;
    column.exclusive = nullptr;
    column.group = ParseOptionGroup(texts[i], written[i]);
    if (!column.group.shown) {
        column.AddMenu_Title->hide();
        return;
    }
    const MenuOptionGroup& g = column.group;
    column.AddMenu_Title->setText(g.heading(i));
    column.AddMenu_Title->show();
    if (g.single) {
        column.exclusive = new QButtonGroup(column.picList);
        column.exclusive->setExclusive(true);
    }
    for (int k = 0; k < g.options.size(); ++k) {
        QAbstractButton* b = g.single ? static_cast<QAbstractButton*>(new QRadioButton(column.picList))
                                      : static_cast<QAbstractButton*>(new QCheckBox(column.picList));
        // Row k starts at 40 + 40 * k, below the title: row 5 runs from 240 to 276 within the
        // column's 295.
        b->setGeometry(20, 40 + 40 * k, 126, 36);
        b->setText(g.options[k].shown);
        if (column.exclusive) column.exclusive->addButton(b, k);
        // A single choice starts with its first option, so it has an answer from the beginning.
        // setChecked does not emit clicked, so nothing is recalculated while the columns are half
        // built; Form_Activate does that at the end.
        if (g.single && k == 0) b->setChecked(true);
        b->show();
        // Choosing an option does not push the idle deadline.
        connect(b, &QAbstractButton::clicked, this, HandedOn(this, [this] { 금액합계(); }));
        column.options.append(b);
        ClickLabel* price = PickerClickLabel(column.picList, QRect(145, 40 + 40 * k, 81, 36),
                                       QStringLiteral("(+") + FormatThousands(g.options[k].price) + QLatin1Char(')'));
        connect(price, &ClickLabel::clicked, this, [this, i, k] { AddMenu_Price_Click(i, k); });
        price->show();
        column.AddMenu_Price.append(price);
    }
}

// A click on a price acts on the option beside it. It goes through click() because setChecked
// would not emit clicked, the signal that leads to 금액합계.
void frmMenuSelectSubB::AddMenu_Price_Click(int group, int k) {
    if (group < 0 || group >= 5 || k < 0 || k >= groups[group].options.size()) return;
    // A single choice stays chosen on a second click; a check box toggles.
    groups[group].options[k]->click();
}

// Gathers the choices and rebuilds the line. shown and choices get one entry for each column,
// unshown groups included, so equal positions belong together. Radio button 2 gives chosen 2 and
// an empty checked list; check boxes 0 and 3 give chosen -1 and checked 0, 3.
bool frmMenuSelectSubB::금액합계() {
    QList<MenuOptionGroup> shown;
    QList<GroupChoice> choices;
    for (const GroupColumn& column : groups) {
        shown.append(column.group);
        GroupChoice c;
        c.chosen = -1;
        for (int k = 0; k < column.options.size(); ++k) {
            if (!column.options[k]->isChecked()) continue;
            if (column.group.single) {
                if (c.chosen < 0) c.chosen = k;
            } else {
                c.checked.append(k);
            }
        }
        choices.append(c);
    }
    const OptionLine line = BuildOptionLine(m_lineName, SetNum->text(), AmountOf(메뉴가격->text()), shown, choices);
    // Decides both the colour paintConfirm gives the caption and whether CmdLabel_Click accepts a
    // confirm.
    m_MinCountOK = line.minimumMet;
    Total->setText(FormatThousands(line.total));
    m_SELECTED = line.line;
    paintConfirm();
    return true;
}

// Switches between columns 0 to 2 and columns 3 and 4. With neither of the last two groups shown,
// the first column stays at 0 and nothing moves.
void frmMenuSelectSubB::pageGroups() {
    QWidget* first = groups[0].picList;
    if (first->x() == -690)
        first->move(0, first->y());
    else if (groups[3].group.shown || groups[4].group.shown)
        first->move(-690, first->y());
    // Each column goes to the right edge of the one before it, so the loop must run upwards. With
    // the first at -690, the others stand at -460, -230, 0 and 230, which brings columns 3 and 4
    // into view.
    for (int k = 1; k < 5; ++k)
        groups[k].picList->move(groups[k - 1].picList->x() + groups[k - 1].picList->width(), groups[k].picList->y());
}
