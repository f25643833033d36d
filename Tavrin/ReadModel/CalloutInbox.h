#pragma once

// The callouts as the other features read and hand them in: the list, the open ones, the Inbox
// and the other PARA lists, the sizes of the PARA projects page and of the areas, the PARA book,
// the follow-up questions, the projects' names, routing targets, open goals and README excerpts,
// the notes vault's project notes, and a new callout from a source, from the clipboard or made
// whole elsewhere. The callouts feature keeps them and fills this part; a reader never reaches
// its slice.

#include "Tavrin/ReadModel/CalloutCandidate.h"
#include "Tavrin/ReadModel/CalloutDraft.h"
#include "Tavrin/ReadModel/ParaProjects.h"
#include "Tavrin/ReadModel/ProjectFacts.h"
#include "Tavrin/ReadModel/Rueckfrage.h"
#include "Tavrin/ReadModel/SteeringItem.h"
#include "Tavrin/Records/ParaBook.h"
#include "Tavrin/Store/FolderCache.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

class CalloutInbox {
public:
    // The callouts as loaded, newest capture first.
    virtual const std::vector<Find>& finds() const = 0;
    // The callouts still open (new or reviewed), in list order.
    virtual std::vector<Find> activeFinds() const = 0;
    // The Inbox: the callouts not yet placed, in list order.
    virtual std::vector<Find> eingangZurufe() const = 0;
    // The rows of the PARA projects page (projects to continue, with open callouts, worked on
    // lately), counted over its three groups, and the areas of the PARA book.
    virtual qsizetype paraProjectRowCount() const = 0;
    virtual qsizetype areaCount() const = 0;
    // The other lists, in stored order: the resources, the archive, a project's callouts and an
    // area's (placed in it, or in a project the area holds).
    virtual std::vector<Find> resourceFinds() const = 0;
    virtual std::vector<Find> archivedZurufe() const = 0;
    virtual std::vector<Find> calloutsForProject(const QString& path) const = 0;
    virtual std::vector<Find> zurufeForArea(const QUuid& area) const = 0;
    // The PARA projects overview over the steering rows; `weiter` is the list of projects to continue.
    virtual ParaProjects paraProjectRows(const std::vector<SteeringItem>& steering,
                                         std::vector<SteeringItem> weiter) const = 0;
    // The PARA book: the areas, nicknames, vocabulary and the questions put off.
    virtual const ParaBook& para() const = 0;
    // The follow-up question about an Inbox callout, and the projects it offers.
    virtual Rueckfrage rueckfrage(const Find& find) const = 0;
    virtual std::vector<RueckfrageOption> rueckfrageProjects(const Find& find) const = 0;
    // The one known project of exactly this display name; none when none or several carry it.
    virtual const FolderCache* uniqueFolder(const QString& name) const = 0;
    // A new callout from a source, routed by names without the AI; stores nothing. Absent when
    // there is nothing to store.
    virtual std::optional<Find> prepareZuruf(const CalloutDraft& draft) const = 0;
    // Stores a prepared callout and puts it into the list; with `enrich` its enrichment then
    // runs on by itself. False (and a warning on the status line) when the database refused it.
    virtual QCoro::Task<bool> storeZurufNow(Find find, bool enrich) = 0;
    // Prepares, stores and enriches in the background; the new callout's id at once, absent
    // (with the reason on the status line) when nothing was stored.
    virtual std::optional<QUuid> captureZuruf(const CalloutDraft& draft) = 0;
    // The text the application read from the clipboard, captured as a callout.
    virtual QCoro::Task<> captureFromClipboard(QString text) = 0;
    // A callout made whole elsewhere (from a mail) stored as it is, without routing or enrichment,
    // and the list read again. The id of the callout that holds its words (the list merges
    // callouts of the same words into one); absent when not stored.
    virtual QCoro::Task<std::optional<QUuid>> storeCallout(Find find) = 0;
    // A callout made whole elsewhere (an idea from GitHub) stored as it is and nothing more: no
    // reload, nothing on the status line. False when the database refused it.
    virtual QCoro::Task<bool> insertCallout(Find find) = 0;
    // The list read again, then the review reminder posted when one is due.
    virtual QCoro::Task<> reloadAndRemind() = 0;
    // How status lines name a project path; none for no path or an unknown one.
    virtual std::optional<QString> projectName(const std::optional<QString>& path) const = 0;
    // The targets words are routed to by names: the known projects with their nicknames, and
    // the same with the words of the projects' vocabulary.
    virtual std::vector<CalloutCandidate> zurufCandidates() const = 0;
    virtual std::vector<CalloutCandidate> vocabCandidates() const = 0;
    // The project's note in the notes vault, relative to the vault; none without the vault's
    // index or a note for the project.
    virtual std::optional<QString> vaultNotePath(const QString& projectPath) const = 0;
    // The project's open goal; none without one or without a way to read goals.
    virtual std::optional<ProjectFacts::OpenGoal> openGoal(const QString& projectPath) const = 0;
    // The project's README excerpt as far as it has been read, and the reading of the READMEs of
    // these projects that are due for a look, on the I/O pool; ends once what was found is kept.
    virtual std::optional<QString> readmeExcerpt(const QString& projectPath) const = 0;
    virtual QCoro::Task<> readReadmes(QStringList projectPaths) = 0;
    // Calls `changed` after each change of the callouts, as long as `context` lives.
    virtual void watchCallouts(QObject* context, std::function<void()> changed) const = 0;

protected:
    CalloutInbox() = default;
    ~CalloutInbox() = default;
    CalloutInbox(const CalloutInbox&) = default;
    CalloutInbox& operator=(const CalloutInbox&) = default;
};

} // namespace tavrin
