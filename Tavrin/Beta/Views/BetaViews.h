#pragma once

namespace tavrin {

class MainRegistry;
class QuillonKitService;

// The beta testing's parts of the window: the feedback window and its route, the settings
// block, the screens told to the kit and its snapshot keys, over the application's kit service.
void registerBetaViews(MainRegistry& registry, QuillonKitService& service);

} // namespace tavrin
