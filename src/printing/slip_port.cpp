#include "printing/slip_port.h"

#include "common/background.h"
#include "common/cp949.h"
#include "common/error_line.h"
#include "common/log.h"
#include "common/paths.h"
#include "common/settings_store.h"
#include "common/timing.h"
#include "printing/slip_settings.h"

#include <QDate>
#include <QMutex>
#include <QSerialPort>
#include <QSet>

namespace {

QString printLogPath() {
    return JoinPath(ProgramFolder(), WallNow().date().toString(QStringLiteral("yyMMdd")) + QStringLiteral("_PRN.log"));
}

const PrinterSlot* findSlot(const PrinterSlots& slots, const QString& name) {
    for (const PrinterSlot& s : slots) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Ports in use by a call further down the stack (the waits below let timers and clicks
// run) or on another thread: a test print from the printer settings can arrive while the
// print spool's lane still sends a slip to the same port.
struct PortsInUse {
    QMutex lock;
    QSet<int> ports;
};
PortsInUse& portsInUse() {
    static PortsInUse inUse;
    return inUse;
}

bool claimPort(int port) {
    QMutexLocker locked(&portsInUse().lock);
    if (portsInUse().ports.contains(port)) return false;
    portsInUse().ports.insert(port);
    return true;
}

void releasePort(int port) {
    QMutexLocker locked(&portsInUse().lock);
    portsInUse().ports.remove(port);
}

QString portLabel(const QString& name, int port) { return name + QStringLiteral("(COM") + QString::number(port) + ')'; }

// Splits without cutting a surrogate pair in two.
QStringList chunks(const QString& text, int size) {
    QStringList out;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype len = std::min<qsizetype>(size, text.size() - pos);
        if (pos + len < text.size() && text.at(pos + len - 1).isHighSurrogate()) --len;
        out.append(text.mid(pos, len));
        pos += len;
    }
    return out;
}

// Bytes still queued for the device: ours and the kernel's.
bool waitForDrain(QSerialPort& port, qint64 bytes, int baud) {
    // Ten bits a byte on the wire, twice over, and never less than five seconds.
    const qint64 boundMs = std::max<qint64>(5000, bytes * 10 * 1000 * 2 / std::max(baud, 1200));
    const auto failed = [&port] {
        return port.error() != QSerialPort::NoError && port.error() != QSerialPort::TimeoutError;
    };
    qint64 waited = 0;
    // Handed to the device at once where it takes them: the slip counts as out no later
    // than it must, and a stop meanwhile repeats as little as can be.
    port.waitForBytesWritten(0);
    while (port.bytesToWrite() > 0 && !failed()) {
        // Work told to stop (the program ends) leaves the slip unfinished: it counts as not printed.
        if (waited >= boundMs || WorkStopped()) return false;
        DelayMs(100);
        waited += 100;
        port.waitForBytesWritten(0);
    }
    return !failed();
}

}  // namespace

bool SlipPort::WriteToPrintLog(const PrinterSlots& slots, const QString& printerName, const QString& slipText) {
    const QString path = printLogPath();
    if (printerName.isEmpty()) return MsgFileMS(QStringLiteral("프린터이름이 없어 출력 안함."), path), true;
    if (slipText.isEmpty()) return MsgFileMS(QStringLiteral("출력할 내용이 없어 출력 안함."), path), true;
    if (!findSlot(slots, printerName)) {
        MsgFileMS(printerName + QStringLiteral(": 포트가 지정되지 않아 출력 안함."), path);
        return true;
    }
    if (!MsgFileMS(printerName + ' ' + QString(40, '=') + QStringLiteral("\r\n") + slipText, path)) {
        g_Settings.WriteLogLine(ErrorLine(QStringLiteral("frmMainMDI"), QStringLiteral("파일_출력"), 5, 0,
                                          QStringLiteral("인쇄 기록을 쓸 수 없습니다: ") + path),
                                3, 2);
        return false;
    }
    return true;
}

QString SlipPort::DevicePathForPort(int port) {
    const QString key = QStringLiteral("COM") + QString::number(port);
    const SlipSettings* installed = InstalledSlipSettings();
    const SettingsStore& settings = installed ? installed->settings : g_Settings;
    const QString configured = settings.ReadValue(QStringLiteral("SerialPorts"), key, QString()).trimmed();
    if (!configured.isEmpty()) return configured;
    return QStringLiteral("/dev/ttyS") + QString::number(port - 1);
}

SlipResult SlipPort::SendToPrinter(const PrinterSlots& slots, int printDelaySeconds, const QString& printerName,
                                     const QString& slipText, const std::function<void()>& sent) {
    SlipResult result;
    bool wentOut = false;
    const auto finish = [&] {
        // Only bytes on their way to a printer count as printed.
        if (result.ok && wentOut && sent) sent();
        DelayMs(static_cast<qint64>(printDelaySeconds) * 1000);
        return result;
    };
    if (printerName.isEmpty() || slipText.isEmpty()) return finish();
    const PrinterSlot* slot = findSlot(slots, printerName);
    // A slip meant for a printer that no slot holds did not print: the caller must know.
    if (!slot) {
        result = {false, printerName + QStringLiteral(": 포트가 지정되지 않아 출력 안함.")};
        return finish();
    }

    const QString label = portLabel(printerName, slot->port);
    if (slot->port < 1 || slot->port > 20) {
        result = {false, label + QStringLiteral(" 포트 번호가 잘못되었습니다!")};
        return finish();
    }
    if (!claimPort(slot->port)) {
        result = {false, label + QStringLiteral(" 다른 출력이 진행 중입니다. 잠시 후 다시 출력해 주세요.")};
        return finish();
    }

    QSerialPort port;
    port.setPortName(DevicePathForPort(slot->port));
    port.setBaudRate(slot->baud);
    port.setParity(QSerialPort::NoParity);
    port.setDataBits(QSerialPort::Data8);
    port.setStopBits(QSerialPort::OneStop);
    port.setFlowControl(QSerialPort::NoFlowControl);
    if (!port.open(QIODevice::ReadWrite)) {
        result = {false, label + QStringLiteral("을(를) 열 수 없습니다!")};
        releasePort(slot->port);
        return finish();
    }
    // Pseudo-terminals and some adapters have no modem lines; a printer does not need them.
    port.setDataTerminalReady(false);
    port.clearError();

    for (const QString& piece : chunks(slipText, ChunkChars)) {
        const QByteArray bytes = ToCp949(piece);
        const bool written = port.write(bytes) == bytes.size();
        if (!written || !waitForDrain(port, bytes.size(), slot->baud)) {
            const int eno = static_cast<int>(port.error());
            const QString desc = WorkStopped() ? QStringLiteral("Stopped") : port.errorString();
            g_Settings.WriteLogLine(ErrorLine(QStringLiteral("frmMainMDI"), QStringLiteral("프린터_출력"), 5, eno, desc), 3, 2);
            result = {false, label + QStringLiteral(" [") + QString::number(eno) + QStringLiteral("] ") + desc};
            break;
        }
    }
    wentOut = result.ok;
    port.close();
    releasePort(slot->port);
    return finish();
}
