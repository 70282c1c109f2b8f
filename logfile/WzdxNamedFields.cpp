#include "logfile/WzdxNamedFields.h"

#include "logfile/ImpossibleTime.h"
#include "logfile/WzdLayout.h"
#include "logfile/WzdSettings.h"
#include "logfile/WzdxSqlite.h"
#include "model/QzConfiguration.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <type_traits>

namespace wzdx {

namespace {

// Names are the fields' own identifiers, never user text, so they go into the statement.
std::string insertSql(const char* name)
{
    return std::string("INSERT INTO ") + NamedFieldsTable + " (name, value) VALUES ('" + name +
        "', ?)";
}

std::string selectSql(const char* name, const char* what = "value")
{
    return std::string("SELECT ") + what + " FROM " + NamedFieldsTable + " WHERE name = '" + name +
        "'";
}

class Writer {
public:
    explicit Writer(WzdxDatabase& db) : db_(db) { }

    template<class T> void scalar(const char* name, const T& value)
    {
        WzdxStatement insert(db_, insertSql(name).c_str());
        if constexpr (std::is_floating_point_v<T>) {
            // The database keeps no NaN (it would store NULL): its bits go as they are, bound
            // by address until the statement steps.
            const double number = static_cast<double>(value);
            if (std::isnan(number))
                insert.Bind(
                    1, std::span(reinterpret_cast<const std::uint8_t*>(&number), sizeof number));
            else
                insert.Bind(1, number);
            insert.Step();
        } else {
            insert.Bind(1, static_cast<std::int64_t>(value));
            insert.Step();
        }
    }
    template<class A> void unbounded(const char* name, const A& text)
    {
        WzdxStatement insert(db_, insertSql(name).c_str());
        insert.Bind(1,
            std::span(reinterpret_cast<const std::uint8_t*>(text.data()), std::size_t { text.size() }));
        insert.Step();
    }

private:
    WzdxDatabase& db_;
};

class Reader {
public:
    explicit Reader(WzdxDatabase& db) : db_(db) { }

    template<class T> void scalar(const char* name, T& value)
    {
        WzdxStatement query(db_, selectSql(name).c_str());
        if (!query.Step())
            return;
        if constexpr (std::is_floating_point_v<T>) {
            const std::span<const std::uint8_t> bits =
                query.IsNumber(0) ? std::span<const std::uint8_t>() : query.Blob(0);
            if (bits.size() == sizeof(double)) {
                double number = 0;
                std::memcpy(&number, bits.data(), sizeof number);
                if (!std::isnan(number))
                    damaged(name);
                value = static_cast<T>(number);
                return;
            }
        }
        if (!query.IsNumber(0))
            damaged(name);
        const double number = query.Real(0);
        if constexpr (std::is_floating_point_v<T>) {
            value = static_cast<T>(number);
        } else {
            using Limits = std::numeric_limits<T>;
            if (number != std::trunc(number) || number < static_cast<double>(Limits::min()) ||
                number > static_cast<double>(Limits::max()))
                damaged(name);
            value = static_cast<T>(query.Integer(0));
        }
    }
    // The only text among the fields is the currency text, which a wzd file keeps in a settings
    // line: one longer than a whole line can never be kept and is refused before it is read.
    template<class A> void unbounded(const char* name, A& text)
    {
        WzdxStatement length(db_, selectSql(name, "length(value)").c_str());
        if (!length.Step())
            return;
        if (length.Integer(0) > static_cast<std::int64_t>(logfile::wzd::kMaxLineBytes))
            throw WzdxError(logfile::wzd::tooLongText(logfile::wzd::SettingsText::Currency,
                static_cast<std::uint64_t>(length.Integer(0)),
                // Its own room beside the other texts is not known before they are read: the
                // line's room beside none of them.
                logfile::wzd::settingsLineRoom(
                    Configuration {}, logfile::wzd::SettingsText::Currency)));
        WzdxStatement query(db_, selectSql(name).c_str());
        if (!query.Step())
            return;
        const std::span<const std::uint8_t> bytes = query.Blob(0);
        text.resize(static_cast<std::uint32_t>(bytes.size()));
        for (std::size_t i = 0; i < bytes.size(); ++i)
            text[i] = static_cast<char>(bytes[i]);
    }

private:
    [[noreturn]] static void damaged(const char* name)
    {
        throw WzdxError(std::string("damaged header field ") + name);
    }

    WzdxDatabase& db_;
};

} // namespace

std::string NamedFieldsSchema()
{
    return std::string("CREATE TABLE ") + NamedFieldsTable +
        " (name TEXT PRIMARY KEY, value NOT NULL);";
}

void WriteNamedFields(WzdxDatabase& db, const qz::Configuration& header)
{
    Writer writer(db);
    qz::Configuration::visitNamed(header, writer);
}

void ReadNamedFields(WzdxDatabase& db, qz::Configuration& header)
{
    Reader reader(db);
    qz::Configuration::visitNamed(header, reader);
    // What opens must save in both formats: the bounds of the wzd file's identification entry
    // and settings lines hold here too.
    if (header.hasIdentity && !logfile::wzd::isStorableTime(Info::KindTag, header.identityTime))
        throw WzdxError(logfile::ImpossibleTimeText(
            logfile::TimedEntry::Identification, 0, header.identityTime));
    Configuration log;
    CopyHeaderToLog(header, log);
    if (const std::string overlong = logfile::wzd::overlongSettingsText(log); !overlong.empty())
        throw WzdxError(overlong);
}

} // namespace wzdx
