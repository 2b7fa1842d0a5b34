#pragma once
#include "common/server_request.h"
#include "settings/ui/settings_page.h"

#include <QList>
#include <QMap>

#include <array>
#include <functional>
#include <optional>

class ClickLabel;
class QCheckBox;
class QFrame;
class QPlainTextEdit;
class QRadioButton;

// The message and KakaoTalk settings page: which notice the web server sends at which order
// event (28 switches, eight of them out of sight and carried from load to save), the channel of
// takeout notices, three phrases with their places, and the KakaoTalk header and footer of each
// of 17 events. Requests and texts: messaging/notification_settings.h.
class frm설정_문자카톡 : public SettingsPage {
public:
    explicit frm설정_문자카톡(QWidget* parent = nullptr);

    QMap<QString, QCheckBox*> switches;  // by key, every key but TOK
    QRadioButton* opt카카오톡;
    QRadioButton* opt문자;
    // The kinds: 0 reservation, 1 takeout, 2 waiting, 3 delivery.
    std::array<ClickLabel*, 4> lblKind{};   // lbl예약, lbl포장, lbl웨이팅, lbl배달
    std::array<ClickLabel*, 4> frBak{};     // the header boxes around them
    std::array<QFrame*, 4> fr문구{};         // fr예약문구, fr포장문구, fr웨이팅문구, fr배달문구
    // The phrases: 0 reservation, 1 takeout, 2 delivery.
    std::array<QPlainTextEdit*, 3> txt문자문구{};
    std::array<QRadioButton*, 3> opt내용상단{}, opt내용하단{};
    QList<QPushButton*> CMD2;  // the 17 event buttons
    std::array<QPlainTextEdit*, 4> txt머리말{}, txt꼬리말{};

    int m_TemplateKind = 0;
    // The shown event's template came whole from the server: only then is it saved back.
    bool m_templateLoaded = false;
    QString m_TypeText;
    QString m_TypeText2;

    bool Load_설정();
    bool Save_설정();
    void CMD2_Click(int index);
    // Shows a kind's phrase panel and chooses its first event.
    void ShowKind(int kind);
    bool Load_설정_카톡내용();
    bool Save_설정_카톡내용();

protected:
    void firstActivation() override;
    void command(int index) override;

private:
    // Posts behind the wait picture, holding the page's request flag (shared) or a flag of its
    // own; nothing when the flag is taken or the page was closed meanwhile.
    std::optional<ServerReply> behindWait(const std::function<ServerReply()>& post, bool shared);
    void buildGroups();
    void buildPanel(int kind);
    BusyFlag m_templateRequest;  // held by each template load and save
};
