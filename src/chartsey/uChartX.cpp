/*
 * Keeps a group of numbers twice, as a membership set and as a list in entry order with its count
 * in element 0, and turns it into edit, stored and note text and back. Add, Remove and Clear
 * change both forms together. XEditKey works apart from the group on the text being typed, one key
 * at a time, in cells of two digits and a dash, the form that ReadBack turns into a group.
 * ComputeMatches counts drawings by how many group numbers they hold, and has to run again after
 * the group changes.
 */
#include "uChartX.h"

#include "TarqNumbers.h"
#include "hvhfile.h"
#include "hvhu.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>

bool tChartXGroup::Add(int x) {
    // The range is tested first, so a negative x never becomes a huge bitset index. A refused
    // number leaves the group unchanged.
    if (x <= 0 || x >= 104 || m_set.test(std::size_t(x)) || Count() >= kMaxCount) return false;
    m_set.set(std::size_t(x));
    // The slot is worked out before the count goes up: with two numbers held, the third goes to
    // element 3.
    m_list[std::size_t(Count() + 1)] = std::uint8_t(x);
    ++m_list[0];
    return true;
}

void tChartXGroup::Remove(int x) {
    if (!Has(x)) return;
    m_set.reset(std::size_t(x));
    const int n = Count();
    int i = 1;
    while (i <= n && m_list[std::size_t(i)] != x) ++i;
    // Closes the gap so the entry order survives: 5, 9, 12 without 9 becomes 5, 12. The freed
    // element is then set to 0.
    for (; i < n; ++i) m_list[std::size_t(i)] = m_list[std::size_t(i + 1)];
    m_list[std::size_t(n)] = 0;
    --m_list[0];
}

void tChartXGroup::Clear() {
    m_set.reset();
    m_list.fill(0);
}

// Starts at element 1 because element 0 is the count.
void tChartXGroup::Sort() { std::sort(m_list.begin() + 1, m_list.begin() + 1 + Count()); }

QString tChartXGroup::EditText() const {
    QString text;
    // The text ends with a dash, as in 03-17-, so typing can go on with the next number.
    for (int i = 1; i <= Count(); ++i) text += TwoDigitText(At(i)) + QLatin1Char('-');
    return text;
}

void tChartXGroup::ReadBack(const QString& text) {
    Clear();
    // Parts that are not two characters long are dropped, among them the empty one after the final
    // dash and a half-typed number. Add drops repeats.
    for (const QString& part : text.split(QLatin1Char('-')))
        if (part.size() == 2) Add(ParseLooseInteger(part));
}

QString tChartXGroup::StoredText() const {
    QStringList parts;
    for (int i = 1; i <= Count(); ++i) parts << TwoDigitText(At(i));
    return parts.join(QLatin1Char(','));
}

void tChartXGroup::LoadStored(const QString& text, int lowest, int highest) {
    Clear();
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    // Any text between digit runs acts as a separator. With limits 1..49 the text 3,17,250,60
    // loads 3 and 17: 250 is too long and 60 too high.
    for (auto it = digits.globalMatch(text); it.hasNext();) {
        const QString item = it.next().captured();
        if (item.size() > 2) continue; // only one- or two-digit numbers; an overlong run is damage
        const int n = ParseLooseInteger(item);
        if (n >= lowest && n <= highest) Add(n);
    }
}

QString tChartXGroup::NoteText() const {
    // Sorts a copy, so writing the note does not disturb the entry order.
    std::array<std::uint8_t, kMaxCount + 1> sorted = m_list;
    std::sort(sorted.begin() + 1, sorted.begin() + 1 + Count());
    QString text = QStringLiteral("Your %1 numbers: ").arg(Count());
    for (int i = 1; i <= Count(); ++i) {
        if (i == 15 || i == 35 || i == 55 || i == 75 || i == 95) text += QLatin1Char('\n');
        text += TwoDigitText(sorted[std::size_t(i)]);
        if (i < Count()) text += QLatin1Char(',');
    }
    return text;
}

void tChartXGroup::ComputeMatches(const tHvh& h) {
    m_matches.fill(0);
    if (Count() == 0) {
        m_matches[0] = std::uint32_t(std::max(0, h.RangeCount()));
        return;
    }
    const int p1 = h.FirstPositionInUse();
    const int p2 = h.LastPositionInUse();
    for (int d = std::max(1, h.RangeFirst()); d <= h.RangeLast() && d <= h.DrawingCount(); ++d) {
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        std::bitset<256> seen;
        int k = 0;
        for (int p = p1; p <= p2; ++p) {
            const int n = rec[p - 1];
            // Position bytes of 0 are passed over, and a number standing at two positions of one
            // drawing counts once.
            if (n == 0 || seen.test(std::size_t(n))) continue;
            seen.set(std::size_t(n));
            if (Has(n)) ++k;
        }
        ++m_matches[std::size_t(std::min(k, kMaxMatches))];
    }
}

namespace {

// Whether the two-digit number at [pos, pos + 2) of the text equals value, for every other number.
bool repeatsAnother(const QString& text, int pos, int value) {
    // Numbers start at every third character. The one being typed is skipped, and a cell without
    // two digits cannot match.
    for (int i = 0; i + 1 < text.size(); i += 3) {
        if (i == pos) continue;
        if (text[i].isDigit() && text[i + 1].isDigit() && ParseLooseInteger(text.mid(i, 2)) == value) return true;
    }
    return false;
}

} // namespace

tXKeyResult XEditKey(tXEditState& s, QChar key, int highest) {
    if (key == QLatin1Char('-')) {
        // The caret's remainder by 3 tells its place in a cell: 0 first digit, 1 second digit, 2
        // dash. A dash is accepted only after two digits, and one already there is stepped over.
        if (s.selStart % 3 != 2) return tXKeyResult::Refused;
        if (s.selStart < s.text.size() && s.text[s.selStart] == QLatin1Char('-')) {
            s.selStart += 1;
        } else {
            s.text.replace(s.selStart, s.selLength, QStringLiteral("-"));
            s.selStart += 1;
        }
        s.selLength = 0;
        return tXKeyResult::Taken;
    }
    if (!key.isDigit()) return tXKeyResult::Refused;
    // A digit with the caret before a digit overwrites it.
    if (s.selLength == 0 && s.selStart < s.text.size() && s.text[s.selStart].isDigit()) s.selLength = 1;
    // This also allows inserting between numbers: in 12-34 with the caret after 12, typing 2 gives
    // 12-2-34, and 6 then gives 12-26-34.
    if (s.selStart % 3 == 2) {
        // Right after two digits: the "-" first.
        s.text.insert(s.selStart, QLatin1Char('-'));
        s.selStart += 1;
    }
    if (s.selStart % 3 == 1) {
        const int pos = s.selStart - 1;
        if (!s.text[pos].isDigit()) return tXKeyResult::Refused;
        const int value = ParseLooseInteger(QString(s.text[pos]) + key);
        // The value is known only at the second digit. With highest 49, 5 then 6 beeps, the text
        // stays, and the 5 is selected so that the next digit replaces it.
        if (value > highest || repeatsAnother(s.text, pos, value)) {
            s.selStart = pos;
            s.selLength = 1;
            return tXKeyResult::Beep;
        }
        s.text.replace(s.selStart, std::max(s.selLength, 0), QString(key));
        s.selStart += 1;
        s.selLength = 0;
        // Makes sure a dash follows the finished number and puts the caret behind it, at the start
        // of the next cell.
        if (s.selStart >= s.text.size() || s.text[s.selStart] != QLatin1Char('-'))
            s.text.insert(s.selStart, QLatin1Char('-'));
        s.selStart += 1;
        return tXKeyResult::Taken;
    }
    // A first digit is taken unchecked, since the second one decides whether the number is
    // allowed.
    s.text.replace(s.selStart, s.selLength, QString(key));
    s.selStart += 1;
    s.selLength = 0;
    return tXKeyResult::Taken;
}
