#include "Tavrin/MainWindow/SidebarGroups.h"

#include <QStringList>

#include <algorithm>

namespace tavrin::sidebarGroups {

const std::vector<MainList>& tiles()
{
    static const std::vector<MainList> tiles = {MainList::Heute, MainList::Laeuft, MainList::Mac, MainList::Ziele};
    return tiles;
}

std::vector<SidebarGroup> visible(bool mailEnabled)
{
    using enum MainList;
    std::vector<SidebarGroup> groups = {
        {QStringLiteral("Today"), {Todos, Arbeit, Sessions, Feierabend, Bericht}, true},
        {QStringLiteral("Steering"), {Weiter, Park, Stopp, Unentschieden, Alle}, true},
        {QStringLiteral("PARA"), {Eingang, ParaProjekte, Bereiche, Ressourcen, Archiv}, false},
        {QStringLiteral("Clean Up"), {Kosten, Abraeumen, OhneGit}, false},
        {QStringLiteral("Cloud"), {Cloudflare}, false},
        {QStringLiteral("Mail"), {Mail}, true},
        {QStringLiteral("Tools"), {Prompts}, false},
    };
    if (!mailEnabled)
        std::erase_if(groups, [](const SidebarGroup& group) {
            return std::ranges::find(group.pages, MainList::Mail) != group.pages.end();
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
    return group.openByDefault != toggledSet(toggled).contains(group.title);
}

QString toggle(const QString& toggled, const QString& title)
{
    QSet<QString> set = toggledSet(toggled);
    if (!set.remove(title))
        set.insert(title);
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
