#pragma once

namespace tavrin {

class MainRegistry;
class QuillonKitService;

// The beta testing's parts of the window: the feedback window and its route, the settings
// block, the screens told to the kit and its snapshot keys.
void registerBetaViews(MainRegistry& registry);
// The same over another kit service.
void registerBetaViews(MainRegistry& registry, QuillonKitService& service);

} // namespace tavrin
