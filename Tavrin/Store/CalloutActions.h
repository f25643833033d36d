#pragma once

// The store's actions on one callout at a time: analyse again, remind later, mark done,
// delete, open, copy. Each identifies the callout by id; the changing ones read the database
// again before they change a record and write only what they changed (FindStore::update), so
// that a change another task or an agent wrote meanwhile is kept. The list the views show
// (cachedFinds) is reloaded after every write. Runs on the GUI thread; the database is reached
// through the I/O pool.

#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class FindStore;
class WibbeltStore;

class CalloutActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutActions)

public:
    // The AI clean-up of one callout: returns the enriched copy, never throws.
    using Enricher = std::function<QCoro::Task<Find>(Find)>;
    using ClipboardWriter = std::function<void(const QString& text)>;
    using WebOpener = std::function<void(const QUrl& url, const QString& title)>;

    static constexpr qint64 snoozeSeconds = 604800;

    CalloutActions(WibbeltStore& store, std::shared_ptr<FindStore> finds, QObject* parent = nullptr);

    // Without an enricher a callout is kept as captured.
    void setEnricher(Enricher enricher) { m_enricher = std::move(enricher); }
    // The application's clipboard and in-app web page.
    void setClipboardWriter(ClipboardWriter writer) { m_clipboardWriter = std::move(writer); }
    void setWebOpener(WebOpener opener) { m_webOpener = std::move(opener); }

    std::shared_ptr<FindStore> findStore() const { return m_finds; }
    // Reads every callout into cachedFinds, newest first; copies of one text are merged into
    // one callout and deleted from the database (calloutDedupe).
    QCoro::Task<> loadFinds();
    // The AI clean-up of one callout: the installed enricher, else the store's AI provider.
    // Returns the enriched copy without saving it; never throws.
    QCoro::Task<Find> enrich(Find find);
    // The callout with the embedding of its title, summary and use (else its raw text).
    static Find withEmbedding(Find find);

    QCoro::Task<> reanalyzeFind(QUuid id);
    QCoro::Task<> snoozeFind(QUuid id);
    QCoro::Task<> markFindDone(QUuid id);
    QCoro::Task<> deleteFind(QUuid id);
    void openFind(const QUuid& id);
    void copyFindLink(const QUuid& id);
    // Callouts still open (new or reviewed), in list order.
    std::vector<Find> activeFinds() const;

    // Writes the enrichment of `before` into the record as it is now: the current record keeps
    // its own project, area, type and closing; the AI's text fields, links and embedding come in.
    // Stops without writing when the callout was deleted meanwhile. Returns the record written.
    QCoro::Task<std::optional<Find>> storeEnrichment(Find before, Find enriched);
    // The merge behind storeEnrichment; pure.
    static Find annotate(Find current, const Find& before, const Find& enriched);
    static QString displayTitle(const Find& find);

private:
    QCoro::Task<Find> enrichWithAI(Find find);
    std::optional<Find> cached(const QUuid& id) const;
    // Reloads, changes the callout with `id` if it still exists and writes the change; false when gone.
    QCoro::Task<bool> change(QUuid id, std::function<void(Find&)> edit);

    WibbeltStore& m_store;
    std::shared_ptr<FindStore> m_finds;
    Enricher m_enricher;
    ClipboardWriter m_clipboardWriter;
    WebOpener m_webOpener;
};

} // namespace tavrin
