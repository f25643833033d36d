#pragma once

namespace tavrin {

class MainRegistry;

// The PARA lists (projects, areas, resources, archive) with their badges and header actions,
// the area and vocabulary pages and the thought map.
void registerParaViews(MainRegistry& registry);

} // namespace tavrin
