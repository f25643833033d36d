#pragma once

// What the callout slice adds to its engine's work: reading a link callout's page for
// its enrichment, keeping the statements the AI drew from it, what follows a stored
// enrichment (answering a question), the PARA areas the AI may file under and the projects'
// vocabulary; and what its views add: the desktop's clipboard and the in-app web page. Each
// may be empty.

#include "Tavrin/Callouts/CalloutArea.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <vector>

namespace tavrin {

struct CalloutHooks {
    // The callout routed by its own words (type, project or area), before any AI looks at it.
    std::function<Find(const Find& find)> route;
    // The text of the link's page for the AI's question (empty: none).
    std::function<QCoro::Task<QString>(Find find)> linkContent;
    std::function<void(const Find& find, const QStringList& points)> linkPoints;
    // The callout as written after its enrichment.
    std::function<void(const Find& find)> enriched;
    // The areas as the PARA book holds them now.
    std::function<std::vector<CalloutArea>()> areas;
    // The words the user speaks of a project in (its vocabulary's aliases), by project path.
    std::function<QStringList(const QString& projectPath)> aliases;
    // Puts the text on the clipboard; true when the clipboard holds it afterwards.
    std::function<bool(const QString& text)> copyText;
    // Shows the address in the main window's web page under the title.
    std::function<void(const QUrl& url, const QString& title)> openWeb;
};

} // namespace tavrin
