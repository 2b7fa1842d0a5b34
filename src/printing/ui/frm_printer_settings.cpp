/*
 * Builds the printer settings window and moves values between its controls, the settings file and
 * the global printer settings. The constructor creates the controls and fills their lists; the
 * first activation then loads g_Printer into them, which needs filled lists because most
 * selections go by index. A save reads the controls into a PrinterSettingsEdit and writes that as
 * one section, after which the save and test print commands reload the globals and then the
 * controls. m_Loading is on during construction and those loads, which keeps the printer choice
 * lists from being rebuilt out of half-set names. Footers are wrapped again when their boxes lose
 * the focus.
 */
#include "printing/ui/frm_printer_settings.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/settings_store.h"
#include "common/ui/command_button.h"
#include "common/ui/number_box.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_effects.h"
#include "common/ui/window_table.h"
#include "printing/printer_settings.h"
#include "printing/printer_settings_edit.h"
#include "printing/slip_outputs.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTextCursor>

#include <stdexcept>

namespace {

const QString kPrinterWindowName = QStringLiteral("frmO프린터설정");
const QString kPrinterBlue = QStringLiteral("rgb(0,141,238)");

// A value the control cannot show (a port beyond COM20, a size option that does not exist).
struct PrinterControlRange {
    // The load step that was running, handed to LogError so that the log line tells which group of
    // settings held the bad value.
    int erl;
};

// The parent owns the label through Qt's object tree, so neither this helper nor its callers
// delete it. The same holds for the other widgets built by the helpers below.
QLabel* printerCaption(QWidget* parent, const QRect& place, const QString& text,
                       Qt::Alignment align = Qt::AlignVCenter | Qt::AlignLeft) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(align);
    return l;
}

QLabel* printerHeading(QWidget* parent, const QRect& place, const QString& text) {
    QLabel* l = printerCaption(parent, place, text);
    l->setStyleSheet(QStringLiteral("background: rgb(64,84,120); color: white; padding-left: 10px; font-weight: bold;"));
    return l;
}

QComboBox* printerList(QWidget* parent, const QRect& place, const QString& name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setGeometry(place);
    return c;
}

// An option group: its caption, then its options side by side in a frame of their own, so
// that exactly one of them is on.
QList<QRadioButton*> printerOptions(QWidget* parent, const QRect& place, const QString& caption, int captionWidth,
                                    const QStringList& items, const QList<int>& widths, const QString& name) {
    auto* frame = new QFrame(parent);
    frame->setGeometry(place);
    printerCaption(frame, QRect(0, 0, captionWidth, place.height()), caption);
    QList<QRadioButton*> options;
    int x = captionWidth;
    for (int i = 0; i < items.size(); ++i) {
        auto* o = new QRadioButton(items[i], frame);
        o->setObjectName(name + QString::number(i));
        // With a caption width of 82 and widths {100, 100} the options start at x 82 and 182. An
        // option without a width of its own takes 90.
        o->setGeometry(x, 0, widths.value(i, 90), place.height());
        x += widths.value(i, 90);
        options.append(o);
    }
    // No option is switched on yet. Until setOptionOn does so, optionOn reads the group as 0.
    return options;
}

QCheckBox* printerCheck(QWidget* parent, const QRect& place, const QString& caption, const QString& name) {
    auto* c = new QCheckBox(caption, parent);
    c->setObjectName(name);
    c->setGeometry(place);
    return c;
}

// The explanation panels: a white face with round corners in a blue frame.
QFrame* printerPanel(QWidget* parent, const QRect& place, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(place);
    // The border is bound to the object name, which keeps it off the labels inside: QLabel is
    // itself a QFrame and would match a rule for that class. The name set above and the one in the
    // sheet must therefore be the same string.
    f->setStyleSheet(QStringLiteral("#%1 { background: white; border: 3px solid %2; border-radius: 5px; }"
                                    " QLabel { border: none; background: transparent; }")
                         .arg(name, kPrinterBlue));
    return f;
}

// One slip's group: its frame and heading, and its two printer choice lists "출력1", "출력2".
QFrame* slipGroup(QWidget* parent, const QRect& place, const QString& name, const QString& heading,
                  std::array<QComboBox*, 2>& printers, const QString& listName) {
    auto* group = new QFrame(parent);
    group->setObjectName(name);
    group->setGeometry(place);
    group->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid rgb(200,204,212); }").arg(name));
    printerHeading(group, QRect(0, 0, place.width(), 30), heading);
    for (int n = 0; n < 2; ++n) {
        // The second pair sits 190 pixels to the right of the first: its caption at 200 and its
        // list at 246.
        printerCaption(group, QRect(10 + n * 190, 38, 44, 28), QStringLiteral("출력") + QString::number(n + 1));
        printers[n] = printerList(group, QRect(56 + n * 190, 38, 130, 28), listName + QString::number(n));
    }
    return group;
}

// A footer box with its caption 꼬/리/말 and the hint below it.
QPlainTextEdit* footerBox(QWidget* group, int top, int height, const QString& name) {
    printerCaption(group, QRect(10, top, 30, height), QStringLiteral("꼬\n리\n말"), Qt::AlignCenter);
    auto* box = new QPlainTextEdit(group);
    box->setObjectName(name);
    box->setGeometry(44, top, 420, height);
    printerCaption(group, QRect(44, top + height + 1, 420, 24), QStringLiteral("(줄 바꿈은 엔터를 입력하세요.)"));
    return box;
}

QString printerButtonSheet() {
    return QStringLiteral("QPushButton { color: white; background: %1; border: 3px solid %1; border-radius: 3px; }"
                          " QPushButton:pressed { color: %1; background: white; }")
        .arg(kPrinterBlue);
}

// The index of the first option that is on, 0 when none is.
int optionOn(const QList<QRadioButton*>& options) {
    for (int i = 0; i < options.size(); ++i)
        if (options[i]->isChecked()) return i;
    return 0;
}

// Throws rather than picking a nearby option, so an impossible stored value ends the load and is
// logged. Checking one option switches off the others in its frame.
void setOptionOn(const QList<QRadioButton*>& options, int index, int erl) {
    if (index < 0 || index >= options.size()) throw PrinterControlRange{erl};
    options[index]->setChecked(true);
}

// Index -1 is accepted and leaves the list blank; a stored copy count of 0 arrives here as -1.
void selectItem(QComboBox* list, int index, int erl) {
    if (index < -1 || index >= list->count()) throw PrinterControlRange{erl};
    list->setCurrentIndex(index);
}

// Item 0, then the first item that is exactly the text, if any.
void selectPrinterChoice(QComboBox* list, const QString& name) {
    // Chosen first so that a name missing from the list does not leave the earlier selection
    // standing. The comparison is exact, including case and spaces.
    list->setCurrentIndex(0);
    for (int i = 0; i < list->count(); ++i) {
        if (list->itemText(i) == name) {
            list->setCurrentIndex(i);
            return;
        }
    }
}

// clear() drops the selection along with the items, so callers note the shown text before this
// call if they need it and set the selection after it.
void fillPrinterChoices(QComboBox* list, const QStringList& items) {
    list->clear();
    list->addItems(items);
}

// The multi-line boxes hold bare line feeds; the settings and the wrap work on CR LF.
QString footerOf(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// The counterpart of footerOf: "A\r\nB" is shown as "A\nB" and read back as "A\r\nB". A bare line
// feed in the stored text also comes back as CR LF.
void setFooter(QPlainTextEdit* box, const QString& text) {
    box->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

}  // namespace

frmO프린터설정::frmO프린터설정(QWidget* parent) : ChildForm(kPrinterWindowName, QStringLiteral("프린터설정"), parent) {
    // Stays on until firstActivation has loaded the values. A name box losing the focus before
    // then must not refill the choice lists.
    m_Loading = true;
    WriteLog(QStringLiteral("  [") + kPrinterWindowName + QStringLiteral("→Form_Load] Enter"));
    m_title->hide();
    setStyleSheet(QStringLiteral("#frmO프린터설정 { background: rgb(238,240,244); }"));
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSizeF(9.75);
    setFont(font);

    // The printer slots.
    printerHeading(this, QRect(10, 10, 392, 30), QStringLiteral("프린터 설정"));
    printerCaption(this, QRect(48, 46, 120, 22), QStringLiteral("이     름"), Qt::AlignCenter);
    printerCaption(this, QRect(174, 46, 96, 22), QStringLiteral("포     트"), Qt::AlignCenter);
    printerCaption(this, QRect(276, 46, 96, 22), QStringLiteral("통신속도"), Qt::AlignCenter);
    for (int n = 0; n < 5; ++n) {
        const int y = 72 + n * 32;
        printerCaption(this, QRect(14, y, 28, 28), QString::number(n + 1), Qt::AlignCenter);
        프린터_이름[n] = new QLineEdit(this);
        프린터_이름[n]->setObjectName(QStringLiteral("프린터_이름%1").arg(n));
        프린터_이름[n]->setGeometry(48, y, 120, 28);
        // The filter notices when this box loses the focus and rebuilds the printer choice lists
        // from the names typed so far.
        프린터_이름[n]->installEventFilter(this);
        프린터_포트[n] = printerList(this, QRect(174, y, 96, 28), QStringLiteral("프린터_포트%1").arg(n));
        프린터_통신속도[n] = printerList(this, QRect(276, y, 96, 28), QStringLiteral("프린터_통신속도%1").arg(n));
        printerCaption(this, QRect(376, y, 30, 28), QStringLiteral("bps"));
    }
    printerCaption(this, QRect(14, 238, 80, 34), QStringLiteral("출력 딜레이"));
    출력딜레이 = new QLineEdit(this);
    출력딜레이->setObjectName(QStringLiteral("출력딜레이"));
    출력딜레이->setGeometry(96, 241, 50, 28);
    // Seconds after each print: a number, which the save takes to 1 when it is not 1 to 10.
    MakeNumberBox(출력딜레이, QStringLiteral("출력 딜레이"));
    printerCaption(this, QRect(150, 238, 20, 34), QStringLiteral("초"));

    // The kitchen order sheet.
    QFrame* sheet = slipGroup(this, QRect(412, 10, 600, 388), QStringLiteral("주문서설정"), QStringLiteral("주문서 설정"),
                              주문서_프린터이름, QStringLiteral("주문서_프린터이름"));
    // The position of a caption is the stored timing: under SlipTriggersFor, 0 queues the sheet at
    // Waiting and 1 at Accepted. Reordering the captions would change what saved settings mean.
    const QStringList timings{QStringLiteral("주문접수시"), QStringLiteral("주문수락시")};
    주문서_출력타이밍 = printerOptions(sheet, QRect(10, 72, 290, 28), QStringLiteral("출력타이밍"), 82, timings, {100, 100},
                                 QStringLiteral("주문서_출력타이밍"));
    printerCaption(sheet, QRect(310, 72, 46, 28), QStringLiteral("출력수"));
    주문서_출력수 = printerList(sheet, QRect(356, 72, 70, 28), QStringLiteral("주문서_출력수"));
    printerCaption(sheet, QRect(440, 72, 60, 28), QStringLiteral("상단여백"));
    주문서_상단여백 = printerList(sheet, QRect(502, 72, 80, 28), QStringLiteral("주문서_상단여백"));
    // Shared by five option groups, whose option index is the value that is loaded and saved.
    // Their order is therefore part of the settings' meaning, not only of the layout.
    const QStringList sizes{QStringLiteral("보통"), QStringLiteral("세로확대"), QStringLiteral("가로세로확대")};
    // The caption's 82 plus 64 + 88 + 112 fills the 346 pixel frame exactly. A wider option needs
    // a wider frame, or its neighbour is cut off.
    const QList<int> sizeWidths{64, 88, 112};
    주문서_주문번호_글자크기 = printerOptions(sheet, QRect(10, 106, 346, 28), QStringLiteral("주문번호"), 82, sizes, sizeWidths,
                                   QStringLiteral("주문서_주문번호_글자크기"));
    주문서_주문내역_글자크기 = printerOptions(sheet, QRect(10, 138, 346, 28), QStringLiteral("주문내역"), 82, sizes, sizeWidths,
                                   QStringLiteral("주문서_주문내역_글자크기"));
    주문서_테이블번호_글자크기 = printerOptions(sheet, QRect(10, 170, 346, 28), QStringLiteral("테이블번호"), 82, sizes,
                                    sizeWidths, QStringLiteral("주문서_테이블번호_글자크기"));
    주문서_테이블_전각문자 = printerCheck(sheet, QRect(362, 106, 234, 28), QStringLiteral("테이블명 3x2 확대 사용"),
                                 QStringLiteral("주문서_테이블_전각문자"));
    주문서_메뉴가격표시 = printerCheck(sheet, QRect(362, 138, 234, 28), QStringLiteral("메뉴가격 표시"),
                               QStringLiteral("주문서_메뉴가격표시"));
    주문서_중간커팅금지 = printerCheck(sheet, QRect(362, 170, 234, 28), QStringLiteral("주문서와 주문서 사이 커팅 안함"),
                               QStringLiteral("주문서_중간커팅금지"));
    주문서_낱장출력 = printerCheck(sheet, QRect(362, 202, 234, 28), QStringLiteral("주문상품 마다 낱장 출력"),
                             QStringLiteral("주문서_낱장출력"));
    주문서_꼬리말_출력 = printerCheck(sheet, QRect(10, 236, 100, 28), QStringLiteral("꼬리말 출력"),
                               QStringLiteral("주문서_꼬리말_출력"));
    // Narrower first option than above: 80 + 60 + 88 + 112 makes the 340 pixels of the footer size
    // frames.
    const QList<int> footerSizeWidths{60, 88, 112};
    주문서_꼬리말_글자크기 = printerOptions(sheet, QRect(120, 236, 340, 28), QStringLiteral("글자크기 >"), 80, sizes,
                                 footerSizeWidths, QStringLiteral("주문서_꼬리말_글자크기"));
    주문서_꼬리말 = footerBox(sheet, 268, 92, QStringLiteral("주문서_꼬리말"));

    // The bill.
    QFrame* bill = slipGroup(this, QRect(412, 404, 600, 242), QStringLiteral("계산서설정"), QStringLiteral("계산서 설정"),
                             계산서_프린터이름, QStringLiteral("계산서_프린터이름"));
    // For the bill, index 0 stands for acceptance and 1 for ready, one step later than the same
    // index means for the kitchen sheet.
    계산서_출력타이밍 = printerOptions(bill, QRect(10, 72, 290, 28), QStringLiteral("출력타이밍"), 82,
                                 {QStringLiteral("주문수락시"), QStringLiteral("준비완료시")}, {100, 100},
                                 QStringLiteral("계산서_출력타이밍"));
    // Two sizes only, so a stored 2 makes setOptionOn throw. Load_설정 sets this group last, so the
    // other controls already show their values by then.
    계산서_주문내역_글자크기 = printerOptions(bill, QRect(310, 72, 280, 28), QStringLiteral("주문내역"), 70,
                                   {QStringLiteral("보통"), QStringLiteral("세로확대")}, {70, 100},
                                   QStringLiteral("계산서_주문내역_글자크기"));
    계산서_꼬리말_출력 = printerCheck(bill, QRect(10, 104, 100, 28), QStringLiteral("꼬리말 출력"),
                               QStringLiteral("계산서_꼬리말_출력"));
    계산서_꼬리말_글자크기 = printerOptions(bill, QRect(120, 104, 340, 28), QStringLiteral("글자크기 >"), 80, sizes,
                                 footerSizeWidths, QStringLiteral("계산서_꼬리말_글자크기"));
    계산서_꼬리말 = footerBox(bill, 136, 80, QStringLiteral("계산서_꼬리말"));

    // Footers are laid out in the receipt printer's fixed columns.
    QFont fixed(QStringLiteral("나눔고딕코딩"));
    // If the named font is not installed, the hint steers Qt to another monospaced one; with
    // proportional letters the columns on screen would not match the paper.
    fixed.setStyleHint(QFont::Monospace);
    fixed.setPointSizeF(9.75);
    for (QPlainTextEdit* box : {주문서_꼬리말, 계산서_꼬리말}) {
        box->setFont(fixed);
        // Without soft wrapping, each line break on screen is a real one in the text, so the box
        // shows the breaks that will be saved.
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        box->installEventFilter(this);
    }

    // The commands.
    const QString captions[4] = {QStringLiteral("저 장"), QStringLiteral("출력 테스트"), QStringLiteral("확 인"),
                                 QStringLiteral("확 인")};
    // Each place below is relative to its owner. Buttons 2 and 3 belong to the slip groups and
    // stand right of the footer boxes, which end at 44 + 420 = 464.
    QWidget* owners[4] = {this, this, sheet, bill};
    const QRect places[4] = {QRect(200, 238, 96, 36), QRect(304, 238, 98, 36), QRect(474, 268, 80, 40),
                             QRect(474, 136, 80, 40)};
    for (int i = 0; i < 4; ++i) {
        auto* b = new QPushButton(captions[i], owners[i]);
        b->setObjectName(QStringLiteral("CMD%1").arg(i));
        b->setGeometry(places[i]);
        b->setStyleSheet(printerButtonSheet());
        // The index is captured by value because the handler runs long after this loop has ended.
        QObject::connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
        // The position in CMD has to equal the number given to CMD_Click, which looks its button
        // up by that number.
        CMD.append(b);
    }
    // clicked is sent for a user's choice but not for setChecked, so loading a size does not start
    // a wrap from here. The bill's size options need no such connection, since its wrap width does
    // not depend on them.
    for (QRadioButton* o : 주문서_꼬리말_글자크기)
        QObject::connect(o, &QRadioButton::clicked, this, HandedOn(this, [this] { 주문서_꼬리말_자동줄바꿈(); }));

    // The two explanation panels.
    QFrame* how = printerPanel(this, QRect(10, 284, 392, 214), QStringLiteral("ssF0"));
    printerCaption(how, QRect(12, 8, 368, 24), QStringLiteral("◀ 설정 방법"))->setStyleSheet(QStringLiteral("font-weight: bold;"));
    const QString pairs[5][2] = {{QStringLiteral("이     름"), QStringLiteral("임의 지정 (주방, 카운터 등)")},
                                 {QStringLiteral("포     트"), QStringLiteral("프린터가 연결된 COM 포트 지정")},
                                 {QStringLiteral("통신속도"), QStringLiteral("연결된 프린터 통신속도 선택")},
                                 {QStringLiteral("주문서 옵션 설정"), QStringLiteral("주문서 양식 선택")},
                                 {QStringLiteral("계산서 출력 설정"), QStringLiteral("계산서 꼬리말 및 출력 옵션 선택")}};
    for (int i = 0; i < 5; ++i) {
        printerCaption(how, QRect(16, 36 + i * 28, 120, 26), pairs[i][0]);
        printerCaption(how, QRect(140, 36 + i * 28, 240, 26), pairs[i][1]);
    }
    printerCaption(how, QRect(16, 180, 364, 26), QStringLiteral("연결된 프린터 댓수만큼 설정"));
    QFrame* perItem = printerPanel(this, QRect(10, 506, 392, 140), QStringLiteral("ssF1"));
    printerCaption(perItem, QRect(12, 8, 368, 24), QStringLiteral("◀ 상품별 주문서 출력 설정"))
        ->setStyleSheet(QStringLiteral("font-weight: bold;"));
    QLabel* example = printerCaption(perItem, QRect(16, 36, 364, 48),
                                     QStringLiteral("예) 상품설정 → 짜장면 → 미리 설정된 프린터 이름 선택 (최대 3가지)"));
    example->setWordWrap(true);
    QLabel* where = printerCaption(perItem, QRect(16, 86, 364, 48),
                                   QStringLiteral("상품설정에서 각 상품별로 프린터 이름을 설정하면 됩니다."));
    where->setWordWrap(true);

    // The lists.
    for (int n = 0; n < 5; ++n) {
        // With this entry at 0, the index equals the port number: COM3 is item 3. Load_설정 passes
        // the stored port straight in as the index, so nothing may be inserted before or between
        // the ports.
        프린터_포트[n]->addItem(QStringLiteral("없음"));
        for (int k = 1; k <= 20; ++k) 프린터_포트[n]->addItem(QStringLiteral("COM") + QString::number(k));
        프린터_포트[n]->setCurrentIndex(0);
        // The count matches the items just added: this one entry plus 20 ports. The speed list
        // below likewise passes 5 for its five speeds.
        ComboDisplayNo2(this, 프린터_포트[n], 21);
        for (const char* speed : {"9600", "19200", "38400", "57600", "115200"})
            프린터_통신속도[n]->addItem(QString::fromLatin1(speed));
        // The load finds a speed by its text, but readControls hands on its index. The order of
        // the speeds therefore has to agree with what PrinterSettingsEdit makes of speedIndex.
        프린터_통신속도[n]->setCurrentIndex(0);
        ComboDisplayNo2(this, 프린터_통신속도[n], 5);
    }
    // Built from the names in g_Printer, before the load runs: selectPrinterChoice can only pick a
    // name that is already in the list.
    const QStringList choices = PrinterChoiceItems(g_Printer.g_PrinterName, false);
    for (QComboBox* list : {주문서_프린터이름[0], 주문서_프린터이름[1], 계산서_프린터이름[0], 계산서_프린터이름[1]}) {
        fillPrinterChoices(list, choices);
        list->setCurrentIndex(0);
    }
    주문서_출력수->addItems({QStringLiteral("1장"), QStringLiteral("2장"), QStringLiteral("3장")});
    // A QComboBox selects its first item when an empty list is filled; -1 takes that back, so the
    // list stays blank until the load sets a value.
    주문서_출력수->setCurrentIndex(-1);
    주문서_상단여백->addItem(QStringLiteral("없음"));
    // The index is the number of lines, 0 to 5, and goes to and from the setting unshifted, unlike
    // the copies list, whose item 0 stands for one copy.
    for (int k = 1; k <= 5; ++k) 주문서_상단여백->addItem(QString::number(k) + QStringLiteral("줄"));
    주문서_상단여백->setCurrentIndex(-1);
}

// The load comes first because the sheet's wrap width depends on the loaded letter size. Its
// result is not needed here: after a bad value the window still opens, with the controls that were
// set before it.
void frmO프린터설정::firstActivation() {
    Load_설정();
    주문서_꼬리말_자동줄바꿈();
    계산서_꼬리말_자동줄바꿈();
    m_Loading = false;
}

// Copies g_Printer into the controls in a fixed order and stops at the first value a control
// cannot show. The controls before that one then hold the new values, the later ones keep what
// they showed, and the result is false.
bool frmO프린터설정::Load_설정() {
    const PrinterGlobals& g = g_Printer;
    int erl = 0;
    try {
        for (int n = 0; n < 5; ++n) {
            erl = 1;
            프린터_이름[n]->setText(g.g_PrinterName[n]);
            selectItem(프린터_포트[n], g.g_PrinterPort[n], erl);
            // A speed that is not in the list is no error: the list shows its first item, 9600,
            // and the next save stores that one.
            const int speed = 프린터_통신속도[n]->findText(QString::number(g.g_PrinterBaud[n]), Qt::MatchExactly);
            프린터_통신속도[n]->setCurrentIndex(speed < 0 ? 0 : speed);
        }
        erl = 2;
        출력딜레이->setText(QString::number(g.g_PrintDelay));
        erl = 3;
        // A printer name that is no longer among the choices shows as item 0 and does not stop the
        // load.
        for (int n = 0; n < 2; ++n) selectPrinterChoice(주문서_프린터이름[n], g.g_OrderSheetPrinter[n]);
        erl = 4;
        setOptionOn(주문서_출력타이밍, g.g_OrderSheetTiming, erl);
        // Copies count from 1 and items from 0, so 3 copies select item 2. A stored 4 gives index
        // 3, which equals the item count and throws; a stored 0 gives -1 and leaves the list
        // blank.
        selectItem(주문서_출력수, g.g_OrderSheetCopies - 1, erl);
        selectItem(주문서_상단여백, g.g_OrderSheetTopMargin, erl);
        주문서_테이블_전각문자->setChecked(g.g_OrderSheetTableWide);
        주문서_꼬리말_출력->setChecked(g.g_OrderSheetFooterOn);
        setOptionOn(주문서_꼬리말_글자크기, g.g_OrderSheetFooterFont, erl);
        setFooter(주문서_꼬리말, g.g_OrderSheetFooter);
        setOptionOn(주문서_주문내역_글자크기, g.g_OrderSheetItemFont, erl);
        주문서_메뉴가격표시->setChecked(g.g_OrderSheetShowPrice);
        주문서_중간커팅금지->setChecked(g.g_OrderSheetNoCut);
        setOptionOn(주문서_테이블번호_글자크기, g.g_OrderSheetTableFont, erl);
        setOptionOn(주문서_주문번호_글자크기, g.g_OrderSheetOrderNoFont, erl);
        주문서_낱장출력->setChecked(g.g_OrderSheetPerItem);
        erl = 5;
        for (int n = 0; n < 2; ++n) selectPrinterChoice(계산서_프린터이름[n], g.g_BillPrinter[n]);
        erl = 6;
        setOptionOn(계산서_출력타이밍, g.g_BillTiming, erl);
        계산서_꼬리말_출력->setChecked(g.g_BillFooterOn);
        setOptionOn(계산서_꼬리말_글자크기, g.g_BillFooterFont, erl);
        setFooter(계산서_꼬리말, g.g_BillFooter);
        setOptionOn(계산서_주문내역_글자크기, g.g_BillItemFont, erl);
    } catch (const PrinterControlRange& bad) {
        LogError(kPrinterWindowName, QStringLiteral("Load_설정"), bad.erl, 380, QStringLiteral("속성 값이 잘못되었습니다."));
        return false;
    }
    return true;
}

// Takes the controls as they stand and checks nothing. Save_설정 rules out -1 for ports and speeds
// beforehand, but the copies and top margin lists can still hand over -1 when nothing is selected.
PrinterSettingsEdit frmO프린터설정::readControls() const {
    PrinterSettingsEdit e;
    for (int n = 0; n < 5; ++n) {
        e.names[n] = 프린터_이름[n]->text();
        e.portIndex[n] = 프린터_포트[n]->currentIndex();
        e.speedIndex[n] = 프린터_통신속도[n]->currentIndex();
    }
    e.delayText = 출력딜레이->text();
    for (int n = 0; n < 2; ++n) {
        // A list without a selection gives an empty text, which is how a printer whose name was
        // removed reaches the settings.
        e.orderSheetPrinter[n] = 주문서_프린터이름[n]->currentText();
        e.billPrinter[n] = 계산서_프린터이름[n]->currentText();
    }
    e.orderSheetTiming = optionOn(주문서_출력타이밍);
    e.orderSheetCopiesIndex = 주문서_출력수->currentIndex();
    e.orderSheetTopMarginIndex = 주문서_상단여백->currentIndex();
    e.orderSheetTableWide = 주문서_테이블_전각문자->isChecked();
    e.orderSheetFooterOn = 주문서_꼬리말_출력->isChecked();
    e.orderSheetFooterFont = optionOn(주문서_꼬리말_글자크기);
    e.orderSheetFooter = footerOf(주문서_꼬리말);
    e.orderSheetItemFont = optionOn(주문서_주문내역_글자크기);
    e.orderSheetShowPrice = 주문서_메뉴가격표시->isChecked();
    e.orderSheetNoCut = 주문서_중간커팅금지->isChecked();
    e.orderSheetTableFont = optionOn(주문서_테이블번호_글자크기);
    e.orderSheetOrderNoFont = optionOn(주문서_주문번호_글자크기);
    e.orderSheetPerItem = 주문서_낱장출력->isChecked();
    e.billTiming = optionOn(계산서_출력타이밍);
    e.billFooterOn = 계산서_꼬리말_출력->isChecked();
    e.billFooterFont = optionOn(계산서_꼬리말_글자크기);
    e.billFooter = footerOf(계산서_꼬리말);
    e.billItemFont = optionOn(계산서_주문내역_글자크기);
    return e;
}

bool frmO프린터설정::Save_설정() {
    // Comes before everything else, so that without a usable number for the delay neither the
    // controls nor the file nor the globals change.
    if (!TypedNumberOf(출력딜레이)) return false;
    // A port or speed list without a selection stores its first item.
    for (int n = 0; n < 5; ++n) {
        if (프린터_포트[n]->currentIndex() < 0) 프린터_포트[n]->setCurrentIndex(0);
        if (프린터_통신속도[n]->currentIndex() < 0) 프린터_통신속도[n]->setCurrentIndex(0);
    }
    // Read only after the loop above, so that every port and speed index in the edit is 0 or more.
    const PrinterSettingsEdit edit = readControls();
    // The whole section in one write: a failure leaves neither half a section in the file
    // nor globals that the file does not hold.
    if (!g_Settings.WriteValues(QStringLiteral("프린터"), edit.sectionValues())) {
        LogError(kPrinterWindowName, QStringLiteral("Save_설정"), 1, 75,
                 QStringLiteral("설정 파일을 쓸 수 없습니다: ") + g_Settings.GetFileName());
        return false;
    }
    // Set only once the file holds the section. These three come from the edit's methods rather
    // than from the raw text and indexes; the other globals are left to Load_프린터설정, which both
    // callers run after a successful save.
    g_Printer.g_PrintDelay = edit.printDelay();
    g_Printer.g_OrderSheetCopies = edit.orderSheetCopies();
    g_Printer.g_OrderSheetTopMargin = edit.orderSheetTopMargin();
    return true;
}

// Refills the four choice lists from the names as typed, saved or not, so that a new printer can
// be chosen for a slip before the first save.
void frmO프린터설정::RebuildPrinterChoices() {
    if (m_Loading) return;
    std::array<QString, 5> names;
    for (int n = 0; n < 5; ++n) names[n] = 프린터_이름[n]->text();
    const QStringList items = PrinterChoiceItems(names, true);
    for (QComboBox* list : {주문서_프린터이름[0], 주문서_프린터이름[1], 계산서_프린터이름[0], 계산서_프린터이름[1]}) {
        // Remembered as text, not as an index: the refill clears the selection, and the same name
        // may stand at another position afterwards.
        const QString shown = list->currentText();
        fillPrinterChoices(list, items);
        // A name that is gone gives -1 and leaves the list blank, instead of silently moving the
        // slip to another printer.
        list->setCurrentIndex(items.indexOf(shown));
    }
}

bool frmO프린터설정::wrapFooter(QPlainTextEdit* box, int width, const QString& routine) {
    try {
        const QString text = footerOf(box);
        // Nothing to wrap counts as success, and the box and its caret are left alone.
        if (text.isEmpty()) return true;
        const int caret = box->textCursor().position();
        // Replaces the whole text, which also moves the caret to the start and clears the undo
        // history, hence the caret position noted above.
        setFooter(box, WrapPrinterFooter(text, width));
        QApplication::processEvents();
        QTextCursor c = box->textCursor();
        // The caret returns to its old offset, limited to the end of the new text. characterCount
        // includes the closing paragraph mark: for "AB" it is 3, so the last valid position is 2,
        // and setPosition refuses anything beyond it.
        c.setPosition(std::min(caret, static_cast<int>(box->document()->characterCount()) - 1));
        box->setTextCursor(c);
    } catch (const std::exception& e) {
        // The error ends here as a log line and a false result. Wraps also run from the event
        // filter, and Qt does not support exceptions thrown through its event delivery.
        LogError(kPrinterWindowName, routine, 0, 0, QString::fromLocal8Bit(e.what()));
        return false;
    }
    return true;
}

// The number of columns follows the letter size that is on, the first size when none is, so the
// same footer can break differently after another size is chosen.
bool frmO프린터설정::주문서_꼬리말_자동줄바꿈() {
    return wrapFooter(주문서_꼬리말, OrderSheetFooterWidth(optionOn(주문서_꼬리말_글자크기)),
                      QStringLiteral("주문서_꼬리말_자동줄바꿈"));
}

bool frmO프린터설정::계산서_꼬리말_자동줄바꿈() {
    // The bill footer keeps the normal width whatever its size: the bill cuts what a larger
    // size does not hold.
    return wrapFooter(계산서_꼬리말, 42, QStringLiteral("계산서_꼬리말_자동줄바꿈"));
}

// Acts when the focus leaves a box, not on each key, so text is not rearranged and lists are not
// refilled while someone is still typing.
bool frmO프린터설정::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        if (watched == 주문서_꼬리말)
            주문서_꼬리말_자동줄바꿈();
        else if (watched == 계산서_꼬리말)
            계산서_꼬리말_자동줄바꿈();
        else if (std::find(프린터_이름.begin(), 프린터_이름.end(), watched) != 프린터_이름.end())
            RebuildPrinterChoices();
    }
    // The event is passed on even when it was acted on. Swallowing it would keep the box from
    // handling its own loss of focus, such as hiding the text cursor.
    return ChildForm::eventFilter(watched, event);
}

void frmO프린터설정::CMD_Click(int index) {
    // value() gives null for an index outside the list, so an unknown number does nothing.
    QPushButton* b = CMD.value(index);
    if (!b) return;
    // The test print lets events run between printers: the window may be unloaded meanwhile,
    // and nothing of it is touched after the command.
    RunCommandButton(b, index, [this, index] {
        // Caught inside the command itself, so that no exception travels through RunCommandButton
        // into Qt's event loop.
        try {
            switch (index) {
            case 0:
                saveCommand();
                break;
            case 1:
                testPrintCommand();
                break;
            case 2:
                // The box is wrapped explicitly and then gets the focus back from the button, so
                // typing can go on.
                주문서_꼬리말_자동줄바꿈();
                QApplication::processEvents();
                주문서_꼬리말->setFocus();
                break;
            case 3:
                // Only returns the focus. The bill's footer is wrapped when its box loses the
                // focus, not by this command.
                QApplication::processEvents();
                계산서_꼬리말->setFocus();
                break;
            default:
                break;
            }
        } catch (const std::exception& e) {
            LogError(kPrinterWindowName, QStringLiteral("CMD_Click"), 0, 0, QString::fromLocal8Bit(e.what()));
        }
    });
}

void frmO프린터설정::saveCommand() {
    // After a failure nothing is reloaded, so the typed values stay in the controls and can be
    // corrected and saved again.
    if (!Save_설정()) {
        MsgBox(QStringLiteral("설정 저장에 실패했습니다!"), MsgIcon::Critical);
        return;
    }
    MsgBox(QStringLiteral("설정이 저장되었습니다."));
    m_Loading = true;
    // This has to come before Load_설정, which fills the controls from g_Printer. The window then
    // shows the settings as they were taken over, not as they were typed.
    Load_프린터설정();
    Load_설정();
    m_Loading = false;
}

void frmO프린터설정::testPrintCommand() {
    // Saves first, so the test page uses what the window shows, and a failed save prints nothing.
    // Unlike the save command, success is not announced.
    if (!Save_설정()) {
        MsgBox(QStringLiteral("설정 저장에 실패했습니다!"), MsgIcon::Critical);
        return;
    }
    m_Loading = true;
    Load_프린터설정();
    Load_설정();
    m_Loading = false;
    // The context is a local and the print is the last statement, so nothing here needs the window
    // once events have run during printing.
    PrintContext staff = PrintContext::staff();
    RunPrinterTestPrint(staff);
}

namespace {
// Constructed during static initialisation and not referred to by name anywhere in this file. The
// order relative to globals of other source files is unspecified, so its arguments should not
// depend on them.
const WindowRegistration kPrinterSettingsWindow(WindowEntryFor<frmO프린터설정>(7, QStringLiteral("frmO프린터설정"), QStringLiteral("[ 프린터설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
