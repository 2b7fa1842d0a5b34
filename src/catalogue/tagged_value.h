#pragma once
#include "common/tagged_reply.h"

#include <QString>

#include <optional>

// The first value of a marker pair by the reply rule of ReadTaggedField; nothing when the
// opening marker does not occur (an empty value is still a value).
inline std::optional<QString> TaggedValue(const QString& text, const QString& open, const QString& close) {
    QString value;
    if (!ReadTaggedField(text, open, close, value)) return std::nullopt;
    return value;
}
