#pragma once
#include <QFont>

// The program's window font (Debian's Nanum Gothic stands in for the fonts the windows name)
// at a size in points.
inline QFont NanumFont(double points, bool bold = false) {
    QFont f(QStringLiteral("나눔고딕"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}
