#pragma once

// A stopped project for the leftovers' tests: its local agent settings allow two rules, and an
// app of it holds three permissions, one of which the system will not take back. The hygiene
// slice reads a temporary home; the leftovers slice stands on it.

#include "Tavrin/DevSpace/DevSpaceStore.h"
#include "Tavrin/Hygiene/HygieneStore.h"
#include "Tavrin/Leftovers/LeftoversStore.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "tests/support/TestEnv.h"
#include "tests/support/store/StoreFixture.h"

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

namespace tavrin::test {

// The order of the members matters: project is computed from home and local from project, and
// initializers run in the order of declaration. Two of the peers capture this, so the object has
// to stay where it was constructed.
struct Retired {
    StoreFixture fixture;
    QTemporaryDir home;
    QString project = home.filePath(QStringLiteral("w/alpha"));
    QString local = project + QStringLiteral("/.claude/settings.local.json");
    // One entry per revoke call, as client, colon and the services joined by commas.
    QStringList revoked;
    QStringList refused{QStringLiteral("kTCCServiceMicrophone")};
    // Plain pointers to stores attached to the fixture's store; nothing here deletes them.
    HygieneStore* hygiene = nullptr;
    LeftoversStore* leftovers = nullptr;

    Retired()
    {
        // Must be on disk before the scan at the end of the constructor, or the package would hold
        // no rules.
        writeFile(local, R"j({"permissions":{"allow":["Bash(ls)","Bash(rm -rf build)"]}})j");
        HygienePeers peers;
        peers.projects = [this] { return std::vector<AgentRights::Project>{{QStringLiteral("alpha"), project, true}}; };
        peers.home = home.path();
        peers.backupDir = home.filePath(QStringLiteral("backups"));
        peers.autostartFolders = Autostart::defaultFolders(home.path());
        peers.crontab = [] { return std::optional<QString>(); };
        peers.security = [] { return Freigaben::Status{}; };
        // Both sources report nothing, so permissions come into a package only through the app
        // made in package.
        peers.grantSources = [](const QString&) {
            return std::vector<std::optional<std::vector<Freigaben::Grant>>>{std::nullopt, std::nullopt};
        };
        // Records the whole request, refused services included, and returns those still granted.
        // Asked for three with the microphone refused, it returns one, and the clean-up counts two
        // as revoked.
        peers.revoke = [this](const Freigaben::App& app, const QStringList& services) {
            revoked << app.client + u':' + services.join(u',');
            QStringList left;
            for (const QString& service : services)
                if (refused.contains(service))
                    left << service;
            return left;
        };
        hygiene = &fixture.store().attach<HygieneStore>(peers);
        leftovers = &fixture.store().attach<LeftoversStore>(*hygiene, fixture.store().attachOnce<DevSpaceStore>());
        // Waits for the reports, because package dereferences agentRights without checking it.
        QCoro::waitFor(leftovers->prepareAttachments());
    }

    // The app's grants are `grants`, or without them three of a database.
    ProjectAttachments::Package package(bool foreign = false, std::vector<Freigaben::Grant> grants = {}) const
    {
        Freigaben::App app;
        app.client = QStringLiteral("org.alpha");
        app.name = QStringLiteral("Alpha");
        app.origin = Freigaben::App::Origin::projekt;
        app.grants = std::move(grants);
        // An empty list means the default three, so an app without any permission cannot be
        // requested this way.
        if (app.grants.empty())
            for (const char* service : {"kTCCServiceCamera", "kTCCServiceMicrophone", "kTCCServiceScreenCapture"})
                app.grants.push_back({.service = QString::fromLatin1(service), .client = app.client});
        return ProjectAttachments::build({.project = QStringLiteral("alpha"),
                                          .path = project,
                                          .verdict = PortfolioDecision::Verdict::Stopp,
                                          .foreign = foreign,
                                          .agentSources = hygiene->state().agentRights->sources,
                                          .grants = {app}});
    }

    // Takes the items that are not ticked in advance as well. The app still exists, so its
    // permissions are not preselected and would otherwise never reach the revoke.
    static QSet<QString> all(const ProjectAttachments::Package& package)
    {
        QSet<QString> ids;
        for (const ProjectAttachments::Item& item : package.items)
            ids.insert(item.id);
        return ids;
    }

    QString status() { return fixture.store().state().statusLine(); }
};

} // namespace tavrin::test
