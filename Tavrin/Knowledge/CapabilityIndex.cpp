/*
 * Flattens the capability lists of the cached folder rows and derives the rest from them: entries
 * with vectors for the search, and counts and selections by tag for the treemap. A row without
 * data, report or list goes through as one with an empty list. The tag functions group by
 * normalisedTag(), so a tag taken from the histogram can be handed back to look up its
 * capabilities.
 */
#include "Tavrin/Knowledge/CapabilityIndex.h"

#include "Tavrin/AI/Embedder.h"
#include "Tavrin/Knowledge/CapabilitySearch.h"

#include <QCollator>
#include <QHash>
#include <QLocale>
#include <QSet>

#include <algorithm>

namespace tavrin::capabilityIndex {

namespace {

// Answers a reference into the row, or to one shared empty list, so that callers loop without a
// copy or a null check. The row must outlive the reference.
const std::vector<Capability>& capabilitiesOf(const FolderCache& row)
{
    static const std::vector<Capability> none;
    if (!row.data || !row.data->report || !row.data->report->capabilities)
        return none;
    return *row.data->report->capabilities;
}

// Cuts spaces and tabs at both ends but leaves line breaks, which QString::trimmed() would also
// remove. Text of blanks alone comes out empty, since start then runs up to end.
QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (start < end && blank(text[start]))
        ++start;
    while (end > start && blank(text[end - 1]))
        --end;
    return text.mid(start, end - start);
}

} // namespace

std::vector<ProjectCapability> collect(const std::vector<FolderCache>& rows)
{
    std::vector<ProjectCapability> all;
    for (const FolderCache& row : rows) {
        for (const Capability& capability : capabilitiesOf(row))
            all.push_back({row.displayName, row.path, capability});
    }
    return all;
}

QString textOf(const Capability& capability)
{
    QStringList parts{capability.name, capability.detail};
    for (const QString& tag : capability.tags)
        parts << tag;
    // Name "Logging", detail "JSON lines" and tag "swift" give "Logging · JSON lines · swift". The
    // vectors depend on this text, so a change here changes the scores of every search.
    return parts.join(QStringLiteral(" · "));
}

std::vector<IndexedCapability> embed(const std::vector<ProjectCapability>& capabilities)
{
    std::vector<IndexedCapability> entries;
    entries.reserve(capabilities.size());
    for (const ProjectCapability& item : capabilities) {
        // A capability whose text does not embed is left out, so the entries can be fewer than the
        // capabilities and their positions need not agree.
        std::optional<std::vector<float>> vector = Embedder::embed(textOf(item.capability));
        if (!vector)
            continue;
        // Measured here because the vector is moved into the entry on the next line.
        const float length = capabilitySearch::vectorLength(*vector);
        entries.push_back({QUuid::createUuid(), item.project, item.path, item.capability, std::move(*vector), length});
    }
    return entries;
}

QString normalisedTag(const QString& tag)
{
    return trimmedOfBlanks(tag.toLower());
}

qint64 total(const std::vector<FolderCache>& rows)
{
    qint64 count = 0;
    for (const FolderCache& row : rows)
        count += qint64(capabilitiesOf(row).size());
    return count;
}

std::vector<TagStat> tagHistogram(const std::vector<FolderCache>& rows, qsizetype top)
{
    QHash<QString, qint64> counts;
    QHash<QString, QSet<QString>> projects;
    for (const FolderCache& row : rows) {
        for (const Capability& capability : capabilitiesOf(row)) {
            for (const QString& tag : capability.tags) {
                const QString normal = normalisedTag(tag);
                // A tag of blanks alone names nothing and gets no tile.
                if (normal.isEmpty())
                    continue;
                ++counts[normal];
                // A set of paths, so that a project counts once for a tag however many of its
                // capabilities carry it.
                projects[normal].insert(row.path);
            }
        }
    }
    std::vector<TagStat> stats;
    for (auto it = counts.constBegin(); it != counts.constEnd(); ++it)
        stats.push_back({it.key(), it.value(), qint64(projects.value(it.key()).size())});
    // The hash hands out its tags in no fixed order; the comparison by tag text makes the result
    // the same on each run when counts are equal.
    std::sort(stats.begin(), stats.end(), [](const TagStat& a, const TagStat& b) {
        return a.count != b.count ? a.count > b.count : a.tag < b.tag;
    });
    // A negative `top` is taken as 0 before the cast to size_t, where it would become a huge size.
    if (qsizetype(stats.size()) > std::max<qsizetype>(top, 0))
        stats.resize(size_t(std::max<qsizetype>(top, 0)));
    return stats;
}

TagUniverse tagUniverse(const std::vector<FolderCache>& rows)
{
    QSet<QString> tags;
    QSet<QString> paths;
    TagUniverse universe;
    for (const FolderCache& row : rows) {
        const std::vector<Capability>& capabilities = capabilitiesOf(row);
        // Only rows that list something count as projects: three rows with 2, 0 and 5 capabilities
        // give 2 projects and 7 capabilities.
        if (!capabilities.empty())
            paths.insert(row.path);
        universe.capabilities += qint64(capabilities.size());
        for (const Capability& capability : capabilities) {
            for (const QString& tag : capability.tags)
                tags.insert(tag.toLower());
        }
    }
    universe.tags = tags.size();
    universe.projects = paths.size();
    return universe;
}

std::vector<ProjectCapability> capabilitiesWithTag(const std::vector<FolderCache>& rows, const QString& tag)
{
    // Both sides are normalised, so " Swift" finds a capability tagged "swift".
    const QString wanted = normalisedTag(tag);
    std::vector<ProjectCapability> found;
    for (const ProjectCapability& item : collect(rows)) {
        const auto& tags = item.capability.tags;
        // Asks whether some tag matches, so a capability that repeats the tag is still listed
        // once.
        if (std::any_of(tags.begin(), tags.end(), [&](const QString& t) { return normalisedTag(t) == wanted; }))
            found.push_back(item);
    }
    // The user's locale; the C locale, which orders by code points, stands for English.
    const QLocale user;
    const QCollator collator{user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user};
    // Projects that compare equal keep the order collect() gave them, and so do the capabilities
    // within one project.
    std::stable_sort(found.begin(), found.end(), [&collator](const ProjectCapability& a, const ProjectCapability& b) {
        return collator.compare(a.project, b.project) < 0;
    });
    return found;
}

} // namespace tavrin::capabilityIndex
