#pragma once

// The build channel: a beta build runs the kit, a store build gets none. Read from the
// application's build facts under "QVNChannel"; anything but "beta" there makes a store build.

#include <QString>
#include <QVariantMap>

#include <optional>

namespace tavrin::quillon {

enum class QVNChannel { beta, store };

namespace channel {

inline constexpr char16_t infoKey[] = u"QVNChannel";

QString toString(QVNChannel channel);
std::optional<QVNChannel> fromString(const QString& raw);
// The text under "QVNChannel", trimmed and lower-cased; otherwise beta when isDebug, else store.
QVNChannel resolve(const std::optional<QVariantMap>& info, bool isDebug);
// The running build's channel, resolved once: the application object's property
// "QVNChannel" (set by the packaging of a beta build) stands for the build facts.
QVNChannel fromBuild();

} // namespace channel

} // namespace tavrin::quillon
