#pragma once

// Where a recorded error came from, stored as its raw text.

#include "common/EnumText.h"

namespace tavrin::runapp {

enum class ErrorSource {
    exception, // no producer yet: uncaught exceptions end the process and come back as crashes
    signal, // entries read back from the crash file
    task, // failed HarniskTask operations
    manual, // HarniskRunApp::report
};

} // namespace tavrin::runapp

namespace tavrin {

template <>
struct EnumText<runapp::ErrorSource> {
    static constexpr std::pair<runapp::ErrorSource, const char*> values[] = {
        {runapp::ErrorSource::exception, "exception"},
        {runapp::ErrorSource::signal, "signal"},
        {runapp::ErrorSource::task, "task"},
        {runapp::ErrorSource::manual, "manual"},
    };
};

} // namespace tavrin
