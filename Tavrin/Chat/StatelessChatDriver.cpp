/*
 * Gives a provider without memory a conversation by sending it the history again with each
 * question. send() records the question, has build() write the prompt, calls the completion and
 * records the answer. The mutex covers the history but not the completion.
 */
#include "Tavrin/Chat/StatelessChatDriver.h"

#include "Tavrin/Chat/ChatPromptTooLong.h"
#include "common/Text.h"

#include <QStringList>

namespace tavrin {

namespace {

const QString separator = QStringLiteral("\n\n---\n\nConversation so far:\n");
const QString closing = QStringLiteral("\nRovivo, answer now:");

QString lineOf(const StatelessChatDriver::Turn& turn)
{
    return (turn.isUser ? QStringLiteral("User: ") : QStringLiteral("Rovivo: ")) + turn.text + u'\n';
}

} // namespace

StatelessChatDriver::StatelessChatDriver(Complete complete, QString systemTurn, qsizetype budget)
    : m_complete(std::move(complete)), m_systemTurn(std::move(systemTurn)), m_budget(budget)
{
}

QString StatelessChatDriver::build(const QString& system, const std::vector<Turn>& history, qsizetype budget)
{
    QString head = system + separator;
    qsizetype size = text::graphemeCount(head);
    if (!history.empty()) {
        // The newest turn must go out: the system turn gives way to it.
        const qsizetype newest = text::graphemeCount(lineOf(history.back()));
        // With a budget of 100, a newest line of 40 and the separator's 28, the system turn keeps
        // its first 32 clusters. At a room of 0 it vanishes and only the separator stays.
        if (size + newest > budget) {
            const qsizetype room = budget - newest - text::graphemeCount(separator);
            if (room < 0)
                throw ChatPromptTooLong(newest, budget - text::graphemeCount(separator));
            head = text::graphemePrefix(system, room) + separator;
            size = text::graphemeCount(head);
        }
    }
    QStringList kept;
    for (auto turn = history.rbegin(); turn != history.rend(); ++turn) {
        const QString line = lineOf(*turn);
        const qsizetype count = text::graphemeCount(line);
        // Stops at the first turn that does not fit instead of skipping it, so the kept turns
        // follow each other without a gap.
        if (size + count > budget)
            break;
        kept.prepend(line);
        size += count;
    }
    return head + kept.join(QString()) + closing;
}

QString StatelessChatDriver::send(const QString& message, std::stop_token stop)
{
    QString prompt;
    {
        // This lock ends with the block: the completion may take long, and the same mutex is
        // locked again after it.
        const std::lock_guard lock(m_mutex);
        m_history.push_back({true, message});
        prompt = build(m_systemTurn, m_history, m_budget);
    }
    const QString answer = m_complete(prompt, stop);
    const std::lock_guard lock(m_mutex);
    m_history.push_back({false, answer});
    return answer;
}

void StatelessChatDriver::reset()
{
    const std::lock_guard lock(m_mutex);
    m_history.clear();
}

std::vector<StatelessChatDriver::Turn> StatelessChatDriver::history() const
{
    const std::lock_guard lock(m_mutex);
    return m_history;
}

} // namespace tavrin
