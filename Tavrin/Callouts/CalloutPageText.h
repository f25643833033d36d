#pragma once

// The words of a callout's page: the line above the title, the line under it, where the
// callout belongs and who put it there, the hint while it is not prepared, the mail it came
// from, and the task text handed to a coding agent. Pure.

#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::CalloutPageText {

// "on the Mac", "from the clipboard", …; an unknown source as it is.
QString sourceText(const QString& source);
// Capture time, the source and, when due, "Follow-up".
QString whenLine(const Find& find, const QDateTime& now);
// Type label, the link of a resource, "discarded" or "done"; none when there is nothing to say.
std::optional<QString> metaLine(const Find& find);
// The project's name, else "Area " and the area's name, else that it waits in the Inbox.
QString belongsTo(const Find& find, const std::vector<FolderCache>& projects, const ParaBook& book);
// "recognized by name", "suggested by AI", "by you"; none when nobody placed it.
std::optional<QString> assignedNote(const Find& find);
// The hint of a callout without a title: still being prepared, not prepared yet, that its
// preparation failed (`failure`: why), or, once the set-up found no AI provider (`noProvider`),
// that nothing can prepare it until one is set.
std::optional<QString> preparingHint(const Find& find, const QDateTime& now, bool noProvider = false,
                                     const std::optional<QString>& failure = std::nullopt);
// The mail route of a callout made from a mail (its last word); none for any other callout.
std::optional<QString> mailRoute(const Find& find);
// Made from someone else's words (a mail, an issue): handed on only marked as such.
bool isThirdParty(const Find& find);
// The task handed to the coding agent in the callout's project.
QString handoffPrompt(const Find& find);

} // namespace tavrin::CalloutPageText
