/*
 * Carries one project from reading its documents to a saved idea on Mirevo, with texts, picture,
 * account and sending each in a coroutine of its own. Slow work goes to runOnIoPool in functions
 * that hold copies of what they need, and a QPointer taken before the first wait tells a coroutine
 * whether the sender still exists. The members are the shared state: setters emit changed() only
 * on a real change, and waitingFor() derives from them whether sending is possible. Starting
 * checks ownership, finds a linked idea, then checks the account while the texts are written; the
 * picture follows the texts.
 */
#include "Tavrin/Ideas/MirevoSender.h"

#include "Tavrin/AI/AIProvider.h"
#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/Ideas/MirevoFailure.h"
#include "Tavrin/Ideas/MirevoImage.h"
#include "Tavrin/Ideas/MirevoPrompt.h"
#include "Tavrin/Ideas/MirevoReading.h"
#include "Tavrin/Store/ProjectCache.h"
#include "Tavrin/Store/ScanStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/BoundedRead.h"
#include "common/RunOnIoPool.h"
#include "common/Text.h"

#include <QCoro/QCoroTimer>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QLocale>
#include <QPointer>
#include <QRegularExpression>

#include <chrono>
#include <exception>
#include <stdexcept>

namespace tavrin {

namespace {

// Used for the cover alone, whose body holds the whole picture as base64: 300 kB of JPEG become
// 400 kB of text.
constexpr int coverUploadSeconds = 120;

MirevoDraft::Language preferredLanguage()
{
    // Only the first interface language decides: "de-AT" gives German, a list of "en-US" and
    // "de-DE" gives English, and so does an empty list.
    const QStringList languages = QLocale::system().uiLanguages();
    return !languages.isEmpty() && languages.first().startsWith(QLatin1String("de")) ? MirevoDraft::Language::german
                                                                                     : MirevoDraft::Language::english;
}

QString providerName(const QString& configured)
{
    if (configured == QLatin1String("codex"))
        return QStringLiteral("Codex");
    if (configured.startsWith(QLatin1String("jcode")))
        return QStringLiteral("jcode");
    if (configured == QLatin1String("openai"))
        return QStringLiteral("OpenAI");
    // Any other value, an empty one included, is shown as Claude.
    return QStringLiteral("Claude");
}

QString describe(const std::exception& error)
{
    // A MirevoFailure carries its own message for the reader; other exceptions have only what(),
    // taken as UTF-8.
    if (const auto* failure = dynamic_cast<const MirevoFailure*>(&error))
        return failure->message();
    return QString::fromUtf8(error.what());
}

} // namespace

// The client, the link and the linked id read m_peers and m_project, because the parameters have
// been moved from by then. Members are initialised in the order the class declares them, so those
// two must stay declared before the ones that read them.
MirevoSender::MirevoSender(WibbeltStore& store, Project project, MirevoPeers peers, QObject* parent)
    : QObject(parent),
      m_store(store),
      m_project(std::move(project)),
      m_peers(std::move(peers)),
      m_client(m_peers.endpoint, m_peers.transport),
      m_link(m_project.landingUrl.value_or(QString())),
      m_language(preferredLanguage()),
      m_linkedId(m_project.ideaId)
{
}

// Fields --------------------------------------------------------------------------------------

void MirevoSender::editDraft(const std::function<void(MirevoDraft&)>& edit)
{
    // The edit runs on a copy that is then compared, so one call may change several fields with a
    // single signal, and an edit that changes nothing sends none.
    MirevoDraft draft = m_draft;
    edit(draft);
    if (draft == m_draft)
        return;
    m_draft = std::move(draft);
    Q_EMIT changed();
}

// These setters compare before they move, since a moved-from value could no longer be compared.
// They take their value by copy; setLink() and setTagsText() take a reference and are written out
// below.
#define MIREVO_SETTER(function, member, type)                                                                          \
    void MirevoSender::function(type value)                                                                            \
    {                                                                                                                  \
        if (member == value)                                                                                           \
            return;                                                                                                    \
        member = std::move(value);                                                                                     \
        Q_EMIT changed();                                                                                              \
    }

void MirevoSender::setLink(const QString& link)
{
    if (m_link == link)
        return;
    m_link = link;
    Q_EMIT changed();
}

void MirevoSender::setTagsText(const QString& text)
{
    if (m_tagsText == text)
        return;
    m_tagsText = text;
    Q_EMIT changed();
}

MIREVO_SETTER(setLanguage, m_language, MirevoDraft::Language)
MIREVO_SETTER(setSection, m_section, MirevoSection)
MIREVO_SETTER(setText, m_text, MirevoStep)
MIREVO_SETTER(setPicture, m_picture, MirevoStep)
MIREVO_SETTER(setAccount, m_account, MirevoAccount)
MIREVO_SETTER(setSendError, m_sendError, std::optional<QString>)
MIREVO_SETTER(setLinkedId, m_linkedId, std::optional<QString>)
#undef MIREVO_SETTER

void MirevoSender::setPictureData(std::optional<QByteArray> bytes)
{
    if (m_pictureData == bytes)
        return;
    m_pictureData = std::move(bytes);
    // The image is decoded here, in the one place that sets the bytes, so the shown picture and
    // the bytes to be sent stay in step. Without bytes the image is null.
    m_pictureImage = m_pictureData ? QImage::fromData(*m_pictureData) : QImage();
    Q_EMIT changed();
}

void MirevoSender::removePicture()
{
    // Without bytes, sendNow() skips the cover upload.
    setPictureData(std::nullopt);
    setPicture(MirevoStep::none(QStringLiteral("No picture. The draft goes without one.")));
}

// The first reason found wins, and none means that sending may begin. A foreign project comes
// first, since no other step can lift that. A picture blocks only while it is being made; a failed
// or absent one does not. With the text still being written and nobody signed in, the user reads
// the line about the text.
std::optional<QString> MirevoSender::waitingFor() const
{
    if (m_foreignReason)
        return m_foreignReason;
    if (m_text.is(MirevoStep::Kind::working))
        return m_text.line;
    if (m_text.is(MirevoStep::Kind::failed))
        return QStringLiteral("No text yet.");
    if (m_picture.is(MirevoStep::Kind::working))
        return QStringLiteral("Codex is still making the picture.");
    if (!m_account.mayUseToken())
        return QStringLiteral("Sign in to Mirevo first.");
    const QStringList issues = m_draft.issues();
    if (!issues.isEmpty())
        return issues.first();
    return std::nullopt;
}

// Start and account ---------------------------------------------------------------------------

void MirevoSender::start()
{
    startNow(); // detached; it checks closed() after every wait
}

void MirevoSender::close()
{
    if (closed())
        return;
    // The stop request reaches a running provider through the token that writeNow() hands it. The
    // Codex answer function gets no such token, so its reply is dropped by the closed() test after
    // the wait.
    m_stop.request_stop();
    Q_EMIT closing();
}

// Ownership is settled first, so a foreign project is neither read for a prompt nor looked up on
// the service.
QCoro::Task<> MirevoSender::startNow()
{
    QPointer self(this);
    const bool foreign = co_await refusedAsForeign();
    if (!self || closed())
        co_return;
    if (foreign) {
        // Both steps are set directly so that the view hears of them in one signal.
        m_text = MirevoStep::none(QStringLiteral("Nothing was written."));
        m_picture = MirevoStep::none(QStringLiteral("No picture."));
        Q_EMIT changed();
        co_return;
    }
    // An id from the project itself wins over the one in MIREVO.md. It has to be known before
    // checkAccount() runs, which uses it to fetch the idea's present ask.
    if (!m_linkedId) {
        const std::function<std::optional<QString>()> read = [path = m_project.path]() -> std::optional<QString> {
            const std::optional<QByteArray> bytes = files::readAll(QDir(path).filePath(QStringLiteral("MIREVO.md")),
                                                                   files::cap::settings);
            if (!bytes)
                return std::nullopt;
            return MirevoReading::linkedId(QString::fromUtf8(*bytes));
        };
        const std::optional<QString> linked = co_await runOnIoPool(read);
        if (!self || closed())
            co_return;
        if (linked)
            setLinkedId(linked);
    }
    // Both coroutines touch m_draft. It works in either order: takeOverAsk() fills only empty
    // fields, and writeNow() copies the request and the ask over into the new text.
    checkAccount(); // detached, beside the writing
    co_await writeNow();
}

// False also comes back when the sender is gone, so callers test their own QPointer as well. The
// reason noted here makes waitingFor() refuse from then on.
QCoro::Task<bool> MirevoSender::refusedAsForeign()
{
    QPointer self(this);
    const std::function<OrderOrigin()> ask = [origin = m_peers.origin, path = m_project.path, fork = m_project.isFork] {
        return origin(path, fork);
    };
    const OrderOrigin origin = co_await runOnIoPool(ask);
    if (!self || !origin.foreign)
        co_return false;
    m_foreignReason = m_project.name + QStringLiteral(" is ") + origin.label
        + QStringLiteral(". Only your own repos can be sent to Mirevo.");
    Q_EMIT changed();
    co_return true;
}

// The token's presence proves nothing until the service has named its owner. Only a 401 costs the
// user the stored token; a network failure or another status leaves it in place and the account
// unchecked.
QCoro::Task<> MirevoSender::checkAccount()
{
    QPointer self(this);
    const std::function<std::optional<QString>()> read = m_peers.readToken;
    const std::optional<QString> token = co_await runOnIoPool(read);
    if (!self || closed())
        co_return;
    if (!token) {
        setAccount(MirevoAccount::signedOut());
        co_return;
    }
    const std::function<QString()> me = [client = m_client, token = *token] { return client.me(token); };
    try {
        const QString name = co_await runOnIoPool(me);
        if (!self || closed())
            co_return;
        setAccount(MirevoAccount::signedIn(name));
    } catch (const MirevoFailure& failure) {
        if (!self || closed())
            co_return;
        // C++ allows no co_await inside a handler, so a 401 falls out of it and the token is
        // forgotten after the try block.
        if (failure.status() != 401) {
            // The token stays; nobody is named, since the service did not say whose it is.
            setAccount(MirevoAccount::unchecked());
            co_return;
        }
    } catch (const std::exception&) {
        if (self && !closed())
            setAccount(MirevoAccount::unchecked());
        co_return;
    }
    if (!self || closed())
        co_return;
    if (m_account.is(MirevoAccount::Kind::checking)) { // the 401 above
        co_await forgetToken();
        if (self)
            setAccount(MirevoAccount::signedOut());
        co_return;
    }
    co_await takeOverLinkedAsk(*token);
}

QCoro::Task<> MirevoSender::takeOverLinkedAsk(QString token)
{
    // Without a linked idea there is nothing to compare with. If the fetch fails,
    // m_requestInMirevo stays unset, and sendNow() then passes on that the service's request is
    // unknown.
    if (!m_linkedId)
        co_return;
    QPointer self(this);
    const std::function<QString()> get = [client = m_client, token, id = *m_linkedId] {
        return client.tool(QStringLiteral("get_idea"), {{QStringLiteral("idea_id"), id}}, token);
    };
    try {
        const QString idea = co_await runOnIoPool(get);
        if (self && !closed())
            takeOverAsk(idea);
    } catch (const std::exception&) {
        co_return; // the draft keeps its fields
    }
}

void MirevoSender::takeOverAsk(const QString& ideaText)
{
    const MirevoAsk found = MirevoReading::existingAsk(ideaText);
    // Noted as the service has it, even if the user has already typed something else. With "Pilot
    // Partner" there and "Co-Founder" in the editor, the editor keeps its text and sendNow() sees
    // the difference.
    if (!found.role.isEmpty())
        m_requestInMirevo = std::pair{found.role, found.task};
    editDraft([&found](MirevoDraft& draft) {
        // What the user typed wins, field by field; only an empty field takes the service's value.
        const auto fill = [](QString& field, const QString& value) {
            if (field.isEmpty())
                field = value;
        };
        fill(draft.request.role, found.role);
        fill(draft.request.task, found.task);
        fill(draft.pitch.ask, found.ask);
        fill(draft.pitch.askButton, found.askButton);
    });
}

QCoro::Task<> MirevoSender::forgetToken()
{
    // The true is only there to give runOnIoPool a result. No member is touched after the wait, so
    // no QPointer is needed here.
    const std::function<bool()> forget = [forget = m_peers.forgetToken] {
        forget();
        return true;
    };
    co_await runOnIoPool(forget);
}

// The address comes from the service's answer, so it is checked before the desktop is asked to
// open it. signInNow() ignores the result, because the waiting account already holds the code and
// the address.
bool MirevoSender::openServicePage(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    // The service's pages are secure; plain http only on this machine, where the test service runs.
    const bool secure = url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty();
    if (!secure && !MirevoClient::isLocal(address))
        return false;
    return m_peers.openAddress(address);
}

void MirevoSender::signIn()
{
    setSendError(std::nullopt);
    signInNow(); // detached
}

// Sign-in by device code: ask for a code, show it with its page, then poll until the user has
// confirmed it there or the time runs out. The account counts as signed in only once the token is
// stored.
QCoro::Task<> MirevoSender::signInNow()
{
    QPointer self(this);
    const QString host = m_peers.hostName();
    const QString label = QStringLiteral("Tavrin on ") + (host.isEmpty() ? QStringLiteral("this Mac") : host);
    try {
        const std::function<MirevoDevice()> begin = [client = m_client, label] { return client.startDevice(label); };
        const MirevoDevice device = co_await runOnIoPool(begin);
        if (!self || closed())
            co_return;
        setAccount(MirevoAccount::waiting(device.userCode, device.url));
        openServicePage(device.url);
        // A monotonic clock keeps a change of the system time from stretching or shortening the
        // wait. With 600 seconds to go and 5 seconds between the questions, there are at most
        // about 120 polls.
        const auto deadline = m_peers.monotonicNow() + std::chrono::seconds(device.expiresIn);
        std::optional<std::pair<QString, QString>> signedIn;
        while (!signedIn && m_peers.monotonicNow() < deadline) {
            const std::chrono::milliseconds wait(m_peers.pollMilliseconds(device.interval));
            // The pause comes before the first question too, since nobody can have confirmed the
            // code at once.
            co_await QCoro::sleepFor(wait);
            if (!self || closed())
                co_return;
            const std::function<std::optional<std::pair<QString, QString>>()> poll =
                [client = m_client, code = device.deviceCode] { return client.token(code); };
            try {
                signedIn = co_await runOnIoPool(poll);
            } catch (const MirevoFailure& failure) {
                // A lost connection only costs this round. Other failures end the sign-in in the
                // outer handler, and an empty answer keeps the loop going.
                if (failure.code() != QLatin1String("ERR_NETWORK"))
                    throw;
            }
            if (!self || closed())
                co_return;
        }
        if (!signedIn) {
            setAccount(MirevoAccount::signedOut());
            setSendError(QStringLiteral("The sign-in expired. Try again."));
            co_return;
        }
        const std::function<bool()> store = [write = m_peers.writeToken, token = signedIn->first] {
            return write(token);
        };
        // sendNow() reads the token from the store again, so a token that was not kept would be of
        // no use later.
        const bool stored = co_await runOnIoPool(store);
        if (!self || closed())
            co_return;
        if (!stored) {
            setAccount(MirevoAccount::signedOut());
            setSendError(QStringLiteral("The keyring did not take the sign-in. Try again."));
            co_return;
        }
        setAccount(MirevoAccount::signedIn(signedIn->second));
        // The pair holds the token first and the name second.
        co_await takeOverLinkedAsk(signedIn->first);
    } catch (const std::exception& error) {
        if (!self || closed())
            co_return;
        setAccount(MirevoAccount::signedOut());
        setSendError(describe(error));
    }
}

void MirevoSender::signOut()
{
    signOutNow(); // detached
}

QCoro::Task<> MirevoSender::signOutNow()
{
    // closed() is not asked here, so a sign-out goes on to forget the token even after the editor
    // was closed; only a destroyed sender ends it early.
    QPointer self(this);
    const std::function<std::optional<QString>()> read = m_peers.readToken;
    const std::optional<QString> token = co_await runOnIoPool(read);
    if (!self)
        co_return;
    if (token) {
        // The service needs the token to end the session, so this runs before the token is
        // forgotten. The failure is caught inside the function because the local part must follow
        // either way.
        const std::function<bool()> leave = [client = m_client, token = *token] {
            try {
                client.signOut(token);
            } catch (const std::exception&) {
                return false; // the local sign-out goes on
            }
            return true;
        };
        co_await runOnIoPool(leave);
    }
    if (!self)
        co_return;
    co_await forgetToken();
    if (self)
        setAccount(MirevoAccount::signedOut());
}

// Writing -------------------------------------------------------------------------------------

void MirevoSender::write()
{
    // Set before the first wait, so waitingFor() blocks sending from the click on.
    setText(MirevoStep::working(QStringLiteral("Reading the project…")));
    setSendError(std::nullopt);
    writeNow(); // detached
}

QCoro::Task<> MirevoSender::writeNow()
{
    QPointer self(this);
    // Path and language are copied now; a language changed while the project is being read applies
    // to the next writing.
    const std::function<QString()> build = [path = m_project.path, language = m_language] {
        return MirevoPrompt::prompt(MirevoPrompt::context(path), language);
    };
    const QString prompt = co_await runOnIoPool(build);
    if (!self || closed())
        co_return;
    // Setting up may still leave no provider. Only then is Codex looked for, and without either
    // one the writing ends with a hint.
    if (!m_store.aiProvider())
        co_await m_store.setupProvider();
    if (!self || closed())
        co_return;
    const std::shared_ptr<AIProvider> provider = m_store.aiProvider();
    const std::optional<QString> codex = provider ? std::nullopt : m_peers.codexPath();
    if (!provider && !codex) {
        setText(MirevoStep::failed(
            QStringLiteral("No AI found. Install Claude Code or Codex, or choose one in Settings › AI Provider.")));
        setPicture(MirevoStep::none(QStringLiteral("No picture.")));
        co_return;
    }
    const QString writer = provider ? providerName(m_store.state().config.aiProvider) : QStringLiteral("Codex");
    setText(MirevoStep::working(writer + QStringLiteral(" is writing…")));
    const QString model = ScanStore::modelFor(m_store.state().config, true);
    // Builds the call for one prompt, so the second attempt differs from the first only in its
    // text. The returned function holds copies of all it uses and runs on the pool without reading
    // the sender's members.
    const auto askOnce =
        [provider, codex, model, answer = m_peers.codexAnswer, seconds = m_peers.codexSeconds,
         stop = m_stop.get_token()](const QString& text) -> std::function<std::optional<MirevoDraft>()> {
        return [provider, codex, model, answer, seconds, stop, text] {
            const QString reply = provider ? provider->complete(text, model, stop)
                                           : answer(text, codex.value_or(QStringLiteral("codex")), seconds);
            return MirevoReading::parse(reply);
        };
    };
    try {
        const std::function<std::optional<MirevoDraft>()> first = askOnce(prompt);
        std::optional<MirevoDraft> written = co_await runOnIoPool(first);
        if (!self || closed())
            co_return;
        // A second attempt is made only if the reply held no usable object with a title. A call
        // that throws goes straight to the handler.
        if (!written) {
            const std::function<std::optional<MirevoDraft>()> again = askOnce(
                prompt + QStringLiteral("\n\nAnswer with the JSON object only."));
            written = co_await runOnIoPool(again);
            if (!self || closed())
                co_return;
        }
        // Thrown so that an empty result and a failing call end in the same handler. toStdString()
        // writes UTF-8, which describe() reads back.
        if (!written) // said of the one who wrote, which need not be Codex
            throw std::runtime_error(
                QString(writer + QStringLiteral(" finished without an answer. Try again.")).toStdString());
        // The request and the ask are the user's or come from the service, so the AI's draft must
        // not wipe them. They are read from m_draft only now, after the waits, so that what was
        // typed meanwhile is kept. The other fields are replaced.
        written->request = m_draft.request;
        written->pitch.ask = m_draft.pitch.ask;
        written->pitch.askButton = m_draft.pitch.askButton;
        m_draft = *written;
        m_tagsText = written->tags.join(QStringLiteral(", "));
        m_text = MirevoStep::ready();
        Q_EMIT changed();
    } catch (const std::exception& error) {
        if (!self || closed())
            co_return;
        setText(MirevoStep::failed(describe(error)));
        // A picture from an earlier run keeps its state when the new text fails.
        if (!m_pictureData)
            setPicture(MirevoStep::none(QStringLiteral("No picture without a text.")));
        co_return;
    }
    // Writing again leaves an existing picture alone; makePicture() is the way to a new one.
    if (m_pictureData || m_foreignReason)
        co_return;
    // For a linked idea no picture is painted unasked, because sendNow() would upload it as the
    // idea's cover.
    if (m_linkedId) {
        setPicture(
            MirevoStep::none(QStringLiteral("The draft keeps its picture, unless you make or choose a new one.")));
        co_return;
    }
    co_await makePictureNow();
}

// Picture -------------------------------------------------------------------------------------

void MirevoSender::makePicture()
{
    makePictureNow(); // detached
}

// The checks run before the painting, which takes about a minute: a Codex to call, its sign-in,
// then a description. Each of them ends in a step of kind none, so the draft can still be sent.
QCoro::Task<> MirevoSender::makePictureNow()
{
    QPointer self(this);
    const std::optional<QString> codex = m_peers.codexPath();
    if (!codex) {
        setPicture(MirevoStep::none(QStringLiteral("No picture: Codex not found. You can choose a file.")));
        co_return;
    }
    setPicture(MirevoStep::working(QStringLiteral("Checking Codex…")));
    const std::function<bool()> check = [signedIn = m_peers.codexSignedIn, codex = *codex] { return signedIn(codex); };
    const bool ready = co_await runOnIoPool(check);
    if (!self || closed())
        co_return;
    if (!ready) {
        setPicture(MirevoStep::none(QStringLiteral("No picture: Codex is not signed in. You can choose a file.")));
        co_return;
    }
    // Read after the wait, so a description typed during the sign-in check counts.
    if (m_draft.imagePrompt.isEmpty()) {
        setPicture(MirevoStep::none(QStringLiteral("No picture: the description below is empty.")));
        co_return;
    }
    setPicture(MirevoStep::working(QStringLiteral("Codex is making the picture, about a minute…")));
    const std::function<std::optional<QByteArray>()> paint =
        [paint = m_peers.paint, scene = m_draft.imagePrompt, codex = *codex,
         seconds = m_peers.codexSeconds]() -> std::optional<QByteArray> {
        const QByteArray bytes = paint(scene, codex, seconds);
        // The conversion runs on the pool with the painting. Bytes that give no JPEG become an
        // exception, so they end in the same handler as a failed run.
        const std::optional<QByteArray> shrunk = MirevoImage::jpeg(bytes);
        if (!shrunk)
            throw CodexCLI::CLIError::noPicture();
        return shrunk;
    };
    try {
        const std::optional<QByteArray> picture = co_await runOnIoPool(paint);
        if (!self || closed())
            co_return;
        // The bytes are replaced only on success. A failed attempt keeps the earlier picture,
        // which would still be sent, and the message below says which case applies.
        setPictureData(picture);
        setPicture(MirevoStep::ready());
    } catch (const std::exception& error) {
        if (!self || closed())
            co_return;
        setPicture(MirevoStep::failed(describe(error) + u' '
                                      + (m_pictureData ? QStringLiteral("The last picture stays.")
                                                       : QStringLiteral("The draft can go without a picture."))));
    }
}

void MirevoSender::takePictureFile(const QString& path)
{
    pictureFromFile(path); // detached
}

// The path is taken by value because takePictureFile() does not wait: a reference would point to
// the caller's string after that call has returned.
QCoro::Task<> MirevoSender::pictureFromFile(QString path)
{
    QPointer self(this);
    const std::function<std::optional<QByteArray>()> read = [path] { return MirevoImage::jpegOfFile(path); };
    const std::optional<QByteArray> picture = co_await runOnIoPool(read);
    if (!self || closed())
        co_return;
    // The earlier picture stays in place when the chosen file cannot be read.
    if (!picture) {
        setPicture(MirevoStep::failed(QStringLiteral("That file is not a picture Tavrin can read.")));
        co_return;
    }
    setPictureData(picture);
    setPicture(MirevoStep::ready());
}

// Sending -------------------------------------------------------------------------------------

void MirevoSender::send()
{
    if (waitingFor() || m_sending)
        return;
    // Set before the first wait, so a second click finds it and returns.
    m_sending = true;
    m_sendError.reset();
    Q_EMIT changed();
    // The pointer is a parameter, not a capture: the lambda object dies at the end of this
    // statement, while parameters live on in the coroutine's frame. The flag is reset here once
    // for the many ways sendNow() returns.
    [](QPointer<MirevoSender> self) -> QCoro::Task<> {
        co_await self->sendNow();
        if (self) {
            self->m_sending = false;
            Q_EMIT self->changed();
        }
    }(this); // detached
}

void MirevoSender::takeFailure(const MirevoFailure& failure)
{
    // The role is edited in the Looking For section, so the editor goes there along with the
    // message.
    if (failure.code() == QLatin1String("ERR_ROLE"))
        setSection(MirevoSection::lookingFor);
    setSendError(failure.message());
}

// Works in stages: texts first, then the link noted in the project, then the picture. Each later
// stage needs the id from the first, and a failure leaves the earlier ones in place for the next
// attempt.
QCoro::Task<> MirevoSender::sendNow()
{
    QPointer self(this);
    const bool foreign = co_await refusedAsForeign();
    if (!self || foreign)
        co_return;
    const QStringList pieces = m_tagsText.split(u',');
    // The tags are typed as one text and become the draft's list only here.
    editDraft([&pieces](MirevoDraft& draft) { draft.tags = MirevoDraft::cleanTags(pieces); });
    const std::function<std::optional<QString>()> read = m_peers.readToken;
    const std::optional<QString> token = co_await runOnIoPool(read);
    if (!self)
        co_return;
    if (!token) {
        setAccount(MirevoAccount::signedOut());
        co_return;
    }
    // Copies of the state at this moment, so edits made during the calls below do not mix into a
    // half-sent idea.
    const MirevoDraft draft = m_draft;
    const QString link = m_link.trimmed();
    const std::optional<QByteArray> picture = m_pictureData;
    const std::optional<QString> linked = m_linkedId;
    const std::optional<std::pair<QString, QString>> onService = m_requestInMirevo;
    // The service's side is known by role and task only. A filled commitment such as "two hours"
    // therefore counts as a change, even with the same role and task.
    const MirevoRequest& request = draft.request;
    // An update sends the request again only when it differs from the one the idea carries.
    const bool sameRequest = onService && request.role == onService->first && request.task == onService->second
        && request.commitment.isEmpty() && request.compensation.isEmpty() && request.skills.isEmpty()
        && request.location.isEmpty();
    const QJsonObject pitch = draft.pitch.toJson();

    // These outlive the try block because the steps after a failure wait, which a handler may not
    // do. knownId is set as soon as an id is certain, so it can be noted even if a later call
    // fails.
    std::optional<QString> knownId;
    std::optional<QString> editAddress;
    bool replaced = false;
    std::optional<MirevoFailure> toolFailure;
    std::optional<QString> otherFailure;
    try {
        bool create = !linked;
        if (linked) {
            // Only a request the service is known to carry may be removed: one never learnt (a
            // failed account check or idea read) is left as it is.
            QJsonObject arguments = draft.toolArguments(link, true, true, !sameRequest, onService.has_value());
            arguments.insert(QStringLiteral("idea_id"), *linked);
            if (!pitch.isEmpty())
                arguments.insert(QStringLiteral("pitch"), pitch);
            const std::function<QString()> update = [client = m_client, arguments, token = *token] {
                return client.tool(QStringLiteral("update_idea"), arguments, token);
            };
            try {
                const QString answer = co_await runOnIoPool(update);
                if (!self)
                    co_return;
                editAddress = MirevoClient::editUrl(answer);
                replaced = true;
                knownId = linked;
            } catch (const MirevoFailure& failure) {
                // Only an idea that no longer exists leads to a new one. After any other failure
                // the old idea may still be there, and creating would double it, so the failure
                // goes on to the outer handler.
                const bool gone = failure.code() == QLatin1String("ERR_NOT_FOUND")
                    || failure.message().startsWith(QLatin1String("Keine eigene Idee"));
                if (!gone) {
                    knownId = linked;
                    throw;
                }
                create = true;
            }
        }
        if (create) {
            const QJsonObject arguments = draft.toolArguments(link, picture.has_value(), false, true, false);
            const std::function<QString()> make = [client = m_client, arguments, token = *token] {
                return client.tool(QStringLiteral("create_idea"), arguments, token);
            };
            const QString answer = co_await runOnIoPool(make);
            // The id runs up to the next white space: "idea_id: abc12 saved" gives "abc12".
            static const QRegularExpression idPattern(QStringLiteral(R"(idea_id: (\S+))"));
            const QRegularExpressionMatch match = idPattern.match(answer);
            // Without an id neither the pitch nor the picture could be attached. The status 0
            // keeps this from being taken for a rejected token below.
            if (!match.hasMatch())
                throw MirevoFailure(0, QStringLiteral("ERR_ANSWER"),
                                    QStringLiteral("Mirevo did not say which draft it created."));
            knownId = match.captured(1);
            editAddress = MirevoClient::editUrl(answer);
            if (!self)
                co_return;
            // Linked before the pitch is added: should that call fail, the next send updates this
            // idea and does not create another.
            setLinkedId(knownId);
            if (!pitch.isEmpty()) {
                const QJsonObject pitchArguments{{QStringLiteral("idea_id"), *knownId},
                                                 {QStringLiteral("pitch"), pitch}};
                const std::function<QString()> addPitch = [client = m_client, pitchArguments, token = *token] {
                    return client.tool(QStringLiteral("update_idea"), pitchArguments, token);
                };
                co_await runOnIoPool(addPitch);
            }
        }
    } catch (const MirevoFailure& failure) {
        toolFailure = failure;
    } catch (const std::exception& error) {
        otherFailure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (toolFailure || otherFailure) {
        if (toolFailure)
            takeFailure(*toolFailure);
        else
            setSendError(otherFailure);
        // A 401 means the stored token is of no more use, so the user has to sign in again.
        if (toolFailure && toolFailure->status() == 401) {
            co_await forgetToken();
            if (!self)
                co_return;
            setAccount(MirevoAccount::signedOut());
        }
        // The idea made or linked stays noted in the project, so the next send updates it.
        if (knownId)
            co_await rememberLink(knownId);
        co_return;
    }
    if (!self)
        co_return;
    // A warning here does not stop the sending; it is passed on in m_sent. Both ways out of the
    // try block without a failure have set knownId.
    const std::optional<QString> warning = co_await rememberLink(knownId);
    if (!self)
        co_return;
    if (picture) {
        const QJsonObject cover{{QStringLiteral("token"), *token},
                                {QStringLiteral("idea_id"), *knownId},
                                {QStringLiteral("image_base64"), QString::fromLatin1(picture->toBase64())},
                                {QStringLiteral("alt"), draft.imageAlt}};
        const std::function<QJsonObject()> upload = [client = m_client, cover] {
            return client.post(QStringLiteral("/cli/cover"), cover, coverUploadSeconds);
        };
        std::optional<QString> uploadFailure;
        bool rejected = false;
        try {
            const QJsonObject answer = co_await runOnIoPool(upload);
            // The address from the texts stays unless this answer brings a new one.
            const QJsonValue edit = answer.value(QLatin1String("edit_url"));
            if (edit.isString())
                editAddress = edit.toString();
        } catch (const MirevoFailure& failure) {
            uploadFailure = failure.message();
            rejected = failure.status() == 401;
        } catch (const std::exception& error) {
            uploadFailure = QString::fromUtf8(error.what());
        }
        if (!self)
            co_return;
        // The texts are already on the service and the idea is linked, so another press sends an
        // update and tries the picture again.
        if (uploadFailure) {
            if (rejected) {
                co_await forgetToken();
                if (!self)
                    co_return;
                setAccount(MirevoAccount::signedOut());
            }
            setSendError(QStringLiteral("The texts are saved, the picture is not: ") + *uploadFailure
                         + QStringLiteral(" Press the button again to retry."));
            co_return;
        }
    }
    // Reached only when all stages went through. The first value is true for an updated idea and
    // false for a created one, also when a missing linked idea was created anew.
    m_sent = MirevoSent{replaced, editAddress, warning};
    Q_EMIT changed();
}

// Gives a warning for the user, or nothing when there was no id or the note was written. It does
// not throw for a failed note, since the idea already exists by then.
QCoro::Task<std::optional<QString>> MirevoSender::rememberLink(std::optional<QString> id)
{
    if (!id)
        co_return std::nullopt;
    QPointer self(this);
    const std::function<QString()> note = [noteIdea = m_peers.noteIdea, path = m_project.path, id = *id] {
        // The error crosses back from the pool as text, and the empty string stands for success.
        try {
            noteIdea(path, id);
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    };
    const QString failure = co_await runOnIoPool(note);
    if (!failure.isEmpty())
        co_return QStringLiteral("Tavrin could not note the draft in the project (") + failure
            + QStringLiteral("). Sending again would make a second draft.");
    if (self)
        co_await m_store.cache().refreshCache();
    co_return std::nullopt;
}

} // namespace tavrin
