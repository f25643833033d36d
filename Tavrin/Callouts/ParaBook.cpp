/*
 * Turns the PARA book into JSON and back, guards its file against loss, and edits its areas. read
 * starts from an empty book when there is no file; a file it cannot decode is first copied by
 * keepAside, because save replaces the whole file. The editing methods change only the book in
 * memory, so a change lasts only once save has succeeded. Areas are found by id, and a project
 * belongs to an area through its path.
 */
#include "Tavrin/Callouts/ParaBook.h"

#include "Tavrin/Callouts/RoutingLog.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Json.h"
#include "common/JsonMaps.h"
#include "common/Locations.h"
#include "common/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tavrin {

namespace {

QStringList textList(const json::ObjectReader& reader, const QString& key)
{
    // The JSON reader yields a std::vector while the book keeps a QStringList; the toJson methods
    // copy the lists back the other way.
    QStringList list;
    for (const QString& text : reader.required<std::vector<QString>>(key))
        list << text;
    return list;
}

} // namespace

ParaBook::Area ParaBook::Area::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {uuids::required(reader, QStringLiteral("id")), reader.required<QString>(QStringLiteral("name")),
            textList(reader, QStringLiteral("projectPaths")), reader.optional<QString>(QStringLiteral("note"))};
}

QJsonObject ParaBook::Area::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("id"), uuids::toText(id))
        .set(QStringLiteral("name"), name)
        .set(QStringLiteral("projectPaths"), std::vector<QString>(projectPaths.cbegin(), projectPaths.cend()))
        .set(QStringLiteral("note"), note)
        .object();
}

ParaBook::Vocab ParaBook::Vocab::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    return {textList(reader, QStringLiteral("aliases")), textList(reader, QStringLiteral("tags")),
            reader.requiredReferenceDate(QStringLiteral("at"))};
}

QJsonObject ParaBook::Vocab::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("aliases"), std::vector<QString>(aliases.cbegin(), aliases.cend()))
        .set(QStringLiteral("tags"), std::vector<QString>(tags.cbegin(), tags.cend()))
        .setReferenceDate(QStringLiteral("at"), at)
        .object();
}

ParaBook ParaBook::fromJson(const QJsonValue& value)
{
    const json::ObjectReader reader(value);
    // Each member may be absent and then stays empty, so "{}" reads as an empty book. A member
    // that is there but does not decode fails the whole book, which read catches.
    ParaBook book;
    if (const auto areas = reader.optional<std::vector<Area>>(QStringLiteral("areas")))
        book.areas = *areas;
    if (reader.has(QStringLiteral("aliases")))
        book.aliases = json::decodeMap<QString>(reader.object().value(QStringLiteral("aliases")), u"aliases"_qs);
    if (reader.has(QStringLiteral("vocab")))
        book.vocab = json::decodeMap<Vocab>(reader.object().value(QStringLiteral("vocab")), u"vocab"_qs);
    if (reader.has(QStringLiteral("snoozed")))
        book.snoozed = json::decodeReferenceDateMap(reader.object().value(QStringLiteral("snoozed")), u"snoozed"_qs);
    return book;
}

QJsonObject ParaBook::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("areas"), areas)
        .set(QStringLiteral("aliases"), QJsonValue(json::encodeMap(aliases)))
        .set(QStringLiteral("vocab"), QJsonValue(json::encodeMap(vocab)))
        .set(QStringLiteral("snoozed"), QJsonValue(json::encodeReferenceDateMap(snoozed)))
        .object();
}

QString ParaBook::defaultPath()
{
    return locations::supportFile(QStringLiteral("para"), QStringLiteral(".json"));
}

ParaBook ParaBook::load(const QString& path, const QDateTime& now)
{
    // Drops the `unreadable` and `keptAs` results; a caller that has to report a damaged file
    // needs read.
    return read(path, now).book;
}

ParaBook::Loaded ParaBook::read(const QString& path, const QDateTime& now)
{
    // A missing file is an ordinary empty book: `unreadable` stays unset and nothing is copied.
    if (!QFileInfo::exists(path))
        return Loaded{};
    Loaded loaded;
    if (const std::optional<QByteArray> bytes = files::readAll(path)) {
        try {
            // The book is assigned only after decoding has succeeded, so a failure leaves it empty
            // rather than half filled.
            loaded.book = fromJson(json::parseObject(*bytes));
            return loaded;
        } catch (const json::DecodeError&) {
        }
    }
    // Kept aside, so that the next save, which replaces the file, loses nothing.
    loaded.unreadable = true;
    // Absent when the copy could not be made either; `unreadable` is set in both cases.
    loaded.keptAs = keepAside(path, now);
    return loaded;
}

std::optional<QString> ParaBook::keepAside(const QString& path, const QDateTime& now)
{
    const std::optional<QByteArray> bytes = files::readAll(path);
    if (!bytes)
        return std::nullopt;
    const QFileInfo info(path);
    const QDir folder = info.dir();
    const QString stem = info.completeBaseName() + QStringLiteral(".broken-");
    // A copy with the same bytes is reused, so reading the same damaged file at every start does
    // not pile up copies.
    for (const QString& name : folder.entryList({stem + QStringLiteral("*.json")}, QDir::Files))
        if (files::readAll(folder.filePath(name)) == bytes)
            return folder.filePath(name);
    // For "para.json" at second 1000 the copy is "para.broken-1000.json"; if that name is taken,
    // "para.broken-1000-2.json" follows, then "-3".
    const QString base = stem + QString::number(now.toSecsSinceEpoch());
    QString target = folder.filePath(base + QStringLiteral(".json"));
    // exists() follows links and is false for a dangling one, so links are tested separately and
    // count as taken.
    for (int n = 2; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = folder.filePath(base + QLatin1Char('-') + QString::number(n) + QStringLiteral(".json"));
    if (!QFile::copy(path, target))
        return std::nullopt;
    return target;
}

bool ParaBook::save(const QString& path) const
{
    const Result<void> written = files::writeAtomically(path, json::compact(toJson()));
    if (!written)
        qCWarning(lcRouting).noquote() << "PARA book not saved:" << path << "-" << written.error();
    return bool(written);
}

std::optional<QUuid> ParaBook::addArea(const QString& name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Names are compared trimmed and without regard to case: with an area "Work", adding " work "
    // is refused.
    const bool taken = std::any_of(areas.cbegin(), areas.cend(), [&trimmed](const Area& area) {
        return area.name.compare(trimmed, Qt::CaseInsensitive) == 0;
    });
    if (taken)
        return std::nullopt;
    const QUuid id = QUuid::createUuid();
    areas.push_back({id, trimmed, {}, std::nullopt});
    return id;
}

bool ParaBook::renameArea(const QUuid& id, const QString& name)
{
    Area* area = areaWithId(id);
    const QString trimmed = name.trimmed();
    if (!area || trimmed.isEmpty())
        return false;
    // The id and the project paths stay, so whatever refers to the area by id still finds it.
    area->name = trimmed;
    return true;
}

void ParaBook::setProject(const QString& projectPath, const QUuid& id, bool on)
{
    // The path is first taken out of every area, which keeps a project in at most one and without
    // duplicates. `id` matters only when `on` is set; if no area has it, the project ends up in
    // none.
    for (Area& area : areas)
        area.projectPaths.removeAll(projectPath);
    if (Area* area = on ? areaWithId(id) : nullptr)
        area->projectPaths << projectPath;
}

// The pointer leads into `areas` and must not be kept across addArea, whose push_back may move the
// elements.
const ParaBook::Area* ParaBook::areaOf(const QString& projectPath) const
{
    for (const Area& area : areas) {
        if (area.projectPaths.contains(projectPath))
            return &area;
    }
    return nullptr;
}

ParaBook::Area* ParaBook::areaWithId(const QUuid& id)
{
    for (Area& area : areas) {
        if (area.id == id)
            return &area;
    }
    return nullptr;
}

const ParaBook::Area* ParaBook::areaWithId(const QUuid& id) const
{
    // The cast only shares the search loop; the other overload changes nothing, and the result is
    // const again.
    return const_cast<ParaBook*>(this)->areaWithId(id);
}

} // namespace tavrin
