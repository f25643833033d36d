/*
 * Keeps the start-up steps in a vector whose order is the order they run in. Registering refuses a
 * known name first, then places the step at the end or beside a named anchor. Running walks a copy
 * of the vector and awaits one step before calling the next.
 */
#include "Tavrin/Store/StartupSequence.h"
#include "Tavrin/Store/StoreLog.h"

#include "common/WibbeltLogger.h"

#include <algorithm>
#include <stdexcept>

namespace tavrin {

void StartupSequence::append(const QString& name, Step step)
{
    refuseDuplicate(name);
    m_steps.push_back({name, std::move(step)});
}

void StartupSequence::insertBefore(const QString& anchor, const QString& name, Step step)
{
    // Both checks that can throw come before the insert, so a refused registration leaves the list
    // as it was.
    refuseDuplicate(name);
    const auto at = position(anchor);
    m_steps.insert(at, {name, std::move(step)});
}

void StartupSequence::insertAfter(const QString& anchor, const QString& name, Step step)
{
    refuseDuplicate(name);
    const auto at = position(anchor);
    // position() throws rather than return end(), so at + 1 is at most end(), where inserting is
    // valid.
    m_steps.insert(at + 1, {name, std::move(step)});
}

QStringList StartupSequence::names() const
{
    QStringList out;
    for (const Named& named : m_steps)
        out << named.name;
    return out;
}

QCoro::Task<> StartupSequence::run(QPointer<QObject> owner) const
{
    // A copy: a step may register further steps without disturbing this run.
    const std::vector<Named> steps = m_steps;
    for (const Named& named : steps) {
        // Tested before each step, because the owner may have gone during the previous co_await.
        if (!owner)
            co_return;
        // Covers the call that creates the task as well as the wait for it.
        try {
            QCoro::Task<> task = named.step();
            co_await task;
        } catch (const std::exception& error) {
            WibbeltLogger::write(lcStore(), QtCriticalMsg,
                                 QStringLiteral("start-up step ") + named.name + QStringLiteral(" failed: ")
                                     + QString::fromUtf8(error.what()));
        }
    }
}

std::vector<StartupSequence::Named>::iterator StartupSequence::position(const QString& anchor)
{
    const auto found = std::find_if(m_steps.begin(), m_steps.end(),
                                    [&](const Named& named) { return named.name == anchor; });
    if (found == m_steps.end())
        throw std::logic_error("start-up step not registered: " + anchor.toStdString());
    return found;
}

void StartupSequence::refuseDuplicate(const QString& name) const
{
    if (std::any_of(m_steps.begin(), m_steps.end(), [&](const Named& named) { return named.name == name; }))
        throw std::logic_error("start-up step registered twice: " + name.toStdString());
}

} // namespace tavrin
