// The capability search over 20,000 capabilities: one question scored against every entry of
// the index and the best eight kept, as the knowledge page's search field does on a worker;
// against the textbook loop compiled here doing the same cosine scoring over the same vectors
// (each length computed afresh, every score sorted), timed in this process on the same clock.
// Both hit lists are checked to agree. The index's search layout is made once, outside the
// timing, as the knowledge store makes it with every rebuild of the index.

#include "Tavrin/AI/Embedder.h"
#include "Tavrin/Knowledge/CapabilitySearch.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdio>

using namespace tavrin;

namespace {

const int capabilityCount = tavrin::bench::sized(20000, 5000);

const QStringList topics{u"logging"_qs,    u"release"_qs,   u"oauth"_qs,    u"docker"_qs,     u"sqlite"_qs,
                         u"thumbnails"_qs, u"websocket"_qs, u"payments"_qs, u"search"_qs,     u"caching"_qs,
                         u"metrics"_qs,    u"backup"_qs,    u"i18n"_qs,     u"pdf export"_qs, u"rate limiting"_qs};

std::vector<IndexedCapability> index()
{
    std::vector<IndexedCapability> entries;
    entries.reserve(capabilityCount);
    for (int i = 0; i < capabilityCount; ++i) {
        const QString topic = topics[i % topics.size()];
        const QString text =
            QStringLiteral("%1 setup %2 · how project %3 solves %1 with module %2 · %1").arg(topic).arg(i).arg(i / 7);
        std::optional<std::vector<float>> vector = Embedder::embed(text);
        if (!vector)
            bench::fail(QStringLiteral("a capability did not embed"));
        const float length = capabilitySearch::vectorLength(*vector);
        entries.push_back(
            {QUuid::createUuid(), QString::number(i), QString::number(i), {text, {}, {}}, *vector, length});
    }
    return entries;
}

// The cosine of the question with every entry, lengths computed afresh, the best eight by a
// full sort: the entries' projects.
QStringList peerSearch(const std::vector<IndexedCapability>& entries, const std::vector<float>& query)
{
    const auto length = [](const std::vector<float>& v) {
        double sum = 0;
        for (const float value : v)
            sum += double(value) * double(value);
        return std::sqrt(sum);
    };
    const double queryLength = length(query);
    std::vector<std::pair<double, std::size_t>> scored;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<float>& e = entries[i].embedding;
        double dot = 0;
        for (std::size_t k = 0; k < e.size() && k < query.size(); ++k)
            dot += double(query[k]) * double(e[k]);
        const double norm = queryLength * length(e);
        const double cosine = norm > 0 ? dot / norm : 0;
        if (cosine >= double(capabilitySearch::minScore))
            scored.emplace_back(-cosine, i);
    }
    std::sort(scored.begin(), scored.end());
    QStringList projects;
    for (std::size_t k = 0; k < scored.size() && k < 8; ++k)
        projects << entries[scored[k].second].projectName;
    return projects;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(QStringLiteral("capability search: one question against %1 capabilities, the best 8 kept; "
                                 "peer: the textbook cosine loop compiled in this program over the same vectors, "
                                 "same clock")
                      .arg(capabilityCount));
    const std::vector<IndexedCapability> entries = index();
    const CapabilityMatrix matrix(entries);
    const std::vector<float> query = *Embedder::embed(QStringLiteral("rate limiting setup for the api"));
    const std::vector<CapabilityHit> hits = capabilitySearch::search(entries, matrix, query, 8,
                                                                     capabilitySearch::minScore);
    QStringList ours;
    for (const CapabilityHit& hit : hits)
        ours << hit.project;
    QStringList theirs;
    const double peer = bench::timeBest(20, [&] { theirs = peerSearch(entries, query); });
    if (ours.isEmpty() || theirs != ours)
        bench::fail(QStringLiteral("the hit lists differ: %1 against %2").arg(ours.join(u' '), theirs.join(u' ')));
    const double system = bench::timeBest(
        20, [&] { capabilitySearch::search(entries, matrix, query, 8, capabilitySearch::minScore); });
    bench::report(QStringLiteral("capability search"), system, peer, QStringLiteral("the compiled textbook loop"),
                  bench::Aim::reference(QStringLiteral("under 5 ms per query")));
    return 0;
}
