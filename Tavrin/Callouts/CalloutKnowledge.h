#pragma once

// What the assistant chat lends the answers to callouts: the portfolio knowledge a question
// without a project is answered from, and the saved links an answer left out. Installed by the
// feature that knows them; without it an answer reads the projects' own notes and adds no links.

#include "portfolio-library/Callouts/Find.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <vector>

namespace tavrin {

struct CalloutKnowledge {
    std::function<QCoro::Task<QString>(QString said)> portfolio;
    std::function<QString(const QString& answer, const QString& question, const std::vector<Find>& finds)> completed;
};

} // namespace tavrin
