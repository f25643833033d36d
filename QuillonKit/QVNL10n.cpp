#include "QuillonKit/QVNL10n.h"

#include <QLocale>

#include <map>
#include <mutex>

namespace tavrin::quillon {

namespace {

std::optional<QString> symbolAmong(const QList<QLocale>& locales, const QString& isoCode)
{
    for (const QLocale& locale : locales) {
        if (locale.currencySymbol(QLocale::CurrencyIsoCode) == isoCode)
            return locale.currencySymbol(QLocale::CurrencySymbol);
    }
    return std::nullopt;
}

// The symbol CLDR gives a currency where the language is spoken (the euro of en_IE for English),
// else anywhere it is paid in; absent for a code no locale uses.
std::optional<QString> lookUpSymbol(QLocale::Language language, const QString& isoCode)
{
    if (isoCode.isEmpty())
        return std::nullopt;
    if (auto symbol = symbolAmong(QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory),
                                  isoCode))
        return symbol;
    return symbolAmong(QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript, QLocale::AnyTerritory),
                       isoCode);
}

// The search walks every locale; a money list asks for the same few currencies again and again.
std::optional<QString> currencySymbol(QLocale::Language language, const QString& isoCode)
{
    static std::mutex mutex;
    static std::map<std::pair<QLocale::Language, QString>, std::optional<QString>> known;
    const std::lock_guard lock(mutex);
    const auto key = std::make_pair(language, isoCode);
    auto found = known.find(key);
    if (found == known.end())
        found = known.emplace(key, lookUpSymbol(language, isoCode)).first;
    return found->second;
}

} // namespace

std::optional<QVNLanguage>& QVNL10n::pinned()
{
    static std::optional<QVNLanguage> language;
    return language;
}

bool QVNL10n::isGerman()
{
    return isGermanFor(pinned(), QLocale().uiLanguages(), QLocale::system().uiLanguages());
}

bool QVNL10n::isGermanFor(const std::optional<QVNLanguage>& pin, const QStringList& applicationLanguages,
                          const QStringList& systemLanguages)
{
    if (pin)
        return *pin == QVNLanguage::de;
    const QStringList& languages = applicationLanguages.isEmpty() ? systemLanguages : applicationLanguages;
    const QString first = languages.isEmpty() ? QStringLiteral("en") : languages.first();
    return first.toLower().startsWith(u"de");
}

QString QVNL10n::text(const char16_t* english, const char16_t* german)
{
    return QString::fromUtf16(isGerman() ? german : english);
}

QString QVNL10n::money(double amount, const QString& currency)
{
    return moneyIn(isGerman(), amount, currency);
}

QString QVNL10n::moneyIn(bool german, double amount, const QString& currency)
{
    const QLocale locale(german ? QLocale::German : QLocale::English,
                         german ? QLocale::Germany : QLocale::UnitedStates);
    const std::optional<QString> symbol = currencySymbol(locale.language(), currency);
    if (!symbol)
        return QString::number(amount, 'f', 2) + u' ' + currency;
    return locale.toCurrencyString(amount, *symbol, 2);
}

} // namespace tavrin::quillon
