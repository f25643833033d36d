#pragma once

// What the project page shows of the money a project still costs. The cost feature fills it
// in; while it is empty the page has no cost section.

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace tavrin {

struct ProjectPageCosts {
    // The ids of the project's cost items still to save, in order; none: no section.
    std::function<QStringList(const QString& path)> items;
    // A new row for one of those items, without parent; it follows the cost book by itself.
    std::function<QWidget*(const QString& path, const QString& itemId)> line;
    // Has `changed` run, in the receiver's context, after the items may read differently.
    std::function<void(QObject* receiver, std::function<void()> changed)> watch;

    bool present() const { return items && line; }
};

} // namespace tavrin
