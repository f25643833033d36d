#pragma once

// Decoding of header text: raw bytes, named charsets, RFC 2047 encoded words, lenient Base64
// and quoted-printable. Pure functions, safe from any thread; none of them ever fails.

#include <QByteArray>
#include <QString>

namespace tavrin::mail {

// UTF-8 when the bytes are valid UTF-8, else ISO 8859-1 (one character per byte).
QString decodeBytes(const QByteArray& data);

// The bytes in the named charset when the system knows it and the bytes decode in it, else
// decodeBytes(). Names are compared lower-case without surrounding quotes and spaces.
QString decodeCharset(const QByteArray& data, const QString& charset);

// The text with its RFC 2047 encoded words decoded; adjacent words of one charset join their
// bytes before decoding, so a character split across two words comes out whole.
QString decodeWords(const QString& text);

// Header text unfolded as RFC 5322 §2.2.3 says: every line break (CR LF or a bare LF) that a
// space or tab follows is removed, and the space or tab stays.
QString unfoldHeaders(const QString& text);

// Base64 that ignores everything but the alphabet and does not need its padding; empty bytes
// when even that cannot be decoded.
QByteArray base64Lenient(const QByteArray& data);

// Quoted-printable: soft line breaks dropped, "=XX" escapes decoded, every other byte kept.
QByteArray quotedPrintable(const QByteArray& data);

} // namespace tavrin::mail
