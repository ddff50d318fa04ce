/*
 * Moves settings between an AppSettings object and a store of named values, driven by one table
 * that pairs each stored name with a member. load() starts from the defaults and lets each usable
 * stored value replace one, so missing or unusable values need no handling of their own. save()
 * walks the same table, turns each member into its stored form and commits at the end. The type of
 * the member selects the conversion in both directions.
 */
#include "SettingsStore.h"

#include "SettingsBackend.h"

#include <array>
#include <variant>

namespace {

using Member = std::variant<bool AppSettings::*, int AppSettings::*, QString AppSettings::*>;

// A new setting needs a row in the table below, and the array's size has to grow with it: a size
// left too large would add a row with a null name. The name is the key in the user's store, so
// renaming it loses the values saved under the old one.
struct Row {
    const char *name;
    Member member;
};

// The stored values in the order in which they are read and written.
const std::array<Row, 28> kRows{{
    {"FirstStart", &AppSettings::FirstStart},
    {"WindowState", &AppSettings::WindowState},
    {"WindowWidth", &AppSettings::WindowWidth},
    {"WindowHeight", &AppSettings::WindowHeight},
    {"WindowLeft", &AppSettings::WindowLeft},
    {"WindowTop", &AppSettings::WindowTop},
    {"Language", &AppSettings::Language},
    {"AddFolderPath", &AppSettings::AddFolderPath},
    {"AddFolderIndex", &AppSettings::AddFolderIndex},
    {"AddFilePath", &AppSettings::AddFilePath},
    {"AddTemplatePath", &AppSettings::AddTemplatePath},
    {"SubFolder", &AppSettings::SubFolder},
    {"TemplateListDefault", &AppSettings::TemplateListDefault},
    {"Path", &AppSettings::Path},
    {"Extension", &AppSettings::Extension},
    {"ReportFileName", &AppSettings::ReportFileName},
    {"ConfCompleted", &AppSettings::ConfCompleted},
    {"ShowColumnFrom", &AppSettings::ShowColumnFrom},
    {"ShowColumnDate", &AppSettings::ShowColumnDate},
    {"HtmlAsText", &AppSettings::HtmlAsText},
    {"FileNameList", &AppSettings::FileNameList},
    {"CsvForExcel", &AppSettings::CsvForExcel},
    {"StoreMessageOnce", &AppSettings::StoreMessageOnce},
    {"PgHost", &AppSettings::PgHost},
    {"PgPort", &AppSettings::PgPort},
    {"PgDatabase", &AppSettings::PgDatabase},
    {"PgUser", &AppSettings::PgUser},
    {"PgSslMode", &AppSettings::PgSslMode},
}};

// Ok means only that the stored type fits, even if its text was no number. WrongType is the one
// status that load() reports by name.
enum class ReadStatus { Ok, Missing, WrongType };

bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    // A stored Boolean counts as a number, true giving 1 and false 0. A floating-point value does
    // not and is the wrong type.
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// An integer stored as a number or as decimal text. Text that is no 32-bit whole number gives
// the default without complaint; any other type is the wrong type.
ReadStatus readInteger(const std::optional<QVariant> &stored, int &target)
{
    if (!stored)
        return ReadStatus::Missing;
    // `target` is written only after a successful conversion, so the caller has to put the default
    // there first. Both "abc" and "3000000000", which is too large for an int, leave it alone and
    // still return Ok.
    bool ok = false;
    int value = 0;
    if (stored->typeId() == QMetaType::QString)
        value = stored->toString().toInt(&ok, 10);
    else if (isNumber(*stored))
        value = stored->toInt(&ok);
    else
        return ReadStatus::WrongType;
    if (ok)
        target = value;
    return ReadStatus::Ok;
}

// Nothing is converted: a number stored where text belongs is the wrong type, and `target` keeps
// its value.
ReadStatus readString(const std::optional<QVariant> &stored, QString &target)
{
    if (!stored)
        return ReadStatus::Missing;
    if (stored->typeId() != QMetaType::QString)
        return ReadStatus::WrongType;
    target = stored->toString();
    return ReadStatus::Ok;
}

ReadStatus readRow(const Row &row, const std::optional<QVariant> &stored, AppSettings &settings)
{
    return std::visit(
        [&](auto member) -> ReadStatus {
            using Value = std::remove_reference_t<decltype(settings.*member)>;
            if constexpr (std::is_same_v<Value, QString>) {
                return readString(stored, settings.*member);
            } else if constexpr (std::is_same_v<Value, bool>) {
                // A Boolean goes through an integer that starts as the current value, so a failed
                // read changes nothing. "2" and "-1" switch it on, "0" switches it off, and
                // "true", being no number, keeps the default.
                int number = settings.*member ? 1 : 0;
                const ReadStatus status = readInteger(stored, number);
                settings.*member = number != 0;
                return status;
            } else {
                return readInteger(stored, settings.*member);
            }
        },
        row.member);
}

// `existing` is what the store holds now. It matters for integers only: 914 is written as "914"
// over a text, but as a number over a number or when nothing is stored.
QVariant storedForm(const Row &row, const AppSettings &settings,
                    const std::optional<QVariant> &existing)
{
    return std::visit(
        [&](auto member) -> QVariant {
            const auto &value = settings.*member;
            using Value = std::remove_cvref_t<decltype(value)>;
            if constexpr (std::is_same_v<Value, bool>) {
                // Text whatever was stored before; readInteger() accepts it on the next load.
                return value ? QStringLiteral("1") : QStringLiteral("0");
            } else if constexpr (std::is_same_v<Value, int>) {
                // An integer already held as text stays text.
                if (existing && existing->typeId() == QMetaType::QString)
                    return QString::number(value);
                return value;
            } else {
                return value;
            }
        },
        row.member);
}

} // namespace

SettingsStore::LoadResult SettingsStore::load(const SettingsBackend &machine,
                                              const SettingsBackend &user)
{
    // The defaults have to be in place before any reading, as the read functions leave a member
    // untouched when they find nothing usable.
    LoadResult result{AppSettings::defaults(), {}};
    AppSettings &settings = result.settings;

    QString machineLanguage;
    // A machine-wide language of the wrong type is passed over without being reported; the
    // built-in default then stays.
    if (readString(machine.read(QStringLiteral("Language")), machineLanguage) == ReadStatus::Ok)
        settings.DefaultLanguage = machineLanguage;
    // Set before the rows are read, so that the user's own choice wins. With "German" machine-wide
    // and nothing stored for the user, both members become "German".
    settings.Language = settings.DefaultLanguage;

    // A missing value, as on a first start, is not reported.
    for (const Row &row : kRows) {
        const QString name = QString::fromLatin1(row.name);
        if (readRow(row, user.read(name), settings) == ReadStatus::WrongType)
            result.wrongTypeValues << name;
    }
    // Checked after the loop because any whole number passes the read: a stored 7 becomes 0, the
    // normal window.
    if (settings.WindowState < 0 || settings.WindowState > 2)
        settings.WindowState = 0;
    return result;
}

bool SettingsStore::save(const AppSettings &settings, SettingsBackend &user)
{
    for (const Row &row : kRows) {
        const QString name = QString::fromLatin1(row.name);
        // The current value is read just before it is replaced, since storedForm() needs its type.
        // A failure returns without the commit below.
        if (!user.write(name, storedForm(row, settings, user.read(name))))
            return false;
    }
    return user.commit();
}

QStringList SettingsStore::names()
{
    QStringList names;
    for (const Row &row : kRows)
        names << QString::fromLatin1(row.name);
    return names;
}
