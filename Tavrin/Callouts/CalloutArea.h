#pragma once

// A PARA area as the callout clean-up sees it: what the AI may file a callout under when no
// project fits. The callout slice, which keeps the PARA book, hands them to the store.

#include <QString>
#include <QUuid>

namespace tavrin {

struct CalloutArea {
    QUuid id;
    QString name;

    bool operator==(const CalloutArea&) const = default;
};

} // namespace tavrin
