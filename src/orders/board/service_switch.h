#pragma once
#include "common/server_request.h"

#include <QString>

// The service switches the order boards show and change on the server ("/Admin/functioncheck.php"
// reads them, "/Admin/functionedit.php" writes one). The CheckT1 word names the switch:
// "TO" takeout, "zzim" reservation, "Wait" and "Wait2" the waiting list's two, "delivery",
// and "TOWait" the takeout preparation time.

// What the state reply says; valid is false for a reply that is not one (no "zzimYN": empty,
// failed, an error page), and then nothing on a board changes.
struct ServiceState {
    bool valid = false;
    QString reply;
    // "Y" means on; anything else, also a missing field, off.
    bool isOn(const QString& field) const;
    // The takeout preparation time, "!줄바꿈!" as line breaks (CR LF).
    QString preparationTime() const;
};
ServiceState ReadServiceState(const QString& reply);

// Posts the state request ("Load_기능상태() ... " lines on "_WinHttp").
ServiceState Load_기능상태();

// Saves one switch; a refusal shows "저장실패, 잠시후 다시 이용해주세요.". An unknown outcome
// shows nothing: the board settles it (UnknownSwitchText) and reads the state again.
WriteOutcome Save_OnOff(const QString& checkT1, bool on);
// What staff are told when a switch's or the minutes' save has an unknown outcome.
QString UnknownSwitchText();

// Saves the takeout preparation time (or, with "WaitMinute", the waiting list's minutes per
// team) exactly as typed, as one value (a "&" or "=" in it cannot start another key). A refusal
// shows "적용 실패, 잠시후 다시 이용해주세요."; after done the caller reads the state again, after
// an unknown outcome it settles it as after a switch's.
WriteOutcome 준비시간_적용(const QString& typedText, const QString& checkT1 = QStringLiteral("TOWait"));
