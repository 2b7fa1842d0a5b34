#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The statistics list as a spreadsheet: one sheet "Sheet1" holding the header row and the
// visible rows, written to "테마분석_결과.xlsx" in the program folder, with one line per
// export (time, rows, outcome) appended to "테마분석_결과.log" beside it.

struct StatsSheet {
    QStringList headers;
    QList<QStringList> rows;   // one text per header
    QList<bool> numeric;       // per column: a cell that reads as a number is written as one
};

QString StatsExportPath();
QString StatsExportLogPath();

// Writes the workbook (readable by its owner only: it holds customers' names and numbers)
// and its log line. False when the workbook could not be written; the line says why.
bool ExportStatsWorkbook(const QString& path, const QString& logPath, const StatsSheet& sheet);
