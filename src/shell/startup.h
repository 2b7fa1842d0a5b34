#pragma once
#include <QString>
#include <QStringList>

// The start-up steps that need no window; the window-side entry (Main) runs them in order.

// Splits the argument text at every single blank and sets the five option flags of
// g_Shell. True when every word was examined.
bool Main_Command_Argument_취득(const QString& argumentText);
// The argument text as the command line would give it: the arguments joined by one blank.
QString ArgumentText(const QStringList& arguments);

// Whether this copy may run: the only running copy for the program folder (the lock is held
// until the process ends), or another copy runs, or the program folder cannot be written (nor
// made), so that neither the lock nor anything else of the program could be kept there.
enum class SingleInstance { Acquired, AnotherCopy, FolderNotWritable };
SingleInstance AcquireSingleInstance();
// What staff read when the start ends for that reason; "" for a copy that runs.
QString SingleInstanceRefusal(SingleInstance outcome);
// Releases the lock (tests run start-up more than once in one process).
void ReleaseSingleInstance();

// Steps 5-9: separators, printer control strings, settings file, folders, version text.
void InitStartupGlobals();
// Step 11: the cancel password and the top-button captions.
void ReadStartupSettings();
