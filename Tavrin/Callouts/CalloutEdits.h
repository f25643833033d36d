#pragma once

// The edits part of the callouts' slice: one callout placed, retyped, retitled, closed or opened
// again, any change of it, a follow-up answer noted, its question put off, and a callout another
// computer holds let go. Each ends once written, with the callout and its place on the status
// line, or a warning there when the database refused it; false when not saved or the callout is
// gone. Owned by the slice (CalloutStore), whose callout actions run them in order.

#include "Tavrin/Callouts/CalloutChanges.h"

namespace tavrin {

class CalloutStore;

class CalloutEdits final : public CalloutChanges {
public:
    explicit CalloutEdits(CalloutStore& callouts);
    CalloutEdits(const CalloutEdits&) = delete;
    CalloutEdits& operator=(const CalloutEdits&) = delete;

    QCoro::Task<bool> assignCalloutToProject(QUuid id, std::optional<QString> project) override;
    QCoro::Task<bool> assignCalloutToArea(QUuid id, std::optional<QUuid> area) override;
    QCoro::Task<bool> setZurufType(QUuid id, ZurufType type) override;
    // A title of only blanks keeps the old title; the type still applies.
    QCoro::Task<bool> editZuruf(QUuid id, std::optional<QString> title, std::optional<ZurufType> type) override;
    QCoro::Task<bool> archiveZuruf(QUuid id) override;
    QCoro::Task<bool> reopenZuruf(QUuid id);
    QCoro::Task<bool> change(QUuid id, std::function<void(Find&)> edit) override;
    QCoro::Task<bool> changeQuietly(QUuid id, std::function<void(Find&)> edit) override;
    QCoro::Task<bool> noteAnswer(QUuid id, QString answer) override;
    void snoozeRueckfrage(const QUuid& id, const QDateTime& now) override;
    QCoro::Task<> forgetCallout(QUuid id) override;

private:
    CalloutStore& m_callouts;
};

} // namespace tavrin
