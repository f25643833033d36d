/*
 * Writes a prompt that asks a language model which mails call for action, and reads its JSON
 * answer back. The two halves are tied by position: prompt numbers the mails from 0 and parse
 * files each check under the index given in the answer, so count must be the number of mails the
 * prompt was made from. An answer of the wrong shape yields no checks, and single entries with an
 * unusable index are left out.
 */
#include "Tavrin/Mail/MailTodoAI.h"

#include "Tavrin/Mail/MailAnswer.h"
#include "Tavrin/Mail/MailNote.h"
#include "common/Text.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <cmath>

namespace tavrin::MailTodoAI {

namespace {

// The prompt fences the mails with <<<MAILS and MAILS>>>. A mail containing "MAILS>>>" would seem
// to end the fence early, so it becomes "MAILS›››", which still reads the same.
QString disarmed(QString text)
{
    return text.replace(QStringLiteral("<<<"), QStringLiteral("‹‹‹"))
        .replace(QStringLiteral(">>>"), QStringLiteral("›››"));
}

QString trimmedText(const QJsonObject& object, const QString& key)
{
    return object.value(key).toString().trimmed();
}

// Only a real JSON boolean counts; the string "true", the number 1 or a missing key gives the
// fallback.
bool flag(const QJsonObject& object, const QString& key, bool otherwise)
{
    const QJsonValue value = object.value(key);
    return value.isBool() ? value.toBool() : otherwise;
}

// Gives local midnight of the day named. Null, another format or a day that doesn't exist, such as
// 30 February, gives no value.
std::optional<QDateTime> day(const QJsonValue& value)
{
    if (!value.isString())
        return std::nullopt;
    const QDate date = QDate::fromString(value.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    return QDateTime(date, QTime(0, 0), Qt::LocalTime);
}

} // namespace

QString prompt(const std::vector<std::pair<QString, QString>>& mails)
{
    QString text =
        QStringLiteral(
            "You read emails and say for each whether something is really to be done by the person who received "
            "them.\n")
        + MailNote::fenceSentence()
        + QStringLiteral(
            "\n\nFor every mail give: `index`; `is_task` (true when the reader has to do something); `what` (one "
            "short sentence: what this is about); `todo` (imperative, at most 10 words; empty when nothing is to be "
            "done); `date` (YYYY-MM-DD only when the mail names a day, else null); `false_alarm_likely` (true only "
            "when the mail itself gives a reason to think so). No email addresses, phone numbers or names of private "
            "people. Write in German if the mail is German, otherwise in English.\n"
            "Answer with JSON only: "
            "{\"mails\":[{\"index\":0,\"is_task\":true,\"what\":\"…\",\"todo\":\"…\",\"date\":null,"
            "\"false_alarm_likely\":false}]}\n\n<<<MAILS\n");
    // The body is cut by graphemes, so no visible character is split; the subject goes in whole.
    for (std::size_t i = 0; i < mails.size(); ++i)
        text += QStringLiteral("Mail ") + QString::number(i) + QStringLiteral("\nSubject: ") + disarmed(mails[i].first)
            + u'\n' + disarmed(text::graphemePrefix(mails[i].second, textLength)) + QStringLiteral("\n\n");
    return text + QStringLiteral("MAILS>>>");
}

QMap<int, MailTodoCheck> parse(const QString& answer, int count)
{
    const std::optional<QJsonObject> object = MailAnswer::object(answer);
    if (!object || !object->value(QStringLiteral("mails")).isArray())
        return {};
    const QJsonArray mails = object->value(QStringLiteral("mails")).toArray();
    // A single element that is no object discards the whole answer.
    if (std::any_of(mails.begin(), mails.end(), [](const QJsonValue& each) { return !each.isObject(); }))
        return {};
    QMap<int, MailTodoCheck> checks;
    for (const QJsonValue& each : mails) {
        const QJsonObject mail = each.toObject();
        const QJsonValue index = mail.value(QStringLiteral("index"));
        // With a count of 3, the indexes 0, 1 and 2 pass, while 3, 1.5, -1 and the string "1" are
        // skipped.
        const double position = index.toDouble(-1);
        if (!index.isDouble() || position != std::floor(position) || position < 0 || position >= count)
            continue;
        // If an index appears twice, the later entry wins. A missing is_task counts as true and a
        // missing false_alarm_likely as false, so a gap in the answer leaves the mail a task.
        checks.insert(int(position),
                      {flag(mail, QStringLiteral("is_task"), true), trimmedText(mail, QStringLiteral("what")),
                       trimmedText(mail, QStringLiteral("todo")), day(mail.value(QStringLiteral("date"))),
                       flag(mail, QStringLiteral("false_alarm_likely"), false)});
    }
    return checks;
}

} // namespace tavrin::MailTodoAI
