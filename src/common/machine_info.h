#pragma once
#include <QString>

QString GetWindowsVersionName();
bool Is64BitOS();
// One bare-form adapter address (12 upper-case hex digits), or empty.
QString GetMACAddress();
// Display-form addresses joined by ";", or empty.
QString GetNicInfo(bool detailed);
