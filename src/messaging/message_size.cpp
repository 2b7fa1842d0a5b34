#include "messaging/message_size.h"

#include "common/settings_store.h"
#include "common/url_encode.h"

MessageSize MeasureMessage(const QString& text) {
    MessageSize size;
    size.ansiSize = SettingsStore::TextByteLength(text);
    size.isLong = size.ansiSize >= kLongMessageFrom;
    // Measured for short texts too: the statistics window checks its limit on both kinds.
    size.escapedSize = static_cast<int>(UrlEncodeBytes(text).size());
    return size;
}
