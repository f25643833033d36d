#pragma once

// The sidebar's fixed layout: the four tiles, the seven groups of page rows and which are open.
// The user's folding is kept as the titles of the groups whose open state differs from their
// default, sorted and joined with "|" (the "sidebar.toggled" setting).

#include "Tavrin/Store/MainList.h"

#include <QSet>
#include <QString>

#include <vector>

namespace tavrin {

struct SidebarGroup {
    QString title;
    std::vector<MainList> pages;
    bool openByDefault = false;
};

namespace sidebarGroups {

// heute, laeuft, mac, ziele.
const std::vector<MainList>& tiles();
// Today, Steering, PARA, Clean Up, Cloud, Mail, Tools; "Mail" only while mail is switched on.
std::vector<SidebarGroup> visible(bool mailEnabled);
// The non-empty pieces of the stored text.
QSet<QString> toggledSet(const QString& toggled);
bool isOpen(const SidebarGroup& group, const QString& toggled);
// The stored text after the user flipped the group titled `title`.
QString toggle(const QString& toggled, const QString& title);
// "Today" for heute, "All" for alle, else the catalogue title.
QString sidebarTitle(MainList list);

} // namespace sidebarGroups

} // namespace tavrin
