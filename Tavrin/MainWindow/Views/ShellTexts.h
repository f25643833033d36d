#pragma once

// The badges and live subtitles of the lists as the sidebar and the list column draw them: read
// from the registry once per list and kept. When one of the signals a list's feature named
// fires, that list is read again at the end of the turn of the event loop, once however many
// of its signals fired. A list nobody registered has no badge and its catalogue subtitle.

#include "Tavrin/MainWindow/ListText.h"
#include "Tavrin/Store/MainList.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace tavrin {

class MainRegistry;

using ShellBadge = SidebarHint;

class ShellTexts final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ShellTexts)
public:
    // Reads every registered list at the time `now` gives and connects what each one watches.
    ShellTexts(const MainRegistry& registry, std::function<QDateTime()> now, QObject* parent = nullptr);
    // The time the texts are worked out at.
    QDateTime now() const { return m_now(); }

    std::optional<ShellBadge> hint(MainList list) const;
    QString subtitle(MainList list) const;
    // Reads every list again now: the window is shown, and the time has moved on.
    void rereadAll();

Q_SIGNALS:
    // The list's badge or subtitle differs from the one shown.
    void listChanged(tavrin::MainList list);
    // What the list watches changed: what a page reads beside the badge (its header actions, the
    // machine line's readings) may differ, even where the badge stayed.
    void listWatched(tavrin::MainList list);

private:
    void rereadLater(MainList list);
    void rereadDue();
    void reread(MainList list);

    const MainRegistry& m_registry;
    std::function<QDateTime()> m_now;
    std::map<MainList, ListText> m_texts;
    std::set<MainList> m_due; // to read at the end of this turn of the event loop
};

} // namespace tavrin
