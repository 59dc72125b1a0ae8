// Chart 7's game groups dialog.
#include "fmEditGroups.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "TarqNumbers.h"
#include "uData.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Runs a small modal window that edits the first three of six integers and shows the last three as
// their defaults. ExecuteEditGroups builds the window, hands it the caller's array through Load
// and returns Saved(). The window keeps a bare pointer to that array, so a successful save writes
// straight into the caller's memory. Until Save passes its checks, changes live only in the three
// edits, and Cancel leaves the array as it was.
constexpr std::uint32_t clMaroon = 0x000080;

QString defaultText(std::int32_t value) {
    return Fmt(QStringLiteral("(default = %d)"), {value});
}

} // namespace

// Builds the widgets and wires the buttons but leaves the edits empty. m_groups is still null
// here, so Load must run before the Default or Save handler, which both read through it.
TEditGroups::TEditGroups() : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("EditGroups"));
    setWindowTitle(QStringLiteral("Edit Chart 7 Game Groups"));
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPixelSize(13);
    setFont(tahoma);
    QPalette colours = palette();
    // The constant keeps red in its lowest byte, so 0x000080 is dark red, not navy;
    // ColorFromTColor turns it into Qt's order.
    colours.setColor(QPalette::Window, ui::ColorFromTColor(clMaroon));
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
    setAutoFillBackground(true);

    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        // Whole numbers only; a sign is allowed so that the negative check can speak for itself.
        e->setValidator(new QIntValidator(-9999999, 9999999, e));
        e->setAlignment(Qt::AlignRight);
        e->setFixedWidth(60);
        return e;
    };
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        // Without this, Enter in an edit would press one of the dialog's buttons, since QDialog
        // makes its push buttons auto-default.
        b->setAutoDefault(false);
        return b;
    };
    Label7 = label("Label7", QStringLiteral("Enter the game groups for chart 7."));
    QFont bold = tahoma;
    bold.setBold(true);
    Label7->setFont(bold);
    Label4 = label("Label4", QStringLiteral("Largest Group:"));
    Label5 = label("Label5", QStringLiteral("Middle Group:"));
    Label6 = label("Label6", QStringLiteral("Smallest Group:"));
    edGroup1 = edit("edGroup1");
    edGroup2 = edit("edGroup2");
    edGroup3 = edit("edGroup3");
    // The 1, 2 and 3 are placeholders; Load replaces them with the real defaults.
    lbDefGroup1 = label("lbDefGroup1", defaultText(1));
    lbDefGroup2 = label("lbDefGroup2", defaultText(2));
    lbDefGroup3 = label("lbDefGroup3", defaultText(3));
    btnDefault = button("btnDefault", QStringLiteral("Default"));
    btnSave = button("btnSave", QStringLiteral("Save"));
    btnCancel = button("btnCancel", QStringLiteral("Cancel"));

    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    // Each entry ties a caption, its edit and its default label into one grid row, largest group
    // first.
    const struct {
        QLabel* caption;
        QLineEdit* edit;
        QLabel* def;
    } lines[] = {{Label4, edGroup1, lbDefGroup1}, {Label5, edGroup2, lbDefGroup2}, {Label6, edGroup3, lbDefGroup3}};
    for (int r = 0; r < 3; ++r) {
        rows->addWidget(lines[r].caption, r, 0, Qt::AlignRight);
        rows->addWidget(lines[r].edit, r, 1);
        rows->addWidget(lines[r].def, r, 2);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnDefault);
    buttons->addStretch();
    buttons->addWidget(btnSave);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(10);
    column->addWidget(Label7);
    column->addLayout(rows);
    column->addLayout(buttons);
    // Keeps the dialog at its layout's size hint, so it follows the label widths and the user
    // cannot resize it.
    column->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnDefault, &QPushButton::clicked, this, &TEditGroups::btnDefaultClick);
    connect(btnSave, &QPushButton::clicked, this, &TEditGroups::btnSaveClick);
    connect(btnCancel, &QPushButton::clicked, this, &TEditGroups::btnCancelClick);
}

// Keeps a pointer into the caller's array and clears m_saved, so Saved() speaks only for the
// latest load.
void TEditGroups::Load(std::span<std::int32_t, 6> groups) {
    m_groups = groups.data();
    m_saved = false;
    edGroup1->setText(QString::number(groups[0]));
    edGroup2->setText(QString::number(groups[1]));
    edGroup3->setText(QString::number(groups[2]));
    lbDefGroup1->setText(defaultText(groups[3]));
    lbDefGroup2->setText(defaultText(groups[4]));
    lbDefGroup3->setText(defaultText(groups[5]));
    // A window of its own, centred on the main window.
    adjustSize();
    // The final size must be known by now, because half of it is taken off the main window's
    // centre. With no configuration or main window the position is left alone.
    if (tConfigData* cfg = ConfigData(); cfg && cfg->MainForm)
        move(cfg->MainForm->frameGeometry().center() - QPoint(width() / 2, height() / 2));
}

// Text that does not convert counts as 0, including a lone minus sign, which the validator lets
// the user type as unfinished input. The zero check in btnSaveClick then reports it.
std::int32_t TEditGroups::sizeIn(const QLineEdit* edit) {
    bool ok = false;
    const int value = edit->text().trimmed().toInt(&ok);
    return ok ? value : 0; // an empty edit holds 0
}

// Only refills the edits; the array keeps its current sizes until Save.
void TEditGroups::btnDefaultClick() {
    edGroup1->setText(QString::number(m_groups[3]));
    edGroup2->setText(QString::number(m_groups[4]));
    edGroup3->setText(QString::number(m_groups[5]));
}

void TEditGroups::btnSaveClick() {
    const std::int32_t l = sizeIn(edGroup1), m = sizeIn(edGroup2), s = sizeIn(edGroup3);
    QString problem;
    // The order decides which message appears. Sizes 3, 2, -1 pass the zero and ordering tests and
    // reach the negative one, while -1, 2, 3 already stop at the largest-group test.
    if (l == 0 || m == 0 || s == 0)
        problem = QStringLiteral("Group sizes cannot be zero.");
    else if (l <= m)
        problem = QStringLiteral("Largest group must be larger than middle group size.");
    else if (m <= s)
        problem = QStringLiteral("Middle group must be larger than smallest group.");
    else if (l < 0 || m < 0 || s < 0)
        problem = QStringLiteral("Group sizes cannot be negative.");
    if (!problem.isEmpty()) {
        ui::dialogs().information(windowTitle(), problem, this);
        return;
    }
    // Saving unchanged sizes still closes the dialog, but m_saved stays false, so the caller sees
    // no change to act on.
    if (l != m_groups[0] || m != m_groups[1] || s != m_groups[2]) {
        m_groups[0] = l;
        m_groups[1] = m;
        m_groups[2] = s;
        m_saved = true;
    }
    accept();
}

void TEditGroups::btnCancelClick() {
    reject();
}

bool ExecuteEditGroups(std::span<std::int32_t> groups) {
    // Must come before first<6>(), whose behaviour is undefined on a span with fewer than six
    // elements.
    if (groups.size() != 6) throw AssertionError("execute entry groups array not 6");
    TEditGroups form;
    form.Load(groups.first<6>());
    ui::dialogs().execDialog(form);
    // The dialog's own result is not used: Cancel and an unchanged save both return false.
    return form.Saved();
}
