/*
 * Collects the state the phone is to see and turns it into JSON in two separate steps. gather()
 * reads the store and the callouts, cuts the lists to their limits and copies the results into the
 * struct; json() then works from those copies alone and touches no live object. The projects put
 * on the list in gather() also decide whose READMEs are read and, in json(), whose excerpts are
 * sent. When the text grows too long, json() leaves out project facts step by step and keeps the
 * callouts.
 */
#include "Tavrin/Phone/PhoneSnapshot.h"

#include "Tavrin/Callouts/CalloutRequests.h"
#include "Tavrin/Phone/PhoneRequests.h"
#include "Tavrin/Phone/RemoteOrderStore.h"
#include "Tavrin/ReadModel/ProjectReadModel.h"
#include "Tavrin/ReadModel/SteeringReading.h"
#include "Tavrin/SteeringDigests/VerdictRows.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/EnumText.h"
#include "common/SecretMask.h"
#include "common/Text.h"
#include "common/Uuid.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <limits>

namespace tavrin {

namespace {

// Limits that keep the text small: an Inbox of 70 callouts, for example, sends the first 50 and
// leaves 20 out.
constexpr std::size_t inboxCount = 50;
constexpr std::size_t resourceCount = 50;
constexpr std::size_t archiveCount = 20;
constexpr std::size_t perPlaceCount = 20;
constexpr std::size_t vocabProjects = 80;
constexpr qsizetype answerLength = 600;
constexpr qsizetype textLength = 300;
constexpr qint64 undoSeconds = 3600;

std::vector<Find> first(std::vector<Find> finds, std::size_t count)
{
    if (finds.size() > count)
        finds.resize(count);
    return finds;
}

// Filters before it counts: with 30 closed callouts in front of 5 open ones, all 5 are still
// found, which cutting the list to 20 first would lose.
template <typename Keep>
std::vector<Find> firstKept(const std::vector<Find>& finds, std::size_t count, Keep keep)
{
    std::vector<Find> kept;
    for (const Find& find : finds) {
        if (kept.size() == count)
            break;
        if (keep(find))
            kept.push_back(find);
    }
    return kept;
}

bool isOpenStatus(const Find& find)
{
    return find.status == Find::Status::New || find.status == Find::Status::Reviewed;
}

// A project's list: open callouts with a type other than a link or a note to keep, or untyped text.
bool listedUnderProject(const Find& find)
{
    if (!isOpenStatus(find))
        return false;
    if (find.type)
        return *find.type != ZurufType::Link && *find.type != ZurufType::Merken;
    // Without a type the kind decides, so an untyped callout that is not plain text stays off the
    // project's list.
    return find.kind == Find::Kind::Text;
}

double seconds(const QDateTime& at)
{
    // Seconds with a fraction: 1500 ms becomes 1.5.
    return double(at.toMSecsSinceEpoch()) / 1000.0;
}

QString nameOf(const QString& path, const QHash<QString, QString>& names)
{
    const auto found = names.constFind(path);
    // A path not among the known folders falls back on its last part; empty parts are skipped, so
    // “/work/kiosk/” gives “kiosk” and not an empty name.
    return found != names.constEnd() ? *found : path.section(u'/', -1, -1, QString::SectionSkipEmpty);
}

QJsonArray strings(const QStringList& list)
{
    return QJsonArray::fromStringList(list);
}

QJsonObject item(const Find& find, const QHash<QString, QString>& names)
{
    // The snapshot leaves the computer: what the user copied may hold a key.
    const QString title = find.title.value_or(find.rawValue);
    QJsonObject object{{QStringLiteral("id"), uuids::toText(find.id)},
                       {QStringLiteral("title"), secretMask::masked(title)},
                       {QStringLiteral("date"), seconds(find.capturedAt)}};
    // Optional keys are left out rather than sent empty, so a reader must take a missing key as
    // “none”.
    if (find.type)
        object.insert(QStringLiteral("type"), enumToString(*find.type));
    if (find.project)
        object.insert(QStringLiteral("project"), nameOf(*find.project, names));
    if (find.isResource())
        object.insert(QStringLiteral("link"), secretMask::masked(find.rawValue));
    if (find.answer)
        object.insert(QStringLiteral("answer"), secretMask::masked(text::graphemePrefix(*find.answer, answerLength)));
    const QString cleaned = find.text.value_or(find.rawValue).trimmed();
    // An untitled callout uses its raw value as the title, and its text can fall back on the same
    // value; the comparison keeps equal words from being sent twice.
    if (!find.isResource() && !cleaned.isEmpty() && cleaned != title)
        object.insert(QStringLiteral("text"), secretMask::masked(text::graphemePrefix(cleaned, textLength)));
    if (find.isClosed())
        object.insert(QStringLiteral("closed"), true);
    return object;
}

QJsonArray items(const std::vector<Find>& finds, const QHash<QString, QString>& names)
{
    QJsonArray array;
    for (const Find& find : finds)
        array.append(item(find, names));
    return array;
}

// “until” is reckoned from the card's creation and not from now, so it stays the same in each
// snapshot and does not by itself make the text differ.
QJsonObject cardObject(const RemoteOrderCard& card, const QString& macName)
{
    return {
        {QStringLiteral("id"), uuids::toText(card.id)},
        {QStringLiteral("title"), card.said},
        {QStringLiteral("question"), card.question()},
        {QStringLiteral("options"), strings(card.options())},
        {QStringLiteral("details"), strings(card.details)},
        {QStringLiteral("kind"),
         card.state == RemoteOrderCard::State::choosing ? QStringLiteral("auswahl") : QStringLiteral("bestaetigen")},
        {QStringLiteral("mac"), macName},
        {QStringLiteral("until"), seconds(card.createdAt.addSecs(RemoteOrderStore::orderAgeSeconds))}};
}

QJsonObject questionObject(const Rueckfrage& question)
{
    return {{QStringLiteral("id"), uuids::toText(question.id)},
            {QStringLiteral("title"), question.title},
            {QStringLiteral("question"), question.question},
            {QStringLiteral("options"), strings(question.options)}};
}

QJsonObject undoObject(const RemoteOrderCard& card)
{
    // Undo runs an hour from when the order was done, or from the card's creation if no such time
    // is noted: done at 10:00 gives 11:00.
    return {{QStringLiteral("id"), uuids::toText(card.id)},
            {QStringLiteral("title"), card.result.value_or(card.said)},
            {QStringLiteral("until"), seconds(card.doneAt.value_or(card.createdAt).addSecs(undoSeconds))}};
}

QJsonObject infoObject(const QMap<QString, QJsonObject>& info)
{
    QJsonObject object;
    for (auto it = info.begin(); it != info.end(); ++it)
        object.insert(it.key(), it.value());
    return object;
}

std::vector<SteeringItem> steeringOf(const WibbeltStore& store)
{
    const SteeringReading* steering = ProjectReadModel::find<SteeringReading>(store);
    // Without that reading in the store the list is empty, which is not an error.
    return steering ? steering->steeringItems() : std::vector<SteeringItem>{};
}

} // namespace

QStringList PhoneSnapshot::vocabOf(const std::vector<FolderCache>& folders, const ParaBook& book)
{
    std::vector<const FolderCache*> order;
    for (const FolderCache& folder : folders)
        order.push_back(&folder);
    // A folder without facts, or without a known commit age, gets the largest number and so sorts
    // behind the folders that have one.
    const auto stale = [](const FolderCache* folder) {
        const std::optional<qint64> days = folder->data ? folder->data->git.staleDays : std::nullopt;
        return days.value_or(std::numeric_limits<qint64>::max());
    };
    // Stable, so folders of equal age keep the order they came in and the cut at 80 falls at the
    // same place for the same input.
    std::stable_sort(order.begin(), order.end(),
                     [&stale](const FolderCache* a, const FolderCache* b) { return stale(a) < stale(b); });
    if (order.size() > vocabProjects)
        order.resize(vocabProjects);
    QSet<QString> seen;
    QStringList aliases;
    for (const FolderCache* folder : order) {
        for (const QString& alias : book.vocab.value(folder->path).aliases) {
            // The composed form makes an “é” written as one character and one written as “e” plus
            // accent the same alias, so it is listed once.
            const QString normal = alias.normalized(QString::NormalizationForm_C);
            if (!seen.contains(normal)) {
                seen.insert(normal);
                aliases.append(normal);
            }
        }
    }
    // Sorting by text frees the result from the commit order above, so a commit that merely
    // reorders the projects does not change the list.
    std::sort(aliases.begin(), aliases.end());
    return aliases;
}

PhoneSnapshot PhoneSnapshot::gather(WibbeltStore& store, CalloutRequests& callouts, const QString& macId,
                                    const QString& macName, const QDateTime& now)
{
    PhoneSnapshot snapshot;
    snapshot.eingang = first(callouts.reading().list().eingangZurufe(), inboxCount);
    snapshot.ressourcen = first(callouts.reading().list().resourceFinds(), resourceCount);
    snapshot.archiv = first(callouts.reading().list().archivedZurufe(), archiveCount);

    const std::vector<SteeringItem> steering = steeringOf(store);
    const ParaProjects rows = callouts.reading().para().paraProjectRows(
        steering, VerdictRows::verdictRows(steering, MainList::Weiter, now));
    QSet<QString> listed;
    // The three groups go out in this order; their paths are gathered alongside for the README
    // reading further down.
    for (const std::vector<SteeringItem>* group : {&rows.weiter, &rows.withZurufe, &rows.recent}) {
        for (const SteeringItem& row : *group) {
            snapshot.projekte.push_back(
                {row.name, row.path,
                 firstKept(callouts.reading().list().findsForProject(row.path), perPlaceCount, listedUnderProject)});
            listed.insert(row.path);
        }
    }
    QHash<QString, QString> names;
    for (const FolderCache& folder : store.state().cachedFolders)
        names.insert(folder.path, folder.displayName);
    for (const ParaBook::Area& area : callouts.reading().para().book().areas) {
        QStringList projects;
        for (const QString& path : area.projectPaths)
            projects.append(nameOf(path, names));
        snapshot.bereiche.push_back(
            {area.name, projects,
             firstKept(callouts.reading().list().findsForArea(area.id), perPlaceCount, isOpenStatus)});
    }

    QSet<QUuid> cardIds;
    if (const RemoteOrderStore* orders = store.findSlice<RemoteOrderStore>()) {
        // Goes through all of remoteCards() and not just the open ones: a callout that carries an
        // order is not asked about as if it lacked a project.
        for (const RemoteOrderCard& card : orders->remoteCards())
            cardIds.insert(card.id);
        snapshot.openCards = orders->openRemoteCards(now);
        snapshot.undo = orders->undoableRemoteCards(now);
    }
    snapshot.questions = PhoneRequests::rueckfragen(callouts, cardIds, now);
    snapshot.macId = macId;
    snapshot.macName = macName;
    snapshot.vocab = vocabOf(store.state().cachedFolders, callouts.reading().para().book());

    // The folders are copied whole, because json() needs their names and facts when the store may
    // already have moved on.
    snapshot.folders = store.state().cachedFolders;
    for (const FolderCache& folder : snapshot.folders) {
        if (const std::optional<ProjectFacts::OpenGoal> goal = callouts.reading().facts().openGoal(folder.path))
            snapshot.goals.insert(folder.path, *goal);
    }
    if (!listed.isEmpty())
        callouts.capture().readReadmes(listed.values()); // runs on by itself; the next text has what it finds
    for (const QString& path : listed) {
        if (const std::optional<QString> excerpt = callouts.reading().facts().readmeExcerpt(path))
            snapshot.readmes.insert(path, *excerpt);
    }
    return snapshot;
}

QByteArray PhoneSnapshot::json() const
{
    QHash<QString, QString> names;
    for (const FolderCache& folder : folders)
        names.insert(folder.path, folder.displayName);
    QJsonArray projects;
    for (const Project& project : projekte)
        projects.append(QJsonObject{{QStringLiteral("name"), project.name},
                                    {QStringLiteral("path"), project.path},
                                    {QStringLiteral("zurufe"), items(project.zurufe, names)}});
    QJsonArray areas;
    for (const Area& area : bereiche)
        areas.append(QJsonObject{{QStringLiteral("name"), area.name},
                                 {QStringLiteral("projects"), strings(area.projects)},
                                 {QStringLiteral("zurufe"), items(area.zurufe, names)}});
    QJsonArray asks;
    for (const RemoteOrderCard& card : openCards)
        asks.append(cardObject(card, macName));
    // Cards and questions share one list, cards in front; only cards have “kind”, “details”, “mac”
    // and “until”, by which a reader can tell them apart.
    for (const Rueckfrage& question : questions)
        asks.append(questionObject(question));
    QJsonArray undoable;
    for (const RemoteOrderCard& card : undo)
        undoable.append(undoObject(card));
    QJsonObject root{
        {QStringLiteral("eingang"), items(eingang, names)},
        {QStringLiteral("projekte"), projects},
        {QStringLiteral("bereiche"), areas},
        {QStringLiteral("ressourcen"), items(ressourcen, names)},
        {QStringLiteral("archiv"), items(archiv, names)},
        {QStringLiteral("rueckfragen"), asks},
        {QStringLiteral("undo"), undoable},
        {QStringLiteral("mac"), QJsonObject{{QStringLiteral("id"), macId}, {QStringLiteral("name"), macName}}},
        {QStringLiteral("vocab"), strings(vocab)}};

    QSet<QString> listed;
    for (const Project& project : projekte)
        listed.insert(project.path);
    // The lookups hold `this` and look only at the copied maps; they are used within this call and
    // must not outlive the snapshot.
    const ProjectFacts::GoalLookup goalOf = [this](const QString& path) -> std::optional<ProjectFacts::OpenGoal> {
        const auto found = goals.constFind(path);
        return found == goals.constEnd() ? std::nullopt : std::optional(*found);
    };
    const ProjectFacts::ExcerptLookup excerptOf = [this](const QString& path) -> std::optional<QString> {
        const auto found = readmes.constFind(path);
        return found == readmes.constEnd() ? std::nullopt : std::optional(*found);
    };
    // With the README excerpts, then without them, then without any facts.
    for (const QSet<QString>& readmeFor : {listed, QSet<QString>()}) {
        // Inserting under the same key replaces the facts of the round before, so the rest of the
        // text's content is put together just once.
        root.insert(QStringLiteral("info"),
                    infoObject(ProjectFacts::projectInfo(folders, goalOf, readmeFor, excerptOf)));
        const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Compact);
        // Measured in bytes of UTF-8, not in characters. A text of exactly 600000 bytes already
        // goes on to the next round.
        if (text.size() < sizeLimit)
            return text;
    }
    // The callouts and cards stay in even here, and this last form is returned without a look at
    // its size.
    root.remove(QStringLiteral("info"));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

} // namespace tavrin
