#pragma once

// How the run-time kit is set up: de-duplication and bounds of the error bucket, logging, the
// release error screen, and where bug reports go. Given once, to HarniskRunApp::configure().
// Bug reports go nowhere unless a sink is named: no endpoint, chat or forwarder by default.

#include "HarniskRunApp/BugReportForwarder.h"
#include "HarniskRunApp/ReleaseScreenVariant.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tavrin::runapp {

struct HarniskRunAppConfig {
    // A repeat within this many seconds of an entry's last occurrence counts into it.
    double deduplicationWindow = 2.0;
    // The most distinct entries the bucket keeps.
    int maxLoggedErrors = 50;
    bool logToFile = false;
    // The error log; absent: "errors.log" in the kit's folder.
    std::optional<QString> logFilePath;
    ReleaseScreenVariant releaseScreenVariant = ReleaseScreenVariant::friendly;
    // New errors within one 3 s burst that the console logger still writes in full.
    int burstThreshold = 5;
    // Kept for a debug server; the kit starts none.
    bool debugServerEnabled = false;
    quint16 debugServerPort = 9333;
    std::optional<QString> debugServerName;
    bool bugReportingEnabled = false;
    // Reports are uploaded here (a JSON POST) from a queue that survives restarts.
    std::optional<QUrl> bugReportEndpoint;
    // Sent as "X-Harnisk-Api-Key" with each upload when not empty. Never logged.
    std::optional<QString> bugReportAPIKey;
    // Replaces "release" as the reports' environment.
    std::optional<QString> bugReportEnvironment;
    // The chat notice of each new error goes through this bot to this chat. Never logged.
    std::optional<QString> telegramBotToken;
    std::optional<QString> telegramChatID;
    bool telegramDisableNotification = false;
    // Where the chat bot's API answers ("/bot<token>/sendMessage" is appended).
    QUrl telegramApiBase = QUrl(QStringLiteral("https://api.telegram.org"));
    // Kept; nothing reads it.
    std::optional<QString> sentryDSN;
    std::shared_ptr<BugReportForwarder> bugReportForwarder;

    // An endpoint; else a bot token and a chat, both not empty; else a forwarder.
    bool hasBugReportingSink() const;
    bool hasTelegram() const;
};

} // namespace tavrin::runapp
