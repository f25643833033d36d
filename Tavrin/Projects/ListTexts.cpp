/*
 * Turns counts, filter values and flags into the labels, the new selection and the empty-table
 * placeholder of the project list. Each function works on its arguments alone and keeps no state,
 * so calls may come in any order. The counts reach countLabel as shown/all pairs, which ofAll
 * shortens when nothing is hidden. emptyState goes through its cases from the most specific reason
 * to the least and leaves the rest to sliceState, which has one text per steering filter.
 */
#include "Tavrin/Projects/ListTexts.h"

namespace tavrin::ListTexts {

namespace {

// Equal counts give the bare number: 12 of 12 reads "12", 11 of 12 reads "11 of 12". A shown count
// above the total also falls into the short form.
QString ofAll(SliceCount count)
{
    if (count.shown >= count.all)
        return QString::number(count.shown);
    return QString::number(count.shown) + QStringLiteral(" of ") + QString::number(count.all);
}

} // namespace

QString countLabel(SliceCount local, SourceFilter source, SliceCount remote, qsizetype selected)
{
    QStringList parts;
    if (source != SourceFilter::Github)
        parts << ofAll(local) + QStringLiteral(" local");
    // The total decides here, not the shown count: when filters hide all of 3 repositories, the
    // label still says "0 of 3 GitHub".
    if (source != SourceFilter::Local && remote.all > 0)
        parts << ofAll(remote) + QStringLiteral(" GitHub");
    if (selected > 0)
        parts << QString::number(selected) + QStringLiteral(" selected");
    return parts.join(QStringLiteral(" · "));
}

QSet<QUuid> selectToggled(const std::vector<QUuid>& visible, const QSet<QUuid>& selected)
{
    const QSet<QUuid> shown(visible.begin(), visible.end());
    // contains with a set is a subset test, so selected ids outside the visible rows do not
    // prevent a match. With A and B visible, a selection of A, B and C is emptied, C included,
    // while a selection of A and C becomes A and B.
    if (!shown.isEmpty() && selected.contains(shown))
        return {};
    return shown;
}

QString deepLabel(qsizetype selected)
{
    if (selected == 0)
        return QStringLiteral("Deep Analysis");
    return QStringLiteral("Deep Analysis (") + QString::number(selected) + u')';
}

QString inventoryTip(qsizetype remoteOnly)
{
    return QStringLiteral("Reload the GitHub inventory (now: ") + QString::number(remoteOnly)
        + QStringLiteral(" repos not cloned)");
}

// Stops at the first character that is neither a space nor a tab. An empty text never enters the
// loop and gives false; other white space, such as a line break, counts as text.
bool returnAsksAI(const QString& search)
{
    for (const QChar c : search)
        if (c != u' ' && c != u'\t')
            return true;
    return false;
}

QString readingAll(qsizetype projects)
{
    return QStringLiteral("Tavrin is reading all ") + QString::number(projects)
        + QStringLiteral(" projects … about 20 seconds");
}

namespace {

EmptyState sliceState(SteeringFilter filter)
{
    using K = EmptyState::Kind;
    const QString done = QStringLiteral("checkmark.circle");
    switch (filter) {
    case SteeringFilter::None:
        return {K::Slice, QStringLiteral("No projects"), QStringLiteral("tray"),
                QStringLiteral("Scan the watch folders, or show retired projects again.")};
    case SteeringFilter::Klar:
        return {K::Slice, QStringLiteral("Nothing clear left"), done,
                QStringLiteral("The rules have no sure case left. Go on under Likely or Open.")};
    case SteeringFilter::Wahrscheinlich:
        return {K::Slice, QStringLiteral("Nothing likely left"), done,
                QStringLiteral("Next: decide the open cases — one row at a time.")};
    case SteeringFilter::Offen:
        return {K::Slice, QStringLiteral("Nothing open"), done,
                QStringLiteral("Everything is decided or sorted by a rule. Next: check Decided, then Archive.")};
    case SteeringFilter::Entschieden:
        return {K::Slice, QStringLiteral("No decision yet"), done,
                QStringLiteral("Accept the proposals under Clear — one click for all visible rows.")};
    case SteeringFilter::Aktiv:
        return {K::Slice, QStringLiteral("Nothing on Continue"), done,
                QStringLiteral("Decide under Clear or Open which projects go on.")};
    case SteeringFilter::Archivieren:
        return {K::Slice, QStringLiteral("Nothing to archive"), done,
                QStringLiteral("Stopped and merged projects land here until their folder moves to _Archive/.")};
    }
    return {};
}

} // namespace

EmptyState emptyState(const ListFilters& filters, bool hasWatchFolder, bool aiSearching, bool aiFoundNothing)
{
    using K = EmptyState::Kind;
    // A search text takes precedence over the later cases, even without a watch folder. The button
    // is offered only before the AI has been asked: a running search and one that found nothing
    // both turn it off.
    if (!filters.search.isEmpty()) {
        return {K::Search, QStringLiteral("Nothing for “") + filters.search + QStringLiteral("”"),
                QStringLiteral("magnifyingglass"),
                aiFoundNothing ? QStringLiteral("The AI found nothing that fits in your projects either.")
                               : QStringLiteral("Searched names, visions, READMEs and idea documents. Only remember it "
                                                "vaguely? The AI reads all projects and names what could fit — one "
                                                "call."),
                !aiSearching && !aiFoundNothing};
    }
    // Only the kind is set here; title, symbol and description stay empty. Standing before the
    // GitHub case, it also answers for the GitHub source when there is no watch folder.
    if (!hasWatchFolder)
        return {K::ChooseFolder, {}, {}, {}};
    // Needs the steering filter to be None. With GitHub as source and, say, Offen chosen, the text
    // of that slice is returned instead.
    if (filters.steering == SteeringFilter::None && filters.source == SourceFilter::Github)
        return {K::GitHubOnly, QStringLiteral("No GitHub-only repos"), QStringLiteral("icloud"),
                QStringLiteral("Every repo of your account is also cloned locally — or the inventory has not loaded "
                               "yet.")};
    return sliceState(filters.steering);
}

} // namespace tavrin::ListTexts
