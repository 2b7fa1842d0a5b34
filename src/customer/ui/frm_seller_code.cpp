/*
 * Shows and edits the store's seller-code settings, together with the order link and QR picture
 * derived from the code. Load_설정 fills the form from one reply and notes in m_loaded whether that
 * reply was whole. Save_설정 sends nothing while that flag is false, and loads the form again after
 * a completed save. m_QRC and m_qrPicture carry the code and the downloaded picture from the load
 * to the picture's save button. The level grid is part of the data path: its hidden first column
 * keeps the number by which the save names each level.
 */
#include "customer/ui/frm_seller_code.h"

#include "common/error_line.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/paths.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/picture_controls.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "customer/customer_voice.h"
#include "customer/seller_code.h"
#include "customer/ui/window_controls.h"
#include "state/program_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kSellerObject = QStringLiteral("frm셀러코드");
const QColor kSellerGrey(238, 240, 244);
const QColor kSellerWhite(255, 255, 255);

// The parent owns the frame, so callers may drop the returned pointer. Panels are created before
// what lies on them, because later siblings stack above earlier ones.
QFrame* sellerBox(QWidget* parent, const QRect& place, const QString& style) {
    auto* f = new QFrame(parent);
    f->setGeometry(place);
    f->setStyleSheet(style);
    return f;
}

QLabel* sellerTitleBar(QWidget* parent, const QRect& place, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    l->setStyleSheet(QStringLiteral("background: rgb(64, 84, 120); color: white; padding-left: 12px; font-weight: bold;"));
    return l;
}

QLabel* sellerCaption(QWidget* parent, const QRect& place, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setStyleSheet(QStringLiteral("background: rgb(214, 222, 235); border: 1px solid rgb(200, 204, 212);"));
    return l;
}

void setSellerGridFont(Grid* g, int cells, int headings) {
    QFont f = g->font();
    f.setPointSize(cells);
    g->setFont(f);
    // Starts as a copy of the cell font, so headings and cells differ in size alone.
    QFont h = f;
    h.setPointSize(headings);
    g->horizontalHeader()->setFont(h);
    g->verticalHeader()->setFont(h);
}

}  // namespace

frm셀러코드::frm셀러코드(QWidget* parent) : ChildForm(kSellerObject, QStringLiteral("셀러코드"), parent) {
    m_EventPrevent = true;
    WriteLog(QStringLiteral("  [") + kSellerObject + QStringLiteral("→Form_Load] Enter"));
    m_title->hide();
    // The id selector keeps the background to the window itself; a rule without a selector would
    // reach the child widgets too.
    setStyleSheet(QStringLiteral("#frm셀러코드 { background: rgb(238, 240, 244); }"));
    QFont font(QStringLiteral("나눔고딕"));
    font.setPointSizeF(11.25);
    setFont(font);
    const QString panel = QStringLiteral("background: white; border: 1px solid rgb(200, 204, 212);");

    // Left upper panel: the QR picture and the order link.
    sellerBox(this, QRect(10, 15, 366, 321), panel);
    sellerTitleBar(this, QRect(10, 15, 366, 40), QStringLiteral("매 장 용  셀 러 코 드"));
    auto* qrFrame = sellerBox(this, QRect(20, 70, 277, 207), QStringLiteral("QFrame { border: 1px solid rgb(200, 204, 212); }"));
    sellerCaption(qrFrame, QRect(0, 0, 80, 207), QStringLiteral("QR코드"));
    imgQR = new QLabel(qrFrame);
    imgQR->setObjectName(QStringLiteral("imgQR"));
    imgQR->setGeometry(110, 40, 137, 129);
    // A QLabel is a QFrame, so the rule on qrFrame would draw its border round the picture as
    // well; this turns it off.
    imgQR->setStyleSheet(QStringLiteral("background: white; border: none;"));
    auto* linkFrame = sellerBox(this, QRect(20, 287, 277, 32), QStringLiteral("QFrame { border: 1px solid rgb(200, 204, 212); }"));
    sellerCaption(linkFrame, QRect(0, 0, 78, 32), QStringLiteral("주문링크"));
    txt매장링크 = new QLineEdit(linkFrame);
    txt매장링크->setObjectName(QStringLiteral("txt매장링크"));
    txt매장링크->setGeometry(80, 2, 194, 27);
    txt매장링크->setReadOnly(true);

    // Left lower panel: the rewards table.
    sellerBox(this, QRect(10, 345, 366, 251), panel);
    sellerTitleBar(this, QRect(10, 345, 366, 30), QStringLiteral("적 립"));
    SPR1 = new Grid(this);
    SPR1->setObjectName(QStringLiteral("SPR1"));
    SPR1->setGeometry(20, 415, 349, 141);

    // Right panel: the settings.
    sellerBox(this, QRect(380, 15, 631, 581), panel);
    sellerTitleBar(this, QRect(380, 15, 631, 40), QString());
    // The title bar beneath is left without text because this box stands on it: at 490, 21 it lies
    // inside the bar, which is 40 high from y 15. Hence the white lettering.
    chk사용 = new QCheckBox(QStringLiteral("고객용 셀러코드 사용"), this);
    chk사용->setObjectName(QStringLiteral("chk사용"));
    chk사용->setGeometry(380 + 110, 15 + 6, 186, 32);
    chk사용->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    auto* memberFrame = sellerBox(this, QRect(390, 65, 612, 207), QStringLiteral("QFrame { border: 1px solid rgb(200, 204, 212); }"));
    sellerCaption(memberFrame, QRect(0, 0, 80, 207), QStringLiteral("적용회원"));
    opt전체회원 = new QRadioButton(QStringLiteral("전체 회원"), memberFrame);
    opt전체회원->setObjectName(QStringLiteral("opt전체회원"));
    opt전체회원->setGeometry(100, 10, 86, 27);
    // Both radio buttons have memberFrame as parent, which is what makes Qt treat them as
    // exclusive.
    opt지정회원 = new QRadioButton(QStringLiteral("지정 회원"), memberFrame);
    opt지정회원->setObjectName(QStringLiteral("opt지정회원"));
    opt지정회원->setGeometry(216, 10, 86, 27);
    for (QRadioButton* o : {opt전체회원, opt지정회원}) o->setStyleSheet(QStringLiteral("border: none;"));
    SPR0 = new Grid(memberFrame);
    SPR0->setObjectName(QStringLiteral("SPR0"));
    SPR0->setGeometry(235, 40, 299, 160);

    const QString texts[2] = {QStringLiteral("셀러 코드 안내"), QStringLiteral("혜택 안내")};
    // Each frame is 304 wide, so the first ends at 694 and a gap of 4 remains before the second.
    const int lefts[2] = {390, 698};
    QPlainTextEdit* edits[2];
    for (int i = 0; i < 2; ++i) {
        auto* frame = sellerBox(this, QRect(lefts[i], 280, 304, 307), QStringLiteral("QFrame { border: 1px solid rgb(200, 204, 212); }"));
        sellerCaption(frame, QRect(0, 0, 304, 30), texts[i]);
        edits[i] = new QPlainTextEdit(frame);
        edits[i]->setGeometry(2, 32, 300, 272);
        QFont f(QStringLiteral("나눔고딕"));
        f.setPointSizeF(9.75);
        edits[i]->setFont(f);
    }
    // The order follows texts: the first box is for codeInfo, the second for giftInfo.
    txt영업코드안내 = edits[0];
    txt영업코드안내->setObjectName(QStringLiteral("txt영업코드안내"));
    txt혜택안내 = edits[1];
    txt혜택안내->setObjectName(QStringLiteral("txt혜택안내"));

    const QString captions[3] = {QStringLiteral("저 장"), QStringLiteral("복 사"), QStringLiteral("저 장")};
    const QRect places[3] = {QRect(303, 195, 65, 82), QRect(303, 287, 65, 32), QRect(885, 603, 125, 42)};
    // The index is what CMD_Click switches on: 0 saves the QR picture, 1 copies the link, 2 saves
    // the settings. Two buttons share a caption, so only the index tells them apart.
    for (int i = 0; i < 3; ++i) {
        auto* b = new QPushButton(captions[i], this);
        b->setObjectName(QStringLiteral("CMD%1").arg(i));
        b->setGeometry(places[i]);
        QObject::connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
        CMD.append(b);
    }
    auto* note1 = new QLabel(QStringLiteral("셀러코드란 ? : QR 코드 또는 링크를 블로그, 인스타, 페이스북 등에 글을 등록할 때 "
                                            "첨부하게 되면 고객이 즉시 주문이 가능합니다."),
                             this);
    note1->setGeometry(30, 605, 820, 19);
    auto* note2 = new QLabel(
        QStringLiteral("매장용 코드는 매장으로 실적이 등록되고 회원용 코드는 해당 고객에게 실적이 등록됩니다."), this);
    note2->setGeometry(30, 627, 820, 19);
    for (QLabel* n : {note1, note2}) {
        QFont f = n->font();
        f.setPointSizeF(9);
        n->setFont(f);
    }

    // A switch toggles both buttons, so the handler runs twice. It reads the state afresh, and the
    // second run sets the same values again.
    QObject::connect(opt전체회원, &QRadioButton::toggled, this, [this] { applyMemberOption(); });
    QObject::connect(opt지정회원, &QRadioButton::toggled, this, [this] { applyMemberOption(); });
    QObject::connect(SPR0, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(0, col, row); });
    QObject::connect(SPR1, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(1, col, row); });

    picWait = MakeWaitBox(this);
    // Works on SPR0 and SPR1, so both grids must have been created.
    Func_ReadSkin();
    m_EventPrevent = false;
}

bool frm셀러코드::Func_ReadSkin() {
    // The level grid: whole rows selected, ticks changed by the click handler only.
    // A new heading view forgets column widths and hidden columns: it comes first.
    SPR0->setGradientHeader(true);
    SPR1->setGradientHeader(true);
    SPR0->clearRows();
    SPR0->setMaxCols(4);
    SPR0->setSelectionBehavior(QAbstractItemView::SelectRows);
    SPR0->setSelectionMode(QAbstractItemView::SingleSelection);
    SPR0->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SPR0->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR0->verticalHeader()->setDefaultSectionSize(30);
    SPR0->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SPR0->verticalHeader()->setFixedWidth(35);
    setSellerGridFont(SPR0, 10, 9);
    SPR0->setColumnHeading(2, QStringLiteral("선택"));
    SPR0->setColumnHeading(3, QStringLiteral("레벨"));
    SPR0->setColumnHeading(4, QStringLiteral("등급"));
    // With columns 1 and 3 hidden, the visible widths are 50 + 193, and the row heading adds 35.
    // That makes 278 of the grid's 299.
    const int levelWidths[4] = {35, 50, 50, 193};
    for (int c = 1; c <= 4; ++c) SPR0->setColumnWidth(c - 1, levelWidths[c - 1]);
    // These calls count from 0: 0 hides column 1, the level's number, and 2 hides column 3, 레벨.
    // Hidden columns still hold their text, which the save needs from column 1.
    SPR0->setColumnHidden(0, true);
    SPR0->setColumnHidden(2, true);
    SpreadSetColumn(SPR0, 2, ColKind::Check);
    SpreadSetColumn(SPR0, 4, ColKind::StaticCentre);
    // SPR_Click flips the tick itself; if the view flipped it too, one click would cancel itself
    // out.
    SPR0->setColumnLocked(2, true);
    스프레드_색상초기화41_F(SPR0);
    SPR0->horizontalHeader()->setFixedHeight(20);

    // The rewards table: captions only.
    SPR1->setMaxCols(5);
    SPR1->setMaxRows(3);
    SPR1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SPR1->setSelectionMode(QAbstractItemView::NoSelection);
    // With both scroll bars off the table has to fit: the visible columns take 105 + 3 × 80 = 345
    // of 349, and the heading with three rows takes 30 + 3 × 35 = 135 of 141.
    SPR1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    SPR1->verticalHeader()->setDefaultSectionSize(35);
    SPR1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    SPR1->verticalHeader()->hide();
    setSellerGridFont(SPR1, 11, 11);
    const QString headings[4] = {QStringLiteral("종류"), QStringLiteral("매장"), QStringLiteral("포장"),
                                 QStringLiteral("배달")};
    const int rewardWidths[5] = {35, 105, 80, 80, 80};
    for (int c = 1; c <= 5; ++c) SPR1->setColumnWidth(c - 1, rewardWidths[c - 1]);
    // Column 1 is hidden and has no heading, so column 2 takes headings[0].
    for (int c = 2; c <= 5; ++c) {
        SPR1->setColumnHeading(c, headings[c - 2]);
        SpreadSetColumn(SPR1, c, ColKind::StaticCentre);
    }
    SPR1->setColumnHidden(0, true);
    스프레드_색상초기화41_F(SPR1);
    SPR1->horizontalHeader()->setFixedHeight(30);
    SPR1->setText(2, 1, QStringLiteral("현금"));
    SPR1->setText(2, 2, QStringLiteral("카드"));
    SPR1->setText(2, 3, QStringLiteral("현금영수증"));
    return true;
}

// Levels do not matter when all members are covered, so the grid is disabled and its empty area
// turns grey. The ticks are left alone and still stand when the choice goes back to 지정 회원.
void frm셀러코드::applyMemberOption() {
    const bool all = opt전체회원->isChecked();
    SPR0->setEnabled(!all);
    // Changing a copy of the current set keeps the grid's other colours.
    GridColours colours = SPR0->colours();
    colours.grayArea = all ? kSellerGrey : kSellerWhite;
    SPR0->setColours(colours);
}

void frm셀러코드::firstActivation() { Load_설정(); }

// Clicks on the rewards table, index 1, do nothing. In the level grid a click selects the row, and
// in the 선택 column it also flips the tick.
void frm셀러코드::SPR_Click(int index, int col, int row) {
    if (index != 0) return;
    QPointer<frm셀러코드> self(this);
    QApplication::processEvents();
    // Handling pending events may have closed the window, so the grid is not touched before this.
    if (!self) return;
    if (col < 1 || col > SPR0->maxCols() || row < 1 || row > SPR0->maxRows()) return;
    SPR0->selectRow(row - 1);
    if (col == 2) SPR0->setChecked(2, row, !SPR0->isChecked(2, row));
}

void frm셀러코드::CMD_Click(int index) {
    RunCommandButton(CMD[index], index, [this, index] {
        switch (index) {
        case 0: 큐알코드_저장(); break;
        case 1:
            QGuiApplication::clipboard()->clear();
            QGuiApplication::clipboard()->setText(txt매장링크->text());
            break;
        case 2: Save_설정(); break;
        default: break;
        }
    });
}

// The picture is kept for saving only when it was both downloaded and shown. The label is filled
// from the file in the program folder, while m_qrPicture keeps the image at the server's size.
bool frm셀러코드::LoadURLPicture(const QString& address, QLabel* picture) {
    const std::optional<QrPicture> qr = DownloadQrPicture(address, ProgramFolder(), kSellerObject);
    // The download has already logged its own error.
    if (!qr) return false;
    const PictureError error = LoadPictureGdipFitTwips(qr->path, picture);
    if (error.failed()) {
        LogError(kSellerObject, QStringLiteral("LoadURLPicture"), 4, error.number, error.description);
        return false;
    }
    m_qrPicture = qr->image;
    return true;
}

bool frm셀러코드::큐알코드_저장() {
    const QString chosen =
        AskSaveFileName(this, SaveDialogRequest{m_QRC, QStringLiteral("PNG (*.png)")});
    // Cancelling the file dialog is not a failure, so it returns true and logs nothing.
    if (chosen.isEmpty()) return true;
    if (m_qrPicture.isNull()) {
        LogError(kSellerObject, QStringLiteral("큐알코드_저장"), 4, 481, QStringLiteral("QR코드 그림이 없습니다."));
        return false;
    }
    // A chosen name "shop" is written as "shop.png", and "shop.png" stays as it is.
    return SaveQrPicture(m_qrPicture, QrSavePath(chosen), kSellerObject);
}

void frm셀러코드::Load_설정() {
    // Drawing stays off while the rows are replaced, and comes back on after the last row is
    // filled.
    SPR0->setReDraw(false);
    SPR0->clearRows();
    picWait->raise();
    picWait->show();
    QApplication::processEvents();
    UserRequestScope request(this);
    if (!request.acquired()) return;
    const ServerReply reply = PostSellerSettingsLoad();
    if (!request.alive()) return;
    picWait->hide();
    const std::optional<SellerSettings> s = ParseSellerSettings(reply);
    // A reply that succeeded but was cut short is still shown below, yet it leaves the flag false,
    // so the form cannot be saved.
    m_loaded = s.has_value() && s->whole;
    // Without settings the texts and options stay as they were; the level rows are already
    // cleared.
    if (s) {
        m_QRC = s->qrc;
        txt영업코드안내->setPlainText(ToBoxLines(s->codeInfo));
        txt혜택안내->setPlainText(ToBoxLines(s->giftInfo));
        // A code the load did not give names no link and no picture.
        txt매장링크->setText(m_QRC.isEmpty() ? QString() : SellerOrderLink(g_Shell.g_ServerURL, m_QRC));
        if (!m_QRC.isEmpty()) LoadURLPicture(SellerQrAddress(g_Shell.g_ServerURL, m_QRC), imgQR);
        chk사용->setChecked(s->inUse);
        (s->allMembers ? opt전체회원 : opt지정회원)->setChecked(true);
        // Called directly because setChecked on a button that is already checked sends no toggled
        // signal, and the grid must match the option in that case too.
        applyMemberOption();
        SPR0->setMaxRows(static_cast<int>(s->levels.size()));
        for (int r = 1; r <= s->levels.size(); ++r) {
            const SellerLevel& level = s->levels[r - 1];
            // Grid rows start at 1 and the list at 0. Save_설정 reads columns 1 and 2 back, so their
            // meaning must stay the same in both places.
            SPR0->setText(1, r, level.num);
            SPR0->setChecked(2, r, level.ticked);
            SPR0->setText(3, r, level.levelnum);
            SPR0->setText(4, r, level.levelname);
        }
    }
    SPR0->setReDraw(true);
    picWait->hide();
}

void frm셀러코드::Save_설정() {
    // A form whose load failed or was cut short would overwrite the store's settings with
    // blanks or cut texts.
    if (!m_loaded) {
        MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        return;
    }
    if (MsgBox(QStringLiteral("고객용 셀러코드 설정을 저장하시겠습니까?"), MsgIcon::None, MsgButtons::YesNo) !=
        MsgResult::Yes)
        return;
    // The form is read before events are handled again, so what goes out is what was there at the
    // confirmation.
    SellerSave save;
    save.inUse = chk사용->isChecked();
    save.allMembers = opt전체회원->isChecked();
    // The tick travels as the cell's text, which SellerLevelSelection reads as a number, with 1
    // meaning ticked. Rows are gathered from the top here and written out from the last. They are
    // gathered for all members as well, where the save ignores them.
    for (int r = 1; r <= SPR0->maxRows(); ++r) save.rows.append({SPR0->text(1, r), SPR0->text(2, r)});
    // The save expects CR LF between lines, while the text box gives plain line feeds.
    save.codeInfo = FromBoxLines(txt영업코드안내->toPlainText());
    save.giftInfo = FromBoxLines(txt혜택안내->toPlainText());
    picWait->raise();
    picWait->show();
    QApplication::processEvents();
    WriteOutcome outcome = WriteOutcome::Refused;
    {
        // The block ends this request before Load_설정 below opens one of its own; outcome is
        // declared outside so that it survives the block.
        UserRequestScope request(this);
        if (!request.acquired()) return;
        const ServerReply reply = PostSellerSettingsSave(save);
        if (!request.alive()) return;
        picWait->hide();
        outcome = WriteOutcomeOf(reply);
    }
    QPointer<frm셀러코드> self(this);
    // A completed save loads the form again at once, which also renews m_loaded. Other outcomes go
    // to SettleWrite, which gets the same load as its reload step.
    if (outcome == WriteOutcome::Done)
        Load_설정();
    else
        SettleWrite(this, outcome,
                    {UnknownWriteText(QStringLiteral("저장"), QStringLiteral("설정을")), [this] { Load_설정(); },
                     QStringLiteral("실패! 잠시후 다시 시도해주세요.")});
    // Both branches can handle events, so the window may have gone by now.
    if (!self) return;
    // A reload that returned early has not reached its own last lines, so drawing and the wait box
    // are set right here.
    SPR0->setReDraw(true);
    picWait->hide();
}

namespace {
// Registers the window during static initialisation, under number 4.
const WindowRegistration kSellerCodeWindow(WindowEntryFor<frm셀러코드>(4, QStringLiteral("frm셀러코드"), QStringLiteral("[ 셀러코드 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
