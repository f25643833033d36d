/*
 * Reads and writes two JSON arrays in the support folder, the card log and the project pauses.
 * Both are rewritten as a whole, and old entries drop out on the way: surplus cards in save, ended
 * pauses in addPause.
 */
#include "Tavrin/Phone/RemoteOrderFiles.h"

#include "common/AtomicFile.h"
#include "common/Json.h"
#include "common/Locations.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace tavrin::RemoteOrderFiles {

namespace {

// A missing, unreadable or undecodable file counts as no pauses, so addPause then starts a new
// list.
std::vector<ProjectPause> pauses(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes)
        return {};
    try {
        return json::decode<std::vector<ProjectPause>>(QJsonDocument::fromJson(*bytes).array(), {});
    } catch (const json::DecodeError&) {
        return {};
    }
}

// A pause whose end is exactly `now` is already over.
bool running(const ProjectPause& pause, const QDateTime& now)
{
    return pause.until > now;
}

} // namespace

QString logPath()
{
    return locations::supportFile(QStringLiteral("remote-orders"), QStringLiteral(".json"));
}

QString pausePath()
{
    return locations::supportFile(QStringLiteral("pause-projects"), QStringLiteral(".json"));
}

void save(const std::vector<RemoteOrderCard>& cards, const QString& path)
{
    // The newest cards stand at the end, so the surplus is skipped at the front: of 103 cards the
    // first 3 are left out.
    const std::size_t skip = cards.size() > loggedCards ? cards.size() - loggedCards : 0;
    QJsonArray array;
    for (std::size_t i = skip; i < cards.size(); ++i)
        array.append(cards[i].toJson());
    (void)files::writeAtomically(path, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

std::vector<RemoteOrderCard> load(const QString& path)
{
    const std::optional<QByteArray> bytes = files::readAll(path, files::cap::record, files::Links::refuse);
    if (!bytes)
        return {};
    // Bytes that are not JSON give a document that is no array, so they end at the copy below just
    // like cards that fail to decode.
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    try {
        if (document.isArray())
            return json::decode<std::vector<RemoteOrderCard>>(document.array(), {});
    } catch (const json::DecodeError&) {
    }
    // The next save replaces the file: the cards it held stay in a copy beside it.
    (void)files::copyAsideOnce(path);
    return {};
}

QSet<QString> activePauseIDs(const QString& path, const QDateTime& now)
{
    QSet<QString> ids;
    for (const ProjectPause& pause : pauses(path)) {
        if (running(pause, now))
            ids.insert(pause.id);
    }
    return ids;
}

// The ended pauses are dropped here, which keeps the file from growing. The new pause is added
// without looking for an earlier one of the same project.
Result<void> addPause(const ProjectPause& pause, const QString& path, const QDateTime& now)
{
    QJsonArray array;
    for (const ProjectPause& earlier : pauses(path)) {
        if (running(earlier, now))
            array.append(earlier.toJson());
    }
    array.append(pause.toJson());
    return files::writeAtomically(path, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace tavrin::RemoteOrderFiles
