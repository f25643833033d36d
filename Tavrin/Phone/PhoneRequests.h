#pragma once

// What the phone's requests do to the callouts held here, and the follow-up questions the phone
// asks about Inbox callouts that fit no project. Every change goes onto the callouts' lane and
// runs after those queued before it: the functions return before any has run. A request about
// a callout this computer does not hold, an unknown action, project, area or type changes nothing.

#include "Tavrin/Phone/ZurufRequest.h"
#include "Tavrin/ReadModel/Rueckfrage.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QUuid>

#include <vector>

namespace tavrin {
class CalloutRequests;

} // namespace tavrin

namespace tavrin::PhoneRequests {

// The answers every question offers after its projects, recognised exactly as written.
inline const QString brandNew = QStringLiteral("Brand New");
inline const QString later = QStringLiteral("Later");
inline const QString forgetIt = QStringLiteral("Forget It");
constexpr std::size_t maxQuestions = 10;

// "assign", "area", "answer", "discard", "done", "reopen", "edit"; a title or type the request
// carries is taken first for every action but "edit" and "delete" (a deletion is the exchange's).
void apply(CalloutRequests& callouts, const ZurufRequest& request, const QDateTime& now);
// The pick for a question (the request's project, else its area), then its free text; a question
// answered with neither, or whose text finds no project, is put off for a day.
void answerRueckfrage(CalloutRequests& callouts, const ZurufRequest& request, const QDateTime& now);
// At most ten questions, newest first: Inbox callouts with a title, not carrying a card of
// `cardIds`, not put off past `now`.
std::vector<Rueckfrage> rueckfragen(const CalloutRequests& callouts, const QSet<QUuid>& cardIds, const QDateTime& now);

} // namespace tavrin::PhoneRequests
