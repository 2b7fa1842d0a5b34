#pragma once
#include <QString>

// g_MenuSep "◈" and g_MenuSubSep "◇" as the start-up routine sets them; the same
// characters before it has run, so the catalogue never splits at an empty text.
QString MenuSep();
QString MenuSubSep();
