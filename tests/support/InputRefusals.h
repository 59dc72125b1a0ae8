// The program's input dialog driven as a user correcting a value: each text typed and OK pressed must be
// refused with its reason, shown while the dialog stays open with the text kept for correcting.
#pragma once

#include "ScriptedDialogs.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <gtest/gtest.h>
#include <vector>

namespace testsupport {

struct InputRefusal {
    const char* typed;
    QString reason; // a part of the message's text
};

inline void ExpectInputRefused(QDialog& d, const std::vector<InputRefusal>& refusals) {
    auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edValue"));
    auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnOK"));
    ASSERT_NE(edit, nullptr);
    ASSERT_NE(ok, nullptr);
    for (const InputRefusal& r : refusals) {
        SCOPED_TRACE(r.typed);
        dialogs().expectMessage(r.reason);
        edit->setText(QString::fromLatin1(r.typed));
        ok->click();
        EXPECT_EQ(dialogs().pending(), 0) << "no reason given";
        EXPECT_NE(d.result(), QDialog::Accepted);
        EXPECT_EQ(edit->text(), QString::fromLatin1(r.typed)) << "the refused text stays to be corrected";
    }
}

} // namespace testsupport
