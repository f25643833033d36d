#pragma once

// The strip above the project table from which the whole portfolio is steered: one chip per
// slice with its count, the actions of the chosen slice (accept a stack, decide the ticked
// rows, park the oldest over the limit, scan the rows without git facts, archive), and the
// balance of the last batch with its undo.

#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/SteeringDigests/SteeringSlices.h"
#include "Tavrin/Store/SteeringFilter.h"

#include <QWidget>

#include <optional>
#include <vector>

class QHBoxLayout;
class QPushButton;

namespace tavrin {

class SteeringStore;
class WibbeltStore;

class SteeringBar final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SteeringBar)

public:
    using Verdict = PortfolioDecision::Verdict;

    explicit SteeringBar(SteeringStore& steering, QWidget* parent = nullptr);
    // The bar over the store's steering; nullptr while no steering is attached.
    static SteeringBar* overStore(WibbeltStore& store, QWidget* parent = nullptr);

    // All rows of the portfolio, and the rows the table shows now.
    void setRows(std::vector<SteeringItem> items, std::vector<SteeringItem> visible);
    SteeringFilter filter() const { return m_filter; }
    void setFilter(SteeringFilter filter);
    std::optional<Verdict> verdict() const { return m_verdict; }
    void setVerdict(std::optional<Verdict> verdict);

    // The button of that text, for tests and automation; null when not shown.
    QPushButton* button(const QString& text) const;
    QStringList buttonTexts() const;

Q_SIGNALS:
    void filterChanged(SteeringFilter filter);
    void verdictChanged(std::optional<PortfolioDecision::Verdict> verdict);
    // The host shows the archive sheet for these rows.
    void archiveRequested(const ArchiveRequest& request);

private:
    void refresh();
    void addChips(QHBoxLayout* line);
    void addActions(QHBoxLayout* line);
    void addOpenBatch(QHBoxLayout* line);
    void addBalance();
    QPushButton* addButton(QHBoxLayout* line, const QString& text, const QString& tip);

    SteeringStore& m_steering;
    std::vector<SteeringItem> m_items;
    std::vector<SteeringItem> m_visible;
    SteeringFilter m_filter = SteeringFilter::None;
    std::optional<Verdict> m_verdict;
    bool m_includeForeign = false;
    bool m_someNotYoursTicked = false;
    QWidget* m_content = nullptr;
};

} // namespace tavrin
