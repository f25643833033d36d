#pragma once

// The store's actions on one callout at a time: analyse again, remind later, mark done,
// delete, open, copy. Each identifies the callout by id; the changing ones read the database
// again before they change a record and write only what they changed (FindStore::update), so
// that a change another task or an agent wrote meanwhile is kept. Changes run one after the
// other in call order; each reads its callout afresh and, once written, puts only that row back
// into the list the views show (CalloutStore::finds), so that one change never re-reads the
// whole table.
// A write the database refused is reported on the status line, never shown as done. Runs on the
// GUI thread; the database is reached through the I/O pool.

#include "Tavrin/Callouts/CalloutHooks.h"
#include "common/SerialLane.h"
#include "portfolio-library/Callouts/Find.h"
#include "portfolio-library/Callouts/FindStore.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin {

class CalloutStore;
class OtherCalloutWriters;
class WibbeltStore;

class CalloutActions final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CalloutActions)

public:
    // The AI clean-up of one callout: returns the enriched copy, never throws.
    using Enricher = std::function<QCoro::Task<Find>(Find)>;
    // What a load reads from the database (by default every callout, copies merged away).
    using Reader = std::function<std::vector<Find>(FindStore&)>;

    static constexpr qint64 snoozeSeconds = 604800;

    // Keeps its list in `callouts`, which owns it.
    CalloutActions(CalloutStore& callouts, std::shared_ptr<FindStore> finds, QObject* parent = nullptr);
    // Changes still waiting for their turn end unsaved.
    ~CalloutActions() override;

    // Without an enricher a callout is kept as captured.
    void setEnricher(Enricher enricher) { m_enricher = std::move(enricher); }
    // Without them, the AI is asked about a link without its page and nothing follows.
    void setHooks(CalloutHooks hooks) { m_hooks = std::move(hooks); }
    // Tests hold a load back with a reader of their own.
    void setReader(Reader reader) { m_reader = std::move(reader); }

    std::shared_ptr<FindStore> findStore() const { return m_finds; }
    // From now on, the callouts are read again whenever another program (an agent through the
    // MCP server) changed the database, looked at every `interval` (OtherCalloutWriters).
    void watchOtherWriters(std::chrono::milliseconds interval);
    // Reads every callout into the slice's list, newest first; copies of one text are merged into
    // one callout and deleted from the database (calloutDedupe). A load that ends after a newer
    // load or row refresh began leaves the newer result in place.
    QCoro::Task<> loadFinds();
    // Reads the one callout again and puts it into the list in its place (newest first),
    // or takes it out when it is gone; a failed read leaves the list as it is.
    QCoro::Task<> reloadFind(QUuid id);
    // The change of one stored callout, in turn after the changes called before it: reads the
    // row afresh, applies `edit` and writes what differs, then puts the row as stored into the
    // list. `edit` runs on the changes' worker: it touches the row and its own captures only.
    // False when the callout is gone or the write failed; a failure is on the status line.
    QCoro::Task<bool> mutate(QUuid id, std::function<void(Find&)> edit);
    // The AI clean-up of one callout: the installed enricher, else the store's AI provider.
    // Returns the enriched copy without saving it; never throws. `linkContent`: the link was
    // just read, the AI is given that text instead of reading it again.
    QCoro::Task<Find> enrich(Find find, std::optional<QString> linkContent = std::nullopt);
    // The callout with the embedding of its title, summary and use (else its raw text).
    static Find withEmbedding(Find find);

    // Inserts a new callout and puts it into the list; a refused insert is on the status line.
    QCoro::Task<bool> storeNew(Find find);
    // The listed callout that already holds these words, by the test of the clean-up on load,
    // so that every way of capturing stores a text once.
    std::optional<Find> sameWords(const QString& text) const;
    // Brings a callout captured again back up: reopened when it was used or archived, its
    // reminder dropped, "📌 Already captured — brought back up: …" on the status line.
    QCoro::Task<bool> bringBackUp(Find find);
    // The enrichment of a stored callout, merged into it as it is when the AI has answered.
    QCoro::Task<> enrichStored(Find find);
    // Reads a link callout's link anew (its page and, for a video, what is said in it), which
    // rewrites its link text, also without an AI; the text for the AI, or absent for a callout
    // without a link.
    QCoro::Task<std::optional<QString>> readLinkAnew(Find find);

    QCoro::Task<> reanalyzeFind(QUuid id);
    QCoro::Task<> snoozeFind(QUuid id);
    QCoro::Task<> markFindDone(QUuid id);
    QCoro::Task<> deleteFind(QUuid id);
    // A link opens in the web page; anything else, and a link without it, is copied. The
    // status line says copied only when the clipboard took the text.
    void openFind(const QUuid& id);
    void copyFindLink(const QUuid& id);

    // Writes the enrichment of `before` into the record as it is now: the current record keeps
    // its own project, area, type and closing; the AI's text fields, links and embedding come in.
    // Stops without writing when the callout was deleted meanwhile. Returns the record written;
    // what follows an enrichment (status line, answer) is the caller's.
    QCoro::Task<std::optional<Find>> storeEnrichment(Find before, Find enriched);
    // The merge behind storeEnrichment; pure.
    static Find annotate(Find current, const Find& before, const Find& enriched);
    // The callout's title, else its text, on one line and cut to 48 characters with "…".
    static QString displayTitle(const Find& find);

private:
    void copy(const QString& text, const QString& done);
    QCoro::Task<Find> enrichWithAI(Find find, std::optional<QString> linkContent);
    // A preparation that failed: noted on the callouts and on the status line; the callout
    // as captured, with its embedding.
    Find notPrepared(Find find, const QString& why);
    // "✨" and the title on the status line, then the enriched hook; nothing after a failed
    // preparation.
    void announceEnriched(const Find& merged);
    // The PARA areas the clean-up may file under, as the book holds them now.
    std::vector<CalloutArea> areas() const;
    std::optional<Find> cached(const QUuid& id) const;
    // Puts a freshly read row (absent: gone) into the list.
    void placeRow(const QUuid& id, std::optional<Find> row);
    // The row as read for the refresh numbered `load` into the list; a failed read leaves it.
    void placeRead(quint64 load, const QUuid& id, FindStore::Lookup fresh);
    // The failure of a write, on the status line and in the log.
    void reportUnsaved(const Find& find, const QString& what);

    WibbeltStore& m_store;
    CalloutStore& m_callouts;
    std::shared_ptr<FindStore> m_finds;
    Enricher m_enricher;
    Reader m_reader;
    CalloutHooks m_hooks;
    OtherCalloutWriters* m_otherWriters = nullptr;
    // Each load or row refresh takes the next number; the list holds the result of m_shown.
    quint64 m_nextLoad = 0;
    quint64 m_shown = 0;
    // The changes in call order; those still waiting when the actions go end unsaved.
    SerialLane m_changes;
    std::stop_source m_stop;
};

} // namespace tavrin
