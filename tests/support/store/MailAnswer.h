#pragma once

// Mail's reading in the read model as a test gives it, with no mail slice behind it: each read
// asks `read`. Provided while the object lives.

#include "Tavrin/ReadModel/MailSource.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/Store/WibbeltStore.h"

#include <functional>
#include <utility>

namespace tavrin::test {

class MailAnswer final : public MailSource {
public:
    MailAnswer(WibbeltStore& store, std::function<MailReading()> read) : m_store(store), m_read(std::move(read))
    {
        ProjectReadModel::forOwners(store).provide<MailSource>(this);
    }
    ~MailAnswer()
    {
        if (ProjectReadModel::find<MailSource>(m_store) == this)
            ProjectReadModel::forOwners(m_store).provide<MailSource>(nullptr);
    }
    MailAnswer(const MailAnswer&) = delete;
    MailAnswer& operator=(const MailAnswer&) = delete;

    MailReading mailReading() const override { return m_read(); }

private:
    WibbeltStore& m_store;
    std::function<MailReading()> m_read;
};

} // namespace tavrin::test
