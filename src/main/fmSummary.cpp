// The browser's summary of the history files of a folder.
#include "fmSummary.h"

#include "DialogService.h"
#include "Fmt.h"
#include "uHvhList2.h"

#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

namespace {

// Counts the catalogue's files by group, pick size, bonus count and highest number, and turns the
// counts into text lines. SummaryOfFiles works in two passes: the first raises one cell of a flat
// table for each accepted entry, the second walks the table in index order, so the lines come out
// sorted without a sort. TSummaryForm fills its read-only text box once, in the constructor, and
// ExecuteSummaryForm hands the finished form to the dialog service.
constexpr int kMaxPick = 12, kMaxBonus = 4, kMaxHighest = 99;

} // namespace

QStringList SummaryOfFiles(const THvhList2& catalogue) {
    // counts[group][pick][bonus][highest]
    std::vector<int> counts(2 * (kMaxPick + 1) * (kMaxBonus + 1) * (kMaxHighest + 1), 0);
    auto at = [&](int g, int p, int b, int h) -> int& {
        // The four indices form one mixed-radix number. Group 0, pick 5, one bonus number and
        // highest 69 give ((0 * 13 + 5) * 5 + 1) * 100 + 69 = 2669.
        return counts[std::size_t(((g * (kMaxPick + 1) + p) * (kMaxBonus + 1) + b) * (kMaxHighest + 1) + h)];
    };
    for (int i = catalogue.FirstIndex(); i <= catalogue.VisibleCount(); ++i) {
        const tHvhListEntry& e = catalogue.EntryAt(i);
        if (e.Sharing() == 2 || e.Dead()) continue;
        const int p = e.BetSize(), b = e[hfloff::BonusCount], h = e[hfloff::Highest];
        // at() does not check its indices, so entries outside the table are dropped here and
        // appear in no total.
        if (p < 1 || p > kMaxPick || b > kMaxBonus || h < 1 || h > kMaxHighest) continue;
        ++at(e.International() ? 1 : 0, p, b, h);
    }
    const std::array<QString, 2> groups = {QStringLiteral("USA"), QStringLiteral("International")};
    QStringList lines;
    QString lastGroup, bonusText;
    int block = -1, place = -1, total = 0, pick = 0;
    auto closeBlock = [&] {
        // A block's total is known only after its last line, so the heading is inserted afterwards
        // at the place noted when the block began. Before the first block place is -1 and nothing
        // is inserted.
        if (place >= 0)
            lines.insert(place,
                         Fmt(QStringLiteral("-- %d Pick-%d Lotteries with %s"), {total, pick, bonusText}));
    };
    for (int g = 0; g < 2; ++g)
        for (int p = 1; p <= kMaxPick; ++p)
            for (int b = 0; b <= kMaxBonus; ++b)
                for (int h = 1; h <= kMaxHighest; ++h) {
                    const int c = at(g, p, b, h);
                    if (c == 0) continue;
                    // A new group starts a new block too, so no block mixes the two groups.
                    const int key = (g * (kMaxPick + 1) + p) * (kMaxBonus + 1) + b;
                    if (key != block) {
                        // Must run before bonusText, total and pick are set anew, because the
                        // heading still describes the block that ends.
                        closeBlock();
                        if (groups[g] != lastGroup) {
                            lines << Fmt(QStringLiteral("%s Lotteries"), {groups[g]});
                            lastGroup = groups[g];
                        }
                        bonusText = b == 0 ? QStringLiteral("NO Bonus Numbers")
                                           : Fmt(QStringLiteral("%d Bonus number%s"),
                                                 {b, b == 1 ? QString() : QStringLiteral("s")});
                        // Taken after the group line was added, so the heading lands below it.
                        place = int(lines.size());
                        total = 0;
                        pick = p;
                        block = key;
                    }
                    lines << Fmt(QStringLiteral("------ Pick %d of %d = %2d"), {p, h, c});
                    total += c;
                }
    // No later key closes the last block. With no counted files this does nothing and the list
    // stays empty.
    closeBlock();
    return lines;
}

TSummaryForm::TSummaryForm(QWidget* owner, const THvhList2& catalogue) : QDialog(owner) {
    setObjectName(QStringLiteral("SummaryForm"));
    setWindowTitle(QStringLiteral("Summary of files"));
    auto* column = new QVBoxLayout(this);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    QFont font(QStringLiteral("Consolas"));
    font.setStyleHint(QFont::Monospace);
    // A missing font may be replaced by a proportional one, which would spoil the aligned counts.
    if (!QFontInfo(font).fixedPitch()) font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    Memo1->setFont(font);
    Memo1->clear();
    column->addWidget(Memo1);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("btnOk"));
    column->addWidget(ok, 0, Qt::AlignRight);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    Memo1->setPlainText(SummaryOfFiles(catalogue).join(QLatin1Char('\n')));
    resize(420, 480);
}

void ExecuteSummaryForm(QWidget* owner, const THvhList2& catalogue) {
    TSummaryForm form(owner, catalogue);
    ui::dialogs().execDialog(form);
}
