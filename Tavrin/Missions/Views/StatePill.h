#pragma once

// The mission state's word on a capsule in the state's colour.

#include "Tavrin/Missions/MissionTabText.h"

#include <QWidget>

namespace tavrin {

class KitLabel;

class StatePill final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StatePill)

public:
    // `compact`: the step rows' small tag (tighter, smaller, bold, no outline).
    explicit StatePill(bool compact = false, QWidget* parent = nullptr);

    void show(const MissionTabText::PillLook& look);
    QString text() const;

    // The colour of a tone in this palette.
    static QColor colorOf(MissionTabText::Tone tone, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    KitLabel* m_word;
    MissionTabText::Tone m_tone = MissionTabText::Tone::secondary;
    bool m_compact;
};

} // namespace tavrin
