/*
 * Writes the statistics list into a workbook with libxlsxwriter and appends a line about the
 * result to a text log. ExportStatsWorkbook relies on writeWorkbook's text result: empty means
 * success, anything else is the reason, and it decides both the log line and the return value.
 * Each file is first opened and restricted by createOwnerOnly, then opened a second time for the
 * actual writing.
 */
#include "analysis/stats_export.h"

#include "common/clock.h"
#include "common/paths.h"

#include <QFile>
#include <QTextStream>

#include <xlsxwriter.h>

namespace {

// Made empty with the owner's permissions before anything is written into it; a file that
// is truncated and written again keeps them.
bool createOwnerOnly(const QString& path, QIODevice::OpenMode mode) {
    QFile f(path);
    if (!f.open(mode)) return false;
    // f closes on return, so the path is free for the writer that opens it next. A false result
    // stops both callers before they write any content.
    return f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void appendExportLine(const QString& logPath, const QString& line) {
    // Append creates a missing log and keeps the lines of an existing one. A log that cannot be
    // opened is passed over and does not change the export's result.
    if (!createOwnerOnly(logPath, QIODevice::Append)) return;
    QFile f(logPath);
    if (!f.open(QIODevice::Append | QIODevice::Text)) return;
    QTextStream out(&f);
    out << QLatin1Char('[') << WallNow().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) << QStringLiteral("] ")
        << line << QLatin1Char('\n');
}

QString writeWorkbook(const QString& path, const StatsSheet& sheet) {
    if (!createOwnerOnly(path, QIODevice::WriteOnly | QIODevice::Truncate)) return QStringLiteral("파일을 만들 수 없습니다");
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book) return QStringLiteral("통합문서를 만들 수 없습니다");
    lxw_worksheet* ws = workbook_add_worksheet(book, "Sheet1");
    const auto put = [ws](int row, int col, const QString& text, bool numeric) {
        // In a numeric column "1200" becomes a number while "-" stays text. An empty text writes
        // nothing, so the cell stays blank.
        bool isNumber = false;
        const double value = numeric ? text.toDouble(&isNumber) : 0.0;
        if (isNumber)
            worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(col), value, nullptr);
        else if (!text.isEmpty())
            worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), text.toUtf8().constData(), nullptr);
    };
    for (int c = 0; c < sheet.headers.size(); ++c) put(0, c, sheet.headers[c], false);
    // Row 0 holds the headers, so data row r goes to sheet row r + 1. A column beyond the numeric
    // list reads as false and is written as text.
    for (int r = 0; r < sheet.rows.size(); ++r)
        for (int c = 0; c < sheet.rows[r].size(); ++c) put(r + 1, c, sheet.rows[r][c], sheet.numeric.value(c));
    // The library assembles and writes the file only on closing, so a full disk, for instance,
    // shows up here and not at the cell calls.
    const lxw_error closed = workbook_close(book);
    if (closed != LXW_NO_ERROR) return QString::fromUtf8(lxw_strerror(closed));
    return QString();
}

}  // namespace

QString StatsExportPath() { return JoinPath(ProgramFolder(), QStringLiteral("테마분석_결과.xlsx")); }
QString StatsExportLogPath() { return JoinPath(ProgramFolder(), QStringLiteral("테마분석_결과.log")); }

bool ExportStatsWorkbook(const QString& path, const QString& logPath, const StatsSheet& sheet) {
    const QString failure = writeWorkbook(path, sheet);
    // The data rows handed in, without the header; a failed export logs this count too.
    const QString rows = QString::number(sheet.rows.size()) + QStringLiteral("행");
    appendExportLine(logPath, failure.isEmpty() ? rows + QStringLiteral(" 저장 완료")
                                                : rows + QStringLiteral(" 저장 실패: ") + failure);
    return failure.isEmpty();
}
