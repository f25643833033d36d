#pragma once

// The application configuration: every user setting and the small state features keep across
// launches. Stored as one JSON object under the defaults key "wibbelt_config" of the
// application's defaults domain; the MCP server reads its watch folders from there too.
//
// Reading is tolerant: a missing or mistyped member takes its default and the rest is kept;
// a watch folder or saved reset that does not decode is dropped alone. When anything stored
// had to be dropped, save() first copies the defaults file aside, so nothing is lost for good
// (what mail could not read of its block is lost only when the block changes).

#include "Tavrin/Config/AppHotKey.h"
#include "Tavrin/Config/MaintenanceConfig.h"
#include "Tavrin/Config/SavedReset.h"
#include "Tavrin/Config/WatchFolder.h"
#include "common/Defaults.h"
#include "common/Json.h"
#include "common/Result.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace tavrin {

struct WibbeltConfig {
    static constexpr auto defaultsKey = Defaults::configurationKey;

    std::vector<WatchFolder> watchedFolders;
    qint64 scanIntervalHours = 24;
    std::optional<QDateTime> lastScanDate;
    bool isEnabled = true;
    QString jcodeModel = QStringLiteral("deepseek-v4-flash");
    qint64 maxNotificationsPerDay = 2;
    QString aiProvider = QStringLiteral("claude");
    bool subscriptionFallback = false;
    QString openAIEndpoint;
    QString openAIModel;
    QString claudeModelFast = QStringLiteral("sonnet");
    QString claudeModelDeep = QStringLiteral("opus");
    QString workingStyle = defaultWorkingStyle();
    QString reentryPromptTemplate = defaultReentryPromptTemplate();
    bool nudgesEnabled = true;
    std::optional<QDateTime> lastNudgeDate;
    std::optional<QString> lastNudgedPath;
    QMap<QString, QDateTime> nudgeSnoozedPaths;
    QMap<QString, qint64> nudgeEngagement;
    std::optional<QDateTime> gemNotifiedOn;
    qint64 gemNotifiedCount = 0;
    bool findReviewNotificationsEnabled = false;
    std::optional<QDateTime> lastFindReviewDate;
    QString githubUsername;
    QStringList githubOrgs;
    MaintenanceConfig maintenance;
    qint64 maxActiveProjects = 7; // at least 1
    bool diskWatchEnabled = true;
    bool loadHintsEnabled = true;
    std::optional<QDateTime> lastDiskAlertDate;
    std::optional<bool> launchAtLogin; // absent: the user never chose
    QStringList doormanDismissed;
    QStringList claudeLimitAlertsSent;
    bool pauseSignalOnForecast = true;
    std::vector<SavedReset> savedResets;
    AppHotKey appHotKey;
    bool appHotKeyOn = true;
    std::optional<QString> vaultPath;
    bool vaultWriteEnabled = false;
    bool remoteOrdersEnabled = true;
    QString assistantName = QStringLiteral("Zorvan");
    // How the prompts name the user; absent or blank: the account's full name.
    std::optional<QString> userName;
    qint64 deletedProjects = 0;
    // The mail's block as it was read, written back as it is; absent when the stored document
    // has none. Only mail decodes it (Tavrin/Mail/MailSettings).
    std::optional<QJsonObject> mail;

    // How the mail block reports the values it cannot use ("accounts[1]"), so that they are
    // reported and kept aside like the configuration's own. Mail sets it; without it the block
    // is held unchecked.
    using BlockCheck = std::function<void(const QJsonObject& block, const json::DropHandler& onDrop)>;
    static void checkMailBlockWith(BlockCheck check);

    // The record of all defaults.
    static const WibbeltConfig& defaultConfig();
    static QString defaultWorkingStyle();
    // The earlier German default that stored documents may still hold; reading replaces it.
    static QString earlierWorkingStyle();
    static QString defaultReentryPromptTemplate();
    // The name the prompts call the user by: `userName` trimmed, else the account's full name,
    // else "the user".
    QString userNameOrAccount() const;

    // The stored configuration, or the defaults when nothing usable is stored. Never fails;
    // each stored value that had to be dropped is logged as a WARN.
    static WibbeltConfig load();
    // Writes the whole record. A stored document that did not decode whole is copied aside
    // first. A failure (logged as an ERROR) says which file could not be written.
    Result<void> save() const;

    // The outcome of reading one stored value (below).
    struct Decoded;
    // Accepts the object itself or JSON text holding it; anything else gives the defaults.
    static Decoded decode(const QJsonValue& stored);
    static WibbeltConfig fromJson(const QJsonValue& stored);
    QJsonObject toJson() const;

    bool operator==(const WibbeltConfig&) const = default;
};

struct WibbeltConfig::Decoded {
    WibbeltConfig config;
    // One line per stored value that was present but could not be used.
    QStringList dropped;
    // Those of them inside the mail block, which is held and written back whole: a save loses
    // them only when the block changed.
    QStringList heldInMail;
};

} // namespace tavrin
