#include "common/cp949.h"

#include <iconv.h>

#include <cerrno>

namespace {

int utf8SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Converts with "?" in place of anything the target cannot hold or the source
// does not spell correctly; the converter state is reset after each replacement.
QByteArray convert(const char* to, const char* from, const QByteArray& in, bool sourceIsUtf8) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return QByteArray();
    QByteArray out;
    out.reserve(in.size() * 2 + 8);
    char* src = const_cast<char*>(in.constData());
    size_t srcLeft = static_cast<size_t>(in.size());
    char buf[1024];
    while (srcLeft > 0) {
        char* dst = buf;
        size_t dstLeft = sizeof buf;
        const size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        out.append(buf, static_cast<qsizetype>(dst - buf));
        if (rc != static_cast<size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: replace one source character.
        size_t skip = 1;
        if (sourceIsUtf8) {
            skip = static_cast<size_t>(utf8SequenceLength(static_cast<unsigned char>(*src)));
        } else if (static_cast<unsigned char>(*src) >= 0x81 && srcLeft >= 2) {
            skip = 2;
        }
        if (skip > srcLeft) skip = srcLeft;
        src += skip;
        srcLeft -= skip;
        out.append('?');
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    // Flush any shift state.
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    iconv(cd, nullptr, nullptr, &dst, &dstLeft);
    out.append(buf, static_cast<qsizetype>(dst - buf));
    iconv_close(cd);
    return out;
}

}  // namespace

QByteArray ToCp949(const QString& text) {
    if (text.isEmpty()) return QByteArray();
    return convert("CP949", "UTF-8", text.toUtf8(), true);
}

QString FromCp949(const QByteArray& bytes) {
    if (bytes.isEmpty()) return QString();
    return QString::fromUtf8(convert("UTF-8", "CP949", bytes, false));
}

int Cp949Length(const QString& text) {
    // ASCII is one byte each; only other characters need the converter.
    bool ascii = true;
    for (QChar c : text) {
        if (c.unicode() >= 0x80) { ascii = false; break; }
    }
    if (ascii) return static_cast<int>(text.size());
    return static_cast<int>(ToCp949(text).size());
}
