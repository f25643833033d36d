#pragma once

// The match keys of a list of routing candidates, derived once so that many texts can be
// routed against the same candidates (the store between two changes of its projects or PARA
// book, the routing bench). Matching gives what ZurufRouter::matchProject gives.

#include "Tavrin/Callouts/ZurufRouter.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

namespace tavrin {

class ZurufRouteIndex final {
public:
    explicit ZurufRouteIndex(std::vector<ZurufRouter::Candidate> candidates);

    const std::vector<ZurufRouter::Candidate>& candidates() const { return m_candidates; }
    // The index of the one candidate the text names, else absent.
    std::optional<qsizetype> match(const QString& text, bool aliasesAnywhere) const;

private:
    using Hits = QHash<QString, std::vector<qsizetype>>;

    // Adds the candidates a key names to `found`; false once more than one was found.
    static bool collect(const Hits& hits, const QString& key, QSet<qsizetype>& found);
    std::optional<qsizetype> pointerPass(const QStringList& tokens) const;
    std::optional<qsizetype> firstWordPass(const QString& text) const;
    std::optional<qsizetype> anywherePass(const QStringList& tokens, bool aliasesAnywhere) const;

    std::vector<ZurufRouter::Candidate> m_candidates;
    Hits m_nameKeys; // squashed names and initials
    Hits m_aliasKeys; // squashed aliases
    Hits m_allKeys;
};

} // namespace tavrin
