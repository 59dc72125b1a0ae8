// The recent-file lists: one list of history paths per history kind, kept in the program ini, and
// the numbered menu items of the list of the current kind.
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QObject;
class tConfig;

class tmrulist {
public:
    tmrulist(tConfig* settings, int maximum, const QString& key, const QString& section);
    ~tmrulist();
    tmrulist(const tmrulist&) = delete;
    tmrulist& operator=(const tmrulist&) = delete;

    // Moves the name to the top, or puts it there.
    void Add(const QString& name);
    void Insert(int index, const QString& name);
    void Delete(int i);
    // First entry equal to the name without regard to case, or -1.
    int IndexOf(const QString& name) const;
    // '' outside 0..count-1.
    QString Item(int i) const;
    void SetCommaText(const QString& text);
    QString CommaText() const;
    // Writes the save flag, the list and at once the whole program ini.
    void Save();

    int Count() const { return static_cast<int>(fItems.size()); }
    bool Modified() const { return fModified; }
    bool SaveFlag() const { return fSave; }

private:
    tConfig* fSettings;
    QString fSection;
    QString fKey;
    int fMaximum;
    bool fSave = true;
    bool fModified = false;
    QStringList fItems;
};

class tEZmruList {
public:
    // Called with the number of the clicked item (1 and up).
    using tClickHandler = std::function<void(int tag)>;

    tEZmruList(tConfig* settings, int maximum, bool ezhKind, const QString& section);
    ~tEZmruList();
    tEZmruList(const tEZmruList&) = delete;
    tEZmruList& operator=(const tEZmruList&) = delete;

    // Adds the file's full path to the list of its kind, which becomes the current list. Entries of older
    // lists may be bare names, to be found in the kind's folder.
    void Add(const QString& file);
    void SetEzhKind(bool on);
    bool EzhKind() const { return fEzhKind; }
    QString GetItem(int i) const;
    // The menu receives one item per entry after the first (the history open now); form owns the handler.
    void AttachMenu(QMenu* menu, tClickHandler onClick, QObject* form);
    void SetRecording(bool on) { fRecording = on; }
    bool Recording() const { return fRecording; }
    void RebuildMenu();

    tmrulist& HvhList() { return *fLists[0]; }
    tmrulist& EzhList() { return *fLists[1]; }
    tmrulist& Current() { return *fLists[fEzhKind ? 1 : 0]; }

private:
    std::unique_ptr<tmrulist> fLists[2];
    QString fSection;
    int fMaximum;
    bool fEzhKind;
    QPointer<QMenu> fMenu;
    tClickHandler fOnClick;
    QPointer<QObject> fForm;
    bool fRecording = true;
};
