#pragma once

// What the web engine needs before it first starts in this process.

namespace tavrin::WebEngineStart {

// Call before the first engine object is made; later calls change nothing.
void prepare();

} // namespace tavrin::WebEngineStart
