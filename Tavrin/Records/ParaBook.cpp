/*
 * Loads, changes and saves the user's book of areas, nicknames, vocabularies and snoozes. Reading
 * goes from the file through fromJsonEntries, which decodes each entry alone and gathers the good
 * ones, so that damage stays local; the problems end up in the Loaded result. Reading, saving and
 * copying aside share bookKind and the same rule for links, and so agree on which files count as a
 * book. The area methods change only the value in memory, so a caller must call save afterwards to
 * keep a change.
 */
#include "Tavrin/Records/ParaBook.h"

#include "common/AtomicFile.h"
#include "common/JsonFields.h"
#include "common/Locations.h"
#include "common/RecordFile.h"

#include <functional>
#include <iterator>

namespace tavrin {

namespace {

constexpr auto paraAreaFields = json::fields<ParaBook::Area>(
    json::field(u"id", &ParaBook::Area::id), json::field(u"name", &ParaBook::Area::name),
    json::field(u"projectPaths", &ParaBook::Area::projectPaths), json::field(u"note", &ParaBook::Area::note));

constexpr auto paraVocabFields = json::fields<ParaBook::Vocab>(
    json::field(u"aliases", &ParaBook::Vocab::aliases), json::field(u"tags", &ParaBook::Vocab::tags),
    json::field(u"at", &ParaBook::Vocab::at, json::codec::referenceDate));

// Each top-level key may be missing; every one is written, empty or not.
constexpr auto paraBookFields = json::fields<ParaBook>(
    json::field(u"areas", &ParaBook::areas).orDefault(), json::field(u"aliases", &ParaBook::aliases).orDefault(),
    json::field(u"vocab", &ParaBook::vocab).orDefault(),
    json::field(u"snoozed", &ParaBook::snoozed, json::codec::mapOf(json::codec::referenceDate)).orDefault());

} // namespace

ParaBook::Area ParaBook::Area::fromJson(const QJsonValue& value)
{
    return paraAreaFields.read(value);
}

QJsonObject ParaBook::Area::toJson() const
{
    return paraAreaFields.write(*this);
}

ParaBook::Vocab ParaBook::Vocab::fromJson(const QJsonValue& value)
{
    return paraVocabFields.read(value);
}

QJsonObject ParaBook::Vocab::toJson() const
{
    return paraVocabFields.write(*this);
}

ParaBook ParaBook::fromJson(const QJsonValue& value)
{
    return paraBookFields.read(value);
}

QJsonObject ParaBook::toJson() const
{
    return paraBookFields.write(*this);
}

namespace {

// The entries of one top-level member, each as the member holding only it, with its name for
// a problem: the elements of a list, the members of an object, a value of another type whole.
std::vector<std::pair<QString, QJsonValue>> entriesOf(const QString& key, const QJsonValue& value)
{
    // For "areas" with two elements this gives "areas[0]" and "areas[1]", each with a list of one;
    // an alias "x" gives "aliases.x" with an object of one member. An empty list or object gives
    // no entries.
    std::vector<std::pair<QString, QJsonValue>> entries;
    if (value.isArray()) {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            entries.emplace_back(QStringLiteral("%1[%2]").arg(key).arg(i), QJsonArray{array.at(i)});
    } else if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto member = object.begin(); member != object.end(); ++member)
            entries.emplace_back(key + QLatin1Char('.') + member.key(), QJsonObject{{member.key(), member.value()}});
    } else {
        // A value that is neither list nor object is passed on under the bare key, so that
        // decoding can reject it by name instead of losing it silently.
        entries.emplace_back(key, value);
    }
    return entries;
}

// Areas are appended in file order; the maps are merged key by key, and an inserted key replaces
// an equal one.
void takeEntries(ParaBook& into, ParaBook&& entry)
{
    std::move(entry.areas.begin(), entry.areas.end(), std::back_inserter(into.areas));
    into.aliases.insert(entry.aliases);
    into.vocab.insert(entry.vocab);
    into.snoozed.insert(entry.snoozed);
}

} // namespace

ParaBook ParaBook::fromJsonEntries(const QJsonValue& value, QStringList& problems)
{
    // Only this check throws out of the function; the decode errors of single entries are caught
    // below.
    if (!value.isObject())
        throw json::DecodeError(QStringLiteral("not an object"));
    // Each entry is decoded as a book that holds only it, through the one field table.
    ParaBook book;
    const QJsonObject object = value.toObject();
    for (auto member = object.begin(); member != object.end(); ++member) {
        for (const auto& [name, entry] : entriesOf(member.key(), member.value())) {
            try {
                // fromJson finishes before takeEntries starts, so an entry that throws leaves
                // nothing half added to the book.
                takeEntries(book, fromJson(QJsonObject{{member.key(), entry}}));
            } catch (const json::DecodeError& error) {
                problems << name + QStringLiteral(": ") + QString::fromUtf8(error.what());
            }
        }
    }
    return book;
}

QString ParaBook::defaultPath()
{
    return locations::supportFile(QStringLiteral("para"), QStringLiteral(".json"));
}

ParaBook ParaBook::load(const QString& path, const QDateTime& now)
{
    return read(path, now).book;
}

namespace {

// A book of areas holds the book's members alone: an object of another program's is none.
const files::RecordKind& bookKind()
{
    // Built once, on the first call, and shared by reference afterwards.
    static const files::RecordKind kind = RecordFile::recordOf(
        QStringLiteral("PARA areas"), [](const QString& member) { return paraBookFields.names(member); },
        [](const QJsonValue& value) {
            // The problems are dropped on purpose of the test: only a document that is not an
            // object throws here, so a book with some bad entries still counts as a book.
            QStringList problems;
            ParaBook::fromJsonEntries(value, problems);
        });
    return kind;
}

// The areas are the user's own: a link to a file of theirs is read, and written through (or
// copied aside) when it holds a book of areas or nothing.
RecordFile bookFile(const QString& path, files::AsideStamp stamp, std::function<QDateTime()> clock = {})
{
    return RecordFile(path, stamp, std::move(clock), files::Links::toOwnFile, bookKind());
}

} // namespace

ParaBook::Loaded ParaBook::read(const QString& path, const QDateTime& now)
{
    // An unreadable file is kept aside, so that the next save, which replaces it, loses nothing.
    RecordFile file = bookFile(path, files::AsideStamp::brokenJson, [now] { return now; });
    RecordFile::Report report;
    Loaded loaded;
    const std::function<ParaBook(const QJsonValue&, RecordFile::Report&)> decode = [](const QJsonValue& value,
                                                                                      RecordFile::Report& entries) {
        QStringList problems;
        ParaBook book = fromJsonEntries(value, problems);
        // Each bad entry is reported as skipped, which makes the report not clean even though a
        // book is returned.
        for (const QString& problem : problems)
            entries.skip(problem);
        return book;
    };
    // When there is no record to return, the book is empty; the report tells whether something was
    // wrong.
    loaded.book = file.loadRecord<ParaBook>(report, decode).value_or(ParaBook());
    loaded.unreadable = !report.clean();
    loaded.problem = report.summary();
    // keptAs stays unset when no copy was made. Together with `unreadable` that makes guarded()
    // true, which tells the caller not to replace the file.
    if (!report.keptAs.isEmpty())
        loaded.keptAs = report.keptAs;
    return loaded;
}

Result<QString> ParaBook::keepAside(const QString& path, const QDateTime& now)
{
    // Uses the same stamp, link rule and kind of record as read does.
    return files::copyAsideOnce(path, files::AsideStamp::brokenJson, now, files::Uncopyable::renameAside,
                                files::Links::toOwnFile, bookKind());
}

QString ParaBook::notABookBehindLink(const QString& path)
{
    return files::notOfKindBehindLink(path, bookKind());
}

Result<void> ParaBook::save(const QString& path) const
{
    // Writes the members of the whole book, so anything skipped while reading is gone from the
    // file after this; the copy made aside still holds it.
    return bookFile(path, files::AsideStamp::unixSeconds).write(json::compact(toJson()));
}

std::optional<QUuid> ParaBook::addArea(const QString& name)
{
    // Trimming comes before both tests: with an area "Work" present, " work " is refused as taken,
    // and a name of blanks counts as empty.
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const bool taken = std::any_of(areas.cbegin(), areas.cend(), [&trimmed](const Area& area) {
        return area.name.compare(trimmed, Qt::CaseInsensitive) == 0;
    });
    if (taken)
        return std::nullopt;
    const QUuid id = QUuid::createUuid();
    // Adding to the vector can move its elements, so pointers from areaOf or areaWithId must not
    // be used after this call.
    areas.push_back({id, trimmed, {}, std::nullopt});
    return id;
}

bool ParaBook::renameArea(const QUuid& id, const QString& name)
{
    Area* area = areaWithId(id);
    const QString trimmed = name.trimmed();
    // Both conditions are tested before the name is touched, so a refused call changes nothing.
    if (!area || trimmed.isEmpty())
        return false;
    area->name = trimmed;
    return true;
}

void ParaBook::setProject(const QString& projectPath, const QUuid& id, bool on)
{
    // The removal comes first and runs for `on` and off alike; this keeps a project in at most one
    // area. Paths are compared exactly, including case.
    for (Area& area : areas)
        area.projectPaths.removeAll(projectPath);
    // With `on` false, or an id that no area has, the project is left in no area.
    if (Area* area = on ? areaWithId(id) : nullptr)
        area->projectPaths << projectPath;
}

// The pointer leads into `areas` and is null when no area lists the path.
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
    // Casting const away is harmless here because the other overload only searches, and the result
    // is const again.
    return const_cast<ParaBook*>(this)->areaWithId(id);
}

} // namespace tavrin
