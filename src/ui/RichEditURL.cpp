// The rich-text view with clickable web addresses, and the one door through which links are opened.
#include "RichEditURL.h"

#include "RtfReader.h"
#include "TarqFiles.h"

#include <QDesktopServices>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

TRichEditURL::TRichEditURL(QWidget* parent) : QTextBrowser(parent) {
    setOpenLinks(false);
    setOpenExternalLinks(false);
    connect(this, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { emit OnURLClick(this, url.toString()); });
}

bool TRichEditURL::LoadRichText(const QString& text, double baseSize) {
    const bool ok = ui::ReadRtf(text, *document(), baseSize);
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
            c.mergeCharFormat(f);
        }
    }
}

namespace ui {

namespace {

std::function<bool(const QUrl&)>& linkOpener() {
    static std::function<bool(const QUrl&)> opener;
    return opener;
}

} // namespace

bool openWebLink(const QString& url) {
    const QUrl u = CheckedWebUrl(url);
    if (u.isEmpty()) return false;
    return linkOpener() ? linkOpener()(u) : QDesktopServices::openUrl(u);
}

void setWebLinkOpener(std::function<bool(const QUrl&)> opener) {
    linkOpener() = std::move(opener);
}

} // namespace ui
