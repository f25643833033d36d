/*
 * Holds the state the kit's parts work over. Construction fills in an absent clock and pause and
 * ties the transport to the release token; openStorage must run before the outbox or a stored
 * value is used. Stored values travel as JSON bytes, and a std::exception from storage ends here
 * as a logged warning. GUI work goes through onGuiThread, which resumes its caller once the work
 * is done.
 */
#include "QuillonKit/KitShared.h"

#include "QuillonKit/Access/QVNAccessModel.h"
#include "QuillonKit/KitClientLog.h"
#include "QuillonKit/KitThread.h"
#include "QuillonKit/Storage/KitStorageOpening.h"
#include "QuillonKit/Wire/StoppedTransport.h"

#include "common/Json.h"

namespace tavrin::quillon {

namespace {

KitParts withSystemDefaults(KitParts parts, std::stop_token release)
{
    if (!parts.clock)
        parts.clock = [] { return QDateTime::currentDateTimeUtc(); };
    if (!parts.pause)
        parts.pause = kitPause::onSystemClock;
    // An absent transport stays null; there is nothing to wrap.
    if (parts.transport)
        parts.transport = std::make_shared<StoppedTransport>(std::move(parts.transport), std::move(release));
    return parts;
}

} // namespace

// m_release is declared before m_parts, so it already exists when its token is taken here;
// swapping the two members would break that.
KitShared::KitShared(QuillonKitConfig config, KitParts parts, std::function<std::shared_ptr<void>()> hold)
    : m_config(std::move(config)),
      m_parts(withSystemDefaults(std::move(parts), m_release.get_token())),
      m_hold(std::move(hold))
{
}

void KitShared::openStorage()
{
    if (!m_parts.storage)
        m_parts.storage = openKitStorage();
    // The outbox works on the same storage and clock as the stored values.
    m_outbox = std::make_unique<Outbox>(m_parts.storage, m_parts.clock);
}

QDateTime KitShared::now() const
{
    return m_parts.clock();
}

// Keys are scoped by project and tester code, except "saved_code.", which must be found before the
// code is known by the project alone: for project "p1" and code "7Q", "saved_code." gives
// "saved_code.p1", while a prefix "x." gives "x.p1.7Q".
QString KitShared::key(const char* prefix) const
{
    const QString name = QString::fromLatin1(prefix);
    if (name == u"saved_code.")
        return name + m_config.projectId;
    return name + m_config.projectId + QLatin1Char('.') + m_config.testerCode;
}

// Nothing stored gives {false, nullopt}; a std::exception on the way gives {true, nullopt}, so a
// caller can tell a failed read from an empty one.
KitShared::StoredRead KitShared::readStored(const QString& name)
{
    try {
        const std::optional<QByteArray> bytes = m_parts.storage->getData(name);
        if (!bytes)
            return {};
        return {false, json::parseValue(*bytes)};
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "cannot read" << name << error.what();
        return {true, std::nullopt};
    }
}

void KitShared::writeStored(const QString& name, const QJsonValue& value)
{
    try {
        m_parts.storage->setData(json::compact(value), name);
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "cannot write" << name << error.what();
    }
}

void KitShared::removeStored(const QString& name)
{
    try {
        m_parts.storage->removeData(name);
    } catch (const std::exception& error) {
        qCWarning(lcKitClient) << "cannot remove" << name << error.what();
    }
}

QCoro::Task<> KitShared::onGuiThread(std::function<void()> work)
{
    auto onGui = CoroutineThread::onGui([work = std::move(work)]() -> QCoro::Task<> {
        work();
        co_return;
    });
    co_await onGui;
}

QCoro::Task<> KitShared::onAccessModel(std::function<void(QVNAccessModel&)> work)
{
    // The QPointer is tested inside the GUI work, so a model deleted while the call was on its way
    // is skipped.
    auto onGui = onGuiThread([model = m_parts.access, work = std::move(work)] {
        if (model)
            work(*model);
    });
    co_await onGui;
}

} // namespace tavrin::quillon
