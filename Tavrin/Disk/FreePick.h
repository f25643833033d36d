#pragma once

// What the free picker lists and what its ticks mean: developer items, projects with build
// leftovers and disk offers as lines with two keys each (the tick's and the removal queue's),
// grouped by tier, the group buttons' open keys, and the works the ticked lines make.

#include "Tavrin/DevSpace/FreeWork.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

struct FreePick final {
    using QueueState = std::function<std::optional<FreeState>(const QString& queueKey)>;

    struct Line final {
        // The tick's key: an item's path, "L:" and a project's path, "O:" and an offer's id.
        QString key;
        // The key the removal queue knows the same work by.
        QString path;
        QString title;
        QString detail;
        qint64 bytes = 0;
        // May be ticked by its own data.
        bool selectable = true;
        // Shown when the queue knows nothing of the line.
        std::optional<QString> chip;
        // An absolute path to show in the file manager.
        std::optional<QString> reveal;
        bool operator==(const Line&) const = default;
    };

    struct Group final {
        QString title;
        // What its button ticks: the selectable lines' keys ("In Use" has none).
        QStringList keys;
        std::vector<Line> lines;
        bool operator==(const Group&) const = default;
    };

    std::vector<DevSpace::Item> items;
    std::vector<DiskWatch::ProjectSpace> leftovers;
    std::vector<DiskOffer> offers;

    // "Build leftovers" first, then one group per tier that has lines: offers before items,
    // each largest first.
    std::vector<Group> groups(const QDateTime& now) const;
    // The ticked lines as works, items first, then projects, then offers.
    std::vector<FreeWork> works(const QSet<QString>& chosen, const QDateTime& now) const;
    // The lines of the works: items, projects and offers in the works' order.
    static FreePick of(const std::vector<FreeWork>& works);
    // What the works hold of the tier, by the tier each carries; projects' leftovers never count.
    static qint64 bytesIn(const std::vector<FreeWork>& works, DevSpace::Tier tier);
    // Every selectable line's key, whatever the queue says.
    QSet<QString> preselection() const;

    static QString queueKey(const QString& selectionKey);
    // Neither waiting nor running in the queue.
    static bool open(const QString& selectionKey, const QueueState& state);
    static QStringList openKeys(const QStringList& keys, const QueueState& state);
    // "Select None" when every open key is ticked, else "Select All"; none without open keys.
    static std::optional<QString> buttonTitle(const QStringList& openKeys, const QSet<QString>& chosen);
    // The group button: ticks the open keys, or unticks them when all are ticked.
    static QSet<QString> pressed(const QStringList& openKeys, QSet<QString> chosen);
    // "2 selected · 1.2 GB".
    static QString summary(const std::vector<FreeWork>& works);
    static QString tierTitle(DevSpace::Tier tier);
    static QString itemDetail(const DevSpace::Item& item, const QDateTime& now);
};

} // namespace tavrin
