/*
 * Builds the page for text and KakaoTalk messages: switches per event on the left, and on the
 * right one of four panels with phrases and templates. The page has two independent parts.
 * Switches and phrases load and save together, while templates load and save one event at a time.
 * CMD2_Click records the chosen event in m_TemplateKind, m_TypeText and m_TypeText2, and the
 * template load and save read it from there. Every request goes through behindWait, and a save
 * that succeeds is followed by a fresh load.
 */
#include "settings/ui/frm_settings_messages.h"

#include "common/log.h"
#include "common/message_box.h"
#include "common/ui/click_label.h"
#include "common/ui/ui_font.h"
#include "common/ui/user_request.h"
#include "common/ui/widget_events.h"
#include "common/ui/window_table.h"
#include "messaging/notification_settings.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Used for both kinds of save, and also when a template save is refused because no template was
// loaded.
const QString kMessagesPageSaveFailed = QStringLiteral("저장실패, 잠시후 다시 이용해주세요.");

// A bar or box with a centred caption.
QLabel* messagesPageBar(QWidget* parent, const QString& text, const QRect& place, bool dark = false) {
    auto* l = new QLabel(text, parent);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    l->setFont(NanumFont(10.5, true));
    l->setStyleSheet(dark ? QStringLiteral("background: rgb(70,80,96); color: white;")
                          : QStringLiteral("background: rgb(225,230,238); border: 1px solid rgb(200,206,216);"));
    return l;
}

// CMD2_Click gives the chosen event's button the blue look and all others the grey one, so the
// style is the visible mark of the current event.
QString messagesPageEventLook(bool chosen) {
    return chosen ? QStringLiteral("QPushButton { color: white; background: rgb(0,141,238); border: 1px solid rgb(234,234,234); }")
                  : QStringLiteral("QPushButton { color: rgb(187,187,187); background: white; border: 1px solid rgb(234,234,234); }");
}

// A box's text with CR LF line breaks, as the texts travel.
QString messagesPageBoxText(const QPlainTextEdit* box) { return box->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")); }
// Turns the line breaks back to the single LF the box works with, the reverse of
// messagesPageBoxText. The text is taken by value because replace changes it in place.
void setMessagesPageBoxText(QPlainTextEdit* box, QString text) {
    box->setPlainText(text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

QPlainTextEdit* messagesPageTextBox(QWidget* parent, const QString& name, const QRect& place) {
    auto* t = new QPlainTextEdit(parent);
    t->setObjectName(name);
    t->setGeometry(place);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setFont(NanumFont(10));
    return t;
}

// key is both the object name of the check box and its entry in the switches map, so it has to
// match the keys used in the settings reply. row and col count from 1 within the group's frame.
struct MessagesPageSwitch {
    const char* key;
    const char* caption;
    int row, col;
};

// The groups from the top: reservation, takeout, waiting, delivery, and points below the page.
struct MessagesPageGroup {
    const char* name;
    const char* caption;
    int top;
    QList<MessagesPageSwitch> boxes;
};

// The position in this list is the kind used throughout the page: 0 to 3 select the matching
// panel, and 1 and 4 get special treatment in buildGroups. Reordering the groups would attach the
// wrong panels. The list is built once, on the first call.
const QList<MessagesPageGroup>& messagesPageGroups() {
    static const QList<MessagesPageGroup> groups{
        {"예약", "예  약", 149, {{"ZC_1", "주문거절", 1, 2}, {"ZC_2", "접수완료", 1, 1}, {"ZC_3", "예약수정", 2, 2}, {"ZC_4", "예약취소", 2, 1}}},
        {"포장", "포  장", 270, {{"TC_1", "완료", 3, 1}, {"TC_2", "접수완료", 1, 1}, {"TC_3", "준비완료", 1, 2}, {"TC_4", "픽업완료", 2, 1},
                                {"TC_5", "주문거절", 2, 2}, {"TC_6", "접수취소", 2, 3}, {"TC_7", "주문수정", 3, 2}}},
        {"웨이팅", "웨이팅", 390, {{"WC_1", "접수", 1, 1}, {"WC_2", "고객호출", 1, 3}, {"WC_3", "접수취소", 2, 1}, {"WC_4", "안내", 1, 2}}},
        {"배달", "배  달", 511, {{"DC_1", "접수", 1, 3}, {"DC_2", "접수완료", 1, 1}, {"DC_3", "배송출발", 1, 2}, {"DC_4", "배송완료", 2, 1},
                                {"DC_5", "주문거절/취소", 2, 2}}},
        {"포인트", "포인트", 665, {{"PC_1", "포인트 적립", 1, 1}, {"PC_2", "포인트 사용", 1, 2}, {"PC_3", "포인트 증정", 2, 1},
                                  {"PC_4", "포인트 구매", 2, 2}, {"PC_5", "포인트 선물", 3, 1}, {"PC_6", "쿠폰 사용", 3, 3},
                                  {"PC_7", "쿠폰 증정", 3, 2}}},
    };
    return groups;
}

}  // namespace

frm설정_문자카톡::frm설정_문자카톡(QWidget* parent) : SettingsPage(QStringLiteral("frm설정_문자카톡"), 5, parent) {
    WriteLog(QStringLiteral("  [frm설정_문자카톡→Form_Load] Enter"));
    auto* title = messagesPageBar(this, QStringLiteral("문자/카톡 설정"), QRect(15, 54, 292, 32));
    title->setObjectName(QStringLiteral("frInfo"));
    addButton(6, QStringLiteral("문자/카톡 설정 저장"), QRect(312, 54, 195, 32), ButtonLook::Action);
    auto* note1 = new QLabel(QStringLiteral("아래 기능별로 카톡 또는 문자를 발송할 수 있습니다."), this);
    note1->setGeometry(25, 95, 470, 20);
    auto* note2 = new QLabel(QStringLiteral("( 앱으로 주문한 고객은 자동으로 앱 푸쉬로 전달 됩니다 )"), this);
    note2->setGeometry(30, 115, 470, 20);
    note2->setStyleSheet(QStringLiteral("color: rgb(90,96,108);"));
    buildGroups();
    for (int kind = 0; kind < 4; ++kind) buildPanel(kind);
    // All four panels share one position, so all but the first start hidden. ShowKind later swaps
    // them.
    for (int kind = 1; kind < 4; ++kind) fr문구[kind]->hide();
    // Raised after the panels exist, since widgets made later would otherwise lie above the
    // pictures.
    picWait->raise();
    picShadow->raise();
    watchKeys();
}

// Creates one frame per group and enters each check box in switches under its key. Load_설정 and
// Save_설정 walk that map, so a switch added to the table takes part in both without further code.
void frm설정_문자카톡::buildGroups() {
    const QList<MessagesPageGroup>& groups = messagesPageGroups();
    for (int g = 0; g < groups.size(); ++g) {
        const MessagesPageGroup& group = groups[g];
        auto* layer = new QFrame(this);
        layer->setObjectName(QStringLiteral("frLayer_%1").arg(g));
        layer->setGeometry(15, group.top, 492, 117);
        layer->setStyleSheet(QStringLiteral("#frLayer_%1 { background: white; border: 1px solid rgb(210,214,222); }").arg(g));
        const bool points = g == 4;
        const bool threeRows = g == 1 || points;
        // The points group has no message panel, so it gets a plain caption with no click. frBak
        // and lblKind are filled for groups 0 to 3.
        if (points) {
            messagesPageBar(layer, QString::fromUtf8(group.caption), QRect(2, 2, 77, 112));
        } else {
            auto* box = new ClickLabel(layer);
            box->setObjectName(QStringLiteral("frBak") + QString::fromUtf8(group.name));
            box->setGeometry(2, 2, 87, 112);
            box->setStyleSheet(QStringLiteral("background: rgb(225,230,238);"));
            auto* label = new ClickLabel(QString::fromUtf8(group.caption), box);
            label->setObjectName(QStringLiteral("lbl") + QString::fromUtf8(group.name));
            label->setGeometry(5, g == 1 ? 22 : 47, 75, 19);
            label->setAlignment(Qt::AlignCenter);
            label->setFont(NanumFont(11, true));
            frBak[g] = box;
            lblKind[g] = label;
            // The label covers part of the box and is a clickable widget of its own, so both are
            // connected. A click on either opens the panel.
            for (ClickLabel* c : {box, label}) QObject::connect(c, &ClickLabel::clicked, this, [this, g] { ShowKind(g); });
        }
        // The takeout group also carries the choice between text message and KakaoTalk. Its
        // caption sits at y 22 instead of 47 to leave room for the two buttons.
        if (g == 1) {
            auto* channel = new QButtonGroup(frBak[1]);
            opt문자 = new QRadioButton(QStringLiteral("문자"), frBak[1]);
            opt문자->setObjectName(QStringLiteral("opt문자"));
            opt문자->setGeometry(5, 55, 77, 22);
            opt카카오톡 = new QRadioButton(QStringLiteral("카카오톡"), frBak[1]);
            opt카카오톡->setObjectName(QStringLiteral("opt카카오톡"));
            opt카카오톡->setGeometry(5, 80, 77, 22);
            channel->addButton(opt문자);
            channel->addButton(opt카카오톡);
        }
        const int columns[3] = {points ? 110 : 115, points ? 223 : 228, points ? 336 : 341};
        for (const MessagesPageSwitch& s : group.boxes) {
            auto* box = new QCheckBox(QString::fromUtf8(s.caption), layer);
            const QString key = QString::fromUtf8(s.key);
            box->setObjectName(key);
            // Groups with three rows start higher to fit the same frame height. Row 2 is at 15 +
            // 32 = 47 there and at 30 + 32 = 62 in the others.
            int top = threeRows ? 15 + (s.row - 1) * 32 : 30 + (s.row - 1) * 32;
            if (points && s.row == 3 && s.col > 1) top = 80;
            box->setGeometry(columns[s.col - 1], top, 108, 27);
            box->setFont(NanumFont(10));
            // Hidden but still entered in switches, so its value is loaded and sent back with the
            // rest.
            if (key == QStringLiteral("DC_1")) box->hide();
            switches.insert(key, box);
        }
    }
}

void frm설정_문자카톡::buildPanel(int kind) {
    static const char* const names[4] = {"fr예약문구", "fr포장문구", "fr웨이팅문구", "fr배달문구"};
    static const char* const titles[4] = {"예약 문구 설정", "포장 문구 설정", "", "배달 문구 설정"};
    auto* panel = new QFrame(this);
    panel->setObjectName(QString::fromUtf8(names[kind]));
    panel->setGeometry(515, 55, 492, 573);
    panel->setStyleSheet(QStringLiteral("#%1 { background: white; border: 1px solid rgb(210,214,222); }").arg(panel->objectName()));
    fr문구[kind] = panel;
    const bool waiting = kind == 2;
    // The phrase arrays have three entries because the waiting panel has no phrase box. Kinds 0
    // and 1 keep their number and kind 3 becomes 2, while the value for kind 2 is not used.
    const int phrase = kind == 3 ? 2 : kind;  // the delivery phrase is the third
    if (!waiting) {
        messagesPageBar(panel, QString::fromUtf8(titles[kind]), QRect(2, 2, 488, 27), true);
        txt문자문구[phrase] = messagesPageTextBox(panel, QStringLiteral("txt문자문구_%1").arg(phrase), QRect(10, 35, 474, 102));
        messagesPageBar(panel, QStringLiteral("위  치"), QRect(17, 140, 117, 27));
        auto* place = new QButtonGroup(panel);
        opt내용상단[phrase] = new QRadioButton(QStringLiteral("내용 상단"), panel);
        opt내용상단[phrase]->setObjectName(QStringLiteral("opt내용상단_%1").arg(phrase));
        opt내용상단[phrase]->setGeometry(140, 139, 96, 27);
        opt내용하단[phrase] = new QRadioButton(QStringLiteral("내용 하단"), panel);
        opt내용하단[phrase]->setObjectName(QStringLiteral("opt내용하단_%1").arg(phrase));
        opt내용하단[phrase]->setGeometry(241, 139, 96, 27);
        place->addButton(opt내용상단[phrase]);
        place->addButton(opt내용하단[phrase]);
    }
    // The template section: from 175 down in the phrase panels, from the top in the waiting one.
    const int shift = waiting ? -173 : 0;
    messagesPageBar(panel, kind == 3 ? QStringLiteral("배달 문구 설정") : QStringLiteral("카카오 템플릿 설정"),
                    QRect(2, 175 + shift, 488, 27), true);
    // CMD2 is indexed by event, not by panel. The first call fills it with empty slots, and each
    // panel then sets the buttons of its own kind. CMD2_Click uses every slot without a null test,
    // so each event needs a templateKind from 0 to 3.
    const QList<NotificationEvent>& events = NotificationEvents();
    while (CMD2.size() < events.size()) CMD2.append(nullptr);
    int left = 10;
    for (int i = 0; i < events.size(); ++i) {
        if (events[i].templateKind != kind) continue;
        const int width = waiting ? 95 : i == 4 ? 105 : 85;
        auto* b = new QPushButton(events[i].word, panel);
        b->setObjectName(QStringLiteral("CMD2_%1").arg(i));
        b->setGeometry(left, waiting ? 37 : 210, width, 32);
        b->setFont(NanumFont(10, true));
        // A click on an event button leaves the keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        b->setStyleSheet(messagesPageEventLook(false));
        QObject::connect(b, &QPushButton::clicked, this, HandedOn(this, [this, i] { CMD2_Click(i); }));
        CMD2[i] = b;
        // Buttons follow each other with a gap of 5: after one of width 85 at x 10, the next
        // starts at 100.
        left += width + (waiting ? 5 : 5);
    }
    // The two boxes are 145 apart and the save button follows them. The waiting panel has them at
    // 72 and 217 with the button at 362, and the others at 245 and 390 with the button at 535.
    const int boxTop = waiting ? 72 : 245;
    const QString labels[2] = {QStringLiteral("머리말"), QStringLiteral("꼬리말")};
    for (int j = 0; j < 2; ++j) {
        auto* l = new QLabel(labels[j], panel);
        l->setGeometry(5, boxTop + j * 145 + 5, 54, 45);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setFont(NanumFont(10, true));
        QPlainTextEdit* box = messagesPageTextBox(panel, QStringLiteral("txt%1_%2").arg(labels[j]).arg(kind),
                                                  QRect(60, boxTop + j * 145, 424, 142));
        (j == 0 ? txt머리말 : txt꼬리말)[kind] = box;
    }
    // Gives the panels the button numbers 7 to 10. command() treats them alike, because the chosen
    // event already tells which template to save.
    addButton(7 + kind, QStringLiteral("저  장"), QRect(375, waiting ? 362 : 535, 95, 32), ButtonLook::Action, panel);
}

// Runs one request behind the wait picture. An empty result means that the request could not start
// or was not alive any more, so callers should leave the page alone; a reply that reports failure
// still comes back as a reply. shared picks m_request for the settings and m_templateRequest for
// templates, which keeps the two kinds apart.
std::optional<ServerReply> frm설정_문자카톡::behindWait(const std::function<ServerReply()>& post, bool shared) {
    UserRequestScope request(this, shared ? m_request : m_templateRequest);
    if (!request.acquired()) return std::nullopt;
    showWait();
    if (!request.alive()) return std::nullopt;
    const ServerReply reply = post();
    // Checked before hideWait, since the page must not be touched once the request is no longer
    // alive.
    if (!request.alive()) return std::nullopt;
    hideWait();
    return reply;
}

void frm설정_문자카톡::firstActivation() {
    // QPointer turns null if the page is destroyed while the load runs, so ShowKind is not called
    // on a deleted object.
    QPointer<frm설정_문자카톡> self(this);
    Load_설정();
    // The reservation panel shows with its first event, so the highlighted event, the boxes
    // in sight and the template a save sends are the same.
    if (self) ShowKind(0);
}

void frm설정_문자카톡::command(int index) {
    if (index == 6)
        Save_설정();
    else if (index >= 7 && index <= 10)
        Save_설정_카톡내용();
}

// Shows one panel and then selects the first event of that kind, which loads its template. Opening
// a panel therefore replaces whatever was typed but not saved in its template boxes. Kinds outside
// 0 to 3 are ignored.
void frm설정_문자카톡::ShowKind(int kind) {
    if (kind < 0 || kind > 3) return;
    for (int k = 0; k < 4; ++k) fr문구[k]->setVisible(k == kind);
    CMD2_Click(FirstEventOfKind(kind));
}

bool frm설정_문자카톡::Load_설정() {
    // Switched off before the request, so each early return below leaves saving disabled. The
    // button comes back only after a complete reply.
    CMD[6]->setEnabled(false);
    const std::optional<ServerReply> reply = behindWait(PostNotificationLoad, true);
    if (!reply) return false;
    const std::optional<NotificationSettings> settings = ParseNotificationSettings(*reply);
    // A refused load changes nothing and keeps the save button disabled: a page the server did
    // not fill is never saved back; nor is one it filled only in part.
    if (!settings) return false;
    CMD[6]->setEnabled(settings->whole);
    for (int i = 0; i < 3; ++i) {
        const PhraseRead& p = settings->phrases[i];
        // A phrase missing from the reply keeps the text in the box, while its position is set
        // either way: top if the reply says so, bottom otherwise.
        if (p.text) setMessagesPageBoxText(txt문자문구[i], *p.text);
        (p.top ? opt내용상단[i] : opt내용하단[i])->setChecked(true);
    }
    // A key the reply lacks reads off.
    for (auto it = switches.begin(); it != switches.end(); ++it) it.value()->setChecked(settings->switches.value(it.key(), false));
    (settings->switches.value(kTakeoutChannelKey, false) ? opt카카오톡 : opt문자)->setChecked(true);
    return true;
}

bool frm설정_문자카톡::Save_설정() {
    if (MsgBox(QStringLiteral("문자/카톡 설정을 저장하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    QMap<QString, bool> on;
    for (auto it = switches.begin(); it != switches.end(); ++it) on.insert(it.key(), it.value()->isChecked());
    // The channel travels as one more switch: on means KakaoTalk and off means text message,
    // matching how Load_설정 picks the button.
    on.insert(kTakeoutChannelKey, !opt문자->isChecked());
    std::array<Phrase, 3> phrases;
    for (int i = 0; i < 3; ++i) phrases[i] = Phrase{messagesPageBoxText(txt문자문구[i]), opt내용상단[i]->isChecked()};
    const std::optional<ServerReply> reply =
        behindWait([&] { return PostNotificationSave(BuildSwitchText(on), BuildPhraseText(phrases)); }, true);
    if (!reply) return false;
    // After a successful save the result is that of the reload, so true means the page shows the
    // stored settings again. Any other outcome returns false.
    if (settleSave(*reply, {}, kMessagesPageSaveFailed, [this] { Load_설정(); }) == WriteOutcome::Done) return Load_설정();
    return false;
}

// Restyles every event button and, on reaching the chosen one, records the event and loads its
// template. An index outside the list does nothing, so the current event stays selected.
void frm설정_문자카톡::CMD2_Click(int index) {
    const QList<NotificationEvent>& events = NotificationEvents();
    if (index < 0 || index >= events.size()) return;
    QPointer<frm설정_문자카톡> self(this);
    // The load runs in the middle of the loop and the page may be gone when it returns. self is
    // tested before each step, so the remaining buttons are not touched in that case.
    for (int i = 0; i < events.size() && self; ++i) {
        if (i == index) {
            CMD2[i]->setStyleSheet(messagesPageEventLook(true));
            m_TemplateKind = events[i].templateKind;
            m_TypeText = events[i].kind;
            m_TypeText2 = events[i].word;
            Load_설정_카톡내용();
        } else {
            CMD2[i]->setStyleSheet(messagesPageEventLook(false));
        }
    }
}

bool frm설정_문자카톡::Load_설정_카톡내용() {
    // A copy, so the reply goes into the same boxes that were cleared, even if m_TemplateKind
    // changes while the request runs.
    const int kind = m_TemplateKind;
    txt머리말[kind]->clear();
    txt꼬리말[kind]->clear();
    // Stays false until a reply has been read. If the request fails to start, the boxes are empty
    // and Save_설정_카톡내용 refuses to send them.
    m_templateLoaded = false;
    const NotificationEvent event{m_TypeText2, m_TypeText, kind};
    const std::optional<ServerReply> reply = behindWait([&] { return PostTemplateLoad(event); }, false);
    if (!reply) return false;
    const TemplateTexts texts = ParseTemplateReply(*reply);
    // Comes from the parsed reply, not from the texts, so a template that is really empty can
    // still be edited and saved.
    m_templateLoaded = texts.loaded;
    setMessagesPageBoxText(txt머리말[kind], texts.top);
    setMessagesPageBoxText(txt꼬리말[kind], texts.bottom);
    return true;
}

bool frm설정_문자카톡::Save_설정_카톡내용() {
    // The boxes are empty after a failed load: saving them would wipe the store's template.
    if (!m_templateLoaded) {
        MsgBox(kMessagesPageSaveFailed);
        return false;
    }
    if (MsgBox(m_TypeText2 + QStringLiteral(" 템플릿을 저장하시겠습니까?"), MsgIcon::Question, MsgButtons::YesNo) != MsgResult::Yes)
        return false;
    // The event is fixed before the request, so the template sent and the boxes it is read from
    // belong together.
    const int kind = m_TemplateKind;
    const NotificationEvent event{m_TypeText2, m_TypeText, kind};
    const std::optional<ServerReply> reply = behindWait(
        [&] { return PostTemplateSave(event, messagesPageBoxText(txt머리말[kind]), messagesPageBoxText(txt꼬리말[kind])); },
        false);
    if (!reply) return false;
    // A refused save keeps the texts typed, for another try. The reply names no success word.
    if (settleSave(*reply, WriteWords{QString()}, kMessagesPageSaveFailed, [this] { Load_설정_카톡내용(); }) !=
        WriteOutcome::Done)
        return false;
    // Loads the template again, so the boxes show what the server now holds, and passes on that
    // load's result.
    return Load_설정_카톡내용();
}

namespace {
// Exists for its construction alone, which enters the page in the window table during static
// initialisation.
const WindowRegistration kSettingsPageMessages(WindowEntryFor<frm설정_문자카톡>(-1, QStringLiteral("frm설정_문자카톡"), QStringLiteral("[ 주문설정 - 문자/카톡설정 ]"),
                                                       TopButtonColour::Setting));
}  // namespace
