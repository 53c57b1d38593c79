#include "engine/store/AnalyticsTable.h"

#include "engine/store/Database.h"
#include "engine/store/Schema.h"
#include "engine/store/Statement.h"
#include "engine/store/StoreError.h"

namespace engine {

struct AnalyticsTable::Statements {
    explicit Statements(Database& db)
        : insert(db.handle(),
                 "INSERT INTO analytics (time, event, level, completed, score) VALUES (?1, ?2, ?3, ?4, ?5)"),
          selectAll(db.handle(), "SELECT time, event, level, completed, score FROM analytics ORDER BY id") {}
    Statement insert, selectAll;
};

AnalyticsTable::AnalyticsTable(Database& database) : db(database) {
    db.Execute(kAnalyticsTable.create);
    statements = std::make_unique<Statements>(db);
}

AnalyticsTable::~AnalyticsTable() = default;

void AnalyticsTable::Append(const AnalyticsRow& row) {
    unsaved.push_back(row);
    try {
        db.InTransaction([&] {
            Statement& insert = statements->insert;
            for (const AnalyticsRow& r : unsaved) {
                insert.Bind(1, r.time).Bind(2, r.event).Bind(3, r.level);
                if (r.completed) insert.Bind(4, int64_t{*r.completed ? 1 : 0}); else insert.BindNull(4);
                if (r.score) insert.Bind(5, *r.score); else insert.BindNull(5);
                insert.Run();
            }
        });
    } catch (const StoreError& e) {
        db.WriteFailed(e.what());
        return;
    }
    unsaved.clear();
    db.WriteSucceeded();
}

std::vector<AnalyticsRow> AnalyticsTable::ReadAll() const {
    Statement& select = statements->selectAll;
    std::vector<AnalyticsRow> rows;
    while (select.Step()) {
        AnalyticsRow& row = rows.emplace_back();
        row.time = select.ColumnText(0);
        row.event = select.ColumnText(1);
        row.level = select.ColumnText(2);
        if (select.ColumnType(3) != SQLITE_NULL) row.completed = select.ColumnInt(3) != 0;
        if (select.ColumnType(4) != SQLITE_NULL) row.score = select.ColumnDouble(4);
    }
    select.Reset();
    rows.insert(rows.end(), unsaved.begin(), unsaved.end());
    return rows;
}

}  // namespace engine
