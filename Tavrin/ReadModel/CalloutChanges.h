#pragma once

// The changes another feature makes to the callouts it reads (the phone's requests, answers and
// orders): placing, retyping, retitling and closing one callout, a question put off or answered,
// a recording's words, a callout another computer holds let go, and the list read again. Each
// change of one callout runs after those called before it and ends once written; false when it
// was not saved or the callout is gone. The callouts feature implements it and the application
// hands it to the feature that changes them.

#include "Tavrin/ReadModel/CalloutInbox.h"
#include "portfolio-library/Callouts/Find.h"
#include "portfolio-library/Callouts/ZurufType.h"

#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <functional>
#include <optional>

namespace tavrin {

class CalloutChanges : public CalloutInbox {
public:
    // Placed, retyped, retitled (a title of only blanks keeps the old one) or archived, with the
    // callout and its place on the status line, or a warning there when the database refused it.
    virtual QCoro::Task<bool> assignZurufToProject(QUuid id, std::optional<QString> project) = 0;
    virtual QCoro::Task<bool> assignZurufToArea(QUuid id, std::optional<QUuid> area) = 0;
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
    // The words of a callout spoken into the watch, transcribed from its recording with the
    // projects' names as vocabulary; absent: it waits for a later pass.
    virtual QCoro::Task<std::optional<QString>> transcribeVoiceMemo(QUuid id, QString audioPath, QDateTime now) = 0;
    // Takes a callout out of the database and the list without a word (another computer holds it).
    virtual QCoro::Task<> forgetCallout(QUuid id) = 0;
    // The list read again from the database.
    virtual QCoro::Task<> reloadCallouts() = 0;

protected:
    CalloutChanges() = default;
    ~CalloutChanges() = default;
    CalloutChanges(const CalloutChanges&) = default;
    CalloutChanges& operator=(const CalloutChanges&) = default;
};

} // namespace tavrin
