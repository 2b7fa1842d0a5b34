#pragma once
#include "common/server_request.h"

#include <QString>

#include <optional>

// The seller-code switch of the store settings window, without the window: the store
// record's seller-code settings are read from "/program/logins.php" and kept as the
// server sent them, so that switching the code on or off here sends them back unchanged.

// The settings kept between the load and the save, in the order they are sent.
struct SellerCodeKept {
    std::optional<QString> qrcSet;  // absent when the reply had no QRCSet
    QString sendText;               // "<numt>" num "</numt><check>" Y/N "</check>" per level
    QString codeInfoReady;          // UrlEncodeUtf8 of CodeInfoText ("!줄바꿈!" kept)
    QString giftInfoReady;
};

struct SellerCodeSwitchRead {
    // The reply carried the settings (its QRCYN); without them nothing is kept, the switch
    // stays as it was and no save may follow.
    bool loaded = false;
    bool inUse = false;  // QRCYN exactly "Y"
    SellerCodeKept kept;
};
SellerCodeSwitchRead ReadSellerCodeSwitch(const QString& reply);

// The pairs after the login: the kept settings, then QRCYN "Y" or "N" last.
RequestBody SellerCodeSwitchBody(const SellerCodeKept& kept, bool inUse);

// Traced on "_WinHttp" under Load_셀러코드설정 and Save_셀러코드설정.
ServerReply LoadSellerCodeSwitch();
ServerReply SaveSellerCodeSwitch(const SellerCodeKept& kept, bool inUse);
