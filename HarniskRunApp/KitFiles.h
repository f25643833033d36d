#pragma once

// The kit's files, all in the folder "HarniskRunApp" of the support folder.

#include <QString>

namespace tavrin::runapp::kitfiles {

// <support folder>/HarniskRunApp. Nothing is created.
QString folder();
QString errorLogPath(); // errors.log
QString crashFilePath(); // crash.log
QString bugReportQueuePath(); // bug_report_queue.v1.json

} // namespace tavrin::runapp::kitfiles
