#pragma once

// The one object that holds the application's shared state on the GUI thread: the
// configuration, the status line, the watch folders and discovered projects, the project
// cache with its ranked list, the AI provider and the scan state. It owns its parts, each a
// class of its own: the clock (clock()), the watch folders (folders()), the project cache and
// its ranking (cache()), the hooks the features fill (hooks()), the scans (scans()), the ledger
// restore and the search.
// Features own slices of their own and plug their start-up steps and change hooks into the store.
//
// Writes follow one rule: writing a value equal to the current one notifies no view, but the
// field's hooks still run (every write of the configuration or the project cache moves the
// steering generation on and runs the steering hooks). Engines block, so the store reaches
// them only through runOnIoPool and touches its state only between awaits.

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/Platform/DesktopOpener.h"
#include "Tavrin/Records/ProjectScanner.h"
#include "Tavrin/Store/PriorityProject.h"
#include "Tavrin/Store/ProjectRows.h"
#include "Tavrin/Store/StartupSequence.h"
#include "Tavrin/Store/StoreAspect.h"
#include "Tavrin/Store/StoreClock.h"
#include "Tavrin/Store/StoreState.h"
#include "common/Dates.h"
#include "common/Result.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QSet>
#include <QTimer>
#include <QUuid>

#include <chrono>
#include <concepts>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLoggingCategory;

namespace tavrin {

class DecisionLedgerStore;
class DailyCheck;
class LedgerRestore;
class ProjectCache;
class ScanStore;
class SearchStore;
class StoreHooks;
class WatchFolders;

class WibbeltStore final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WibbeltStore)

public:
    using DiscoveredProject = ProjectScanner::DiscoveredProject;
    using Hook = std::function<void()>;

    // `ledger` is where the scanner mirrors decisions; it must outlive the store.
    explicit WibbeltStore(DecisionLedgerStore& ledger, QObject* parent = nullptr);
    ~WibbeltStore() override;
    // The application's store, on the process-wide ledger; made on first use.
    static WibbeltStore& shared();

    const StoreState& state() const { return m_state; }
    // Writes one field of the state. The status line is no field to write so: it is written by
    // reportFailure and its twins alone, which keep its severity, category and time.
    template <typename T>
    requires(!std::same_as<T, StatusEntry>) void set(T StoreState::*field, T value) { write(field, std::move(value)); }
    void set(StatusEntry StoreState::*field, StatusEntry value) = delete;
    // Gathers the writes made while it lives into one change: the outermost batch emits one
    // changed() naming every area they touched. Batches nest. Never keep one across a co_await:
    // other writes made meanwhile would wait for it too.
    class Batch final {
    public:
        explicit Batch(WibbeltStore& store);
        ~Batch();
        Q_DISABLE_COPY_MOVE(Batch)

    private:
        WibbeltStore& m_store;
    };
    // How a slice tells of a failure: a failure entry TEXT on the status line (drawn "⚠️ TEXT")
    // and a line in the log, in the
    // feature's own category: TEXT, or `logged` where the log says more (the whole error the line
    // shows the first words of). A failed write or a thrown error is logged as an error
    // (QtCriticalMsg), anything else the user should mend as a warning. Neither text ever holds a
    // secret. No level: what the log has told before and is met again, shown and not logged.
    void reportFailure(const QLoggingCategory& category, const QString& text, const QString& logged = {},
                       std::optional<QtMsgType> level = QtWarningMsg);
    // A passing message with a failed part inside it (written with statusText::failure or
    // notSaved), logged as reportFailure logs.
    void reportPartlyFailed(const QLoggingCategory& category, const QString& text, const QString& logged = {},
                            std::optional<QtMsgType> level = QtWarningMsg);
    // Its twins, for the other messages: what is going on, and what has succeeded (drawn
    // "✅ TEXT"). Neither is logged: the line passes, the log keeps what needs mending.
    void reportStatus(const QLoggingCategory& category, const QString& text);
    void reportSuccess(const QLoggingCategory& category, const QString& text);
    // A different route opens its page on the overview tab; the same route changes nothing.
    void setMainSelection(std::optional<QString> route);
    // The main window's navigation to a page on `tab`, in one change: a project's page with
    // the route MainRoute::ofProject makes.
    void selectOnTab(const QString& route, ProjectTab tab);
    // The configuration is saved only by saveConfig(); a failed save is reported as a failure.
    // A change or save that comes while the start-up is still reading the configuration reads it
    // at once first, so that it edits the stored settings and never writes the defaults over them.
    void setConfig(WibbeltConfig config) { set(&StoreState::config, std::move(config)); }
    void changeConfig(const std::function<void(WibbeltConfig&)>& edit);
    Result<void> saveConfig();
    // The cache has no cheap equality: every write notifies. One project's row goes in through
    // cache().replaceRow().
    void setCachedFolders(std::vector<FolderCache> folders);

    // Moves on with every write of a steering input (configuration, project cache); caches
    // built from them compare it, and the steering hooks (hooks()) run. Views do not observe it.
    qint64 steeringGeneration() const { return m_steeringGeneration; }
    // The projects whose rows replaceRow() put in since that steering generation, so that a
    // cache built then can redo only those; absent when anything else of the steering inputs
    // was written since (or the generation is too old to tell).
    std::optional<QSet<QUuid>> rowsReplacedSince(qint64 generation) const;

    // Start-up: the registered steps ("loadConfiguration", "rediscoverProjects", "refreshCache",
    // "setupProvider"), with whatever features added before and after them.
    StartupSequence& startup() { return m_startup; }
    QCoro::Task<> start();

    // The AI back end. setupProvider() runs the set-up installed in hooks() (none: the provider
    // stays as set); the settings feature installs the application's set-up when it registers.
    std::shared_ptr<AIProvider> aiProvider() const { return m_aiProvider; }
    void setAIProvider(std::shared_ptr<AIProvider> provider);
    QCoro::Task<> setupProvider();
    // Whether a set-up has run to its end and none runs now: without a provider then, none
    // was found rather than one still being looked for.
    bool providerSettled() const { return m_providerSetupsDone > 0 && m_providerSetupsRunning == 0; }

    // What every feature hands to the desktop's applications (addresses, links, folders,
    // files): XdgDesktopOpener unless another was installed (a test's fake).
    DesktopOpener& desktop() const { return *m_desktop; }
    void setDesktop(std::shared_ptr<DesktopOpener> desktop);

    // The one reader and writer of project records; shared with the jobs that use it.
    std::shared_ptr<ProjectScanner> scanner() const { return m_scanner; }
    ScanStore& scans() { return *m_scans; }
    LedgerRestore& ledgerRestore() { return *m_ledgerRestore; }
    SearchStore& search() { return *m_search; }

    // Slices of the features above the store. The application attaches each once; a feature
    // reaches its own and its neighbours' as slice<XStore>(). Slices are destroyed before the
    // store's own state, in the reverse order of attaching. The slice's constructor takes the
    // store first, then `args`.
    template <typename Slice, typename... Args>
    Slice& attach(Args&&... args)
    {
        Q_ASSERT_X(!findSlice<Slice>(), "WibbeltStore::attach", "slice attached twice");
        auto slice = std::make_unique<Slice>(*this, std::forward<Args>(args)...);
        Slice& attached = *slice;
        m_slices.push_back({&Slice::staticMetaObject, std::move(slice)});
        return attached;
    }
    // The attached slice, attached first when it is not yet (the shared store outlives the
    // application objects that assemble it, so assembling may run twice).
    template <typename Slice, typename... Args>
    Slice& attachOnce(Args&&... args)
    {
        if (Slice* found = findSlice<Slice>())
            return *found;
        return attach<Slice>(std::forward<Args>(args)...);
    }
    template <typename Slice>
    Slice* findSlice() const
    {
        for (const auto& [type, slice] : m_slices) {
            if (type == &Slice::staticMetaObject)
                return static_cast<Slice*>(slice.get());
        }
        return nullptr;
    }
    // The attached slice; attaching it is the application's job, so a missing one is a bug.
    template <typename Slice>
    Slice& slice() const
    {
        Slice* found = findSlice<Slice>();
        Q_ASSERT_X(found, "WibbeltStore::slice", "slice not attached");
        return *found;
    }

    // The watch folders, the projects found in them and the ticked ones.
    WatchFolders& folders() const { return *m_folders; }
    // The project cache read again, one row replaced, and ranked.
    ProjectCache& cache() const { return *m_cache; }
    // What the application and the features plug in.
    StoreHooks& hooks() const { return *m_hooks; }

    // The store's clock: the moment and the calendar every view and slice reads. Tests set
    // them there, once for all slices; now() and setClock() are its moment's shorthands.
    using Clock = StoreClock::Clock;
    StoreClock& clock() const { return m_clock; }
    QDateTime now() const { return m_clock.now(); }
    void setClock(Clock clock) { m_clock.setClock(std::move(clock)); }

    // The daily check, whose steps the features fill in. Its schedule() starts (or restarts)
    // the hourly background pass, which the application asks for after launch; each scheduling
    // also brings the login item and the configuration in line (LaunchAtLogin).
    DailyCheck& dailyCheck() { return *m_dailyCheck; }

    // While a scan runs, project rows change one by one: their changes are gathered and told at
    // most once per this interval, and what is left with the end of the scan.
    static constexpr std::chrono::milliseconds projectsIntervalWhileScanning{250};

Q_SIGNALS:
    // Once per finished write that changed a value, naming the areas it touched.
    void changed(tavrin::StoreAspects aspects);
    // Just before a changed() naming StoreAspect::Projects: which project rows it touched.
    void projectsChanged(const tavrin::ProjectRows& rows);

private:
    // The project cache puts a row in as the row it replaces.
    friend class ProjectCache;

    template <typename T>
    void write(T StoreState::*field, T value)
    {
        const bool differs = !(m_state.*field == value);
        m_state.*field = std::move(value);
        afterWrite(&(m_state.*field), differs);
    }
    void registerStartupSteps();
    // Reads the stored configuration now when the start-up has not yet put it in.
    void loadConfigNow();
    void adoptConfig(WibbeltConfig config);
    void afterWrite(const void* field, bool differs);
    void writeStatus(const QLoggingCategory& category, StatusSeverity severity, const QString& text);
    StoreAspects aspectOf(const void* field) const;
    // Notes the areas a finished write touched and emits them unless a batch is open.
    void touched(StoreAspects aspects);
    // Emits what is pending; a project change during a scan waits for its interval or the end.
    void emitPending();
    void releaseHeldProjects();
    void steeringInputChanged();

    StoreState m_state;
    // The areas written since the last changed(), and how many batches are open.
    StoreAspects m_pending;
    int m_batches = 0;
    // The project rows written since the last projectsChanged(); whether a project change waits
    // for the scan's next interval, and that interval.
    ProjectRows m_pendingRows;
    bool m_projectsHeld = false;
    QTimer m_projectsRelease;
    std::shared_ptr<ProjectScanner> m_scanner;
    std::shared_ptr<AIProvider> m_aiProvider;
    std::shared_ptr<DesktopOpener> m_desktop;
    int m_providerSetupsRunning = 0;
    int m_providerSetupsDone = 0;
    StartupSequence m_startup;
    // From start() until the configuration is read.
    bool m_configPending = false;
    qint64 m_steeringGeneration = 0;
    // The row replaceRow() is putting in while it writes the cache: its id and folder.
    std::optional<std::pair<QUuid, QString>> m_replacing;
    // Which row each steering generation since m_wholeChangeAt replaced, oldest first.
    std::deque<std::pair<qint64, QUuid>> m_replacedRows;
    qint64 m_wholeChangeAt = 0;
    mutable StoreClock m_clock;
    std::unique_ptr<StoreHooks> m_hooks;
    std::unique_ptr<WatchFolders> m_folders;
    std::unique_ptr<ProjectCache> m_cache;
    std::unique_ptr<ScanStore> m_scans;
    std::unique_ptr<LedgerRestore> m_ledgerRestore;
    std::unique_ptr<DailyCheck> m_dailyCheck;
    std::unique_ptr<SearchStore> m_search;
    struct AttachedSlice {
        const QMetaObject* type;
        std::unique_ptr<QObject> slice;
    };
    std::vector<AttachedSlice> m_slices;
};

} // namespace tavrin
