/*
 * Computes values for window effects and parses key notation, without touching a window. The
 * functions share no state and can be called in any order. The size functions turn measures into
 * whole pixels, ShadeImage works on a copy of its target, and ParseShellKeys turns a text into
 * keystrokes or rejects it as a whole.
 */
#include "common/window_effect_rules.h"

#include <QHash>
#include <QPainter>

#include <cmath>

int TransparencyAlpha(int percent) {
    // 50 per cent gives 127.5 and so 128, the even neighbour; 0 gives 255 and 100 gives 0.
    return static_cast<int>(std::nearbyint((100.0 - percent) / 100.0 * 255.0));
}

RoundRegion FormRoundRegion(double widthTwips, double heightTwips, int twipsPerPixelX, int twipsPerPixelY,
                            double corner) {
    RoundRegion r;
    // Guards the divisions below; the caller gets a region of all zeros.
    if (twipsPerPixelX <= 0 || twipsPerPixelY <= 0) return r;
    // The division is between integers and drops the rest: 4810 twips at 15 per pixel give 320,
    // and right becomes 321.
    const long long w = std::llround(widthTwips) / twipsPerPixelX;
    const long long h = std::llround(heightTwips) / twipsPerPixelY;
    r.right = static_cast<int>(w + 1);
    r.bottom = static_cast<int>(h + 1);
    r.corner = static_cast<int>(std::nearbyint(corner));
    return r;
}

// Two item heights are added to the rows: 8 rows of 16 pixels give 160.
int ComboListHeight(int rows, int itemHeight) { return (rows + 2) * itemHeight; }

QColor DefaultShadeColour() { return QColor(128, 128, 128); }

QImage ShadeImage(const QImage& target, const QImage& source, int x, int y, const QColor& shade) {
    // The loop below reads each pixel as one 32-bit QRgb, which this format guarantees whatever
    // the target came in.
    QImage out = target.convertToFormat(QImage::Format_RGB32);
    QPainter p(&out);
    p.drawImage(QPoint(x, y), source);
    p.end();
    // The alpha byte is set so the AND leaves it alone. With the default shade of 128 only the top
    // bit of each channel survives: 200 becomes 128 and 100 becomes 0.
    const QRgb mask = shade.rgb() | 0xff000000u;
    for (int row = 0; row < out.height(); ++row) {
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(row));
        for (int col = 0; col < out.width(); ++col) line[col] &= mask;
    }
    return out;
}

namespace {

const QHash<QString, int>& namedKeys() {
    static const QHash<QString, int> keys{
        {QStringLiteral("TAB"), Qt::Key_Tab},         {QStringLiteral("ENTER"), Qt::Key_Return},
        {QStringLiteral("ESC"), Qt::Key_Escape},      {QStringLiteral("ESCAPE"), Qt::Key_Escape},
        {QStringLiteral("BS"), Qt::Key_Backspace},    {QStringLiteral("BACKSPACE"), Qt::Key_Backspace},
        {QStringLiteral("DEL"), Qt::Key_Delete},      {QStringLiteral("DELETE"), Qt::Key_Delete},
        {QStringLiteral("UP"), Qt::Key_Up},           {QStringLiteral("DOWN"), Qt::Key_Down},
        {QStringLiteral("LEFT"), Qt::Key_Left},       {QStringLiteral("RIGHT"), Qt::Key_Right},
        {QStringLiteral("HOME"), Qt::Key_Home},       {QStringLiteral("END"), Qt::Key_End},
    };
    return keys;
}

}  // namespace

QList<ShellKey> ParseShellKeys(const QString& keys) {
    QList<ShellKey> out;
    Qt::KeyboardModifiers mods;
    for (qsizetype i = 0; i < keys.size(); ++i) {
        const QChar c = keys.at(i);
        if (c == u'+') { mods |= Qt::ShiftModifier; continue; }
        if (c == u'^') { mods |= Qt::ControlModifier; continue; }
        if (c == u'%') { mods |= Qt::AltModifier; continue; }
        ShellKey k;
        // Modifiers gather until a key takes them and then start afresh: "+^ab" is Shift+Ctrl+a
        // followed by a plain b.
        k.modifiers = mods;
        mods = {};
        if (c == u'~') {
            k.key = Qt::Key_Return;
            k.text = QStringLiteral("\r");
        } else if (c == u'{') {
            // Starting at i + 2 also means "{}" has no closing brace and is rejected.
            const qsizetype close = keys.indexOf(u'}', i + 2);  // "{}}" names the brace itself
            if (close < 0) return {};
            const QString name = keys.mid(i + 1, close - i - 1);
            i = close;
            // A single character in braces stands for itself, so "{+}" is the plus key and not
            // Shift.
            if (name.size() == 1) {
                k.text = name;
                k.key = name.at(0).toUpper().unicode();
            } else {
                const auto it = namedKeys().constFind(name.toUpper());
                // One unknown name voids the whole text, keystrokes already read included.
                if (it == namedKeys().cend()) return {};
                k.key = it.value();
                if (k.key == Qt::Key_Tab) k.text = QStringLiteral("\t");
                if (k.key == Qt::Key_Return) k.text = QStringLiteral("\r");
            }
        } else if (c == u'}' || c == u'(' || c == u')') {
            return {};
        } else {
            k.text = QString(c);
            // Qt's letter keys carry the upper-case code, so "a" and "A" give the same key and
            // differ only in text; no Shift is added.
            k.key = c.toUpper().unicode();
        }
        out.append(k);
    }
    // A modifier left with no key after it, as in "a+", makes the text invalid.
    if (mods) return {};
    return out;
}

QString FormRoundErrorLine(int erl, int eno, const QString& description) {
    return QStringLiteral("E)lib_Form->FormRound[Erl:=") + QString::number(erl) + QStringLiteral("](Eno:=") +
           QString::number(eno) + QStringLiteral(")") + description;
}

QString ComboDisplayErrorLine(int erl, int eno, const QString& description) {
    return QStringLiteral("e)lib_combo_list->ComboDisplayNo2[") + QString::number(erl) + QStringLiteral("](") +
           QString::number(eno) + QStringLiteral(")") + description;
}
