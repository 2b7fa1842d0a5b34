/*
 * Shows the store's events and notices in a grid and edits one of them in the panel beside it.
 * Every button ends in CMD_Click, while a click on a row's arrow goes through SPR_Click to
 * Load_이벤트. The widgets themselves hold the editing state: the caption of CMD[5] tells an add from
 * a change, and whether CMD[3] is enabled tells if a picture may be chosen. editorValues gathers
 * this, with m_EventNo and m_ImagePath, into the one value that saving and deleting send. Requests
 * let events run, so after each one the code checks that the form still exists before it touches a
 * member.
 */
#include "messaging/ui/frm_event_notice.h"

#include "common/clock.h"
#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/command_button.h"
#include "common/ui/file_dialog.h"
#include "common/ui/grid.h"
#include "common/ui/picture_button.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/write_road.h"
#include "customer/ui/window_controls.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>

#include <algorithm>

namespace {
// Also the "#" selector of the form's style sheet, which matches by object name, so the two must
// stay the same text.
const QString kEventObject = QStringLiteral("frm이벤트공지");
// Must match the cells Load_검색결과 writes per row: the last column holds the arrow, the one cell
// whose click loads an entry.
constexpr int kEventGridCols = 6;

// The boxes hold line breaks as "\n"; the server's texts and the requests carry CR LF.
QString eventBoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// Taken by value because replace() changes the string in place. A line break that is already a
// bare "\n" passes through unchanged.
void setEventBoxText(QPlainTextEdit* box, QString text) { box->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))); }

QFrame* eventFrame(QWidget* parent, const QRect& place, const QString& name = QString()) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setGeometry(place);
    f->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(160, 160, 160); background: transparent; }"));
    return f;
}

// A framed row of the editor, 430 wide at x = 570, with its caption cell on the left.
void eventEditorRow(QWidget* parent, int top, int height, const QString& caption) {
    // The row is a sibling of the input controls, not their parent. It must be created before
    // them, since later children are stacked on top. The caption cell ends at x = 570 + 78 = 648,
    // which is why the inputs start at 650 or further right.
    auto* row = new QFrame(parent);
    row->setGeometry(570, top, 430, height);
    row->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(200, 204, 212); background: white; }"));
    auto* cell = new QLabel(caption, row);
    cell->setGeometry(0, 0, 78, height);
    cell->setAlignment(Qt::AlignCenter);
    cell->setFont(NanumFont(11.25, true));
    cell->setStyleSheet(QStringLiteral("QLabel { border: 1px solid rgb(200, 204, 212); background: rgb(226, 232, 242); }"));
}

// Sets no check and joins no group: the caller adds the button to a QButtonGroup where several
// independent choices share one parent.
QRadioButton* eventOption(QWidget* parent, const QString& caption, const QString& name, const QRect& place) {
    auto* o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    o->setGeometry(place);
    o->setFont(NanumFont(11.25));
    return o;
}

QDateEdit* eventPicker(QWidget* parent, const QString& name, const QRect& place) {
    auto* d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setGeometry(place);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    d->setFont(NanumFont(10));
    return d;
}

// Sets a picker's lower limit first and then its day; the limit is lowered before the day moves
// so that an earlier day is not held back by the previous limit.
void setEventPicker(QDateEdit* picker, const QDate& day) {
    // With limit and day both on the 10th, a call for the 3rd first lowers the limit to the 3rd
    // and then moves the day. In the other order the day would stop at the 10th. For a later day,
    // such as the 20th, the raised limit already pulls the day along.
    picker->setMinimumDate(day);
    picker->setDate(day);
}
}  // namespace

// Builds every control at a fixed place and ends with an empty editor in add mode. No request is
// sent here; the list is first loaded by firstActivation.
frm이벤트공지::frm이벤트공지(QWidget* parent) : ChildForm(kEventObject, QStringLiteral("이벤트/공지"), parent) {
    WriteLog(QStringLiteral("  [") + kEventObject + QStringLiteral("→Form_Load] Enter"));
    m_title->hide();
    setStyleSheet(QLatin1Char('#') + kEventObject + QStringLiteral(" { background: rgb(238, 240, 244); }"));
    setFont(NanumFont(11.25));
    setGeometry(0, 0, 1022, 654);

    // The list: the kind row, "검색 하기" and the grid.
    auto* kinds = new QFrame(this);
    kinds->setGeometry(10, 10, 440, 39);
    kinds->setStyleSheet(QStringLiteral("QFrame { border: 1px solid rgb(160, 160, 160); background: white; }"));
    auto* kindsCaption = new QLabel(QStringLiteral("이벤트 / 공지"), kinds);
    kindsCaption->setGeometry(1, 1, 120, 37);
    kindsCaption->setAlignment(Qt::AlignCenter);
    kindsCaption->setFont(NanumFont(11.25, true));
    kindsCaption->setStyleSheet(QStringLiteral("QLabel { border: none; background: rgb(226, 232, 242); }"));
    m_kindGroup = new QButtonGroup(this);
    const QStringList kindCaptions{QStringLiteral("전체"), QStringLiteral("이벤트"), QStringLiteral("공지")};
    // The group id equals the index in opt선택 and is what Load_검색결과 passes to EventListTypes. None
    // is checked here, so checkedId() gives -1 until one is.
    for (int i = 0; i < 3; ++i) {
        auto* o = eventOption(kinds, kindCaptions[i], QStringLiteral("opt선택_%1").arg(i), QRect(140 + i * 100, 6, 95, 27));
        o->setStyleSheet(QStringLiteral("QRadioButton { border: none; }"));
        m_kindGroup->addButton(o, i);
        opt선택.append(o);
    }
    // The position in this table is the index CMD_Click switches on, so a reordered row would run
    // another button's action. The two "삭 제" buttons differ only by it: 4 clears the picture, 6
    // deletes the entry.
    const struct {
        QString caption;
        int picture;
        QRect place;
    } buttons[] = {
        {QStringLiteral("검색 하기"), 2, QRect(460, 10, 95, 39)},   {QStringLiteral("이벤트 등록"), 2, QRect(580, 10, 200, 39)},
        {QStringLiteral("공지 등록"), 2, QRect(791, 10, 200, 39)},  {QStringLiteral("불러오기"), 5, QRect(650, 543, 70, 34)},
        {QStringLiteral("삭 제"), 5, QRect(725, 543, 70, 34)},      {QStringLiteral("등 록"), 5, QRect(570, 595, 210, 39)},
        {QStringLiteral("삭 제"), 5, QRect(790, 595, 210, 39)},
    };
    for (int i = 0; i < 7; ++i) {
        auto* b = new PictureButton(buttons[i].caption, buttons[i].picture, this);
        b->setObjectName(QStringLiteral("CMD_%1").arg(i));
        b->setGeometry(buttons[i].place);
        b->setFont(NanumFont(i == 3 || i == 4 ? 10 : 12, true));
        // i is captured by value; by reference it would be gone by the time of the click.
        QObject::connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD_Click(i); }));
        CMD.append(b);
    }
    SPR = new Grid(this);
    SPR->setObjectName(QStringLiteral("SPR_0"));
    SPR->setGeometry(10, 60, 544, 580);
    QObject::connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    // Gets its place at the end of the constructor, from the grid's geometry.
    BD.append(eventFrame(this, QRect(), QStringLiteral("BD_0")));
    BD.append(eventFrame(this, QRect(560, 60, 451, 581), QStringLiteral("BD_1")));

    // The editor.
    lbl종류 = new QLabel(this);
    lbl종류->setObjectName(QStringLiteral("lbl종류"));
    lbl종류->setGeometry(562, 62, 447, 34);
    lbl종류->setAlignment(Qt::AlignCenter);
    lbl종류->setFont(NanumFont(14, true));
    lbl종류->setStyleSheet(QStringLiteral("QLabel { background: rgb(209, 218, 233); }"));
    eventEditorRow(this, 105, 87, QStringLiteral("제 목"));
    eventEditorRow(this, 195, 42, QStringLiteral("상 태"));
    eventEditorRow(this, 240, 42, QStringLiteral("기 한"));
    eventEditorRow(this, 285, 117, QStringLiteral("내 용"));
    eventEditorRow(this, 405, 182, QStringLiteral("이미지 위치"));
    txt제목 = new QPlainTextEdit(this);
    txt제목->setObjectName(QStringLiteral("txt제목"));
    txt제목->setGeometry(650, 112, 350, 73);
    txt제목->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The ids 1 to 3 are read back by editorValues as the entry's state, so they must not be
    // renumbered on their own.
    m_stateGroup = new QButtonGroup(this);
    opt상태1 = eventOption(this, QStringLiteral("사용"), QStringLiteral("opt상태1"), QRect(655, 202, 90, 28));
    opt상태2 = eventOption(this, QStringLiteral("종료"), QStringLiteral("opt상태2"), QRect(750, 202, 90, 28));
    opt상태3 = eventOption(this, QStringLiteral("숨김"), QStringLiteral("opt상태3"), QRect(845, 202, 90, 28));
    m_stateGroup->addButton(opt상태1, 1);
    m_stateGroup->addButton(opt상태2, 2);
    m_stateGroup->addButton(opt상태3, 3);
    기간1 = eventPicker(this, QStringLiteral("기간1"), QRect(652, 246, 120, 29));
    auto* tilde = new QLabel(QStringLiteral("~"), this);
    tilde->setGeometry(773, 246, 14, 29);
    tilde->setAlignment(Qt::AlignCenter);
    기간2 = eventPicker(this, QStringLiteral("기간2"), QRect(788, 246, 120, 29));
    chk무기한 = new QCheckBox(QStringLiteral("무기한"), this);
    chk무기한->setObjectName(QStringLiteral("chk무기한"));
    chk무기한->setGeometry(915, 246, 80, 29);
    txt내용 = new QPlainTextEdit(this);
    txt내용->setObjectName(QStringLiteral("txt내용"));
    txt내용->setGeometry(650, 292, 350, 103);
    txt내용->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    for (QPlainTextEdit* box : {txt제목, txt내용}) box->setFont(NanumFont(9.75, true));
    // The state and position buttons are all children of the form. Without separate groups Qt
    // would treat them as one exclusive set, and choosing a position would uncheck the state. No
    // ids are given because only isChecked() is read.
    auto* positions = new QButtonGroup(this);
    opt위치1 = eventOption(this, QStringLiteral("내용상단"), QStringLiteral("opt위치1"), QRect(655, 415, 140, 28));
    opt위치2 = eventOption(this, QStringLiteral("내용하단"), QStringLiteral("opt위치2"), QRect(655, 447, 140, 28));
    positions->addButton(opt위치1);
    positions->addButton(opt위치2);
    txt이미지 = new QLineEdit(this);
    txt이미지->setObjectName(QStringLiteral("txt이미지"));
    txt이미지->setGeometry(650, 508, 145, 27);
    // Read-only, so the text changes only through choosing, loading or clearing a picture, and
    // editorValues can take it as the picture's name.
    txt이미지->setReadOnly(true);
    // These two were created before the white editor rows and would otherwise lie hidden under the
    // picture row.
    for (int i : {3, 4}) CMD[i]->raise();

    // Must exist before Func_ReadSkin, which centres and hides it.
    picWait = MakeWaitBox(this);
    Func_ReadSkin();
    // One pixel larger than the grid on each side, so that only the border shows: a grid at 10, 60
    // sized 544 by 580 gives a frame at 9, 59 sized 546 by 582. It is then lowered so that it does
    // not cover the grid.
    BD[0]->setGeometry(SPR->x() - 1, SPR->y() - 1, SPR->width() + 2, SPR->height() + 2);
    BD[0]->lower();
    lbl종류->clear();
    Clear_이벤트();
}

// Places the wait box by the form's current size, so the form's geometry has to be set first. The
// headings must keep the order in which Load_검색결과 writes its cells.
bool frm이벤트공지::Func_ReadSkin() {
    picWait->move((width() - picWait->width()) / 2, (height() - picWait->height()) / 2);
    picWait->hide();
    LayOutMessageList(SPR,
                      {QStringLiteral("AN"), QStringLiteral("타입"), QStringLiteral("제목"), QStringLiteral("기한"),
                       QStringLiteral("상태"), QStringLiteral("수정")},
                      {35, 45, 220, 140, 45, 35}, 0);
    SPR->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    SPR->verticalHeader()->setDefaultSectionSize(40);
    SPR->verticalHeader()->setFixedWidth(35);
    SPR->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    SPR->horizontalHeader()->setFont(NanumFont(10));
    SPR->verticalHeader()->setFont(NanumFont(10));
    SPR->setCornerHeading(QStringLiteral("NO"));
    SPR->setCol(2);
    return true;
}

// Goes through the search button's handler, so the first load gets the same wait box and request
// guard as a click.
void frm이벤트공지::firstActivation() { CMD_Click(0); }

void frm이벤트공지::CMD_Click(int index) {
    RunCommandButton(CMD.value(index), index, [this, index] {
        switch (index) {
        case 0: {
            // The scope lasts for the whole case; if it is not acquired, the click does nothing.
            UserRequestScope request(this);
            if (!request.acquired()) return;
            picWait->raise();
            picWait->show();
            // Lets the wait box be painted before the request starts. The events run here may also
            // close the form, hence the check after it.
            QApplication::processEvents();
            if (!request.alive()) return;
            Load_검색결과();
            // The wait box belongs to the form, so it is touched only while the form is there.
            if (request.alive()) picWait->hide();
            break;
        }
        case 1:
        case 2:
            // Clears first, because the clearing also empties lbl종류. The caption set next is more
            // than a heading: editorValues sends it as the entry's kind.
            Clear_이벤트();
            lbl종류->setText(index == 1 ? QStringLiteral("이벤트") : QStringLiteral("공지"));
            // A new entry has no picture to remove and nothing on the server to delete, so only
            // choosing a picture is enabled.
            CMD[3]->setEnabled(true);
            CMD[4]->setEnabled(false);
            CMD[5]->setText(EventSaveCaption(true));
            CMD[6]->setEnabled(false);
            break;
        case 3: Open_이미지(); break;
        case 4: Clear_이미지(); break;
        case 5: Save_이벤트(); break;
        case 6: Delete_이벤트(); break;
        default: break;
        }
    });
}

// Takes no request scope of its own; its callers already hold one. False means the form went away
// during the request, while an empty list still returns true.
bool frm이벤트공지::Load_검색결과() {
    QPointer<frm이벤트공지> self(this);
    SPR->setReDraw(false);
    // The old rows go before the request, so they do not stay on show if the reply brings none.
    SPR->setMaxRows(0);
    const ServerReply reply = PostEventList(EventListTypes(m_kindGroup->checkedId()));
    if (!self) return false;
    const QList<EventListRow> rows = EventListFrom(reply);
    SPR->setMaxRows(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const EventListRow& r = rows[i];
        // Grid rows count from 1, so rows[0] goes to row 1. The first cell is read back by
        // SPR_Click as the entry's number and must stay in column 1.
        SPR->writeRow(i + 1, {r.num, r.type, r.titles, r.regdate, EventStateWord(r.yn), QStringLiteral("→")}, QColor());
    }
    SPR->setReDraw(true);
    return true;
}

// Any valid cell makes its row active, but only the arrow column loads the entry. Positions below
// 1 or past the last row or column are ignored.
void frm이벤트공지::SPR_Click(int col, int row) {
    QPointer<frm이벤트공지> self(this);
    QApplication::processEvents();
    if (!self) return;
    // Checked after the events have run, because they may have changed the number of rows.
    if (row > SPR->maxRows() || col > kEventGridCols || row < 1 || col < 1) return;
    QApplication::processEvents();
    if (!self) return;
    SPR->setActiveRow(row);
    if (col != kEventGridCols) return;
    UserRequestScope request(this);
    if (!request.acquired()) return;
    // Clearing comes before the load, so a field the reply does not fill shows its empty value and
    // not the previous entry's.
    Clear_이벤트();
    m_EventNo = SPR->text(1, row);
    Load_이벤트(m_EventNo);
}

// True means only that the form is still there: a reply without an entry also returns true and
// leaves the editor as it was cleared.
bool frm이벤트공지::Load_이벤트(const QString& number) {
    QPointer<frm이벤트공지> self(this);
    const ServerReply reply = PostEventLoad(number);
    if (!self) return false;
    const std::optional<EventEntry> entry = EventEntryFrom(reply);
    if (!entry) return true;
    // Save_이벤트 refuses to send a change while this is false.
    m_entryWhole = entry->whole;
    // This caption turns the editor from add to change mode, since editorValues compares the
    // button's text.
    CMD[5]->setText(EventSaveCaption(false));
    CMD[6]->setEnabled(true);
    lbl종류->setText(entry->type);
    setEventBoxText(txt제목, entry->titles);
    // A period that is no date leaves the picker as the clearing left it.
    if (entry->regdate1) setEventPicker(기간1, *entry->regdate1);
    if (entry->regdate2) setEventPicker(기간2, *entry->regdate2);
    setEventBoxText(txt내용, entry->contents);
    chk무기한->setChecked(entry->noEnd);
    // An exclusive group does not let its checked button be unchecked, so exclusivity is lifted
    // for the reset. If yn is none of "Y", "N" and "H", no state stays checked and editorValues
    // reports 0.
    m_stateGroup->setExclusive(false);
    for (QRadioButton* o : {opt상태1, opt상태2, opt상태3}) o->setChecked(false);
    m_stateGroup->setExclusive(true);
    if (entry->yn == QLatin1String("Y")) opt상태1->setChecked(true);
    if (entry->yn == QLatin1String("N")) opt상태2->setChecked(true);
    if (entry->yn == QLatin1String("H")) opt상태3->setChecked(true);
    if (entry->hasImage) {
        // An entry with a picture must have it cleared before another can be chosen.
        CMD[3]->setEnabled(false);
        CMD[4]->setEnabled(true);
        // Any position other than "Top" selects the lower one.
        txt이미지->setText(entry->imageurl);
        (entry->imagePosition == QLatin1String("Top") ? opt위치1 : opt위치2)->setChecked(true);
    } else {
        CMD[3]->setEnabled(true);
        CMD[4]->setEnabled(false);
    }
    return true;
}

// Resets the fields to those of a new entry dated today. It does not touch the enabled states of
// the buttons; the add buttons and Load_이벤트 set those.
void frm이벤트공지::Clear_이벤트() {
    lbl종류->clear();
    CMD[5]->setText(EventSaveCaption(true));
    txt제목->clear();
    opt상태1->setChecked(true);
    const QDate today = WallNow().date();
    setEventPicker(기간1, today);
    // Takes the day from the first picker, so both show the same date even if midnight passes in
    // between.
    setEventPicker(기간2, 기간1->date());
    chk무기한->setChecked(false);
    txt내용->clear();
    opt위치1->setChecked(true);
    txt이미지->clear();
}

// The full path is kept for the upload and the box shows only the name: "C:/pics/menu.png" appears
// as "menu.png". An empty path empties both.
void frm이벤트공지::Open_이미지() {
    const QString path = AskOpenFileName(this, OpenDialogRequest{QString(), QStringLiteral("이미지파일|*.png;*.jpg; ")});
    m_ImagePath = path;
    txt이미지->setText(path.isEmpty() ? QString() : QFileInfo(path).fileName());
}

// Sends nothing to the server. The removal shows in the next save, which reads the empty box and
// the re-enabled choosing button.
void frm이벤트공지::Clear_이미지() {
    txt이미지->clear();
    CMD[3]->setEnabled(true);
}

// Line breaks leave here as CR LF, the form the requests need.
EventEditorValues frm이벤트공지::editorValues() const {
    EventEditorValues v;
    v.kind = lbl종류->text();
    // The mode is read from the caption, so the button's text may only be set through
    // EventSaveCaption.
    v.adding = CMD[5]->text() == EventSaveCaption(true);
    v.title = eventBoxText(txt제목);
    v.contents = eventBoxText(txt내용);
    // checkedId() is -1 when no state is checked; that becomes 0, as the real states are 1 to 3.
    v.state = std::max(0, m_stateGroup->checkedId());
    v.date1 = 기간1->date();
    v.date2 = 기간2->date();
    v.noEnd = chk무기한->isChecked();
    v.imageText = txt이미지->text();
    v.positionTop = opt위치1->isChecked();
    // False while a loaded picture is still in place, true again once it has been cleared.
    v.choosingAllowed = CMD[3]->isEnabled();
    v.imagePath = m_ImagePath;
    v.eventNo = m_EventNo;
    return v;
}

// Works on one snapshot of the editor, so what is checked, confirmed, sent and later looked for is
// the same entry even if the fields change meanwhile. True is returned only when the entry was
// stored.
bool frm이벤트공지::Save_이벤트() {
    const EventEditorValues v = editorValues();
    // A change sends the entry back whole: after a load cut short it would store the cut texts.
    if (!v.adding && !m_entryWhole) {
        MsgBox(QStringLiteral("저장실패, 잠시후 다시 이용해주세요."));
        return false;
    }
    if (const std::optional<QString> refusal = EventSaveRefusal(v)) {
        MsgBox(*refusal);
        return false;
    }
    QPointer<frm이벤트공지> self(this);
    // The form is tested after the answer, because it can be closed while the question is open.
    if (MsgBox(EventSaveQuestion(v), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes || !self) return false;
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    // The entries of the kind added, whatever the list shows: an add whose reply is lost is
    // looked for among them.
    const auto entriesOfKind = [&v]() -> std::optional<QList<EventListRow>> {
        // A list that could not be loaded gives nullopt, not an empty list. Taken as empty, it
        // would make every older entry look newly gained.
        const ServerReply listed = PostEventList(v.kind);
        if (!listed.loaded()) return std::nullopt;
        return EventListFrom(listed);
    };
    // Has to be fetched before the save, as the comparison needs the state without the new entry.
    // A change does not need it.
    const std::optional<QList<EventListRow>> before = v.adding ? entriesOfKind() : std::nullopt;
    if (!request.alive()) return false;
    const ServerReply reply = PostEventSave(v);
    if (!request.alive()) return false;
    // An entry that may have been stored is not offered as failed: the list shows it (the
    // fields keep what was typed) before it can be sent again. An add found among the entries
    // of its kind ends as a success does, but for its picture: without the reply nothing
    // names the entry to upload it for, so the picture waits for a change of the entry.
    std::function<bool()> added;
    if (before)
        added = [&] {
            // If the second list fails too, the answer is false and the add stays unconfirmed. An
            // entry counts only if it is new since the first list and matches what was sent.
            const std::optional<QList<EventListRow>> after = entriesOfKind();
            return after && ListGainedRow(*before, *after, [&](const EventListRow& r) { return EventRowIsSent(r, v); });
        };
    // Kept apart from the settled outcome: Unknown here with Done below means the add was found in
    // the list, not confirmed by the reply.
    const WriteOutcome written = WriteOutcomeOf(reply);
    const WriteOutcome outcome = SettleWrite(
        this, written,
        {UnknownWriteText(v.adding ? QStringLiteral("등록") : QStringLiteral("수정"), QStringLiteral("목록을")),
         [this] { Load_검색결과(); }, QStringLiteral("실패! 잠시후 다시 시도해주세요."), MsgIcon::None, added});
    if (outcome != WriteOutcome::Done) return false;
    if (written == WriteOutcome::Unknown) {
        Clear_이벤트();
        return true;
    }
    // Stays empty when there is no picture to upload.
    std::optional<WriteOutcome> uploaded;
    if (const std::optional<EventUpload> upload = EventUploadAfterSave(v, reply)) uploaded = UploadImage(*upload);
    if (!request.alive()) return false;
    // An empty optional is not equal to Unknown, so a save without a picture goes on to the
    // success message.
    if (uploaded == WriteOutcome::Unknown)
        MsgBox(UnknownWriteText(QStringLiteral("그림 등록"), QStringLiteral("목록을")), MsgIcon::Exclamation);
    else
        MsgBox(QStringLiteral("성공!"));
    if (!request.alive()) return false;
    Clear_이벤트();
    Load_검색결과();
    return true;
}

// The entry is named by the values from editorValues, which carry the loaded number. The editor is
// cleared only after a settled success, so otherwise its fields remain.
bool frm이벤트공지::Delete_이벤트() {
    UserRequestScope request(this);
    if (!request.acquired()) return false;
    const ServerReply reply = PostEventDelete(editorValues());
    if (!request.alive()) return false;
    const WriteOutcome outcome =
        SettleWrite(this, WriteOutcomeOf(reply),
                    {UnknownWriteText(QStringLiteral("삭제"), QStringLiteral("목록을")), [this] { Load_검색결과(); },
                     QStringLiteral("실패! 잠시후 재시도해주세요.")});
    if (outcome != WriteOutcome::Done) return false;
    MsgBox(QStringLiteral("성공!"));
    if (!request.alive()) return false;
    Clear_이벤트();
    Load_검색결과();
    return true;
}

// The callback holds a guarded pointer in place of this, because the form may be closed while the
// upload runs. It shows the wait box when the upload turns busy and hides it when it ends.
std::optional<WriteOutcome> frm이벤트공지::UploadImage(const EventUpload& upload) {
    QPointer<frm이벤트공지> self(this);
    return UploadEventPicture(upload, [self](bool busy) {
        if (!self) return;
        if (!busy) {
            self->picWait->hide();
            return;
        }
        self->picWait->raise();
        self->picWait->show();
        QApplication::processEvents();
    });
}
