#pragma once
// The sample store as `kvfakeserver --sample` serves it to a client started by hand
// (scripts/run.sh), and as a test starts it the same way.
#include <QString>

struct FakeStore;

// The store on the machine's clock from now (FakeStore::liveSince), its menu holding every dish
// its orders name, so each order line reaches its kitchen printer, and its same-day deliveries
// leaving as soon as they are ready.
void MakeSampleStoreLive(FakeStore& store);

// The sample store's printers in the client's settings file ("Kalvop.cfg" of the program folder):
// the kitchen, drinks and counter printers its menu names, the counter printing the whole order
// sheet and the bill, no second printer of either ("없음"). Only keys the file lacks are written, so printers that staff set stay as
// they are. False when the file could not be written.
bool SeedSamplePrinterSettings(const QString& programFolder);
