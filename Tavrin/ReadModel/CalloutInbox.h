#pragma once

// The callouts as the other features read and hand them in: the list, the open ones, the Inbox,
// and a new callout from a source or from the clipboard. The callouts feature keeps them and
// fills this part; a reader never reaches its slice.

#include "Tavrin/ReadModel/CalloutDraft.h"
#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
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
    // Prepares, stores and enriches in the background; the new callout's id at once, absent
    // (with the reason on the status line) when nothing was stored.
    virtual std::optional<QUuid> captureZuruf(const CalloutDraft& draft) = 0;
    // The text the application read from the clipboard, captured as a callout.
    virtual QCoro::Task<> captureFromClipboard(QString text) = 0;
    // Calls `changed` after each change of the callouts, as long as `context` lives.
    virtual void watchCallouts(QObject* context, std::function<void()> changed) const = 0;

protected:
    CalloutInbox() = default;
    ~CalloutInbox() = default;
    CalloutInbox(const CalloutInbox&) = default;
    CalloutInbox& operator=(const CalloutInbox&) = default;
};

} // namespace tavrin
