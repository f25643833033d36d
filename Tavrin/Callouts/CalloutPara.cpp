/*
 * Keeps the PARA book in memory, writes its changes to disk and feeds the projects overview from
 * the callouts and the steering rows. loadPara has to run before a save, since it sets the path
 * and whether the file on disk needs guarding. Edits go through changePara, directly or by way of
 * changeParaIf, which raises the generation and emits paraChanged on the callout store. A failed
 * save leaves the change in memory and its reason in m_saveProblem.
 */
#include "Tavrin/Callouts/CalloutPara.h"

#include "Tavrin/Callouts/CalloutActions.h"
#include "Tavrin/Callouts/CalloutLists.h"
#include "Tavrin/Callouts/CalloutStore.h"
#include "Tavrin/Callouts/RoutingLog.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/Dates.h"

#include <QFileInfo>
#include <QPointer>

namespace tavrin {

// Only a reference is kept, so the callout store must outlive each use of this object.
CalloutPara::CalloutPara(CalloutStore& callouts) : m_callouts(callouts)
{
}

ParaProjects CalloutPara::paraProjectRows(const std::vector<SteeringItem>& steering,
                                          std::vector<SteeringItem> weiter) const
{
    return calloutLists::paraProjectRows(m_callouts.finds(), steering, std::move(weiter),
                                         steeringNow(m_callouts.store()));
}

ParaProjects CalloutPara::paraProjectRows() const
{
    const WibbeltStore& store = m_callouts.store();
    const std::vector<SteeringItem>& steering = steeringItems(store);
    return paraProjectRows(steering, VerdictRows::verdictRows(steering, MainList::Weiter, steeringNow(store)));
}

qsizetype CalloutPara::paraProjectRowCount() const
{
    const WibbeltStore& store = m_callouts.store();
    // One moment serves both the test for the list to continue and the test for recent rows, so a
    // row near a time limit is not judged by two clocks within one count.
    const QDateTime now = steeringNow(store);
    return calloutLists::paraProjectCount(
        m_callouts.finds(), steeringItems(store),
        [&now](const SteeringItem& row) { return VerdictRows::belongs(row, MainList::Weiter, now); }, now);
}

void CalloutPara::loadPara(const QString& path)
{
    m_path = path;
    const ParaBook::Loaded loaded = ParaBook::read(path, m_callouts.store().now());
    m_book = loaded.book;
    // Remembered for savePara, which must not overwrite a guarded file before it has dealt with
    // what is there.
    m_guarded = loaded.guarded();
    if (loaded.unreadable) {
        const QString problem = QStringLiteral("PARA book: ") + loaded.problem;
        m_callouts.store().reportFailure(lcRouting(), problem, problem + QStringLiteral(" - ") + path);
    }
    // Raised before the signal, so that a listener comparing generations already sees the new one.
    ++m_generation;
    Q_EMIT m_callouts.paraChanged();
}

void CalloutPara::changePara(const std::function<void(ParaBook&)>& edit, bool save)
{
    edit(m_book);
    ++m_generation;
    // The outcome of the save is not returned from here; it stays in m_saveProblem. The signal
    // follows either way, because the book in memory has changed.
    if (save)
        savePara();
    Q_EMIT m_callouts.paraChanged();
}

bool CalloutPara::changeParaIf(const std::function<bool(ParaBook&)>& edit)
{
    // The edit works on a copy, so one that gives up halfway leaves the book untouched, and a
    // refusal causes no save, no new generation and no signal.
    ParaBook book = m_book;
    if (!edit(book))
        return false;
    changePara([&book](ParaBook& para) { para = std::move(book); });
    return true;
}

Result<void> CalloutPara::savePara()
{
    WibbeltStore& store = m_callouts.store();
    // A link of the user's to what is no book of areas is refused by name: nothing of it is copied.
    if (const QString other = m_guarded ? ParaBook::notABookBehindLink(m_path) : QString(); !other.isEmpty())
        return reportNotSaved(Result<void>::failure(QStringLiteral("%1 is not written: %2").arg(m_path, other)));
    // An unreadable file is replaced only once a copy of it is kept.
    if (m_guarded && QFileInfo::exists(m_path) && !ParaBook::keepAside(m_path, store.now())) {
        const QString problem = QStringLiteral("PARA book not saved: no copy of the unreadable ") + m_path
            + QStringLiteral(" could be kept");
        store.reportFailure(lcRouting(), problem);
        m_saveProblem = problem;
        return Result<void>::failure(problem);
    }
    // From here on the old content is kept aside or there was none to keep, so later saves make no
    // further copy, even if the write below fails.
    m_guarded = false;
    // The change stays in memory; the next save that succeeds writes it too.
    m_saveProblem.reset();
    return reportNotSaved(m_book.save(m_path));
}

Result<void> CalloutPara::reportNotSaved(Result<void> written)
{
    if (!written) {
        // The status line names the book, the answer and the log say why.
        const QString problem = QStringLiteral("PARA book not saved: ") + m_path;
        // The path stands in the short text and the cause is added only here, so the status line
        // stays brief while m_saveProblem holds both.
        m_saveProblem = problem + QStringLiteral(" - ") + written.error();
        m_callouts.store().reportFailure(lcRouting(), problem, *m_saveProblem, QtCriticalMsg);
    }
    return written;
}

std::optional<QUuid> CalloutPara::addArea(const QString& name)
{
    std::optional<QUuid> id;
    // The edit runs once, on the copy that then becomes the book, so the id taken out of it is the
    // one the book holds. An absent id turns into false and leaves everything as it was.
    changeParaIf([&](ParaBook& book) { return bool(id = book.addArea(name)); });
    return id;
}

void CalloutPara::renameArea(const QUuid& id, const QString& name)
{
    changeParaIf([&](ParaBook& book) { return book.renameArea(id, name); });
}

void CalloutPara::setProject(const QString& projectPath, const QUuid& id, bool on)
{
    // Goes through changePara without a test, so setting what is already set still counts as a
    // change and signals.
    changePara([&](ParaBook& book) { book.setProject(projectPath, id, on); });
}

QCoro::Task<> CalloutPara::deleteArea(QUuid id)
{
    // The area leaves the book first; callouts still pointing to it are cleared one by one
    // afterwards and meanwhile name an area the book no longer has.
    changePara([&id](ParaBook& book) {
        std::erase_if(book.areas, [&id](const ParaBook::Area& area) { return area.id == id; });
    });
    // The ids are collected before the first wait, because the list of callouts may change while a
    // mutation is under way and an iterator into it would not survive that.
    std::vector<QUuid> placed;
    for (const Find& find : m_callouts.finds()) {
        if (find.area == id)
            placed.push_back(find.id);
    }
    // The callout store may be destroyed during a wait; the pointer then turns null and the loop
    // ends without touching it again.
    QPointer self(&m_callouts);
    for (const QUuid& callout : placed) {
        QCoro::Task<bool> clearing = m_callouts.actions().mutate(callout, [&id](Find& find) {
            // Checked again at the time of the change: a callout moved to another area since the
            // ids were collected keeps its new place.
            if (find.area == id)
                find.area.reset();
        });
        co_await clearing;
        if (!self)
            co_return;
    }
}

} // namespace tavrin
