/*
 * Runs the vocabulary from choosing projects to storing words. batches picks the projects, subject
 * and readReadme supply what vocabularyPrompt shows of them, and parseVocabulary and store bring
 * the answer back into the book. Projects are numbered by their place in the batch, so store must
 * get the same batch in the same order as the prompt. In the book an entry is keyed by the
 * project's path.
 */
#include "Tavrin/Callouts/ProjectVocabulary.h"

#include "Tavrin/AI/JSONRepair.h"
#include "common/BoundedRead.h"
#include "common/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tavrin::ProjectVocabulary {

namespace {

// The list of strings under `key`, trimmed, empty ones left out, at most `limit`; a member of
// another shape gives an empty list.
QStringList cleanedList(const QJsonObject& object, const QString& key, qsizetype limit)
{
    const QJsonValue value = object.value(key);
    if (!value.isArray())
        return {};
    const QJsonArray array = value.toArray();
    // One item of another type voids the whole list: ["QVN", 3] gives nothing, not "QVN".
    if (!std::all_of(array.begin(), array.end(), [](const QJsonValue& item) { return item.isString(); }))
        return {};
    QStringList cleaned;
    for (const QJsonValue& item : array) {
        const QString text = item.toString().trimmed();
        // Blank items are skipped before they count towards the limit.
        if (!text.isEmpty() && cleaned.size() < limit)
            cleaned << text;
    }
    return cleaned;
}

// "P3" → 3: the key trimmed, its first character dropped, the rest read as a decimal number.
std::optional<qsizetype> keyNumber(const QString& key)
{
    // The first character is dropped whatever it is, so "p3" also gives 3, while "P" alone leaves
    // no digits and gives nothing. Testing for digits keeps out signs, which toLongLong would
    // accept.
    const QString digits = key.trimmed().mid(1);
    if (digits.isEmpty() || !std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); }))
        return std::nullopt;
    bool ok = false;
    const qsizetype number = digits.toLongLong(&ok);
    // A run of digits too long for the number type passes the test above and fails here.
    return ok ? std::optional(number) : std::nullopt;
}

QString folderIn(const QString& path)
{
    // The name of the folder that holds the project: "/code/apps/demo" gives "apps".
    return QFileInfo(QFileInfo(path).path()).fileName();
}

QString block(const Subject& project, qsizetype position)
{
    // Positions count from 0, the shown IDs from 1; store subtracts the 1 again.
    return QStringLiteral("### P") + QString::number(position + 1) + QStringLiteral(": ") + project.displayName
        + QStringLiteral("\nFolder in: ") + folderIn(project.path) + QLatin1Char('\n')
        + text::graphemePrefix(project.description, descriptionLength) + QLatin1Char('\n') + readmeHead(project.readme);
}

} // namespace

Subject subject(const FolderCache& project)
{
    QString description;
    // A project without data, or with neither vision nor note, gets an empty description. `readme`
    // stays empty here and is for the caller to fill.
    if (project.data) {
        if (project.data->report && project.data->report->vision)
            description = *project.data->report->vision;
        else
            description = project.data->scoring.aiNote.value_or(QString());
    }
    return {project.displayName, project.path, description, {}};
}

QString readReadme(const QString& projectPath)
{
    const QDir folder(projectPath);
    for (const QString& name : {u"README.md"_qs, u"readme.md"_qs, u"README"_qs}) {
        // A name that cannot be read passes the turn to the next one; when all fail, the result is
        // an empty text.
        if (const std::optional<QByteArray> bytes = files::readAll(folder.filePath(name), files::cap::projectFile))
            return QString::fromUtf8(*bytes);
    }
    return {};
}

QString readmeHead(const QString& readme)
{
    QStringList kept;
    for (const QString& line : readme.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QString trimmed = line.trimmed();
        // Judged on the trimmed line, so indented badges go too, but the line is kept with its
        // indentation.
        if (trimmed.isEmpty() || trimmed.startsWith(u"[![") || trimmed.startsWith(u'<') || trimmed.startsWith(u"!["))
            continue; // badges, images and markup
        kept << line;
    }
    // The cut comes after filtering, so badges at the top do not use up the length.
    return text::graphemePrefix(kept.join(QLatin1Char(' ')), readmeHeadLength);
}

QString vocabularyPrompt(const std::vector<Subject>& batch, const QString& user)
{
    QStringList blocks;
    for (qsizetype i = 0; i < qsizetype(batch.size()); ++i)
        blocks << block(batch.at(size_t(i)), i);
    // The limits of 8 and 6 are written out in this text; they have to change together with
    // maxAliases and maxTags, which cap the answer.
    return QStringLiteral("For each project below: what does ") + user
        + QStringLiteral(
               " call it when speaking into the phone on the go? Give short "
               "names,\n"
               "abbreviations (e.g. QuillonKit → QVN), product names, subprojects and parts (e.g. “Swift-SDK”),\n"
               "spoken spellings (spaces instead of underscores) — and tags for technology and topic.\n"
               "Only what follows from name, folder and text, make nothing up. At most 8 aliases and 6 tags.\n\n")
        + blocks.join(QStringLiteral("\n\n"))
        + QStringLiteral("\n\nReturn ONLY JSON, keys = the IDs P1, P2 … as above:\n"
                         "{\"P1\": {\"aliases\": [\"…\"], \"tags\": [\"…\"]}}");
}

QMap<QString, Words> parseVocabulary(const QString& answer)
{
    // Words the model puts around the JSON are cut off first. Without a usable object the map is
    // empty, and store then stores nothing.
    const std::optional<QString> span = JSONRepair::braceSpan(answer);
    if (!span)
        return {};
    const QJsonDocument document = QJsonDocument::fromJson(span->toUtf8());
    if (!document.isObject())
        return {};
    QMap<QString, Words> parsed;
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (!it.value().isObject())
            continue;
        const QJsonObject entry = it.value().toObject();
        parsed.insert(it.key(),
                      {cleanedList(entry, QStringLiteral("aliases"), maxAliases),
                       cleanedList(entry, QStringLiteral("tags"), maxTags)});
    }
    return parsed;
}

std::vector<std::vector<FolderCache>> batches(const std::vector<FolderCache>& projects, const ParaBook& book,
                                              bool force, const std::optional<QSet<QString>>& only,
                                              qsizetype maxBatches)
{
    std::vector<std::vector<FolderCache>> cut;
    for (const FolderCache& project : projects) {
        // `only` overrides both `force` and existing entries; an empty set therefore picks no
        // project.
        const bool chosen = only ? only->contains(project.path) : force || !book.vocab.contains(project.path);
        if (!chosen)
            continue;
        // A batch is opened only when a chosen project needs it, so none is ever empty. With 60
        // chosen projects and `maxBatches` 2 the result is 25 and 25; the 51st ends the loop. With
        // 0 nothing is returned.
        if (cut.empty() || qsizetype(cut.back().size()) == batchSize) {
            if (qsizetype(cut.size()) == maxBatches)
                break;
            cut.emplace_back();
        }
        cut.back().push_back(project);
    }
    return cut;
}

qsizetype store(ParaBook& book, const std::vector<FolderCache>& batch, const QMap<QString, Words>& answer,
                const QDateTime& now)
{
    qsizetype stored = 0;
    for (auto it = answer.cbegin(); it != answer.cend(); ++it) {
        const std::optional<qsizetype> number = keyNumber(it.key());
        // The range check must come before at(): in a batch of 25, "P0" and "P26" are ignored.
        if (!number || *number < 1 || *number > qsizetype(batch.size()))
            continue;
        // Replaces an earlier entry whole, without merging lists. Empty lists are stored as well,
        // and batches then treats the project as having an entry.
        book.vocab.insert(batch.at(size_t(*number - 1)).path, {it->aliases, it->tags, now});
        ++stored;
    }
    return stored;
}

bool prune(ParaBook& book, const std::vector<FolderCache>& projects)
{
    // `projects` must be the complete list, as every path missing from it loses its entry; an
    // empty list clears the vocabulary.
    QSet<QString> known;
    for (const FolderCache& project : projects)
        known.insert(project.path);
    return book.vocab.removeIf([&known](const auto& entry) { return !known.contains(entry.key()); }) > 0;
}

qsizetype projectsWithVocabulary(const std::vector<FolderCache>& projects, const ParaBook& book)
{
    // Counts projects, not entries, so an entry whose project is not in the list adds nothing.
    return std::count_if(projects.cbegin(), projects.cend(),
                         [&book](const FolderCache& project) { return book.vocab.contains(project.path); });
}

} // namespace tavrin::ProjectVocabulary
