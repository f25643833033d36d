/*
 * Turns what the phone asks for into changes queued on the callouts, and picks the questions it
 * should ask back. apply() takes a new title or type first, then does the one thing the action
 * names; an answer goes on to answerRueckfrage(), which tries the picked choice, then the free
 * text, and otherwise puts the question off. Reading happens at once and changing later, so a
 * decision made here rests on the callouts as they stood before the queued changes.
 */
#include "Tavrin/Phone/PhoneRequests.h"

#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Phone/PhoneLog.h"
#include "common/EnumText.h"
#include "common/Uuid.h"
#include "common/WibbeltLogger.h"

#include <algorithm>

namespace tavrin::PhoneRequests {

namespace {

// A type that is missing and one that cannot be read come out alike as none, so an unknown type
// does not count as a retitling in apply().
std::optional<ZurufType> typeOf(const std::optional<QString>& text)
{
    return text ? enumFromString<ZurufType>(*text) : std::nullopt;
}

const Find* held(const CalloutRequests& callouts, const QUuid& id)
{
    // The result points into the list itself and holds only until the list changes;
    // answerRueckfrage() therefore copies the callout before it queues anything.
    const auto found = std::find_if(callouts.reading().list().finds().begin(), callouts.reading().list().finds().end(),
                                    [&id](const Find& find) { return find.id == id; });
    return found == callouts.reading().list().finds().end() ? nullptr : &*found;
}

bool isKnownProject(const CalloutRequests& callouts, const QString& path)
{
    const std::vector<CalloutCandidate> projects = callouts.reading().routing().zurufCandidates();
    return std::any_of(projects.begin(), projects.end(),
                       [&path](const CalloutCandidate& project) { return project.path == path; });
}

std::optional<QUuid> areaNamed(const CalloutRequests& callouts, const QString& name)
{
    for (const ParaBook::Area& area : callouts.reading().para().book().areas) {
        if (area.name == name)
            return area.id;
    }
    return std::nullopt;
}

void setStatus(CalloutRequests& callouts, const QUuid& id, Find::Status status)
{
    callouts.changes().change(id, [status](Find& find) { find.status = status; });
}

// The pick of a question: true when it placed, retyped or closed the callout.
bool applyChoice(CalloutRequests& callouts, const Find& callout, const QString& choice)
{
    // The fixed answers are compared before any project, so a project called “Forget It” cannot be
    // picked by name.
    if (choice == brandNew) {
        callouts.changes().setZurufType(callout.id, ZurufType::Neu);
        return true;
    }
    if (choice == forgetIt) {
        callouts.changes().archiveZuruf(callout.id);
        return true;
    }
    // The labels offered with the question come first, then a folder name that fits, then an area.
    // An area sharing its name with a project is thus reached only when neither project step
    // matches.
    for (const RueckfrageOption& option : callouts.reading().routing().rueckfrageProjects(callout)) {
        if (option.label == choice) {
            callouts.changes().assignCalloutToProject(callout.id, option.path);
            return true;
        }
    }
    if (const FolderCache* project = callouts.reading().routing().uniqueFolder(choice)) {
        callouts.changes().assignCalloutToProject(callout.id, project->path);
        return true;
    }
    if (const std::optional<QUuid> area = areaNamed(callouts, choice)) {
        callouts.changes().assignCalloutToArea(callout.id, *area);
        return true;
    }
    WibbeltLogger::write(lcPhone(), QtInfoMsg,
                         QStringLiteral("Callout: question answer “") + choice
                             + QStringLiteral("” no longer fits any project"));
    return false;
}

} // namespace

void apply(CalloutRequests& callouts, const ZurufRequest& request, const QDateTime& now)
{
    const QString& action = request.action;
    const std::optional<ZurufType> type = typeOf(request.type);
    const bool retitles = request.title || type;
    // Queued ahead of the action's own change, so both reach the callout in that order; “edit”
    // does the same in its own branch below, and “delete” leaves the texts alone.
    if (action != QLatin1String("edit") && action != QLatin1String("delete") && retitles)
        callouts.changes().editZuruf(request.id, request.title, type);
    if (action == QLatin1String("assign")) {
        if (request.project && isKnownProject(callouts, *request.project))
            callouts.changes().assignCalloutToProject(request.id, *request.project);
    } else if (action == QLatin1String("area")) {
        if (const std::optional<QUuid> area = request.area ? areaNamed(callouts, *request.area) : std::nullopt)
            callouts.changes().assignCalloutToArea(request.id, *area);
    } else if (action == QLatin1String("answer")) {
        answerRueckfrage(callouts, request, now);
    } else if (action == QLatin1String("discard")) {
        setStatus(callouts, request.id, Find::Status::Archived);
    } else if (action == QLatin1String("done")) {
        setStatus(callouts, request.id, Find::Status::Used);
    } else if (action == QLatin1String("reopen")) {
        setStatus(callouts, request.id, Find::Status::Reviewed);
    } else if (action == QLatin1String("edit") && retitles) {
        callouts.changes().editZuruf(request.id, request.title, type);
    }
}

void answerRueckfrage(CalloutRequests& callouts, const ZurufRequest& request, const QDateTime& now)
{
    const Find* found = held(callouts, request.id);
    if (!found)
        return;
    const Find callout = *found;
    const std::optional<QString> choice = request.project ? request.project : request.area;
    // “Later” skips the pick but not the text: “Later” with no text puts the question off, “Later”
    // with a text still looks for a project in it.
    if (choice && *choice != later && applyChoice(callouts, callout, *choice))
        return;
    const QString text = request.text.value_or(QString()).trimmed();
    if (text.isEmpty()) {
        callouts.changes().snoozeRueckfrage(callout.id, now);
        return;
    }
    // Candidates from the project list are tried before those from the vocabulary, so the second
    // search runs only when the first finds nothing.
    std::optional<ZurufRouter::Candidate> routed = ZurufRouter::matchProject(
        text, callouts.reading().routing().zurufCandidates(), false);
    if (!routed)
        routed = ZurufRouter::matchProject(text, callouts.reading().routing().vocabCandidates(), true);
    if (routed) {
        callouts.changes().assignCalloutToProject(callout.id, routed->path);
        return;
    }
    callouts.changes().noteAnswer(callout.id, text);
    callouts.changes().snoozeRueckfrage(callout.id, now);
}

std::vector<Rueckfrage> rueckfragen(const CalloutRequests& callouts, const QSet<QUuid>& cardIds, const QDateTime& now)
{
    std::vector<Rueckfrage> questions;
    const QMap<QString, QDateTime>& snoozed = callouts.reading().para().book().snoozed;
    for (const Find& find : callouts.reading().list().eingangZurufe()) {
        // Counts the questions kept, not the callouts looked at, so skipped ones do not use up the
        // ten.
        if (questions.size() == maxQuestions)
            break;
        if (!find.title || cardIds.contains(find.id))
            continue;
        const auto quiet = snoozed.constFind(uuids::toText(find.id));
        // A question put off until 10:00 is held back at 9:59 and asked again at 10:00 exactly.
        if (quiet != snoozed.constEnd() && *quiet > now)
            continue;
        questions.push_back(callouts.reading().routing().rueckfrage(find));
    }
    return questions;
}

} // namespace tavrin::PhoneRequests
