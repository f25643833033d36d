/*
 * Runs one AI request at a time for area proposals and holds the result until each is accepted or
 * dismissed. The request is a coroutine that suspends twice, for the provider and for the answer,
 * and checks after each wait that this object still exists. Accepting writes the area into the
 * book and then dismisses the suggestion; views follow through changed().
 */
#include "Tavrin/Callouts/AreaSuggester.h"

#include "Tavrin/Callouts/AreaSuggestions.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/ReadModel/UsageReading.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/StoreLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/RunOnIoPool.h"

#include <QPointer>

namespace tavrin {

AreaSuggester::AreaSuggester(CalloutStore& callouts) : m_callouts(callouts)
{
}

QCoro::Task<> AreaSuggester::suggestAreas()
{
    // A second call during a running request ends here, so every later exit with the object alive
    // has to clear the flag, or no further request could start.
    if (m_suggesting)
        co_return;
    m_suggesting = true;
    Q_EMIT changed();
    // The object can be destroyed while the coroutine is suspended; the guarded pointer then turns
    // null and no member may be touched.
    QPointer self(this);
    QCoro::Task<std::shared_ptr<AIProvider>> ready = m_callouts.readyProvider();
    const std::shared_ptr<AIProvider> provider = co_await ready;
    if (!self)
        co_return;
    WibbeltStore& store = m_callouts.store();
    if (!provider || claudeLimitTight(store)) {
        m_suggesting = false;
        Q_EMIT changed();
        co_return;
    }
    // Prompt and model are computed now, on the calling thread, and captured as values, so the
    // pool thread does not read the store.
    auto ask = [provider,
                prompt = AreaSuggestions::prompt(store.state().cachedFolders, m_callouts.para().book(),
                                                 store.state().config.userNameOrAccount()),
                model = ScanStore::modelFor(store.state().config, true)] {
        return provider->complete(prompt, model, std::stop_token());
    };
    QString answer;
    try {
        // An exception thrown by the provider surfaces at this await and is reported below as a
        // status.
        answer = co_await runOnIoPool(std::move(ask));
    } catch (const std::exception& error) {
        if (!self)
            co_return;
        store.reportStatus(lcStore(), QStringLiteral("Suggest areas: ") + QString::fromUtf8(error.what()));
        m_suggesting = false;
        Q_EMIT changed();
        co_return;
    }
    if (!self)
        co_return;
    // The whole list is replaced, so an answer that cannot be parsed leaves it empty.
    m_suggestions = AreaSuggestions::suggestions(AreaSuggestions::parseAreaSuggestions(answer),
                                                 store.state().cachedFolders, m_callouts.para().book());
    store.reportStatus(lcStore(),
                       QStringLiteral("🗂 ") + QString::number(m_suggestions.size())
                           + QStringLiteral(" areas suggested"));
    m_suggesting = false;
    Q_EMIT changed();
}

void AreaSuggester::acceptAreaSuggestion(const ParaBook::Area& suggestion)
{
    // Without an id the method stops before the dismissal, which keeps the suggestion on offer.
    const std::optional<QUuid> id = m_callouts.para().addArea(suggestion.name);
    if (!id)
        return;
    // Note and projects go in through one change of the book.
    m_callouts.para().changePara([&](ParaBook& book) {
        book.areaWithId(*id)->note = suggestion.note;
        for (const QString& path : suggestion.projectPaths)
            book.setProject(path, *id, true);
    });
    dismissAreaSuggestion(suggestion.id);
}

void AreaSuggester::dismissAreaSuggestion(const QUuid& id)
{
    // Silent for an unknown id, so views are not refreshed for nothing.
    if (std::erase_if(m_suggestions, [&id](const ParaBook::Area& waiting) { return waiting.id == id; }) > 0)
        Q_EMIT changed();
}

} // namespace tavrin
