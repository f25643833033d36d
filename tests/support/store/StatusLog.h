#pragma once

// Every status line a store shows while the test watches, in order.

#include "Tavrin/Store/WibbeltStore.h"

#include <QObject>
#include <QStringList>

namespace tavrin::test {

class StatusLog final {
public:
    explicit StatusLog(WibbeltStore& store);
    const QStringList& lines() const { return m_lines; }

private:
    QObject m_context;
    QString m_last;
    QStringList m_lines;
};

} // namespace tavrin::test
