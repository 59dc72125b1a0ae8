// The about box.
#pragma once

#include <QString>

// Shows the about box without blocking; automatic: it fades out by itself after a while.
void ShowAboutForm(const QString& dataFolder, bool automatic);
