/*
 * Builds the sidebar's groups from the sections the lists are placed in, and works out which
 * groups are open. visible() fills a fixed table of groups and then drops those with nothing to
 * show. The folding functions share one stored text: isOpen() weighs it against a group's default,
 * and toggle() returns the next text, which the caller has to keep. Groups appear in that text by
 * title, so changing a title loses its stored folding.
 */
#include "Tavrin/MainWindow/SidebarGroups.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::sidebarGroups {

const std::vector<MainList>& tiles()
{
    static const std::vector<MainList> tiles = {MainList::Heute, MainList::Laeuft, MainList::Mac, MainList::Ziele};
    return tiles;
}

std::vector<SidebarGroup> visible(bool mailEnabled, const std::map<MainList, SidebarSection>& placed, bool toolRows)
{
    using enum SidebarSection;
    // The rows must stand in the order of SidebarSection, because the loop below uses the enum's
    // value as the index into this vector.
    std::vector<SidebarGroup> groups = {
        {Today, QStringLiteral("Today"), {}, true},  {Steering, QStringLiteral("Steering"), {}, true},
        {Para, QStringLiteral("PARA"), {}, false},   {CleanUp, QStringLiteral("Clean Up"), {}, false},
        {Cloud, QStringLiteral("Cloud"), {}, false}, {Mail, QStringLiteral("Mail"), {}, true},
        {Tools, QStringLiteral("Tools"), {}, false},
    };
    for (MainList list : mainLists::all()) { // the catalogue's order
        const auto found = placed.find(list);
        if (found != placed.end())
            groups[size_t(found->second)].pages.push_back(list);
    }
    // Removal has to follow the filling, since it shifts the positions the loop indexes by. With
    // mail off, lists placed in Mail disappear along with their group.
    std::erase_if(groups, [&](const SidebarGroup& group) {
        if (group.section == Mail && !mailEnabled)
            return true;
        return group.pages.empty() && !(group.section == Tools && toolRows);
    });
    return groups;
}

QSet<QString> toggledSet(const QString& toggled)
{
    const QStringList pieces = toggled.split(u'|', Qt::SkipEmptyParts);
    return {pieces.begin(), pieces.end()};
}

bool isOpen(const SidebarGroup& group, const QString& toggled)
{
    // A title in the set reverses the default: once listed, "Today" is closed and "PARA" is open.
    return group.openByDefault != toggledSet(toggled).contains(group.title);
}

QString toggle(const QString& toggled, const QString& title)
{
    QSet<QString> set = toggledSet(toggled);
    if (!set.remove(title))
        set.insert(title);
    // A QSet has no dependable order, so sorting makes equal foldings give equal text: flipping
    // "Today" in "PARA" gives "PARA|Today".
    QStringList sorted(set.begin(), set.end());
    sorted.sort();
    return sorted.join(u'|');
}

QString sidebarTitle(MainList list)
{
    if (list == MainList::Heute)
        return QStringLiteral("Today");
    if (list == MainList::Alle)
        return QStringLiteral("All");
    return mainLists::title(list);
}

} // namespace tavrin::sidebarGroups
