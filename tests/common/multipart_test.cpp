/*
 * Compares the upload body built for one image, byte for byte, with a hand-written head and tail
 * around the file's data.
 */
#include "common/multipart.h"

#include <gtest/gtest.h>

namespace multipart_test {

TEST(Multipart, ImageBodyIsByteExact) {
    // The length is given because the data holds a zero byte, where a plain C string would end.
    const QByteArray file("\x89PNG\r\n\x1a\n\x00\x01 data \r\n--", 21);
    const QByteArray body = MultipartImageBody(QStringLiteral("logo12_1.png"), file);
    const QByteArray head =
        "-----------------------------265001916915724\r\n"
        "Content-Disposition: form-data; name=\"file\"; filename=\"logo12_1.png\"\r\n"
        "Content-Type: image/png\r\n"
        "PNG\r\n"
        "\r\n";
    const QByteArray tail = "\r\n-----------------------------265001916915724--\r\n";
    EXPECT_EQ(tail.size(), 50);  // CR LF, the 46-byte closing delimiter, CR LF
    EXPECT_EQ(body, head + file + tail);
    EXPECT_EQ(body.size(), head.size() + file.size() + tail.size());
}

}  // namespace multipart_test
