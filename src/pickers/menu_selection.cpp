/*
 * Edits and reads the single string that holds a whole selection, in which lines, groups and
 * fields differ only in how many separators stand together. Splitting therefore has to go from the
 * longest run to the shortest, since a single separator also occurs inside the longer ones. The
 * functions work on the text passed to them and do not touch g_Selection.
 */
#include "pickers/menu_selection.h"

#include "catalogue/separators.h"
#include "common/reset.h"
#include "common/text_utils.h"

#include <cmath>
#include <limits>

MenuSelectionGlobals g_Selection;

namespace {
const GlobalReset resetMenuSelection("g_Selection", [] { g_Selection = MenuSelectionGlobals{}; });

QString lineSep() { return MenuSep().repeated(3); }
QString groupSep() { return MenuSep().repeated(2); }
}  // namespace

qint64 AmountOf(const QString& text) {
    const double v = std::nearbyint(ToDbl(text.trimmed()));
    // The check must precede the cast, because converting a NaN or a double outside the range of
    // qint64 is undefined. The limit also lies just below 2^53, up to which a double holds whole
    // numbers exactly.
    if (!std::isfinite(v) || std::fabs(v) > 9.0e15) return 0;
    return static_cast<qint64>(v);
}

QStringList SelectionLines(const QString& selection) {
    // Splitting an empty string would give one empty element, which would then count as a line.
    if (selection.isEmpty()) return {};
    return selection.split(lineSep());
}

QString JoinSelectionLines(const QStringList& lines) { return lines.join(lineSep()); }

QString AppendSelectionLine(const QString& selection, const QString& line) {
    return selection.isEmpty() ? line : selection + lineSep() + line;
}

QString DeleteSelectionLine(const QString& selection, int index) {
    QStringList lines = SelectionLines(selection);
    if (index < 0 || index >= lines.size()) return selection;
    lines.removeAt(index);
    return JoinSelectionLines(lines);
}

bool SetSelectionLineCount(QString& selection, int index, const QString& count, const QString& unitPrice) {
    QStringList lines = SelectionLines(selection);
    if (index < 0 || index >= lines.size()) return false;
    QStringList groups = lines[index].split(groupSep());
    const QStringList fields = groups[0].split(MenuSep());
    if (fields.size() < 2) return false;
    const QString sep = MenuSep();
    // The first group is rebuilt from five fields, so anything after its total is dropped. Count
    // "3" with unit price "5500" writes the total 16500.
    groups[0] = fields[0] + sep + fields[1] + sep + count + sep + unitPrice + sep +
                QString::number(AmountOf(count) * AmountOf(unitPrice));
    lines[index] = groups.join(groupSep());
    selection = JoinSelectionLines(lines);
    return true;
}

SelectionLineView ViewOfLine(const QString& line) {
    SelectionLineView v;
    const QStringList groups = line.split(groupSep());
    for (int k = 0; k < groups.size(); ++k) {
        const QStringList f = groups[k].split(MenuSep());
        if (f.size() < 2) continue;
        if (k == 0) {
            v.shown = true;
            v.name = f[0];
            v.count = f.value(2);
            v.unitPrice = f.value(3);
            v.total = AmountOf(f.value(4));
        } else {
            QString part = QStringLiteral(" / ") + f[0] + QLatin1Char(':') + f[1];
            // After the title come name and price in turn, so steps of two from field 3 pick up
            // the remaining names: title, A, 500, B, 300 becomes "title:A,B".
            for (int j = 3; j < f.size(); j += 2) part += QLatin1Char(',') + f[j];
            v.optionText += part;
            v.hasOptions = true;
        }
    }
    // The drawn text leaves out the leading " / ".
    v.optionText = v.optionText.mid(3);
    return v;
}

qint64 SelectionAmount(const QString& selection) {
    qint64 sum = 0;
    for (const QString& line : SelectionLines(selection)) sum += ViewOfLine(line).total;
    return sum;
}

int SteppedCount(int count, int direction, int lowest) {
    // Any direction that is not negative steps up, 0 included. A step to 100 is rejected and
    // leaves 99.
    const int n = count + (direction < 0 ? -1 : 1);
    return (n >= lowest && n <= kMaxLineCount) ? n : count;
}
