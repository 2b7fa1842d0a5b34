/*
 * Stands in for the main window without any widget: the overrides keep the last value or append to
 * a list, and a test reads the public fields afterwards. Input goes the other way through alarmOn,
 * which the test sets to choose what alarmSwitchOn() reports.
 */
#pragma once
#include "state/main_surface.h"

#include <QStringList>

#include <array>
#include <functional>
#include <utility>

// Records what the timers put on the main window.
class RecordingSurface : public MainWindowSurface {
public:
    // The index into the four-element arrays is unchecked, so board must be 0 to 3.
    void setBoardCount(int board, const QString& caption, bool highlight) override {
        captions[board] = caption;
        highlights[board] = highlight;
    }
    void setCredit(qint32 value) override { credit = value; }
    bool alarmSwitchOn() const override { return alarmOn; }
    void playAlarm(const QString& wavPath) override { played.append(wavPath); }
    void showNotice(const QString& text) override { notices.append(text); }
    void showFillProgress(int value, int maximum) override {
        progress.append({value, maximum});
        // Runs after the append, so the hook finds its own step last in progress.
        if (onProgress) onProgress(value, maximum);
    }

    void setBoardButtonsEnabled(const std::array<bool, 4>& enabled) override {
        boardButtons = enabled;
        // Counts calls, not differences: the same flags set twice give 2.
        ++boardButtonChanges;
    }

    std::array<QString, 4> captions;
    std::array<bool, 4> boardButtons{true, true, true, true};
    int boardButtonChanges = 0;
    std::array<bool, 4> highlights{};
    qint32 credit = -1;
    bool alarmOn = true;
    QStringList played;
    QStringList notices;
    QList<std::pair<int, int>> progress;  // (value, maximum) of the fill's bar
    std::function<void(int, int)> onProgress;
};
