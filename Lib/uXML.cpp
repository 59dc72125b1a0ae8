// A small XML document: lenient parser, fixed-layout writer and the node operations the link store needs.
#include "uXML.h"

#include "TarqUtils.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

namespace {

// Parses text into a tree of nodes, edits that tree, and writes it back as indented text.
// LoadFromText builds nodes through the same AddNode and AddAttribute that callers use, so the
// duplicate setting applies to loading too. Nodes live in the document's deque and are joined by
// raw parent, child and sibling pointers; unlinking one frees nothing until Clear. Edits raise a
// shared modified flag, which loading resets and SaveToFile clears on success. The writable
// helpers mirror the parser's rules, so a change to what the parser accepts needs the matching
// change there.
const QString kLineBreak = QStringLiteral("\r\n");

// Every character up to U+0020 counts, so tab, CR, LF and NUL do, while a no-break space (U+00A0)
// does not. Parser and writer share this test, which keeps them agreed on where names and unquoted
// values end.
bool isBlankOrControl(QChar c) {
    return c.unicode() <= ' ';
}

// A NUL is never written: the reader takes it as damage.
QString withoutNul(QString s) {
    s.remove(QChar(0));
    return s;
}

// A value holding '"' is written unquoted (it ends at the next blank when read); that needs a value
// without blanks, not opening with '"' and not ending with '/', which would close the element.
bool writableUnquoted(const QString& value) {
    // For example a"b passes, while "ab and a"/ fail. AddAttribute uses the same test to refuse
    // values, so loosening it changes what can be stored as well as what is written.
    if (value.isEmpty() || value.front() == QLatin1Char('"') || value.back() == QLatin1Char('/'))
        return false;
    return std::none_of(value.cbegin(), value.cend(),
                        [](QChar c) { return isBlankOrControl(c) || c == QLatin1Char('>'); });
}

// What the writer puts down must read back as the same document, so that a store saved once (a damaged
// one too) reads back sound and saves again to the same bytes. The parser ends a tag at the first '>'
// and a text at the next '<', and drops a text's trailing blanks and line breaks: such characters are
// written so they cannot end anything (as their URL escapes, the texts being links), and what the parser
// would drop is not written.
QString writableText(QString text) {
    // NULs go first, so blanks standing before a trailing NUL are exposed to the trimming below:
    // "x", blank, NUL becomes "x".
    text = withoutNul(std::move(text));
    text.replace(QLatin1Char('<'), QLatin1String("%3C"));
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char('\r') || text[end - 1] == QLatin1Char('\n') ||
                       text[end - 1] == QLatin1Char(' ')))
        --end;
    text.truncate(end);
    return text;
}

// Element and attribute names end at a blank or control character when read; an element's also at '<'
// and '/', an attribute's at '='.
QString writableName(const QString& name, bool attribute) {
    QString out;
    for (QChar c : name) {
        if (isBlankOrControl(c) || c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('/') ||
            c == QLatin1Char('='))
            continue;
        // The parser skips a tag opening with "!" or "?" as a declaration, so an element name must
        // not start with one. Testing out rather than the position also catches a run of them:
        // "?!x" gives "x".
        if (!attribute && out.isEmpty() && (c == QLatin1Char('!') || c == QLatin1Char('?'))) continue;
        out += c;
    }
    return out;
}

// Prefers quotes, then no quotes, and changes the value's own quotes only as a last resort: a>b
// gives "a%3Eb", a"b stays bare, and say "hi" becomes "say 'hi'". The ">" is escaped even inside
// quotes because the parser ends a tag at the first one, quoted or not.
QString writableValue(const QString& raw) {
    QString value = withoutNul(raw);
    value.replace(QLatin1Char('>'), QLatin1String("%3E"));
    if (!value.contains(QLatin1Char('"'))) return QLatin1Char('"') + value + QLatin1Char('"');
    if (writableUnquoted(value)) return value;
    value.replace(QLatin1Char('"'), QLatin1Char('\''));
    return QLatin1Char('"') + value + QLatin1Char('"');
}

// Counts the line feeds before pos, so lines start at 1 and a CR LF pair counts once.
int lineOf(const QString& text, qsizetype pos) {
    return int(text.left(pos).count(QLatin1Char('\n'))) + 1;
}

} // namespace

// Walks the sibling list from the first child, so the cost grows with k; a loop over all children
// is cheaper with Next().
tXmlNode* tXmlNode::ChildAt(int k) const {
    if (k < 0) return nullptr;
    tXmlNode* child = FFirstChild;
    while (child && k-- > 0)
        child = child->FNext;
    return child;
}

// Appending to a deque leaves references to its present elements valid, which is what lets nodes
// point at each other and callers keep node pointers. A vector here would break both when it
// grows.
tXmlNode* tXmlFile::NewNode(const QString& name, const QString& text) {
    tXmlNode& node = FNodes.emplace_back();
    node.FName = name;
    node.FText = text;
    node.FOwner = this;
    return &node;
}

namespace {
// The NUL between the parts keeps "ab" with "c" apart from "a" with "bc". Only the text is
// case-folded; names stay case-sensitive.
QString nameTextKey(const QString& name, const QString& text) {
    return name + QChar(0) + text.toCaseFolded();
}
} // namespace

// Must be called in sibling order, since an entry already there is kept. The hashes are mutable,
// so this works on a const parent.
void tXmlFile::IndexChild(const tXmlNode* parent, tXmlNode* child) {
    // Earlier children win: the index holds the first of each name and of each name and text.
    if (!parent->FChildByName.contains(child->FName)) parent->FChildByName.insert(child->FName, child);
    const QString key = nameTextKey(child->FName, child->FText);
    if (!parent->FChildByNameText.contains(key)) parent->FChildByNameText.insert(key, child);
}

// Rebuilds both hashes from the sibling list, but only when marked stale, so repeated look-ups
// after one change pay once. As look-ups on a const document may write here, they are not
// read-only for threads sharing it.
void tXmlFile::RefreshIndex(const tXmlNode* parent) {
    if (!parent->FIndexStale) return;
    parent->FChildByName.clear();
    parent->FChildByNameText.clear();
    for (tXmlNode* child = parent->FFirstChild; child; child = child->FNext)
        IndexChild(parent, child);
    parent->FIndexStale = false;
}

// Without a parent the new node replaces the root, and the former tree stays allocated until
// Clear. When an existing child is returned, nothing is changed and the modified flag is left
// alone.
tXmlNode* tXmlFile::AddNode(tXmlNode* parent, const QString& name, const QString& text) {
    if (!FAllowDuplicates && parent) {
        if (tXmlNode* existing = FindChild(parent, name, text)) return existing;
    }
    tXmlNode* node = NewNode(name, text);
    FModified = true;
    if (!parent) {
        FRoot = node;
        return node;
    }
    node->FParent = parent;
    if (parent->FLastChild)
        parent->FLastChild->FNext = node;
    else
        parent->FFirstChild = node;
    parent->FLastChild = node;
    ++parent->FChildCount;
    // The new child is last, so adding it to a current index cannot displace an earlier one. A
    // stale index is left alone, which spares nodes with few children from ever building one.
    if (!parent->FIndexStale) IndexChild(parent, node);
    return node;
}

// An empty text means any text, so a child whose text is empty cannot be asked for specifically.
// With up to 8 children the list is scanned; from 9 on the hashes answer, and both ways return the
// first match in sibling order.
tXmlNode* tXmlFile::FindChild(const tXmlNode* parent, const QString& name, const QString& text) const {
    if (!parent) return nullptr;
    // A few children are quicker to scan than to index.
    constexpr int kScanLimit = 8;
    if (parent->FChildCount <= kScanLimit) {
        for (tXmlNode* child = parent->FFirstChild; child; child = child->FNext) {
            if (child->FName != name) continue;
            if (text.isEmpty() || child->FText.compare(text, Qt::CaseInsensitive) == 0) return child;
        }
        return nullptr;
    }
    RefreshIndex(parent);
    const auto& index = text.isEmpty() ? parent->FChildByName : parent->FChildByNameText;
    const auto it = index.constFind(text.isEmpty() ? name : nameTextKey(name, text));
    return it == index.cend() ? nullptr : *it;
}

tXmlNode* tXmlFile::FindChildByName(const tXmlNode* parent, const QString& name) const {
    return FindChild(parent, name, QString());
}

// The node's own name is tested first, so a child bearing the same name as its parent is not
// reached through here.
void tXmlFile::SetChildText(tXmlNode* node, const QString& name, const QString& text) {
    if (!node) return;
    tXmlNode* target = node->FName == name ? node : FindChildByName(node, name);
    if (target)
        SetNodeText(target, text);
    else
        AddNode(node, name, text);
}

void tXmlFile::SetNodeText(tXmlNode* node, const QString& text) {
    if (!node) return;
    // Normalised before the comparison, so clearing an already cleared text does not mark the
    // document modified. The writer drops trailing blanks, so the blank itself is not saved.
    const QString stored = text.isEmpty() ? QStringLiteral(" ") : text;
    if (node->FText == stored) return;
    node->FText = stored;
    // The parent's index still holds the old text as a key; without this a look-up would find the
    // node under it and miss the new one.
    if (node->FParent) node->FParent->FIndexStale = true;
    FModified = true;
}

void tXmlFile::RemoveNode(tXmlNode* node) {
    if (!node) return;
    // The root has no parent to unlink from, so forgetting it is enough; its children stay linked
    // to it.
    if (node == FRoot) {
        FRoot = nullptr;
        FModified = true;
        return;
    }
    tXmlNode* parent = node->FParent;
    if (!parent) return;
    tXmlNode* previous = nullptr;
    // Siblings are linked forwards only, so the one before the node has to be found by walking
    // from the first child.
    for (tXmlNode* child = parent->FFirstChild; child; previous = child, child = child->FNext) {
        if (child != node) continue;
        (previous ? previous->FNext : parent->FFirstChild) = node->FNext;
        if (parent->FLastChild == node) parent->FLastChild = previous;
        --parent->FChildCount;
        // The index may still point at the removed node, and a later child of the same name may
        // now be the first.
        parent->FIndexStale = true;
        node->FNext = nullptr;
        node->FParent = nullptr;
        FModified = true;
        return;
    }
}

void tXmlFile::ReorderChildren(tXmlNode* parent, const QList<tXmlNode*>& order) {
    if (!parent) return;
    QList<tXmlNode*> children;
    for (tXmlNode* child = parent->FFirstChild; child; child = child->FNext)
        children.append(child);
    // Sets keep this linear in the number of children.
    const QSet<tXmlNode*> isChild(children.cbegin(), children.cend());
    QSet<tXmlNode*> placed;
    QList<tXmlNode*> arranged;
    arranged.reserve(children.size());
    for (tXmlNode* node : order) {
        // Nulls, nodes of other parents and repeats in order are passed over, so no child is lost
        // or linked twice. With children A B C D, the order C A C gives C A B D.
        if (isChild.contains(node) && !placed.contains(node)) {
            arranged.append(node);
            placed.insert(node);
        }
    }
    for (tXmlNode* child : children) {
        if (!placed.contains(child)) arranged.append(child);
    }
    // An unchanged order leaves the modified flag and the index as they are.
    if (arranged == children) return;
    // Moving children can change which one is first of its name, and that is what the index
    // records.
    parent->FIndexStale = true;
    parent->FFirstChild = arranged.isEmpty() ? nullptr : arranged.first();
    parent->FLastChild = arranged.isEmpty() ? nullptr : arranged.last();
    for (qsizetype i = 0; i < arranged.size(); ++i)
        arranged[i]->FNext = i + 1 < arranged.size() ? arranged[i + 1] : nullptr;
    FModified = true;
}

// An attribute name occurs once per node: setting it again replaces the value in place and keeps
// its position, so in a loaded tag that repeats a name the last value wins.
void tXmlFile::AddAttribute(tXmlNode* node, const QString& name, const QString& value) {
    // A value the writer could not give back as it is is not taken.
    if (!node || (value.contains(QLatin1Char('"')) && !writableUnquoted(value))) return;
    for (tXmlAttribute& attribute : node->FAttributes) {
        if (attribute.Name == name) {
            if (attribute.Value != value) {
                attribute.Value = value;
                FModified = true;
            }
            return;
        }
    }
    node->FAttributes.append({name, value});
    FModified = true;
}

// A missing attribute and one with an empty value both come back empty; only Attributes() tells
// them apart.
QString tXmlFile::GetAttribute(const tXmlNode* node, const QString& name) const {
    if (!node) return QString();
    for (const tXmlAttribute& attribute : node->FAttributes) {
        if (attribute.Name == name) return attribute.Value;
    }
    return QString();
}

void tXmlFile::SetAttribute(tXmlNode* node, const QString& name, const QString& value) {
    if (value.isEmpty())
        RemoveAttribute(node, name);
    else
        AddAttribute(node, name, value);
}

void tXmlFile::RemoveAttribute(tXmlNode* node, const QString& name) {
    if (!node) return;
    const auto removed = node->FAttributes.removeIf([&](const tXmlAttribute& a) { return a.Name == name; });
    if (removed) FModified = true;
}

void tXmlFile::AddComment(tXmlNode* node, const QString& text) {
    if (!node) return;
    node->FComments.append(text);
    FModified = true;
}

// Every node pointer handed out earlier is invalid after this. The duplicate setting is kept, so
// it may be chosen before a load.
void tXmlFile::Clear() {
    FRoot = nullptr;
    FNodes.clear();
    FModified = false;
    FErrorText.clear();
}

// The accepted subset: elements with attributes (name="value", or an unquoted value ending at the next
// blank), text content, comments and self-closing elements. Texts are taken as they stand (no entities),
// a text ends at the next "<" and loses its trailing blanks and line breaks. An end tag that does not match
// the open element is ignored; parsing ends when the root closes. Prologs and other "<!...>" / "<?...?>"
// declarations are skipped rather than taken as elements.
bool tXmlFile::LoadFromText(const QString& text) {
    Clear();
    QString problem;
    qsizetype problemAt = 0;
    // Keeps only the first problem, as later ones are often its consequences; parsing goes on
    // unless the caller breaks off.
    auto damaged = [&](const QString& what, qsizetype at) {
        if (problem.isEmpty()) {
            problem = what;
            problemAt = at;
        }
    };
    if (text.contains(QChar(0))) damaged(QStringLiteral("it holds binary data"), text.indexOf(QChar(0)));

    tXmlNode* current = nullptr;
    bool rootClosed = false;
    int depth = 0;
    qsizetype pos = 0;
    while (!rootClosed) {
        const qsizetype lt = text.indexOf(QLatin1Char('<'), pos);
        if (lt < 0) break;
        if (text.mid(lt + 1, 3) == QLatin1String("!--")) {
            // The search starts behind the opening "<!--", so its own dashes cannot serve as the
            // end: "<!-->" is still open.
            const qsizetype end = text.indexOf(QLatin1String("-->"), lt + 4);
            if (end < 0) {
                damaged(QStringLiteral("a comment is not closed"), lt);
                break;
            }
            // A comment before the root has no element to belong to and is dropped.
            if (current) AddComment(current, text.mid(lt + 4, end - lt - 4));
            pos = end + 3;
            continue;
        }
        const qsizetype gt = text.indexOf(QLatin1Char('>'), lt + 1);
        if (gt < 0) {
            damaged(QStringLiteral("a tag is not closed"), lt);
            break;
        }
        QString tag = text.mid(lt + 1, gt - lt - 1);
        pos = gt + 1;
        if (tag.startsWith(QLatin1Char('?')) || tag.startsWith(QLatin1Char('!'))) continue;

        if (tag.startsWith(QLatin1Char('/'))) {
            // Only the blanks the writer could put there are trimmed: a name may end in other white space.
            QStringView closing = QStringView(tag).mid(1);
            while (!closing.isEmpty() && isBlankOrControl(closing.front()))
                closing = closing.mid(1);
            while (!closing.isEmpty() && isBlankOrControl(closing.back()))
                closing.chop(1);
            // Popping only on a match means a stray end tag cannot close the wrong element. In
            // <a><b></a> the </a> is ignored while b is open, and the text is then reported as
            // ending too early.
            if (current && closing == current->FName) {
                if (current == FRoot) rootClosed = true;
                current = current->FParent;
                --depth;
            }
            continue;
        }

        while (!tag.isEmpty() && isBlankOrControl(tag.back()))
            tag.chop(1);
        // A final "/" is taken as self-closing even straight after an unquoted value, which is why
        // the writer never leaves such a value bare.
        const bool selfClosing = tag.endsWith(QLatin1Char('/'));
        if (selfClosing) tag.chop(1);
        qsizetype nameEnd = 0;
        while (nameEnd < tag.size() && !isBlankOrControl(tag[nameEnd]) && tag[nameEnd] != QLatin1Char('<') &&
               tag[nameEnd] != QLatin1Char('/'))
            ++nameEnd;
        const QString name = tag.left(nameEnd);
        if (name.isEmpty()) {
            damaged(QStringLiteral("a tag has no name"), lt);
            continue;
        }
        // depth counts the open elements, so 200 nested levels are accepted and the next is
        // refused. This also bounds the recursion of WriteNode for a loaded document.
        if (depth >= MaxDepth) {
            damaged(QStringLiteral("elements are nested too deeply"), lt);
            break;
        }

        // Text is taken only from directly behind a start tag up to the next "<". Trimming its end
        // removes the line break and indentation the writer puts before a child; leading blanks
        // are kept.
        qsizetype textEnd = text.indexOf(QLatin1Char('<'), pos);
        if (textEnd < 0) textEnd = text.size();
        while (textEnd > pos &&
               (text[textEnd - 1] == QLatin1Char('\r') || text[textEnd - 1] == QLatin1Char('\n') ||
                text[textEnd - 1] == QLatin1Char(' ')))
            --textEnd;
        // Unless duplicates are allowed, this may return an earlier sibling, and the attributes
        // and children that follow are then added to that one.
        tXmlNode* node = AddNode(current, name, text.mid(pos, textEnd - pos));

        const QString rest = tag.mid(nameEnd);
        qsizetype i = 0;
        while (true) {
            // Each round finds the next "=" and reads the name backwards from it, so a word
            // without a value is skipped: in <a x b = "1 2"> only b is stored, with 1 2. i always
            // ends up beyond the "=", so the loop terminates.
            const qsizetype eq = rest.indexOf(QLatin1Char('='), i);
            if (eq < 0) break;
            qsizetype nameStop = eq;
            while (nameStop > i && isBlankOrControl(rest[nameStop - 1]))
                --nameStop;
            qsizetype nameStart = nameStop;
            while (nameStart > i && !isBlankOrControl(rest[nameStart - 1]))
                --nameStart;
            qsizetype v = eq + 1;
            while (v < rest.size() && isBlankOrControl(rest[v]))
                ++v;
            QString value;
            if (v < rest.size() && rest[v] == QLatin1Char('"')) {
                qsizetype quote = rest.indexOf(QLatin1Char('"'), v + 1);
                // Typically the sign of a ">" inside the value, which has already cut the tag
                // short; what was read so far is kept.
                if (quote < 0) {
                    damaged(QStringLiteral("an attribute value is not closed"), lt);
                    quote = rest.size();
                }
                value = rest.mid(v + 1, quote - v - 1);
                i = quote + 1;
            } else {
                qsizetype w = v;
                while (w < rest.size() && !isBlankOrControl(rest[w]))
                    ++w;
                value = rest.mid(v, w - v);
                i = w;
            }
            const QString attributeName = rest.mid(nameStart, nameStop - nameStart);
            if (!attributeName.isEmpty()) AddAttribute(node, attributeName, value);
        }

        if (selfClosing) {
            if (node == FRoot) rootClosed = true;
            current = node->FParent;
        } else {
            current = node;
            ++depth;
        }
    }
    // Empty or blank text is a clean load of a document without a root. Anything else must hold a
    // root that was closed.
    if (!text.trimmed().isEmpty()) {
        if (!FRoot)
            damaged(QStringLiteral("it holds no element"), 0);
        else if (!rootClosed)
            damaged(QStringLiteral("it ends before its last element is closed"), text.size());
    }
    // Building the tree raised the flag through AddNode and AddAttribute, yet a document just
    // loaded has nothing to save.
    FModified = false;
    if (!problem.isEmpty())
        FErrorText = QStringLiteral("The XML text is damaged at line %1: %2.")
                         .arg(lineOf(text, problemAt))
                         .arg(problem);
    return problem.isEmpty();
}

bool tXmlFile::LoadFromFile(const QString& fileName) {
    // Checked beforehand because an empty text loads without error, so an unreadable file could
    // pass for an empty document. Clear keeps the previous document from staying behind.
    const QFileInfo info(fileName);
    if (!info.isFile() || !info.isReadable()) {
        Clear();
        FErrorText = QStringLiteral("The file %1 cannot be read.").arg(fileName);
        return false;
    }
    if (LoadFromText(LoadFileString(fileName))) return true;
    // Both values go into one arg call, so a file name holding something like "%2" is not taken
    // for a placeholder. The part parsed before the damage stays in the document.
    FErrorText = QStringLiteral("The file %1 is damaged: %2").arg(fileName, FErrorText);
    return false;
}

// Writes an element and, by recursion, its children, two blanks deeper per level. Names are
// cleaned once, so start and end tag match.
void tXmlFile::WriteNode(QString& out, const tXmlNode* node, int depth) const {
    const QString indent(2 * depth, QLatin1Char(' '));
    QString name = writableName(node->FName, false);
    // A tag without a name would be read back as damage.
    if (name.isEmpty()) name = QStringLiteral("_");
    QList<std::pair<QString, QString>> attributes;
    for (const tXmlAttribute& attribute : node->FAttributes) {
        const QString attributeName = writableName(attribute.Name, true);
        if (!attributeName.isEmpty()) attributes.append({attributeName, writableValue(attribute.Value)});
    }
    if (depth > 0) out += kLineBreak;
    out += indent + QLatin1Char('<') + name;
    // A single attribute stays on the tag's line; two or more each get their own line, two blanks
    // deeper than the element.
    const QString separator =
        attributes.size() > 1 ? kLineBreak + QString(2 * depth + 2, QLatin1Char(' ')) : QStringLiteral(" ");
    for (const auto& [attributeName, value] : attributes)
        out += separator + attributeName + QLatin1Char('=') + value;
    out += QLatin1Char('>') + writableText(node->FText);
    for (const tXmlNode* child = node->FFirstChild; child; child = child->FNext)
        WriteNode(out, child, depth + 1);
    // The break before the end tag follows the text or the last child, where the parser drops or
    // ignores it, so it does not alter the document.
    if (node->FFirstChild || attributes.size() > 1) out += kLineBreak + indent;
    out += QStringLiteral("</") + name + QLatin1Char('>');
}

QString tXmlFile::SaveToText() const {
    QString out;
    if (FRoot) WriteNode(out, FRoot, 0);
    return out;
}

// The flag is cleared only after a successful write, so a failed save still counts as unsaved
// changes. A document without a root is written as empty text.
bool tXmlFile::SaveToFile(const QString& fileName) {
    if (!Savestring(fileName, SaveToText())) return false;
    FModified = false;
    return true;
}
