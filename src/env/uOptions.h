// The program's preferences as a fixed table of options, and the translation between an option id and
// the settings object's accessors.
#pragma once

#include <QString>
#include <array>
#include <cstdint>

class tConfigData;

// 0 a section heading, 1 a check option, 2 a path option.
enum tOptionKind : std::uint8_t { okHeading = 0, okCheck = 1, okPath = 2 };

struct tOptionRecord {
    tOptionKind Kind;
    const char* Caption;
    const char* Hint;
    int Id; // 0 for headings
};

int OptionCount();
// Record i, 0 <= i < OptionCount(); throws std::out_of_range otherwise.
const tOptionRecord& OptionRecord(int i);

// Ids whose box is ticked when the setting is off.
constexpr std::uint32_t kInvertedOptions = 0x07403FDEu;
constexpr int kFirstPathId = 27;
constexpr int kLastPathId = 30;
bool IsPathOption(int id);

// The ticked ids and the four paths (ids 27 to 30) the dialog shows.
struct tOptionDataSet {
    std::uint32_t Ticked = 0;
    std::array<QString, 4> Paths;
};
void ClearOptionSet(tOptionDataSet& set);
// The same ticks, and the same paths without regard to case.
bool SameOptionSet(const tOptionDataSet& a, const tOptionDataSet& b);
void SetOptionPath(tOptionDataSet& set, int id, const QString& path);

// The shown value: for a check id the setting (inverted for the inverted ids); for a path id true with
// the path in text; false for any other id.
bool GetOptionValue(tConfigData& cfg, int id, QString& text);
// Stores the shown value through the id's setter when it differs from the stored setting; true when the
// stored setting changed. Path ids are checked first (program file present, folder holding histories).
bool SetOptionValue(tConfigData& cfg, int id, bool ticked, const QString& text);
