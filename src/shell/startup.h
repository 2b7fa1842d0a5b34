#pragma once
#include <QString>
#include <QStringList>

// The start-up steps that need no window; the window-side entry (Main) runs them in order.

// Splits the argument text at every single blank and sets the five option flags of
// g_Shell. True when every word was examined.
bool Main_Command_Argument_취득(const QString& argumentText);
// The argument text as the command line would give it: the arguments joined by one blank.
QString ArgumentText(const QStringList& arguments);

// True when this is the only running copy for the program folder. The lock is held
// until the process ends.
bool AcquireSingleInstance();
// Releases the lock (tests run start-up more than once in one process).
void ReleaseSingleInstance();

// Steps 5-9: separators, printer control strings, settings file, folders, version text.
void InitStartupGlobals();
// Step 11: the cancel password and the top-button captions.
void ReadStartupSettings();
