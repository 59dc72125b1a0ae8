// Answers the program's input dialog the way a user does: checks the prompt, types the reply and clicks OK
// (a null reply clicks Cancel).
#pragma once

#include "ScriptedDialogs.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

inline void answerInputForm(const QString& caption, const QString& promptPart, const QString& reply) {
    testsupport::dialogs().expectForm(caption, [=](QDialog& d) {
        auto* prompt = d.findChild<QLabel*>(QStringLiteral("lbPrompt"));
        ASSERT_NE(prompt, nullptr);
        EXPECT_TRUE(prompt->text().contains(promptPart)) << prompt->text().toStdString();
        if (reply.isNull()) {
            d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
            return;
        }
        d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(reply);
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
}
