#pragma once
#include <QString>

#include <functional>

class QWidget;

// The save dialog of the windows that let staff write a file. Tests answer it through a
// handler, so no dialog ever blocks a test.

struct SaveDialogRequest {
    QString fileName;  // offered as the name
    QString filter;    // "PNG (*.png)"
};

// The chosen path; empty when the user cancelled.
QString AskSaveFileName(QWidget* parent, const SaveDialogRequest& request);

using SaveDialogHandler = std::function<QString(const SaveDialogRequest&)>;
// nullptr restores the system dialog.
void SetSaveDialogHandler(SaveDialogHandler handler);

// The open dialog of a window that reads a file staff choose. Tests answer it through a
// handler as well.
struct OpenDialogRequest {
    QString title;
    QString filter;  // "name|*.png;*.jpg;": a name, "|" and the patterns joined by ";"
};

// The chosen path; empty when the user cancelled.
QString AskOpenFileName(QWidget* parent, const OpenDialogRequest& request);

using OpenDialogHandler = std::function<QString(const OpenDialogRequest&)>;
// nullptr restores the system dialog.
void SetOpenDialogHandler(OpenDialogHandler handler);
