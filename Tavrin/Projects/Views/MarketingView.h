#pragma once

// A project's marketing strategy as one read-only section: the positioning on the project's
// accent colour, the channels two to a row, the numbered launch plan, the launch copy with a
// button that puts it on the clipboard, and the real market signals when there are any. The
// project report's launch tab holds it; setStrategy() shows a new strategy in place.

#include "Tavrin/Records/Report/MarketingStrategy.h"

#include <QColor>
#include <QWidget>

class QGridLayout;
class QPushButton;
class QVBoxLayout;

namespace tavrin {

class KitLabel;
class Panel;

class MarketingView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MarketingView)

public:
    MarketingView(MarketingStrategy strategy, QColor accent, QWidget* parent = nullptr);

    void setStrategy(MarketingStrategy strategy, QColor accent);
    const MarketingStrategy& strategy() const { return m_strategy; }

    // The channel cards, two columns, row by row.
    QGridLayout* channels() const { return m_channels; }
    // One row per step.
    Panel* plan() const { return m_plan; }
    QPushButton* copyButton() const { return m_copy; }
    // Absent without market signals.
    KitLabel* signalsLabel() const { return m_signals; }

private:
    void build();
    QWidget* positioning();
    QWidget* channelGrid();
    QWidget* channelCard(const MarketingChannel& channel);
    Panel* planPanel();
    Panel* copyPanel();
    QWidget* marketSignals();

    MarketingStrategy m_strategy;
    QColor m_accent;
    QVBoxLayout* m_column = nullptr;
    QWidget* m_body = nullptr;
    QGridLayout* m_channels = nullptr;
    Panel* m_plan = nullptr;
    QPushButton* m_copy = nullptr;
    KitLabel* m_signals = nullptr;
};

} // namespace tavrin
