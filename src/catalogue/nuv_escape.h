#pragma once
#include <QString>

// The server's own escape for texts inside form bodies. The encoder writes fixed codes for
// "+", "&", "＆", "%" and line breaks; the decoder also accepts codes that older clients
// wrote. Encoding then decoding is not the identity on purpose: "&" comes back as "＆"
// and a lone LF as CR LF, which stored orders rely on.
QString NuvEncodeAA(const QString& text);
QString NuvDecodeAA(const QString& text);
// Whether two texts are one text in the server's own spelling (NuvEncodeAA of each): a name
// staff typed with "&" comes back from the server as "＆", and is the name they typed.
bool SameServerSpelling(const QString& a, const QString& b);
