#pragma once
#include <QString>
#include <QStringView>

// g_MenuSep "◈" and g_MenuSubSep "◇" as the start-up routine sets them; the same
// characters before it has run, so the catalogue never splits at an empty text.
QString MenuSep();
QString MenuSubSep();

// A text as the menu table holds it: every g_MenuSep swapped for g_MenuSubSep, so no value
// splits a condensed option group. A name from elsewhere (an order line) is compared with the
// table's names only after this swap.
QString CatalogueText(QString text);

// Whether a catalogue name names anything: not empty, not blanks alone, and not made only of
// the separator (or of the "◇" the tables hold for it). A record without such a name is a
// broken record of the server's, not a record to route by.
bool UsableCatalogueName(QStringView name);
