#pragma once

// Kit calls for the bug report wizard as a test scripts them: the outcome to answer, and every
// report handed over written down with its attachments.

#include "QuillonKit/Reports/BugReportCalls.h"

#include <memory>
#include <vector>

namespace tavrin::quillon::kittest {

struct BugReportScript {
    bool hasKit = true;
    std::optional<QString> screen;
    std::optional<QByteArray> networkLog;
    QVNBugReportOutcome answer{QVNBugReportOutcome::Kind::sent, std::nullopt};
    std::vector<BugReportInput> inputs;
    std::vector<std::vector<AttachmentInput>> attachments;
};

inline BugReportCalls scriptedBugCalls(const std::shared_ptr<BugReportScript>& script)
{
    BugReportCalls calls;
    calls.hasKit = [script] { return script->hasKit; };
    calls.currentScreenName = [script]() -> QCoro::Task<std::optional<QString>> { co_return script->screen; };
    calls.networkLog = [script]() -> QCoro::Task<std::optional<QByteArray>> { co_return script->networkLog; };
    calls.queueAndSend = [script](BugReportInput input,
                                  std::vector<AttachmentInput> files) -> QCoro::Task<QVNBugReportOutcome> {
        script->inputs.push_back(std::move(input));
        script->attachments.push_back(std::move(files));
        co_return script->answer;
    };
    return calls;
}

inline QStringList fileNames(const std::vector<AttachmentInput>& files)
{
    QStringList names;
    for (const AttachmentInput& file : files)
        names << file.fileName;
    return names;
}

} // namespace tavrin::quillon::kittest
