/*
 * Logs a status only when it differs from the one before, starting from the line shown at
 * construction.
 */
#include "tests/support/store/StatusLog.h"

namespace tavrin::test {

StatusLog::StatusLog(WibbeltStore& store) : m_last(store.state().statusLine())
{
    // With `m_context` as receiver, the connection ends with the log, whose `this` the lambda
    // uses.
    QObject::connect(&store, &WibbeltStore::changed, &m_context, [this, &store] {
        const QString status = store.state().statusLine();
        if (status != m_last)
            m_lines << status;
        m_last = status;
    });
}

} // namespace tavrin::test
