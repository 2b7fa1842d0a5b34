#pragma once
// Kept for the catalogue tests; the helpers live with the shared test support.
#include "support/qstring_printer.h"
