#pragma once

class QCoreApplication;

// Staff read Korean only. Qt's own texts (standard buttons, the file dialogs, the edit menus
// of text boxes) come from Qt's Korean translations, and dates, month and weekday names from
// the Korean locale. Called once, before the first window is made; the test programs make the
// same call, so a window under test shows what staff see.
void InstallKoreanInterface(QCoreApplication& app);
