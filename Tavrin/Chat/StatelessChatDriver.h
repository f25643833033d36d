#pragma once

// A chat over a provider that answers one prompt at a time and remembers nothing: the driver
// keeps the history and rebuilds, for every turn, one prompt of the system turn and as many of
// the latest turns as fit into a budget of characters (grapheme clusters).
//
// The newest message always goes out: when it does not fit beside the whole system turn, the
// system turn is cut to what leaves room for it; a message too long even then is refused with
// ChatPromptTooLong, which the chat shows.

#include "Tavrin/AI/AIProvider.h"

#include <QString>

#include <functional>
#include <mutex>
#include <vector>

namespace tavrin {

class StatelessChatDriver final : public RovivoChatDriver {
public:
    using Complete = std::function<QString(const QString& prompt, std::stop_token stop)>;
    struct Turn {
        bool isUser = true;
        QString text;
        bool operator==(const Turn&) const = default;
    };

    static constexpr qsizetype defaultBudget = 12'000;

    StatelessChatDriver(Complete complete, QString systemTurn, qsizetype budget = defaultBudget);

    // A failed completion leaves the question in the history, unanswered.
    QString send(const QString& message, std::stop_token stop) override;
    void reset() override;
    std::vector<Turn> history() const;

    // Throws ChatPromptTooLong when the newest turn cannot go out within the budget.
    static QString build(const QString& system, const std::vector<Turn>& history, qsizetype budget);

private:
    const Complete m_complete;
    const QString m_systemTurn;
    const qsizetype m_budget;
    mutable std::mutex m_mutex; // guards m_history
    std::vector<Turn> m_history;
};

} // namespace tavrin
