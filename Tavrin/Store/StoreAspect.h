#pragma once

// The areas of the store's shared state, so that a view re-reads only what it shows: the store's
// changed() names the areas a finished write touched.

#include <QFlags>
#include <QMetaType>

namespace tavrin {

enum class StoreAspect : unsigned {
    Config = 1u << 0, // the configuration
    Projects = 1u << 1, // discovered projects and the project cache
    Scan = 1u << 2, // scan running, progress, mode and agent progress
    Status = 1u << 3, // the status line
    Ticks = 1u << 4, // the projects ticked for a scan
    Navigation = 1u << 5, // what the main window shows: list, selection, tab, table, search, focus
    Provider = 1u << 8, // the AI back end
};
Q_DECLARE_FLAGS(StoreAspects, StoreAspect)
Q_DECLARE_OPERATORS_FOR_FLAGS(StoreAspects)

} // namespace tavrin

Q_DECLARE_METATYPE(tavrin::StoreAspects)
