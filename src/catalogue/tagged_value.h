#pragma once
#include "common/tagged_reply.h"

#include <QString>

#include <optional>

// The first value of a marker pair by the reply rule of ReadTaggedField (tags such as "<yn>";
// a field is read by its name with NamedField); nothing when the opening marker does not occur
// (an empty value is still a value). closed, when given, says whether the closing marker ended
// the value.
inline std::optional<QString> TaggedValue(const QString& text, const QString& open, const QString& close,
                                          bool* closed = nullptr) {
    QString value;
    if (!ReadTaggedField(text, open, close, value, 1, closed)) return std::nullopt;
    return value;
}
