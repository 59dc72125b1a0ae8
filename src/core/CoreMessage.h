// How the history model shows a message to the user without knowing the widgets: the program installs a
// handler at start-up; until then (and in tools) a message becomes a log line.
#pragma once

#include <QString>
#include <functional>

enum class tCoreMessageKind { Information, Warning, Error };

using tCoreMessageHandler = std::function<void(const QString& caption, const QString& text, tCoreMessageKind kind)>;

// Shows the message through the installed handler.
void CoreMessage(const QString& caption, const QString& text, tCoreMessageKind kind);
// Installs a handler; an empty one restores the log line.
void SetCoreMessageHandler(tCoreMessageHandler handler);
