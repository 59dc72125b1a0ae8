// The program's help: short HTML pages, one per help context, in the help folder of the shipped data,
// shown in the program's help window.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>

class QKeyEvent;
class QTextBrowser;

// The folder of the help pages (default: "data/help/" beside the program); ends with "/".
void SetHelpFolder(const QString& folder);
QString HelpFolder();
// The page of a help context ("<context>.html"); the index ("index.html") for context 0 or a context
// without a page; '' when not even the index is there.
QString HelpPageFor(int context);

// Shows a page for a context; the help window unless a test installed another viewer.
using tHelpViewer = std::function<void(int context, const QString& page)>;
void SetHelpViewer(tHelpViewer viewer);

// The help window: one at a time, reused for every topic.
class THelpForm : public QWidget {
public:
    explicit THelpForm(QWidget* parent = nullptr);
    void ShowPage(const QString& page);
    QTextBrowser* tbHelp = nullptr;

protected:
    // Esc closes the window, as it closes the program's other windows.
    void keyPressEvent(QKeyEvent* event) override;
};
// Shows the page in the help window (made when missing) and brings it to the front.
void ShowHelpPage(int context, const QString& page, QWidget* owner);
// The help window when one is open.
THelpForm* HelpForm();
