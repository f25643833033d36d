/*
 * Wires the idea sender's outside functions to the real client, keychain, Codex tool, browser and
 * project record. The time-out, poll wait and clock keep the defaults of the struct.
 */
#include "Tavrin/Ideas/MirevoPeers.h"

#include "Tavrin/AI/CodexCLI.h"
#include "Tavrin/Ideas/MirevoClient.h"
#include "Tavrin/Ideas/MirevoKeychain.h"
#include "Tavrin/Lifecycle/OriginCheck.h"
#include "Tavrin/Platform/ReEntryActions.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/ToolLocator.h"
#include "portfolio-library/WibbeltFile.h"

#include <QHostInfo>
#include <QPointer>

namespace tavrin {

// The endpoint is settled once, here, while the token and the Codex path are looked up anew on
// each call.
MirevoPeers MirevoPeers::live(WibbeltStore& store)
{
    MirevoPeers peers;
    peers.endpoint = MirevoClient::endpointNow();
    peers.transport = MirevoClient::live();
    peers.readToken = [] { return MirevoKeychain::read(); };
    peers.writeToken = [](const QString& token) { return MirevoKeychain::write(token); };
    peers.forgetToken = [] { MirevoKeychain::forget(); };
    // Copied so that the origin check can run on another thread without touching the store. A
    // later change of the user name or organisations is not seen until live() is called again.
    const QString username = store.state().config.githubUsername;
    const QStringList orgs = store.state().config.githubOrgs;
    peers.origin = [username, orgs](const QString& path, bool isFork) {
        return originCheck::check(path, isFork, username, orgs);
    };
    peers.codexPath = [] { return ToolLocator::locate(QStringLiteral("codex"), ToolLocator::searchPaths()); };
    peers.codexSignedIn = [](const QString& codex) { return CodexCLI::isLoggedIn(codex); };
    peers.paint = [](const QString& scene, const QString& codex, int timeout) {
        return CodexCLI::picture(scene, codex, timeout);
    };
    peers.codexAnswer = [](const QString& prompt, const QString& codex, int timeout) {
        return CodexCLI::complete(prompt, codex, timeout, false);
    };
    // Holds the store by reference, so the store must outlive these peers and their copies.
    peers.openAddress = [&store](const QString& address) {
        return ReEntryActions::openAddress(store.desktop(), address);
    };
    peers.noteIdea = [](const QString& path, const QString& ideaId) {
        WibbeltFile::updateRorarodor(path, true, [ideaId](Rorarodor& loop) { loop.ideaId = ideaId; });
    };
    peers.hostName = [] { return QHostInfo::localHostName(); };
    return peers;
}

} // namespace tavrin
