/*
 * Reads flatpak's per-app override files as permission grants and takes a grant back by editing
 * the file. One table drives both directions: parse() looks for each row's value in the [Context]
 * group, and revoke() removes values by the same rows, so a row added there is both read and
 * revoked. read() runs parse() over a folder, taking each file's name as the app id. revoke()
 * replaces the file atomically, then parses it again and succeeds only when the service is no
 * longer granted.
 */
#include "Tavrin/Hygiene/FlatpakOverrides.h"
#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/Locations.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>

namespace tavrin::FlatpakOverrides {

namespace {

// One row says that `value` under `key` grants `service`. Several rows may name one service, as
// host and home do.
struct Entry {
    const char16_t* key;
    const char16_t* value;
    const char16_t* service;
};

// What each override reaches, in the words of the permission vocabulary.
constexpr Entry entries[] = {
    {u"filesystems", u"host", u"kTCCServiceSystemPolicyAllFiles"},
    {u"filesystems", u"host-os", u"kTCCServiceSystemPolicyAllFiles"},
    {u"filesystems", u"home", u"kTCCServiceSystemPolicyAllFiles"},
    {u"filesystems", u"~", u"kTCCServiceSystemPolicyAllFiles"},
    {u"filesystems", u"xdg-desktop", u"kTCCServiceSystemPolicyDesktopFolder"},
    {u"filesystems", u"xdg-documents", u"kTCCServiceSystemPolicyDocumentsFolder"},
    {u"filesystems", u"xdg-download", u"kTCCServiceSystemPolicyDownloadsFolder"},
    {u"filesystems", u"/media", u"kTCCServiceSystemPolicyRemovableVolumes"},
    {u"filesystems", u"/run/media", u"kTCCServiceSystemPolicyRemovableVolumes"},
    {u"devices", u"all", u"kTCCServiceCamera"},
    {u"sockets", u"pulseaudio", u"kTCCServiceMicrophone"},
    {u"sockets", u"x11", u"kTCCServiceListenEvent"},
};

// The values of one key of the [Context] group; "home:ro" is "home".
QStringList contextValues(const QByteArray& keyFile, const QString& key)
{
    bool inContext = false;
    for (const QByteArray& raw : keyFile.split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'['))
            inContext = line == u"[Context]";
        else if (inContext && line.startsWith(key + u'='))
            return line.mid(key.size() + 1).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

QString withoutMode(const QString& value)
{
    // Only a known mode is cut off: "home:ro" gives "home", while a value whose last part is
    // something else stays whole.
    const qsizetype colon = value.lastIndexOf(u':');
    const QString mode = colon < 0 ? QString() : value.mid(colon + 1);
    return mode == u"ro" || mode == u"rw" || mode == u"create" ? value.left(colon) : value;
}

bool givesGrant(const QString& value, const QString& wanted)
{
    // A leading "!" takes a permission away, so "!home" is no grant of home and withoutGrant()
    // leaves it in place.
    return !value.startsWith(u'!') && withoutMode(value) == wanted;
}

// `line` of the [Context] group without the values that grant `service`; itself when it grants
// nothing of it, empty when nothing of it is left.
QByteArray withoutGrant(const QByteArray& line, const QString& service)
{
    const QString text = QString::fromUtf8(line).trimmed();
    const qsizetype equals = text.indexOf(u'=');
    // Blank lines and group headers have no key and pass through as they are.
    if (equals <= 0)
        return line;
    const QString key = text.left(equals);
    QStringList values = text.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
    qsizetype removed = 0;
    for (const Entry& entry : entries) {
        if (QString::fromUtf16(entry.service) != service || QString::fromUtf16(entry.key) != key)
            continue;
        const QString wanted = QString::fromUtf16(entry.value);
        // Each matching row takes out its own values, so "filesystems=home:ro;xdg-download;" asked
        // for kTCCServiceSystemPolicyAllFiles becomes "filesystems=xdg-download;".
        removed += values.removeIf([&](const QString& value) { return givesGrant(value, wanted); });
    }
    // The original bytes go back, not a rebuilt line, so revoke() can tell that nothing changed.
    if (removed == 0)
        return line;
    return values.isEmpty() ? QByteArray() : (key + u'=' + values.join(u';') + u';').toUtf8();
}

} // namespace

std::vector<Freigaben::Grant> parse(const QString& appId, const QByteArray& keyFile, bool system)
{
    std::vector<Freigaben::Grant> grants;
    QSet<QString> services;
    QHash<QString, QStringList> values;
    for (const Entry& entry : entries) {
        const QString key = QString::fromUtf16(entry.key);
        if (!values.contains(key))
            values.insert(key, contextValues(keyFile, key));
        const QString wanted = QString::fromUtf16(entry.value);
        const QString service = QString::fromUtf16(entry.service);
        const QStringList& given = values[key];
        const bool granted = std::any_of(given.begin(), given.end(),
                                         [&](const QString& value) { return givesGrant(value, wanted); });
        // One grant per service however many values give it: host and home together yield a single
        // one, in the place of the first matching row.
        if (granted && !services.contains(service)) {
            services.insert(service);
            grants.push_back({.service = service, .client = appId, .system = system});
        }
    }
    return grants;
}

std::optional<std::vector<Freigaben::Grant>> read(const QString& folder, bool system)
{
    const QDir overrides(folder);
    // No folder is told apart from a folder without grants, which gives an empty list.
    if (!overrides.exists())
        return std::nullopt;
    std::vector<Freigaben::Grant> grants;
    // "global" holds what every app is given; it is no app of its own.
    for (const QString& name : overrides.entryList(QDir::Files, QDir::Name)) {
        if (name == u"global" || name.startsWith(u'.'))
            continue;
        const std::optional<QByteArray> bytes = files::readAll(overrides.filePath(name), files::cap::settings);
        if (!bytes)
            continue;
        // parse() sees only text, so the origin of the grant and the file to edit when revoking it
        // are filled in here.
        for (Freigaben::Grant& grant : parse(name, *bytes, system)) {
            grant.source = Freigaben::Grant::Source::flatpakOverride;
            grant.file = overrides.filePath(name);
            grants.push_back(std::move(grant));
        }
    }
    return grants;
}

bool revoke(const QString& file, const QString& appId, const QString& service)
{
    // A link is not the override flatpak wrote: replacing it would not edit what it names.
    if (QFileInfo(file).isSymLink())
        return false;
    const std::optional<QByteArray> bytes = files::readAll(file, files::cap::settings);
    if (!bytes)
        return false;
    QByteArrayList lines = bytes->split('\n');
    bool inContext = false;
    for (auto line = lines.begin(); line != lines.end();) {
        const QByteArray trimmed = line->trimmed();
        if (trimmed.startsWith('['))
            inContext = trimmed == "[Context]";
        const QByteArray kept = inContext ? withoutGrant(*line, service) : *line;
        // Only a line that lost all its values is dropped; a line that was empty before stays, so
        // the rest of the file keeps its layout.
        if (kept.isEmpty() && !line->isEmpty()) {
            line = lines.erase(line);
            continue;
        }
        *line = kept;
        ++line;
    }
    const QByteArray edited = lines.join('\n');
    // Unchanged text means no value granted the service, and is reported as false without a write.
    if (edited == *bytes || !files::writeAtomically(file, edited))
        return false;
    const std::optional<QByteArray> written = files::readAll(file, files::cap::settings);
    if (!written)
        return false;
    // The file is parsed again from disk, so true means the grant is gone from what was written.
    // The app id and system flag play no part, as only the service is compared.
    const std::vector<Freigaben::Grant> left = parse(appId, *written, false);
    return std::none_of(left.begin(), left.end(), [&](const Freigaben::Grant& g) { return g.service == service; });
}

QString userFolder(const QString& home)
{
    return home + QStringLiteral("/.local/share/flatpak/overrides");
}

QString systemInstallation()
{
    const QString set = qEnvironmentVariable("FLATPAK_SYSTEM_DIR");
    return set.isEmpty() ? locations::systemPath(QStringLiteral("/var/lib/flatpak")) : set;
}

QString systemFolder()
{
    return systemInstallation() + QStringLiteral("/overrides");
}

} // namespace tavrin::FlatpakOverrides
