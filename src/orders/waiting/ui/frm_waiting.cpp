#include "orders/waiting/ui/frm_waiting.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/ui/click_label.h"
#include "common/ui/grid.h"
#include "common/ui/held_input.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "common/ui/write_road.h"
#include "orders/board/held_press.h"
#include "orders/board/service_switch.h"
#include "orders/board/ui/switch_picture.h"
#include "orders/waiting/ui/frm_waiting_detail.h"
#include "orders/waiting/ui/frm_waiting_entry.h"
#include "orders/waiting/waiting_board.h"
#include "orders/waiting/waiting_state.h"
#include "settings/ui/settings_page.h"
#include "settings/waiting_settings.h"

#include <QCheckBox>
#include <QHash>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QStringList kWaitingSwitchWords{QStringLiteral("Wait"), QStringLiteral("Wait2")};
const QStringList kWaitingSwitchFields{QStringLiteral("WaitYN"), QStringLiteral("WaitYN2")};

QLabel* waitingCaption(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignCenter);
    return label;
}
}  // namespace

frm웨이팅::frm웨이팅(QWidget* parent)
    : OrderBoardForm(WaitingBoardKind(), QStringLiteral("웨이팅"),
                     {QStringLiteral("전체"), QStringLiteral("접수"), QStringLiteral("안내"), QStringLiteral("호출"),
                      QStringLiteral("입장완료"), QStringLiteral("계산완료"), QStringLiteral("취소"),
                      QStringLiteral("NOSHOW")},
                     {QStringLiteral("전 체"), QStringLiteral("접 수"), QStringLiteral("안 내"), QStringLiteral("호 출"),
                      QStringLiteral("입장완료"), QStringLiteral("계산완료"), QStringLiteral("취 소"),
                      QStringLiteral("노 쇼")},
                     {QStringLiteral("적 용"), QStringLiteral("수 정"), QStringLiteral("수기등록"), QStringLiteral("안 내"),
                      QStringLiteral("호 출"), QStringLiteral("입장완료"), QStringLiteral("되돌리기"), QStringLiteral("적용"),
                      QStringLiteral("통계보기")},
                     parent) {
    WriteLog(QStringLiteral("  [frm웨이팅→Form_Load] Enter"));
    auto* outer = static_cast<QVBoxLayout*>(layout());
    chk오늘이전_제외->setText(QStringLiteral("오늘 이전 웨이팅 제외"));
    chk약속일시사용->hide();
    // The window opens on the registered entries.
    cob상태->setCurrentIndex(1);

    auto* filters = qobject_cast<QHBoxLayout*>(outer->itemAt(1)->layout());
    auto* boxes = qobject_cast<QHBoxLayout*>(outer->itemAt(2)->layout());
    auto* commands = qobject_cast<QHBoxLayout*>(outer->itemAt(outer->count() - 1)->layout());
    // The tiles stand 접 수 … 노 쇼 from the left, 전 체 last; "적 용" stands right of the filters.
    if (boxes) {
        boxes->removeWidget(fr건수[0]);
        boxes->insertWidget(static_cast<int>(fr건수.size()) - 1, fr건수[0]);
    }
    if (filters && commands) {
        commands->removeWidget(CMD[0]);
        filters->insertWidget(filters->count() - 1, CMD[0]);
    }

    // Bottom left: the settings, the two switches, then the minutes per team. The row's
    // widths are fixed so that it fits the window in seat mode too, where the hint stands
    // in for the wider "입장완료".
    cmd설정 = new QPushButton(QStringLiteral("설정"), this);
    cmd설정->setObjectName(QStringLiteral("cmd설정"));
    cmd설정->setFixedSize(35, 35);
    cmd통계 = new QPushButton(QStringLiteral("통계"), this);
    cmd통계->setObjectName(QStringLiteral("cmd통계"));
    cmd통계->hide();
    auto* switches = new QFrame(this);
    switches->setObjectName(QStringLiteral("fr설정"));
    switches->setFrameShape(QFrame::Box);
    switches->setFixedSize(215, 40);
    auto* switchRow = new QHBoxLayout(switches);
    switchRow->setContentsMargins(3, 1, 3, 1);
    switchRow->setSpacing(2);
    switchRow->addWidget(cmd설정);
    for (int i = 0; i < 2; ++i) {
        switchRow->addWidget(waitingCaption(i == 0 ? QStringLiteral("현\n장") : QStringLiteral("앱"), switches), 1);
        cmdOnOff[i] = new ClickLabel(switches);
        cmdOnOff[i]->setObjectName(QStringLiteral("cmdOnOff_%1").arg(i));
        cmdOnOff[i]->setFixedSize(64, 28);
        cmdOnOff[i]->setEnabled(false);
        MarkHeldPress(cmdOnOff[i], (i == 0 ? QStringLiteral("현장") : QStringLiteral("앱")) + QStringLiteral(" 웨이팅 켜기/끄기"));
        ShowServiceSwitch(cmdOnOff[i], m_WaitOn[i]);
        switchRow->addWidget(cmdOnOff[i]);
        connect(cmdOnOff[i], &ClickLabel::clicked, this, [this, i] { cmdOnOff_Click(i); });
    }
    auto* minutes = new QFrame(this);
    minutes->setObjectName(QStringLiteral("frLayer_4"));
    minutes->setFrameShape(QFrame::Box);
    minutes->setFixedSize(177, 40);
    auto* minutesRow = new QHBoxLayout(minutes);
    minutesRow->setContentsMargins(3, 1, 3, 1);
    minutesRow->setSpacing(3);
    minutesRow->addWidget(waitingCaption(QStringLiteral("평균\n시간"), minutes));
    txt준비시간 = new QLineEdit(minutes);
    txt준비시간->setObjectName(QStringLiteral("txt준비시간"));
    txt준비시간->setFixedSize(41, 29);
    minutesRow->addWidget(txt준비시간);
    minutesRow->addWidget(waitingCaption(QStringLiteral("분 소요"), minutes));
    Label29 = new QLabel(QStringLiteral("입장완료, 계산완료는 \n수정 버튼으로 처리하세요."), this);
    Label29->setObjectName(QStringLiteral("Label29"));
    Label29->setStyleSheet(QStringLiteral("color: rgb(128, 0, 0);"));
    Label29->setFixedSize(145, 36);
    if (commands) {
        commands->setSpacing(3);
        commands->removeWidget(CMD[7]);
        CMD[7]->setFixedSize(50, 30);
        minutesRow->addWidget(CMD[7]);
        commands->insertWidget(0, switches);
        commands->insertWidget(1, minutes);
        commands->insertWidget(commands->indexOf(CMD[5]), Label29);
        // Statistics first, then the state changes, the undo, and the detail and entry.
        commands->removeWidget(CMD[8]);
        commands->insertWidget(2, CMD[8]);
        for (int i : {1, 2}) {
            commands->removeWidget(CMD[i]);
            commands->insertWidget(commands->count() - 1, CMD[i]);
        }
        const std::pair<int, int> widths[] = {{8, 75}, {3, 60}, {4, 60}, {5, 65}, {6, 65}, {1, 85}, {2, 85}};
        for (const auto& [i, w] : widths) CMD[i]->setFixedSize(w, 40);
    }
    Label29->hide();
    connect(cmd설정, &QPushButton::clicked, this, HandedOn(this, [this] { cmd설정_Click(); }));
    connect(cmd통계, &QPushButton::clicked, this, HandedOn(this, [this] { cmd통계_Click(); }));

    Func_ReadSkin();
    connect(SPR, &Grid::cellClicked, this, [this](int col, int row) { SPR_Click(col, row); });
    connect(SPR, &Grid::cellDoubleClicked, this, [this](int col, int row) { SPR_DblClick(col, row); });
}

bool frm웨이팅::Func_ReadSkin() {
    const auto& columns = WaitingColumns();
    layOutGrid(columns.data(), WaitingCol::Count, {WaitingCol::Num}, 10);
    // The menu, which wraps and whose tip shows it whole, gives up what the phone column took
    // beyond its own width, so the columns still fit the window.
    const int phoneTook = SPR->columnWidth(WaitingCol::Phone - 1) - columns[WaitingCol::Phone].width;
    SPR->setColumnWidth(WaitingCol::Menu - 1, columns[WaitingCol::Menu].width - phoneTook);
    showMenuTips(WaitingCol::Menu);
    SPR->setCol(WaitingCol::Queue);
    return true;
}

BoardFormatterMaker frm웨이팅::rowFormatter() const {
    return [before = m_UsePerson](const QString& settings) -> BoardRowFormat {
        const bool use = ReadWaitingPersonSettings(settings).usePerson.value_or(before);
        return [use](const QString& record, const QStringList& previous) {
            return FormatWaitingRow(record, previous, use);
        };
    };
}

void frm웨이팅::readSettingsReply(const QString& reply) {
    const WaitingPersonSettings s = ReadWaitingPersonSettings(reply);
    if (s.personType) m_PersonType = *s.personType;
    if (s.usePerson) m_UsePerson = *s.usePerson;
}

bool frm웨이팅::Load_검색(int& n) {
    if (m_walking) {
        WriteLog(QStringLiteral("frm웨이팅→Load_검색 ··· 상태_변경 중: 끝난 뒤 한 번 다시 읽음"), QStringLiteral("_Load"));
        return true;
    }
    return OrderBoardForm::Load_검색(n);
}

void frm웨이팅::applySeatMode() {
    // Exactly "Y": "y" is no seat mode.
    const bool seatMode = kWaittingTableYN.read() == QStringLiteral("Y");
    CMD[5]->setVisible(!seatMode);
    Label29->setVisible(seatMode);
}

void frm웨이팅::firstActivation() {
    applySeatMode();
    readServiceStateInBackground();
    OrderBoardForm::firstActivation();
}

void frm웨이팅::runCommand(int index) {
    switch (index) {
    case 1:
        if (const int row = selectedOrderRow()) openDetail(row);
        break;
    case 2: openEntry(); break;
    case 3: case 4: case 5: 상태_변경(index - 3); break;
    case 6: 되돌리기(); break;
    case 7: 준비시간_적용(); break;
    case 8: cmd통계_Click(); break;
    default: break;
    }
}

void frm웨이팅::SPR_Click(int col, int row) {
    // The phone column opens the entry as a double click does.
    if (!clickCell(col, row, WaitingCol::Phone, [this](int c, int r) { SPR_DblClick(c, r); })) return;
    if (col == WaitingCol::Tick) toggleTick(col, row);
}

void frm웨이팅::SPR_DblClick(int col, int row) {
    doubleClickCell(col, row, [this](int r) { openDetail(r); });
}

void frm웨이팅::openDetail(int row) {
    if (!mayOpenDialog()) return;
    QPointer<frm웨이팅> self(this);
    row = checkedOpening(row);
    if (!self || !row || !mayOpenDialog()) return;
    m_EntryNo = static_cast<qint32>(ToNumber(SPR->text(WaitingCol::Num, row)));
    frm웨이팅_수정* detail = Form<frm웨이팅_수정>();
    detail->m_FirstActivated = true;
    detail->g_MemberID = m_EntryNo;
    // The window names the entry from its own reply only: a list row's cells may be a
    // customer's typing.
    showBoardDialog(detail, QStringLiteral("[ 웨이팅 - 수정 ]"), QStringLiteral("[ 웨이팅 ]"), m_EntryNo, false);
    // A closed dialog is unloaded: the next opening sets it up afresh.
    UnloadForm<frm웨이팅_수정>();
}

void frm웨이팅::openEntry() {
    // Every opening is a new window: it starts without a menu and without a look-up.
    QPointer<frm웨이팅_수기등록> entry = new frm웨이팅_수기등록(window());
    entry->m_FirstActivated = true;
    entry->m_PersonType = m_PersonType;
    entry->m_UsePerson = m_UsePerson;
    showBoardDialog(entry, QStringLiteral("[ 웨이팅 - 수기등록 ]"), QStringLiteral("[ 웨이팅 ]"), 0, true);
    if (entry) entry->deleteLater();
}

QStringList frm웨이팅::tickedEntries() const {
    QStringList entries;
    for (int r = 1; r <= SPR->maxRows(); ++r)
        if (ToNumber(SPR->text(WaitingCol::Tick, r)) == 1) entries << SPR->text(WaitingCol::Num, r);
    return entries;
}

void frm웨이팅::상태_변경(int kind) {
    // The entries ticked at the press: a reload during the walk (rows written over, added) cannot
    // make an entry be sent twice or skipped, nor can a tick clicked after the press add one.
    // So is what each row showed then: each change goes only when the entry's own load shows it.
    const QStringList entries = pressedTicks();
    if (entries.isEmpty()) {
        MsgBox(QStringLiteral("선택된 주문이 없습니다."));
        return;
    }
    QHash<QString, OwnOrderPointer> pointers;
    QStringList listed;
    QPointer<frm웨이팅> self(this);
    for (const QString& entry : entries) {
        if (const int r = SPR->findRow(WaitingCol::Num, entry)) {
            pointers.insert(entry, rowPointer(r));
            listed << entry;
            continue;
        }
        // Gone from the list since the press: nothing goes for it, and staff are told.
        MsgBox(HeldPressGoneText(this->kind(), entry, OwnOrderShownName(this->kind(), pressedCells(entry)),
                                 PressCaption(CMD[kind + 3]->text())),
               MsgIcon::Exclamation);
        if (!self) return;
    }
    if (listed.isEmpty()) return;
    const bool timerWasOn = Timer_Refresh->isActive();
    Timer_Refresh->stop();
    m_walking = true;
    const WaitingBulkResult result = RunWaitingStateChanges(
        kind, listed,
        [this, self, &pointers, kind](const QString& entry) {
            // Its tick went as the press began (a tick shown now is one staff set since).
            // The board's three commands are the first three of an entry's (안내, 호출, 입장완료).
            if (!ownOrderAgrees(pointers.value(entry), WaitingHandStep(static_cast<WaitingCommand>(kind))) || !self)
                return false;
            showWait(true);
            return true;
        },
        [self] {
            if (!self) return false;
            self->showWait(false);
            return true;
        });
    if (!self || !result.finished) return;
    m_walking = false;
    if (result.failed > 0) MsgBox(WaitingFailureMessage(result.failed));
    if (!self) return;
    const auto reload = [this] { forceLoad(-1); };
    if (result.unknown > 0)
        SettleWrite(this, WriteOutcome::Unknown,
                    {UnknownWriteText(QString::number(result.unknown) + QStringLiteral("건의 변경"), QStringLiteral("목록을")),
                     reload});
    else
        reload();
    // The reload keeps the rows of entries the list it shows no longer gives (those just called
    // out of the 접수 view): each changed here shows where the board's own change left it, and the
    // next command on it goes.
    for (const QString& entry : result.done)
        if (!self || !showOwnCommand(pointers.value(entry), WaitingHandStep(static_cast<WaitingCommand>(kind)))) return;
    if (self && timerWasOn) Timer_Refresh->start();
}

void frm웨이팅::되돌리기() {
    QPointer<frm웨이팅> self(this);
    showWait(true);
    const WriteReply undo = PostWaitingUndo();
    if (!self) return;
    showWait(false);
    const auto reload = [this] { forceLoad(0); };
    if (undo.outcome == WriteOutcome::Refused && undo.reply.text.contains(QStringLiteral("목록없음")))
        MsgBox(QStringLiteral("이전 내용이 없습니다!"));
    else if (SettleWrite(this, undo.outcome, {UnknownWriteText(QStringLiteral("되돌리기"), QStringLiteral("목록을")), reload}) !=
             WriteOutcome::Unknown)
        reload();
}

void frm웨이팅::준비시간_적용() {
    QPointer<frm웨이팅> self(this);
    showWait(true);
    const WriteOutcome outcome = ::준비시간_적용(txt준비시간->text(), QStringLiteral("WaitMinute"));
    if (!self) return;
    showWait(false);
    if (outcome == WriteOutcome::Done) Load_기능상태();
    SettleWrite(this, outcome, {UnknownSwitchText(), [this] { Load_기능상태(); }});
}

bool frm웨이팅::Load_기능상태() { return readServiceState(); }

void frm웨이팅::showServiceState(const ServiceState& state) {
    for (int i = 0; i < 2; ++i) {
        m_WaitOn[i] = state.isOn(kWaitingSwitchFields.at(i));
        ShowServiceSwitch(cmdOnOff[i], m_WaitOn[i]);
        cmdOnOff[i]->setEnabled(true);
    }
    QString minutes;
    if (!ReadNamedField(state.reply, QStringLiteral("WaitMinute"), minutes)) minutes.clear();
    txt준비시간->setText(minutes);
}

void frm웨이팅::cmdOnOff_Click(int index) {
    if (index < 0 || index > 1) return;
    toggleServiceSwitch(m_WaitOn[index], kWaitingSwitchWords.at(index), [this] { Load_기능상태(); });
}

void frm웨이팅::cmd통계_Click() { OpenOrderStatistics(QStringLiteral("웨이팅")); }

void frm웨이팅::cmd설정_Click() { OpenSettingsPage(QStringLiteral("frm설정_웨이팅")); }

namespace {
const WindowRegistration kWaitingWindow(WindowEntryFor<frm웨이팅>(2, QStringLiteral("frm웨이팅"), QStringLiteral("[ 웨이팅 ]"),
                                                       TopButtonColour::Board));
}  // namespace
