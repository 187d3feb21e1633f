#include "db/DataSourceSettings.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <odbcinst.h>
#include <optional>
#include <string>

namespace quillon {

namespace {

// One setting of a section of an ODBC file (odbc.ini: the data sources; odbcinst.ini: the
// drivers), or with no key the names of all its settings, each ended by a NUL; nullopt where it
// has none.
std::optional<std::u16string> Setting(const char16_t* key, const char16_t* section = u"edb",
                                      const char16_t* file = u"odbc.ini") {
    // A marker no setting holds tells a setting absent from one set empty.
    static const char16_t kAbsent[] = u"\x01";
    std::u16string value(4096, u'\0');
    for (;;) {
        const int length = SQLGetPrivateProfileStringW(
            reinterpret_cast<LPCWSTR>(section), reinterpret_cast<LPCWSTR>(key),
            reinterpret_cast<LPCWSTR>(kAbsent), reinterpret_cast<LPWSTR>(value.data()),
            int(value.size()), reinterpret_cast<LPCWSTR>(file));
        if (length < 0)
            return std::nullopt;
        // A value that fills the buffer may have been cut short: read it again in a larger one.
        if (size_t(length) + 2 < value.size() || value.size() >= size_t(1) << 20) {
            value.resize(size_t(length));
            break;
        }
        value.resize(value.size() * 2);
    }
    if (value == kAbsent || (key == nullptr && value.empty()))
        return std::nullopt;
    return value;
}

const char16_t* Chars(const QString& text) {
    return reinterpret_cast<const char16_t*>(text.utf16());
}

} // namespace

QString DataSourceValue(const QString& key) {
    return QString::fromStdU16String(Setting(Chars(key)).value_or(std::u16string()));
}

QString DriverLibrary(const QString& driver) {
    return QString::fromStdU16String(
        Setting(u"Driver", Chars(driver), u"odbcinst.ini").value_or(std::u16string()));
}

DataSourceSettings ReadDataSourceSettings() {
    DataSourceSettings settings;
    settings.pqopt = QString::fromStdU16String(Setting(u"pqopt").value_or(std::u16string()));
    settings.setsCommLog = Setting(u"CommLog").has_value();
    const std::u16string keys = Setting(nullptr).value_or(std::u16string());
    for (const QString& key : QString::fromStdU16String(keys).split(QChar(0), Qt::SkipEmptyParts)) {
        // The set-up dialogues write an empty ConnSettings: no statement to run at connect.
        if (key.compare(QLatin1String("ConnSettings"), Qt::CaseInsensitive) == 0 &&
            Setting(Chars(key)).value_or(std::u16string()).empty())
            continue;
        settings.keys << key;
    }
    return settings;
}

} // namespace quillon
