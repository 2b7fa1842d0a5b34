#pragma once
#include <QObject>

// Loads the categories and the menu on a lane of their own and, back on the interface thread,
// takes each that came whole as the last whole one the kitchen sheets route by; the rows the
// windows read stay as they are. One load at a time; its result is dropped when the login it
// was made with is no longer the current one. True when a load was started.
bool ReloadRoutingCatalogue(QObject* context);
