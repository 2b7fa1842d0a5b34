#include "common/machine_info.h"

QString GetWindowsVersionName() { return QString(); }
bool Is64BitOS() { return sizeof(void*) == 8; }
QString GetMACAddress() { return QString(); }
QString GetNicInfo(bool) { return QString(); }
