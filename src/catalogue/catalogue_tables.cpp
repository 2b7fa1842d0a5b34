#include "catalogue/catalogue_tables.h"

#include "common/reset.h"

CatalogueGlobals g_Catalogue;

namespace {
const GlobalReset g_reset("g_Catalogue", [] { g_Catalogue = CatalogueGlobals{}; });
}  // namespace
