#pragma once

// The sidebar's layout: the four tiles, the seven groups and which are open. Which lists stand
// in a group is told by the features that register them (their section); inside a group they
// follow the catalogue's order. The user's folding is kept as the titles of the groups whose
// open state differs from their default, sorted and joined with "|" (the "sidebar.toggled"
// setting).

#include "Tavrin/Store/MainList.h"

#include <QSet>
#include <QString>

#include <map>
#include <vector>

namespace tavrin {

// The groups of the sidebar, in their order.
enum class SidebarSection { Today, Steering, Para, CleanUp, Cloud, Mail, Tools };

struct SidebarGroup {
    SidebarSection section = SidebarSection::Today;
    QString title;
    std::vector<MainList> pages;
    bool openByDefault = false;
};

namespace sidebarGroups {

// heute, laeuft, mac, ziele.
const std::vector<MainList>& tiles();
// Today, Steering, PARA, Clean Up, Cloud, Mail, Tools, each with the lists placed in it in
// catalogue order. "Mail" only while mail is switched on; a group with no list is left out,
// but for "Tools" while it has tool rows.
std::vector<SidebarGroup> visible(bool mailEnabled, const std::map<MainList, SidebarSection>& placed, bool toolRows);
// The non-empty pieces of the stored text.
QSet<QString> toggledSet(const QString& toggled);
bool isOpen(const SidebarGroup& group, const QString& toggled);
// The stored text after the user flipped the group titled `title`.
QString toggle(const QString& toggled, const QString& title);
// "Today" for heute, "All" for alle, else the catalogue title.
QString sidebarTitle(MainList list);

} // namespace sidebarGroups

} // namespace tavrin
