#pragma once

// The read side of the help: one feature register with its release logs, and the questions the
// help asks of them: a search in the user's own words, the features of an area or of a place of
// the application, the releases that have shipped. Built once, never changed, no input or output;
// its calls may run on any thread.

#include "PelorKit/PelorRegister.h"
#include "PelorKit/PelorRelease.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin {

class PelorLibrary final {
public:
    using Feature = PelorRegister::Feature;

    // How a text of the register reads on this system (a place or a shortcut named the way the
    // desktop names it). The register is worded once with it, so that what the user reads is
    // also what the search finds.
    using Wording = std::function<QString(const QString&)>;

    // Throws json::DecodeError for the register or the first release log that cannot be read.
    PelorLibrary(const QByteArray& featuresJson, const std::vector<QByteArray>& releasesJson,
                 const Wording& wording = {});

    const PelorRegister& registerDocument() const { return m_register; }
    // Newest version first; logs of one version in the order given.
    const std::vector<PelorRelease>& releases() const { return m_releases; }
    const std::vector<Feature>& features() const { return m_register.features; }

    // At most `limit` features, best first; the empty list for a question without a word of two
    // characters or more.
    std::vector<Feature> search(const QString& question, qsizetype limit) const;
    // Each feature's score for the question, in register order (0: no match); what the search
    // ranks and cuts.
    std::vector<int> scores(const QString& question) const;
    static QStringList words(const QString& text);
    std::vector<Feature> features(const QString& area) const;
    std::optional<Feature> feature(const QString& id) const;
    // The features registered for the place, the most specific registration only.
    std::vector<Feature> features(const QString& route, const QMap<QString, QString>& params) const;
    // The logs not later than the register's application version, newest first.
    std::vector<PelorRelease> shippedReleases() const;
    // Exactly when its "since" is the application version's text.
    bool isNew(const Feature& feature) const;

private:
    // A feature's folded words, sorted and without duplicates, so that a question word finds
    // its equals and the words it begins by one binary search. The register never changes, so
    // they are folded once instead of on every keystroke.
    struct Words {
        std::vector<QString> name;
        std::vector<QString> keywords;
        std::vector<QString> situations;
        std::vector<QString> benefit;
        QSet<QString> foldedKeywords;
        QList<uint> nameKey; // the name's order among equal scores
    };

    PelorRegister m_register;
    std::vector<PelorRelease> m_releases;
    std::shared_ptr<const std::vector<Words>> m_words;
};

} // namespace tavrin
