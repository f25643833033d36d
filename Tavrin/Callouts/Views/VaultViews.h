#pragma once

// The notes vault's part of the main window: its step of the window's refresh.

namespace tavrin {

class MainRegistry;

void registerVaultViews(MainRegistry& registry);

} // namespace tavrin
