// The dialog in which the user edits chart 7's three game-group sizes for the current game, with a button
// that puts back their defaults.
#pragma once

#include <QDialog>
#include <cstdint>
#include <span>

class QLabel;
class QLineEdit;
class QPushButton;

// groups holds exactly six integers: the largest, middle and smallest group sizes, then their defaults.
// Shows the dialog modally; true when the user saved sizes that differ from the ones passed in, which are
// then in groups[0..2]. Throws AssertionError for another length.
bool ExecuteEditGroups(std::span<std::int32_t> groups);

class TEditGroups : public QDialog {
    Q_OBJECT
public:
    TEditGroups();
    // The edits from groups[0..2], the default labels from groups[3..5]; Save writes into groups[0..2],
    // which must outlive the dialog.
    void Load(std::span<std::int32_t, 6> groups);
    bool Saved() const { return m_saved; }

    void btnDefaultClick();
    // The first failing check is shown and the dialog stays open; otherwise it closes, storing the sizes
    // only when they changed.
    void btnSaveClick();
    void btnCancelClick();

private:
    static std::int32_t sizeIn(const QLineEdit* edit);

    QLabel* Label7 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* edGroup1 = nullptr;
    QLineEdit* edGroup2 = nullptr;
    QLineEdit* edGroup3 = nullptr;
    QLabel* lbDefGroup1 = nullptr;
    QLabel* lbDefGroup2 = nullptr;
    QLabel* lbDefGroup3 = nullptr;
    QPushButton* btnDefault = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

    std::int32_t* m_groups = nullptr;
    bool m_saved = false;
};
