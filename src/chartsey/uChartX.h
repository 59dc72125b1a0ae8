// Chart X's group without widgets: the numbers in the order the user added them, their edit text, the
// stored ini text, the typing rules of the numbers box and the k-of-n match counts over the active range.
#pragma once

#include "uTestNrs.h"

#include <QString>
#include <array>
#include <bitset>
#include <cstdint>

class tHvh;

class tChartXGroup {
public:
    static constexpr int kMaxCount = tTestNumbers::kMaxCount;
    static constexpr int kMaxMatches = 25;

    int Count() const { return m_list[0]; }
    int At(int i) const { return m_list[std::size_t(i)]; } // 1..Count()
    bool Has(int n) const { return n > 0 && n < 104 && m_set.test(std::size_t(n)); }
    // Byte 0 the count, then the numbers in the order they were added: the wheel's picks format too.
    const std::array<std::uint8_t, kMaxCount + 1>& List() const { return m_list; }

    // Adds x at the end; false when it is already a member, 0, above 103 or the group is full.
    bool Add(int x);
    void Remove(int x);
    void Clear();
    void Sort();

    // "05-12-33-": two digits and "-" per number.
    QString EditText() const;
    // The group read back from an edit text: each part between "-" of exactly two characters is a number,
    // repeats skipped, in text order.
    void ReadBack(const QString& text);
    // The ini text: two digits per number in list order, joined by ",".
    QString StoredText() const;
    // A stored text: the one- or two-digit numbers of the text, those from lowest to highest, in order.
    // Read number by number so one damaged item leaves the others.
    void LoadStored(const QString& text, int lowest, int highest);
    // The print note: "Your %d numbers: " and the numbers ascending, a line feed before the 15th, 35th ...
    QString NoteText() const;

    // The drawings of the active range by how many distinct group numbers they hold among the positions
    // the bonus mode uses; an empty group puts the whole range under 0.
    void ComputeMatches(const tHvh& h);
    std::uint32_t Matches(int k) const { return k >= 0 && k <= kMaxMatches ? m_matches[std::size_t(k)] : 0; }

private:
    std::bitset<104> m_set;
    std::array<std::uint8_t, kMaxCount + 1> m_list{};
    std::array<std::uint32_t, kMaxMatches + 1> m_matches{};
};

// One key typed into the numbers box: the text, the caret and the selection before and after.
struct tXEditState {
    QString text;
    int selStart = 0; // the caret when selLength is 0
    int selLength = 0;
};

enum class tXKeyResult { Refused, Beep, Taken };

// Applies a digit or "-" typed into the numbers box (other keys are refused), with the highest number of
// the pad: a second digit making a number above it or one already in the text beeps and selects the
// first digit; a completed number gets its "-"; a digit after two digits gets a "-" before it.
tXKeyResult XEditKey(tXEditState& state, QChar key, int highest);
