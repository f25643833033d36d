#pragma once

// The PARA lists' lines as the store has them now (ParaListRows over the callout slice's callouts,
// book, known projects and steering rows), and the counts the sidebar shows.

#include "Tavrin/DesignKit/ListRow.h"
#include "Tavrin/ReadModel/ParaProjects.h"

#include <vector>

namespace tavrin {

class WibbeltStore;

namespace paraListSources {

std::vector<ListRow> areas(WibbeltStore& store);
// An action of an areas line: "Accept" or "No" on a suggestion.
void areaAction(WibbeltStore& store, const QString& key, const QString& action);
std::vector<ListRow> resources(WibbeltStore& store);
std::vector<ListRow> archive(WibbeltStore& store);
std::vector<ListRow> projects(WibbeltStore& store);

ParaProjects paraProjects(WibbeltStore& store);
qsizetype areaCount(WibbeltStore& store);
qsizetype resourceCount(WibbeltStore& store);
// The archive's rows: at most 100 callouts, and the parked and stopped projects.
qsizetype archiveRowCount(WibbeltStore& store);
qsizetype projectRowCount(WibbeltStore& store);

} // namespace paraListSources

} // namespace tavrin
