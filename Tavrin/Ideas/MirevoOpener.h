#pragma once

// The idea sending as the project menu reaches it through the read model: opening a project's
// sender on the tool page.

#include "Tavrin/ReadModel/IdeaSender.h"

namespace tavrin {

class MirevoSenders;

class MirevoOpener final : public IdeaSender {
public:
    explicit MirevoOpener(MirevoSenders& senders) : m_senders(senders) {}

    void openSender(const QUuid& project) const override;

private:
    MirevoSenders& m_senders;
};

} // namespace tavrin
