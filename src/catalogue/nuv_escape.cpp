#include "catalogue/nuv_escape.h"

#include <utility>

namespace {

using Replacement = std::pair<QString, QString>;

// Each step works on the result of the one before, left to right without overlaps.
QString applyInOrder(QString text, const Replacement* steps, int count) {
    for (int i = 0; i < count; ++i) text.replace(steps[i].first, steps[i].second, Qt::CaseSensitive);
    return text;
}

}  // namespace

QString NuvEncodeAA(const QString& text) {
    // CR LF before LF, or a CR LF would become CR and "!줄!".
    static const Replacement steps[] = {
        {QStringLiteral("+"), QStringLiteral("ccdd!!")},
        {QStringLiteral("&"), QStringLiteral("!123!")},
        {QStringLiteral("＆"), QStringLiteral("!123!")},
        {QStringLiteral("%"), QStringLiteral("ddee!!")},
        {QStringLiteral("\r\n"), QStringLiteral("!줄바꿈!")},
        {QStringLiteral("\n"), QStringLiteral("!줄!")},
    };
    return applyInOrder(text, steps, int(std::size(steps)));
}

QString NuvDecodeAA(const QString& text) {
    // Every escape but one holds a "!", and that one starts with "플": a text with neither (most
    // menus, addresses and names) is as it stands, without ten passes over it.
    if (!text.contains(u'!') && !text.contains(u'플')) return text;
    // "ccdd!!" before "ccdd!", or it would leave a "+" followed by "!".
    static const Replacement steps[] = {
        {QStringLiteral("ccdd!!"), QStringLiteral("+")},
        {QStringLiteral("ccdd!"), QStringLiteral("+")},
        {QStringLiteral("플랏뚜ㅋ"), QStringLiteral("+")},
        {QStringLiteral("!123!"), QStringLiteral("＆")},
        {QStringLiteral("ddee!!"), QStringLiteral("%")},
        {QStringLiteral("!줄바꿈!"), QStringLiteral("\r\n")},
        {QStringLiteral("!줄!"), QStringLiteral("\r\n")},
        {QStringLiteral("!특문1!"), QStringLiteral("＆")},
        {QStringLiteral("!특문2!"), QStringLiteral("+")},
        {QStringLiteral("!특문3!"), QStringLiteral("\"")},
    };
    return applyInOrder(text, steps, int(std::size(steps)));
}

bool SameServerSpelling(const QString& a, const QString& b) { return a == b || NuvEncodeAA(a) == NuvEncodeAA(b); }
