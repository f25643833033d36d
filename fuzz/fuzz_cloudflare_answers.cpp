// Cloudflare's answers as the account scan and the application read them: the zone list with its
// ids, the traffic and Worker queries' data, a page of Pages projects, and the helper's zone state
// and snapshot. No id of another shape may come out of the zone list, and no reading may crash.

#include "portfolio-library/Cloudflare/CloudflareFetchError.h"
#include "portfolio-library/Cloudflare/CloudflareReading.h"
#include "portfolio-library/Cloudflare/CloudflareScan.h"
#include "portfolio-library/Cloudflare/CloudflareSnapshot.h"
#include "portfolio-library/Cloudflare/CloudflareToken.h"

#include <QJsonDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace tavrin;
using namespace tavrin::Cloudflare;

namespace {

void readZoneList(const QJsonObject& answer)
{
    std::vector<QString> problems;
    try {
        std::vector<Zone> zones = listedZones(answer, problems);
        for (const Zone& zone : zones)
            if (!validZone(zone.id))
                std::abort();
        if (const auto account = listedAccount(answer, problems); account && !validAccount(*account))
            std::abort();
        // The same answer as the traffic query's data, for the zones it listed.
        const std::size_t listed = zones.size();
        takeTraffic(answer, zones);
        if (zones.size() != listed)
            std::abort();
    } catch (const FetchError&) {
        // No list: the scan fails whole and keeps the old snapshot.
    }
}

void readQueries(const QJsonObject& answer)
{
    std::vector<Zone> zones(3);
    takeTraffic(answer, zones);
    const std::vector<Worker> workers = listedWorkers(answer);
    if (!std::is_sorted(workers.begin(), workers.end(),
                        [](const Worker& a, const Worker& b) { return a.requests > b.requests; }))
        std::abort();
    try {
        for (const PagesProject& project : listedProjects(answer))
            for (const QString& domain : project.domains)
                if (domain.endsWith(QLatin1String(pagesSuffix)))
                    std::abort();
    } catch (const FetchError&) {
    }
}

void readHelperOutput(const QJsonObject& answer)
{
    // The application's readers of what the helper printed and wrote: they throw on what does
    // not decode, and that is all.
    try {
        ZoneState::fromJson(answer, DateForm::ReferenceSeconds);
    } catch (const std::exception&) {
    }
    try {
        Snapshot::fromJson(answer);
    } catch (const std::exception&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isObject())
        return 0;
    const QJsonObject answer = document.object();
    readZoneList(answer);
    readQueries(answer);
    readHelperOutput(answer);
    return 0;
}
