#pragma once

// The main window's "Project" route: the project page on the overview tab, the other tabs'
// pages from the parts that supply them.

#include "Tavrin/Projects/Views/ProjectRouteParts.h"

namespace tavrin {

class MainRegistry;
class WibbeltStore;

namespace ProjectRoute {

// The page of the project named by `parameter` (its id) on the store's project tab; nullptr
// for a project without a steering row or a tab nobody supplies.
QWidget* makePage(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter);

// The bar above every tab of the project named by `parameter`; nullptr for a project without a
// steering row.
QWidget* makeBar(WibbeltStore& store, const ProjectRouteParts& parts, const QString& parameter);

// The parts of the running application: the cost radar's lines and the sharpening loop's view.
ProjectRouteParts applicationParts(WibbeltStore& store);

void registerRoute(MainRegistry& registry);
void registerRoute(MainRegistry& registry, ProjectRouteParts parts);

} // namespace ProjectRoute

} // namespace tavrin
