/*
 * Defines the shared catalogue and registers its reset.
 */
#include "catalogue/catalogue_tables.h"

#include "common/reset.h"

CatalogueGlobals g_Catalogue;

namespace {
// Fresh tables draw new generation() numbers, so lookups keyed on them rebuild.
const GlobalReset resetCatalogueTables("g_Catalogue", [] { g_Catalogue = CatalogueGlobals{}; });
}  // namespace
