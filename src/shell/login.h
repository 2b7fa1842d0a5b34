#pragma once
#include <QString>
#include <QStringList>

#include <optional>

// The login's logic, apart from its window: the remembered login, the login request,
// the store profile and the failure count. The window (frmLogin) only moves texts
// between its controls and these routines.

// ---- Remembered login: the per-user value kvOrder / Login / A ----

// The per-user file that stands in for the registry. Tests point it elsewhere;
// an empty text goes back to the default.
QString RememberedLoginFile();
void SetRememberedLoginFile(const QString& path);
// The stored value, "" when there is none.
QString ReadRememberedLoginValue();
// Stored at once; the file is readable by its owner only, since it may hold a password.
void WriteRememberedLoginValue(const QString& value);
// The value split at the separator: remember switch, automatic-login switch, id,
// password. Anything but exactly four fields gives the fields of "False◈False◈◈".
QStringList RememberedLoginFields(const QString& value);
// The value written after a successful first login. The id and the password are
// kept only with the remember switch on.
QString BuildRememberedLoginValue(bool remember, bool autoLogin, const QString& id, const QString& password);
// A login by itself needs the automatic-login switch, the remember switch and an id:
// logging in with empty boxes could only fail and count towards the three failures.
bool ShouldLogInAutomatically(const QStringList& fields);
// "True" / "False" and the other texts that read as a switch.
bool SwitchFieldIsOn(const QString& field);

// ---- Configuration ----

// The server address itself comes from ConfiguredServerURL().
struct LoginConfig {
    QString adminID;    // the account that reads the store list
    QString adminPW;
};
// Read from the settings file; every value has its default.
LoginConfig ReadLoginConfig();

// ---- The login ----

// Eleven passes, each turning CR CR into CR and then LF LF into LF.
QString CleanLoginReply(QString reply);
struct LoginReply {
    QString text;      // cleaned reply; "" when the request failed
    bool success = false;  // status 200 and the success word
};
// Posts the id and the password as typed (the shared body encoding keeps "&", "+",
// "%" and "=" intact) to the configured server, whose address goes into g_ServerURL
// first. Traced on "_WinHttp" with the password masked.
LoginReply PostLogin(const QString& id, const QString& password);
// From a successful reply: store number, name, order link, then the login id and password.
void ApplyLoginReply(const QString& reply, const QString& id, const QString& password);

// One record of the store list; a field the record lacks is absent, and the global it
// would fill keeps its value.
struct StoreRecord {
    std::optional<QString> num;
    std::optional<QString> address;
    std::optional<QString> tel;
    std::optional<QString> license;
};
// The first record after the first "<rzz>" whose ID equals id exactly.
bool FindStoreRecord(const QString& storeList, const QString& id, StoreRecord* record);
// Profile globals from a record: telephone formatted when possible, CR LF pairs removed.
void ApplyStoreRecord(const StoreRecord& record);
// g_MenuTitleCustom from the store-flag reply; an absent field changes nothing.
void ApplyStoreFlag(const QString& reply);
// The two requests with the administrator account: the store list, then the store flag.
void LoadStoreProfile();

// ---- Failures ----

// Failed attempts of this run; never reset while the program runs.
int LoginFailureCount();
// Adds one and returns the new count.
int AddLoginFailure();
// For tests only.
void ResetLoginFailures();

// ---- Message credit on the main window ----

struct CreditLabels {
    QString text[3];  // credit / 15, / 20, / 45 as "#,##0"
    bool low = false; // credit / 45 is 499 or less: shown in red
};
CreditLabels CreditLabelsFor(int credit);
