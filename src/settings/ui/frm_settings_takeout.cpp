/*
 * Builds the page for a store's takeout options, including eat-in, drive-through and the periods
 * without takeout. The first activation loads the options and then the periods; button presses
 * arrive in command() as indexes. A load copies the server's reply into the widgets and records in
 * m_loaded whether it was usable. A save asks staff first, refuses a page that was not loaded or a
 * number box that does not pass, then gathers the widgets into one TakeoutOptions, sends it and
 * loads again.
 */
#include "settings/ui/frm_settings_takeout.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/number_box.h"
#include "common/ui/window_table.h"
#include "pickers/ui/comment_picker.h"
#include "settings/settings_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

// The header block of buttons uses the indexes that command() switches on. Controls inside a group
// box are placed relative to that box, not to the page.
frm설정_포장::frm설정_포장(QWidget* parent) : ServiceSettingsPage(QStringLiteral("frm설정_포장"), 2, parent) {
    WriteLog(QStringLiteral("  [frm설정_포장→Form_Load] Enter"));
    caption(QStringLiteral("포장설정"), QRect(10, 54, 122, 30))->setObjectName(QStringLiteral("lblInfo"));
    addButton(8, QStringLiteral("상용구 설정"), QRect(140, 54, 120, 32), ButtonLook::Secondary);
    addButton(6, QStringLiteral("포장설정 저장"), QRect(267, 54, 120, 32), ButtonLook::Action);

    // Left: the guidance texts and the number rows.
    txt안내 = textBlock("txt안내", QStringLiteral("포장방법\n안      내"), QRect(10, 92, 370, 72));
    txt안내2 = textBlock("txt안내2", QStringLiteral("안내 2"), QRect(10, 164, 370, 62));
    txt포장안내 = textBlock("txt포장안내", QStringLiteral("포장접수\n안      내"), QRect(10, 226, 370, 62));
    chk차량번호사용 = placed(new QCheckBox(QStringLiteral("포장접수시\n차 량 번 호\n사         용"), this), "chk차량번호사용", QRect(10, 290, 90, 66));
    txt차량안내 = placed(new QPlainTextEdit(this), "txt차량안내", QRect(102, 288, 278, 68));
    txt차량안내->setTabChangesFocus(true);
    txt송금시팝업내용 = textBlock("txt송금시팝업내용", QStringLiteral("송 금 시\n팝업내용"), QRect(10, 358, 370, 62));
    caption(QStringLiteral("1팀당 소요시간"), QRect(10, 426, 130, 26));
    txt팀당소요시간 = numberBox("txt팀당소요시간", QStringLiteral("1팀당 소요시간"), QRect(144, 426, 50, 26));
    plainLabel(QStringLiteral("분"), QRect(198, 426, 30, 26));
    caption(QStringLiteral("노-쇼"), QRect(10, 456, 130, 26));
    txt노쇼한계 = numberBox("txt노쇼한계", QStringLiteral("노-쇼"), QRect(144, 456, 50, 26));
    plainLabel(QStringLiteral("회 이상시 접수 불가 처리"), QRect(198, 456, 180, 26));
    caption(QStringLiteral("포장 최소 준비시간"), QRect(10, 486, 130, 26));
    txt포장준비시간 = numberBox("txt포장준비시간", QStringLiteral("포장 최소 준비시간"), QRect(144, 486, 50, 26));
    plainLabel(QStringLiteral("분"), QRect(198, 486, 30, 26));
    caption(QStringLiteral("인원구분"), QRect(10, 516, 130, 26));
    cob인원구분 = placed(new QComboBox(this), "cob인원구분", QRect(144, 516, 100, 26));
    cob인원구분->addItems(PersonTypeItems());
    caption(QStringLiteral("주문변경 불가"), QRect(10, 546, 130, 26));
    // The group makes the two lock options exclusive. One of them is checked from the start, so a
    // save can describe the pair with a single flag.
    auto* lock = new QButtonGroup(this);
    opt변경불가_준비완료이후 = placed(new QRadioButton(QStringLiteral("준비완료 이후"), this), "opt변경불가_준비완료이후", QRect(144, 546, 110, 26));
    opt변경불가_주문접수이후 = placed(new QRadioButton(QStringLiteral("주문접수 이후"), this), "opt변경불가_주문접수이후", QRect(258, 546, 120, 26));
    lock->addButton(opt변경불가_준비완료이후);
    lock->addButton(opt변경불가_주문접수이후);
    opt변경불가_주문접수이후->setChecked(true);
    chk결제방법사용 = placed(new QCheckBox(QStringLiteral("결제방법 사용 ( 현금, 카드, 기타 중 택 1 )"), this), "chk결제방법사용", QRect(12, 578, 360, 22));
    chk먹고가기인원 = placed(new QCheckBox(QStringLiteral("먹고가기시 인원 사용"), this), "chk먹고가기인원", QRect(12, 602, 180, 22));
    chk당일주문만 = placed(new QCheckBox(QStringLiteral("당일주문만 가능"), this), "chk당일주문만", QRect(200, 602, 170, 22));

    // Right: the ordering and pick-up options, drive-through, then the periods.
    const int x = 392;
    auto* order = placed(new QGroupBox(QStringLiteral("고객 주문시 포장 옵션"), this), "fr주문옵션", QRect(x, 88, 620, 50));
    // Shown ticked and disabled because plain takeout is the basic option. It takes no part in
    // loading or saving; the two boxes beside it do.
    Check1 = placed(new QCheckBox(QStringLiteral("포장하기 ( 기본 )"), order), "Check1", QRect(8, 22, 150, 24));
    Check1->setChecked(true);
    Check1->setEnabled(false);
    chk먹고가기 = placed(new QCheckBox(QStringLiteral("먹고가기 ( 옵션 )"), order), "chk먹고가기", QRect(170, 22, 150, 24));
    chkDT = placed(new QCheckBox(QStringLiteral("드라이브 쓰루 ( 옵션 )"), order), "chkDT", QRect(332, 22, 200, 24));
    auto* pickup = placed(new QGroupBox(QStringLiteral("픽업시 포장 옵션"), this), "fr픽업옵션", QRect(x, 142, 306, 50));
    // These three boxes travel as the array named kitchen, in the order eat-in, takeout,
    // drive-through. Load_설정 and Save_설정 must both keep that order.
    chk픽업_먹고가기 = placed(new QCheckBox(QStringLiteral("먹고가기"), pickup), "chk픽업_먹고가기", QRect(8, 22, 90, 24));
    chk픽업_포장하기 = placed(new QCheckBox(QStringLiteral("포장하기"), pickup), "chk픽업_포장하기", QRect(100, 22, 90, 24));
    chk픽업_DT = placed(new QCheckBox(QStringLiteral("드라이브 쓰루"), pickup), "chk픽업_DT", QRect(192, 22, 110, 24));
    auto* dt = placed(new QGroupBox(QStringLiteral("드라이브 쓰루 사용"), this), "frDT", QRect(x + 312, 142, 308, 164));
    // The parent is passed explicitly so that the caption belongs to the drive-through box and its
    // coordinates count from there.
    caption(QStringLiteral("안  내"), QRect(6, 22, 60, 64), dt);
    txtDT안내 = placed(new QPlainTextEdit(dt), "txtDT안내", QRect(68, 22, 234, 64));
    txtDT안내->setTabChangesFocus(true);
    caption(QStringLiteral("인수장소"), QRect(6, 92, 60, 64), dt);
    txtDT인수장소 = placed(new QPlainTextEdit(dt), "txtDT인수장소", QRect(68, 92, 234, 64));
    txtDT인수장소->setTabChangesFocus(true);

    periods = addPeriods(UnavailablePeriodKind::Takeout(), QStringLiteral("포장불가 시간 설정"), QRect(x, 310, 500, 340));

    // The transfer pop-up is several lines tall, yet Enter moves on there.
    m_enterMovesOn = {txt송금시팝업내용};
    // Raised after the controls and group boxes exist, since later siblings would otherwise lie
    // above the wait picture and the shadow.
    picWait->raise();
    picShadow->raise();
    watchKeys();
}

// A failed options load does not stop the periods from loading, and m_EventPrevent is lifted in
// either case.
void frm설정_포장::firstActivation() {
    Load_설정();
    Load_포장불가시간();
    m_EventPrevent = false;
}

void frm설정_포장::command(int index) {
    switch (index) {
        case 6: Save_설정(); break;
        case 7: Save_포장불가시간(); break;
        case 8:
            // The shadow stays up for as long as the phrase picker is open, so hideShadow has to
            // follow PickPhrase.
            showShadow();
            PickPhrase(this, QStringLiteral("포장"), QStringLiteral("상용구 (수락/거절)"), PhraseOpener::SettingsWindow);
            hideShadow();
            break;
        default: break;
    }
}

// Without a result from behindWait the page keeps what it shows and false is returned. With one,
// the widgets are filled and true is returned even if the reply was unusable, so callers cannot
// take true as proof that saving is possible.
bool frm설정_포장::Load_설정() {
    const std::optional<TakeoutOptionsLoad> load = behindWait([] { return LoadTakeoutOptions(); });
    if (!load) return false;
    const TakeoutOptionsRead& r = load->read;
    // Texts and numbers missing from the reply leave their boxes as they were.
    SetIfPresent(txt안내, r.text);
    SetIfPresent(txt안내2, r.text2);
    SetIfPresent(txt노쇼한계, r.noShow);
    SetIfPresent(txt포장준비시간, r.prepMinutes);
    SetIfPresent(txt포장안내, r.receiptText);
    SetIfPresent(txt팀당소요시간, r.teamMinutes);
    SetIfPresent(txt차량안내, r.carText);
    SetIfPresent(txt송금시팝업내용, r.transferPopup);
    SetIfPresent(txtDT안내, r.dtText);
    SetIfPresent(txtDT인수장소, r.dtWhere);
    // The ticks, unlike the texts above, arrive as plain flags without an absent state. Each load
    // therefore overwrites them, including changes staff have not saved.
    chk먹고가기인원->setChecked(r.eatInPersons);
    chk당일주문만->setChecked(r.todayOnly);
    chkDT->setChecked(r.driveThru);
    // Example: kitchen holding true, false, true ticks eat-in and drive-through and clears
    // takeout.
    chk픽업_먹고가기->setChecked(r.kitchen[0]);
    chk픽업_포장하기->setChecked(r.kitchen[1]);
    chk픽업_DT->setChecked(r.kitchen[2]);
    chk차량번호사용->setChecked(r.carNumber);
    chk먹고가기->setChecked(r.eatIn);
    chk결제방법사용->setChecked(r.payType);
    (r.lockAfterReady ? opt변경불가_준비완료이후 : opt변경불가_주문접수이후)->setChecked(true);
    // Set on every processed reply, so an unusable reload also withdraws the permission that an
    // earlier load gave.
    m_loaded = load->usable;
    return true;
}

// Returns true when staff decline, since nothing failed. False means that the save was refused or
// not completed, or that the reload after it brought no reply.
bool frm설정_포장::Save_설정() {
    if (MsgBox(QStringLiteral("포장설정을 저장하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return true;
    // Comes before anything is gathered, so that the initial contents of an unfilled page do not
    // replace the store's settings.
    if (refuseUnloaded()) return false;
    // The three number boxes are tested together before any is read into the request; one that
    // does not pass stops the whole save.
    if (!TypedNumbersOf({txt팀당소요시간, txt노쇼한계, txt포장준비시간})) return false;
    TakeoutOptions o;
    o.text = BoxText(txt안내);
    o.text2 = BoxText(txt안내2);
    o.receiptText = BoxText(txt포장안내);
    o.teamMinutes = NumberBoxText(txt팀당소요시간);
    o.carText = BoxText(txt차량안내);
    o.transferPopup = BoxText(txt송금시팝업내용);
    o.noShow = NumberBoxText(txt노쇼한계);
    o.prepMinutes = NumberBoxText(txt포장준비시간);
    o.carNumber = chk차량번호사용->isChecked();
    o.eatIn = chk먹고가기->isChecked();
    o.payType = chk결제방법사용->isChecked();
    o.driveThru = chkDT->isChecked();
    o.eatInPersons = chk먹고가기인원->isChecked();
    o.todayOnly = chk당일주문만->isChecked();
    o.dtText = BoxText(txtDT안내);
    o.dtWhere = BoxText(txtDT인수장소);
    // Must list the boxes in the order in which Load_설정 reads them back, or a save followed by its
    // reload would swap the ticks.
    o.kitchen = {chk픽업_먹고가기->isChecked(), chk픽업_포장하기->isChecked(), chk픽업_DT->isChecked()};
    // False stands for the other option, locking from the moment the order is accepted.
    o.lockAfterReady = opt변경불가_준비완료이후->isChecked();
    // After a completed save the page is loaded again, so it shows what the server now returns and
    // not merely what was typed.
    if (!sendSave([&] { return SaveTakeoutOptions(o); }, [this] { Load_설정(); })) return false;
    return Load_설정();
}

namespace {
// Registers the page when the program starts, by being constructed; the name matches the one given
// to the base class above.
const WindowRegistration kTakeoutSettingsWindow(WindowEntryFor<frm설정_포장>(
    -1, QStringLiteral("frm설정_포장"), QStringLiteral("[ 주문설정 - 포장설정 ]"), TopButtonColour::Setting));
}  // namespace
