#pragma once

// How the project menu opens a project's idea sender on its tool page without naming the idea
// sending: the idea sending provides it when it registers.

#include <QUuid>

namespace tavrin {

class WibbeltStore;

class IdeaSender {
public:
    virtual void openSender(const QUuid& project) const = 0;

protected:
    IdeaSender() = default;
    ~IdeaSender() = default;
    IdeaSender(const IdeaSender&) = default;
    IdeaSender& operator=(const IdeaSender&) = default;
};

// Opens the project's idea sender; false while no idea sending is attached.
bool openIdeaSender(const WibbeltStore& store, const QUuid& project);

} // namespace tavrin
