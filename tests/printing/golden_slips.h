#pragma once
#include "common/cp949.h"
#include "printing/slip_layout.h"

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>

#include <gtest/gtest.h>

// Golden slip files: for each print of a case, a line "#### " + its key, then the exact
// cp949 bytes the printer gets. They live in tests/printing/golden/<case>.prn.
inline QString GoldenSlipPath(const QString& name) {
    // __FILE__ may be relative to the build folder, the parent of the tools folder.
    const QString here = QDir(QStringLiteral(KV_TEST_TOOLS_DIR "/..")).absoluteFilePath(QStringLiteral(__FILE__));
    return QFileInfo(here).absolutePath() + QStringLiteral("/golden/") + name + QStringLiteral(".prn");
}

inline QByteArray GoldenSlipBytes(const QList<SlipPrint>& prints) {
    QByteArray out;
    for (const SlipPrint& p : prints) out += ToCp949(QStringLiteral("#### ") + p.key + '\n') + ToCp949(p.text);
    return out;
}

// The golden file's bytes; an empty array when it is missing.
inline QByteArray ReadGoldenSlip(const QString& name) {
    QFile f(GoldenSlipPath(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The prints of a golden file as (key, bytes).
inline QList<QPair<QString, QByteArray>> GoldenSlipPrints(const QString& name) {
    const QByteArray all = ReadGoldenSlip(name);
    const QByteArray mark("#### ");
    QList<QPair<QString, QByteArray>> prints;
    qsizetype at = all.startsWith(mark) ? 0 : -1;
    while (at >= 0) {
        const qsizetype eol = all.indexOf('\n', at);
        if (eol < 0) break;
        qsizetype next = all.indexOf("\n" + mark, eol + 1);  // never inside a slip: those end with CR LF
        const qsizetype end = next < 0 ? all.size() : next + 1;
        prints.append({FromCp949(all.mid(at + mark.size(), eol - at - mark.size())), all.mid(eol + 1, end - eol - 1)});
        at = next < 0 ? -1 : next + 1;
    }
    return prints;
}

// The golden prints are of the sample orders as written, placed on 2026-12-13 ("2026.12.13 10:15",
// "접수▶12.13 18:30"). The test server serves those orders on its own day: the same prints
// with their dates on `day`.
inline QByteArray GoldenOnDay(QByteArray bytes, const QDate& day) {
    const QByteArray arrow = ToCp949(QStringLiteral("▶"));
    bytes.replace("2026.12.13 ", day.toString(QStringLiteral("yyyy.MM.dd ")).toLatin1());
    return bytes.replace(arrow + "12.13 ", arrow + day.toString(QStringLiteral("MM.dd ")).toLatin1());
}

// The bytes a printer gets in a golden case: its prints in order, dated on `day` (the test
// server's: it places its sample orders today).
inline QByteArray GoldenBytesFor(const QString& name, const QString& printer, const QDate& day = QDate::currentDate()) {
    QByteArray out;
    for (const auto& p : GoldenSlipPrints(name))
        if (p.first.endsWith(' ' + printer)) out += p.second;
    return GoldenOnDay(out, day);
}
