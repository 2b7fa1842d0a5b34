#pragma once
#include "common/server_request.h"

#include <QString>

// Stores the complete menu text (OrderMenuText, unescaped) that an existing order is to
// have, and says what the reply means (done on "성공"); nothing is shown and nothing in
// memory changes.
WriteOutcome Save_포장메뉴(qint32 orderNo, const QString& menuText);
WriteOutcome Save_배달메뉴(qint32 orderNo, const QString& menuText);
WriteOutcome Save_예약메뉴(qint32 orderNo, const QString& menuText);
