#pragma once

namespace tavrin {

class MainRegistry;

// The projects offered to the desktop's search and to the command line's questions, served on
// the session bus from launch and kept in step with the steering rows.
void registerDesktopReachViews(MainRegistry& registry);

} // namespace tavrin
