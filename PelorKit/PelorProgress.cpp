#include "PelorKit/PelorProgress.h"

#include "PelorKit/PelorLog.h"
#include "common/GuardedWriteError.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

namespace tavrin {

namespace {

// A list of texts, or nothing at all: one element of another type spoils the whole list.
QSet<QString> idsOf(const QJsonValue& value)
{
    if (!value.isArray())
        return {};
    QSet<QString> ids;
    for (const QJsonValue& element : value.toArray()) {
        if (!element.isString())
            return {};
        ids.insert(element.toString());
    }
    return ids;
}

} // namespace

PelorProgress::PelorProgress(Defaults defaults, QObject* parent)
    : QObject(parent), m_defaults(std::move(defaults)), m_viewState(m_defaults.viewState())
{
    m_discovered = idsOf(m_defaults.viewStateValue(discoveredKey));
    m_dismissedHints = idsOf(m_defaults.value(dismissedKey));
    const QJsonValue ranks = m_defaults.value(ranksKey);
    m_showRanks = ranks.isBool() ? ranks.toBool() : true;
}

void PelorProgress::markDiscovered(const QString& feature)
{
    if (m_discovered.contains(feature))
        return;
    m_discovered.insert(feature);
    Q_EMIT discoveredChanged();
    store(m_viewState, discoveredKey, m_discovered);
}

void PelorProgress::dismissHint(const QString& feature)
{
    m_dismissedHints.insert(feature);
    Q_EMIT dismissedHintsChanged();
    store(m_defaults, dismissedKey, m_dismissedHints);
}

void PelorProgress::setShowRanks(bool show)
{
    const bool changed = show != m_showRanks;
    m_showRanks = show;
    if (changed)
        Q_EMIT showRanksChanged();
    write(m_defaults, ranksKey, show);
}

void PelorProgress::setDiscovered(QSet<QString> discovered)
{
    m_discovered = std::move(discovered);
    Q_EMIT discoveredChanged();
}

void PelorProgress::setDismissedHints(QSet<QString> dismissed)
{
    m_dismissedHints = std::move(dismissed);
    Q_EMIT dismissedHintsChanged();
}

void PelorProgress::store(Defaults& domain, const QString& key, const QSet<QString>& ids)
{
    QStringList sorted(ids.begin(), ids.end());
    std::sort(sorted.begin(), sorted.end());
    write(domain, key, QJsonArray::fromStringList(sorted));
}

// What the user found stays in memory for this run when the defaults cannot take it; a click in
// the help must never end the program over a lock it could not take.
void PelorProgress::write(Defaults& domain, const QString& key, const QJsonValue& value)
{
    try {
        domain.setValue(key, value);
    } catch (const GuardedWriteError& error) {
        qCWarning(lcPelor).noquote() << QStringLiteral("Help progress not stored (") + QString::fromUtf8(error.what())
                + QStringLiteral(")");
    }
}

} // namespace tavrin
