#pragma once

// The tester overlay's words and its menu, in the language of the moment.

#include "QuillonKit/Overlay/OverlayMenuRow.h"

#include <optional>
#include <vector>

namespace tavrin::quillon::overlayTexts {

// A badge's count: the number below 10, else "9+".
QString badgeText(qint64 count);
QString unreadBadgeLabel(qint64 count);
QString handleHeader(const QString& handle);
QString taskProgress(qint64 done, qint64 total);
QString liveLinkLabel(bool isOn, bool connected);
QString buttonLabel(bool expanded);
QString buttonHint();
QString sentNotice(const QString& status);
QString noSessionToEnd();
QString close();

// What the menu's rows depend on.
struct MenuFacts {
    bool checklistHasTasks = false;
    qint64 checklistOpen = 0;
    bool liveLinkOffered = false;
    bool liveIsOn = false;
    bool liveConnected = false;
    qint64 crashCount = 0;
    bool dashboard = false;
    qint64 retestCount = 0;
    qint64 unreadCount = 0;
};

std::vector<OverlayMenuRow> menuRows(const MenuFacts& facts);

} // namespace tavrin::quillon::overlayTexts
