/*
 * Finds the element that a wanted text names. best() asks score() how closely each candidate's
 * names fit, where lower is closer, and ranks the fits by score, then by whether the tag is
 * actionable, then by area. Both sides are normalised before comparing.
 */
#include "QuillonKit/Live/QVNTextMatch.h"

#include <tuple>

namespace tavrin::quillon {

QString QVNMatchable::display() const
{
    for (const QString& name : names) {
        if (!name.isEmpty())
            return name;
    }
    return {};
}

namespace textMatch {

QString normalized(const QString& text)
{
    QString plain = text;
    // Removed before lowering the case, so only this exact spelling goes: "Home (selected)"
    // becomes "home".
    plain.remove(QStringLiteral(" (selected)"));
    return plain.toLower().simplified();
}

QString loose(const QString& text)
{
    QString form = normalized(text);
    form.replace(u'l', u'i');
    form.replace(u'0', u'o');
    return form;
}

bool isActionable(const QString& tag)
{
    return tag != u"text" && tag != u"image" && tag != u"header";
}

std::optional<int> score(const QString& wanted, const QStringList& names, Reading reading)
{
    const QString q = normalized(wanted);
    std::optional<int> lowest;
    for (const QString& name : names) {
        const QString n = normalized(name);
        if (n.isEmpty())
            continue;
        std::optional<int> own;
        if (n == q)
            own = 0;
        else if (n.contains(q))
            own = 1;
        else if (reading == Reading::partOfText && n.size() >= 3 && q.contains(n))
            own = 2;
        if (own && (!lowest || *own < *lowest))
            lowest = own;
    }
    if (lowest)
        return lowest;
    // Reached only when no single name fitted: under wholeText the names "Volume" and "80" match
    // "Volume: 80" here.
    if (names.size() > 1 && normalized(names.at(0) + QStringLiteral(": ") + names.at(1)) == q)
        return 0;
    const QString wantedLoose = loose(wanted);
    if (!wantedLoose.isEmpty()) {
        for (const QString& name : names) {
            if (loose(name) == wantedLoose)
                return 3;
        }
    }
    return std::nullopt;
}

std::optional<qsizetype> best(const QString& wanted, const QList<QVNMatchable>& candidates, Reading reading)
{
    // Every name contains the empty text, so without this check score() would give 1 to any
    // candidate with a name.
    if (normalized(wanted).isEmpty())
        return std::nullopt;
    std::optional<qsizetype> chosen;
    std::tuple<int, int, double> chosenRank;
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        const QVNMatchable& candidate = candidates.at(index);
        const std::optional<int> fit = score(wanted, candidate.names, reading);
        if (!fit)
            continue;
        // Compared from left to right: a plain text that fits exactly, (0, 1, area), beats a
        // button that merely contains the wanted text, (1, 0, area).
        const std::tuple<int, int, double> rank{*fit, isActionable(candidate.tag) ? 0 : 1,
                                                candidate.frame.width() * candidate.frame.height()};
        // The strict comparison leaves the earlier candidate in place on a full tie.
        if (!chosen || rank < chosenRank) {
            chosen = index;
            chosenRank = rank;
        }
    }
    return chosen;
}

} // namespace textMatch

} // namespace tavrin::quillon
