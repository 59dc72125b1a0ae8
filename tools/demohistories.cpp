// Writes the demo histories into the folder given on the command line, through the program's own history
// object, with numbers from fixed seeds so every build writes the same files.
#include "hvhu.h"

#include <QDate>
#include <QDir>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// xorshift32: small, fixed and the same everywhere.
class Rng {
public:
    // A zero state would stay zero through every shift and xor, so a zero seed becomes 1.
    explicit Rng(std::uint32_t seed) : m_x(seed ? seed : 1) {}
    // Returns 0..n-1 and advances the state once per call. n must be positive, since zero would
    // divide by zero. The sequence of calls decides every later number, so adding, dropping or
    // reordering a call changes the files.
    int below(int n) {
        m_x ^= m_x << 13;
        m_x ^= m_x >> 17;
        m_x ^= m_x << 5;
        return int(m_x % std::uint32_t(n));
    }
    // k distinct numbers from 1..highest.
    std::vector<int> pick(int k, int highest) {
        // k must not exceed highest, or the pool runs empty and below(0) divides by zero.
        std::vector<int> pool(static_cast<std::size_t>(highest));
        for (int v = 0; v < highest; ++v) pool[std::size_t(v)] = v + 1;
        std::vector<int> out;
        for (int i = 0; i < k; ++i) {
            const int at = below(int(pool.size()));
            out.push_back(pool[std::size_t(at)]);
            // Removing the number rules out repeats, and the rest keep their order: from 1..5,
            // index 1 takes 2 and leaves 1, 3, 4, 5, so index 1 next takes 3. Filling the gap
            // another way would change the output.
            pool.erase(pool.begin() + at);
        }
        return out;
    }

private:
    std::uint32_t m_x;
};

// Number ranges in force from start until a later structure takes over; bonusHighest is 0 for
// games without a bonus pool.
struct Structure {
    QDate start;
    int highest;
    int bonusHighest;
};

struct Demo {
    const char* file;
    const char* name;
    const char* notes;
    int n, b, betSize;
    int ballsets;             // 0 none, otherwise numeric ballsets 1..ballsets
    bool powerball;
    std::vector<Structure> structures;
    QDate first, last;
    std::vector<int> weekdays; // 1 Monday .. 7 Sunday; empty: daily
    // Each demo seeds its own generator, so changing one demo leaves the numbers of the others
    // alone.
    std::uint32_t seed;
};

std::vector<std::uint8_t> drawings(const Demo& demo) {
    Rng rng(demo.seed);
    // One byte per number plus three for the packed date and the ball set: 6/49 takes 9 bytes,
    // Keno 23.
    const int rs = demo.n + demo.b + 3;
    std::vector<std::uint8_t> records;
    for (QDate day = demo.first; day <= demo.last; day = day.addDays(1)) {
        // Days without a drawing are skipped before any random number is taken. Both first and
        // last can hold a drawing.
        if (!demo.weekdays.empty() &&
            std::find(demo.weekdays.begin(), demo.weekdays.end(), day.dayOfWeek()) == demo.weekdays.end())
            continue;
        // The last structure that has started wins, so they must be listed by ascending start. In
        // demo569, 3 October 2015 still draws from 59 and 35, while 7 October draws from 69 and
        // 26.
        const Structure* s = &demo.structures.front();
        for (const Structure& candidate : demo.structures)
            if (candidate.start <= day) s = &candidate;
        std::vector<int> main = rng.pick(demo.n, s->highest);
        std::sort(main.begin(), main.end());
        // Bonus numbers come from their own pool, or else from the main numbers' pool without the drawn ones.
        std::vector<int> bonus;
        if (demo.b > 0) {
            if (demo.powerball) {
                // A separate pool, so a bonus number may equal a main one.
                bonus = rng.pick(demo.b, s->bonusHighest);
            } else {
                // Redraws until the number is new, which can only end if highest is at least n +
                // b.
                while (int(bonus.size()) < demo.b) {
                    const int v = 1 + rng.below(s->highest);
                    if (std::find(main.begin(), main.end(), v) == main.end() &&
                        std::find(bonus.begin(), bonus.end(), v) == bonus.end())
                        bonus.push_back(v);
                }
            }
        }
        std::vector<std::uint8_t> rec(std::size_t(rs), 0);
        hvhrec::setDate(rec.data(), DateToPacked(day));
        // Taken after the numbers; games without ball sets store 0 and use no random number here.
        rec[hvhrec::Ballset] = std::uint8_t(demo.ballsets ? 1 + rng.below(demo.ballsets) : 0);
        for (int p = 0; p < demo.n; ++p) rec[std::size_t(hvhrec::Numbers + p)] = std::uint8_t(main[std::size_t(p)]);
        for (int p = 0; p < demo.b; ++p)
            rec[std::size_t(hvhrec::Numbers + demo.n + p)] = std::uint8_t(bonus[std::size_t(p)]);
        records.insert(records.end(), rec.begin(), rec.end());
    }
    return records;
}

bool write(const Demo& demo, const QString& folder) {
    tHvh h;
    h.ClearForNew();
    const QString path = folder + QLatin1Char('/') + QString::fromLatin1(demo.file) + QStringLiteral(".hvh");
    h.SetFileName(path);
    h.SetFileKind(HistoryKindOf(path));
    tHvhHeader& header = h.Header();
    // These counts must match the n and b that drawings() uses to lay out each record.
    header[hvhoff::NumbersPerDrawing] = std::uint8_t(demo.n);
    header[hvhoff::BonusPerDrawing] = std::uint8_t(demo.b);
    h.SetGameName(QString::fromLatin1(demo.name));
    h.SetNotes(QString::fromLatin1(demo.notes));
    h.SetBetSize(demo.betSize);
    h.SetAutosortDrawings(true);
    h.SetPowerballType(demo.powerball);
    h.SetDrawTagKind(demo.ballsets ? 1 : 0);
    for (int k = 1; k <= 8; ++k) h.SetPickWeight(k, 1);
    for (std::size_t k = 0; k < demo.structures.size(); ++k) {
        AddStructure(header, demo.structures[k].start, demo.structures[k].highest);
        // Set by index, so structure k must be the one just added.
        h.SetStructureBonusHighest(int(k), demo.structures[k].bonusHighest);
    }
    const std::vector<std::uint8_t> records = drawings(demo);
    // The size is in bytes, not drawings.
    h.ReplaceRecords(records.data(), std::int64_t(records.size()));
    h.SetReadOnly(false);
    h.SetLoaded(true);
    if (!h.SaveToFile()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    // The same history is saved again beside the first file; if this fails, the .hvh file is
    // already written.
    const QString twin = folder + QLatin1Char('/') + QString::fromLatin1(demo.file) + QStringLiteral(".ezh");
    if (!h.SaveCopyAsEzh(twin, true)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(twin));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Creates missing parent folders too, and succeeds if the folder already exists.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "cannot create %s\n", argv[1]);
        return 1;
    }
    const std::vector<Demo> demos = {
        {"demo649", "Demo Lotto 6/49", "Demo game: drawn on Wednesdays and Saturdays.", 6, 0, 6, 0, false,
         {{QDate(2015, 1, 3), 49, 0}}, QDate(2015, 1, 3), QDate(2024, 12, 28), {3, 6}, 649},
        {"demo569", "Demo Power 5/69 + 1/26", "Demo game: the main pool grew from 59 to 69 and the bonus pool "
         "shrank from 35 to 26 in October 2015.", 5, 1, 5, 0, true,
         {{QDate(2012, 1, 4), 59, 35}, {QDate(2015, 10, 7), 69, 26}}, QDate(2012, 1, 4), QDate(2021, 12, 29), {3, 6},
         569},
        {"demokeno", "Demo Keno 20/80", "Demo game: 20 numbers from 80, drawn daily.", 20, 0, 10, 0, false,
         {{QDate(2019, 1, 1), 80, 0}}, QDate(2019, 1, 1), QDate(2024, 12, 31), {}, 2080},
        {"demo539", "Demo Daily 5/39", "Demo game: drawn daily with one of four numbered ball sets.", 5, 0, 5, 4,
         false, {{QDate(2015, 1, 1), 39, 0}}, QDate(2015, 1, 1), QDate(2024, 12, 31), {}, 539},
    };
    // Stops at the first failure, leaving the files of earlier demos in place.
    for (const Demo& demo : demos)
        if (!write(demo, folder)) return 1;
    return 0;
}
