/*
 * Formats an error as a log entry, with the place and numbers on the first line and the
 * description indented on the next, and writes it through WriteLog on request.
 */
#include "common/error_line.h"

#include "common/log.h"

QString ErrorLine(const QString& object, const QString& routine, int erl, int eno,
                  const QString& description, const QString& opener) {
    return opener + object + QStringLiteral("->") + routine + QStringLiteral("[Erl:=") + QString::number(erl) +
           QStringLiteral(", Eno:=") + QString::number(eno) + QStringLiteral("]\r\n   ") + description;
}

void LogError(const QString& object, const QString& routine, int erl, int eno,
              const QString& description, const QString& opener) {
    WriteLog(ErrorLine(object, routine, erl, eno, description, opener));
}
