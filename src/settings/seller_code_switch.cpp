/*
 * Reads the seller-code settings out of the store reply and posts them back with only the QRCYN
 * switch chosen anew. ReadSellerCodeSwitch fills a SellerCodeKept, which the caller holds and
 * passes to SaveSellerCodeSwitch. A read with loaded true must come before a save, since an
 * unfilled SellerCodeKept would send empty texts.
 */
#include "settings/seller_code_switch.h"

#include "common/tagged_reply.h"
#include "common/url_encode.h"

namespace {

QString sellerSwitchField(const QString& text, const char* name) {
    QString v;
    // The found-or-not result is dropped, for lookups where a missing field need not be told from
    // an empty one.
    ReadNamedField(text, QString::fromUtf8(name), v);
    return v;
}

}  // namespace

SellerCodeSwitchRead ReadSellerCodeSwitch(const QString& reply) {
    SellerCodeSwitchRead r;
    // The store's fields stand outside the level records, wherever they stand.
    const QString head = ListReplyHead(reply);
    QString qrcYN;
    // Leaves loaded false and kept unfilled, which tells the caller not to save.
    if (!ReadNamedField(head, QStringLiteral("QRCYN"), qrcYN)) return r;
    r.loaded = true;
    r.inUse = qrcYN == QStringLiteral("Y");
    QString qrcSet;
    if (ReadNamedField(head, QStringLiteral("QRCSet"), qrcSet)) r.kept.qrcSet = qrcSet;
    for (const QString& level : ReadTaggedRecords(reply, QStringLiteral("<menurzzs>"), QStringLiteral("</menurzzs>"))) {
        // The level's tick is codeYN (the seller-code window's "선택"); YN only where a
        // record has no codeYN, so a switch click never changes which levels are ticked.
        QString check;
        if (!ReadNamedField(level, QStringLiteral("codeYN"), check)) check = sellerSwitchField(level, "YN");
        // Levels are appended in reply order: num 7 with tick "Y" adds
        // "<numt>7</numt><check>Y</check>".
        r.kept.sendText += QStringLiteral("<numt>") + sellerSwitchField(level, "num") + QStringLiteral("</numt><check>") +
                           check + QStringLiteral("</check>");
    }
    // Encoded once here, so the body must add both texts with addReady.
    r.kept.codeInfoReady = UrlEncodeUtf8(sellerSwitchField(head, "CodeInfoText"));
    r.kept.giftInfoReady = UrlEncodeUtf8(sellerSwitchField(head, "GiftInfoText"));
    return r;
}

RequestBody SellerCodeSwitchBody(const SellerCodeKept& kept, bool inUse) {
    RequestBody b;
    // A QRCSet that the reply lacked is left out altogether, not sent as an empty value.
    if (kept.qrcSet) b.add(QStringLiteral("QRCSet"), *kept.qrcSet);
    b.add(QStringLiteral("sendText"), kept.sendText)
        .addReady(QStringLiteral("CodeInfoText"), kept.codeInfoReady)
        .addReady(QStringLiteral("GiftInfoText"), kept.giftInfoReady)
        .add(QStringLiteral("QRCYN"), inUse ? QStringLiteral("Y") : QStringLiteral("N"));
    return b;
}

ServerReply LoadSellerCodeSwitch() {
    return ServerPost(QStringLiteral("Load_셀러코드설정"), QStringLiteral("/program/logins.php"), RequestBody(),
                      QStringLiteral("_WinHttp"));
}

ServerReply SaveSellerCodeSwitch(const SellerCodeKept& kept, bool inUse) {
    return ServerPost(QStringLiteral("Save_셀러코드설정"), QStringLiteral("/program/BusinessSettingEdit.php"),
                      SellerCodeSwitchBody(kept, inUse), QStringLiteral("_WinHttp"));
}
