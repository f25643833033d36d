#pragma once

// The changes another feature makes to callouts it reads (the phone's requests, answers and
// orders): placing, retyping, retitling and closing one callout, a question put off or answered,
// and a callout another computer holds let go. Each change of one callout runs after those
// called before it and ends once written; false when it was not saved or the callout is gone.

#include "portfolio-library/Callouts/Find.h"
#include "portfolio-library/Callouts/ZurufType.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrin {

class CalloutChanges {
public:
    // Placed, retyped, retitled (a title of only blanks keeps the old one) or archived, with the
    // callout and its place on the status line, or a warning there when the database refused it.
    virtual QCoro::Task<bool> assignCalloutToProject(QUuid id, std::optional<QString> project) = 0;
    virtual QCoro::Task<bool> assignCalloutToArea(QUuid id, std::optional<QUuid> area) = 0;
    virtual QCoro::Task<bool> setZurufType(QUuid id, ZurufType type) = 0;
    virtual QCoro::Task<bool> editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type) = 0;
    virtual QCoro::Task<bool> archiveZuruf(QUuid id) = 0;
    // Any change of one callout, reported like the edits above; `edit` runs on a worker and
    // touches the callout and its own captures only.
    virtual QCoro::Task<bool> change(QUuid id, std::function<void(Find&)> edit) = 0;
    // The same without a word on the status line (a failed write is still reported).
    virtual QCoro::Task<bool> changeQuietly(QUuid id, std::function<void(Find&)> edit) = 0;
    // The free-text answer to a follow-up question as the callout's first line, replacing an
    // earlier answer; reported like the edits above.
    virtual QCoro::Task<bool> noteAnswer(QUuid id, QString answer) = 0;
    // The follow-up question about the callout stays quiet for a day.
    virtual void snoozeRueckfrage(const QUuid& id, const QDateTime& now) = 0;
    // Takes a callout out of the database and the list without a word (another computer holds it).
    virtual QCoro::Task<> forgetCallout(QUuid id) = 0;

protected:
    CalloutChanges() = default;
    ~CalloutChanges() = default;
    CalloutChanges(const CalloutChanges&) = default;
    CalloutChanges& operator=(const CalloutChanges&) = default;
};

} // namespace tavrin
