#include "shell/login.h"

#include "common/reset.h"
#include "common/server_request.h"
#include "common/setting_key.h"
#include "common/settings_store.h"
#include "common/tagged_reply.h"
#include "common/text_utils.h"
#include "common/thousands.h"
#include "printing/print_guard.h"
#include "state/program_state.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QStandardPaths>

namespace {

const QString kSep = QStringLiteral("◈");

QString& rememberedFileOverride() {
    static QString s;
    return s;
}

int& failureCount() {
    static int n = 0;
    return n;
}
const GlobalReset resetLogin("login", [] {
    rememberedFileOverride().clear();
    failureCount() = 0;
});

const QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

// The file is created owner-only before QSettings writes to it, so the password is
// never readable by others, not even for a moment.
void prepareOwnerOnlyFile(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.exists() && f.open(QIODevice::WriteOnly)) f.close();
    QFile::setPermissions(path, kOwnerOnly);
}

// The login reply is cleaned before it is traced and read.
ServerReply ServerPostCleaned(const RequestBody& body) {
    const QString routine = QStringLiteral("logins");
    const QString address = g_Shell.g_ServerURL + QStringLiteral("/program/logins.php");
    TraceRequest(routine, address, body, QStringLiteral("_WinHttp"));
    ServerReply reply = GetWinHttp(address, body, true);
    reply.text = CleanLoginReply(reply.text);
    TraceReply(routine, reply.text, QStringLiteral("_WinHttp"));
    return reply;
}

QString removeCrLf(QString s) { return s.remove(QStringLiteral("\r\n")); }

// An address typed over several lines prints on one: its lines joined by one blank, so
// "테헤란로 152" and "3층" never run together.
QString joinAddressLines(const QString& address) {
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    if (!address.contains(lineBreak)) return address;
    QStringList lines;
    for (const QString& line : address.split(lineBreak)) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) lines.append(trimmed);
    }
    return lines.join(QLatin1Char(' '));
}

// Per-user settings of the application kvOrder, outside the program folder.
QString defaultRememberedLoginFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/kvOrder/kvOrder.ini");
}

}  // namespace

// ---- Remembered login ----

QString RememberedLoginFile() {
    if (!rememberedFileOverride().isEmpty()) return rememberedFileOverride();
    return defaultRememberedLoginFile();
}

void SetRememberedLoginFile(const QString& path) { rememberedFileOverride() = path; }

QString ReadRememberedLoginValue() {
    const QString path = RememberedLoginFile();
    if (!QFileInfo::exists(path)) return QString();
    QSettings s(path, QSettings::IniFormat);
    return s.value(QStringLiteral("Login/A")).toString();
}

void WriteRememberedLoginValue(const QString& value) {
    const QString path = RememberedLoginFile();
    prepareOwnerOnlyFile(path);
    {
        QSettings s(path, QSettings::IniFormat);
        s.setValue(QStringLiteral("Login/A"), value);
        s.sync();
    }
    QFile::setPermissions(path, kOwnerOnly);
}

QStringList RememberedLoginFields(const QString& value) {
    const QStringList fields = value.split(kSep);
    if (fields.size() == 4) return fields;
    return QStringLiteral("False◈False◈◈").split(kSep);
}

QString BuildRememberedLoginValue(bool remember, bool autoLogin, const QString& id, const QString& password) {
    const auto word = [](bool on) { return on ? QStringLiteral("True") : QStringLiteral("False"); };
    QString v = word(remember) + kSep + word(autoLogin) + kSep;
    // Without the remember switch the value gets three empty fields (five in all), which
    // the next start does not accept; the id and the password are not kept.
    if (remember) return v + id + kSep + password;
    return v + kSep + kSep;
}

bool SwitchFieldIsOn(const QString& field) { return ToBool(field); }

bool ShouldLogInAutomatically(const QStringList& fields) {
    return fields.size() == 4 && SwitchFieldIsOn(fields[0]) && SwitchFieldIsOn(fields[1]) && !fields[2].isEmpty();
}

// ---- Configuration ----

LoginConfig ReadLoginConfig() {
    LoginConfig c;
    static const TextSetting adminID{"Set", "AdminID", "admin"};
    static const TextSetting adminPW{"Set", "AdminPW", "plum4xe"};
    c.adminID = adminID.read();
    c.adminPW = adminPW.read();
    return c;
}

// ---- The login ----

QString CleanLoginReply(QString reply) {
    for (int i = 0; i < 11; ++i) {
        reply.replace(QStringLiteral("\r\r"), QStringLiteral("\r"));
        reply.replace(QStringLiteral("\n\n"), QStringLiteral("\n"));
    }
    return reply;
}

LoginReply PostLogin(const QString& id, const QString& password) {
    ApplyConfiguredServerURL();
    RequestBody body = RequestBody::withoutLogin();
    body.add(QStringLiteral("ID"), id).add(QStringLiteral("PassWord"), password);
    // An empty reply over https is a failed request: there is no second try over plain http.
    const ServerReply reply = ServerPostCleaned(body);
    return LoginReply{reply.text, reply.loaded()};
}

void ApplyLoginReply(const QString& reply, const QString& id, const QString& password) {
    ReadNamedField(reply, QStringLiteral("번호"), g_Shell.g_StoreNo);
    ReadNamedField(reply, QStringLiteral("storename"), g_Shell.g_StoreName);
    QString qrc;
    ReadNamedField(reply, QStringLiteral("QRC"), qrc);
    g_Shell.g_OrderLinkURL = g_Shell.g_ServerURL + '/' + qrc;
    // The login begins a store session of its own: nothing begun before it (for the store
    // logged out, or while none was logged in) acts in it.
    EndStoreSession();
    g_Shell.g_LoginID = id;
    g_Shell.g_LoginPW = password;
    // What an earlier version kept for no store goes to the store the folder last logged in to.
    NoteStoreLogin(id);
}

bool FindStoreRecord(const QString& storeList, const QString& id, StoreRecord* record) {
    for (const QString& piece : ReadTaggedRecords(storeList, QStringLiteral("<rzz>"), QStringLiteral("</rzz>"))) {
        QString recordId;
        if (!ReadNamedField(piece, QStringLiteral("ID"), recordId) || recordId != id) continue;
        const auto read = [&piece](const char* name, std::optional<QString>& target) {
            target = NamedField(piece, QString::fromLatin1(name));
        };
        read("num", record->num);
        read("address", record->address);
        read("tel", record->tel);
        read("license", record->license);
        return true;
    }
    return false;
}

void ApplyStoreRecord(const StoreRecord& record) {
    if (record.num) g_Shell.g_MemberSrl = *record.num;
    if (record.address) g_Shell.g_StoreAddress = joinAddressLines(*record.address);
    if (record.tel) {
        QString tel = *record.tel;
        if (!tel.isEmpty()) {
            const QString formatted = FormatPhone(tel, false);
            if (!formatted.isEmpty()) tel = formatted;
        }
        g_Shell.g_StoreTel = removeCrLf(tel);
    }
    if (record.license) g_Shell.g_StoreLicense = removeCrLf(*record.license);
}

void ApplyStoreFlag(const QString& reply) {
    QString flag;
    if (ReadNamedField(reply, QStringLiteral("menutitlecustomYN"), flag))
        g_Shell.g_MenuTitleCustom = flag == QStringLiteral("N");
}

void LoadStoreProfile() {
    const LoginConfig config = ReadLoginConfig();
    const auto adminBody = [&config] {
        RequestBody body = RequestBody::withoutLogin();
        // Neither half of the built-in account reaches a log.
        body.addSecret(QStringLiteral("ID"), config.adminID).addSecret(QStringLiteral("PassWord"), config.adminPW);
        return body;
    };
    const ServerReply list = ServerPost(QStringLiteral("Load_포스종류"), QStringLiteral("/bestAdmin/memberloading.php"),
                                        adminBody(), QStringLiteral("_WinHttp"), ReplyTrace::Omitted);
    // The profile comes from the first record of this id; without one (or after a
    // failed request) the globals keep what they held.
    StoreRecord record;
    if (list.ok() && FindStoreRecord(list.text, g_Shell.g_LoginID, &record)) ApplyStoreRecord(record);

    RequestBody flagBody = adminBody();
    flagBody.add(QStringLiteral("membersrl"), g_Shell.g_MemberSrl);
    const ServerReply flag = ServerPost(QStringLiteral("Load_설정(3)"), QStringLiteral("/bestAdmin/memberstate.php"),
                                        flagBody, QStringLiteral("_WinHttp"));
    if (flag.ok()) ApplyStoreFlag(flag.text);
}

// ---- Failures ----

int LoginFailureCount() { return failureCount(); }
int AddLoginFailure() { return ++failureCount(); }
void ResetLoginFailures() { failureCount() = 0; }

// ---- Message credit ----

CreditLabels CreditLabelsFor(int credit) {
    CreditLabels labels;
    const int divisors[3] = {15, 20, 45};
    for (int i = 0; i < 3; ++i) labels.text[i] = FormatThousands(credit / divisors[i]);
    labels.low = credit / 45 <= 499;
    return labels;
}
