#pragma once
#include <QString>

#include <ostream>

// Failing comparisons show texts, not code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Texts of the tests written as UTF-8 literals.
inline QString u(const char* s) { return QString::fromUtf8(s); }
