// zandrel-scores-fill DATABASE ENTRIES [TODAY]: fills an SQLite file or a PostgreSQL database
// (whose tables it drops first) with a table of ENTRIES rounds, TODAY of them (a fifth, at most
// 200,000, by default) today's daily rounds, for scripts/load-scores tables (TableFill.h).
// Prints the time it took.
#include "TableFill.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "Usage: zandrel-scores-fill DATABASE ENTRIES [TODAY]\n");
        return 2;
    }
    scores_testing::FilledTable table;
    table.entries = std::atoll(argv[2]);
    table.today = argc == 4 ? std::atoll(argv[3]) : std::min<int64_t>(table.entries / 5, 200000);
    table.now = std::time(nullptr);
    const auto started = std::chrono::steady_clock::now();
    try {
        scores_testing::FillTable(argv[1], table);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "zandrel-scores-fill: %s\n", failure.what());
        return 1;
    }
    std::printf("%lld entries, %lld of them today's daily rounds, in %.1f s\n",
                static_cast<long long>(table.entries), static_cast<long long>(table.today),
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
    return 0;
}
