#include "Tavrin/Goals/StoredRecordList.h"

#include "Tavrin/Goals/GoalsLog.h"
#include "Tavrin/Store/WibbeltStore.h"
#include "common/WibbeltLogger.h"

#include <QFileInfo>

namespace tavrin {

StoredRecordList::StoredRecordList(WibbeltStore& store, QString path, QString noun, QString logName)
    : m_store(store), m_file(std::move(path)), m_noun(std::move(noun)), m_logName(std::move(logName))
{
}

void StoredRecordList::reportLoad(const RecordListFile::Report& report)
{
    if (report.clean())
        return;
    const QString summary = QFileInfo(m_file.path()).fileName() + QStringLiteral(": ") + report.summary();
    WibbeltLogger::write(lcGoals(), QtWarningMsg,
                         summary + QStringLiteral(" — ") + report.problems.join(QStringLiteral("; ")));
    m_store.setStatusMessage(QStringLiteral("⚠️ ") + m_noun + QStringLiteral(" file: ") + report.summary());
}

bool StoredRecordList::reportSave(const Result<void>& written)
{
    if (written)
        return true;
    m_store.setStatusMessage(QStringLiteral("⚠️ ") + m_noun + QStringLiteral(" not saved (") + written.error()
                             + QLatin1Char(')'));
    WibbeltLogger::write(lcGoals(), QtCriticalMsg, m_logName + QStringLiteral(" save: ") + written.error());
    return false;
}

} // namespace tavrin
