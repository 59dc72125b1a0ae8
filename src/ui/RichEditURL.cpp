// The rich-text view with clickable web addresses, and the one door through which links are opened.
#include "RichEditURL.h"

#include "RtfReader.h"
#include "TarqFiles.h"

#include <QDesktopServices>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

TRichEditURL::TRichEditURL(QWidget* parent) : QTextBrowser(parent) {
    // With this off the browser stays on its document at a click and just emits anchorClicked,
    // which the lambda turns into OnURLClick.
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit OnURLClick(this, selectLink(url.toString())); });
}

void TRichEditURL::mousePressEvent(QMouseEvent* event) {
    // anchorClicked carries only the address, so the press position is kept to tell apart several
    // links to one address; (-1, -1) stands for a press with another button.
    m_pressAt = event->button() == Qt::LeftButton ? event->position().toPoint() : QPoint(-1, -1);
    QTextBrowser::mousePressEvent(event);
}

// Walks the fragments block by block and joins neighbours into runs. The first run is the fallback
// and a run under the press replaces it: with runs at 10-20 and 50-60 and a press at 55, the
// second wins.
QString TRichEditURL::selectLink(const QString& href) {
    const int pressed = m_pressAt.x() >= 0 ? cursorForPosition(m_pressAt).position() : -1;
    int start = -1, end = -1;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        int runStart = -1, runEnd = -1;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const bool link = frag.charFormat().isAnchor() && frag.charFormat().anchorHref() == href;
            if (link && runEnd == frag.position()) {
                runEnd = frag.position() + frag.length(); // the same link in another format
                continue;
            }
            if (runStart >= 0 && (start < 0 || (pressed >= runStart && pressed <= runEnd)))
                start = runStart, end = runEnd;
            runStart = link ? frag.position() : -1;
            runEnd = link ? frag.position() + frag.length() : -1;
        }
        // A run that reaches the end of its block has no following fragment to close it, so it is
        // weighed here.
        if (runStart >= 0 && (start < 0 || (pressed >= runStart && pressed <= runEnd)))
            start = runStart, end = runEnd;
    }
    if (start < 0) return href;
    QTextCursor c(document());
    c.setPosition(start);
    // The anchor stays at the start and the cursor goes to the end, which selects the whole link.
    c.setPosition(end, QTextCursor::KeepAnchor);
    setTextCursor(c);
    return c.selectedText();
}

bool TRichEditURL::LoadRichText(const QString& text, double baseSize) {
    const bool ok = ui::ReadRtf(text, *document(), baseSize);
    // Runs for damaged text too, since what could be read is still shown.
    DetectUrls();
    return ok;
}

void TRichEditURL::DetectUrls() {
    static const QRegularExpression address(QStringLiteral(R"((?:https?://|www\.)[^\s<>"]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        auto it = address.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            QString found = m.captured();
            // Sentence punctuation after an address belongs to the sentence.
            while (!found.isEmpty() && QStringLiteral(".,;:!?)]'").contains(found.back()))
                found.chop(1);
            if (found.isEmpty()) continue;
            const QString href = found.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                                     ? QStringLiteral("http://") + found
                                     : found;
            QTextCursor c(document());
            c.setPosition(block.position() + m.capturedStart());
            c.setPosition(block.position() + m.capturedStart() + found.size(), QTextCursor::KeepAnchor);
            QTextCharFormat f;
            f.setAnchor(true);
            f.setAnchorHref(href);
            f.setFontUnderline(true);
            f.setForeground(QColor(0, 0, 255));
            // Merging keeps the other properties, such as bold, and changes no text, so the
            // offsets of later matches in the block stay right.
            c.mergeCharFormat(f);
        }
    }
}

namespace ui {

namespace {

// A static inside the function is built at first use, so an opener can be installed at any point
// of start-up.
std::function<bool(const QUrl&)>& linkOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

} // namespace

bool openWebLink(const QString& url) {
    const QString trimmed = url.trimmed();
    const QUrl u = CheckedWebUrl(trimmed.startsWith(QLatin1String("www."), Qt::CaseInsensitive)
                                     ? QStringLiteral("http://") + trimmed
                                     : trimmed);
    if (u.isEmpty()) return false;
    // An installed opener takes the place of the desktop's, and its answer is passed on as the
    // result.
    return linkOpener() ? linkOpener()(u) : QDesktopServices::openUrl(u);
}

void setWebLinkOpener(std::function<bool(const QUrl&)> opener) {
    linkOpener() = std::move(opener);
}

} // namespace ui
