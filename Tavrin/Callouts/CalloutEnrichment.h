#pragma once

// The AI's answer about one callout (title, clean text, summary, use, type, project or area,
// related projects), how it is asked for and how it is applied to the callout. Pure.

#include "Tavrin/Callouts/CalloutArea.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrin {

struct CalloutEnrichment {
    std::optional<QString> title;
    std::optional<QString> text;
    std::optional<QString> summary;
    std::optional<QString> whatFor;
    QStringList points;
    std::optional<ZurufType> type;
    std::optional<QString> project;
    std::optional<QString> area;
    std::optional<std::vector<Find::Related>> related;

    // The whole answer, else the part from its first "{" to its last "}"; absent when neither
    // decodes as an object. Empty and "null" texts count as absent, an unknown type as none.
    static std::optional<CalloutEnrichment> parse(const QString& answer);
    // A project as the question names it: its name, and up to five of the words the user speaks
    // of it in parentheses.
    static QString projectLabel(const QString& name, const QStringList& aliases);
    // The question about `find`; `content` is the linked page's text block (empty: none).
    static QString prompt(const Find& find, const QString& content, const QString& portfolioBrief,
                          const QStringList& projectNames, const QStringList& areaNames);
    // The answer applied to a copy of `find`: texts, type (links are always "link"), related
    // projects, and, when nobody placed the callout yet, a project found by display name, else
    // an area found by name (letter case ignored).
    Find appliedTo(Find find, const std::vector<FolderCache>& projects,
                   const std::vector<CalloutArea>& areas = {}) const;
};

} // namespace tavrin
