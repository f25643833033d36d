#include "common/Defaults.h"

#include "common/AtomicFile.h"
#include "common/BoundedRead.h"
#include "common/CommonLog.h"
#include "common/FileLock.h"
#include "common/GuardedWriteError.h"
#include "common/Json.h"
#include "common/KeptDefaults.h"
#include "common/Locations.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QThread>

namespace tavrin {

Defaults Defaults::standard()
{
    return Defaults(locations::bundleIdentifier().value_or(locations::releaseBundleIdentifier()));
}

Defaults::Defaults(QString domain) : m_domain(std::move(domain))
{
}

QString Defaults::filePath() const
{
    return locations::configDir() + QLatin1Char('/') + m_domain + QStringLiteral(".json");
}

namespace {

// The settings are the user's own: a link to a file of theirs is read and written through.
constexpr files::Links settingsLinks = files::Links::toOwnFile;

const QString markMember = QString::fromLatin1(Defaults::markKey);

// The settings file as the bounded reader gives it.
files::BoundedRead readSettings(const QString& path)
{
    return files::readBounded(path, files::cap::record, settingsLinks);
}

} // namespace

const files::RecordKind& Defaults::kind()
{
    static const files::RecordKind settings{QStringLiteral("settings"), [](const QByteArray& bytes) {
                                                try {
                                                    const QJsonObject object = json::parseObject(bytes);
                                                    return object.contains(markMember)
                                                        || object.contains(QString::fromLatin1(configurationKey));
                                                } catch (const json::DecodeError&) {
                                                    return false;
                                                }
                                            }};
    return settings;
}

QJsonObject Defaults::all() const
{
    const std::optional<QByteArray> bytes = readSettings(filePath()).bytes;
    QJsonObject object;
    if (bytes && !bytes->trimmed().isEmpty()) {
        try {
            object = json::parseObject(*bytes);
        } catch (const json::DecodeError&) {
            object = {};
        }
    }
    object.remove(markMember);
    return keptDefaults::applied(m_domain, std::move(object));
}

std::optional<QString> Defaults::readProblem() const
{
    const files::BoundedRead read = readSettings(filePath());
    if (read.missing())
        return std::nullopt;
    const std::optional<QByteArray>& bytes = read.bytes;
    if (!bytes)
        return read.reason;
    if (bytes->trimmed().isEmpty())
        return std::nullopt;
    try {
        json::parseObject(*bytes);
    } catch (const json::DecodeError& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

namespace {

// The domains the user chose to start afresh; any thread may write a domain.
QMutex replaceableMutex;
QSet<QString> replaceableDomains;

bool mayReplace(const QString& domain)
{
    const QMutexLocker locker(&replaceableMutex);
    return replaceableDomains.contains(domain);
}

} // namespace

void Defaults::allowReplacing(const QString& domain)
{
    const QMutexLocker locker(&replaceableMutex);
    replaceableDomains.insert(domain);
}

QJsonValue Defaults::value(const QString& key) const
{
    return all().value(key);
}

Defaults Defaults::viewState() const
{
    return Defaults(m_domain + QStringLiteral(".viewstate"));
}

QJsonValue Defaults::viewStateValue(const QString& key) const
{
    const QJsonValue kept = viewState().value(key);
    return kept.isUndefined() ? value(key) : kept;
}

bool Defaults::setValue(const QString& key, const QJsonValue& value)
{
    return change(key, value).ok();
}

Result<void> Defaults::store(const QString& key, const QJsonValue& value)
{
    try {
        return change(key, value);
    } catch (const GuardedWriteError& error) {
        return Result<void>::failure(QString::fromUtf8(error.what()));
    }
}

bool Defaults::remove(const QString& key)
{
    return change(key, std::nullopt).ok();
}

bool Defaults::write(const std::function<void(QJsonObject&)>& apply)
{
    return change(apply, lockWait).ok();
}

Result<void> Defaults::change(const QString& key, const std::optional<QJsonValue>& value)
{
    const auto edit = [&](QJsonObject& object) {
        if (value)
            object.insert(key, *value);
        else
            object.remove(key);
    };
    const QCoreApplication* application = QCoreApplication::instance();
    if (!application || QThread::currentThread() != application->thread())
        return change(edit, lockWait);
    // Another program holding the lock must not freeze the window: the GUI thread tries once,
    // and a change it cannot make now is kept and written off it, after those kept before. The
    // try waits out this program's own writers, so a kept change is one another program held.
    if (!keptDefaults::waiting(m_domain)) {
        try {
            return change(edit, std::chrono::milliseconds(0));
        } catch (const GuardedWriteError& error) {
            if (!error.held())
                throw;
        }
    }
    keptDefaults::keep(m_domain, key, value);
    return Result<void>::success();
}

Result<void> Defaults::change(const std::function<void(QJsonObject&)>& edit, std::chrono::milliseconds wait)
{
    const QString path = filePath();
    locations::ensureDir(locations::configDir());
    const FileLock lock(path + QStringLiteral(".lock"), wait);
    // The user's link to what holds no settings of the program's is not written, whatever it holds.
    if (const QString other = files::notOfKindBehindLink(path, kind()); !other.isEmpty()) {
        const QString refusal = QStringLiteral("%1 is not written: %2").arg(path, other);
        qCCritical(lcCommon).noquote() << QStringLiteral("Defaults ") + refusal;
        return Result<void>::failure(refusal);
    }
    QJsonObject object;
    // A file that is there but that the reader refuses (a link, a FIFO, past the cap, not
    // readable) is unreadable like one that does not parse: it is not an empty one.
    const files::BoundedRead read = readSettings(path);
    bool unreadable = !read.bytes && !read.missing();
    if (unreadable)
        qCWarning(lcCommon).noquote() << QStringLiteral("Defaults %1 unreadable (%2)").arg(path, read.refusal);
    if (const std::optional<QByteArray>& bytes = read.bytes; bytes && !bytes->trimmed().isEmpty()) {
        try {
            object = json::parseObject(*bytes);
        } catch (const json::DecodeError& error) {
            qCWarning(lcCommon).noquote()
                << QStringLiteral("Defaults %1 unreadable (%2)").arg(path, QString::fromUtf8(error.what()));
            unreadable = true;
        }
    }
    // Settings that could not be read stay as they are until the user chooses to start afresh:
    // a write of one key would leave a file holding only that key.
    if (unreadable && !mayReplace(m_domain)) {
        const QString refusal = QStringLiteral("%1 unreadable: not written until replacing it is chosen").arg(path);
        qCCritical(lcCommon).noquote() << QStringLiteral("Defaults ") + refusal;
        return Result<void>::failure(refusal);
    }
    edit(object);
    object.insert(markMember, m_domain);
    const QByteArray data = json::prettySorted(object);
    // Never write over what we could not read without keeping a copy; that helper logs its outcome.
    // Starting afresh is the user's choice: a link that leads to no file of theirs is then set
    // aside whole, as the link it is; one that does is kept and its file copied aside.
    if (unreadable) {
        const std::optional<Result<QString>> link = files::ownLinkTarget(path);
        const files::Links replacing = link && !*link ? files::Links::refuse : settingsLinks;
        const Result<QString> replaced = files::replaceUnreadable(
            path, data, std::nullopt, files::AsideStamp::localTime, QDateTime::currentDateTime(), replacing, kind());
        return replaced ? Result<void>::success() : Result<void>::failure(replaced.error());
    }
    const auto written = files::writeAtomically(path, data, std::nullopt, settingsLinks, kind());
    if (!written)
        qCCritical(lcCommon).noquote() << QStringLiteral("Defaults write failed: %1").arg(written.error());
    return written;
}

} // namespace tavrin
