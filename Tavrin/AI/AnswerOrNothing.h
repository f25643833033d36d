#pragma once

// The provider's answer to one prompt, asked on the I/O pool: complete, or nothing when the
// call throws, so that the caller says in its own words that no answer came.

#include "Tavrin/AI/AIProvider.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <optional>

namespace tavrin {

QCoro::Task<std::optional<QString>> answerOrNothing(std::shared_ptr<AIProvider> provider, QString prompt,
                                                    QString model);

} // namespace tavrin
