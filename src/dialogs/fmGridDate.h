// A date picked at a screen position.
#pragma once

class QPoint;

// day is a day number (see TarqDates); true when OK, with day the picked whole day.
bool ExecuteDateForm(int& day, const QPoint& at);
