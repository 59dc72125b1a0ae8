// The text window.
#include "fmViewMemo.h"

#include "DialogService.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTextCursor>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

// The whole file as text (UTF-8, else Windows-1252 as every text file of the program); '' when unreadable.
QString readText(const QString& path) {
    // Decoding as UTF-8 turns malformed bytes into U+FFFD, so finding that character means the
    // bytes were not UTF-8 and they are read again one byte per character. For example, a lone
    // byte E9 followed by a space fails as UTF-8 and comes out as é the second time. A file that
    // really contains U+FFFD takes the second path too.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    const QByteArray bytes = f.readAll();
    QString text = QString::fromUtf8(bytes);
    if (text.contains(QChar::ReplacementCharacter)) text = QString::fromLatin1(bytes);
    return text;
}

} // namespace

// The owner is kept in fOwner and not passed to QDialog, so it neither owns nor deletes this
// window. Init uses it for placement, so it must still exist then.
TViewMemoForm::TViewMemoForm(QWidget* owner) : QDialog(nullptr), fOwner(owner) {
    setObjectName(QStringLiteral("ViewMemoForm"));
    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("Lucida Console"));
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    Memo1->setFont(font);
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, QColor(0, 0, 0x80));
    pal.setColor(QPalette::Text, Qt::white);
    Memo1->setPalette(pal);

    auto* acFind = new QAction(QStringLiteral("Find..."), this);
    acFind->setObjectName(QStringLiteral("acFind"));
    acFind->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // With this context the shortcut works while the focus is in the dialog or in a child such as
    // Memo1. It depends on the addAction calls below, because being the action's parent does not
    // register its shortcut.
    acFind->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* acFindNext = new QAction(QStringLiteral("Find Next"), this);
    acFindNext->setObjectName(QStringLiteral("acFindNext"));
    acFindNext->setShortcut(QKeySequence(Qt::Key_F3));
    acFindNext->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acFind);
    addAction(acFindNext);
    Memo1->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Memo1, &QWidget::customContextMenuRequested, this, [this, acFind, acFindNext](const QPoint& at) {
        // The caller owns the standard menu, so the pointer deletes it once exec returns. The two
        // find actions belong to the dialog and survive for the next menu.
        std::unique_ptr<QMenu> menu(Memo1->createStandardContextMenu());
        menu->addSeparator();
        menu->addAction(acFind);
        menu->addAction(acFindNext);
        menu->exec(Memo1->mapToGlobal(at));
    });
    connect(acFind, &QAction::triggered, this, &TViewMemoForm::acFindExecute);
    connect(acFindNext, &QAction::triggered, this, &TViewMemoForm::acFindNextExecute);

    auto* btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(btnOK);
    row->addStretch();
    auto* column = new QVBoxLayout(this);
    column->addWidget(Memo1, 1);
    column->addLayout(row);
}

// Any other mode leaves the text empty. Setting the text also puts the cursor at the start, so the
// first search covers everything.
void TViewMemoForm::Init(const QString& caption, int mode, const QString& name) {
    setWindowTitle(caption);
    QString text;
    if (mode == 0)
        text = QFile::exists(name) ? readText(name) : QString();
    else if (mode == 1)
        text = name;
    else if (mode == 2)
        text = readText(QStringLiteral(":/") + name);
    Memo1->setPlainText(text);

    const QScreen* screen = fOwner ? fOwner->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    if (fOwner) {
        const QRect owner = fOwner->frameGeometry();
        // The window covers its owner but is at least a third of the screen wide: an owner 500
        // wide on a 1920 screen gives 640.
        setGeometry(owner.left(), owner.top(), std::max(owner.width(), area.width() / 3), owner.height());
    } else {
        resize(area.width() / 3, area.height() * 3 / 4);
        // This needs the size set just above. On a 1920 by 1080 area at the origin the window is
        // 640 by 810 and lands at (639, 134).
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
}

// The text is remembered even when it is not found, so Find Next repeats it. A search starts after
// the current selection; if the only match is already selected, the wrap finds it again and the
// result is still true. When both searches fail, the cursor stays at the top.
bool TViewMemoForm::FindText(const QString& text) {
    if (text.isEmpty()) return false;
    fFindText = text;
    if (Memo1->find(text)) return true;
    // Once more from the top.
    QTextCursor top = Memo1->textCursor();
    top.movePosition(QTextCursor::Start);
    Memo1->setTextCursor(top);
    return Memo1->find(text);
}

void TViewMemoForm::acFindExecute() {
    // Working on a copy keeps the last search text intact when the input is cancelled.
    QString text = fFindText;
    if (ui::dialogs().input(QStringLiteral("Find"), QStringLiteral("Text to find:"), text, this))
        FindText(text);
}

void TViewMemoForm::acFindNextExecute() {
    if (fFindText.isEmpty())
        acFindExecute();
    else
        FindText(fFindText);
}

void ExecuteViewMemo(QWidget* owner, const QString& caption, int mode, const QString& name) {
    TViewMemoForm form(owner);
    form.Init(caption, mode, name);
    ui::dialogs().execDialog(form);
}
