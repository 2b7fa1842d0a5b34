#pragma once
#include <QString>

// Stores the complete menu text (OrderMenuText, unescaped) that an existing order is to
// have. True when the server accepted it; nothing is shown and nothing in memory changes.
bool Save_포장메뉴(qint32 orderNo, const QString& menuText);
bool Save_배달메뉴(qint32 orderNo, const QString& menuText);
bool Save_예약메뉴(qint32 orderNo, const QString& menuText);
