// The help's search over a generated register of 2,000 features: each question scored against
// every feature's name, keywords, situations and benefit and the best eight kept, as the
// compass does on every keystroke; against a plain substring scan over the same folded words
// (every feature whose text holds each question word), in this process as well. The scan
// finds every feature the search finds (a prefix is a substring), which is checked.

#include "PelorKit/PelorLibrary.h"
#include "PelorKit/PelorText.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using namespace tavrin;

namespace {

const int featureCount = tavrin::bench::sized(2000, 100);

// The questions in main lean on these words: "STRASSE" can only be answered through "Straße", and
// "cafe" through "café". Taking out a word that a question needs leaves it without a result, which
// ends the benchmark.
const QStringList vocabulary{
    u"disk"_qs,      u"storage"_qs,  u"server"_qs, u"running"_qs,  u"limit"_qs,        u"quota"_qs,   u"mail"_qs,
    u"inbox"_qs,     u"Straße"_qs,   u"café"_qs,   u"agent"_qs,    u"permission"_qs,   u"cleanup"_qs, u"docker"_qs,
    u"simulator"_qs, u"calendar"_qs, u"goal"_qs,   u"deadline"_qs, u"token"_qs,        u"usage"_qs,   u"report"_qs,
    u"weekly"_qs,    u"callout"_qs,  u"watch"_qs,  u"phone"_qs,    u"node_modules"_qs, u"build"_qs,   u"leftovers"_qs};

// Wraps around the 28 words, so word(30) is word(2), "server". The index must not be negative,
// since at() accepts none.
QString word(int i)
{
    return vocabulary.at(i % vocabulary.size());
}

// Uses no random numbers, so each run searches the same register. Features 28 apart share all
// their words and differ in number, which gives the search many near-equal candidates to rank.
QByteArray generatedRegister()
{
    QJsonArray features;
    for (int i = 0; i < featureCount; ++i) {
        // As 28 is a multiple of 7, the second word takes just four values: "running", "agent",
        // "deadline" and "phone". Feature 1 becomes "storage agent Tool 1"; the number keeps the
        // names distinct.
        const QString name = QStringLiteral("%1 %2 Tool %3").arg(word(i), word(i * 7 + 3)).arg(i);
        features.append(QJsonObject{
            {u"id"_qs, QStringLiteral("f%1").arg(i)},
            {u"name"_qs, name},
            {u"area"_qs, QStringLiteral("a%1").arg(i % 6)},
            {u"benefit"_qs,
             QStringLiteral("Keeps your %1 and %2 in order, so that the %3 never gets in the way of "
                            "what you do with %4 today.")
                 .arg(word(i + 1), word(i + 5), word(i + 11), word(i + 17))},
            {u"when"_qs,
             QJsonArray{QStringLiteral("The %1 is almost full").arg(word(i + 2)),
                        QStringLiteral("You want fewer %1").arg(word(i + 9))}},
            {u"keywords"_qs,
             QJsonArray{word(i), QStringLiteral("%1 full").arg(word(i + 4)), word(i + 13),
                        QStringLiteral("%1 %2").arg(word(i + 6), word(i + 19)), word(i + 23)}},
            {u"location"_qs, QJsonObject{{u"route"_qs, u"main"_qs}, {u"path"_qs, name}}},
            {u"proof"_qs, QJsonObject{}},
            {u"claims"_qs, QJsonArray{u"It works."_qs}},
            {u"status"_qs, u"confirmed"_qs},
            {u"since"_qs, u"1.0.0"_qs},
        });
    }
    const QJsonObject document{
        {u"schema_version"_qs, 0},
        {u"app"_qs, QJsonObject{{u"id"_qs, u"bench"_qs}, {u"name"_qs, u"Bench"_qs}, {u"version"_qs, u"2.0.0"_qs}}},
        {u"areas"_qs, QJsonArray{}},
        {u"features"_qs, features},
    };
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// The peer's side: one folded text per feature, every question word looked for as a substring.
std::vector<QString> foldedTexts(const PelorLibrary& library)
{
    // Entry i must belong to library.features()[i], because substringScan takes the id from there
    // by index. The fields joined here must cover those the search matches, or main's check would
    // reject a correct result.
    std::vector<QString> texts;
    for (const auto& feature : library.features()) {
        QStringList parts{feature.name, feature.benefit};
        parts += feature.keywords;
        // The situations are optional; a feature without them adds nothing.
        parts += feature.when.value_or(QStringList());
        // The space keeps the last word of one field from running into the first of the next and
        // making a false match.
        texts.push_back(PelorText::fold(parts.join(u' ')));
    }
    return texts;
}

QSet<QString> substringScan(const PelorLibrary& library, const std::vector<QString>& texts, const QString& question)
{
    const QStringList words = PelorText::words(question);
    QSet<QString> found;
    for (size_t i = 0; i < texts.size(); ++i) {
        for (const QString& w : words) {
            // Words of one character are skipped, so a question made up of only those finds
            // nothing. "stor" is found inside "storage".
            if (w.size() >= 2 && texts[i].contains(w)) {
                found.insert(library.features()[i].id);
                // One matching word is enough to take the feature in, so the remaining words need
                // no look.
                break;
            }
        }
    }
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(QStringLiteral("help search: %1 features, best 8 of each question; peer: a substring scan over "
                                 "the same folded texts, in this process (it neither scores nor sorts)")
                      .arg(featureCount));
    const QByteArray document = generatedRegister();
    // Lives outside the timed lambda so that the last library built remains for the queries. The
    // reference below is taken after the last emplace, as another one would destroy the object it
    // points to.
    std::optional<PelorLibrary> built;
    const double creation = bench::timeBest(3, [&] { built.emplace(document, std::vector<QByteArray>()); });
    const PelorLibrary& library = *built;
    std::printf("library built (register decoded and folded once) in %.1f ms\n", creation * 1000);
    // Folded before any timing: the library has its folding behind it too, so neither side pays
    // for it per query.
    const std::vector<QString> texts = foldedTexts(library);

    const QStringList questions{u"disk full"_qs,
                                u"server still running"_qs,
                                u"stor"_qs,
                                u"STRASSE"_qs,
                                u"agent permission"_qs,
                                u"node modules leftovers"_qs,
                                u"what is my quota"_qs,
                                u"cafe"_qs};
    // Checks the results before the timing. The comparison goes one way, since the search stops at
    // eight features while the scan returns every match.
    for (const QString& question : questions) {
        const auto ours = library.search(question, 8);
        const QSet<QString> scanned = substringScan(library, texts, question);
        if (ours.empty())
            bench::fail(QStringLiteral("no result for “%1”").arg(question));
        for (const auto& feature : ours)
            if (!scanned.contains(feature.id))
                bench::fail(QStringLiteral("“%1” found %2, which the scan does not").arg(question, feature.id));
    }
    // One timed pass asks all eight questions, and the division gives the mean: a pass of 16 ms
    // counts as 2 ms per query.
    const double system = bench::timeBest(20,
                                          [&] {
                                              for (const QString& question : questions)
                                                  library.search(question, 8);
                                          })
        / double(questions.size());
    // Splitting the question into words and filling the result set are part of the scan's time.
    const double peer = bench::timeBest(20,
                                        [&] {
                                            for (const QString& question : questions)
                                                substringScan(library, texts, question);
                                        })
        / double(questions.size());
    bench::report(QStringLiteral("help search per query"), system, peer, QStringLiteral("substring scan"),
                  bench::Aim::reference(QStringLiteral("under 5 ms per query")));
    return 0;
}
