/*
 * Lays out the waiting-list settings page, fills its controls from the server and sends them back
 * when staff save. The first activation runs the load; after that, clicks arrive through
 * command(). A save passes the question to staff, the refusal of an unfilled page and the check of
 * the typed numbers before anything is sent, and a completed one ends with a fresh load. Load and
 * save are tied together by m_loaded, which each finished load sets anew. The registration at the
 * end makes the window known under its name.
 */
#include "settings/ui/frm_settings_waiting.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/number_box.h"
#include "common/ui/window_table.h"
#include "pickers/ui/comment_picker.h"
#include "settings/settings_fields.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

// The 3 is this page's position in PageNames(), counted from 0, so its own tab button has no
// effect when clicked. The constructor only builds the controls; their values come with
// firstActivation().
frm설정_웨이팅::frm설정_웨이팅(QWidget* parent) : ServiceSettingsPage(QStringLiteral("frm설정_웨이팅"), 3, parent) {
    WriteLog(QStringLiteral("  [frm설정_웨이팅→Form_Load] Enter"));
    caption(QStringLiteral("웨이팅설정"), QRect(10, 54, 122, 30))->setObjectName(QStringLiteral("lblInfo"));
    // Indexes 0 to 5 belong to the tabs, so a page's own buttons start at 6. CMD_Click hands these
    // two to command().
    addButton(7, QStringLiteral("상용구 설정"), QRect(140, 54, 120, 32), ButtonLook::Secondary);
    addButton(6, QStringLiteral("웨이팅설정 저장"), QRect(267, 54, 130, 32), ButtonLook::Action);

    // Left: the two guidance texts, then the rows of the team time, no-shows and changes.
    txt웨이팅안내 = textBlock("txt웨이팅안내", QStringLiteral("웨 이 팅\n안     내"), QRect(10, 92, 490, 200));
    txt접수완료안내 = textBlock("txt접수완료안내", QStringLiteral("접수완료\n안      내"), QRect(10, 294, 490, 200));
    caption(QStringLiteral("1팀당 소요시간"), QRect(10, 502, 110, 28));
    txt팀당 = numberBox("txt팀당", QStringLiteral("1팀당 소요시간"), QRect(124, 503, 50, 26));
    plainLabel(QStringLiteral("분 ( 예상 대기시간 산정시 필요 )"), QRect(180, 503, 300, 26));
    caption(QStringLiteral("노-쇼"), QRect(10, 536, 110, 28));
    txt노쇼한계 = lineBox("txt노쇼한계", QRect(124, 537, 50, 26));
    plainLabel(QStringLiteral("회 이상시 접수 불가 처리"), QRect(180, 537, 300, 26));
    caption(QStringLiteral("주문변경"), QRect(10, 570, 110, 28));
    txt주문변경 = numberBox("txt주문변경", QStringLiteral("주문변경"), QRect(124, 571, 50, 26));
    plainLabel(QStringLiteral("팀 이상 남을 경우"), QRect(180, 571, 300, 26));

    // Right: the reception type and the switches.
    const int x = 512;
    caption(QStringLiteral("접수 유형"), QRect(x, 92, 120, 28));
    auto* reception = new QButtonGroup(this);
    opt접수유형_웨이팅접수 = placed(new QRadioButton(QStringLiteral("웨이팅 접수 (기본)"), this), "opt접수유형_웨이팅접수", QRect(x + 128, 93, 150, 26));
    opt접수유형_좌석배정_계산하기 = placed(new QRadioButton(QStringLiteral("좌석배정 / 계산하기 기능 사용"), this), "opt접수유형_좌석배정_계산하기", QRect(x + 280, 93, 220, 26));
    reception->addButton(opt접수유형_웨이팅접수);
    reception->addButton(opt접수유형_좌석배정_계산하기);
    opt접수유형_웨이팅접수->setChecked(true);

    caption(QStringLiteral("접수시 인원 방식"), QRect(x, 126, 120, 28));
    cob인원구분 = placed(new QComboBox(this), "cob인원구분", QRect(x + 128, 127, 100, 26));
    cob인원구분->addItems(PersonTypeItems());
    // Nothing stays selected until a load brings a person type, so the first item cannot pass for
    // a loaded value.
    cob인원구분->setCurrentIndex(-1);
    chk인원사용안함 = placed(new QCheckBox(QStringLiteral("웨이팅 인원 사용안함"), this), "chk인원사용안함", QRect(x + 240, 127, 200, 26));

    chk현장접수 = placed(new QCheckBox(QStringLiteral("현장접수 기능 사용"), this), "chk현장접수", QRect(x + 4, 164, 180, 26));
    chk어플접수 = placed(new QCheckBox(QStringLiteral("고객용앱으로 접수 가능"), this), "chk어플접수", QRect(x + 200, 164, 200, 26));
    chk메뉴선택 = placed(new QCheckBox(QStringLiteral("웨이팅시 메뉴선택 필수 사용"), this), "chk메뉴선택", QRect(x + 4, 198, 260, 26));

    chk자동알림 = placed(new QCheckBox(QStringLiteral("자동알림 사용"), this), "chk자동알림", QRect(x + 4, 232, 120, 26));
    txt자동알림 = numberBox("txt자동알림", QStringLiteral("자동알림"), QRect(x + 128, 232, 44, 26));
    plainLabel(QStringLiteral("팀 남았을 때 자동 카톡 알림"), QRect(x + 178, 232, 220, 26));

    caption(QStringLiteral("합석 선택 표시"), QRect(x, 266, 120, 28));
    txt합석표시 = numberBox("txt합석표시", QStringLiteral("합석 선택 표시"), QRect(x + 128, 267, 44, 26));
    plainLabel(QStringLiteral("명 이상시 합석 여부"), QRect(x + 178, 267, 140, 26));
    chk합석선택 = placed(new QCheckBox(QStringLiteral("선택 표시"), this), "chk합석선택", QRect(x + 322, 267, 120, 26));

    // The base made both pictures before these controls, and later siblings lie on top in Qt, so
    // they are raised here. watchKeys() comes last because it reaches only controls that already
    // exist.
    picWait->raise();
    picShadow->raise();
    watchKeys();
}

void frm설정_웨이팅::firstActivation() {
    Load_설정();
    // The flag drops even when the load brought nothing usable. What stops a save in that case is
    // m_loaded.
    m_EventPrevent = false;
}

void frm설정_웨이팅::command(int index) {
    switch (index) {
        case 6: Save_설정(); break;
        case 7:
            // The darkened copy is grabbed before the picker opens and removed when PickPhrase
            // returns.
            showShadow();
            PickPhrase(this, QStringLiteral("웨이팅"), QStringLiteral("상용구 (수락/거절)"), PhraseOpener::SettingsWindow);
            hideShadow();
            break;
        default: break;
    }
}

// Returns false only when behindWait has no result, that is when another request holds the page or
// the page is gone, so no member is touched after that. True does not mean the options arrived:
// m_loaded tells that.
bool frm설정_웨이팅::Load_설정() {
    const std::optional<WaitingOptionsLoad> load = behindWait([] { return LoadWaitingOptions(); });
    if (!load) return false;
    const WaitingOptionsRead& r = load->read;
    // Optional values change their control only when present, while the plain switches are written
    // on each load.
    if (r.personType) cob인원구분->setCurrentIndex(*r.personType);
    chk인원사용안함->setChecked(r.noPersons);
    SetIfPresent(txt웨이팅안내, r.waitText);
    SetIfPresent(txt팀당, r.teamMinutes);
    SetIfPresent(txt노쇼한계, r.noShow);
    SetIfPresent(txt주문변경, r.changeTeams);
    SetIfPresent(txt자동알림, r.alarmTeams);
    SetIfPresent(txt접수완료안내, r.doneText);
    SetIfPresent(txt합석표시, r.shareFrom);
    (r.seatAndPay ? opt접수유형_좌석배정_계산하기 : opt접수유형_웨이팅접수)->setChecked(true);
    chk자동알림->setChecked(r.alarm);
    chk메뉴선택->setChecked(r.menuChoice);
    chk합석선택->setChecked(r.shareChoice);
    chk현장접수->setChecked(r.atStore);
    chk어플접수->setChecked(r.inApp);
    // A later load that is not usable clears the flag again, so a page that was filled once can
    // still refuse a save.
    m_loaded = load->usable;
    return true;
}

// Answering No returns true, since nothing went wrong. False means the page was not filled, a
// number was not accepted or the save did not complete.
bool frm설정_웨이팅::Save_설정() {
    if (MsgBox(QStringLiteral("웨이팅설정을 저장하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return true;
    // After a failed load the switches read cleared: nothing may be sent or written then.
    if (refuseUnloaded()) return false;
    // The no-show limit is the one count that goes as typed, letters and all.
    if (!TypedNumbersOf({txt팀당, txt주문변경, txt자동알림, txt합석표시})) return false;
    WaitingOptions o;
    o.waitText = BoxText(txt웨이팅안내);
    o.doneText = BoxText(txt접수완료안내);
    // The position in the list is sent, not its text, and the load selects by position too.
    // Reordering PersonTypeItems() would change the meaning of stored values.
    o.personType = cob인원구분->currentIndex();
    o.noShow = txt노쇼한계->text();
    o.teamMinutes = NumberBoxText(txt팀당);
    // One flag stands for both radio buttons: true for the seat-and-pay choice, false for plain
    // waiting reception.
    o.seatAndPay = opt접수유형_좌석배정_계산하기->isChecked();
    o.noPersons = chk인원사용안함->isChecked();
    o.alarm = chk자동알림->isChecked();
    o.alarmTeams = NumberBoxText(txt자동알림);
    o.atStore = chk현장접수->isChecked();
    o.inApp = chk어플접수->isChecked();
    o.changeTeams = NumberBoxText(txt주문변경);
    o.shareFrom = NumberBoxText(txt합석표시);
    o.shareChoice = chk합석선택->isChecked();
    o.menuChoice = chk메뉴선택->isChecked();
    // The board reads the reception type from the settings file, whatever the request does.
    kWaittingTableYN.write(YesNo(o.seatAndPay));
    // The lambda may hold o by reference because the request runs before sendSave returns. After a
    // refusal the typed values stay, and only a completed save goes on to the load below.
    if (!sendSave([&] { return SaveWaitingOptions(o); }, [this] { Load_설정(); })) return false;
    return Load_설정();
}

namespace {
// The name must equal this page's entry in PageNames(), because OpenSettingsPage looks the window
// up by that text.
const WindowRegistration kWaitingSettingsWindow(WindowEntryFor<frm설정_웨이팅>(
    -1, QStringLiteral("frm설정_웨이팅"), QStringLiteral("[ 주문설정 - 웨이팅설정 ]"), TopButtonColour::Setting));
}  // namespace
