#pragma once

// What the user has found of the application: the discovered features, the dismissed hints and
// whether the help shows ranks, kept in a defaults domain so that they outlast the program.
// The discoveries come with every place opened, whoever opened it: they are view state, kept in
// the domain's view state (read from the domain itself while that has none, as earlier versions
// kept them there); the hints dismissed and the ranks are the user's choices, kept as settings.
// Only ever adds: nothing here forgets a discovery or a dismissal.

#include "common/Defaults.h"

#include <QObject>
#include <QSet>
#include <QString>

namespace tavrin {

class PelorProgress final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PelorProgress)

public:
    static inline const QString discoveredKey = QStringLiteral("pelor.discovered");
    static inline const QString dismissedKey = QStringLiteral("pelor.hintsDismissed");
    static inline const QString ranksKey = QStringLiteral("pelor.showRanks");

    // Reads the three keys; writes nothing.
    explicit PelorProgress(Defaults defaults, QObject* parent = nullptr);

    const QSet<QString>& discovered() const { return m_discovered; }
    const QSet<QString>& dismissedHints() const { return m_dismissedHints; }
    bool showRanks() const { return m_showRanks; }
    bool isDiscovered(const QString& feature) const { return m_discovered.contains(feature); }

    // Stored at once; a feature found before changes nothing and tells nobody.
    void markDiscovered(const QString& feature);
    // Stored and told on every call, also for a hint dismissed before.
    void dismissHint(const QString& feature);
    // Stored on every call; told only when it changes.
    void setShowRanks(bool show);
    // In memory only: what a caller sets here is not stored.
    void setDiscovered(QSet<QString> discovered);
    void setDismissedHints(QSet<QString> dismissed);

Q_SIGNALS:
    void discoveredChanged();
    void dismissedHintsChanged();
    void showRanksChanged();

private:
    static void store(Defaults& domain, const QString& key, const QSet<QString>& ids);
    static void write(Defaults& domain, const QString& key, const QJsonValue& value);

    QSet<QString> m_discovered;
    QSet<QString> m_dismissedHints;
    bool m_showRanks = true;
    Defaults m_defaults;
    Defaults m_viewState;
};

} // namespace tavrin
