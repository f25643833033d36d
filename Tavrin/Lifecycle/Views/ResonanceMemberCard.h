#pragma once

// One member of a resonance group in the group's detail: gem, name, merge-target and retired
// capsules, tier and staleness; the vision or AI note; the weakest dimension and the actions.
// The merge target is outlined in orange.

#include "Tavrin/Store/FolderCache.h"

#include <QWidget>

namespace tavrin {

class ResonanceMemberCard final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResonanceMemberCard)
public:
    // `actions` is the member's row of icon buttons; the card takes it over.
    ResonanceMemberCard(const FolderCache& row, bool mergeTarget, QWidget* actions, QWidget* parent = nullptr);

    bool isMergeTarget() const { return m_mergeTarget; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_mergeTarget;
};

} // namespace tavrin
