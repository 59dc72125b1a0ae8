// A read-only rich-text view whose web addresses are links: a click reports the address, so the owner
// decides what to open.
#pragma once

#include <QTextBrowser>
#include <functional>

class TRichEditURL : public QTextBrowser {
    Q_OBJECT
public:
    explicit TRichEditURL(QWidget* parent = nullptr);

    // Shows rich text (RTF; other text as it is) at the base point size and marks the web addresses in it
    // as links. False when the rich text was damaged (what could be read is shown).
    bool LoadRichText(const QString& text, double baseSize);
    // Marks every "http://", "https://" and "www." address of the document as a link.
    void DetectUrls();

signals:
    // The link's text as it stands in the document (the link is selected first).
    void OnURLClick(QObject* sender, const QString& url);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    // Selects the link with this address (the one pressed on, else the first) and gives its text; the
    // address itself when the document holds no such link.
    QString selectLink(const QString& href);

    QPoint m_pressAt{-1, -1};
};

namespace ui {

// Opens a web address in the desktop's browser ("www." addresses as http); anything but http and https is
// refused (false).
bool openWebLink(const QString& url);
// Installs what opens links (a test's recorder); an empty function restores the desktop's.
void setWebLinkOpener(std::function<bool(const QUrl&)> opener);

} // namespace ui
