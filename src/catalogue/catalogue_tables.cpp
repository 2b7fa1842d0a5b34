#include "catalogue/catalogue_tables.h"

CatalogueGlobals g_Catalogue;
