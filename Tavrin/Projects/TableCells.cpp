/*
 * Maps a row, its facts and a column to a finished TableCell. cell() picks the local or the
 * GitHub-only branch, each branch switches over the column, and small builders fill in text, ink,
 * badges and click action. Nothing is kept between calls; a click is only named here, as a
 * CellAction, and carried out elsewhere. The steering cell takes its wording from confidenceWord()
 * and steeringDetail(), which test for a decision exactly as steeringCell() does; the three have
 * to stay in step.
 */
#include "Tavrin/Projects/TableCells.h"

#include "Tavrin/Lifecycle/ResonanceTexts.h"
#include "Tavrin/ReadModel/RepoOwnership.h"
#include "common/Text.h"

namespace tavrin::TableCells {

namespace {

using Verdict = PortfolioDecision::Verdict;
using Kind = TableCell::Kind;
using RemoteVerdict = SteeringEngine::RemoteProposal::Verdict;

// Stands for "no value" in local and GitHub-only rows alike.
const QString dash = QStringLiteral("—");

TableCell textCell(const QString& text, Ink ink, double size = 10, CellAlign align = CellAlign::Leading)
{
    TableCell cell;
    cell.kind = Kind::Text;
    cell.main = {text, ink, size, CellWeight::Regular};
    cell.align = align;
    return cell;
}

// The size is 0 because a numeric cell is shown in the system's standard size, not in one given
// here. Trailing alignment lines the digits up down the column.
TableCell numberCell(const QString& text, Ink ink, const QString& tooltip)
{
    TableCell cell = textCell(text, ink, 0, CellAlign::Trailing);
    cell.numeric = true;
    cell.tooltip = tooltip;
    return cell;
}

// A badge with an empty symbol means "no badge", and the caller has to test for it before adding.
// RepoOrigin::Local ends that way, as a purely local project has no origin to show.
CellBadge originBadge(RepoOrigin origin, bool hasOrigin)
{
    if (!hasOrigin)
        return {};
    switch (origin) {
    case RepoOrigin::OwnPersonal:
        return {QStringLiteral("person.fill"), QStringLiteral("Own repo")};
    case RepoOrigin::OwnOrg:
        return {QStringLiteral("building.2.fill"), QStringLiteral("Own organization")};
    case RepoOrigin::Foreign:
        return {QStringLiteral("arrow.triangle.branch"), QStringLiteral("Not yours / forked")};
    case RepoOrigin::Unknown:
        return {QStringLiteral("questionmark.square.dashed"), QStringLiteral("Whose repo is not known yet")};
    case RepoOrigin::Local:
        break;
    }
    return {};
}

CellBadge visibilityBadge(bool isPrivate)
{
    return isPrivate ? CellBadge{QStringLiteral("lock.fill"), QStringLiteral("Private repo")}
                     : CellBadge{QStringLiteral("globe"), QStringLiteral("Public repo")};
}

TableCell localName(const PriorityProject& p, const RowFacts& facts)
{
    TableCell cell;
    cell.kind = Kind::Text;
    // Without a steering row the origin falls back to Local, which yields no origin badge.
    const RepoOrigin origin = facts.steering ? facts.steering->origin : RepoOrigin::Local;
    // A fork reported by the GitHub match outranks the steering row's origin, so a matched fork
    // shows "Fork (per GitHub)" even when its origin is OwnPersonal.
    const CellBadge badge = facts.matched && facts.matchIsFork
        ? CellBadge{QStringLiteral("arrow.triangle.branch"), QStringLiteral("Fork (per GitHub)")}
        : originBadge(origin, true);
    if (!badge.symbol.isEmpty())
        cell.badges.push_back(badge);
    // Only a match makes matchIsPrivate meaningful; its default of false would otherwise mark an
    // unmatched project as public.
    if (facts.matched)
        cell.badges.push_back(visibilityBadge(facts.matchIsPrivate));
    if (p.retired)
        cell.badges.push_back({QStringLiteral("zzz"), QStringLiteral("Retired")});
    cell.main = {p.name, p.retired ? Ink::Tertiary : Ink::Label, 12, CellWeight::Medium};
    cell.mainAction = CellAction::OpenDetail;
    cell.accessible = QStringLiteral("Open details for ") + p.name;
    return cell;
}

// An absent favorite counts as 0, and both 0 and negative values read as "No favorite" with no
// dots. A value of 3 fills three dots and is spoken as "Favorite 3 of 5".
TableCell favCell(const std::optional<qint64>& favorite)
{
    TableCell cell;
    cell.kind = Kind::Dots;
    const qint64 value = favorite.value_or(0);
    // Clamped while still 64 bits wide, so the narrowing to int cannot overflow and the dots stay
    // within 0 to 5.
    cell.dots = int(std::clamp<qint64>(value, 0, 5));
    if (value < 1) {
        cell.tooltip = QStringLiteral("No favorite (given on the detail page)");
        cell.accessible = QStringLiteral("No favorite");
    } else {
        cell.tooltip = QStringLiteral("Favorite: ") + QString::number(value) + QStringLiteral(" of 5 rovivos");
        cell.accessible = QStringLiteral("Favorite ") + QString::number(value) + QStringLiteral(" of 5");
    }
    return cell;
}

TableCell tierCell(const PriorityProject& p, const RowFacts& facts)
{
    // The order is the precedence: a retired project reads "Retired" even while its deep analysis
    // runs, and the running analysis hides the tier.
    const QString text = p.retired ? QStringLiteral("Retired")
        : facts.deepRunning        ? QStringLiteral("running…")
                                   : ResonanceTexts::tierLabel(p.tier);
    TableCell cell = textCell(text, p.retired ? Ink::Tertiary : Ink::Secondary, 10, CellAlign::Center);
    cell.main.weight = CellWeight::Medium;
    return cell;
}

// Zero and negative counts mean that no commit is known and show the dash, not "0d"; 12 shows
// "12d".
TableCell staleCell(qint64 days)
{
    if (days < 1)
        return numberCell(dash, Ink::Secondary, QStringLiteral("No commit known"));
    return numberCell(QString::number(days) + u'd', Ink::Secondary,
                      QStringLiteral("Last commit ") + QString::number(days) + QStringLiteral(" days ago"));
}

TableCell commitCell(const PriorityProject& p)
{
    const std::optional<QString> slug = p.githubUrl ? RepoOwnership::repoSlug(*p.githubUrl) : std::nullopt;
    // The link needs both a slug from the GitHub address and a head hash. Lacking either, the cell
    // is the message alone, with no action, so a click on it asks for nothing.
    if (!slug || !p.headSha)
        return textCell(text::graphemePrefix(p.lastCommitMessage, 50), Ink::Secondary);
    // The message gets 42 instead of 50 here, which leaves room for the separator and the hash.
    TableCell cell = textCell(text::graphemePrefix(p.lastCommitMessage, 42) + QStringLiteral(" · ") + *p.headSha,
                              Ink::Secondary);
    cell.mainAction = CellAction::OpenCommit;
    cell.tooltip = QStringLiteral("Open on GitHub: ") + *slug + QStringLiteral("/commit/") + *p.headSha;
    cell.accessible = QStringLiteral("Open commit on GitHub");
    return cell;
}

TableCell localActions(const PriorityProject& p)
{
    TableCell cell;
    cell.kind = Kind::Buttons;
    // The list keeps five places for each project. Without a GitHub address the fourth is an empty
    // button that only holds its width, so the retire button stays in the same spot from row to
    // row. Retire and Reactivate share one action, since it toggles the state.
    cell.buttons = {
        {QStringLiteral("folder"), QStringLiteral("Finder"), CellAction::OpenFinder},
        {QStringLiteral("terminal"), QStringLiteral("Terminal"), CellAction::OpenTerminal},
        {QStringLiteral("pencil.and.scribble"), QStringLiteral("VS Code"), CellAction::OpenVSCode},
        p.githubUrl ? CellButton{QStringLiteral("globe"), QStringLiteral("GitHub"), CellAction::OpenGitHub}
                    : CellButton{},
        p.retired
            ? CellButton{QStringLiteral("arrow.uturn.backward"), QStringLiteral("Reactivate"), CellAction::ToggleRetire}
            : CellButton{QStringLiteral("zzz"),
                         QStringLiteral("Retire — take it off the list, nothing is moved or deleted"),
                         CellAction::ToggleRetire},
    };
    return cell;
}

TableCell selectCell(const PriorityProject& p, const RowFacts& facts)
{
    TableCell cell;
    cell.kind = Kind::Check;
    cell.checked = facts.selected;
    cell.mainAction = CellAction::ToggleSelect;
    cell.accessible = QStringLiteral("Select ") + p.name + QStringLiteral(" for the deep analysis");
    return cell;
}

// Shows the decision when there is one that counts, and the proposal otherwise. A decided Merge
// into "atlas" with the reason "same code", and no other facts, gives the title "→ atlas" in
// purple, the word "decided" and the tooltip "→ atlas · decided — same code".
TableCell steeringCell(const PriorityProject& p, const RowFacts& facts)
{
    // An Empty cell carries no action, so a project without a steering row offers no verdict menu
    // here.
    if (!facts.steering)
        return {};
    const SteeringItem& item = *facts.steering;
    // Both halves are needed: the first makes the dereferences below valid, the second says
    // whether the decision counts.
    const bool decided = item.decision && facts.decided;
    const Verdict verdict = decided ? item.decision->verdict : item.proposal.verdict;
    const QString title = verdictTitle(verdict, decided ? item.decision->mergeInto : item.proposal.mergeInto);
    const QString word = confidenceWord(item, facts);
    const QString detail = steeringDetail(item, facts);
    TableCell cell;
    cell.kind = Kind::Text;
    if (decided)
        cell.badges.push_back(
            {QStringLiteral("checkmark.circle.fill"), QStringLiteral("Decided"), verdictInk(verdict)});
    cell.main = {title, verdictInk(verdict), 12, CellWeight::Semibold};
    cell.mainAction = CellAction::VerdictMenu;
    cell.second = {word, Ink::Secondary, 11, CellWeight::Regular};
    // The leading dot belongs to the painted detail alone; tooltip and spoken text use the bare
    // detail after their own dash.
    cell.detail = {QStringLiteral("· ") + detail, Ink::Secondary, 11, CellWeight::Regular};
    cell.tooltip = title + QStringLiteral(" · ") + word + QStringLiteral(" — ") + detail;
    cell.accessible = QStringLiteral("Verdict for ") + p.name + QStringLiteral(": ") + title + QStringLiteral(", ")
        + word + QStringLiteral(" — ") + detail;
    return cell;
}

TableCell localCell(const PriorityProject& p, const RowFacts& facts, TableColumn column)
{
    switch (column) {
    case TableColumn::Select:
        return selectCell(p, facts);
    case TableColumn::Name:
        return localName(p, facts);
    case TableColumn::Fav:
        return favCell(p.favorite);
    case TableColumn::Score:
        // A score below 1 is painted as a faint dash, while the tooltip still names the number.
        return numberCell(p.gemScore < 1 ? dash : QString::number(p.gemScore),
                          p.gemScore < 1 ? Ink::Tertiary : Ink::Label,
                          QStringLiteral("Gem score ") + QString::number(p.gemScore));
    case TableColumn::Tier:
        return tierCell(p, facts);
    case TableColumn::Steering:
        return steeringCell(p, facts);
    case TableColumn::Stale:
        return staleCell(facts.liveStale);
    case TableColumn::Commit:
        return commitCell(p);
    case TableColumn::AiNote:
        return textCell(p.aiNote.value_or(dash), Ink::Secondary);
    case TableColumn::Actions:
        return localActions(p);
    }
    return {};
}

TableCell remoteName(const GitHubRepo& repo)
{
    TableCell cell;
    cell.kind = Kind::Text;
    cell.badges.push_back({QStringLiteral("icloud"), QStringLiteral("Only on GitHub (not cloned)")});
    cell.badges.push_back(visibilityBadge(repo.isPrivate));
    if (repo.isFork)
        cell.badges.push_back({QStringLiteral("arrow.triangle.branch"), QStringLiteral("Fork")});
    if (repo.isArchived)
        cell.badges.push_back({QStringLiteral("archivebox"), QStringLiteral("Archived on GitHub")});
    cell.main = {repo.name, repo.isArchived ? Ink::Tertiary : Ink::Secondary, 12, CellWeight::Medium};
    cell.mainAction = CellAction::RemoteOpen;
    cell.tooltip = repo.url;
    cell.accessible = QStringLiteral("Open ") + repo.slug + QStringLiteral(" on GitHub");
    return cell;
}

// Confidence comes before verdict: an Offen proposal stays in the secondary ink, so red and green
// appear only for an Archive or Keep held with more confidence.
Ink remoteInk(const SteeringEngine::RemoteProposal& proposal)
{
    if (proposal.confidence == SteeringEngine::Confidence::Offen)
        return Ink::Secondary;
    switch (proposal.verdict) {
    case RemoteVerdict::Archive:
        return Ink::Red;
    case RemoteVerdict::Keep:
        return Ink::Green;
    case RemoteVerdict::Open:
        break;
    }
    return Ink::Secondary;
}

// Has no main action, unlike the local steering cell, because the verdict menu exists for local
// projects only.
TableCell remoteSteering(const RowFacts& facts)
{
    if (!facts.remoteProposal)
        return textCell(dash, Ink::Tertiary);
    const SteeringEngine::RemoteProposal& proposal = *facts.remoteProposal;
    const bool open = proposal.confidence == SteeringEngine::Confidence::Offen;
    QString title = SteeringEngine::RemoteProposal::label(proposal.verdict);
    // Marks a leaning that is not settled: an Archive held as Offen gets " ?" after its label. The
    // Open verdict already says so itself and stays as it is.
    if (open && proposal.verdict != RemoteVerdict::Open)
        title += QStringLiteral(" ?");
    TableCell cell;
    cell.kind = Kind::Text;
    // Weight is a second sign of confidence beside the ink: only Klar is semibold.
    cell.main = {title, remoteInk(proposal), 12,
                 proposal.confidence == SteeringEngine::Confidence::Klar ? CellWeight::Semibold : CellWeight::Regular};
    cell.detail = {proposal.reason, Ink::Secondary, 11, CellWeight::Regular};
    cell.tooltip = SteeringEngine::confidenceLabel(proposal.confidence) + QStringLiteral(": ") + proposal.reason;
    return cell;
}

TableCell remoteActions()
{
    TableCell cell;
    cell.kind = Kind::Buttons;
    cell.buttons = {
        {QStringLiteral("globe"), QStringLiteral("Open on GitHub"), CellAction::RemoteOpen},
        {QStringLiteral("arrow.down.circle"), QStringLiteral("Clone (becomes a local project)"),
         CellAction::RemoteClone},
        {QStringLiteral("archivebox"), QStringLiteral("Archive on GitHub (reversible)"), CellAction::RemoteArchive},
        {QStringLiteral("trash"), QStringLiteral("Delete on GitHub (permanent)"), CellAction::RemoteDelete},
    };
    return cell;
}

TableCell remoteCell(const GitHubRepo& repo, const RowFacts& facts, TableColumn column)
{
    switch (column) {
    // Ticking and favorites belong to local projects, so these cells stay Empty and take no click.
    case TableColumn::Select:
    case TableColumn::Fav:
        return {};
    case TableColumn::Name:
        return remoteName(repo);
    case TableColumn::Score:
        return textCell(dash, Ink::Tertiary, 10, CellAlign::Trailing);
    case TableColumn::Tier:
        return textCell(repo.isArchived ? QStringLiteral("Archived") : QStringLiteral("GitHub"), Ink::Tertiary, 10,
                        CellAlign::Center);
    case TableColumn::Stale: {
        TableCell cell = staleCell(facts.remoteStale);
        // staleCell() words its tooltip around the last commit; only its number or dash is wanted
        // here.
        cell.tooltip.clear();
        return cell;
    }
    case TableColumn::Steering:
        return remoteSteering(facts);
    case TableColumn::Commit:
        return textCell(dash, Ink::Tertiary);
    case TableColumn::AiNote:
        // The AI note's column carries the slug instead, which tells repositories of the same name
        // apart.
        return textCell(repo.slug, Ink::Tertiary);
    case TableColumn::Actions:
        return remoteActions();
    }
    return {};
}

} // namespace

// A row holds either a project or a repository. The repository is dereferenced untested, so a row
// without a project must have one.
TableCell cell(const TableRow& row, const RowFacts& facts, TableColumn column)
{
    if (const PriorityProject* project = row.project())
        return localCell(*project, facts, column);
    return remoteCell(*row.repo(), facts, column);
}

// A Merge is titled by its target instead of its label: "→ atlas", or "→ ?" while the target is
// unknown.
QString verdictTitle(Verdict verdict, const std::optional<QString>& mergeInto)
{
    if (verdict == Verdict::Merge)
        return QStringLiteral("→ ") + mergeInto.value_or(QStringLiteral("?"));
    return PortfolioDecision::label(verdict);
}

Ink verdictInk(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Weiter:
        return Ink::Green;
    case Verdict::Park:
        return Ink::Orange;
    case Verdict::Stopp:
        return Ink::Red;
    case Verdict::Merge:
        return Ink::Purple;
    }
    // Reached only by a value outside the four verdicts.
    return Ink::Secondary;
}

// The first match wins: a counting decision hides a due review date, and that hides the proposal's
// confidence.
QString confidenceWord(const SteeringItem& item, const RowFacts& facts)
{
    if (item.decision && facts.decided)
        return QStringLiteral("decided");
    if (facts.reviewDue)
        return QStringLiteral("review date");
    return SteeringEngine::confidenceLabel(item.proposal.confidence).toLower();
}

// Starts from the reasons and puts each further fact in front, so the fact added last is read
// first. Reasons "quiet", twin "atlas", session tool "shell", cost hint "12 €" and a running
// process give "still running · costs 12 € · shell open · new, resembles atlas · quiet".
// Reordering the steps changes what survives when the detail is cut.
QString steeringDetail(const SteeringItem& item, const RowFacts& facts)
{
    const bool decided = item.decision && facts.decided;
    QString text = decided ? item.decision->reason : item.proposal.reasons.join(QStringLiteral(" · "));
    // The goal replaces the text instead of joining it, a decision's reason included. It has to
    // come before the steps below, or it would wipe out what they add.
    if (facts.goalLine)
        text = *facts.goalLine;
    if (facts.twinOf)
        text = QStringLiteral("new, resembles ") + *facts.twinOf + QStringLiteral(" · ") + text;
    if (!facts.sessionTools.isEmpty())
        text = facts.sessionTools.join(QStringLiteral(", ")) + QStringLiteral(" open · ") + text;
    if (facts.costHint) {
        // This one hint is a phrase and not an amount, so it stands without "costs" in front. The
        // comparison is exact: any other wording gets the prefix.
        const bool cloud = *facts.costHint == QStringLiteral("Cloud services");
        text = (cloud ? QStringLiteral("Cloud services") : QStringLiteral("costs ") + *facts.costHint)
            + QStringLiteral(" · ") + text;
    }
    if (facts.stillRunning)
        text = QStringLiteral("still running · ") + text;
    return text;
}

} // namespace tavrin::TableCells
