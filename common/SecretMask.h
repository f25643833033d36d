#pragma once

// The one masking step for text that leaves the program (a prompt to an AI, a request to a
// service, a record for the phone): the common shapes of secrets are replaced by "***".
//
// Known token shapes keep their fixed prefix, so that a reader still sees what kind of key
// stood there (GitHub ghp_/gho_/ghu_/ghs_/ghr_ and github_pat_, OpenAI and Anthropic sk-,
// GitLab glpat-, Slack xoxa-/xoxb-/xoxp-/xoxr-, AWS AKIA/ASIA key ids, Google AIza keys, Stripe
// sk_live_/rk_live_, JSON Web Tokens as eyJ); a PEM private-key block keeps its two marker
// lines (one cut short is closed); a URL keeps its user name before ":***@"; and a `KEY=value`
// or `key: value` whose key names a secret (token, secret, password, passwd, api key, private
// key, access key, credentials, authorization as a part of the name, so "max_tokens" and
// "tokenizer" are no such keys) keeps the key and its sign, and its value to the end of the
// line is masked.
//
// Masking a masked text changes nothing, so a text may pass the step more than once.

#include <QString>
#include <QStringList>

namespace tavrin::secretMask {

QString masked(const QString& text);
// Only each of `known` masked, for a text whose form the shapes above could break (an AI's
// answer in JSON): a secret the exchange sent that comes back in it, also upper- or lower-cased,
// percent-encoded, escaped in JSON or wrapped over lines.
QString maskedKnown(const QString& text, const QStringList& known);
// The same as masked(text), with each of `known` (the secrets an exchange itself sent: a key, its header's value)
// masked wherever it stands first.
QString masked(const QString& text, const QStringList& known);
// The start of a long text masked, for a caller that keeps at most `count` characters of it:
// far more of it than is kept is read, so that a secret cut at the end is still masked.
QString maskedHead(const QString& text, qsizetype count, const QStringList& known = {});

// What of a text from outside (a service's error body) may be kept or shown: `known` secrets
// (the token the request carried) and every shape above masked, runs of white space made one
// space, then at most `count` grapheme clusters, with "…" where it was cut. Only the start of
// a long text is read, and far more of it than is kept, so that a secret cut at the end of the
// excerpt is still seen whole enough to be masked.
QString excerpt(const QString& text, qsizetype count, const QStringList& known = {});

// Whether `text` holds something masked() would mask.
bool holdsSecret(const QString& text);

} // namespace tavrin::secretMask
