/*
 * Describes the machine to the rest of the program: its network adapters, one adapter address
 * chosen from them, and a name for its operating system. The functions that report adapters get
 * them through NetworkAdapters, which asks a replaceable source or, when none is set, the real
 * interfaces. GetMACAddress gathers candidates from that list, adds the remembered address and the
 * deny list from the settings, and leaves the decision to ChooseMacAddress, which depends only on
 * its arguments.
 */
#include "common/machine_info.h"

#include "common/reset.h"
#include "common/log.h"
#include "common/settings_store.h"

#include <QNetworkInterface>
#include <QSettings>
#include <QSysInfo>

#include <algorithm>

namespace {

// Built on first use, so it is ready for whichever caller comes first. An empty source means the
// machine's own interfaces.
AdapterSource& adapterSource() {
    static AdapterSource s;
    return s;
}
const GlobalReset resetMachineInfo("machine_info", [] { adapterSource() = {}; });

QList<NetAdapter> machineAdapters() {
    QList<NetAdapter> list;
    const QList<QNetworkInterface> ifaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& i : ifaces) {
        if (i.flags().testFlag(QNetworkInterface::IsLoopBack)) continue;
        const QString mac = i.hardwareAddress().trimmed().toUpper();
        // Only six-byte hardware addresses are adapter addresses (tunnels report others).
        if (mac.size() != 17) continue;
        NetAdapter a;
        a.macAddress = mac;
        const QList<QNetworkAddressEntry> entries = i.addressEntries();
        // An interface without an IP address stays in the list with firstIp empty:
        // adaptersWithAddress drops it, but GetAdapterAddressList can still report it.
        if (!entries.isEmpty()) a.firstIp = entries.first().ip().toString();
        a.ethernet = i.type() == QNetworkInterface::Ethernet;
        list.append(a);
    }
    return list;
}

// The per-user remembered address (application KRVQZ, section Miral, key MAC); only read.
QString rememberedAddress() {
    QSettings store(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("KRVQZ"));
    // A missing key gives an empty string, which ChooseMacAddress takes as nothing remembered.
    return store.value(QStringLiteral("Miral/MAC")).toString();
}

// Semicolons stay, so a whole joined list can be stripped first and split afterwards.
QString withoutColons(QString text) { return text.remove(':'); }

// The adapters that have both an IP address and an adapter address, in the order listed.
QList<NetAdapter> adaptersWithAddress() {
    QList<NetAdapter> taken;
    const QList<NetAdapter> all = NetworkAdapters();
    for (const NetAdapter& a : all) {
        if (!a.firstIp.trimmed().isEmpty() && !a.macAddress.trimmed().isEmpty()) taken.append(a);
    }
    return taken;
}

void trace(const QString& text) { MsgDebug(QStringLiteral("GetMACAddress ... ") + text); }

}  // namespace

void SetAdapterSource(AdapterSource source) { adapterSource() = std::move(source); }

QList<NetAdapter> NetworkAdapters() { return adapterSource() ? adapterSource()() : machineAdapters(); }

// A pair not listed under platform 2 falls to the general name, so 6.2 gives "Windows NT"; an
// unknown platform gives a null string.
QString WindowsVersionName(int platform, int major, int minor) {
    switch (platform) {
    case 0: return QStringLiteral("Win32s on Windows 3.1");
    case 1:
        if (minor == 0) return QStringLiteral("Windows 95");
        if (minor == 90) return QStringLiteral("Windows Me");
        return QStringLiteral("Windows 98");
    case 2:
        if (major == 3) return QStringLiteral("Windows NT 3.5");
        if (major == 4) return QStringLiteral("Windows NT 4.0");
        if (major == 5 && minor == 0) return QStringLiteral("Windows 2000");
        if (major == 5 && minor == 1) return QStringLiteral("Windows XP");
        if (major == 5 && minor == 2) return QStringLiteral("Windows Server 2003");
        if (major == 6 && minor == 0) return QStringLiteral("Windows Vista/Server 2008");
        if (major == 6 && minor == 1) return QStringLiteral("Windows 7/Server 2008 R2");
        return QStringLiteral("Windows NT");
    default: return QString();
    }
}

QString GetWindowsVersionName() {
    const QString name = QSysInfo::prettyProductName().trimmed();
    return name.isEmpty() ? QStringLiteral("Unable to identify your version of Windows.") : name;
}

bool Is64BitOS() { return QSysInfo::currentCpuArchitecture().contains(QLatin1String("64")); }

// Needs no IP address, unlike adaptersWithAddress, but takes Ethernet adapters only. Colons are
// kept.
QString GetAdapterAddressList() {
    QStringList parts;
    const QList<NetAdapter> all = NetworkAdapters();
    for (const NetAdapter& a : all) {
        if (a.ethernet && a.macAddress.size() >= 17) parts.append(a.macAddress.left(17).toUpper());
    }
    return parts.join(';');
}

// Candidates must come without colons, since they are compared exactly with stripped text. They
// are taken by value because denied ones are blanked here. The result is empty when nothing is
// left to choose.
QString ChooseMacAddress(QStringList candidates, const QString& remembered, const QString& denyList) {
    const QString oldMac = withoutColons(remembered);
    QString result;
    if (!denyList.trimmed().isEmpty()) {
        const QStringList denied = denyList.split(';');
        for (const QString& d : denied) {
            const QString bare = withoutColons(d);
            for (QString& c : candidates) {
                if (c == bare) c.clear();
            }
        }
        // The empty check matters: an empty remembered address would match a blanked candidate and
        // hide the usable ones.
        if (!oldMac.isEmpty() && candidates.contains(oldMac)) {
            result = oldMac;
        } else {
            // Length 12 skips blanked entries. With AAAAAAAAAAAA denied, the list AAAAAAAAAAAA,
            // BBBBBBBBBBBB gives BBBBBBBBBBBB.
            const auto it = std::find_if(candidates.cbegin(), candidates.cend(), [](const QString& c) { return c.size() == 12; });
            if (it != candidates.cend()) result = *it;
        }
    } else if (!candidates.isEmpty()) {
        if (oldMac.isEmpty()) {
            // Greatest in text order, so the choice does not depend on the order in which
            // interfaces are listed.
            result = *std::max_element(candidates.cbegin(), candidates.cend());
            trace(QStringLiteral("(oldMAC = \") GetMACAddress := ") + result);
        } else if (candidates.contains(oldMac)) {
            result = oldMac;
            trace(QStringLiteral("(mMAC(i) = oldMAC) GetMACAddress := ") + result);
        } else {
            // The remembered adapter is gone: the scan ends at the greatest candidate, as when
            // nothing was remembered.
            result = candidates.first();
            for (const QString& c : candidates) {
                if (c > result) {
                    result = c;
                    trace(QStringLiteral("(oldMAC <> \") GetMACAddress := ") + result);
                }
            }
        }
    }
    return withoutColons(result);
}

QString GetMACAddress() {
    const QString oldMac = withoutColons(rememberedAddress());
    trace(QStringLiteral("oldMAC := ") + oldMac);

    QStringList candidates;
    const QList<NetAdapter> withAddress = adaptersWithAddress();
    for (const NetAdapter& a : withAddress) candidates.append(withoutColons(a.macAddress.trimmed()));
    if (candidates.isEmpty()) {
        const QString list = withoutColons(GetAdapterAddressList());
        // Splitting an empty string would give one empty candidate; the length check prevents
        // that. One stripped address has 12 characters, two joined have 25.
        if (list.size() >= 10) candidates = list.split(';');
    }
    const QString deny = g_Settings2.ReadValue(QStringLiteral("NewType"), QStringLiteral("MacDeny"), QString());
    return ChooseMacAddress(candidates, oldMac, deny);
}

// Covers adapters of every type that have an IP address, each address once, in listed order and
// with its colons. The argument changes nothing.
QString GetNicInfo(bool /*detailed*/) {
    QStringList list;
    const QList<NetAdapter> withAddress = adaptersWithAddress();
    for (const NetAdapter& a : withAddress) {
        if (!list.contains(a.macAddress)) list.append(a.macAddress);
    }
    return list.join(';');
}
