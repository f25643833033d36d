/*
 * Builds FolderCache and Find values in memory from plain strings, leaving fields not set here at
 * their defaults.
 */
#pragma once

// Known projects and callouts for the routing tests.

#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"
#include "tests/support/CalloutMetaTypes.h"

#include <QMetaType>
#include <QString>

#include <vector>

namespace tavrin::test {

inline FolderCache knownProject(const QString& name, const QString& path)
{
    FolderCache project;
    // Random on each call, so tests should compare projects by path or name.
    project.id = QUuid::createUuid();
    project.displayName = name;
    project.path = path;
    return project;
}

inline Find textCallout(const QString& raw)
{
    Find find;
    find.id = QUuid::createUuid();
    find.rawValue = raw;
    find.kind = Find::detectKind(raw);
    return find;
}

} // namespace tavrin::test
