#pragma once

// Mail text made fit to show and to hand on: one-line display texts of bounded length, masked
// one-time codes, defused bodies (quoted history cut, links reduced to their host), the English
// reply prompt, and the access-data test that keeps login codes, resets and keys from any AI.

#include <QRegularExpression>
#include <QString>

#include <optional>

namespace tavrin::mail {

// Six bullets (U+2022), standing for a masked code.
QString codeMask();

// A run of control characters U+0000–U+001F and U+007F (line feeds and tabs included).
const QRegularExpression& steuerzeichen();

// Access data: login codes and links, password resets, two-factor sign-in, keys and tokens.
const QRegularExpression& accessPattern();

// `text` without the characters at both ends for which `trimmed` holds.
QString trimmedOf(QStringView text, bool (*trimmed)(QChar));

// The first `max` UTF-16 code units of `text`; a surrogate pair cut in half becomes U+FFFD.
QString capUtf16(const QString& text, qsizetype max);

// Control characters to single spaces, trimmed, capped at `max` UTF-16 units.
QString sauber(const std::optional<QString>& text, qsizetype max);

// Every six-digit number that stands alone masked.
QString ohneCodes(const QString& text);

// A mail body defused: quoted history cut, quoted lines dropped, links reduced to their host,
// codes masked, blank lines squeezed, trimmed and capped at `max` UTF-16 units.
QString entschaerfen(const QString& text, qsizetype max);

// The prompt for a short reply, or absent when the subject or body carries access data.
std::optional<QString> antwortPrompt(const QString& betreff, const QString& absender, const QString& text);

// Whether the subject or, failing that, the text carries access data: the words of a login
// code, a reset or a key, or a secret of a shape the secret mask knows (common/SecretMask.h).
bool hatZugang(const QString& betreff, const QString& text);

} // namespace tavrin::mail
