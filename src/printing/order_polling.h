#pragma once
#include "printing/slip_outputs.h"

#include <QString>

// The background polls of new takeout and delivery orders and the slip routines that the
// print timer calls. Each poll returns at once while its own previous run is still going.
bool 출력_검색_포장();
bool 출력_검색_배달();

// Kitchen order sheet and customer bill of one order (order kind 0 takeout, 1 delivery).
// False when the slip did not reach every output it was meant for; the context says who
// started the print and collects the failures.
bool PRN_주방전표(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context);
bool PRN_계산서(int orderKind, const QString& orderNo, const QString& extra, PrintContext& context);
