// The capability search over 20,000 capabilities: one question scored against every entry of
// the index and the best eight kept, as the knowledge page's search field does on a worker;
// against a Python loop doing the same cosine scoring over the same vectors (written to a
// file beforehand, its read not timed apart). Both hit lists are checked to agree.

#include "Tavrin/AI/Embedder.h"
#include "Tavrin/Knowledge/CapabilitySearch.h"
#include "bench/support/BenchSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstdio>

using namespace tavrin;

namespace {

constexpr int capabilityCount = 20000;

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

void writeVectors(const std::vector<IndexedCapability>& entries, const std::vector<float>& query, const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        bench::fail(QStringLiteral("cannot write the vectors"));
    const auto write = [&file](const std::vector<float>& vector) {
        file.write(reinterpret_cast<const char*>(vector.data()), qint64(vector.size() * sizeof(float)));
    };
    write(query);
    for (const IndexedCapability& entry : entries)
        write(entry.embedding);
}

QString peerScript(const QString& path, size_t dimension)
{
    return QStringLiteral("python3 -c \"import array,math\n"
                          "d=%1\n"
                          "a=array.array('f');a.frombytes(open('%2','rb').read())\n"
                          "q=a[0:d];qq=math.sqrt(sum(x*x for x in q))\n"
                          "s=[]\n"
                          "for i in range(1,len(a)//d):\n"
                          "  e=a[i*d:(i+1)*d];n=qq*math.sqrt(sum(x*x for x in e))\n"
                          "  c=sum(x*y for x,y in zip(q,e))/n if n>0 else 0\n"
                          "  if c>=%3: s.append((-c,i-1))\n"
                          "s.sort()\n"
                          "print(' '.join(str(i) for c,i in s[:8]))\"")
        .arg(dimension)
        .arg(path)
        .arg(double(capabilitySearch::minScore));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    bench::header(QStringLiteral("capability search: one question against %1 capabilities, the best 8 kept; "
                                 "peer: a Python loop over the same vectors (its start and file read included)")
                      .arg(capabilityCount));
    const std::vector<IndexedCapability> entries = index();
    const std::vector<float> query = *Embedder::embed(QStringLiteral("rate limiting setup for the api"));
    const QString path = bench::scratchDir() + QStringLiteral("/vectors.f32");
    writeVectors(entries, query, path);

    const std::vector<CapabilityHit> hits = capabilitySearch::search(entries, query, 8, capabilitySearch::minScore);
    QStringList ours;
    for (const CapabilityHit& hit : hits)
        ours << hit.project;
    QByteArray peerOutput;
    const double peer = bench::timeShell(1, peerScript(path, query.size()), &peerOutput);
    if (ours.isEmpty() || QString::fromUtf8(peerOutput).trimmed() != ours.join(u' '))
        bench::fail(
            QStringLiteral("the hit lists differ: %1 against %2").arg(ours.join(u' '), QString::fromUtf8(peerOutput)));
    const double system = bench::timeBest(
        20, [&] { capabilitySearch::search(entries, query, 8, capabilitySearch::minScore); });
    bench::report(QStringLiteral("capability search"), system, peer, QStringLiteral("python3 loop"),
                  QStringLiteral("under 5 ms per query"));
    return 0;
}
