/*
 * Reads the beta options from Defaults into a plain value, which kitConfig turns into the kit's
 * configuration. Texts are trimmed and the two addresses checked while reading, so kitConfig
 * copies them as they are. The two writers store single flags and log a failure instead of
 * returning it.
 */
#include "Tavrin/Beta/BetaSettings.h"

#include "QuillonKit/Wire/ServiceAddress.h"
#include "Tavrin/Beta/BetaLog.h"
#include "common/Defaults.h"

namespace tavrin {

namespace {

// Trimming comes first, so a stored value of only spaces gives the fallback as well.
QString textOr(const Defaults& defaults, const char16_t* key, const char16_t* fallback)
{
    const QString text = defaults.value(QString::fromUtf16(key)).toString().trimmed();
    return text.isEmpty() ? QString::fromUtf16(fallback) : text;
}

// An empty, malformed or disallowed address becomes an empty QUrl, with no default put in its
// place. StrictMode refuses malformed text that the tolerant mode would repair.
QUrl allowedAddress(const QString& text)
{
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && quillon::serviceAddress::isAllowedServiceBase(address) ? address : QUrl();
}

QUrl webAddress(const QString& text)
{
    const QUrl address(text, QUrl::StrictMode);
    return address.isValid() && address.scheme() == u"https" && !address.host().isEmpty()
        ? address
        : QUrl(QString::fromUtf16(BetaSettings::defaultIssuesAddress));
}

} // namespace

BetaSettings BetaSettings::read(const Defaults& defaults)
{
    BetaSettings settings;
    settings.developerLiveLink = defaults.value(QString::fromUtf16(developerLiveLinkKey)).toBool(false);
    settings.betaTester = defaults.value(QString::fromUtf16(betaTesterKey)).toBool(false);
    settings.testerOverlay = defaults.value(QString::fromUtf16(testerOverlayKey)).toBool(false);
    settings.serviceAddress = allowedAddress(
        defaults.value(QString::fromUtf16(serviceAddressKey)).toString().trimmed());
    settings.projectId = textOr(defaults, projectIdKey, quillon::QuillonKitConfig::defaultProjectId);
    settings.testerCode = textOr(defaults, testerCodeKey, quillon::QuillonKitConfig::defaultTesterCode);
    settings.issuesAddress = webAddress(defaults.value(QString::fromUtf16(issuesAddressKey)).toString().trimmed());
    return settings;
}

quillon::QuillonKitConfig BetaSettings::kitConfig() const
{
    quillon::QuillonKitConfig config;
    config.projectId = projectId;
    config.testerCode = testerCode;
    config.apiBaseURL = serviceAddress;
    config.captureScreenViews = true;
    config.captureTapEvents = true;
    config.captureErrors = true;
    config.captureCrashes = true;
    config.syncSessions = true;
    config.crashAutoUpload = false;
    config.weeklySubmissionDay = 7;
    config.debugMode = false;
    config.enableLiveLink = developerLiveLink;
    // Clamping comes last so that it sees the values set above.
    return config.clamped();
}

namespace betaSettings {

void rememberTester(Defaults& defaults)
{
    if (const Result<void> stored = defaults.store(QString::fromUtf16(BetaSettings::betaTesterKey), true); !stored)
        qCWarning(lcBeta).noquote() << QStringLiteral("Beta tester not remembered: ") + stored.error();
}

void setTesterOverlay(const Defaults& defaults, bool on)
{
    // store is called on a copy because the parameter is const.
    Defaults writable = defaults;
    if (const Result<void> stored = writable.store(QString::fromUtf16(BetaSettings::testerOverlayKey), on); !stored)
        qCWarning(lcBeta).noquote() << QStringLiteral("Tester overlay not stored: ") + stored.error();
}

} // namespace betaSettings

} // namespace tavrin
