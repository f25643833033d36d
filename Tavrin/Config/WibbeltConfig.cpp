/*
 * Loads, repairs and saves the application's configuration, one JSON document under a single key
 * of the defaults store. load() passes the stored value to decode(), which reads it member by
 * member through TolerantReader, so a bad value costs only itself and leaves a line in a list of
 * drops. save() decodes the stored document again to learn what replacing it would destroy, and
 * keeps a copy of the file first where needed. Problems in the mail block are listed separately,
 * because that block is carried as raw JSON and can go back unharmed.
 */
#include "Tavrin/Config/WibbeltConfig.h"
#include "common/AccountName.h"

#include "Tavrin/Config/ConfigLog.h"
#include "Tavrin/Config/DefaultAnalysisTemplate.h"
#include "Tavrin/Config/GitHubInventory.h"
#include "common/AtomicFile.h"
#include "common/Dates.h"
#include "common/Defaults.h"
#include "common/Json.h"
#include "common/JsonLists.h"
#include "common/JsonMaps.h"

#include <functional>

namespace tavrin {

namespace {

// Initialised at program start, before main(), so load() and save() must not be called from the
// initialisers of other static objects.
const QString key = QString::fromLatin1(WibbeltConfig::defaultsKey);

// Member access that never fails: a missing or null member gives the fallback quietly, a
// present member that does not decode gives the fallback and is noted as dropped.
class TolerantReader {
public:
    // Keeps references only: the object and the list have to outlive the reader. The const methods
    // can still append to the list, since constness does not extend through a reference member.
    TolerantReader(const QJsonObject& object, QStringList& dropped) : m_object(object), m_dropped(dropped) {}

    // Runs `decode` on the member; absent when missing, null or undecodable.
    template <typename T>
    std::optional<T> read(const QString& name, const std::function<T(const QJsonValue&)>& decode) const
    {
        const QJsonValue value = m_object.value(name);
        // Absence is normal, for instance for a setting the document does not know yet, so it
        // leaves no line. That matters to save(), which takes a line in the list as a sign of data
        // about to be lost.
        if (value.isUndefined() || value.isNull())
            return std::nullopt;
        try {
            return decode(value);
        } catch (const json::DecodeError& error) {
            // Only decode errors are caught; anything else thrown by the decoder passes through.
            m_dropped << QStringLiteral("%1: %2").arg(name, QString::fromUtf8(error.what()));
            return std::nullopt;
        }
    }

    template <typename T>
    std::optional<T> value(const QString& name) const
    {
        // The name goes along so that the error text can say which member failed.
        return read<T>(name, [&](const QJsonValue& v) { return json::decode<T>(v, name); });
    }

    // Gives the fallback both for an absent and for an undecodable member; only the list of drops
    // tells the two apart.
    template <typename T>
    T value(const QString& name, const T& fallback) const
    {
        return value<T>(name).value_or(fallback);
    }

    QStringList texts(const QString& name) const
    {
        // Decoded as a whole, unlike records(): one element that is not text empties the list.
        const auto list = value<std::vector<QString>>(name);
        return list ? QStringList(list->begin(), list->end()) : QStringList();
    }

    std::optional<QDateTime> date(const QString& name) const
    {
        // Tests whether a number is present, not whether it is zero: 0 is a valid date,
        // 2001-01-01.
        if (const auto seconds = value<double>(name))
            return dates::fromReferenceSeconds(*seconds);
        return std::nullopt;
    }

    // A list decoded element by element: one bad element is dropped, not the whole list.
    template <typename T>
    std::vector<T> records(const QString& name) const
    {
        const QJsonValue value = m_object.value(name);
        if (value.isUndefined() || value.isNull())
            return {};
        if (!value.isArray()) {
            // Only a wrong type is noted here, so an object in place of the list counts as one
            // loss.
            m_dropped << QStringLiteral("%1: expected an array, found %2").arg(name, json::typeName(value));
            return {};
        }
        // A bad third folder is noted as "watchedFolders[2]: …" together with its JSON, so the log
        // still shows what was lost. The error and the JSON are inserted in one arg() call because
        // either may contain text such as %4, which a further call would replace.
        return json::decodeEach<T>(value.toArray(), [&](qsizetype i, const QJsonValue& element, const QString& error) {
            m_dropped << QStringLiteral("%1[%2]: %3 (dropped: %4)")
                             .arg(name)
                             .arg(i)
                             .arg(error, QString::fromUtf8(json::compact(element)));
        });
    }

    // Lets a decoder passed to read() note several problems and still return a value; throwing
    // could report only one and would lose the value.
    QStringList& dropped() const { return m_dropped; }

private:
    const QJsonObject& m_object;
    QStringList& m_dropped;
};

// Mail switched off, no accounts, no domains: what a configuration without a mail block holds.
// It is written out, so every stored file carries the block, and read back as no block.
QJsonObject defaultMailBlock()
{
    // Comparison with this object ignores key order but not content: a block with one more key, or
    // with a single domain, counts as a real block.
    return QJsonObject{{QStringLiteral("enabled"), false},
                       {QStringLiteral("accounts"), QJsonArray()},
                       {QStringLiteral("aiOffDomains"), QJsonArray()}};
}

WibbeltConfig::BlockCheck& mailBlockCheck()
{
    // Created on first use, so the check can be installed at any point of the start-up. While none
    // is installed the function is empty, and decoding skips the check.
    static WibbeltConfig::BlockCheck check;
    return check;
}

// Maps provider names that are no longer used to their replacements; "kimi-acp" becomes "claude",
// and any other name is returned as it is. The stored document keeps the old name until the next
// save().
QString migratedProvider(const QString& stored)
{
    if (stored == QLatin1String("kimi") || stored == QLatin1String("kimi-acp"))
        return QStringLiteral("claude");
    if (stored == QLatin1String("agent"))
        return QStringLiteral("jcode");
    if (stored == QLatin1String("ohmy-pi"))
        return QStringLiteral("openai");
    return stored;
}

// The stored value as an object: the object itself, or JSON text holding one.
std::optional<QJsonObject> storedObject(const QJsonValue& stored)
{
    if (stored.isObject())
        return stored.toObject();
    // Neither an object nor text: the empty result makes decode() use the defaults and note the
    // loss.
    if (!stored.isString())
        return std::nullopt;
    try {
        return json::parseObject(stored.toString().toUtf8());
    } catch (const json::DecodeError&) {
        return std::nullopt;
    }
}

// Fills the configuration from the document. Each key has to be spelled as in toJson(), because a
// mismatch looks like an absent member and quietly yields the default.
void decodeMembers(const TolerantReader& r, WibbeltConfig& c, QStringList& heldInMail)
{
    const WibbeltConfig& d = WibbeltConfig::defaultConfig();
    c.watchedFolders = r.records<WatchFolder>(QStringLiteral("watchedFolders"));
    c.scanIntervalHours = r.value<qint64>(QStringLiteral("scanIntervalHours"), d.scanIntervalHours);
    c.lastScanDate = r.date(QStringLiteral("lastScanDate"));
    c.isEnabled = r.value<bool>(QStringLiteral("isEnabled"), d.isEnabled);
    c.jcodeModel = r.value<QString>(QStringLiteral("jcodeModel"), d.jcodeModel);
    c.maxNotificationsPerDay = r.value<qint64>(QStringLiteral("maxNotificationsPerDay"), d.maxNotificationsPerDay);
    c.aiProvider = migratedProvider(r.value<QString>(QStringLiteral("aiProvider"), d.aiProvider));
    c.subscriptionFallback = r.value<bool>(QStringLiteral("subscriptionFallback"), d.subscriptionFallback);
    c.openAIEndpoint = r.value<QString>(QStringLiteral("openAIEndpoint"), d.openAIEndpoint);
    c.openAIModel = r.value<QString>(QStringLiteral("openAIModel"), d.openAIModel);
    c.claudeModelFast = r.value<QString>(QStringLiteral("claudeModelFast"), d.claudeModelFast);
    c.claudeModelDeep = r.value<QString>(QStringLiteral("claudeModelDeep"), d.claudeModelDeep);
    c.workingStyle = r.value<QString>(QStringLiteral("workingStyle"), d.workingStyle);
    // Only an exact match is replaced, so a text the user has changed by even one character is
    // kept.
    if (c.workingStyle == WibbeltConfig::earlierWorkingStyle())
        c.workingStyle = d.workingStyle;
    // The user's template survives a restart; a missing or empty one means the default.
    c.reentryPromptTemplate = r.value<QString>(QStringLiteral("reentryPromptTemplate"), d.reentryPromptTemplate);
    // A stored empty string decodes without error, so the fallback above does not cover it.
    if (c.reentryPromptTemplate.isEmpty())
        c.reentryPromptTemplate = d.reentryPromptTemplate;
    c.nudgesEnabled = r.value<bool>(QStringLiteral("nudgesEnabled"), d.nudgesEnabled);
    c.lastNudgeDate = r.date(QStringLiteral("lastNudgeDate"));
    // Read without a fallback, so that "never set" remains distinct from a set value;
    // launchAtLogin, vaultPath and userName are read the same way.
    c.lastNudgedPath = r.value<QString>(QStringLiteral("lastNudgedPath"));
    // Read as one value: if the decoder throws, the map ends up empty and every snooze is
    // forgotten, with one line noted.
    c.nudgeSnoozedPaths =
        r.read<QMap<QString, QDateTime>>(QStringLiteral("nudgeSnoozedPaths"), [](const QJsonValue& v) {
             return json::decodeReferenceDateMap(v, QStringLiteral("nudgeSnoozedPaths"));
         }).value_or(QMap<QString, QDateTime>());
    c.nudgeEngagement = r.read<QMap<QString, qint64>>(QStringLiteral("nudgeEngagement"), [](const QJsonValue& v) {
                             return json::decodeMap<qint64>(v, QStringLiteral("nudgeEngagement"));
                         }).value_or(QMap<QString, qint64>());
    c.gemNotifiedOn = r.date(QStringLiteral("gemNotifiedOn"));
    c.gemNotifiedCount = r.value<qint64>(QStringLiteral("gemNotifiedCount"), d.gemNotifiedCount);
    c.findReviewNotificationsEnabled = r.value<bool>(QStringLiteral("findReviewNotificationsEnabled"),
                                                     d.findReviewNotificationsEnabled);
    c.lastFindReviewDate = r.date(QStringLiteral("lastFindReviewDate"));
    c.githubUsername = r.value<QString>(QStringLiteral("githubUsername"), d.githubUsername);
    // The empty user name is skipped by uniqueOwners(), which leaves the organisations trimmed and
    // without repeats: "Lab", "lab " and "" become just "Lab".
    c.githubOrgs = GitHubInventory::uniqueOwners(QString(), r.texts(QStringLiteral("githubOrgs")));
    c.maintenance = r.value<MaintenanceConfig>(QStringLiteral("maintenance"), d.maintenance);
    // At least one project is always allowed: a stored 0 or -3 becomes 1, without being noted as
    // dropped.
    c.maxActiveProjects = std::max<qint64>(1,
                                           r.value<qint64>(QStringLiteral("maxActiveProjects"), d.maxActiveProjects));
    c.diskWatchEnabled = r.value<bool>(QStringLiteral("diskWatchEnabled"), d.diskWatchEnabled);
    c.lastDiskAlertDate = r.date(QStringLiteral("lastDiskAlertDate"));
    c.loadHintsEnabled = r.value<bool>(QStringLiteral("loadHintsEnabled"), d.loadHintsEnabled);
    c.launchAtLogin = r.value<bool>(QStringLiteral("launchAtLogin"));
    c.doormanDismissed = r.texts(QStringLiteral("doormanDismissed"));
    c.appHotKey = r.value<AppHotKey>(QStringLiteral("appHotKey"), d.appHotKey);
    c.appHotKeyOn = r.value<bool>(QStringLiteral("appHotKeyOn"), d.appHotKeyOn);
    c.claudeLimitAlertsSent = r.texts(QStringLiteral("claudeLimitAlertsSent"));
    c.pauseSignalOnForecast = r.value<bool>(QStringLiteral("pauseSignalOnForecast"), d.pauseSignalOnForecast);
    c.savedResets = r.records<SavedReset>(QStringLiteral("savedResets"));
    c.vaultPath = r.value<QString>(QStringLiteral("vaultPath"));
    c.vaultWriteEnabled = r.value<bool>(QStringLiteral("vaultWriteEnabled"), d.vaultWriteEnabled);
    c.remoteOrdersEnabled = r.value<bool>(QStringLiteral("remoteOrdersEnabled"), d.remoteOrdersEnabled);
    c.deletedProjects = r.value<qint64>(QStringLiteral("deletedProjects"), d.deletedProjects);
    // The block stays raw JSON instead of becoming a MailSettings, because decoding that would
    // discard damaged accounts and the next save would erase them.
    c.mail = r.read<QJsonObject>(QStringLiteral("mail"), [&](const QJsonValue& v) {
        QJsonObject block = json::decode<QJsonObject>(v, QStringLiteral("mail"));
        if (const WibbeltConfig::BlockCheck& check = mailBlockCheck())
            check(block, [&](const QString& at, const QString& error) {
                const QString line = QStringLiteral("mail.%1: %2").arg(at, error);
                // Entered in both lists on purpose, since save() compares their lengths. A "mail"
                // that is not an object throws before this point and is listed only as dropped,
                // which is right because its content is then really lost.
                r.dropped() << line;
                heldInMail << line;
            });
        return block;
    });
    // Undoes what toJson() writes for an unset block, so an unset block is still unset after
    // saving and loading, and the comparison in save() sees no change.
    if (c.mail == defaultMailBlock())
        c.mail.reset();
    c.assistantName = r.value<QString>(QStringLiteral("assistantName"), d.assistantName);
    c.userName = r.value<QString>(QStringLiteral("userName"));
}

} // namespace

// Has to run before load() for that load to report mail problems. The check replaces any earlier
// one and applies to all later decoding, including the one inside save().
void WibbeltConfig::checkMailBlockWith(BlockCheck check)
{
    mailBlockCheck() = std::move(check);
}

QString WibbeltConfig::userNameOrAccount() const
{
    // A name of blanks only counts as unset, so the account name is tried next and "the user"
    // comes last; the result is never empty.
    if (const QString named = userName.value_or(QString()).trimmed(); !named.isEmpty())
        return named;
    const QString account = accountName::fullName();
    return account.isEmpty() ? QStringLiteral("the user") : account;
}

const WibbeltConfig& WibbeltConfig::defaultConfig()
{
    // One shared instance, built on the first call and never changed; decode() copies it.
    static const WibbeltConfig defaults;
    return defaults;
}

QString WibbeltConfig::defaultWorkingStyle()
{
    return QStringLiteral(
        "- Do not suggest CI/CD: no GitHub Actions, no pipelines, no deploy automation. Verification happens "
        "locally: tests, analysis, a real run.\n"
        "- When a project has been dormant for more than 60 days, the next action is always a refresh first: "
        "check that it still builds and starts, bring all dependencies up to date, make the tests green. Only "
        "after that features, release or marketing.");
}

// Serves only as a comparison value in decodeMembers(). Its wording must stay exactly as it is,
// since any correction would stop stored copies from being recognised and replaced.
QString WibbeltConfig::earlierWorkingStyle()
{
    return QStringLiteral(
        "- Schlage kein CI/CD vor: keine GitHub Actions, keine Pipelines, keine Deploy-Automatik. Verifiziert "
        "wird lokal: Tests, Analyse, ein echter Lauf.\n"
        "- Ruht ein Projekt länger als 60 Tage, ist die nächste Aktion immer zuerst das Auffrischen: prüfen, ob "
        "es noch baut und startet, alle Abhängigkeiten auf den aktuellen Stand bringen, Tests grün machen. Erst "
        "danach Features, Release oder Vermarktung.");
}

QString WibbeltConfig::defaultReentryPromptTemplate()
{
    return defaultAnalysisTemplate();
}

// Never fails on unreadable content: the result is a usable configuration plus the lines
// describing what was lost. Nothing is logged here, so save() can call it without repeating the
// warnings of load().
WibbeltConfig::Decoded WibbeltConfig::decode(const QJsonValue& stored)
{
    Decoded out{defaultConfig(), {}, {}};
    // Nothing stored yet: defaults with an empty list, so the first save() makes no copy.
    if (stored.isUndefined() || stored.isNull())
        return out;
    const auto object = storedObject(stored);
    if (!object) {
        // A stored number, for example, gives the defaults and one line; as that line is not a
        // mail problem, the next save() copies the file before replacing it.
        out.dropped << QStringLiteral("%1: not a JSON object (%2)").arg(key, json::typeName(stored));
        return out;
    }
    // The temporary reader refers to the local object and to the list in the result; both outlive
    // the call.
    decodeMembers(TolerantReader(*object, out.dropped), out.config, out.heldInMail);
    return out;
}

// Discards the list of losses; use decode() where they matter.
WibbeltConfig WibbeltConfig::fromJson(const QJsonValue& stored)
{
    return decode(stored).config;
}

WibbeltConfig WibbeltConfig::load()
{
    const Decoded decoded = decode(Defaults::standard().value(key));
    // One warning for each lost value, mail problems included. The stored document itself is left
    // untouched until save().
    for (const QString& line : decoded.dropped)
        qCWarning(lcConfig).noquote() << QStringLiteral("Configuration: dropped unreadable value %1").arg(line);
    return decoded.config;
}

// Replaces the whole stored document. A failure is both logged and returned, and in the case of a
// failed copy nothing has been written.
Result<void> WibbeltConfig::save() const
{
    Defaults defaults = Defaults::standard();
    // What load() had to drop is still in the stored document: keep a copy before replacing it,
    // unless all of it lies in the mail block and the block goes back as it was read.
    const Decoded before = decode(defaults.value(key));
    // Mail problems stand in both lists, so a longer first list proves a loss elsewhere: 2 against
    // 2 means mail only, 3 against 2 means one other value.
    const bool losesOwn = before.dropped.size() > before.heldInMail.size();
    // A damaged mail block that goes back as it was read loses nothing. Without this comparison,
    // each save would leave another copy for as long as the damage stays.
    if (losesOwn || (!before.heldInMail.isEmpty() && before.config.mail != mail)) {
        // Copies the complete defaults file, including what other keys hold.
        const auto copy = files::copyAside(defaults.filePath());
        if (copy)
            qCWarning(lcConfig).noquote()
                << QStringLiteral("Configuration held unreadable values; previous defaults copied to %1").arg(*copy);
        else {
            // Replacing the document now would lose the values that could not be read.
            qCCritical(lcConfig).noquote()
                << QStringLiteral("Configuration held unreadable values; copying %1 aside failed, "
                                  "not saved: %2")
                       .arg(defaults.filePath(), copy.error());
            // Returning before store() is what keeps the unreadable values on disk; the caller's
            // changes then exist only in memory.
            return Result<void>::failure(QStringLiteral("no copy of %1 could be kept").arg(defaults.filePath()));
        }
    }
    // From here on, values dropped outside the mail block are found only in the copy.
    const Result<void> stored = defaults.store(key, toJson());
    if (!stored)
        qCCritical(lcConfig).noquote()
            << QStringLiteral("Configuration could not be saved to %1: %2").arg(defaults.filePath(), stored.error());
    return stored;
}

// Builds the document from the members alone and takes nothing over from the stored one. A new
// setting needs a line here and one in decodeMembers(); with only one of them it falls back to its
// default after a restart.
QJsonObject WibbeltConfig::toJson() const
{
    return json::ObjectWriter()
        .set(QStringLiteral("watchedFolders"), watchedFolders)
        .set(QStringLiteral("scanIntervalHours"), scanIntervalHours)
        .setReferenceDate(QStringLiteral("lastScanDate"), lastScanDate)
        .set(QStringLiteral("isEnabled"), isEnabled)
        .set(QStringLiteral("jcodeModel"), jcodeModel)
        .set(QStringLiteral("maxNotificationsPerDay"), maxNotificationsPerDay)
        .set(QStringLiteral("aiProvider"), aiProvider)
        .set(QStringLiteral("subscriptionFallback"), subscriptionFallback)
        .set(QStringLiteral("openAIEndpoint"), openAIEndpoint)
        .set(QStringLiteral("openAIModel"), openAIModel)
        .set(QStringLiteral("claudeModelFast"), claudeModelFast)
        .set(QStringLiteral("claudeModelDeep"), claudeModelDeep)
        .set(QStringLiteral("workingStyle"), workingStyle)
        .set(QStringLiteral("reentryPromptTemplate"), reentryPromptTemplate)
        .set(QStringLiteral("nudgesEnabled"), nudgesEnabled)
        .setReferenceDate(QStringLiteral("lastNudgeDate"), lastNudgeDate)
        .set(QStringLiteral("lastNudgedPath"), lastNudgedPath)
        .set(QStringLiteral("nudgeSnoozedPaths"), json::encodeReferenceDateMap(nudgeSnoozedPaths))
        .set(QStringLiteral("nudgeEngagement"), json::encodeMap(nudgeEngagement))
        .setReferenceDate(QStringLiteral("gemNotifiedOn"), gemNotifiedOn)
        .set(QStringLiteral("gemNotifiedCount"), gemNotifiedCount)
        .set(QStringLiteral("findReviewNotificationsEnabled"), findReviewNotificationsEnabled)
        .setReferenceDate(QStringLiteral("lastFindReviewDate"), lastFindReviewDate)
        .set(QStringLiteral("githubUsername"), githubUsername)
        .set(QStringLiteral("githubOrgs"), QJsonArray::fromStringList(githubOrgs))
        .set(QStringLiteral("maintenance"), maintenance)
        .set(QStringLiteral("maxActiveProjects"), maxActiveProjects)
        .set(QStringLiteral("diskWatchEnabled"), diskWatchEnabled)
        .setReferenceDate(QStringLiteral("lastDiskAlertDate"), lastDiskAlertDate)
        .set(QStringLiteral("loadHintsEnabled"), loadHintsEnabled)
        .set(QStringLiteral("launchAtLogin"), launchAtLogin)
        .set(QStringLiteral("doormanDismissed"), QJsonArray::fromStringList(doormanDismissed))
        .set(QStringLiteral("appHotKey"), appHotKey)
        .set(QStringLiteral("appHotKeyOn"), appHotKeyOn)
        .set(QStringLiteral("claudeLimitAlertsSent"), QJsonArray::fromStringList(claudeLimitAlertsSent))
        .set(QStringLiteral("pauseSignalOnForecast"), pauseSignalOnForecast)
        .set(QStringLiteral("savedResets"), savedResets)
        .set(QStringLiteral("vaultPath"), vaultPath)
        .set(QStringLiteral("vaultWriteEnabled"), vaultWriteEnabled)
        .set(QStringLiteral("remoteOrdersEnabled"), remoteOrdersEnabled)
        .set(QStringLiteral("deletedProjects"), deletedProjects)
        .set(QStringLiteral("mail"), mail.value_or(defaultMailBlock()))
        .set(QStringLiteral("assistantName"), assistantName)
        .set(QStringLiteral("userName"), userName)
        .object();
}

} // namespace tavrin
