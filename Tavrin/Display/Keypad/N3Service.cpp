#include "Tavrin/Display/Keypad/N3Service.h"

#include "Tavrin/Display/Keypad/KeypadLog.h"
#include "Tavrin/Display/Keypad/N3Dispatch.h"
#include "Tavrin/Display/Keypad/N3HelperLine.h"
#include "Tavrin/Display/Keypad/N3KeyImage.h"
#include "Tavrin/Display/Keypad/N3Labels.h"
#include "Tavrin/Display/Keypad/N3Preferences.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/ChildProcess.h"
#include "common/LaunchError.h"
#include "common/Locations.h"
#include "common/ProgressRelay.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

namespace tavrin {

const QString N3Service::off = QStringLiteral("Off");
const QString N3Service::testMode = QStringLiteral("Unavailable in test mode");
const QString N3Service::notInstalled = QStringLiteral("N3 helper not installed");
const QString N3Service::couldNotStart = QStringLiteral("Could not start N3 helper");
const QString N3Service::connecting = QStringLiteral("Connecting…");
const QString N3Service::connected = QStringLiteral("Connected");
const QString N3Service::failed = QStringLiteral("N3 connection failed");
const QString N3Service::disconnected = QStringLiteral("N3 disconnected — reconnect in Settings");

namespace {

constexpr int refreshMs = 10'000;
constexpr int feedbackMs = 3'000;
constexpr int endWatchMs = 100;
// A helper asked to end that has not ended by then is killed.
constexpr std::chrono::milliseconds endGrace{3'000};
// A helper that takes no part of a frame for so long has hung: the connection has failed.
constexpr std::chrono::seconds frameWriteLimit{30};

// The helper's message as one short status text: no line breaks or control characters.
QString statusOf(const QString& message)
{
    QString cleaned;
    for (const QChar c : message)
        cleaned.append(c.isPrint() ? c : QChar(u' '));
    cleaned = text::cut(cleaned.simplified(), 160);
    return cleaned.isEmpty() ? N3Service::failed : cleaned;
}

// The end of its input lets a helper end by itself; one that does not is ended after the grace.
// Off the GUI thread, as the wait may last the grace.
void endOffThread(std::shared_ptr<ChildProcess> child)
{
    startOnIoPool([child] { child->stop(endGrace); }, [child] { child->stop(endGrace); });
}

} // namespace

N3Service::N3Service(WibbeltStore& store) : m_store(store), m_state(off)
{
    m_refresh.setInterval(refreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &N3Service::render);
    m_feedback.setSingleShot(true);
    m_feedback.setInterval(feedbackMs);
    connect(&m_feedback, &QTimer::timeout, this, &N3Service::endFeedback);
    m_endWatch.setInterval(endWatchMs);
    connect(&m_endWatch, &QTimer::timeout, this, [this] {
        if (!m_child || !m_child->isRunning())
            helperEnded();
    });
}

N3Service::~N3Service()
{
    // The application ends: the helper too, and no helper outlives it.
    if (m_child)
        m_child->stop(endGrace);
}

bool N3Service::testInstance(const std::optional<QString>& bundleIdentifier, const QProcessEnvironment& environment)
{
    return environment.value(QStringLiteral("WIBBELT_BRIDGE")) == u"1"
        || bundleIdentifier != locations::releaseBundleIdentifier();
}

std::optional<QString> N3Service::helperPath(const std::optional<QString>& bundleIdentifier,
                                             const QProcessEnvironment& environment, const QString& applicationDir)
{
    if (!testInstance(bundleIdentifier, environment))
        return applicationDir + QStringLiteral("/brummholt-n3");
    const QString testHelper = environment.value(QStringLiteral("TAVRIN_N3_TEST_HELPER"));
    if (testHelper.isEmpty())
        return std::nullopt;
    return testHelper;
}

void N3Service::start()
{
    const N3Preferences prefs = N3Preferences::load();
    if (m_page.quick != prefs.quick) {
        m_page.quick = prefs.quick;
        Q_EMIT changed();
    }
    if (!prefs.enabled) {
        setState(off);
        return;
    }
    const std::optional<QString> path = helperPath(locations::bundleIdentifier(),
                                                   QProcessEnvironment::systemEnvironment(),
                                                   QCoreApplication::applicationDirPath());
    if (!path) {
        setState(testMode);
        return;
    }
    if (m_child)
        return;
    const QFileInfo helper(*path);
    if (!helper.isFile() || !helper.isExecutable()) {
        setState(notInstalled);
        return;
    }
    launch(*path);
}

void N3Service::launch(const QString& path)
{
    m_lastImages.clear();
    m_pendingFrame.reset();
    m_buffer.clear();
    if (m_lastRendered) {
        m_lastRendered.reset();
        Q_EMIT changed();
    }
    m_writing = false;
    const quint64 generation = ++m_generation;
    // The reader thread's words come to the GUI thread in the order they were heard, and only
    // while this service is there.
    using Call = std::function<void(N3Service&)>;
    const ProgressRelay<Call> post(this, [this](const Call& call) { call(*this); });
    auto child = std::make_shared<ChildProcess>();
    try {
        child->start(
            ProcessRequest{.program = path},
            [post, generation](const QByteArray& chunk) {
                post([generation, chunk](N3Service& service) { service.heard(generation, chunk); });
            },
            [post, generation] { post([generation](N3Service& service) { service.ended(generation); }); });
    } catch (const LaunchError& error) {
        qCInfo(lcKeypad).noquote() << QStringLiteral("N3 helper not started: ") + QString::fromUtf8(error.what());
        setState(couldNotStart);
        return;
    }
    m_child = std::move(child);
    qCInfo(lcKeypad).noquote() << QStringLiteral("N3 helper started");
    setState(connecting);
    m_refresh.start();
}

void N3Service::stop()
{
    m_refresh.stop();
    m_feedback.stop();
    if (m_page.feedbackMode) {
        m_page.feedbackMode.reset();
        Q_EMIT changed();
    }
    m_endWatch.stop();
    if (std::shared_ptr<ChildProcess> child = std::exchange(m_child, nullptr)) {
        ++m_generation; // its last words and its end are no longer heard
        endOffThread(std::move(child));
    }
    m_writing = false;
    m_pendingFrame.reset();
    setState(off);
}

void N3Service::heard(quint64 generation, const QByteArray& chunk)
{
    if (generation == m_generation && m_child)
        consume(chunk);
}

void N3Service::ended(quint64 generation)
{
    if (generation == m_generation && m_child)
        m_endWatch.start();
}

void N3Service::consume(const QByteArray& chunk)
{
    for (const QByteArray& bytes : m_buffer.add(chunk)) {
        if (const std::optional<N3HelperLine> line = N3HelperLine::parse(bytes))
            handleLine(*line);
        if (!m_child)
            return; // stopped by what the line did
    }
}

void N3Service::handleLine(const N3HelperLine& line)
{
    switch (line.type) {
    case N3HelperLine::Type::connected:
        setState(connected);
        render();
        break;
    case N3HelperLine::Type::rendered:
        m_lastRendered = m_store.now();
        Q_EMIT changed();
        break;
    case N3HelperLine::Type::error:
        setState(failed);
        // "N3 not found", "N3 input not found", the keypad node's permission error: the user
        // can mend each, so they stand on the status line and in the log.
        m_store.reportFailure(lcKeypad(), statusOf(line.message));
        break;
    case N3HelperLine::Type::input:
        handle(line.kind, line.index, line.gesture);
        break;
    }
}

void N3Service::helperEnded()
{
    m_endWatch.stop();
    // Reaped on the I/O pool; the helper's group is ended with it.
    if (std::shared_ptr<ChildProcess> child = std::exchange(m_child, nullptr))
        endOffThread(std::move(child));
    m_writing = false;
    m_refresh.stop();
    m_pendingFrame.reset();
    qCInfo(lcKeypad).noquote() << QStringLiteral("N3 helper ended");
    setState(disconnected);
}

void N3Service::writeFailed()
{
    m_pendingFrame.reset();
    setState(failed);
}

void N3Service::setState(const QString& state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT changed();
}

void N3Service::setQuick(N3Quick quick)
{
    if (m_page.quick == quick)
        return;
    m_page.quick = quick;
    Q_EMIT changed();
}

std::vector<N3Label> N3Service::labels() const
{
    return n3Labels::labels(m_page, N3Preferences::load(), m_facts ? m_facts() : std::nullopt);
}

void N3Service::followAttention(const N3Preferences& prefs, const N3Facts& facts)
{
    if (m_page.view || m_page.choosingAction || !m_page.followsAttention)
        return;
    const bool waiting = std::any_of(facts.sessions.begin(), facts.sessions.end(),
                                     [](const N3Facts::Session& session) { return session.waiting; });
    if (const std::optional<int> position = n3Labels::attention(prefs.tiles, waiting, facts.dueTodos > 0))
        m_page.selected = *position;
}

std::optional<int> N3Service::highlighted() const
{
    if (m_page.feedbackMode)
        return 0;
    if (m_page.choosingAction)
        return n3Quicks::position(m_page.quick);
    return m_page.selected;
}

void N3Service::render()
{
    Q_EMIT changed(); // the pane's preview follows the page and the facts in any case
    if (m_state != connected || !m_child)
        return;
    const N3Preferences prefs = N3Preferences::load();
    const std::optional<N3Facts> facts = m_facts ? m_facts() : std::nullopt;
    if (facts)
        followAttention(prefs, *facts);
    const std::vector<N3Label> labels = n3Labels::labels(m_page, prefs, facts);
    if (labels.size() != 6)
        return;
    const std::optional<int> lit = highlighted();
    QStringList images;
    for (int i = 0; i < 6; ++i) {
        const N3Label& label = labels[std::size_t(i)];
        const std::optional<QByteArray> jpeg = n3KeyImage::render(
            {label.title, label.value, lit == i, m_page.followsAttention, i == 0 && m_page.feedbackMode.has_value()});
        if (!jpeg)
            return; // the keypad keeps the frame before
        images.append(QString::fromLatin1(jpeg->toBase64()));
    }
    if (images == m_lastImages)
        return;
    const QJsonObject frame{{QStringLiteral("images"), QJsonArray::fromStringList(images)}};
    m_lastImages = images;
    writeFrame(QJsonDocument(frame).toJson(QJsonDocument::Compact) + '\n');
}

// A frame goes into the pipe on the I/O pool, so that a helper that reads slowly never holds
// up the GUI thread; a write into the pipe of a helper that has ended fails (EPIPE) instead of
// ending the application. While a frame is still on its way only the newest waits behind it,
// so a helper that reads slowly never piles up frames.
void N3Service::writeFrame(QByteArray line)
{
    if (m_writing) {
        m_pendingFrame = std::move(line);
        return;
    }
    send(std::move(line));
}

QCoro::Task<> N3Service::send(QByteArray line)
{
    QPointer self(this);
    const std::shared_ptr<ChildProcess> child = m_child;
    m_writing = true;
    while (child) {
        auto write = [child, line] { return child->write(line, ChildProcess::Clock::now() + frameWriteLimit); };
        const bool written = co_await runOnIoPool(std::move(write));
        // Stopped, or another helper since: this write is none of its business.
        if (!self || child != m_child)
            co_return;
        if (!written) {
            m_writing = false;
            writeFailed();
            co_return;
        }
        if (!m_pendingFrame)
            break;
        line = *std::exchange(m_pendingFrame, std::nullopt);
    }
    m_writing = false;
}

void N3Service::handle(const QString& kind, int index, const QString& gesture)
{
    const N3Preferences prefs = N3Preferences::load();
    const std::optional<N3Facts> facts = m_facts ? m_facts() : std::nullopt;
    const N3PageState before = m_page;
    const N3Dispatch::After after = N3Dispatch(m_page, m_opener).handle(kind, index, gesture, prefs, facts);
    if (m_page != before)
        Q_EMIT changed();
    switch (after) {
    case N3Dispatch::After::nothing:
        return;
    case N3Dispatch::After::endFeedback:
        endFeedback();
        return;
    case N3Dispatch::After::startFeedback:
        m_feedback.start();
        break;
    case N3Dispatch::After::render:
        break;
    }
    render();
}

void N3Service::endFeedback()
{
    m_feedback.stop();
    m_page.feedbackMode.reset();
    render();
}

} // namespace tavrin
