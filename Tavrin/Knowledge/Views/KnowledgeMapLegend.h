#pragma once

// The line below the knowledge map that says how to read it: a tile's size is its number of
// capabilities, its colour runs from the map's cool end (a rare tag) to its hot end (a tag
// in many projects).

#include <QWidget>

namespace tavrin {

class KnowledgeMapLegend final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(KnowledgeMapLegend)

public:
    explicit KnowledgeMapLegend(QWidget* parent = nullptr);
};

} // namespace tavrin
