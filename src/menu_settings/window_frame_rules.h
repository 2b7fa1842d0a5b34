#pragma once
#include <QColor>
#include <QString>

#include <optional>

// What the four menu-settings windows share, without their widgets: the colours of their
// command buttons while pressed and after release, the editor's button styles at load and
// the Enter rule of the editor's description box.

struct ButtonColours {
    QColor text;
    QColor face;
    bool operator==(const ButtonColours&) const = default;
};

struct PressRelease {
    ButtonColours press;
    ButtonColours release;
};

// By CMD index; nullopt for a button that keeps its load colours.
std::optional<PressRelease> MenuEditorButtonColours(int index);
std::optional<PressRelease> CategoryWindowButtonColours(int index);
// Every button of the two display-order dialogs.
PressRelease OrderDialogButtonColours();

// The editor's look of a command button at load: release colours, border colour and width.
struct ButtonStyle {
    ButtonColours colours;
    QColor border;
    int borderWidth = 3;
};
std::optional<ButtonStyle> MenuEditorButtonStyle(int index);

// Enter in the editor's description box: when its text ends with two line breaks they are
// cut off and the Enter moves on like TAB (true); otherwise the box takes the Enter (false).
bool DescriptionEnterMovesOn(QString& text);
