#pragma once

// How the crash tests start tests/QuillonKit/CrashChild: a sanitizer's own fatal-signal handlers
// would otherwise stand behind the kit's. The kit's handler writes its record and then restores the
// action it replaced; were that the sanitizer's, it would report the fault and end the child with
// its own exit code instead of letting it die by the signal.

#include "common/ProcessRequest.h"
#include "tests/support/TestEnv.h"

#include <QString>

namespace tavrin::quillon::kittest {

inline QString crashChildProgram()
{
    return test::buildDir() + QStringLiteral("/tests/QuillonKit/CrashChild/quillon-crash-child");
}

inline ProcessRequest crashChildRequest(const QString& log, const QString& mode)
{
    ProcessRequest request;
    request.program = crashChildProgram();
    request.arguments = {log, mode};
    request.timeout = std::chrono::seconds(60);
    const QString handOver = QStringLiteral("handle_segv=0:handle_abort=0:handle_sigbus=0:handle_sigill=0:"
                                            "handle_sigfpe=0:allow_user_segv_handler=1");
    // The test's own options (its suppressions, where its reports go) stay; the later value of a
    // flag wins.
    for (const char* variable : {"ASAN_OPTIONS", "TSAN_OPTIONS"}) {
        const QString inherited = qEnvironmentVariable(variable);
        request.setEnvironment.insert(QString::fromLatin1(variable),
                                      inherited.isEmpty() ? handOver : inherited + u':' + handOver);
    }
    return request;
}

} // namespace tavrin::quillon::kittest
