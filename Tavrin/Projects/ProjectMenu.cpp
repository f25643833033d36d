/*
 * Gathers a project's record, steering row and setup-check flag into one plain set of facts, then
 * derives the menu entries and the confirmation questions from those facts alone.
 * ProjectMenuFacts::of is the step that reads the records; what follows needs neither pointers nor
 * the store. Entries that can't be chosen are listed as disabled, while opposite actions such as
 * Freeze and Unfreeze take turns in one place. The texts carry the project name and, where known,
 * the repository and the verdict.
 */
#include "Tavrin/Projects/ProjectMenu.h"

#include "Tavrin/ReadModel/RepoOwnership.h"

namespace tavrin {

ProjectMenuFacts ProjectMenuFacts::of(const FolderCache& row, const SteeringItem* steering, bool setupCheckRunning)
{
    ProjectMenuFacts facts;
    facts.name = row.displayName;
    facts.setupCheckRunning = setupCheckRunning;
    // A missing steering row counts as the user's own project. This and the two facts before it do
    // not need the record, so they are set before the early return.
    facts.notYours = steering && steering->notYours();
    // Without a record the remaining facts keep their defaults: not retired, not frozen, no idea
    // sent, no decision and no slug. The menu then offers Retire and Freeze.
    if (!row.data)
        return facts;
    const WibbeltData& data = *row.data;
    facts.retired = data.retired.value_or(false);
    facts.frozen = data.frozen.value_or(false);
    // Both levels are optional; an entry without an idea id still counts as not sent.
    facts.ideaSent = data.rorarodor && data.rorarodor->ideaId.has_value();
    facts.decision = data.decision;
    if (data.git.githubUrl)
        facts.slug = RepoOwnership::repoSlug(*data.git.githubUrl);
    return facts;
}

namespace ProjectMenu {

namespace {

using Action = ProjectMenuEntry::Action;

// Foreign ownership is tested first, so it hides an earlier sent draft. The title then gives the
// reason for the entry that entries disables on the same fact.
QString ideaTitle(const ProjectMenuFacts& facts)
{
    if (facts.notYours)
        return QStringLiteral("Send to Mirevo (Not Your Repo)");
    return facts.ideaSent ? QStringLiteral("Update Mirevo Draft…") : QStringLiteral("Send to Mirevo…");
}

QString quoted(const QString& lead, const QString& name, const QString& tail)
{
    return lead + QStringLiteral("“") + name + QStringLiteral("”") + tail;
}

} // namespace

// The last two values of an entry are whether it can be chosen and whether a separator goes before
// it. The list has eight entries whatever the facts, in groups of one, two, one, two and two.
std::vector<ProjectMenuEntry> entries(const ProjectMenuFacts& facts)
{
    std::vector<ProjectMenuEntry> out;
    out.push_back({Action::SetupCheck,
                   facts.setupCheckRunning ? QStringLiteral("Setup Check Running…")
                                           : QStringLiteral("Setup Check (Does It Start?)"),
                   QStringLiteral("testtube.2"), !facts.setupCheckRunning, false});
    out.push_back({Action::UpdateDependencies, QStringLiteral("Update Dependencies (AI)"),
                   QStringLiteral("arrow.triangle.2.circlepath"), true, true});
    out.push_back(
        {Action::StartProject, QStringLiteral("Start Project (AI)"), QStringLiteral("play.circle"), true, false});
    out.push_back({Action::SendIdea, ideaTitle(facts), QStringLiteral("paperplane"), !facts.notYours, true});
    // Both branches ask for the separator, so the grouping stays the same whether the project is
    // retired or not.
    if (facts.retired)
        out.push_back(
            {Action::Reactivate, QStringLiteral("Reactivate"), QStringLiteral("arrow.uturn.backward"), true, true});
    else
        out.push_back({Action::Retire, QStringLiteral("Retire"), QStringLiteral("pause.circle"), true, true});
    if (facts.frozen)
        out.push_back({Action::Unfreeze, QStringLiteral("Unfreeze"), QStringLiteral("drop"), true, false});
    else
        out.push_back({Action::Freeze, QStringLiteral("Freeze"), QStringLiteral("snowflake"), true, false});
    out.push_back({Action::Archive, QStringLiteral("Archive…"), QStringLiteral("archivebox.fill"), true, true});
    out.push_back({Action::Delete, QStringLiteral("Delete…"), QStringLiteral("trash"), true, false});
    return out;
}

QString dependencyTask()
{
    return QStringLiteral("Update this project’s dependencies carefully: check for outdated packages, update them in "
                          "small steps, run the tests and report the result to me.");
}

QString startTask()
{
    return QStringLiteral("Get this project running: install the dependencies, find the right start command, start it "
                          "and tell me whether it works and what, if anything, is missing.");
}

ProjectQuestion retireQuestion(const ProjectMenuFacts& facts)
{
    return {quoted(QStringLiteral("Retire "), facts.name, QStringLiteral("?")),
            QStringLiteral("The project is parked: it disappears from recommendations and the list but stays unchanged "
                           "on disk and on GitHub. NOTHING is deleted and nothing is archived — the analyses stay. You "
                           "can reactivate it at any time."),
            QStringLiteral("Retire"), true};
}

ProjectQuestion archiveQuestion(const ProjectMenuFacts& facts)
{
    QStringList paragraphs{QStringLiteral("The folder moves to _Archive/ — NOTHING is deleted."),
                           QStringLiteral("Tavrin treats the project as retired; the analyses stay.")};
    // The repository paragraph goes in front of the two about the folder. Without a slug it is
    // left out, and the question speaks of the local project alone.
    if (facts.slug)
        paragraphs.prepend(QStringLiteral("The GitHub repo ") + *facts.slug
                           + QStringLiteral(" gets archived (reversible at any time)."));
    return {quoted(QStringLiteral("Archive "), facts.name, QStringLiteral("?")),
            paragraphs.join(QStringLiteral("\n\n")), QStringLiteral("Archive"), false};
}

std::optional<ProjectQuestion> reactivateQuestion(const ProjectMenuFacts& facts)
{
    // A project that is not retired gets no question either, even with a decision. Both tests must
    // pass before the verdict is read below.
    if (!facts.retired || !facts.decision)
        return std::nullopt;
    const QString verdict = PortfolioDecision::label(facts.decision->verdict);
    // The type is named because a bare list of four values would not build the optional.
    return ProjectQuestion{
        quoted(QStringLiteral("Reactivate "), facts.name, QStringLiteral("?")),
        QStringLiteral("Your decision “") + verdict
            + QStringLiteral("” is replaced by “Continue” and the project shows up in recommendations again. Undo "
                             "on its decision block brings “")
            + verdict + QStringLiteral("” back."),
        QStringLiteral("Reactivate"), false};
}

} // namespace ProjectMenu

} // namespace tavrin
