#pragma once
#include <QList>
#include <QString>

#include <functional>

// What the program knows of the machine it runs on, for the start-up log and the
// update history.
QString GetWindowsVersionName();
bool Is64BitOS();
// Display-form addresses (00:1A:2B:3C:4D:5E) of the Ethernet adapters joined by ";", or empty.
QString GetAdapterAddressList();
// One bare-form adapter address (12 upper-case hex digits) that stays the same from
// run to run, or empty.
QString GetMACAddress();
// Display-form addresses of the adapters that have an IP address, each once, joined by ";", or empty.
QString GetNicInfo(bool detailed);

// The choice behind GetMACAddress among bare-form candidates (in the order the adapters
// came): the remembered address when it is a candidate; otherwise the greatest, or with a
// deny list (";"-separated, either form) the first 12-digit candidate not denied.
QString ChooseMacAddress(QStringList candidates, const QString& remembered, const QString& denyList);

// The name of a Windows version by its platform identifier, major and minor number.
QString WindowsVersionName(int platform, int major, int minor);

// One network adapter as the machine reports it (the loopback is never listed).
struct NetAdapter {
    QString macAddress;  // display form, upper case
    QString firstIp;     // empty when the adapter has no IP address
    bool ethernet = false;
};
using AdapterSource = std::function<QList<NetAdapter>()>;
// Tests give fixed adapter lists; nullptr goes back to the machine's own.
void SetAdapterSource(AdapterSource source);
QList<NetAdapter> NetworkAdapters();
