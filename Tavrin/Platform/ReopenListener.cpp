/*
 * Passes each reopen call on to the stored callback and ignores its text argument.
 */
#include "Tavrin/Platform/ReopenListener.h"

namespace tavrin {

ReopenListener::ReopenListener(std::function<void()> onReopen, QObject* parent)
    : QObject(parent), m_onReopen(std::move(onReopen))
{
}

void ReopenListener::reopen(const QString&)
{
    m_onReopen();
}

} // namespace tavrin
