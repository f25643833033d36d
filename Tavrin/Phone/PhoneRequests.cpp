#include "Tavrin/Phone/PhoneRequests.h"

#include "Tavrin/Callouts/ZurufRouter.h"
#include "Tavrin/Phone/PhoneLog.h"
#include "Tavrin/ReadModel/CalloutChanges.h"
#include "common/EnumText.h"
#include "common/Uuid.h"
#include "common/WibbeltLogger.h"

#include <algorithm>

namespace tavrin::PhoneRequests {

namespace {

std::optional<ZurufType> typeOf(const std::optional<QString>& text)
{
    return text ? enumFromString<ZurufType>(*text) : std::nullopt;
}

const Find* held(const CalloutInbox& callouts, const QUuid& id)
{
    const auto found = std::find_if(callouts.finds().begin(), callouts.finds().end(),
                                    [&id](const Find& find) { return find.id == id; });
    return found == callouts.finds().end() ? nullptr : &*found;
}

bool isKnownProject(const CalloutInbox& callouts, const QString& path)
{
    const std::vector<CalloutCandidate> projects = callouts.zurufCandidates();
    return std::any_of(projects.begin(), projects.end(),
                       [&path](const CalloutCandidate& project) { return project.path == path; });
}

std::optional<QUuid> areaNamed(const CalloutInbox& callouts, const QString& name)
{
    for (const ParaBook::Area& area : callouts.para().areas) {
        if (area.name == name)
            return area.id;
    }
    return std::nullopt;
}

void setStatus(CalloutChanges& callouts, const QUuid& id, Find::Status status)
{
    callouts.change(id, [status](Find& find) { find.status = status; });
}

// The pick of a question: true when it placed, retyped or closed the callout.
bool applyChoice(CalloutChanges& callouts, const Find& callout, const QString& choice)
{
    if (choice == brandNew) {
        callouts.setZurufType(callout.id, ZurufType::Neu);
        return true;
    }
    if (choice == forgetIt) {
        callouts.archiveZuruf(callout.id);
        return true;
    }
    for (const RueckfrageOption& option : callouts.rueckfrageProjects(callout)) {
        if (option.label == choice) {
            callouts.assignZurufToProject(callout.id, option.path);
            return true;
        }
    }
    if (const FolderCache* project = callouts.uniqueFolder(choice)) {
        callouts.assignZurufToProject(callout.id, project->path);
        return true;
    }
    if (const std::optional<QUuid> area = areaNamed(callouts, choice)) {
        callouts.assignZurufToArea(callout.id, *area);
        return true;
    }
    WibbeltLogger::write(lcPhone(), QtInfoMsg,
                         QStringLiteral("Callout: question answer “") + choice
                             + QStringLiteral("” no longer fits any project"));
    return false;
}

} // namespace

void apply(CalloutChanges& callouts, const ZurufRequest& request, const QDateTime& now)
{
    const QString& action = request.action;
    const std::optional<ZurufType> type = typeOf(request.type);
    const bool retitles = request.title || type;
    if (action != QLatin1String("edit") && action != QLatin1String("delete") && retitles)
        callouts.editZuruf(request.id, request.title, type);
    if (action == QLatin1String("assign")) {
        if (request.project && isKnownProject(callouts, *request.project))
            callouts.assignZurufToProject(request.id, *request.project);
    } else if (action == QLatin1String("area")) {
        if (const std::optional<QUuid> area = request.area ? areaNamed(callouts, *request.area) : std::nullopt)
            callouts.assignZurufToArea(request.id, *area);
    } else if (action == QLatin1String("answer")) {
        answerRueckfrage(callouts, request, now);
    } else if (action == QLatin1String("discard")) {
        setStatus(callouts, request.id, Find::Status::Archived);
    } else if (action == QLatin1String("done")) {
        setStatus(callouts, request.id, Find::Status::Used);
    } else if (action == QLatin1String("reopen")) {
        setStatus(callouts, request.id, Find::Status::Reviewed);
    } else if (action == QLatin1String("edit") && retitles) {
        callouts.editZuruf(request.id, request.title, type);
    }
}

void answerRueckfrage(CalloutChanges& callouts, const ZurufRequest& request, const QDateTime& now)
{
    const Find* found = held(callouts, request.id);
    if (!found)
        return;
    const Find callout = *found;
    const std::optional<QString> choice = request.project ? request.project : request.area;
    if (choice && *choice != later && applyChoice(callouts, callout, *choice))
        return;
    const QString text = request.text.value_or(QString()).trimmed();
    if (text.isEmpty()) {
        callouts.snoozeRueckfrage(callout.id, now);
        return;
    }
    std::optional<ZurufRouter::Candidate> routed = ZurufRouter::matchProject(text, callouts.zurufCandidates(), false);
    if (!routed)
        routed = ZurufRouter::matchProject(text, callouts.vocabCandidates(), true);
    if (routed) {
        callouts.assignZurufToProject(callout.id, routed->path);
        return;
    }
    callouts.noteAnswer(callout.id, text);
    callouts.snoozeRueckfrage(callout.id, now);
}

std::vector<Rueckfrage> rueckfragen(const CalloutInbox& callouts, const QSet<QUuid>& cardIds, const QDateTime& now)
{
    std::vector<Rueckfrage> questions;
    const QMap<QString, QDateTime>& snoozed = callouts.para().snoozed;
    for (const Find& find : callouts.eingangZurufe()) {
        if (questions.size() == maxQuestions)
            break;
        if (!find.title || cardIds.contains(find.id))
            continue;
        const auto quiet = snoozed.constFind(uuids::toText(find.id));
        if (quiet != snoozed.constEnd() && *quiet > now)
            continue;
        questions.push_back(callouts.rueckfrage(find));
    }
    return questions;
}

} // namespace tavrin::PhoneRequests
