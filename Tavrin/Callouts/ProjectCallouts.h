#pragma once

// The callouts a project page lists and how callouts recognise the project: open callouts
// only, problems first, newest first within each group; the project's name with its
// vocabulary's aliases and tags. Pure.

#include "Tavrin/Records/ParaBook.h"
#include "portfolio-library/Callouts/Find.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin::ProjectCallouts {

// `finds` are the project's callouts in the store's order.
std::vector<Find> listed(const std::vector<Find>& finds);
// "Recognized as: name, aliases · Tags: tags"; none without a vocabulary entry.
std::optional<QString> recognizedLine(const QString& name, const std::optional<ParaBook::Vocab>& vocab);
// The type label ("Note" without a type), ": " and the title or the captured words.
QString lineText(const Find& find);
// "Callouts · n", or "Callouts" when none is listed.
QString heading(std::size_t count);

// One line of the page's list: the callout's text, how long ago it was captured, and the route
// of its page; the key ("callout:<UUID>") names it across updates.
struct Line {
    QString key;
    QString text;
    QString when;
    QString route;

    bool operator==(const Line&) const = default;
};
// The lines of `listed` in their order.
std::vector<Line> lines(const std::vector<Find>& listed, const QDateTime& now);

} // namespace tavrin::ProjectCallouts
