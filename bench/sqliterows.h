#ifndef SQLITEROWS_H
#define SQLITEROWS_H

// What the query benchmarks share: SQLite's side of a query, and the clock
// both sides are timed with.
#include <sqlite3.h>

#include <ctime>
#include <stdexcept>
#include <string>
#include <vector>

// Every row of the SELECT stepped and its texts copied out, as a table would
// hold them; the number of rows.
inline int sqlite_rows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* select = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &select, nullptr) != SQLITE_OK) throw std::runtime_error(sql);
    std::vector<std::vector<std::string>> table;
    const int columns = sqlite3_column_count(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < columns; ++c) {
            const unsigned char* text = sqlite3_column_text(select, c);
            row.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
        }
        table.push_back(std::move(row));
    }
    sqlite3_finalize(select);
    return static_cast<int>(table.size());
}

// Processor time of this process: the machine is shared, and both sides run
// on this one thread.
template <class F>
double cpu_seconds_of(F&& work) {
    const std::clock_t start = std::clock();
    work();
    return static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
}

#endif
