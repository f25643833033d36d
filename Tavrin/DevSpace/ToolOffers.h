#pragma once

// What package managers, SDKs and applications keep although nothing needs it: Homebrew's old
// versions (Linuxbrew), Android system images no virtual device uses, nvm's Node versions
// nothing asks for, the pnpm store, and the caches their tools make again.

#include "Tavrin/DevSpace/DiskOffer.h"

#include <QDateTime>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <vector>

namespace tavrin::ToolOffers {

struct CacheCandidate final {
    QString path;
    QString title;
    // Why it comes back: the start of the offer's detail.
    QString why;
};

// The Android SDK: $ANDROID_HOME, else $ANDROID_SDK_ROOT, else ~/Android/Sdk.
QString androidSdk(const QString& home);
// The tool caches of the developer space and the model hub (never offered as caches that come
// back).
QStringList developerCaches(const QString& home);

std::optional<QString> brewBinary();
// "free approximately 1.5GB" → 1,500,000,000; decimal units.
std::optional<qint64> parseBrewFree(const QString& text);
std::vector<DiskOffer> brewCleanup(std::stop_token stop = {});

// The system images ("system-images/API/TAG/ABI") that an Android device names, in every folder
// the emulator keeps devices in, also a device whose folder lies elsewhere (its "NAME.ini" says
// where).
QSet<QString> imagesOfDevices(const QString& home);
// Whether a device names the image at `path` (a folder below the SDK's system-images).
bool imageInUse(const QString& path, const QString& home);
std::vector<DiskOffer> androidImages(const QString& home, std::stop_token stop = {});

QSet<QString> keptNodeVersions(const QStringList& installed, const QStringList& wanted);
std::vector<DiskOffer> nodeVersions(const QStringList& watchFolders, const QString& home, std::stop_token stop = {});

std::optional<QString> pnpmBinary(const QString& home);
QString pnpmStorePath(const QString& home);
std::vector<DiskOffer> pnpmStore(const QString& home, std::stop_token stop = {});

std::vector<CacheCandidate> comesBackFolders(const QString& home);
// Exactly one of the folders comesBackFolders lists, and no "/../" in it.
bool comesBackAllowed(const QString& path, const QString& home);
std::vector<DiskOffer> comesBack(const QString& home, const QDateTime& now, std::stop_token stop = {});

} // namespace tavrin::ToolOffers
