// The per-history web-link store "hvhinfo.xml": for each history its links (link 0 is its main web page)
// and the browser to open them with.
#pragma once

#include "uXML.h"

#include <QList>
#include <QString>
#include <QUrl>

// The file, also published by the maker and downloaded, is data: links and browser names are only ever
// read as texts. A link is opened only as an http or https address (see CheckedUrl) and a browser name
// only selects an entry of the installed-browser list; nothing here names a program to run.
class THvhInfo : public tXmlFile {
public:
    // Loads the file when it exists; a missing file gives a store with only the root element.
    explicit THvhInfo(const QString& fileName);

    const QString& FileName() const { return FFileName; }
    // What was wrong with the file as loaded (damaged, or not a link store); empty when it was sound.
    const QString& LoadError() const { return FLoadError; }

    // The "file" element whose text is exactly the name, nullptr when there is none; becomes current.
    tXmlNode* FindFile(const QString& name);
    // The file element of the (lower-cased) name, added when missing; becomes current.
    tXmlNode* AddFile(const QString& name);
    // Adds the file element when missing and a link unless one with the same URL (ignoring case) is there.
    void AddLink(const QString& name, const QString& url);

    QString LinkAt(const QString& name, int k);
    QString SecondLink(const QString& name) { return LinkAt(name, 1); }
    int LinkCount(const QString& name);
    tXmlNode* LinkNode(const tXmlNode* element, int k) const;
    // Sets link k (0-based) of the history: replaces a different URL or appends one when the history has
    // fewer links; an empty URL removes link k.
    void SetLinkAt(const QString& name, int k, const QString& url);
    // The history's first link; a history without one borrows the first link of the first history whose
    // name begins with the same location stem (and keeps it as its own).
    QString WebLinkFor(const QString& name);

    QString GetBrowser(const tXmlNode* element) const;
    void SetBrowser(tXmlNode* element, const QString& browser);
    // The root's browser, overridden by the history's, overridden by link k's, where those are not empty.
    QString BrowserFor(const QString& name, int k);

    // Reads an older link list: per line a history name, blanks, a URL.
    void ImportLinkList(const QString& text);
    // Puts the file elements in name order and writes the file (atomically); false when it failed.
    bool Save();
    // Within a batch, added file elements do not rebuild the index; EndBatch rebuilds it.
    void BeginBatch();
    void EndBatch();

    // The link as an http or https address with a host; an empty QUrl for anything else (file:, javascript:,
    // a program path, ...). Callers open links only through this.
    static QUrl CheckedUrl(const QString& link);
    QUrl CheckedLinkAt(const QString& name, int k) { return CheckedUrl(LinkAt(name, k)); }
    QUrl CheckedWebLinkFor(const QString& name) { return CheckedUrl(WebLinkFor(name)); }

    void Clear() override;
    bool LoadFromText(const QString& text) override;

private:
    void BuildIndex();
    // The position of the first indexed file element whose text is not below the name.
    qsizetype Bisect(const QString& name) const;

    QString FFileName;
    QString FLoadError;
    bool FKeepDamaged = false; // the file was damaged when loaded: copy it aside before overwriting it
    QList<tXmlNode*> FIndex;
    tXmlNode* FCurrent = nullptr;
    int FBatch = 0;
};
