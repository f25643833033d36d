#pragma once

namespace tavrin {

class MainRegistry;

// The tray panel's part of the automation snapshot: the mascot's mood.
void registerMenuBarViews(MainRegistry& registry);

} // namespace tavrin
