#pragma once

// The small buttons with which the user settles a steering question in place: the proposed
// verdict first (tinted in its colour), then the others. A click reports the chosen verdict;
// the list that places the buttons hands it to the store. The list shows the buttons only on
// the selected row (RowSelection::selects).

#include "Tavrin/Records/PortfolioDecision.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tavrin {

class QuickVerdicts final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuickVerdicts)
public:
    using Verdict = PortfolioDecision::Verdict;

    struct Choice {
        Verdict verdict = Verdict::Weiter;
        QString title;
        QString tooltip;
        bool tinted = false;
        // The merge target handed on with the choice: for merge only.
        std::optional<QString> mergeInto;

        bool operator==(const Choice&) const = default;
    };

    // The proposal's verdict first, then Continue, Park, Stop and Merge without it; Merge is
    // left out when the proposal names no merge target, unless it is the proposal itself.
    static std::vector<Choice> offered(Verdict proposed, const std::optional<QString>& mergeTarget);

    QuickVerdicts(Verdict proposed, const std::optional<QString>& mergeTarget, QWidget* parent = nullptr);

    const std::vector<Choice>& choices() const { return m_choices; }

Q_SIGNALS:
    void chosen(PortfolioDecision::Verdict verdict, std::optional<QString> mergeInto);

private:
    std::vector<Choice> m_choices;
};

} // namespace tavrin
