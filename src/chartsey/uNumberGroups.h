// Chart E's number groups: contiguous groups of the numbers 1..H (equal sizes, a default size chosen from H,
// exact-fit sizes offered in a menu, or ends laid out in the custom groups dialog), kept per game in the
// settings, and what every tab of the chart asks of them: labels, the group counts of a drawing and the
// expected hits of a group.
#pragma once

#include "TarqText.h"

#include <QString>
#include <vector>

class QAction;
class QMenu;
class QWidget;
class tConfig;
class tHvh;

// One layout of groups. Group g covers GroupStart(g)..Ends[g]; the ends rise strictly and the last one is
// HighestNumber.
struct tNumberGroups {
    int HighestNumber = 0;
    tIntArray Ends;
    QMenu* Menu = nullptr; // the chart's menu offering this set's sizes; not owned
    int DefaultSize = 0;
    int GroupSize = 0; // numbers per group; for a custom layout its largest group
};

void ClearNumberGroups(tNumberGroups& set);
// Builds the set for the numbers 1..highest from the saved size and ends (see the settings keys below):
// a saved list that is empty, damaged or does not end at highest, or a saved size of 0, gives equal groups
// of the default size. Also builds the menu.
void InitNumberGroups(tNumberGroups& set, int highest, int savedSize, QMenu* menu, const QString& savedList);
// Sets DefaultSize and, when the set has a menu, rebuilds it: the first item (the "Default" item, made
// when the menu has none) stays, then one item per exact-fit size ("%d Groups each with %d numbers.",
// most groups first) and "Use Custom Group" last. Each item carries its size as its data.
void BuildGroupMenu(tNumberGroups& set);
// Ends of equal groups of GroupSize numbers; the last group takes what is left.
void BuildEqualGroups(tNumberGroups& set);
int LargestGroupSize(const tNumberGroups& set);

// The default numbers per group for the numbers 1..highest: the first size 13 down to 4 that divides them
// into more than two groups exactly, then with a remainder (or shortfall) of 1, 2, 3; else min(highest, 10).
int DefaultGroupSize(int highest);

int GroupCount(const tNumberGroups& set);
// The first number of group g (1 for g = 0).
int GroupStart(const tNumberGroups& set, int g);
// Numbers in group g; 0 for g outside the set.
int GroupSizeOf(const tNumberGroups& set, int g);
// The group holding number n, or -1 (n below 1 or above the last end).
int GroupOfNumber(const tNumberGroups& set, int n);
// "01-10": both ends as two digits around the separator ("-" when empty); empty for g outside the set.
QString GroupLabel(const tNumberGroups& set, int g, const QString& separator = QStringLiteral("-"));

// Chart E's two sets: the main numbers, and the bonus pool of a game with a separate one; the current set
// is the bonus-pool set in bonus-only mode of such a game, else the main set.
class tChartEGroups {
public:
    static constexpr const char* kSizeKey = "E-NgSize";
    static constexpr const char* kListKey = "E-NgList";
    static constexpr const char* kBonusSizeKey = "E-PbNgSize";
    static constexpr const char* kBonusListKey = "E-PbNgList";

    tNumberGroups Main;
    tNumberGroups Bonus;

    // Builds both sets from the history's section (its base name) of the settings, for the history's active
    // range as it is now: the main set over its highest main number with menu pmGroupSize, the bonus-pool
    // set (separate-pool games only, else it stays cleared) over the highest bonus number with pmPBGroupSize.
    // Then chooses the current set.
    void Load(const tHvh& h, const tConfig& cfg, const QString& section, QMenu* pmGroupSize,
              QMenu* pmPBGroupSize);
    // Writes both sets back (the bonus-pool keys only for a separate-pool game) and marks the settings
    // modified.
    void Save(const tHvh& h, tConfig& cfg, const QString& section) const;
    void Clear();

    // Chooses the current set for the history's bonus mode; chart E calls it at every recomputation. Also
    // captions the main menu's first item "Set Group size to default = %d" with the current set's default.
    void ChooseCurrent(const tHvh& h);
    tNumberGroups& Current() { return m_bonusCurrent ? Bonus : Main; }
    const tNumberGroups& Current() const { return m_bonusCurrent ? Bonus : Main; }
    bool BonusCurrent() const { return m_bonusCurrent; }

    // On the current set.
    QString GroupLabel(int g, const QString& separator = QStringLiteral("-")) const;
    // How many numbers of drawing i fall in each group, over the positions the bonus mode analyses; all
    // zero outside the active range. Empty places, numbers above the range's highest number and numbers
    // above the last end count nowhere.
    std::vector<int> GroupCountsOfDrawing(const tHvh& h, int i) const;
    // size(g) x numbers analysed / HighestNumber; 0 for g beyond the last group.
    double ExpectedPerDrawing(const tHvh& h, int g) const;
    double ExpectedInWindow(const tHvh& h, int windowLength, int g) const;
    double ExpectedPerGroup(const tHvh& h) const;

    // A click on an item of the current set's menu: the first sets the default size, a size item its size,
    // "Use Custom Group" opens the custom groups dialog over the ends (with chart as its reference). True
    // when the groups changed and the chart is to recompute (it then shows GroupSize in its up-down);
    // false after the dialog was cancelled. Un-Define in the dialog brings back the default equal groups.
    bool pmGroupsizeItemclick(const tHvh& h, QAction* item, QWidget* chart);
    // The up-down's new size.
    void SetGroupSize(int size);

private:
    bool m_bonusCurrent = false;
};
