/*
 * Builds the page on which a store edits its reservation options, fills it from the server and
 * sends it back. The first activation loads the options and then the periods, and button presses
 * arrive as indexes in command(). A load copies a reply into the widgets and keeps two facts for
 * later: whether the reply was usable, and how the change deadline looked on arrival. A save
 * relies on both: it works out the deadline and tests the number boxes before asking staff,
 * gathers the widgets into one ReservationOptions, sends it and loads again.
 */
#include "settings/ui/frm_settings_reservation.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/number_box.h"
#include "common/ui/widget_events.h"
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

namespace {
const QString kReservationPageSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");

// A value the reply lacks leaves the tick as it was, so absent is not treated as unticked.
void reservationPageTick(QCheckBox* box, const std::optional<bool>& v) {
    if (v) box->setChecked(*v);
}
}  // namespace

// The header gives the widget pointers no initial value, so each must be created here before a
// load or save touches it. The numbers passed to addButton are the ones command() switches on.
frm설정_예약::frm설정_예약(QWidget* parent) : ServiceSettingsPage(QStringLiteral("frm설정_예약"), 1, parent) {
    WriteLog(QStringLiteral("  [frm설정_예약→Form_Load] Enter"));
    caption(QStringLiteral("예약설정"), QRect(10, 54, 122, 30))->setObjectName(QStringLiteral("lblInfo"));
    addButton(8, QStringLiteral("상용구 설정"), QRect(140, 54, 120, 32), ButtonLook::Secondary);
    addButton(6, QStringLiteral("예약설정 저장"), QRect(267, 54, 120, 32), ButtonLook::Action);

    // Left: what customers read, the deposit and the acceptance notice.
    txt예약방법 = textBlock("txt예약방법", QStringLiteral("예약방법\n안      내"), QRect(10, 92, 490, 66));
    txt예약혜택 = textBlock("txt예약혜택", QStringLiteral("예약혜택\n안      내"), QRect(10, 158, 490, 66));
    txt안내메세지 = textBlock("txt안내메세지", QStringLiteral("예약안내\n메 세 지"), QRect(10, 224, 490, 66));
    txt예약메뉴 = textBlock("txt예약메뉴", QStringLiteral("예약메뉴\n안      내"), QRect(10, 290, 490, 66));
    chk계약금_필수입력 = placed(new QCheckBox(QStringLiteral("계약금\n입   력"), this), "chk계약금_필수입력", QRect(14, 364, 66, 50));
    txt계약금 = placed(new QPlainTextEdit(this), "txt계약금", QRect(82, 358, 418, 62));
    txt계약금->setTabChangesFocus(true);
    chk접수시_알림문자 = placed(new QCheckBox(QStringLiteral("접수완료시 알림 문자 보내기"), this), "chk접수시_알림문자", QRect(12, 426, 220, 24));
    chk예약수정_링크보내기 = placed(new QCheckBox(QStringLiteral("예약수정 링크 보내기 "), this), "chk예약수정_링크보내기", QRect(240, 426, 200, 24));
    txt알림문자 = textBlock("txt알림문자", QStringLiteral("입력내용"), QRect(10, 454, 490, 90));
    txt고정내용 = textBlock("txt고정내용", QStringLiteral("고정내용"), QRect(10, 546, 490, 98));
    // Read-only because Load_설정 composes this text from the deadline boxes; a save does not send
    // it.
    txt고정내용->setReadOnly(true);

    // Right: the options, then the periods without reservations.
    const int x = 512;
    caption(QStringLiteral("노-쇼"), QRect(x, 92, 90, 28));
    txt노쇼한계 = numberBox("txt노쇼한계", QStringLiteral("노-쇼"), QRect(x + 94, 93, 50, 26));
    plainLabel(QStringLiteral("회 이상시 접수 불가 처리"), QRect(x + 150, 93, 200, 26));

    caption(QStringLiteral("예약가능"), QRect(x, 124, 90, 28));
    // Radio buttons under one parent exclude each other in Qt. The two pairs on this page share a
    // parent, so each pair gets its own group; otherwise choosing a booking method would clear the
    // choice made here.
    auto* bookFrom = new QButtonGroup(this);
    opt현재시간 = placed(new QRadioButton(QStringLiteral("현재시간"), this), "opt현재시간", QRect(x + 94, 125, 84, 26));
    txt현재시간 = numberBox("txt현재시간", QStringLiteral("예약가능 현재시간"), QRect(x + 178, 125, 44, 26));
    plainLabel(QStringLiteral("분 후부터"), QRect(x + 226, 125, 64, 26));
    opt당일이후 = placed(new QRadioButton(QStringLiteral("당일 이후"), this), "opt당일이후", QRect(x + 292, 125, 84, 26));
    txt당일이후 = numberBox("txt당일이후", QStringLiteral("예약가능 당일 이후"), QRect(x + 376, 125, 44, 26));
    plainLabel(QStringLiteral("일 후부터"), QRect(x + 424, 125, 70, 26));
    bookFrom->addButton(opt현재시간);
    bookFrom->addButton(opt당일이후);

    caption(QStringLiteral("예약변경"), QRect(x, 156, 90, 28));
    plainLabel(QStringLiteral("예약일시"), QRect(x + 96, 157, 60, 26));
    txt취소_시 = lineBox("txt취소_시", QRect(x + 156, 157, 44, 26));
    plainLabel(QStringLiteral(":"), QRect(x + 204, 157, 10, 26));
    txt취소_분 = lineBox("txt취소_분", QRect(x + 214, 157, 44, 26));
    // The deadline boxes start as plain line boxes because hours and minutes each need a rule of
    // their own.
    MakeNumberBox(txt취소_시, QStringLiteral("예약변경 시간"), kDeadlineHoursRule);
    MakeNumberBox(txt취소_분, QStringLiteral("예약변경 분"), kDeadlineMinutesRule);
    plainLabel(QStringLiteral("분 전까지"), QRect(x + 262, 157, 80, 26));

    caption(QStringLiteral("인원구분"), QRect(x, 188, 90, 28));
    cob인원구분 = placed(new QComboBox(this), "cob인원구분", QRect(x + 94, 189, 100, 26));
    cob인원구분->addItems(PersonTypeItems());
    // addItems selects the first entry. Clearing it keeps the page from showing a person type that
    // no load has delivered.
    cob인원구분->setCurrentIndex(-1);
    chk좌석종류_사용 = placed(new QCheckBox(QStringLiteral("좌석 종류 사용 (입식,좌식)"), this), "chk좌석종류_사용", QRect(x + 204, 189, 200, 26));
    // Ticked means the group name is not used, as the label says and against what the member name
    // suggests; it travels as noGroupName.
    chk모임명_사용 = placed(new QCheckBox(QStringLiteral("모임명,인원수 사용 안함"), this), "chk모임명_사용", QRect(x + 94, 219, 190, 26));
    chk메뉴선택_필수사용 = placed(new QCheckBox(QStringLiteral("메뉴선택 사용"), this), "chk메뉴선택_필수사용", QRect(x + 290, 219, 150, 26));

    caption(QStringLiteral("예약방법"), QRect(x, 250, 90, 28));
    auto* bookHow = new QButtonGroup(this);
    optURL_안내사용 = placed(new QRadioButton(QStringLiteral("url 안내사용"), this), "optURL_안내사용", QRect(x + 94, 251, 120, 26));
    opt다솜터_예약사용 = placed(new QRadioButton(QStringLiteral("누브 앱 예약사용"), this), "opt다솜터_예약사용", QRect(x + 220, 251, 150, 26));
    bookHow->addButton(optURL_안내사용);
    bookHow->addButton(opt다솜터_예약사용);
    txtURL = lineBox("txtURL", QRect(x + 94, 280, 396, 26));
    txtURL->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);

    periods = addPeriods(UnavailablePeriodKind::Reservation(), QStringLiteral("예약불가 시간 설정"), QRect(x, 312, 500, 340));

    // The design's state, which a page the server never filled shows.
    txtURL->setText(QStringLiteral("https://example.com/booking"));
    opt다솜터_예약사용->setChecked(true);
    opt현재시간->setChecked(true);
    chooseBookFrom(false);
    // clicked fires for the user's press, not for setChecked, so the setChecked inside
    // chooseBookFrom does not call it again.
    connect(opt현재시간, &QRadioButton::clicked, this, HandedOn(this, [this] { chooseBookFrom(false); }));
    connect(opt당일이후, &QRadioButton::clicked, this, HandedOn(this, [this] { chooseBookFrom(true); }));
    // Widgets created later lie above their earlier siblings, so the wait picture and the shadow
    // are raised once the page is complete; otherwise its controls would show over them.
    picWait->raise();
    picShadow->raise();
    watchKeys();
}

// Serves both a click and a load, so it sets the option as well as the boxes. The disabled box
// keeps its text, but a save reads just the box of the chosen option.
void frm설정_예약::chooseBookFrom(bool daysAfterToday) {
    (daysAfterToday ? opt당일이후 : opt현재시간)->setChecked(true);
    txt당일이후->setEnabled(daysAfterToday);
    txt현재시간->setEnabled(!daysAfterToday);
}

// m_EventPrevent is lifted after both loads have run, whether or not they succeeded.
void frm설정_예약::firstActivation() {
    Load_설정();
    Load_예약불가시간();
    m_EventPrevent = false;
}

void frm설정_예약::command(int index) {
    switch (index) {
        case 6: Save_설정(); break;
        case 7: Save_예약불가시간(); break;
        case 8:
            // The shadow covers the page while the phrase picker is open and must be taken away
            // again once it returns.
            showShadow();
            PickPhrase(this, QStringLiteral("예약"), QStringLiteral("상용구 (수락/거절)"), PhraseOpener::SettingsWindow);
            hideShadow();
            break;
        default: break;
    }
}

// Returns false and leaves the page untouched when behindWait yields nothing. True means that a
// reply was processed, even an unusable one; m_loaded tells the two apart.
bool frm설정_예약::Load_설정() {
    const std::optional<ReservationOptionsLoad> load = behindWait([] { return LoadReservationOptions(); });
    if (!load) return false;
    const ReservationOptionsRead& r = load->read;
    SetIfPresent(txt예약방법, r.howTo);
    SetIfPresent(txt예약혜택, r.benefits);
    SetIfPresent(txt안내메세지, r.guide);
    SetIfPresent(txt예약메뉴, r.menu);
    SetIfPresent(txt노쇼한계, r.noShow);
    // The option has to be set before the number, because the number goes into the box of
    // whichever option is checked. With daysAfterToday true and bookFrom "3", txt당일이후 receives the
    // 3; in the opposite order it could land in txt현재시간.
    if (r.daysAfterToday) chooseBookFrom(*r.daysAfterToday);
    SetIfPresent(opt당일이후->isChecked() ? txt당일이후 : txt현재시간, r.bookFrom);
    if (r.urlGuide) (*r.urlGuide ? optURL_안내사용 : opt다솜터_예약사용)->setChecked(true);
    SetIfPresent(txtURL, r.url);
    if (r.deadlineEmpty) txt취소_분->setText(QStringLiteral("0"));
    if (r.deadline) {
        txt취소_시->setText(r.deadline->hours);
        txt취소_분->setText(r.deadline->minutes);
        txt고정내용->setPlainText(FixedNoticeText(txt취소_시->text(), txt취소_분->text()));
    }
    // Dropped first, so that a reply without a deadline value cannot leave the previous load's
    // record for deadlineToSave to compare with.
    m_deadline.reset();
    // The record takes the texts read back from the boxes, so it must follow the lines that fill
    // them. A later comparison then shows whether staff changed a box.
    if (r.deadlineValue)
        m_deadline = LoadedDeadline{*r.deadlineValue, r.deadlineValue2, txt취소_시->text(), txt취소_분->text()};
    if (r.personType) cob인원구분->setCurrentIndex(*r.personType);
    reservationPageTick(chk좌석종류_사용, r.seatKinds);
    reservationPageTick(chk계약금_필수입력, r.deposit);
    SetIfPresent(txt계약금, r.depositText);
    reservationPageTick(chk모임명_사용, r.noGroupName);
    reservationPageTick(chk접수시_알림문자, r.smsOnAccept);
    reservationPageTick(chk예약수정_링크보내기, r.sendChangeLink);
    SetIfPresent(txt알림문자, r.smsText);
    reservationPageTick(chk메뉴선택_필수사용, r.menuChoice);
    m_loaded = load->usable;
    return true;
}

// Example: a load shows 2 and 30. Untouched, both match the record and the loaded value goes back
// as it came. If staff change the minutes to 10, the hours still match and are read as 2, the
// minutes are taken as typed, and DeadlineToSave gets 2 and 10.
std::optional<DeadlineSave> frm설정_예약::deadlineToSave() {
    // Left as the load showed it, the deadline goes back as the store holds it, even where the
    // boxes cannot show that ("-5", "Y", ""). Otherwise a box staff typed into counts with the
    // number typed; one they left alone with the number the load put in, and empty hours as 0.
    const bool hoursAsLoaded = m_deadline && txt취소_시->text() == m_deadline->hoursBox;
    const bool minutesAsLoaded = m_deadline && txt취소_분->text() == m_deadline->minutesBox;
    if (hoursAsLoaded && minutesAsLoaded) return DeadlineAsLoaded(*m_deadline);
    // The starting 0 stands when staff emptied the hours box, as neither branch below then
    // applies.
    std::optional<double> hours = 0.0;
    if (hoursAsLoaded)
        hours = LeadingNumber(txt취소_시->text());
    else if (!txt취소_시->text().isEmpty())
        hours = TypedNumberOf(txt취소_시);
    if (!hours) return std::nullopt;
    // Minutes have no such default: a box changed to empty goes through TypedNumberOf like any
    // other input.
    const std::optional<double> minutes = minutesAsLoaded ? LeadingNumber(txt취소_분->text()) : TypedNumberOf(txt취소_분);
    if (!minutes) return std::nullopt;
    // An empty result means the two numbers do not fit the request. No single box is to blame, so
    // the failure is logged and told here.
    std::optional<DeadlineSave> deadline = DeadlineToSave(*hours, *minutes);
    if (!deadline) {
        WriteLog(QStringLiteral("e)frm설정_예약->Save_설정[Erl:=0, Eno:=6]\r\n   Overflow"));
        MsgBox(kReservationPageSaveFailed);
    }
    return deadline;
}

bool frm설정_예약::Save_설정() {
    // A deadline that the save cannot send is refused before anything is asked. An empty
    // hours box stands for 0 hours. The boxes of a page the server did not fill hold no
    // numbers of the store's: that save is refused below as it is.
    const bool noHours = txt취소_시->text().isEmpty();
    // The box of the option not chosen is neither tested nor sent, whatever it holds.
    QLineEdit* bookFrom = opt당일이후->isChecked() ? txt당일이후 : txt현재시간;
    std::optional<DeadlineSave> deadline;
    if (m_loaded) {
        deadline = deadlineToSave();
        // The number boxes are tested only once the deadline has passed, so a refused deadline
        // ends the save first.
        if (!deadline || !TypedNumbersOf({txt노쇼한계, bookFrom})) return false;
    }
    // Declining returns true: nothing was sent, but nothing failed either.
    if (MsgBox(QStringLiteral("예약설정을 저장하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return true;
    // The deadline stays empty if the page was not loaded before the question. Testing it too
    // keeps the dereference below from reading an empty optional.
    if (refuseUnloaded() || !deadline) return false;
    // Written only after staff agreed, so declining leaves the box empty, and after deadlineToSave
    // has compared the box with its loaded text.
    if (noHours) txt취소_시->setText(QStringLiteral("0"));
    ReservationOptions o;
    o.howTo = BoxText(txt예약방법);
    o.benefits = BoxText(txt예약혜택);
    o.guide = BoxText(txt안내메세지);
    o.menu = BoxText(txt예약메뉴);
    o.url = txtURL->text();
    o.deadline = *deadline;
    o.daysAfterToday = opt당일이후->isChecked();
    // The load reads an empty value as 0: the save sends what the page will show again.
    o.bookFrom = bookFrom->text().isEmpty() ? QStringLiteral("0") : NumberBoxText(bookFrom);
    o.seatKinds = chk좌석종류_사용->isChecked();
    o.menuChoice = chk메뉴선택_필수사용->isChecked();
    o.deposit = chk계약금_필수입력->isChecked();
    o.depositText = BoxText(txt계약금);
    o.noGroupName = chk모임명_사용->isChecked();
    o.smsOnAccept = chk접수시_알림문자->isChecked();
    o.sendChangeLink = chk예약수정_링크보내기->isChecked();
    o.smsText = BoxText(txt알림문자);
    o.personType = cob인원구분->currentIndex();
    o.noShow = NumberBoxText(txt노쇼한계);
    o.urlGuide = !opt다솜터_예약사용->isChecked();
    // A save that went through is followed by a fresh load, which also renews m_deadline. The
    // result is then the load's, so false can also mean that the save succeeded and the reload did
    // not.
    if (!sendSave([&] { return SaveReservationOptions(o); }, [this] { Load_설정(); })) return false;
    return Load_설정();
}

namespace {
// Constructing this constant at program start registers the page under the same name that its
// constructor passes to the base class.
const WindowRegistration kReservationSettingsWindow(WindowEntryFor<frm설정_예약>(
    -1, QStringLiteral("frm설정_예약"), QStringLiteral("[ 주문설정 - 예약설정 ]"), TopButtonColour::Setting));
}  // namespace
