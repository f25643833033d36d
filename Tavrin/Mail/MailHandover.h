#pragma once

// A mail carried into the user's other tools: the project it is about (by the projects' names
// and nicknames, without the AI), a callout of it and a to-do from a proposal. Pure; the store's
// mail slice stores and opens what these build.

#include "MailKit/MailVorschlag.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Goals/Todo.h"
#include "Tavrin/Mail/MailTodoCheck.h"
#include "Tavrin/Mail/SecretFinding.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::MailHandover {

// The known projects as routing candidates, each with the nicknames that `routing` and then
// `vocabulary` give its path; every project counts, switched off or not.
std::vector<ZurufRouter::Candidate> candidates(const std::vector<FolderCache>& folders,
                                               const std::vector<ZurufRouter::Candidate>& routing,
                                               const std::vector<ZurufRouter::Candidate>& vocabulary);
// The path of the one project the subject names, else the one the body names in a capitalised
// run of words; none when no project or more than one is named.
std::optional<QString> projectGuess(const std::vector<ZurufRouter::Candidate>& candidates, const QString& subject,
                                    const QString& body);

// The callout's raw text: the words, an empty line and "Mail: <konto>:<uid>", the way back to
// the mail.
QString calloutText(const QString& konto, qint64 uid, const QString& text);
// A task callout of source "mail" (which marks its words as written by the sender, to be read as
// data) with the project only when the caller chose one.
Find callout(const QString& konto, qint64 uid, const QString& title, const QString& text,
             const std::optional<QString>& project, const QDateTime& now);

// A new to-do from a proposal: the AI's to-do when it gave one, else the rule's text; what the
// local check found and what the AI said as its note; the AI's day, else today for a security
// matter and tomorrow otherwise.
Todo todo(const mail::MailVorschlag& proposal, const MailTodoCheck* check, const SecretFinding* finding,
          const std::optional<QString>& project, const QDateTime& now);

} // namespace tavrin::MailHandover
