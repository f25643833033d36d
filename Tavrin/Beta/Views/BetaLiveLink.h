#pragma once

#include <QJsonValue>

#include <functional>

namespace tavrin {

class QuillonKitService;

// The developer's live link: the kit's screen side on the application's window, installed before
// the kit's start ends (its ready call may open the link at once), the kit started, and `state`
// as the application's live state from then on.
void startLiveLink(QuillonKitService& service, std::function<QJsonValue()> state);

} // namespace tavrin
