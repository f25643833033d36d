#pragma once

// Which nodes of the brain map carry their title, and the title as it is shown. Pure.

#include "Tavrin/Brain/BrainGraph.h"

#include <QString>

namespace tavrin::BrainLabels {

// How a node stands on the map now.
struct Standing {
    bool faint = false; // outside the selection's neighbourhood, or missed by the search
    bool selected = false;
    bool matching = false; // the search finds its title
    bool near = false; // the selection or one of its neighbours
};

// A faint node never; the selection, matches, themes and technologies always; projects and
// ideas near the selection, beyond the zoom that labels all, or in a brain of few nodes.
bool shown(BrainGraph::NodeKind kind, const Standing& standing, double zoom, qsizetype nodes);
// The title, cut to 35 characters and "…" when longer than 36.
QString text(const QString& title);

// Up to this many nodes every one that is not faint is labelled.
inline constexpr qsizetype fewNodes = 80;

} // namespace tavrin::BrainLabels
