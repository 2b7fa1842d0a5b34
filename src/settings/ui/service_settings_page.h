#pragma once
#include "common/server_request.h"
#include "common/ui/user_request.h"
#include "settings/ui/settings_page.h"
#include "settings/ui/unavailable_periods_panel.h"

#include <QList>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;

// What the reservation, waiting and takeout pages share beyond the frame: one load and one
// save of their options, each behind the wait picture, the rule that a page the server did
// not fill is never saved back, and the failure of a save request shown to staff.
class ServiceSettingsPage : public SettingsPage {
public:
    ServiceSettingsPage(const QString& objectName, int ownTab, QWidget* parent);

    // True from the page's creation to the end of its first loading activation: the period
    // inputs ignore their clicks meanwhile.
    bool m_EventPrevent = true;

protected:
    // Runs the request behind the wait picture, with the page taking no input; std::nullopt
    // when the page was inside a request already or is gone afterwards.
    template <class F>
    auto behindWait(F request) -> std::optional<decltype(request())> {
        UserRequestScope scope(this, m_request);
        if (!scope.acquired()) return std::nullopt;
        showWait();
        auto result = request();
        if (!scope.alive()) return std::nullopt;
        hideWait();
        return result;
    }
    // Whether the last load filled the page; when not, says so and the save stops.
    bool refuseUnloaded();
    // Sends the save: true when done (the caller reloads the page). A refusal is shown and
    // keeps what staff typed; an unknown outcome is settled on the road of every write, with
    // `reload` loading the page again (false both).
    bool sendSave(const std::function<ServerReply()>& send, const std::function<void()>& reload);
    // The section of the page's unavailable periods, with its "추가" button CMD(7).
    UnavailablePeriodsPanel* addPeriods(const UnavailablePeriodKind& kind, const QString& heading, const QRect& place);

    // The page's pieces of layout.
    QLabel* caption(const QString& text, const QRect& place, QWidget* parent = nullptr);
    QPlainTextEdit* textBlock(const char* name, const QString& label, const QRect& place, int labelWidth = 70);
    QLineEdit* lineBox(const char* name, const QRect& place, QWidget* parent = nullptr);
    // A box where staff type a count or minutes: read by the rule for typed numbers.
    QLineEdit* numberBox(const char* name, const QString& label, const QRect& place);
    QLabel* plainLabel(const QString& text, const QRect& place, QWidget* parent = nullptr);
    template <class W>
    W* placed(W* w, const char* name, const QRect& place) {
        w->setObjectName(QString::fromUtf8(name));
        w->setGeometry(place);
        return w;
    }

    // Multi-line boxes in which Enter moves on like in a single-line box.
    QList<QWidget*> m_enterMovesOn;
    bool eventFilter(QObject* watched, QEvent* e) override;

    bool m_loaded = false;  // the last load filled the page
};

// A multi-line box's text with CR LF line breaks, as the pages' texts travel.
QString BoxText(const QPlainTextEdit* box);
void SetIfPresent(QPlainTextEdit* box, const std::optional<QString>& v);
void SetIfPresent(QLineEdit* box, const std::optional<QString>& v);
