#pragma once

// Checking what a mail claims: the AI lists the claims, the notes vault is searched here for
// passages that mention them, and the AI's verdicts count only where its quote really stands in
// the note. The web check asks a provider that searches the web. Stateless text work; only
// loadVault() touches the file system.

#include "Tavrin/Mail/MailCheck.h"
#include "Tavrin/Mail/MailClaim.h"
#include "Tavrin/Mail/MailClaimCheck.h"
#include "Tavrin/Mail/MailVaultHit.h"
#include "Tavrin/Mail/MailWebFinding.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin::MailVerify {

inline constexpr qsizetype maxClaims = 5;
inline constexpr qsizetype hitsPerClaim = 3;
inline constexpr qsizetype passageLength = 700;
inline constexpr qsizetype bodyLength = 8000;
inline constexpr qsizetype shortestQuote = 12;

// One note read from the vault.
struct VaultFile {
    QString title; // the file name without ".md"
    QString relPath; // below the vault folder, with extension
    QString text;
};

// The lower-cased pieces of more than three characters between non-letters and non-digits,
// each once, in the order they first occur.
QStringList words(const QString& text);

// Every ".md" note below the vault's area folders, hidden files left out. A note whose real path
// leads out of the vault, or that cannot be read as UTF-8, is skipped.
std::vector<VaultFile> loadVault(const QString& root);

// Up to four lines around the note's best line for `words` (front matter never counts), cut to
// `maxChars` characters.
QString passage(const QString& text, const QStringList& words, qsizetype maxChars);

// The notes that match `query` best, at most `limit`: a word in the title counts 3, in the text 1.
QList<MailVaultHit> search(const QString& query, const std::vector<VaultFile>& files, qsizetype limit);

QString claimsPrompt(const QString& subject, const QString& text);
// Absent when the answer holds no list of claims at all: an answer that cannot be read, not a
// mail without claims.
std::optional<QList<MailClaim>> parseClaims(const QString& answer);

QString comparePrompt(const QList<MailClaim>& claims, const QList<QList<MailVaultHit>>& hits);
// One check per claim; a verdict the notes do not bear out is notFound.
QList<MailClaimCheck> parseChecks(const QString& answer, const QList<MailClaim>& claims,
                                  const QList<QList<MailVaultHit>>& hits);

QString webPrompt(const QList<MailClaim>& claims);
// One finding per claim; a verdict without a web address is notFound.
QList<MailWebFinding> parseWeb(const QString& answer, const QList<MailClaim>& claims);

// The Markdown section for a note ("## Checked (AI, <day>)"); empty when there is nothing.
QString checkSection(const QList<MailClaimCheck>& checks, const QList<MailWebFinding>& web, const QString& day);

} // namespace tavrin::MailVerify
