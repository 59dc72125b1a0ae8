// The splash form: a placeholder until the splash is built; nothing is shown yet.
#include "fmSplash.h"

void ShowSplashForm(QWidget*) {}

void CloseSplashForm() {}
