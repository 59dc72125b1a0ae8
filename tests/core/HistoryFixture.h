// Small histories built in memory through tHvh's own setters, for the history-model tests.
#pragma once

#include "hvhu.h"

#include <QDate>
#include <algorithm>
#include <QString>
#include <initializer_list>
#include <map>
#include <vector>

namespace fixture {

struct Draw {
    QDate date;
    std::vector<int> numbers; // main then bonus numbers; missing ones stay 0
    int ballset = 0;
};

struct Game {
    int n = 6;
    int b = 0;
    int highest = 49;
    std::uint8_t flags = 0;
};

// Raw drawing records of the game's shape.
inline std::vector<std::uint8_t> records(const Game& game, const std::vector<Draw>& draws) {
    const int rs = game.n + game.b + 3;
    std::vector<std::uint8_t> bytes(draws.size() * std::size_t(rs), 0);
    for (std::size_t i = 0; i < draws.size(); ++i) {
        std::uint8_t* rec = bytes.data() + i * std::size_t(rs);
        hvhrec::setDate(rec, DateToPacked(draws[i].date));
        rec[hvhrec::Ballset] = std::uint8_t(draws[i].ballset);
        for (std::size_t p = 0; p < draws[i].numbers.size() && p < std::size_t(game.n + game.b); ++p)
            rec[hvhrec::Numbers + p] = std::uint8_t(draws[i].numbers[p]);
    }
    return bytes;
}

// A new, writable history at path with one structure starting at the first drawing.
inline void build(tHvh& h, const QString& path, const Game& game, const std::vector<Draw>& draws) {
    h.ClearForNew();
    h.SetFileName(path);
    h.SetFileKind(HistoryKindOf(path));
    tHvhHeader& header = h.Header();
    header[hvhoff::NumbersPerDrawing] = std::uint8_t(game.n);
    header[hvhoff::BonusPerDrawing] = std::uint8_t(game.b);
    header[hvhoff::Flags] = game.flags;
    for (int k = 1; k <= 8; ++k) h.SetPickWeight(k, 1);
    h.SetGameName(QStringLiteral("Test game"));
    AddStructure(header, draws.empty() ? QDate(2020, 1, 1) : draws.front().date, game.highest);
    const std::vector<std::uint8_t> bytes = records(game, draws);
    h.ReplaceRecords(bytes.data(), std::int64_t(bytes.size()));
    h.SetReadOnly(false);
    h.SetLoaded(true);
}

// `count` drawings, one a day from 1 January 2024, of `positions` numbers: drawing d holds the numbers
// whose hit list names d (the first `positions` of them); the other positions stay empty (0).
inline std::vector<Draw> drawsWithHits(int count, int positions,
                                       const std::map<int, std::vector<int>>& hits) {
    std::vector<Draw> draws;
    for (int d = 1; d <= count; ++d) {
        Draw draw{QDate(2024, 1, 1).addDays(d - 1), {}, 0};
        for (const auto& [n, at] : hits)
            if (std::find(at.begin(), at.end(), d) != at.end()) draw.numbers.push_back(n);
        draw.numbers.resize(std::size_t(positions), 0);
        draws.push_back(draw);
    }
    return draws;
}

// One drawing every three days from 1 January 2024 for each list of numbers (main then bonus).
inline std::vector<Draw> drawsOf(const std::vector<std::vector<int>>& numbers) {
    std::vector<Draw> draws;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        draws.push_back({QDate(2024, 1, 1).addDays(qint64(i) * 3), numbers[i], 0});
    return draws;
}

// count drawings every `every` days from start, numbers from a fixed pseudo-random sequence.
inline std::vector<Draw> series(const Game& game, int count, QDate start, int every, bool sorted = true) {
    std::vector<Draw> draws;
    std::uint32_t x = 2463534242u;
    for (int i = 0; i < count; ++i) {
        Draw d{start.addDays(qint64(i) * every), {}, 0};
        std::vector<int> pool;
        for (int v = 1; v <= game.highest; ++v) pool.push_back(v);
        for (int p = 0; p < game.n; ++p) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            const std::size_t pick = x % pool.size();
            d.numbers.push_back(pool[pick]);
            pool.erase(pool.begin() + std::ptrdiff_t(pick));
        }
        if (sorted) std::sort(d.numbers.begin(), d.numbers.end());
        for (int p = 0; p < game.b; ++p) d.numbers.push_back(1 + int(x % 20) + p);
        draws.push_back(d);
    }
    return draws;
}

} // namespace fixture
