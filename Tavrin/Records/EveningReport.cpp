/*
 * Decides whether a checked project still has unsaved work or a running server, and puts its state
 * into one line of text. Report splits its entries by the same test, so each entry lands in
 * exactly one of open() and safe().
 */
#include "Tavrin/Records/EveningReport.h"

#include "common/Text.h"

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace tavrin::Feierabend {

bool Entry::isOpen() const
{
    // An absent count is as dirty as a nonzero one, so a project whose git state is unknown stays
    // out of safe().
    const auto dirty = [](const std::optional<qint64>& count) { return !count || *count != 0; };
    return dirty(uncommitted) || dirty(unpushed) || dirty(stashes) || servers != 0;
}

QString Entry::summary() const
{
    QStringList parts;
    if (uncommitted && *uncommitted > 0)
        parts.append(text::counted(*uncommitted, QStringLiteral("file"), QStringLiteral("files"))
                     + QStringLiteral(" not committed"));
    // Said once however many counts are missing; the known counts still appear, as in "2 files not
    // committed · Git state unknown".
    if (gitFailure)
        parts.append(*gitFailure);
    else if (!uncommitted || !unpushed || !stashes)
        parts.append(QStringLiteral("Git state unknown"));
    if (unpushed && *unpushed > 0)
        parts.append(text::counted(*unpushed, QStringLiteral("commit"), QStringLiteral("commits"))
                     + QStringLiteral(" only on this computer"));
    if (stashes && *stashes > 0)
        parts.append(text::counted(*stashes, QStringLiteral("Stash"), QStringLiteral("Stashes")));
    if (servers == 1)
        parts.append(QStringLiteral("server running"));
    else if (servers > 1)
        parts.append(QString::number(servers) + QStringLiteral(" servers running"));
    return parts.isEmpty() ? QStringLiteral("all saved") : parts.join(QStringLiteral(" · "));
}

std::vector<Entry> Report::open() const
{
    std::vector<Entry> kept;
    // copy_if keeps the order of entries.
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept), [](const Entry& e) { return e.isOpen(); });
    return kept;
}

std::vector<Entry> Report::safe() const
{
    std::vector<Entry> kept;
    std::copy_if(entries.begin(), entries.end(), std::back_inserter(kept), [](const Entry& e) { return !e.isOpen(); });
    return kept;
}

} // namespace tavrin::Feierabend
