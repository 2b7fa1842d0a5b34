#pragma once
#include <QString>

#include <ostream>

// Failing comparisons show texts, not code units.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
