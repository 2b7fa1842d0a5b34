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
