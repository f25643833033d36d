#pragma once

// The one place where the application assembles the main window from its features.

namespace tavrin {

class MainRegistry;
class QuillonKitService;

// Each feature registers its lists, pages, tools, badges, header actions, toolbar entries and
// refresh steps, one line per feature. The beta kit's views and the error tracking go through `kit`.
void registerMainFeatures(MainRegistry& registry, QuillonKitService& kit);

} // namespace tavrin
