#pragma once
#include "catalogue/order_text.h"

#include <QString>
#include <QtGlobal>

// What a window showed of an order's menu stays a witness for the rest of the run, whichever
// window loads the order next (the detail, the edit it opens, the board handing it over): once
// the order's lines were shown, a later reply without the menu field (an order without lines
// reads so, and so does one cut off before them) never stands for an empty menu. An order is
// named by its detail request's path and its number. Safe from any thread.

// Notes what a load of the order showed: a whole menu with lines makes it an order with lines,
// a whole menu without a line (its field came closed and empty: the server's own word) one
// without; any other load (cut, failed, or no menu shown) changes nothing.
void NoteMenuShown(const QString& orderPath, qint32 orderNo, const OrderMenuField& load);
// Whether the order's lines were shown and no whole load since showed it without lines.
bool MenuLinesShown(const QString& orderPath, qint32 orderNo);
// Whether a load that showed no menu must not stand for the order's empty menu.
bool MenuWitnessDenies(const QString& orderPath, qint32 orderNo, const OrderMenuField& load);
// ShowsNoMenu for this order: a fresh load shows no menu, and no witness holds its lines.
bool ConfirmsNoMenu(const QString& orderPath, qint32 orderNo, const OrderMenuField& fresh);
// UnconfirmedEmptyMenuText for this order: a fresh load without the menu field of an order whose
// lines were shown asks staff to open it again too.
QString UnconfirmedEmptyMenuTextFor(const QString& orderPath, qint32 orderNo, const OrderMenuField& fresh,
                                    const QString& failedText);
