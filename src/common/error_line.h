#pragma once
#include <QString>

// The line every error handler writes to the main log:
// "e)" + object + "->" + routine + "[Erl:=" + line + ", Eno:=" + number + "]" CR LF "   " + description.
// Some routines open with "E)" or "<e>"; they pass that as the opener.
QString ErrorLine(const QString& object, const QString& routine, int erl, int eno,
                  const QString& description, const QString& opener = QStringLiteral("e)"));

// Writes ErrorLine(...) to the main log.
void LogError(const QString& object, const QString& routine, int erl, int eno,
              const QString& description, const QString& opener = QStringLiteral("e)"));
