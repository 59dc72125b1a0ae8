// A small XML document: elements with attributes, text and comments, parsed leniently and written in one
// fixed, indented layout, so a file the program writes reads back to the same bytes.
#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <deque>

class tXmlFile;

struct tXmlAttribute {
    QString Name;
    QString Value;
};

// One element. Nodes belong to their document and are changed only through it (so it notices changes);
// they stay valid until the document is cleared or destroyed.
class tXmlNode {
public:
    const QString& Name() const { return FName; }
    const QString& Text() const { return FText; }
    const QList<tXmlAttribute>& Attributes() const { return FAttributes; }
    const QStringList& Comments() const { return FComments; }
    tXmlNode* FirstChild() const { return FFirstChild; }
    tXmlNode* LastChild() const { return FLastChild; }
    int ChildCount() const { return FChildCount; }
    tXmlNode* Next() const { return FNext; }
    tXmlNode* Parent() const { return FParent; }
    tXmlFile* Owner() const { return FOwner; }
    // The k-th child (0-based), nullptr when there is none.
    tXmlNode* ChildAt(int k) const;

private:
    friend class tXmlFile;
    QString FName;
    QString FText;
    QList<tXmlAttribute> FAttributes;
    QStringList FComments;
    tXmlNode* FFirstChild = nullptr;
    tXmlNode* FLastChild = nullptr;
    int FChildCount = 0;
    tXmlNode* FNext = nullptr;
    tXmlNode* FParent = nullptr;
    tXmlFile* FOwner = nullptr;
    // The first child by name, and by name and case-folded text, so finding a child among many (and
    // adding one without duplicates) does not scan the earlier children. Made when a node has more than a
    // few children; made again on demand after a removal, a reordering or a changed text.
    mutable QHash<QString, tXmlNode*> FChildByName;
    mutable QHash<QString, tXmlNode*> FChildByNameText;
    mutable bool FIndexStale = true;
};

class tXmlFile {
public:
    tXmlFile() = default;
    virtual ~tXmlFile() = default;
    tXmlFile(const tXmlFile&) = delete;
    tXmlFile& operator=(const tXmlFile&) = delete;

    tXmlNode* Root() const { return FRoot; }
    bool Modified() const { return FModified; }
    void SetModified(bool value) { FModified = value; }
    bool AllowDuplicates() const { return FAllowDuplicates; }
    void SetAllowDuplicates(bool value) { FAllowDuplicates = value; }

    // Appends an element to parent's children (with no parent it becomes the root). Unless duplicates are
    // allowed, an existing child with the same name and, when text is given, the same text ignoring case
    // is returned instead.
    tXmlNode* AddNode(tXmlNode* parent, const QString& name, const QString& text = QString());
    // The first child with exactly that name and, when text is given, that text ignoring case.
    tXmlNode* FindChild(const tXmlNode* parent, const QString& name, const QString& text = QString()) const;
    tXmlNode* FindChildByName(const tXmlNode* parent, const QString& name) const;
    // The node itself when it has that name, else its first child of that name, gets the text; a missing
    // child is added.
    void SetChildText(tXmlNode* node, const QString& name, const QString& text);
    // Changes a node's text; an empty text is kept as one blank.
    void SetNodeText(tXmlNode* node, const QString& text);
    // Unlinks a node (with its children) from its parent; it stays allocated until Clear.
    void RemoveNode(tXmlNode* node);
    // Puts parent's children in the given order; children not listed follow in their present order.
    void ReorderChildren(tXmlNode* parent, const QList<tXmlNode*>& order);

    void AddAttribute(tXmlNode* node, const QString& name, const QString& value);
    QString GetAttribute(const tXmlNode* node, const QString& name) const;
    // Sets an attribute; an empty value removes it.
    void SetAttribute(tXmlNode* node, const QString& name, const QString& value);
    void RemoveAttribute(tXmlNode* node, const QString& name);
    void AddComment(tXmlNode* node, const QString& text);

    virtual void Clear();
    // Parses the text (see the .cpp for the accepted subset). Malformed input is taken as far as it goes;
    // false, with ErrorText() saying what is wrong, when the text is damaged.
    virtual bool LoadFromText(const QString& text);
    // Reads the whole file and parses it; false with ErrorText() when it cannot be read or is damaged.
    bool LoadFromFile(const QString& fileName);
    QString SaveToText() const;
    // Writes the document whole (atomically) and clears the modified flag; false when it cannot be written.
    bool SaveToFile(const QString& fileName);
    // What the last load found wrong; empty after a clean load.
    const QString& ErrorText() const { return FErrorText; }

    // Deeper nesting than this is treated as damage, so hostile input cannot exhaust the stack.
    static constexpr int MaxDepth = 200;

private:
    tXmlNode* NewNode(const QString& name, const QString& text);
    static void IndexChild(const tXmlNode* parent, tXmlNode* child);
    static void RefreshIndex(const tXmlNode* parent);
    void WriteNode(QString& out, const tXmlNode* node, int depth) const;

    std::deque<tXmlNode> FNodes;
    tXmlNode* FRoot = nullptr;
    bool FModified = false;
    bool FAllowDuplicates = false;
    QString FErrorText;
};
