#pragma once
// The analytics rows, kept in the progress database in a table of their own. One committed insert per row;
// rows the file could not take (a full disk) are kept in memory and go in with the next one.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Database;

struct AnalyticsRow {
    std::string time;                ///< local wall-clock time, "YYYY-MM-DD HH:MM:SS"
    std::string event;               ///< what was reported, e.g. "game_started"
    std::string level;               ///< the level number as text
    std::optional<bool> completed;   ///< only for events that end something
    std::optional<double> score;     ///< likewise
    bool operator==(const AnalyticsRow&) const = default;
};

class AnalyticsTable {
public:
    /// Creates the table in `db` if it is new. `db` must outlive the table.
    explicit AnalyticsTable(Database& db);
    ~AnalyticsTable();
    AnalyticsTable(const AnalyticsTable&) = delete;
    AnalyticsTable& operator=(const AnalyticsTable&) = delete;

    void Append(const AnalyticsRow& row);
    /// Every row in the order appended, those kept in memory last.
    std::vector<AnalyticsRow> ReadAll() const;

private:
    struct Statements;
    Database& db;
    std::unique_ptr<Statements> statements;  ///< prepared once, reused for every call
    std::vector<AnalyticsRow> unsaved;       ///< in order, waiting for the file to take them
};

}  // namespace engine
