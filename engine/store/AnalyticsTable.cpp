/*
 * Maps rows to and from SQLite through two prepared statements that live as long as the table
 * object. Unset optionals are stored as NULL and read back as unset, so false and 0 stay distinct
 * from "not reported".
 */
#include "engine/store/AnalyticsTable.h"

#include "engine/store/Database.h"
#include "engine/store/Schema.h"
#include "engine/store/Statement.h"

namespace engine {

struct AnalyticsTable::Statements {
    explicit Statements(Database& db)
        : insert(db.handle(),
                 "INSERT INTO analytics (time, event, level, completed, score) VALUES (?1, ?2, ?3, ?4, ?5)"),
          selectAll(db.handle(), "SELECT time, event, level, completed, score FROM analytics ORDER BY id") {}
    Statement insert, selectAll;
};

AnalyticsTable::AnalyticsTable(Database& db) {
    // Must come before the statements: SQLite resolves table names when it prepares them.
    db.Execute(kAnalyticsTable.create);
    statements = std::make_unique<Statements>(db);
}

AnalyticsTable::~AnalyticsTable() = default;

void AnalyticsTable::Append(const AnalyticsRow& row) {
    Statement& insert = statements->insert;
    insert.Bind(1, row.time).Bind(2, row.event).Bind(3, row.level);
    // Both branches bind, because SQLite keeps bound values between runs and a skipped one would
    // repeat the previous row's.
    if (row.completed) insert.Bind(4, int64_t{*row.completed ? 1 : 0}); else insert.BindNull(4);
    if (row.score) insert.Bind(5, *row.score); else insert.BindNull(5);
    insert.Run();
}

std::vector<AnalyticsRow> AnalyticsTable::ReadAll() const {
    Statement& select = statements->selectAll;
    std::vector<AnalyticsRow> rows;
    while (select.Step()) {
        AnalyticsRow& row = rows.emplace_back();
        row.time = select.ColumnText(0);
        row.event = select.ColumnText(1);
        row.level = select.ColumnText(2);
        // The type is tested first since SQLite converts NULL to 0, which would read as false.
        if (select.ColumnType(3) != SQLITE_NULL) row.completed = select.ColumnInt(3) != 0;
        if (select.ColumnType(4) != SQLITE_NULL) row.score = select.ColumnDouble(4);
    }
    // Rewinds the shared statement so the next ReadAll starts at the first row.
    select.Reset();
    return rows;
}

}  // namespace engine
